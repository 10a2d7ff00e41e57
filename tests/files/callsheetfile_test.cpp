/*
 * Exercises a call sheet file in which sheet n starts 2192 * (n - 1) bytes into the file. A record
 * is 23 fixed bytes and 15 texts, each behind a two-byte length, and may end before its slot does.
 * Tests open the file through the station's catalogue, shared to read or locked to write, pass a
 * sheet number (0 for a new sheet), close the file, and compare records or raw bytes. Dialog
 * answers are set before the call that asks, and elapsed ticks show how many attempts failed. The
 * derived fixtures add damaged slots, which a direct read retries and then asks about, while a
 * scan passes over them.
 */
#include "files/callsheetfile.h"

#include "core/numbers.h"
#include "core/station.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace wf {
namespace {

using test::TestStation;
namespace cs = callsheetfile;

// Little-endian pieces of a slot, written out by hand so that the layout is checked
// against bytes and not against the codec that is under test.
QByteArray le16(int value)
{
    // Negative values come out in two's complement: -2 becomes FE FF. A length of 800, which is
    // 0x0320, becomes 20 03.
    QByteArray b(2, '\0');
    b[0] = char(value & 0xFF);
    b[1] = char((value >> 8) & 0xFF);
    return b;
}

QByteArray le64(double value)
{
    // Copying the bits into an integer and shifting them out fixes the byte order whatever the
    // machine's own order is, so the expected bytes do not depend on where the test runs.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray b(8, '\0');
    for (int i = 0; i < 8; ++i)
        b[i] = char((bits >> (8 * i)) & 0xFF);
    return b;
}

QByteArray text(const QByteArray& bytes)
{
    // The length counts the bytes that follow and not itself, so an empty text still takes two
    // bytes: 00 00.
    return le16(int(bytes.size())) + bytes;
}

CallsheetRecord sampleSheet(const QString& name)
{
    // LocationAddress, LocationCity and the two location telephones keep their defaults, so a
    // round trip of this sheet also covers empty texts lying between filled ones.
    CallsheetRecord r;
    r.HibernateOption = QStringLiteral("0");
    r.WakeUpDate = 46127.4375;
    r.ActiveDesk = 2;
    r.Status = QStringLiteral("1");
    r.Surveyed = QStringLiteral("0");
    r.OriginDesk = QStringLiteral("JB");
    r.OriginTime = 46127.395833333336;
    r.CustomerName = name;
    r.CustomerAddress = QStringLiteral("1412 Larkspur Ln [0412 C 7]");
    r.CustomerCity = QStringLiteral("Mapleton, ST 12345");
    r.CustomerTel1 = QStringLiteral("555-1234|22");
    r.CustomerTel2 = QStringLiteral("555-987-6543");
    r.LocationName = QStringLiteral("Rental unit");
    r.Appointment = QStringLiteral("Thu 4/16 9-12");
    r.ItemType = QStringLiteral("Washer");
    r.Make = QStringLiteral("Tellwood [UIS # 88]");
    r.Description = QStringLiteral("Does not drain; noise on spin");
    r.MoreInfo = QStringLiteral("[Gate code 4471]Dog in yard");
    return r;
}

// A sheet whose record is exactly `size` bytes long (its notes fill it up).
CallsheetRecord sheetOfSize(int size, const QString& name = QStringLiteral("Sized"))
{
    CallsheetRecord r = sampleSheet(name);
    // The notes must be empty while the rest is measured, since their two-byte length is part of
    // that measure even then. With the default name the rest is 204 bytes, so a size of 2192 takes
    // 1988 letters of one byte each. The size asked for must not be below that rest.
    r.MoreInfo.clear();
    r.MoreInfo = QString(size - int(EncodeCallsheetRecord(r).size()), QLatin1Char('n'));
    return r;
}

// Declaration order matters here: station refers into one and cat refers into station, so one has
// to be constructed first.
struct CallsheetFileTest : ::testing::Test {
    TestStation one;
    Station& station = one.station();
    Catalogue& cat = station.catalogue;

