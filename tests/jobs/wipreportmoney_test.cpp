/*
 * Checks the money steps of the report and the callsheet made for an additional need. The helpers
 * that build texts, journal entries and callsheets are called directly first; the later tests
 * drive the real report window with key presses and scripted dialog answers, then look at the
 * current step, the bytes of the funds journal and the stored job history. Their fixture writes
 * the jobs and the schedule before it opens the windows and walks a report up to the money
 * question. A receipt has to be journaled before part of it can be moved to another invoice, so
 * those checks build on one another.
 */
#include "jobs/wipreportmoney.h"

#include "files/callsheetfile.h"
#include "shell/ui/textbox.h"
#include "core/catalogue.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/unitdb.h"
#include "files/fundsjournal.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_sound.h"
#include "support/test_station.h"
#include "wipreport_support.h"
#include "wipreport_window.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// Currency counts in ten-thousandths of a dollar, as the units compared below show: 45.50 is
// 455000 and 20 is 200000.
Currency dollars(double amount)
{
    return Currency::fromDouble(amount);
}

// ---- Below the window ------------------------------------------------------------------

TEST(ReportMoneyTexts, AmountsAndCheckNumbersAreWrittenAsTheHistoryAndJournalTakeThem)
{
    // The plain form drops closing zeros, so 45.50 reads 45.5; the currency form keeps two
    // decimals and sets a comma at the thousands. History fragments for money collected use the
    // plain form, those for money applied the currency form.
    const struct {
        double amount;
        const char* plain;
        const char* currency;
    } amounts[] = {{45.5, "45.5", "$45.50"}, {120, "120", "$120.00"}, {12.34, "12.34", "$12.34"},
                   {1234.5, "1234.5", "$1,234.50"}, {0.05, "0.05", "$0.05"}};
    for (const auto& a : amounts) {
        EXPECT_EQ(PlainAmount(dollars(a.amount)), QLatin1String(a.plain));
        EXPECT_EQ(CurrencyAmount(dollars(a.amount)), QLatin1String(a.currency));
    }

    // Reading stops at the first letter, so "12AB" gives 12 and "AB12" gives 0, and blanks around
    // the number do not matter. Of a number too long for the 32-bit field the last nine digits are
    // kept: 1234567890123 becomes 567890123.
    const struct {
        const char* typed;
        qint32 number;
    } checks[] = {{"1234", 1234}, {"12AB", 12}, {"", 0}, {"AB12", 0}, {" 77 ", 77}, {"1234567890123", 567890123}};
    for (const auto& c : checks)
        EXPECT_EQ(CheckNumberValue(QLatin1String(c.typed)), c.number) << c.typed;

    // A dollar sign and thousands commas are accepted. Zero and negative amounts are refused in
    // the same way as text or nothing at all, with no value returned.
    const struct {
        const char* typed;
        qint64 units;  // 0: refused
    } typed[] = {{"45.50", 455000}, {"$1,234.5", 12345000}, {"20", 200000}, {"0", 0}, {"0.00", 0},
                 {"-5", 0}, {"abc", 0}, {"", 0}};
    for (const auto& t : typed) {
        const std::optional<Currency> read = ReadPositiveAmount(QLatin1String(t.typed));
        EXPECT_EQ(read ? read->units : 0, t.units) << t.typed;
    }

    // The fields are the name, the check number as text, the amount and the kind: K for a check, C
    // for cash, B for a bankcard in either case. The fragments begin with a comma because they are
    // added to a history line already begun.
    MoneyItem check{QStringLiteral("Harper"), QStringLiteral("1234"), dollars(45.50), QStringLiteral("K")};
    EXPECT_EQ(MoneyCollectedFragment(check), QStringLiteral(", Cllctd $45.5 Check # 1234"));
    MoneyItem cash{QStringLiteral("Harper"), QString(), dollars(120), QStringLiteral("C")};
    EXPECT_EQ(MoneyCollectedFragment(cash), QStringLiteral(", Cllctd $120 Cash"));
    // Cash has an empty check number, which the journal entry holds as 0.
    EXPECT_EQ(MoneyReceiptEntry(cash, 1234, 46127.5).CheckNumber, 0);
    MoneyItem card{QStringLiteral("Harper"), QString(), dollars(9.99), QStringLiteral("b")};
    EXPECT_EQ(MoneyCollectedFragment(card), QStringLiteral(", Cllctd $9.99 Bankcard"));
}

