/*
 * Checks the table behind the list of people: station people, a separator row, then technicians,
 * with a marker on each row for a name listed before. Rates read from a file are taken into the
 * rows, an edited row makes the table count as changed, and the people to save come out once each,
 * without the separator. The checks on typed ratios and wages are tested apart, as they need no
 * table.
 */
#include "reports/earningstable.h"

#include "core/stationvalues.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(EarningsTable, TheListMarksLaterInstancesAndTheSeparator)
{
    StationList stations;
    stations.StationCount = 2;
    stations.StationNames[1] = " Ann Lee ";
    stations.StationNames[2] = "Bob Ray";
    TechList techs;
    techs.TechCount = 2;
    techs.TechNames[1] = "Cal Moon";
    techs.TechNames[2] = "Bob Ray";
    PersonRatesTable table = PersonRatesTable::FromLists(stations, techs);
    ASSERT_EQ(table.rows.size(), 5);
    const QStringList names = {"Ann Lee", "Bob Ray", EarningsListSeparator, "Cal Moon", "Bob Ray"};
    // -1 marks a first instance; another value is the row of an earlier one, so the second Bob Ray
    // has 1. The separator's 0 makes it count as a later instance of row 0.
    const int markers[] = {-1, -1, 0, -1, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.rows[i].name, names[i]);
        EXPECT_EQ(table.rows[i].FirstInstance, markers[i]) << i;
    }
    EXPECT_EQ(table.editedInstead(4), 1);
    EXPECT_EQ(table.editedInstead(2), 0);
    EXPECT_FALSE(table.editedInstead(1).has_value());
    EXPECT_EQ(table.shownRow(4), 1);
    EXPECT_EQ(table.shownRow(2), 2) << "the separator shows its own empty row";

    EarningsRatesFile file;
    file.lines.append(ReadEarningsRatesLine("Bob Ray, Hourly, 12, , , , , , "));
    file.lines.append(ReadEarningsRatesLine("Gone Person, Weekly, 9, , , , , , "));
    // Taking a file is no edit, so changed() stays false. Gone Person matches no row and is not
    // among the people to save.
    table.take(file);
    EXPECT_EQ(table.rows[1].now[EarningsRatesEntry::SalaryBasis], "Hourly");
    EXPECT_FALSE(table.changed());
    table.rows[0].now[EarningsRatesEntry::CommissionBasis] = "CmmOnly";
    EXPECT_TRUE(table.changed());
    const QList<EarningsRatesPerson> people = table.peopleToSave();
    ASSERT_EQ(people.size(), 3);
    EXPECT_EQ(people[0].name, "Ann Lee");
    EXPECT_EQ(people[1].name, "Bob Ray");
    EXPECT_EQ(people[2].name, "Cal Moon");
    EXPECT_EQ(EarningsRatesContent({{people[0].name, people[0].now}, {people[2].name, people[2].now}}),
              QByteArray("Ann Lee, , , CmmOnly, , , , , \r\nCal Moon, , , , , , , , \r\n"));
}

TEST(EarningsTable, ANameListedThreeTimesLeadsToItsFirstInstance)
{
    StationList stations;
    stations.StationCount = 2;
    stations.StationNames[1] = "Bob Ray";
    stations.StationNames[2] = "Bob Ray";
    TechList techs;
    techs.TechCount = 1;
    techs.TechNames[1] = "Bob Ray";
    const PersonRatesTable table = PersonRatesTable::FromLists(stations, techs);
    ASSERT_EQ(table.rows.size(), 4);
    // The third entry's marker is the second, whose row no save writes.
    EXPECT_EQ(table.rows[3].FirstInstance, 1);
    // The answer goes past the marker's row 1 to row 0. An edit sent to row 1 would be lost.
    EXPECT_EQ(table.editedInstead(3), 0);
    EXPECT_EQ(table.shownRow(3), 0);
    EXPECT_EQ(table.peopleToSave().size(), 1);
}

TEST(EarningsTable, RatioAndWageTexts)
{
    // A lone point is neither stored nor refused, because typing ".45" passes through it. The
    // empty text is stored, which lets a ratio be cleared.
    const std::pair<const char*, RatioText> ratios[] = {
        {".", RatioText::Started}, {" . ", RatioText::Started}, {"", RatioText::Stored},
        {".45", RatioText::Stored}, {"1", RatioText::Stored},   {"0", RatioText::Stored},
        {"45", RatioText::Refused}, {"-.1", RatioText::Refused}, {"x", RatioText::Refused},
        {"$.1", RatioText::Refused}, {".1 ", RatioText::Refused}, {"0,5", RatioText::Refused},
    };
    for (const auto& [text, expected] : ratios)
        EXPECT_EQ(CheckRatioText(QString::fromLatin1(text)), expected) << text;
    EXPECT_EQ(RatioRefusal(true), "You must specify a fractional amount (i.e., if you intend to pay a 10 percent "
                                  "commission, specify the number '.10'");
    EXPECT_TRUE(RatioRefusal(false).endsWith("'.45'"));
    // A wage has no upper bound of 1 as a ratio has. A comma is refused, being also what separates
    // the fields of a line.
    for (const char* good : {"", "12.50", "500"})
        EXPECT_TRUE(WageTextStored(QString::fromLatin1(good))) << good;
    for (const char* bad : {"1,200", "$12", "12 ", "abc"})
        EXPECT_FALSE(WageTextStored(QString::fromLatin1(bad))) << bad;
}

} // namespace
} // namespace wf