    QString path() const { return station.paths.CllShtFlPath; }
    QByteArray fileBytes() const { return one.readFile(path()); }
    void writeFileBytes(const QByteArray& bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Writes a sheet under the locked open, as a saving writer does.
    int append(const CallsheetRecord& r)
    {
        // Starting from 0 asks for a new sheet, and the writer puts the number it took into n. The
        // check is an EXPECT because ASSERT returns without a value and cannot be used in a
        // function returning int; going on after a failure also lets the file be closed.
        int n = 0;
        cat.OpenCallsheetFile(true);
        EXPECT_TRUE(WriteCllshtInfo(station, n, r));
        cat.CloseCallsheetFile();
        return n;
    }
    CallsheetReadResult read(int n)
    {
        // The file is opened and closed around the one read, so a test must not call this while it
        // holds the file open itself.
        cat.OpenCallsheetFile(false);
        CallsheetReadResult result = ReadCallsheetRecord(station, n);
        cat.CloseCallsheetFile();
        return result;
    }
};

TEST(CallsheetSlots, CountIsTheLengthDividedBySlotsRoundedUp)
{
    const struct {
        qint64 length;
        int count;
    } cases[] = {
        {0, 0}, {1, 1}, {53, 1}, {2192, 1}, {2193, 2}, {2192 * 3, 3}, {2192 * 3 + 1, 4}, {2192 * 3 + 700, 4},
        {2192LL * 32767, 32767},
    };
    // The last record may be shorter than its slot, so a started slot counts as a whole one: 2192
    // * 3 + 700 bytes are 4 slots.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(CountCallsheetSlots(c.length), c.count);
    }
    // Positions count bytes from 1, not from 0, so slot 5 begins at 8769.
    EXPECT_EQ(CallsheetSlotPosition(1), 1);
    EXPECT_EQ(CallsheetSlotPosition(5), 2192 * 4 + 1);
}

TEST_F(CallsheetFileTest, NewSheetsAppendFromAnEmptyFileAndReadBackExactly)
{
    const CallsheetRecord blank;
    const CallsheetRecord first = sampleSheet(QStringLiteral("Okafor, Grace"));
    EXPECT_EQ(append(first), 1);
    // The last record is not padded, so the file ends where the record does.
    EXPECT_EQ(fileBytes().size(), EncodeCallsheetRecord(first).size());

    EXPECT_EQ(append(blank), 2);
    // The 53 bytes are the 23 fixed ones plus 15 lengths of two bytes. The second sheet starts at
    // offset 2192 although the first is shorter, which leaves a gap that belongs to slot 1.
    EXPECT_EQ(fileBytes().size(), 2192 + 53) << "every text empty is a 53-byte record";
    const CallsheetRecord third = sampleSheet(QStringLiteral("Lindqvist, Per"));
    EXPECT_EQ(append(third), 3);

    const CallsheetReadResult one1 = read(1);
    EXPECT_TRUE(one1.whole());
    EXPECT_EQ(one1.record, first);
    CallsheetRecord blankRead = blank;
    // An empty one-character field comes back as one blank and the empty desk code as two, so the
    // expected record has to be adjusted. The variable-length texts need no such change.
    blankRead.HibernateOption = blankRead.Status = blankRead.Surveyed = QStringLiteral(" ");
    blankRead.OriginDesk = QStringLiteral("  ");
    EXPECT_EQ(read(2).record, blankRead) << "fixed fields are written blank-padded to their width";
    EXPECT_EQ(read(3).record, third);
}

TEST_F(CallsheetFileTest, ANewSheetAfterAShortLastRecordTakesTheNextWholeSlot)
{
    for (int i = 1; i <= 3; ++i)
        append(sheetOfSize(2192, QStringLiteral("Full %1").arg(i)));
    const CallsheetRecord fourth = sheetOfSize(700, QStringLiteral("Fourth"));
    EXPECT_EQ(append(fourth), 4);
    ASSERT_EQ(fileBytes().size(), 2192 * 3 + 700);

    const CallsheetRecord fifth = sampleSheet(QStringLiteral("Fifth"));
    // The file is 7276 bytes long. Rounding down would give 3 slots and put this sheet on top of
    // the fourth; rounding up gives 4, so it goes to offset 8768.
    EXPECT_EQ(append(fifth), 5);
    const QByteArray bytes = fileBytes();
    EXPECT_EQ(bytes.mid(2192 * 4), EncodeCallsheetRecord(fifth));
    EXPECT_EQ(read(4).record, fourth);
    EXPECT_EQ(read(5).record, fifth);
}

TEST_F(CallsheetFileTest, ASlotBuiltByteByByteReadsFieldByFieldAndRewritesIdentically)
{
    // The order of these appends is the layout itself: option 1 byte, wake-up date 8, active desk
    // 2, status 1, surveyed 1, origin desk 2, origin time 8, then the 15 texts. Moving one would
    // shift what follows it.
    QByteArray slot2;
    slot2 += '3';
    slot2 += le64(46130.75);
    slot2 += le16(-2);  // a desk number is signed
    slot2 += '2';
    slot2 += '1';
    slot2 += "MK";
    slot2 += le64(46126.5);
    const QList<QByteArray> texts = {
        "Ruiz, Ana  ", "88 Bay Rd", "Harbor, ST 12399", "555-2020|7", "", "Ruiz Bakery", "90 Bay Rd [0102 A 3]",
        "Harbor, ST 12399", "", "555-3030", "Fri 4/17 1-5", "Range", "Corbel", "Oven will not heat",
        "[Ask for Ana]Side door"};
    for (const QByteArray& t : texts)
        slot2 += text(t);
    const int recordLength = int(slot2.size());
    // Left over from a longer earlier version of the sheet: never read.
    slot2 += QByteArray(2192 - recordLength, 'X');

    const QByteArray slot1 = EncodeCallsheetRecord(sampleSheet(QStringLiteral("Slot one")));
    const QByteArray slot3 = EncodeCallsheetRecord(sampleSheet(QStringLiteral("Slot three")));
    // Slot 1 is filled up to 2192 bytes so that slot 2 starts at its proper offset. Slot 3 is last
    // and can stay short.
    const QByteArray file = slot1 + QByteArray(2192 - slot1.size(), '\0') + slot2 + slot3;
    writeFileBytes(file);

    const CallsheetReadResult got = read(2);
    ASSERT_TRUE(got.whole()) << got.failure.toStdString();
    const CallsheetRecord& r = got.record;
    EXPECT_EQ(r.HibernateOption, QStringLiteral("3"));
    EXPECT_EQ(r.WakeUpDate, 46130.75);
    EXPECT_EQ(r.ActiveDesk, -2);
    EXPECT_EQ(r.Status, QStringLiteral("2"));
    EXPECT_EQ(r.Surveyed, QStringLiteral("1"));
    EXPECT_EQ(r.OriginDesk, QStringLiteral("MK"));
    EXPECT_EQ(r.OriginTime, 46126.5);
    EXPECT_EQ(r.CustomerName, QStringLiteral("Ruiz, Ana  ")) << "texts come back as stored";
    EXPECT_EQ(r.CustomerAddress, QStringLiteral("88 Bay Rd"));
    EXPECT_EQ(r.CustomerCity, QStringLiteral("Harbor, ST 12399"));
    EXPECT_EQ(r.CustomerTel1, QStringLiteral("555-2020|7"));
    EXPECT_EQ(r.CustomerTel2, QString());
    EXPECT_EQ(r.LocationName, QStringLiteral("Ruiz Bakery"));
    EXPECT_EQ(r.LocationAddress, QStringLiteral("90 Bay Rd [0102 A 3]"));
    EXPECT_EQ(r.LocationCity, QStringLiteral("Harbor, ST 12399"));
    EXPECT_EQ(r.LocationTel1, QString());
    EXPECT_EQ(r.LocationTel2, QStringLiteral("555-3030"));
    EXPECT_EQ(r.Appointment, QStringLiteral("Fri 4/17 1-5"));
    EXPECT_EQ(r.ItemType, QStringLiteral("Range"));
    EXPECT_EQ(r.Make, QStringLiteral("Corbel"));
    EXPECT_EQ(r.Description, QStringLiteral("Oven will not heat"));
    EXPECT_EQ(r.MoreInfo, QStringLiteral("[Ask for Ana]Side door"));

    // Writing back what was just read must give identical bytes. The X filler has to survive too,
    // which shows that the writer neither pads nor clears the rest of the slot.
    int n = 2;
    cat.OpenCallsheetFile(true);
    ASSERT_TRUE(WriteCllshtInfo(station, n, r));
    cat.CloseCallsheetFile();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(fileBytes(), file) << "the rewrite touches only the record's own bytes";
}

TEST_F(CallsheetFileTest, AShorterRewriteReadsBackAsTheNewRecordOnly)
{
    append(sampleSheet(QStringLiteral("First")));
    const CallsheetRecord longer = sheetOfSize(1500, QStringLiteral("Second"));
    append(longer);
    const CallsheetRecord after = sampleSheet(QStringLiteral("Third"));
    append(after);
    const QByteArray before = fileBytes();

    CallsheetRecord shorter = longer;
    // Without the description and with five letters of notes the record shrinks from 1500 bytes to
    // 181, so 1319 bytes of the old one remain behind it. The reader must stop after the fifteenth
    // text by its length, not at the end of the slot.
    shorter.MoreInfo = QStringLiteral("short");
    shorter.Description.clear();
    int n = 2;
    cat.OpenCallsheetFile(true);
    ASSERT_TRUE(WriteCllshtInfo(station, n, shorter));
    cat.CloseCallsheetFile();

    const QByteArray bytes = fileBytes();
    const int shortLength = int(EncodeCallsheetRecord(shorter).size());
    EXPECT_EQ(bytes.size(), before.size());
    EXPECT_EQ(bytes.mid(2192 + shortLength, 1500 - shortLength), before.mid(2192 + shortLength, 1500 - shortLength))
        << "the older bytes behind the new record stay";
    EXPECT_EQ(read(2).record, shorter);
    EXPECT_EQ(read(3).record, after);
}

TEST_F(CallsheetFileTest, ARecordLargerThanItsSlotIsRefusedBeforeAnythingIsWritten)
{
    append(sampleSheet(QStringLiteral("One")));
    append(sampleSheet(QStringLiteral("Two")));
    const CallsheetRecord three = sampleSheet(QStringLiteral("Three"));
    append(three);
    const QByteArray before = fileBytes();

    // The file stays locked and open across both refusals and the write that fits, so a refusal
    // must leave the open usable.
    cat.OpenCallsheetFile(true);
    const struct {
        int n;
        const char* what;
    } targets[] = {{2, "rewrite of slot 2"}, {0, "new sheet"}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t.what);
        int n = t.n;
        // The sheet is 2193 bytes, one above the slot, and the message must name that excess. The
        // check applies to a new sheet as well, although nothing lies behind it yet, and n keeps
        // its value in both cases.
        one.dialogs.answer(Answer::Ok, QStringLiteral("1 characters more"));
        EXPECT_FALSE(WriteCllshtInfo(station, n, sheetOfSize(2193)));
        EXPECT_EQ(n, t.n);
        EXPECT_EQ(fileBytes(), before);
    }