TEST(ReportMoneyTexts, ApplyingPartOfAReceiptSpeaksOfWhatRemains)
{
    MoneyItem check{QStringLiteral("Harper"), QStringLiteral("1234"), dollars(45.50), QStringLiteral("K")};
    // The remainder is taken from the whole receipt: 45.50 less 20 leaves 25.50, or 255000 units.
    EXPECT_EQ(RemainingOfReceipt(check, dollars(20)).units, 255000);
    EXPECT_EQ(CannotApplyText(dollars(50), dollars(45.5)),
              QStringLiteral("You can't apply $50.00, when only $45.50 is available."));
    EXPECT_EQ(ConfirmApplicationQuestion(dollars(45.5), dollars(20), QStringLiteral("12345"), dollars(25.5), 1234),
              QStringLiteral("Please confirm that of $45.50 collected in connection with this report, $20.00 of it "
                             "should be applied to invoice # 12345, leaving $25.50 applicable to invoice # 1234."));
    // The other invoice number goes in as text and keeps its leading zero, whereas the line for
    // the other job below is made from a number and has none.
    EXPECT_EQ(AppliedHistoryFragment(dollars(20), QStringLiteral("012345")),
              QStringLiteral(", appld $20.00 to Inv # 012345"));
    EXPECT_EQ(ReceivedHistoryText(dollars(20), 1234), QStringLiteral("Rcv'd $20.00 in cnjnctn w/Inv # 1234"));
}

TEST(ReportMoneyJournal, TheTransferPairStandsTogetherAfterTheReceipt)
{
    TestStation t;
    Station& s = t.station();
    MoneyItem check{QStringLiteral("Harper"), QStringLiteral("1234"), dollars(45.50), QStringLiteral("K")};
    // The receipt must come first, since the numbers expected for the transfer follow from it: the
    // receipt is record 1, the pair becomes 2 and 3.
    const ReceiptRecorded receipt = RecordMoneyReceipt(s, MoneyReceiptEntry(check, 1234, 46127.5));
    EXPECT_EQ(receipt.recordNumber, 1);
    EXPECT_TRUE(receipt.confirmed);

    const qint64 first = AppendMoneyApplicationTransfer(
        s, MakeMoneyApplicationTransfer(46127.5, 1234, 12345, QStringLiteral("Harper"), dollars(20)));
    // The append returns the number of the pair's first record; the second one follows directly.
    EXPECT_EQ(first, 2);
    const FundsJournalEntry out = ReadFundsJournalEntry(s, 2);
    const FundsJournalEntry in = ReadFundsJournalEntry(s, 3);
    EXPECT_EQ(out.Kind, QStringLiteral("O"));
    EXPECT_EQ(out.InvNmbr, 1234);
    EXPECT_EQ(out.Amount.units, -200000);
    EXPECT_EQ(in.Kind, QStringLiteral("I"));
    EXPECT_EQ(in.InvNmbr, 12345);
    EXPECT_EQ(in.Amount.units, 200000);
    for (const FundsJournalEntry& e : {out, in}) {
        EXPECT_EQ(e.DateIn, 46127.5);
        EXPECT_EQ(TrimBlanks(e.Name), QStringLiteral("Harper"));
        EXPECT_EQ(e.CheckNumber, 0);
        EXPECT_EQ(e.DateOut, 0);
    }
    const NumberedFundsJournalEntry last = ReadLastFundsJournalEntry(s);
    EXPECT_EQ(last.recordNumber, 3);
    EXPECT_EQ(last.entry.Kind, QStringLiteral("I"));

    // The read back finds another station's entry when one came after the receipt.
    EXPECT_FALSE(ReceiptIsLast(last, MoneyReceiptEntry(check, 1234, 46127.5)));
    // The entries differ in their moment, 1 against 2, and still count as the same receipt, so the
    // moment takes no part in the comparison.
    EXPECT_TRUE(ReceiptIsLast({1, MoneyReceiptEntry(check, 1234, 1)}, MoneyReceiptEntry(check, 1234, 2)));
    // A default entry, as when nothing was read, is not taken for the receipt.
    EXPECT_FALSE(ReceiptIsLast({}, MoneyReceiptEntry(check, 1234, 2)));
}

