/*
 * Checks how comma-separated staff lines become a technician list and a station list, and how both
 * are then looked up by initials. Single technician entries go through SplitTechEntry, whole lines
 * through FillTechList and FillStationList, and the name, index, colour, caption and duplicate
 * lookups read the filled lists. The station fill also takes the own name, which decides which
 * desk is this one. A fill has to come before the lookups and replaces what the list held; it
 * returns false when something did not fit.
 */
#include "files/stafftables.h"

#include "support/qt_printers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace wf {
namespace {

// After the first two words come the desk number and then the pager, and "Jr" can take the
// number's place, leaving desk 0. A third word that is neither, as in "Bob Allen Smith 2 Pager7",
// stops the split: the whole text stays the name, and desk and pager stay unset.
TEST(StaffTables, TechnicianEntriesGiveNameInitialsDeskAndPager)
{
    const struct {
        const char* entry;
        const char* name;
        const char* initials;
        qint16 desk;
        const char* pager;
    } cases[] = {
        {"Bob Smith", "Bob Smith", "BS", 0, ""},
        {"Bob Smith 2", "Bob Smith", "BS", 2, ""},
        {"Bob Smith 2 Pager7", "Bob Smith", "BS", 2, "Pager7"},
        {"Bob Smith Jr", "Bob Smith", "BS", 0, ""},
        {"Bob Smith Jr Pager7", "Bob Smith", "BS", 0, "Pager7"},
        {"  Bob   Smith 3  ", "Bob   Smith", "BS", 3, ""},
        {"Bob", "Bob", "B ", 0, ""},
        {"Bob Allen Smith 2 Pager7", "Bob Allen Smith 2 Pager7", "BA", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const TechEntry e = SplitTechEntry(QString::fromLatin1(c.entry));
        EXPECT_EQ(e.name, QString::fromLatin1(c.name));
        EXPECT_EQ(e.initials, QString::fromLatin1(c.initials));
        EXPECT_EQ(e.deskNumber, c.desk);
        EXPECT_EQ(e.pagerId, QString::fromLatin1(c.pager));
    }
}

TEST(StaffTables, TechListKeepsTheOfficeAtPositionZeroAndReplacesEntriesOnEveryRead)
{
    TechList list;
    ASSERT_TRUE(FillTechList(list, QStringLiteral("Bob Smith 2 Pager7, Tom Reed")));
    EXPECT_EQ(list.TechCount, 2);
    EXPECT_EQ(list.TechDeskNumbers[1], 2);
    EXPECT_EQ(list.TechPagerIds[1], QStringLiteral("Pager7"));
    EXPECT_EQ(GetTechIndex(list, QStringLiteral("tr")), 2);

    // The desk number removed from the entry is gone after the next read.
    ASSERT_TRUE(FillTechList(list, QStringLiteral("Bob Smith, Tom Reed")));
    EXPECT_EQ(list.TechDeskNumbers[1], 0);
    EXPECT_EQ(list.TechPagerIds[1], QString());

    for (const char* line : {"", "   "}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(FillTechList(list, QString::fromLatin1(line)));
        EXPECT_EQ(list.TechCount, 0);
        EXPECT_TRUE(IsTechInitials(list, QStringLiteral("OF")));
        EXPECT_TRUE(IsTechInitials(list, QStringLiteral("of")));
        EXPECT_EQ(GetTechName(list, QStringLiteral("OF")), QStringLiteral("Unassigned"));
        // Index 0 is the answer for the office and for unknown initials alike, so a caller needs
        // IsTechInitials or an empty name to tell them apart.
        EXPECT_EQ(GetTechIndex(list, QStringLiteral("OF")), 0);
        EXPECT_FALSE(IsTechInitials(list, QStringLiteral("BS")));
        EXPECT_EQ(GetTechName(list, QStringLiteral("BS")), QString());
        EXPECT_EQ(GetTechIndex(list, QStringLiteral("BS")), 0);
        EXPECT_EQ(GetTechColor(list, QStringLiteral("OF")), 4);
    }
}

// A line of n technicians whose initials are "A" followed by a letter from "A" on.
QString techLine(int n)
{
    // i = 0 gives "Al Aast" with initials "AA" at position 1, and i = 11 gives "AL" at position
    // 12. Up to 26 entries the initials stay distinct.
    QStringList entries;
    for (int i = 0; i < n; ++i)
        entries.append(QStringLiteral("Al %1ast").arg(QChar(QLatin1Char('A').unicode() + i)));
    return entries.join(QStringLiteral(", "));
}

TEST(StaffTables, TechColoursFollowThePositionInTheList)
{
    TechList list;
    ASSERT_TRUE(FillTechList(list, techLine(22)));
    // Position 11 has the colour of 1, 12 that of 2, and 20 that of 10. Positions 21 and 22 get 7,
    // which is also the answer for initials not in the list.
    const struct {
        int position;
        qint16 colour;
    } cases[] = {{1, 1}, {2, 5}, {4, 0}, {10, 12}, {11, 1}, {12, 5}, {20, 12}, {21, 7}, {22, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(GetTechColor(list, list.TechInitials[c.position]), c.colour);
    }
    EXPECT_EQ(GetTechColor(list, QStringLiteral("OF")), 4);
    EXPECT_EQ(GetTechColor(list, QStringLiteral("ZZ")), 7);
    // Only positions up to the count are looked at.
    ASSERT_TRUE(FillTechList(list, techLine(3)));
    // "AL" stood at position 12 with colour 5 in the longer list, so a lookup running past the new
    // count of 3 could still find it.
    EXPECT_EQ(GetTechColor(list, QStringLiteral("AL")), 7);
}

TEST(StaffTables, WithEqualInitialsTheEarlierRowOfTheColourTableDecides)
{
    TechList list;
    QStringList entries = techLine(12).split(QStringLiteral(", "));
    entries[10] = QStringLiteral("Al Bee");  // position 11 shares "AB" with position 2
    ASSERT_TRUE(FillTechList(list, entries.join(QStringLiteral(", "))));
    // Position 2 alone would give colour 5 and position 11 gives 1. The colour lookup settles on 1
    // while the index lookup answers 2, so with shared initials the two can mean different
    // technicians.
    EXPECT_EQ(GetTechColor(list, QStringLiteral("AB")), 1);
    EXPECT_EQ(GetTechIndex(list, QStringLiteral("AB")), 2);
    EXPECT_EQ(DuplicateTechInitials(list), QStringList{QStringLiteral("AB")});
}

TEST(StaffTables, StationListFindsThisStationAndOffersTheOtherDesks)
{
    StationList list;
    bool found = false;
    ASSERT_TRUE(FillStationList(list, QStringLiteral("Ann Lee, Bob Smith, Carl Dunn"), QStringLiteral("bob smith"), found));
    EXPECT_TRUE(found);
    EXPECT_EQ(list.StationCount, 3);
    EXPECT_EQ(list.StationNumber, 2);
    EXPECT_EQ(list.OwnDeskCaption, QStringLiteral("Bob's"));
    EXPECT_EQ(list.StationInitials, QStringLiteral("BS"));
    EXPECT_EQ(list.StationDeskCaptions[1], QStringLiteral("Ann's"));
    EXPECT_EQ(list.StationInitialsList[3], QStringLiteral("CD"));
    EXPECT_EQ(OtherDeskCaptions(list), (QStringList{QStringLiteral("Ann's"), QStringLiteral("Carl's")}));
    EXPECT_EQ(GetStationName(list, QStringLiteral("cd")), QStringLiteral("Carl Dunn"));
    EXPECT_TRUE(IsStationInitials(list, QStringLiteral("AL")));
    EXPECT_FALSE(IsStationInitials(list, QStringLiteral("ZZ")));
    EXPECT_EQ(GetStationName(list, QStringLiteral("ZZ")), QString());

    ASSERT_TRUE(FillStationList(list, QStringLiteral("Ann Lee, Bob Smith"), QStringLiteral("Bob Smith"), found));
    // With two stations one other desk remains, and the result is then no value, not a list of
    // one.
    EXPECT_FALSE(OtherDeskCaptions(list).has_value());
}

// Case and extra blanks do not matter either. A name that occurs twice takes the later position, 3
// in the last row, and no match leaves the number at 0.
TEST(StaffTables, ThreeWordNamesAreComparedByTheirFirstTwoWordsOnBothSides)
{
    const struct {
        const char* line;
        const char* own;
        bool found;
        int number;
    } cases[] = {
        {"Ann Lee, Mary Ann Smith", "Mary Ann Smith", true, 2},
        {"Ann Lee, Mary Ann Smith", "Mary Ann", true, 2},
        {"Ann Lee, Mary Ann", "mary  ann smith", true, 2},
        {"Ann Lee, Mary Ann", "Mary Jones", false, 0},
        {"Bob Smith, Ann Lee, Bob Smith", "Bob Smith", true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + std::string(" / ") + c.own);
        StationList list;
        bool found = false;
        FillStationList(list, QString::fromLatin1(c.line), QString::fromLatin1(c.own), found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(list.StationNumber, c.number);
    }
    StationList list;
    bool found = false;
    FillStationList(list, QStringLiteral("Mary Ann Smith"), QString(), found);
    EXPECT_EQ(list.StationNames[1], QStringLiteral("Mary Ann"));
}

TEST(StaffTables, OneWordEntriesHaveALetterAndABlankAsInitials)
{
    TechList list;
    ASSERT_TRUE(FillTechList(list, QStringLiteral("Bob, Tom Reed")));
    EXPECT_EQ(GetTechName(list, QStringLiteral("B ")), QStringLiteral("Bob"));
    // The blank is part of the initials and the lookup does not add it, so "B" alone is unknown.
    EXPECT_FALSE(IsTechInitials(list, QStringLiteral("B")));
}

TEST(StaffTables, ListsLongerThanTheTablesKeepWhatFitsAndSaySo)
{
    QStringList names;
    for (int i = 0; i < 17; ++i)
        names.append(QStringLiteral("Ann %1ee").arg(QChar(QLatin1Char('A').unicode() + i)));
    StationList stations;
    bool found = false;
    // "Ann Qee" comes from i = 16, so the own station is the very entry that falls off the end.
    EXPECT_FALSE(FillStationList(stations, names.join(QStringLiteral(", ")), QStringLiteral("Ann Qee"), found));
    EXPECT_EQ(stations.StationCount, StationList::MaxStations);
    EXPECT_FALSE(found);  // the seventeenth name was not stored

    TechList techs;
    EXPECT_FALSE(FillTechList(techs, techLine(26) + QStringLiteral(", ") + techLine(6)));
    EXPECT_EQ(techs.TechCount, TechList::MaxTechs);
    // A desk number above the qint16 limit of 32767 also makes the fill return false, although a
    // single entry fits the table.
    EXPECT_FALSE(FillTechList(techs, QStringLiteral("Bob Smith 99999")));
}

TEST(StaffTables, SharedInitialsAreNamedOnceAndBlankEntriesIgnored)
{
    StationList list;
    bool found = false;
    FillStationList(list, QStringLiteral("Ann Lee, , Al Lane, Bob Smith, ann long, Bo Sand"), QString(), found);
    EXPECT_EQ(DuplicateStationInitials(list), (QStringList{QStringLiteral("AL"), QStringLiteral("BS")}));
    // Two blank entries must not count as sharing blank initials.
    FillStationList(list, QStringLiteral("Ann Lee, , Bob Smith, "), QString(), found);
    EXPECT_TRUE(DuplicateStationInitials(list).isEmpty());
}

} // namespace
} // namespace wf