    // A record of exactly one slot fits and leaves the next sheet alone.
    const CallsheetRecord full = sheetOfSize(2192);
    int n = 2;
    EXPECT_TRUE(WriteCllshtInfo(station, n, full));
    cat.CloseCallsheetFile();
    EXPECT_EQ(read(2).record, full);
    EXPECT_EQ(read(3).record, three);
    // Slot 2 covers offsets 2192 to 4383, so a full record ends directly before sheet 3 at 4384.
    EXPECT_EQ(fileBytes().mid(2 * 2192), before.mid(2 * 2192));
}

TEST_F(CallsheetFileTest, TwoStationsOnOneServerSeeEachOthersSheets)
{
    TestStation two(one);
    Station& other = two.station();
    ASSERT_EQ(other.paths.CllShtFlPath, path());

    const CallsheetRecord mine = sampleSheet(QStringLiteral("From one"));
    EXPECT_EQ(append(mine), 1);

    const CallsheetRecord theirs = sampleSheet(QStringLiteral("From two"));
    int n = 0;
    // The first station's append has already closed its file, which this locked open needs.
    // Reading sheet 1 and adding sheet 2 under the same open shows that a locked open serves both.
    other.catalogue.OpenCallsheetFile(true);
    EXPECT_EQ(ReadCallsheetRecord(other, 1).record, mine);
    ASSERT_TRUE(WriteCllshtInfo(other, n, theirs));
    other.catalogue.CloseCallsheetFile();
    EXPECT_EQ(n, 2) << "the second station's new sheet follows the first one's";

    EXPECT_EQ(read(2).record, theirs);
    EXPECT_EQ(append(sampleSheet(QStringLiteral("Again"))), 3);
}