TEST(ReportOtherNeeds, TheDesksAreListedAndFoundByTheirInitials)
{
    StationList list;
    const char* initials[] = {"AB", "CD", "EF"};
    const char* expected[] = {"AB", "AB or CD", "AB, CD or EF"};
    // Desks count from 1, so index 0 of the list stays unused. The list grows by one desk per
    // turn, which brings out the three forms: a single name, two joined by "or", and commas before
    // the last "or".
    for (int count = 1; count <= 3; ++count) {
        list.StationCount = qint16(count);
        list.StationInitialsList[size_t(count)] = QLatin1String(initials[count - 1]);
        EXPECT_EQ(DeskListText(list), QLatin1String(expected[count - 1]));
    }
    EXPECT_EQ(DeskQuestion(list),
              QStringLiteral("Enter initials for the desk on which this new Callsheet should appear (i.e., AB, CD or "
                             "EF)."));
    // Initials are found in either case. Unknown ones give 0, which cannot be mistaken for a desk
    // because the first desk is 1.
    EXPECT_EQ(DeskOfInitials(list, QStringLiteral("cd")), 2);
    EXPECT_EQ(DeskOfInitials(list, QStringLiteral("ZZ")), 0);

    // A bracket alone does not make a split-party address. With two characters before it, as in
    // "12[Elm St]", the answer is no; with three, as in "123[Elm St]", it is yes.
    EXPECT_FALSE(IsSplitPartyAddress(QStringLiteral("12[Elm St]")));
    EXPECT_TRUE(IsSplitPartyAddress(QStringLiteral("123[Elm St]")));
    EXPECT_TRUE(IsSplitPartyAddress(QStringLiteral("12 Elm St [rear]")));
    EXPECT_FALSE(IsSplitPartyAddress(QStringLiteral("12 Elm St")));
}