TEST(CallsheetTelephones, JoinKeepsTheStoredFormAndSplitUndoesIt)
{
    // Joining drops blanks after the number but keeps those in front, and adds the bar only when
    // the extension is more than blanks. Splitting trims both sides, so "  555-1234 " with "7" is
    // stored as "  555-1234|7" and comes back as "555-1234" and "7".
    const struct {
        const char* telephone;
        const char* extension;
        const char* stored;
        const char* number;  // what the split gives back
    } cases[] = {
        {"555-1234  ", " 22 ", "555-1234|22", "555-1234"},
        {"555-1234", "   ", "555-1234", "555-1234"},
        {"555-1234", "", "555-1234", "555-1234"},
        {"  555-1234", "", "  555-1234", "555-1234"},
        {"  555-1234 ", "7", "  555-1234|7", "555-1234"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored =
            JoinTelephoneAndExtension(QString::fromLatin1(c.telephone), QString::fromLatin1(c.extension));
        EXPECT_EQ(stored, QString::fromLatin1(c.stored));
        QString number;
        QString extension;
        SplitTelephoneAndExtension(stored, number, extension);
        EXPECT_EQ(number, QString::fromLatin1(c.number));
        EXPECT_EQ(extension, QString::fromLatin1(c.extension).trimmed());
    }
}

TEST_F(CallsheetFileTest, TextsAreStoredAsCp1252)
{
    CallsheetRecord r = sampleSheet(QStringLiteral("Renée Müller"));
    r.Description = QStringLiteral("€45 deposit");
    r.MoreInfo = QStringLiteral("Key at 日 shop");
    EXPECT_EQ(append(r), 1);

    const QByteArray bytes = fileBytes();
    // The literal is split after \xE9 because the next letter, e, is a hex digit and would be read
    // as part of the escape; \x80 before 45 needs the same. The name has 12 letters and its length
    // must be 12, where UTF-8 would make it 14.
    EXPECT_TRUE(bytes.contains(text("Ren\xE9" "e M\xFCller"))) << "one byte a letter, counted in the length";
    EXPECT_TRUE(bytes.contains(text("\x80" "45 deposit")));
    EXPECT_TRUE(bytes.contains(text("Key at ? shop"))) << "a character with no CP1252 byte is one '?'";

    const CallsheetRecord back = read(1).record;
    EXPECT_EQ(back.CustomerName, r.CustomerName);
    EXPECT_EQ(back.Description, r.Description);
    // The replacement happens when the sheet is saved, so the original character cannot be
    // recovered by reading.
    EXPECT_EQ(back.MoreInfo, QStringLiteral("Key at ? shop"));
}

// A file of three sheets whose middle slot is damaged in one way.
struct Damage {
    const char* what;
    // Texts before this number must still be delivered by the read; this one and those after it
    // must come back empty.
    int badText;  // 1-based number of the text whose length is wrong
    QByteArray (*slot)();
};

QByteArray fixedPart()
{
    // These are the 23 bytes in front of the texts. The filler sizes in the table below are worked
    // out from that length.
    return QByteArray("0") + le64(46127.5) + le16(1) + "1" + "0" + "JB" + le64(46127.25);
}

const Damage damages[] = {
    {"negative length", 1, [] { return fixedPart() + le16(-5) + QByteArray(2192 - 25, 'a'); }},
    {"length above what a slot holds", 3,
     [] {
         // The 37 bytes in front are 23 fixed, two texts of 6 and this length. A text of 2150
         // would still fit the 2155 bytes left, but the 12 texts after it need 24 bytes for their
         // lengths alone. The limit for one text is therefore 2192 - 53 = 2139.
         return fixedPart() + text("Name") + text("Addr") + le16(2150) + QByteArray(2192 - 37, 'b');
     }},
    {"length running into the next slot", 15,
     [] {
         // The fixed part and 14 texts of 102 bytes make 1451, and the last length brings that to
         // 1453. Since 800 is well below the limit for one text, this damage shows only when the
         // length is compared with what is left in the slot; otherwise 61 bytes of sheet 3 would
         // be read as notes.
         QByteArray s = fixedPart();
         for (int i = 0; i < 14; ++i)
             s += text(QByteArray(100, char('c' + i)));
         // 739 bytes are left in the slot after this length; 800 would take in
         // the start of the next sheet.
         s += le16(800);
         s.append(QByteArray(2192 - s.size(), 'q'));
         return s;
     }},
};

struct DamagedSlotTest : CallsheetFileTest {
    CallsheetRecord slot1 = sampleSheet(QStringLiteral("Good one"));
    CallsheetRecord slot3 = sampleSheet(QStringLiteral("Good three"));

    void build(const Damage& d)
    {
        QByteArray first = EncodeCallsheetRecord(slot1);
        first.append(QByteArray(2192 - first.size(), '\0'));
        QByteArray middle = d.slot();
        // A middle slot of another size would shift sheet 3, and the checks on the neighbouring
        // sheets would then fail for the wrong reason.
        ASSERT_EQ(middle.size(), 2192);
        writeFileBytes(first + middle + EncodeCallsheetRecord(slot3));
    }
};

TEST_F(DamagedSlotTest, ADamagedSlotIsReportedWithItsNumberAndNeverReadsTheNextOne)
{
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        build(d);
        cat.OpenCallsheetFile(false);
        EXPECT_EQ(ReadCallsheetRecord(station, 1).record, slot1);
        EXPECT_EQ(ReadCallsheetRecord(station, 3).record, slot3);
        EXPECT_TRUE(one.dialogs.transcript().isEmpty()) << "good slots around it read without a question";

        const qint64 ticksBefore = one.ticks.elapsedTicks();
        // Yes means going on with what could be read, so the call returns a partial record instead
        // of throwing. The answer has to be in place before the read, which asks only after its
        // tries are used up.
        one.dialogs.answer(Answer::Yes, QStringLiteral("while attempting to read Callsheet Record # 2 from the file"));
        const CallsheetReadResult got = ReadCallsheetRecord(station, 2);
        EXPECT_EQ(one.ticks.elapsedTicks() - ticksBefore, 9) << "nine tries one tick apart, then the question";
        EXPECT_TRUE(one.dialogs.lastText().contains(QStringLiteral("Damaged record")));
        EXPECT_FALSE(got.whole());
        // The damage lies in the texts, so the fixed fields in front of it are still delivered.
        EXPECT_EQ(got.record.OriginDesk, QStringLiteral("JB"));
        for (int i = 0; i < cs::TextCount; ++i) {
            // Texts is a table of member pointers in stored order, which lets the loop compare a
            // position with the damage. The index starts at 0 and badText at 1, hence the i + 1.
            const QString value = got.record.*CallsheetRecord::Texts[i];
            if (i + 1 >= d.badText)
                EXPECT_EQ(value, QString()) << "text " << i + 1 << " lies at or after the damage";
            else
                EXPECT_FALSE(value.isEmpty()) << "text " << i + 1 << " lies before the damage";
        }
        EXPECT_TRUE(cat.isOpen(cs::FileNumber));
        cat.CloseCallsheetFile();
        // The next pass expects an empty transcript after reading the good slots, so this pass's
        // question has to be removed.
        one.dialogs.clear();
    }
}

TEST_F(DamagedSlotTest, RefusingToGoOnPastADamagedSlotEndsTheProgram)
{
    build(damages[0]);
    cat.OpenCallsheetFile(false);
    one.dialogs.answer(Answer::No, QStringLiteral("Callsheet Record # 2"));
    // The same question answered with No leaves the read by an exception, so the caller gets no
    // partial record.
    EXPECT_THROW(ReadCallsheetRecord(station, 2), ProgramEnded);
}

TEST_F(DamagedSlotTest, ReadRetriesKeepTheFormTheCallerOpenedTheFileIn)
{
    TestStation two(one);
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "shared");
        build(damages[1]);
        cat.OpenCallsheetFile(locked);
        one.dialogs.answer(Answer::Yes, QStringLiteral("Callsheet Record # 2"));
        EXPECT_FALSE(ReadCallsheetRecord(station, 2).whole());
        EXPECT_TRUE(cat.isOpen(cs::FileNumber));
        // A retry may not turn a locked open into a shared one, which would let another station in
        // while the caller still relies on having the file to itself, nor the reverse.
        EXPECT_EQ(cat.isLocked(cs::FileNumber), locked);
        // The second station's attempt tests the lock from outside: it gets 70 while this station
        // holds the file locked and 0 while it is shared.
        const int otherOpen = two.station().catalogue.tryOpenGroup(OpenGroup::Callsheet, false);
        EXPECT_EQ(otherOpen, locked ? 70 : 0) << "another station is kept out only while the caller holds it locked";
        two.station().catalogue.CloseCallsheetFile();
        cat.CloseCallsheetFile();
        one.dialogs.clear();
    }
}