TEST(ReportOtherNeeds, TheNewSheetCarriesThePartiesTheUserChose)
{
    JobRecord job;
    job.CustomerName = QStringLiteral("Harper, Ann");
    job.CustomerAddress = QStringLiteral("4 Oak Rd");
    job.CustomerCity = QStringLiteral("Mapleton");
    job.CustomerTel1 = QStringLiteral("555-1111");
    job.CustomerTel2 = QStringLiteral("555-2222");
    job.LocationName = QStringLiteral("Harper Rentals");
    job.LocationAddress = QStringLiteral("12 [Elm St]");
    job.LocationCity = QStringLiteral("Ashby");
    job.LocationTel1 = QStringLiteral("555-3333");
    job.LocationTel2 = QStringLiteral("555-4444");
    AdditionalNeed need;
    need.desk = 2;
    need.itemType = QStringLiteral("WASHER");
    need.make = QStringLiteral("[UIS # 57]");
    need.need = QStringLiteral("door gasket");
    need.actualTech = QStringLiteral("JS");
    need.originDesk = QStringLiteral("AL");
    need.originTime = 46127.5;

    // The cases pair the parties chosen with the full data set or the short one. The short set
    // leaves out addresses and cities but keeps names and telephones. With the location alone, its
    // data move into the customer fields and the location fields stay empty.
    const struct {
        NeedParties parties;
        bool full;
        const char* fields[10];  // customer name, address, city, tel1, tel2; location the same
    } cases[] = {
        {NeedParties::Both, true,
         {"Harper, Ann", "4 Oak Rd", "Mapleton", "555-1111", "555-2222", "Harper Rentals", "12 [Elm St]", "Ashby",
          "555-3333", "555-4444"}},
        {NeedParties::Both, false,
         {"Harper, Ann", "", "", "555-1111", "555-2222", "Harper Rentals", "", "", "555-3333", "555-4444"}},
        {NeedParties::LocationOnly, true,
         {"Harper Rentals", "12 [Elm St]", "Ashby", "555-3333", "555-4444", "", "", "", "", ""}},
        {NeedParties::CustomerOnly, false, {"Harper, Ann", "", "", "555-1111", "555-2222", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        need.parties = c.parties;
        need.full = c.full;
        const CallsheetRecord sheet = AdditionalNeedCallsheet(job, need);
        // The first ten entries of Texts are pointers to the party fields in the order of the
        // table above, so one index serves both the sheet and the expected values.
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(sheet.*CallsheetRecord::Texts[size_t(k)], QLatin1String(c.fields[k]))
                << "field " << k << " of case " << int(c.parties) << c.full;
        // The remaining fields do not depend on the parties or the data set, so they are checked
        // anew in every case. The description puts the visiting tech before the need.
        EXPECT_EQ(sheet.Appointment, QString());
        EXPECT_EQ(sheet.ItemType, QStringLiteral("WASHER"));
        EXPECT_EQ(sheet.Make, QStringLiteral("[UIS # 57]"));
        EXPECT_EQ(sheet.Description, QStringLiteral("From JS: door gasket"));
        EXPECT_EQ(sheet.MoreInfo, QString());
        EXPECT_EQ(sheet.HibernateOption, QStringLiteral("1"));
        EXPECT_EQ(sheet.WakeUpDate, 0);
        EXPECT_EQ(sheet.ActiveDesk, 2);
        EXPECT_EQ(sheet.Status, QStringLiteral("1"));
        EXPECT_EQ(sheet.Surveyed, QStringLiteral("0"));
        EXPECT_EQ(sheet.OriginDesk, QStringLiteral("AL"));
        EXPECT_EQ(sheet.OriginTime, 46127.5);
    }
}

// ---- Through the report window ---------------------------------------------------------------

const QString MoneyJobCreated = QStringLiteral("4/13/26 9:00 OF: Job created");

JobRecord moneyReportJob(qint32 invoice)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = DispatchedToTech;
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Harper, Ann");
    job.CustomerTel1 = QStringLiteral("555-1111");
    job.LocationName = QStringLiteral("Harper Rentals");
    // The bracket has three characters before it, which makes this a split-party address; the
    // callsheet test expects the question about that.
    job.LocationAddress = QStringLiteral("12 [Elm St]");
    job.LocationCity = QStringLiteral("Ashby");
    job.History = MoneyJobCreated;
    return job;
}

// Sets up techs, desks and files, then opens the windows as the last act of its constructor, so a
// test can begin with the keyboard at once. The helpers return to the test with the report waiting
// at a known step.
class MoneyReportForm : public test::ReportWindowTest {
protected:
    MoneyReportForm()
    {
        s.techs.TechCount = 1;
        s.techs.TechInitials[0] = QStringLiteral("OF");
        s.techs.TechInitials[1] = QStringLiteral("JS");
        s.stations.StationCount = 3;
        s.stations.StationInitialsList[1] = QStringLiteral("AL");
        s.stations.StationInitialsList[2] = QStringLiteral("CD");
        s.stations.StationInitialsList[3] = QStringLiteral("EF");
        // AL is this station's own desk; it shows up in the stamp of a new history line and as the
        // origin desk of a new callsheet.
        s.stations.StationInitials = QStringLiteral("AL");
        // Money is asked, parts and stock are not.
        s.net.LearningStepLevel = 4;
        QFile out(s.paths.WipFilePath);
        // The order fixes the slots: job 1234 lies in slot 1 and job 12345 in slot 2, which is
        // what stored(1) and stored(2) rely on.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        for (qint32 invoice : {1234, 12345})
            out.write(moneyReportJob(invoice).toRecord());
        out.close();
        // The one appointment of job 1234. A finished report checks it off, so a second report on
        // the same job finds none to accept.
        test::writeScheduleFile(s.paths.SchdListPath, {test::reportScheduleLine(1234, QStringLiteral("JS"),
                                                                               QStringLiteral("19 WED 9-12"))});
        openWindows();
    }

    QByteArray journal() { return t.readFile(s.paths.FndsJrnlPath); }
    bool at(const char* step) { return report() && IsStep(report()->State.CurrentStep, step); }
    // Job 01234 from Alt-F7 to the money question: the appointment of JS confirmed,
    // no visit times, no work items.
    frmWipReport* walkToAnyMoney()
    {
        // A function that returns a value cannot use ASSERT, hence the null result for a window
        // that did not open; callers have to check it before they go on.
        frmWipReport* w = pressAltF7();
        if (!w)
            return nullptr;
        // The leading zero is needed: Enter does not appear for fewer than five digits.
        answerWith(QStringLiteral("01234"));
        press(Qt::Key_Y);
        press(Qt::Key_Y);
        press(Qt::Key_Y);
        // "none" for the start time passes the end time over as well, which would not take that
        // answer. The second "none" is for the work description.
        answerWith(QStringLiteral("none"));
        answerWith(QStringLiteral("none"));
        EXPECT_TRUE(at("AnyMoney")) << w->State.CurrentStep.toStdString();
        return w;
    }
    // A check of 45.50 numbered 1234, its name the job's.
    void collectTheCheck()
    {
        // An ASSERT that fails in here leaves this helper only, not the test that called it. The
        // steps run in the order kind, name, number, amount.
        press(Qt::Key_Y);
        ASSERT_TRUE(at("WhtKndMoney"));
        press(Qt::Key_K);
        ASSERT_TRUE(at("ChckNmSame"));
        // Keeps the name taken from the job, which is the part before the comma: "Harper" from
        // "Harper, Ann".
        press(Qt::Key_Y);
        ASSERT_TRUE(at("GetChckNmbr"));
        answerWith(QStringLiteral("1234"));
        ASSERT_TRUE(at("HowMuch"));
        answerWith(QStringLiteral("45.50"));
        ASSERT_TRUE(at("MoreMoney"));
    }
    void clickOtherNeeds()
    {
        ASSERT_TRUE(report()->cmdOtherNeeds->isVisible());
        QTest::mouseClick(report()->cmdOtherNeeds, Qt::LeftButton);
    }

};

// The receipt's record as the journal must hold it after its moment of entry: job
// 1234, "Harper", a check numbered 1234 of 45.50, open.
QByteArray checkReceiptRecord()
{
    // Numbers stand lowest byte first: 1234 is hexadecimal 04d2 and appears once as the invoice
    // and once as the check number. The name is filled with blanks to 15 characters, and the
    // closing eight zero bytes are the DateOut of an open entry.
    return QByteArray::fromHex("d2040000") + "Harper         " + "K" + QByteArray::fromHex("d2040000") +
           QByteArray::fromHex("58f1060000000000") + QByteArray(8, '\0');
}

// The records of a journal without their moments of entry, each of which must lie
// between the report's start and now on the program clock.
QByteArray withoutMoments(const QByteArray& journal, const ProgramClock& clock)
{
    // The moment of entry is not known in advance, so it is checked against a range and cut off;
    // it fills the first 8 bytes of a record. What remains can be compared byte by byte. An empty
    // journal gives an empty result.
    QByteArray rest;
    for (qsizetype at = 0; at + FundsJournalEntry::Length <= journal.size(); at += FundsJournalEntry::Length) {
        const double moment = FundsJournalEntry::fromRecord(journal.mid(at, FundsJournalEntry::Length)).DateIn;
        EXPECT_GE(moment, toStoredDate(TestStation::startMoment()));
        EXPECT_LE(moment, toStoredDate(clock.now()));
        rest += journal.mid(at + 8, FundsJournalEntry::Length - 8);
    }
    return rest;
}

TEST_F(MoneyReportForm, ACheckCollectedIsJournaledAndPartOfItAppliedToAnotherInvoice)
{
    frmWipReport* w = walkToAnyMoney();
    ASSERT_NE(w, nullptr);
    // Before there is a receipt there is nothing to apply, so the button stays hidden at the first
    // money question.
    EXPECT_FALSE(w->cmdOtherNeeds->isVisible());
    collectTheCheck();
    EXPECT_EQ(withoutMoments(journal(), *s.env.clock), checkReceiptRecord());
    EXPECT_TRUE(stored(1).History.endsWith(QStringLiteral(", Cllctd $45.5 Check # 1234")))
        << stored(1).History.toStdString();
    EXPECT_EQ(w->cmdOtherNeeds->text(), QStringLiteral("Apply portion of this receipt to other invoice?"));

    // 50 out of 45.50: refused with a beep, nothing written.
    t.dialogs.answerText(QStringLiteral("1234"), QStringLiteral("Enter the other invoice #"))
        .answerText(QStringLiteral("12345"), QStringLiteral("Enter the other invoice #"))
        .answerText(QStringLiteral("50"), QStringLiteral("Enter the amount, out of the total of $45.50, that should "
                                                         "be applied to invoice # 12345."))
        .answer(Answer::Ok, QStringLiteral("You can't apply $50.00, when only $45.50 is available."));
    // The script first gives the report's own invoice 1234 and the same question comes again, so
    // that number is not taken as the other invoice. One beep is expected over the whole exchange.
    const int beeps = sound.beeps;
    clickOtherNeeds();
    EXPECT_EQ(sound.beeps, beeps + 1);
    EXPECT_EQ(withoutMoments(journal(), *s.env.clock), checkReceiptRecord());

    // 20 of it: the pair, the fragment here and the line on job 12345.
    t.dialogs.answerText(QStringLiteral("12345"), QStringLiteral("Enter the other invoice #"))
        .answerText(QStringLiteral("0"), QStringLiteral("Enter the amount"))
        .answerText(QStringLiteral("20"), QStringLiteral("Enter the amount"))
        .answer(Answer::Yes, QStringLiteral("Please confirm that of $45.50 collected in connection with this report, "
                                            "$20.00 of it should be applied to invoice # 12345, leaving $25.50 "
                                            "applicable to invoice # 1234."));
    // An amount of 0 leads back to the amount question without a message; 20 then goes on to the
    // confirmation.
    clickOtherNeeds();
    // The entry that takes money out holds minus 200000 units in two's complement, hence its run
    // of ff bytes. Both entries of the pair have a check number of zero although the receipt was a
    // check.
    const QByteArray out = QByteArray::fromHex("d2040000") + "Harper         " + "O" + QByteArray(4, '\0') +
                           QByteArray::fromHex("c0f2fcffffffffff") + QByteArray(8, '\0');
    const QByteArray in = QByteArray::fromHex("39300000") + "Harper         " + "I" + QByteArray(4, '\0') +
                          QByteArray::fromHex("400d030000000000") + QByteArray(8, '\0');
    // A full record is 48 bytes with its moment first, so offsets 48 and 96 used next are the
    // moments of the second and third entries.
    EXPECT_EQ(withoutMoments(journal(), *s.env.clock), checkReceiptRecord() + out + in);
    // The two entries of the move are made at one moment.
    EXPECT_EQ(journal().mid(48, 8), journal().mid(96, 8));
    EXPECT_TRUE(stored(1).History.endsWith(QStringLiteral(", Cllctd $45.5 Check # 1234, appld $20.00 to Inv # 12345")))
        << stored(1).History.toStdString();
    // The other job gets a line of its own with stamp and desk, while the report's own job has the
    // fragment added to its current line.
    EXPECT_EQ(stored(2).History,
              MoneyJobCreated + QStringLiteral("\r\n4/15/26 9:30 AL: Rcv'd $20.00 in cnjnctn w/Inv # 1234"));

    // What remains is 25.50: 30 more is refused.
    t.dialogs.answerText(QStringLiteral("12345"), QStringLiteral("Enter the other invoice #"))
        .answerText(QStringLiteral("30"), QStringLiteral("Enter the amount"))
        .answer(Answer::Ok, QStringLiteral("You can't apply $30.00, when only $25.50 is available."));
    clickOtherNeeds();

    // An invoice in neither job file is asked about first; No writes nothing.
    t.dialogs.answerText(QStringLiteral("55555"), QStringLiteral("Enter the other invoice #"))
        .answer(Answer::No, QStringLiteral("There is no invoice # 55555 in either the JobsCurrent file or the "
                                           "JobsArchive."));
    clickOtherNeeds();
    // Three records: the receipt and the one confirmed pair. Neither the refused 30 nor the
    // unknown invoice added to them.
    EXPECT_EQ(journal().size(), 3 * FundsJournalEntry::Length);
    EXPECT_TRUE(at("MoreMoney"));
    EXPECT_EQ(t.dialogs.pending(), 0);

    // No more money: whether the job is done, with the other button's second use.
    press(Qt::Key_N);
    ASSERT_TRUE(at("JobDone"));
    EXPECT_EQ(w->cmdOtherNeeds->text(), QStringLiteral("Create new callsheet/invoice for additional needs?"));
    press(Qt::Key_Y);
    // A finished report goes back to asking for an invoice number, and the button is hidden again
    // because there is no job to use it on.
    EXPECT_TRUE(at("GetInvNmbr"));
    EXPECT_FALSE(w->cmdOtherNeeds->isVisible());
    EXPECT_EQ(journal().size(), 3 * FundsJournalEntry::Length);
}

// Neither the name nor the check number is asked for these kinds; the choice leads straight to the
// amount.
TEST_F(MoneyReportForm, CashAndBankcardAskOnlyTheAmountAndZeroIsRefused)
{
    frmWipReport* w = walkToAnyMoney();
    ASSERT_NE(w, nullptr);
    press(Qt::Key_Y);
    press(Qt::Key_C);
    ASSERT_TRUE(at("HowMuch"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("The amount must be above zero."));
    answerWith(QStringLiteral("0"));
    EXPECT_TRUE(at("HowMuch"));
    EXPECT_TRUE(journal().isEmpty());
    // Clears the refused 0, so that 120 is typed into an empty box.
    press(Qt::Key_Backspace);
    answerWith(QStringLiteral("120"));
    ASSERT_TRUE(at("MoreMoney"));
    press(Qt::Key_Y);
    press(Qt::Key_B);
    ASSERT_TRUE(at("HowMuch"));
    answerWith(QStringLiteral("9.99"));
    ASSERT_TRUE(at("MoreMoney"));
    // Both collections are added to the same history line in the order they were entered, with the
    // journal getting one record for each.
    EXPECT_TRUE(stored(1).History.endsWith(QStringLiteral(", Cllctd $120 Cash, Cllctd $9.99 Bankcard")))
        << stored(1).History.toStdString();
    const QByteArray bytes = journal();
    ASSERT_EQ(bytes.size(), 2 * FundsJournalEntry::Length);
    const FundsJournalEntry cash = FundsJournalEntry::fromRecord(bytes.left(FundsJournalEntry::Length));
    const FundsJournalEntry card = FundsJournalEntry::fromRecord(bytes.mid(FundsJournalEntry::Length));
    EXPECT_EQ(cash.Kind, QStringLiteral("C"));
    EXPECT_EQ(cash.Amount.units, 1200000);
    EXPECT_EQ(cash.CheckNumber, 0);
    EXPECT_EQ(card.Kind, QStringLiteral("B"));
    // Though no step asked for a name, the entry still carries the one from the job.
    EXPECT_EQ(TrimBlanks(card.Name), QStringLiteral("Harper"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(MoneyReportForm, TheCheckStepsBackUpAsTheTableSaysAndTakeAWholeNumber)
{
    frmWipReport* w = walkToAnyMoney();
    ASSERT_NE(w, nullptr);
    // Checks that the Backup button is in sight before clicking it, so a hidden button shows up as
    // a failure of its own.
    const auto back = [&] {
        EXPECT_TRUE(w->cmdBack->isVisible());
        QTest::mouseClick(w->cmdBack, Qt::LeftButton);
    };
    back();
    // Stock is not asked at this level: the money question again.
    EXPECT_TRUE(at("AnyMoney"));
    press(Qt::Key_Y);
    back();
    EXPECT_TRUE(at("AnyMoney"));
    press(Qt::Key_Y);
    press(Qt::Key_K);
    // Backup from the name question leads to the check number, a step that was not asked yet in
    // this walk; a second Backup from there reaches the kind of money.
    ASSERT_TRUE(at("ChckNmSame"));
    back();
    EXPECT_TRUE(at("GetChckNmbr"));
    back();
    EXPECT_TRUE(at("WhtKndMoney"));
    press(Qt::Key_K);
    press(Qt::Key_N);
    ASSERT_TRUE(at("GetChckNm"));
    back();
    EXPECT_TRUE(at("ChckNmSame"));
    press(Qt::Key_N);
    answerWith(QStringLiteral("Smithson-Harrington"));
    ASSERT_TRUE(at("GetChckNmbr"));
    // A typed name is put into upper case and cut to 14 characters.
    EXPECT_EQ(w->State.Money.Name, QStringLiteral("SMITHSON-HARRI"));

    // Letters in the check number keep the Enter button away; the digits alone go.
    QTest::keyClicks(focused(), QStringLiteral("12AB"));
    EXPECT_FALSE(w->cmdEnter->isVisible());
    // Return counts for nothing while the Enter button is hidden, so the step does not change. Two
    // Backspaces then remove the A and B and leave 12.
    press(Qt::Key_Return);
    EXPECT_TRUE(at("GetChckNmbr"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    ASSERT_TRUE(at("HowMuch"));
    back();
    EXPECT_TRUE(at("WhtKndMoney"));
    // The receipt is written when its amount is accepted. Backing out before that leaves the
    // journal empty, however many steps of the check were answered.
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(MoneyReportForm, AfterPartsWereRequestedNoMoreMoneyEndsTheReport)
{
    frmWipReport* w = walkToAnyMoney();
    ASSERT_NE(w, nullptr);
    // Set by hand, since parts are not asked about at this learning step.
    w->State.PartsOrdered = true;
    collectTheCheck();
    press(Qt::Key_N);
    // With parts on order the question whether the job is done is passed over: the report ends at
    // once and no completion is written to the history.
    EXPECT_TRUE(at("GetInvNmbr"));
    EXPECT_FALSE(stored(1).History.contains(QStringLiteral("Job Cmpltd")));

    // And with no money at all: the appointment is checked off, so the next report
    // on the job is one not so connected.
    answerWith(QStringLiteral("01234"));
    press(Qt::Key_Y);
    ASSERT_TRUE(at("NoAcceptedSchdEntries"));
    // Without an appointment to confirm, the tech and the date have to be typed, which the first
    // report took from the schedule.
    press(Qt::Key_Y);
    answerWith(QStringLiteral("js"));
    answerWith(QStringLiteral("4/15"));
    answerWith(QStringLiteral("none"));
    answerWith(QStringLiteral("none"));
    ASSERT_TRUE(at("AnyMoney")) << w->State.CurrentStep.toStdString();
    // The second report needs the flag again to reach the same ending, this time straight from the
    // first money question.
    w->State.PartsOrdered = true;
    press(Qt::Key_N);
    EXPECT_TRUE(at("GetInvNmbr"));
    EXPECT_FALSE(stored(1).History.contains(QStringLiteral("Job Cmpltd")));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(MoneyReportForm, TheLowerLearningStepsPassTheMoneyOver)
{
    // The fixture has already opened the main window at level 4; the lower level set here, before
    // Alt-F7, still takes effect for the report.
    s.net.LearningStepLevel = 3;
    ASSERT_NE(pressAltF7(), nullptr);
    // The same keys as in walkToAnyMoney, which cannot serve here because it expects to end at the
    // money question.
    answerWith(QStringLiteral("01234"));
    press(Qt::Key_Y);
    press(Qt::Key_Y);
    press(Qt::Key_Y);
    answerWith(QStringLiteral("none"));
    answerWith(QStringLiteral("none"));
    EXPECT_TRUE(at("JobDone")) << report()->State.CurrentStep.toStdString();
}

TEST_F(MoneyReportForm, ANewCallsheetForAnAdditionalNeedLandsOnTheChosenDesk)
{
    qint32 unit = 0;
    {
        // The unit is added and the database closed again before the report opens, so that the
        // report finds it attached to job 1234.
        UnitInfoDatabase units(s);
        ASSERT_TRUE(units.OpenUnitInfoDatabase());
        unit = units.AddUnitInfoEntry(1234, QStringLiteral("WASHER"), QStringLiteral("MAYTAG"), QStringLiteral("M1"),
                                      QStringLiteral("S1"), QString(), QString(), QString())
                   .unitID;
        units.CloseUnitInfoDatabase();
    }
    ASSERT_NE(unit, 0);
    frmWipReport* w = walkToAnyMoney();
    ASSERT_NE(w, nullptr);
    press(Qt::Key_N);
    ASSERT_TRUE(at("JobDone"));
    // The question about the attached unit in the script below depends on this number having been
    // loaded with the job.
    ASSERT_EQ(w->review().Loaded.UisNmbr, unit);

    // The answers stand in the order the questions come. The unknown desk "zz" brings the desk
    // question up again, and "cd" is taken in lower case. Yes to the attached unit supplies the
    // type and the reference for the make, so neither is asked.
    t.dialogs.answer(Answer::Ok, QStringLiteral("This procedure will create a new Callsheet on the desk"))
        .answerText(QStringLiteral("zz"), QStringLiteral("(i.e., AL, CD or EF)."))
        .answerText(QStringLiteral("cd"), QStringLiteral("Enter initials for the desk"))
        .answer(Answer::Yes, QStringLiteral("Do you want the entire data set"))
        .answer(Answer::Yes, QStringLiteral("The present job has an attached UIS for a MAYTAG WASHER."))
        .answerText(QStringLiteral("replace the door gasket"), QStringLiteral("Enter a brief description"),
                    DialogKind::TextInput)
        .answer(Answer::Yes, QStringLiteral("This is presently written as a split-party job"))
        .answer(Answer::Yes, QStringLiteral("Please confirm your intent, now, to create the indicated Callsheet."));
    clickOtherNeeds();
    EXPECT_EQ(t.dialogs.pending(), 0);
    const QByteArray sheets = t.readFile(s.paths.CllShtFlPath);
    ASSERT_EQ(CountCallsheetSlots(sheets.size()), 1);
    CallsheetRecord sheet;
    // An empty text from the decoder means the record could be read; otherwise the fields checked
    // below would mean nothing.
    ASSERT_EQ(DecodeCallsheetRecord(sheets, sheet), QString());
    EXPECT_EQ(sheet.ActiveDesk, 2);
    EXPECT_EQ(sheet.Status, QStringLiteral("1"));
    EXPECT_EQ(sheet.OriginDesk, QStringLiteral("AL"));
    EXPECT_EQ(sheet.ItemType.trimmed(), QStringLiteral("WASHER"));
    EXPECT_EQ(sheet.Make, QStringLiteral("[UIS # %1]").arg(unit));
    EXPECT_EQ(sheet.Description, QStringLiteral("From JS: replace the door gasket"));
    // The parties as stored, at the full width of the job's fields.
    EXPECT_EQ(sheet.CustomerName, QStringLiteral("Harper, Ann").leftJustified(50));
    EXPECT_EQ(sheet.LocationAddress, QStringLiteral("12 [Elm St]").leftJustified(38));
    EXPECT_EQ(sheet.CustomerTel1, QStringLiteral("555-1111").leftJustified(12));
    EXPECT_TRUE(stored(1).History.endsWith(QStringLiteral(", made new cllsht for spplmntry rqust")));

    // Escape in the description ends it; nothing is written.
    const QString before = stored(1).History;
    // This time No to the attached unit brings up two more questions, for the type and the make of
    // the machine.
    t.dialogs.answer(Answer::Ok, QStringLiteral("This procedure will create"))
        .answerText(QStringLiteral("al"), QStringLiteral("Enter initials for the desk"))
        .answer(Answer::No, QStringLiteral("Do you want the entire data set"))
        .answer(Answer::No, QStringLiteral("attached UIS"))
        .answerText(QStringLiteral("DRYER"), QStringLiteral("Enter the type of machine"))
        .answerText(QStringLiteral("AMANA"), QStringLiteral("Enter the make."))
        .cancelText(QStringLiteral("Enter a brief description"), DialogKind::TextInput);
    clickOtherNeeds();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(CountCallsheetSlots(t.readFile(s.paths.CllShtFlPath).size()), 1);
    EXPECT_EQ(stored(1).History, before);
    // Giving up the callsheet leaves the report where it was, still waiting to hear whether the
    // job is done.
    EXPECT_TRUE(at("JobDone"));
}

} // namespace
} // namespace wf