TEST_F(CallsheetFileTest, AReadOfAFileNotOpenReopensItSharedAndGoesOn)
{
    const CallsheetRecord r = sampleSheet(QStringLiteral("Only"));
    append(r);
    const qint64 ticksBefore = one.ticks.elapsedTicks();
    const CallsheetReadResult got = ReadCallsheetRecord(station, 1);
    EXPECT_TRUE(got.whole());
    EXPECT_EQ(got.record, r);
    // The first try fails because the file is not open and costs one tick; the second finds it
    // reopened and succeeds. The file then stays open, so closing it falls to the caller.
    EXPECT_EQ(one.ticks.elapsedTicks() - ticksBefore, 1);
    EXPECT_TRUE(cat.isOpen(cs::FileNumber));
    EXPECT_FALSE(cat.isLocked(cs::FileNumber));
    cat.CloseCallsheetFile();
}

TEST_F(CallsheetFileTest, AWriteThatFindsTheFileClosedReopensItLockedAndWritesInPlace)
{
    append(sampleSheet(QStringLiteral("One")));
    append(sampleSheet(QStringLiteral("Two")));
    const CallsheetRecord changed = sampleSheet(QStringLiteral("One, changed"));
    const CallsheetRecord added = sampleSheet(QStringLiteral("Three"));

    int n = 1;
    EXPECT_TRUE(WriteCllshtInfo(station, n, changed));
    // The writer leaves its own locked open in place, so the caller must close the file even
    // though it never opened it. Until then other stations are kept out.
    EXPECT_TRUE(cat.isLocked(cs::FileNumber));
    cat.CloseCallsheetFile();
    n = 0;
    EXPECT_TRUE(WriteCllshtInfo(station, n, added));
    cat.CloseCallsheetFile();
    EXPECT_EQ(n, 3);
    EXPECT_EQ(read(1).record, changed);
    EXPECT_EQ(read(2).record.CustomerName, QStringLiteral("Two"));
    EXPECT_EQ(read(3).record, added);
}

TEST_F(CallsheetFileTest, AWriteThatCannotHaveTheFileToItselfSaysSoAndRecordsNothing)
{
    append(sampleSheet(QStringLiteral("One")));
    const QByteArray before = fileBytes();
    TestStation two(one);
    // This shared open does not stop the first station from opening the file shared as well, but
    // it does stop the locked open that the write needs, which fails with error 70.
    two.station().catalogue.OpenCallsheetFile(false);

    cat.OpenCallsheetFile(false);
    int n = 0;
    one.dialogs.answer(Answer::Ok,
                       QStringLiteral("Encountered error # 70 while at Point 1 in the 'WriteCllshtInfo' procedure."));
    EXPECT_FALSE(WriteCllshtInfo(station, n, sampleSheet(QStringLiteral("Two"))));
    EXPECT_EQ(n, 0) << "a failed new sheet takes no number";
    // The failed attempt to lock must not leave a lock behind, or the other station would be shut
    // out after a write that never took place.
    EXPECT_FALSE(cat.isLocked(cs::FileNumber));
    cat.CloseCallsheetFile();
    two.station().catalogue.CloseCallsheetFile();
    EXPECT_EQ(fileBytes(), before);
}

// The call sheet scan asks nothing: a sheet it cannot read costs a tick and is passed
// over, the fourth failure ends the scan with nothing found, and a file lost during
// the scan is opened again and scanned from the beginning.
struct CallsheetScanTest : CallsheetFileTest {
    // Sheets 1 to n from the last one down: "d" a damaged slot, "h" a sheet of the
    // caller looked for, "o" another caller's.
    void build(const char* sheets)
    {
        QByteArray bytes;
        // The first letter becomes sheet 1, so a scan from the end meets the string from right to
        // left.
        for (const char* c = sheets; *c; ++c) {
            QByteArray slot = *c == 'd' ? damages[0].slot()
                                        : EncodeCallsheetRecord(sampleSheet(*c == 'h' ? QStringLiteral("HARPER, JOAN")
                                                                                       : QStringLiteral("OTHER, ANN")));
            // Padding the last slot too makes the file a whole number of slots. A damaged slot is
            // already 2192 bytes long and gets nothing added.
            slot.append(QByteArray(cs::SlotLength - slot.size(), ' '));
            bytes += slot;
        }
        writeFileBytes(bytes);
    }
};

TEST_F(CallsheetScanTest, SheetsThatCannotBeReadArePassedOverUntilTheFourthFailure)
{
    const struct {
        const char* sheets;  // from sheet 1 on; the scan from start 0 walks them from the last
        int found;
    } cases[] = {{"ohddd", 2}, {"hdddd", 0}, {"ddhdo", 3}, {"hodddd", 0}};
    // In "ohddd" sheets 5, 4 and 3 fail and sheet 2 matches after 3 ticks. In "hdddd" the fourth
    // failure comes at sheet 2, so the match in sheet 1 is never reached. In "ddhdo" sheet 5 reads
    // but belongs to someone else, sheet 4 fails and sheet 3 matches.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheets);
        build(c.sheets);
        const int count = int(std::strlen(c.sheets));
        const qint64 before = one.ticks.elapsedTicks();
        EXPECT_EQ(SearchCallsheetFile(station, QStringLiteral("harper"), 0, count), c.found);
        // Counts the damaged sheets between the end of the file and the match. With nothing found,
        // c.found is 0 and the whole file is counted.
        int failing = 0;
        for (int n = count; n > c.found; --n)
            failing += c.sheets[n - 1] == 'd';
        EXPECT_EQ(one.ticks.elapsedTicks() - before, std::min(failing, 4)) << "a tick after each failure";
        EXPECT_FALSE(cat.isOpen(cs::FileNumber));
    }
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());
}

TEST_F(CallsheetScanTest, AFileLostDuringTheScanIsOpenedAgainAndScannedFromTheStart)
{
    build("ohd");
    // The wait after the damaged sheet lets the program's other work run, which
    // closes the file: the next read finds it gone (52).
    one.ticks.onTick = [this](qint64) {
        cat.CloseCallsheetFile();
        one.ticks.onTick = nullptr;
    };
    const qint64 before = one.ticks.elapsedTicks();
    // Three failures stay below the limit of four. The count carries over when the file is
    // reopened, so the damaged sheet 3 costs a tick on each of the two passes.
    EXPECT_EQ(SearchCallsheetFile(station, QStringLiteral("harper"), 0, 3), 2);
    // Sheet 3, the lost file at sheet 2, sheet 3 again on the second pass.
    EXPECT_EQ(one.ticks.elapsedTicks() - before, 3);
    EXPECT_FALSE(cat.isOpen(cs::FileNumber));
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());

    // Lost again on every pass: the fourth failure gives up.
    build("hdd");
    one.ticks.onTick = [this](qint64) { cat.CloseCallsheetFile(); };
    // The match sits in sheet 1, the last one a downward scan would reach, so the result 0 shows
    // that the scan gave up before getting there.
    EXPECT_EQ(SearchCallsheetFile(station, QStringLiteral("harper"), 0, 3), 0);
    one.ticks.onTick = nullptr;
    EXPECT_FALSE(cat.isOpen(cs::FileNumber));
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());
}

} // namespace
} // namespace wf
