// The checks of a typed sales entry line: the three forms of line, the full line's
// parsing and its checks in order, remote entry, the job, schedule, receipts, session
// and receivable checks, over stored files made from their layouts and answered by
// the scripted dialog host.

#include "journals/salesentrylines.h"

#include "journals/salesentrylines_fixture.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using namespace test;

// The constants down to NoAmountDue are pieces of longer messages, some from the middle of a
// sentence; a scripted answer names the question it belongs to by such a piece.
const QString Archaic = QStringLiteral("You're using an archaic procedure here");
const QString IsThisTheEntry = QStringLiteral("Is this the entry you wish to report as having been paid?");
const QString PaidInFull = QStringLiteral("The A/R record shows this item was already paid in full.");
const QString ReverseDiscount = QStringLiteral("Generally, a 'DiscountGranted' type of entry");
const QString TaxExempt = QStringLiteral("Could it be that all or a portion of this sale is tax exempt?");
const QString PleaseBeSure = QStringLiteral("Confirm if you truly want to proceed");
const QString W3 = QStringLiteral("Ordinarily, PayCode 3 entries");
const QString W4 = QStringLiteral("Ordinarily, PayCode 4 entries");
const QString NotFound = QStringLiteral("Sorry, that invoice number cannot be found in the JobsCurrent file");
const QString AlreadyRecorded = QStringLiteral("the JobRecord shows a SalesEntry was already made");
const QString NotCompleted = QStringLiteral("the JobRecord does not presently reflect final completion");
const QString Outstanding = QStringLiteral("There are even appointments, still outstanding on this job");
// Ends at the opening quote so that a test can append the name it expects to be offered.
const QString NameFix = QStringLiteral("the JobsCurrent file shows you should be using a customer name of '");
const QString Deficient = QStringLiteral("we have found receipts for this item totalling only ");
const QString BeCertain = QStringLiteral("Please be certain you understand exactly what's going on");
const QString Surplus = QStringLiteral("Checking in the FundsJournal, we've found receipts for this item totalling ");
const QString SurplusOk = QStringLiteral("You'll be allowed to proceed");
const QString Duplicate = QStringLiteral("You've already made an entry during this session on invoice # '12345'");
const QString NoAmountDue = QStringLiteral("We find you've collected totals on this invoice of ");

using SalesLineForms = SalesEntryFixture;

// The form of the line decides the path: an invoice alone, a discount, nine items, or a
// count of items that fits none of them.
TEST_F(SalesLineForms, ItemCountsChooseTheFormOrRefuse)
{
    // Four and seven digits alone are refused where five are taken, three items need pay code 5 at
    // the end, and a full line needs exactly nine: eight are too few, ten too many.
    const struct {
        const char* line;
        const QString* message;
    } refused[] = {
        {"1234", &NotEnoughItemsText},
        {"1234567", &NotEnoughItemsText},
        {"Smith,25,4", &NotEnoughItemsText},
        {"AB,Smith,12345,0,0,0,0,0", &NotEnoughItemsText},
        {"AB,Smith,12345,0,0,0,0,0,1,1", &TooManyItemsText},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.line);
        t.dialogs.clear();
        t.dialogs.answer(Answer::Ok, *c.message);
        EXPECT_FALSE(check(QString::fromLatin1(c.line)).accepted);
        EXPECT_EQ(t.dialogs.transcript().size(), 1);
    }
    // Five digits alone start the abbreviated pay code 3 entry.
    t.dialogs.clear();
    // Cancelling at the warning stops the entry before the browser is asked, which is why no
    // lookup is among the events.
    t.dialogs.answer(Answer::Cancel, Archaic);
    EXPECT_FALSE(check(QStringLiteral("12345")).accepted);
    EXPECT_TRUE(side.events.isEmpty());
}

TEST_F(SalesLineForms, DiscountLinesTakeTheAmountAndAskAboutANegativeOne)
{
    // The amount is the number at the front of the item: "12.50 off" gives 12.5 and "none" gives
    // 0. For -25, Yes turns the sign round, No keeps it and Cancel refuses the line.
    const struct {
        const char* line;
        Answer answer;  // None: not asked
        bool accepted;
        double total;
    } cases[] = {
        {"Smith,25,5", Answer::None, true, 25},
        {"Smith, 12.50 off,5", Answer::None, true, 12.5},
        {"Smith,none,5", Answer::None, true, 0},
        {"Smith,-25,5", Answer::Yes, true, 25},
        {"Smith,-25,5", Answer::No, true, -25},
        {"Smith,-25,5", Answer::Cancel, false, -25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        t.dialogs.clear();
        if (c.answer != Answer::None)
            t.dialogs.answer(c.answer, ReverseDiscount);
        const SalesEntryCheck r = check(QString::fromLatin1(c.line));
        EXPECT_EQ(r.accepted, c.accepted);
        EXPECT_EQ(r.item.total, Currency::fromDouble(c.total));
        EXPECT_EQ(r.item.payCode, 5);
        EXPECT_EQ(r.item.customerName, QStringLiteral("Smith"));
        // A discount line names neither technician nor invoice, so the station's initials and "0"
        // are put in their place, and the date comes from the fixed clock.
        EXPECT_EQ(r.item.technician, QStringLiteral("OF"));
        EXPECT_EQ(r.item.invoice, QStringLiteral("0"));
        EXPECT_EQ(r.item.date, QStringLiteral("121626"));
        if (c.answer != Answer::None)
            EXPECT_EQ(t.dialogs.transcript().first().buttons, Buttons::YesNoCancel);
    }
    t.dialogs.clear();
    // 1e300 parses as a number but is far beyond what a Currency holds, and is told as a problem
    // with the entry.
    t.dialogs.answer(Answer::Ok, EntryProblemText);
    EXPECT_FALSE(check(QStringLiteral("Smith,1e300,5")).accepted);
}

// The abbreviated pay code 3 entry: the warning, the password, the browser's receivable
// shown for the question, and the paid-in-full warning.
TEST_F(SalesLineForms, AnInvoiceAloneTakesItsItemFromTheReceivable)
{
    setPassword();
    // The four amounts 10, 20.25, 45 and 30 add up to the 105.25 total. The name and the padded
    // initials are given as the window shows them, to be cut to "Smithers" and "AB" in the item.
    ShownReceivableBoxes boxes{QStringLiteral("4"), QStringLiteral("12345"), QStringLiteral("Smithers, Wayne"),
                               QStringLiteral("AB "), QStringLiteral("10"), QStringLiteral("20.25"),
                               QStringLiteral("45"), QStringLiteral("30"), QStringLiteral("105.25"),
                               QStringLiteral("0")};
    // Captures boxes by reference, so changing paidToDate further down alters what the next lookup
    // returns without setting the function again.
    side.lookup = [&boxes](qint32 invoice) -> std::optional<ShownReceivableBoxes> {
        if (invoice != 12345)
            return std::nullopt;
        return boxes;
    };
    // The answers are scripted in the order the questions come: warning, password, then the
    // receivable. Each further attempt goes through the password again.
    t.dialogs.answer(Answer::Ok, Archaic);
    givePassword();
    t.dialogs.answer(Answer::Yes, IsThisTheEntry);
    SalesEntryCheck r = check(QStringLiteral("12345"));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.item.technician, QStringLiteral("AB"));
    EXPECT_EQ(r.item.customerName, QStringLiteral("Smithers"));
    EXPECT_EQ(r.item.invoice, QStringLiteral("12345"));
    EXPECT_EQ(r.item.parts, Currency::fromDouble(20.25));
    EXPECT_EQ(r.item.total, Currency::fromDouble(105.25));
    EXPECT_EQ(r.item.payCode, 3);
    EXPECT_EQ(r.item.receivableRecord, 4);
    EXPECT_EQ(side.events, (QStringList{QStringLiteral("lookup 12345"), QStringLiteral("hide")}));

    // Paid in full: the warning, and No withdraws the line.
    boxes.paidToDate = QStringLiteral("105.25");
    t.dialogs.clear();
    t.dialogs.answer(Answer::Ok, Archaic);
    givePassword();
    t.dialogs.answer(Answer::Yes, IsThisTheEntry);
    t.dialogs.answer(Answer::No, PaidInFull);
    EXPECT_FALSE(check(QStringLiteral("12345")).accepted);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("-----WARNING-----"));

    // Not on file: the browser told the user; nothing more is asked.
    t.dialogs.clear();
    t.dialogs.answer(Answer::Ok, Archaic);
    givePassword();
    EXPECT_FALSE(check(QStringLiteral("54321")).accepted);

    // From an edit position it is refused and the list redrawn.
    t.dialogs.clear();
    // Cleared so that the exact comparison below proves that the refused attempt caused a redraw
    // and no lookup.
    side.events.clear();
    t.dialogs.answer(Answer::Ok, QStringLiteral("You can't make an abbreviated PayCode 3 entry"));
    EXPECT_FALSE(check(QStringLiteral("12345"), true, 0, {{QStringLiteral("12345"), 1}}).accepted);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("------SORRY------"));
    EXPECT_EQ(side.events, QStringList{QStringLiteral("redraw")});
}

using FullSalesLines = SalesEntryFixture;

// Items are taken as typed, the pay code rounded halves to even; a job not found is
// reconsidered so that each line ends at its first job question.
TEST_F(FullSalesLines, ItemsAreParsedAsTypedAndThePayCodeRoundedHalfToEven)
{
    // WipFile is empty here, so no invoice is found and option 2 ends the line. The parsed item
    // can still be examined after the refusal.
    t.dialogs.answerOption(2, NotFound);
    // 1 + 2 + 3 + 4 makes the total of 10, so the line balances. The blanks after the commas stay
    // in the text items, and 2.5 goes to the even 2.
    SalesEntryCheck r = check(QStringLiteral("AB, Smith, 12345,1,2,3,4,10,2.5"));
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.item.technician, QStringLiteral("AB"));
    EXPECT_EQ(r.item.customerName, QStringLiteral(" Smith"));
    EXPECT_EQ(r.item.invoice, QStringLiteral(" 12345"));
    EXPECT_EQ(r.item.merchandise, Currency::fromDouble(1));
    EXPECT_EQ(r.item.labour, Currency::fromDouble(4));
    EXPECT_EQ(r.item.payCode, 2);

    t.dialogs.clear();
    // 2.6 rounds to 3, which shows in the question itself: the warning for typed pay code 3
    // entries comes up before any job is looked for.
    t.dialogs.answer(Answer::Cancel, W3);
    r = check(QStringLiteral("AB,Smith,12345,1,2,3,4,10,2.6"));
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.item.payCode, 3);

    // A full line is stricter than a discount: a word or an empty item is an error here, where
    // "none" as a discount counted as 0.
    for (const char* line : {"AB,Smith,12345,1,2,3,4,10,x", "AB,Smith,12345,1,,3,4,10,1",
                             "AB,Smith,12345,1,2,3,4,ten,1"}) {
        SCOPED_TRACE(line);
        t.dialogs.clear();
        t.dialogs.answer(Answer::Ok, EntryProblemText);
        EXPECT_FALSE(check(QString::fromLatin1(line)).accepted);
    }
    t.dialogs.clear();
    // An overflow is among the errors told as a problem with the entry.
    t.dialogs.answer(Answer::Ok, EntryProblemText);
    // 40000 is above 32,767, the largest signed 16-bit number.
    EXPECT_FALSE(check(QStringLiteral("AB,Smith,12345,1,2,3,4,10,40000")).accepted);
}

// An amount the journal's 4-byte numbers cannot hold to the cent is refused, whichever
// item of a line (or a discount) it is, before any other question; 131,072.00 is taken
// and the line goes on to its job.
TEST_F(FullSalesLines, AnAmountTheJournalCannotHoldToTheCentIsRefused)
{
    // Just below 131,072 a 4-byte float moves in steps of 1/128, about 0.008, which still tells
    // cents apart; from there up the steps are 1/64, about 0.016, and cents are lost.
    const QString refusal = QStringLiteral("the file keeps amounts to the cent only up to 131,072.00");
    // The amount sits in a different item from line to line. The pay code 4 line does not balance
    // and the negative discount would normally be questioned, so the refusal must come before the
    // balance, the pay code warning and the discount question.
    for (const char* line :
         {"AB,Smith,12345,0,0,0,9999999.99,9999999.99,1", "AB,Smith,12345,131072.01,0,0,0,131072.01,2",
          "AB,Smith,12345,0,200000,0,0,200000,1", "AB,Smith,12345,0,0,-131072.01,0,-131072.01,1",
          "AB,Smith,12345,0,0,0,0,131072.01,4", "Smith,9999999.99,5", "Smith,-131072.01,5"}) {
        SCOPED_TRACE(line);
        t.dialogs.clear();
        t.dialogs.answer(Answer::Ok, refusal);
        EXPECT_FALSE(check(QString::fromLatin1(line)).accepted);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(t.dialogs.transcript().size(), 1);
    }
    // The limit itself is allowed with either sign. Reaching the not-found question proves that
    // the line got past the amount check.
    for (const char* line : {"AB,Smith,12345,0,0,0,131072,131072,2", "AB,Smith,12345,0,0,-131072,0,-131072,1"}) {
        SCOPED_TRACE(line);
        t.dialogs.clear();
        t.dialogs.answerOption(2, NotFound);
        check(QString::fromLatin1(line));
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(t.dialogs.transcript().size(), 1);
    }
    t.dialogs.clear();
    EXPECT_TRUE(check(QStringLiteral("Smith,131072,5")).accepted);
}

// The tax balance with a labour tax of 0.0775: 50 + 70 of labour make 129.30.
TEST_F(FullSalesLines, TheTaxBalanceAllowsFiveCentsAndAsksAboutTaxExemptSales)
{
    // (50 + 70) x 0.0775 is 9.30, so both of the last two items are taxed at the labour rate.
    s.net.LaborTaxRate = 0.0775f;
    const struct {
        const char* total;
        // Totals from 129.25 to 129.35 pass. 129.36 is more than items and tax explain, 119.99 is
        // less than the items' 120 alone, and 125 covers the items but not the tax, which raises
        // the exempt question.
        const QString* refusal;  // nullptr: passes check 4
        bool exemptAsked;
    } cases[] = {
        {"129.30", nullptr, false}, {"129.35", nullptr, false}, {"129.25", nullptr, false},
        {"129.36", &LessThanTotalText, false}, {"119.99", &MoreThanTotalText, false},
        {"125", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        t.dialogs.clear();
        if (c.refusal) {
            t.dialogs.answer(Answer::Ok, *c.refusal);
        } else {
            if (c.exemptAsked) {
                t.dialogs.answer(Answer::Yes, TaxExempt);
                t.dialogs.answer(Answer::Yes, PleaseBeSure);
            }
            // A line that passes must end somewhere: with no jobs on file it stops at the
            // not-found question, which doubles as the sign that the balance was accepted.
            t.dialogs.answerOption(2, NotFound);  // past the line's own checks
        }
        check(QStringLiteral("AB,Smith,12345,0,0,50,70,%1,1").arg(QString::fromLatin1(c.total)));
        if (c.refusal) {
            EXPECT_EQ(t.dialogs.transcript().first().title, UnbalancedTitle);
            EXPECT_EQ(t.dialogs.transcript().first().icon, Icon::Exclamation);
        }
        if (c.exemptAsked) {
            EXPECT_EQ(t.dialogs.transcript().at(0).title, QStringLiteral("Warning: not enough apparent tax"));
            EXPECT_EQ(t.dialogs.transcript().at(0).defaultButton, 1);
            EXPECT_EQ(t.dialogs.transcript().at(1).title, QStringLiteral("Please be sure"));
        }
    }
    // Anything but Yes to either question stops; the tax-exempt path skips the
    // unknown-technician warning.
    for (Answer first : {Answer::No, Answer::Cancel}) {
        t.dialogs.clear();
        t.dialogs.answer(first, TaxExempt);
        EXPECT_FALSE(check(QStringLiteral("AB,Smith,12345,0,0,50,70,125,1")).accepted);
    }
    t.dialogs.clear();
    t.dialogs.answer(Answer::Yes, TaxExempt);
    t.dialogs.answer(Answer::No, PleaseBeSure);
    EXPECT_FALSE(check(QStringLiteral("AB,Smith,12345,0,0,50,70,125,1")).accepted);
    t.dialogs.clear();
    t.dialogs.answer(Answer::Yes, TaxExempt);
    t.dialogs.answer(Answer::Yes, PleaseBeSure);
    // Nothing is scripted for the unknown ZZ between the second Yes and the job question, which is
    // how the skipped warning is tested.
    t.dialogs.answerOption(2, NotFound);
    check(QStringLiteral("ZZ,Smith,12345,0,0,50,70,125,1"));
}

// With divergent tax allowed, the station's rates no longer fix the total. The items make 100, so
// totals may run from 100 to 100 x 1.15 = 115, both included.
TEST_F(FullSalesLines, DivergentTaxBoundsTheTotalBetweenThePartsAndFifteenPercentMore)
{
    s.net.AllowDivergentSalesTax = true;
    const struct {
        const char* total;
        // Remote entry lifts the lower bound only: 99.99 passes, while 115.01 is refused as for a
        // local line.
        bool remote;
        const char* refusal;  // nullptr: passes
    } cases[] = {
        {"100", false, nullptr},
        {"115", false, nullptr},
        {"99.99", false, "smaller than the summed constituent parts"},
        {"99.99", true, nullptr},
        {"115.01", false, "taxes totalling up to 15 percent"},
        {"115.01", true, "taxes totalling up to 15 percent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.total) + (c.remote ? " remote" : ""));
        t.dialogs.clear();
        if (c.refusal)
            t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.refusal));
        else
            t.dialogs.answerOption(2, NotFound);
        EXPECT_FALSE(check(QStringLiteral("AB,Smith,12345,0,0,50,50,%1,1").arg(QString::fromLatin1(c.total)), false,
                           -1, {}, c.remote)
                         .accepted);
    }
}

TEST_F(FullSalesLines, TechnicianPayCodeAndInvoiceAreCheckedInOrder)
{
    setPassword();
    // An unknown technician confirmed, then pay code 7: still an invalid pay code.
    t.dialogs.answer(Answer::Ok, UnknownTechText);
    // Okay to the technician warning only moves the line on to the pay code check, so two
    // questions are scripted in this order.
    t.dialogs.answer(Answer::Ok, InvalidPayCodeText);
    EXPECT_FALSE(check(QStringLiteral("ZZ,Smith,12345,0,0,0,10,10,7")).accepted);
    EXPECT_EQ(t.dialogs.transcript().first().title, QStringLiteral("-----WARNING-----"));
    t.dialogs.clear();
    t.dialogs.answer(Answer::Cancel, UnknownTechText);
    EXPECT_FALSE(check(QStringLiteral("ZZ,Smith,12345,0,0,0,10,10,1")).accepted);
    // Pay codes 5 and 6 cannot be typed in a full line.
    t.dialogs.clear();
    t.dialogs.answer(Answer::Ok, InvalidPayCodeText);
    EXPECT_FALSE(check(QStringLiteral("AB,Smith,12345,0,0,0,10,10,6")).accepted);
    // Too short, too long, and the right length with a letter in it.
    for (const char* invoice : {"1234", "1234567", "12a45"}) {
        SCOPED_TRACE(invoice);
        t.dialogs.clear();
        t.dialogs.answer(Answer::Ok, InvalidInvoiceText);
        EXPECT_FALSE(check(QStringLiteral("AB,Smith,%1,0,0,0,10,10,1").arg(QString::fromLatin1(invoice))).accepted);
    }
    // Pay codes 3 and 4 by hand: the warning and the password, then the session check
    // alone (they skip the job and receipt checks).
    for (const char* pay : {"3", "4"}) {
        SCOPED_TRACE(pay);
        t.dialogs.clear();
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(pay) == QStringLiteral("3") ? W3 : W4);
        givePassword();
        // Accepted with WipFile and FndsJrnl both empty, where a pay code 1 line would be asked
        // about the missing job and receipts.
        const SalesEntryCheck r = check(QStringLiteral("AB,Smith,12345,0,0,0,10,10,%1").arg(QString::fromLatin1(pay)));
        EXPECT_TRUE(r.accepted);
        EXPECT_EQ(t.dialogs.transcript().first().title, QStringLiteral("------WARNING------"));
    }
    // Refusing the password stops.
    t.dialogs.clear();
    t.dialogs.answer(Answer::Ok, W4);
    t.dialogs.expect(DialogKind::Custom, SalesPasswordPrompt, {0, QString(), false});
    EXPECT_FALSE(check(QStringLiteral("AB,Smith,12345,0,0,0,10,10,4")).accepted);
}

// Remote entry leaves out W3, the tax balance and the technician warning, not W4.
TEST_F(FullSalesLines, RemoteEntryLeavesOutSomeChecks)
{
    setPassword();
    // The rate is set so that the missing balance check shows: 10 of labour with tax comes to
    // 10.775, and the total of 99 passes all the same.
    s.net.LaborTaxRate = 0.0775f;
    // Pay code 3 from a remote station raises no dialog at all, so not even the password is asked
    // for.
    EXPECT_TRUE(check(QStringLiteral("ZZ,Smith,12345,0,0,0,10,99,3"), false, -1, {}, true).accepted);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    t.dialogs.answer(Answer::Ok, W4);
    givePassword();
    EXPECT_TRUE(check(QStringLiteral("ZZ,Smith,12345,0,0,0,10,99,4"), false, -1, {}, true).accepted);
    // An edited line is not warned about either.
    t.dialogs.clear();
    // Position 0 is pending with pay code 4 and keeps it, so neither the pay code warning nor the
    // password comes up. The line is local, so the technician is questioned and the balance
    // checked: 10.75 is within five cents of 10.775.
    t.dialogs.answer(Answer::Ok, UnknownTechText);
    EXPECT_TRUE(check(QStringLiteral("ZZ,Smith,12345,0,0,0,10,10.75,4"), true, 0, {{QStringLiteral("99999"), 4}})
                    .accepted);
}

using SalesLineJobChecks = SalesEntryFixture;

TEST_F(SalesLineJobChecks, TheJobFoundFixesTheNameGivesTheZipAndWarnsOfARecordedSale)
{
    // Both jobs have the same customer and so the same short name, which lets one jobName serve
    // for 12345 and 12346.
    const JobRecord done = Job(12345);
    JobRecord recorded = Job(12346, RecordedToSalesJournal);
    writeJobs({done, recorded});
    const QString jobName = shortName(done);
    ASSERT_GE(jobName.size(), 5);
    // A name that begins the short name passes; the zip comes from the city line.
    writeFunds({FundsEntry("K", 12345, 10)});
    // The receipt of 10 covers the total, so no receipts question gets in the way.
    SalesEntryCheck r = check(QStringLiteral("AB,%1,12345,0,0,0,10,10,1").arg(jobName.left(5)));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.item.zipCode, QStringLiteral("12345"));
    EXPECT_EQ(r.item.job.Pointer, 1);
    EXPECT_FALSE(r.item.archivedJob);
    // Another name: Fix takes the short name, Return refuses.
    t.dialogs.answerOption(1, NameFix + jobName.left(10) + QLatin1Char('\''));
    r = check(QStringLiteral("AB,Jones,12345,0,0,0,10,10,1"));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.item.customerName, jobName);
    EXPECT_EQ(t.dialogs.transcript().last().defaultButton, 2);
    t.dialogs.clear();
    t.dialogs.answerOption(2, NameFix);
    EXPECT_FALSE(check(QStringLiteral("AB,Jones,12345,0,0,0,10,10,1")).accepted);
    // Already recorded: Continue goes on, Reconsider refuses.
    writeFunds({FundsEntry("K", 12346, 10)});
    for (int option : {1, 2}) {
        t.dialogs.clear();
        t.dialogs.answerOption(option, AlreadyRecorded);
        EXPECT_EQ(check(QStringLiteral("AB,%1,12346,0,0,0,10,10,1").arg(jobName.left(5))).accepted, option == 1);
    }
    // Not found and continued: no name question and no zip.
    t.dialogs.clear();
    t.dialogs.answerOption(1, NotFound);
    t.dialogs.answerOption(2, Deficient);
    r = check(QStringLiteral("AB,Jones,20000,0,0,0,10,10,1"));
    EXPECT_FALSE(r.accepted);
    EXPECT_TRUE(r.item.zipCode.isEmpty());
    EXPECT_EQ(r.item.customerName, QStringLiteral("Jones"));
}

// The job is only scheduled, so at learning levels 0 and 4 the line is questioned, and questioned
// again if an appointment is waiting. Levels 1 to 3 pass without a word.
TEST_F(SalesLineJobChecks, AJobNotFinallyCompletedIsQuestionedBelowTheLearningSteps)
{
    writeJobs({Job(12345, CurrentlyScheduled, QStringLiteral("12/16 WED 8-11"))});
    // 12345 has a reported and a waiting line, and only the waiting one counts as outstanding; the
    // waiting line of 12344 must not be taken for it.
    writeSchedule({{12344, schdmark::Waiting}, {12345, schdmark::Reported}, {12345, schdmark::Waiting}});
    const QString line = QStringLiteral("AB,%1,12345,0,0,0,10,10,2").arg(shortName(Job(12345)).left(5));
    side.gatherAnswer = true;
    for (qint16 level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        s.net.LearningStepLevel = level;
        t.dialogs.clear();
        EXPECT_TRUE(check(line).accepted);
    }
    for (qint16 level : {0, 4}) {
        SCOPED_TRACE(level);
        s.net.LearningStepLevel = level;
        t.dialogs.clear();
        t.dialogs.answerOption(1, NotCompleted);
        t.dialogs.answerOption(2, Outstanding);
        EXPECT_FALSE(check(line).accepted);
    }
    // No waiting line of the invoice: only the first question.
    writeSchedule({{12345, schdmark::Reported}, {12344, schdmark::Waiting}});
    t.dialogs.clear();
    t.dialogs.answerOption(1, NotCompleted);
    EXPECT_TRUE(check(line).accepted);
    EXPECT_FALSE(IsAppmntOutstndng(s, 12345));
    EXPECT_TRUE(IsAppmntOutstndng(s, 12344));
}

// A job found only in the archive: the abnormal-situation question (its pay code 2
// text), the password, the flag; no zip from the archive.
TEST_F(SalesLineJobChecks, AnArchivedJobIsQuestionedAndNeedsThePassword)
{
    setPassword();
    writeJobs({Job(12345)});
    ArchivedJobRecord archived;
    archived.InvoiceNumber = 11111;
    archived.Desk = QStringLiteral("OF");
    archived.CustomerName = QStringLiteral("Archer, Ann");
    archived.CustomerCity = QStringLiteral("SPRINGFIELD, ST 12345");
    writeArchive({archived}, {12345});
    const QString name = MakeShortJobName(s.HvcAbbreviations, archived.CustomerName, archived.CustomerAddress,
                                          archived.LocationName, archived.LocationAddress)
                             .left(5);
    const QString billed = QStringLiteral("AB,%1,11111,0,0,0,50,50,2").arg(name);
    const QString archiveQuestion = QStringLiteral("That invoice has already been moved into the JobArchive");

    // Billed lines get a further sentence after the two blanks, begun by "Plus, "; the paid line
    // at the end goes straight to the options.
    t.dialogs.answerOption(2, archiveQuestion + QStringLiteral(", meaning that any present effort to make a sales "
                                                               "entry on it must be highly extraordinary.  Plus, "));
    EXPECT_FALSE(check(billed).accepted);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("WARNING: SITUATION ABNORMAL!"));

    t.dialogs.clear();
    t.dialogs.answerOption(1, archiveQuestion);
    t.dialogs.expect(DialogKind::Custom, SalesPasswordPrompt, {0, QString(), false});
    EXPECT_FALSE(check(billed).accepted);

    t.dialogs.clear();
    t.dialogs.answerOption(1, archiveQuestion);
    givePassword();
    const SalesEntryCheck r = check(billed);
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.item.archivedJob);
    EXPECT_TRUE(r.item.zipCode.isEmpty());
    // Just one request: the two refused attempts ended before the receivable was gathered.
    ASSERT_EQ(side.requests.size(), 1);
    // The pointer is negative, as in the index writeArchive builds, and the record is handed over
    // in Archived rather than Current.
    EXPECT_LT(side.requests.first().job.Pointer, 0);
    EXPECT_EQ(side.requests.first().job.Archived.InvoiceNumber, 11111);

    // A paid line's question ends in two blanks before the options.
    t.dialogs.clear();
    writeFunds({FundsEntry("K", 11111, 50)});
    t.dialogs.answerOption(2, QStringLiteral("highly extraordinary.  Do you wish to:|&Proceed regardless; or|&Abort as "
                                             "presently entered."));
    EXPECT_FALSE(check(QStringLiteral("AB,%1,11111,0,0,0,50,50,1").arg(name)).accepted);
}

TEST(SalesJobZipCode, TheCityLineGivesItsZipWhenNumeric)
{
    // Nine digits are cut to five and a line without a number gives an empty zip. Leaving out the
    // comma before the state loses the zip, though a city followed directly by the number keeps
    // it.
    const struct {
        // In the last three rows the location's 97401 wins where its address, "12 Elm [4B]", has a
        // bracketed part and the customer's has none. With brackets on both, or with the short
        // "1[4B]", the customer's 97301 stands.
        const char *custAddress, *custCity, *locAddress, *locCity, *zip;
    } cases[] = {
        {"1402 W Alder", "SPRINGFIELD, ST 12345", "", "", "12345"},
        {"1402 W Alder", "SPRINGFIELD ST 12345", "", "", ""},
        {"1402 W Alder", "SPRINGFIELD 12345", "", "", "12345"},
        {"1402 W Alder", "SPRINGFIELD, ST 123456789", "", "", "12345"},
        {"1402 W Alder", "12345", "", "", "12345"},
        {"1402 W Alder", "SPRINGFIELD, ST", "", "", ""},
        {"PO Box 8", "SALEM, OR 97301", "12 Elm [4B]", "EUGENE, OR 97401", "97401"},
        {"PO Box 8 [1A]", "SALEM, OR 97301", "12 Elm [4B]", "EUGENE, OR 97401", "97301"},
        {"PO Box 8", "SALEM, OR 97301", "1[4B]", "EUGENE, OR 97401", "97301"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.custCity);
        EXPECT_EQ(GetJobZipCode(QString::fromLatin1(c.custAddress), QString::fromLatin1(c.custCity),
                                QString::fromLatin1(c.locAddress), QString::fromLatin1(c.locCity)),
                  QString::fromLatin1(c.zip));
    }
}

using SalesLineReceipts = SalesEntryFixture;

// A paid sale against its receipts, with no job (Continue) so the receipts decide.
TEST_F(SalesLineReceipts, ReceiptsBelowOrFarAboveTheTotalAreQuestioned)
{
    setPassword();
    const QString line = QStringLiteral("AB,Jones,20000,0,0,0,100,100,1");
    // Against a total of 100, receipts pass from 100 to 100.99; at 99.99 they are too low and at
    // 101.00, a full dollar over, too high. K and C entries both count.
    const struct {
        QList<FundsJournalEntry> funds;
        const QString* question;  // nullptr: accepted straight away
    } cases[] = {
        {{FundsEntry("K", 20000, 60), FundsEntry("C", 20000, 40)}, nullptr},
        {{FundsEntry("K", 20000, 100.99)}, nullptr},
        {{FundsEntry("K", 20000, 101.00)}, &Surplus},
        {{FundsEntry("K", 20000, 99.99)}, &Deficient},
        {{FundsEntry("K", 20000, 100), FundsEntry("X", 20000, -100)}, nullptr},  // a deleted entry does not count
        {{FundsEntry("X", 20000, 100), FundsEntry("K", 20001, 100)}, &Deficient},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.funds.size());
        writeFunds(c.funds);
        t.dialogs.clear();
        t.dialogs.answerOption(1, NotFound);
        if (c.question)
            t.dialogs.answerOption(2, *c.question);
        EXPECT_EQ(check(line).accepted, c.question == nullptr);
        EXPECT_TRUE(side.progress.isEmpty());
    }
    // Continuing past a deficiency takes the warning and the password.
    writeFunds({FundsEntry("K", 20000, 50)});
    t.dialogs.clear();
    t.dialogs.answerOption(1, NotFound);
    // The whole sentence is matched: since the search reached the first record it speaks of the
    // entire journal, then gives the date it got back to, what was found and what was asked for.
    t.dialogs.answerOption(1, QStringLiteral("Having searched the entire FundsJournal, back to 04/01/26, ") + Deficient +
                                  QStringLiteral("$50.00, against an indicated sale of $100.00."));
    t.dialogs.answer(Answer::Ok, BeCertain);
    givePassword();
    EXPECT_TRUE(check(line).accepted);
    // Continuing past a surplus takes the reminder.
    writeFunds({FundsEntry("K", 20000, 150)});
    t.dialogs.clear();
    t.dialogs.answerOption(1, NotFound);
    // A surplus is milder: after Continue comes a reminder and no password, and Cancel there still
    // withdraws the line.
    t.dialogs.answerOption(1, Surplus + QStringLiteral("$150.00 -- more than the $100.00"));
    t.dialogs.answer(Answer::Cancel, SurplusOk);
    EXPECT_FALSE(check(line).accepted);
}

TEST_F(SalesLineReceipts, AnEmptyJournalIsSearchedWhole)
{
    t.dialogs.answerOption(1, NotFound);
    // No entry means no date, so the text runs "back to , " with nothing before the comma, and the
    // receipts are zero.
    t.dialogs.answerOption(2, QStringLiteral("Having searched the entire FundsJournal, back to , ") + Deficient +
                                  QStringLiteral("$0.00"));
    EXPECT_FALSE(check(QStringLiteral("AB,Jones,20000,0,0,0,100,100,1")).accepted);
}

// Past the newest 250 records the search goes on with its progress text every 500
// records, and stops at a stop request or when the receipts reach the total.
TEST_F(SalesLineReceipts, TheSearchGoesFurtherBackWithProgressAndStopsOnRequest)
{
    // 1300 records put the match at record 10, far behind the newest 250 (1300 down to 1051).
    QList<FundsJournalEntry> funds = FundsRun(1300, "K", 0, 30000);
    funds[9] = FundsEntry("K", 20000, 100, 0, 3);  // record 10
    writeFunds(funds);
    // The search works from the newest record back, passes 1000 and 500 with a progress text each,
    // and finds the 100 only at record 10.
    ReceiptsSearch found = SearchReceiptsForInvoice(s, side, 20000, Currency::fromDouble(100));
    EXPECT_EQ(found.receipts, Currency::fromDouble(100));
    EXPECT_FALSE(found.stopped);
    ASSERT_EQ(side.progress.size(), 3);  // records 1000 and 500, then hidden
    EXPECT_EQ(side.progress.at(0), QStringLiteral("Going back to 04/01/26, we've found receipts on this item totalling "
                                                  "only $0.00.  Searching further into file presently . . . press "
                                                  "Esc to terminate this search."));
    EXPECT_TRUE(side.progress.at(2).isEmpty());

    side.progress.clear();
    // The runs counted by the first search have to be forgotten, or the count would already be
    // past stopAtRun.
    side.eventRuns = 0;
    // The first chance to stop is taken, long before record 10 is read, so nothing has been found
    // yet.
    side.stopAtRun = 1;
    found = SearchReceiptsForInvoice(s, side, 20000, Currency::fromDouble(100));
    EXPECT_TRUE(found.stopped);
    EXPECT_EQ(found.receipts.units, 0);

    side.stopAtRun = 1;
    side.eventRuns = 0;
    t.dialogs.answerOption(1, NotFound);
    t.dialogs.answerOption(2, QStringLiteral("For the portion of the FundsJournal searched, ") + Deficient);
    EXPECT_FALSE(check(QStringLiteral("AB,Jones,20000,0,0,0,100,100,1")).accepted);
}

using SalesLineSession = SalesEntryFixture;

// The session's other positions: a duplicate invoice is questioned, the position being
// edited is not compared with itself.
TEST_F(SalesLineSession, ADuplicateInvoiceOfAnotherPositionIsQuestioned)
{
    setPassword();
    const QList<PendingSalesLine> pending{{QStringLiteral("11111"), 1}, {QStringLiteral("12345"), 4}};
    // Pay code 4 skips the job and receipts checks, so no files are needed to reach the session
    // check.
    const QString line = QStringLiteral("AB,Smith,12345,0,0,0,10,10,4");
    t.dialogs.answer(Answer::Ok, W4);
    givePassword();
    t.dialogs.answerOption(2, Duplicate);
    EXPECT_FALSE(check(line, false, -1, pending).accepted);
    t.dialogs.clear();
    t.dialogs.answer(Answer::Ok, W4);
    givePassword();
    t.dialogs.answerOption(1, Duplicate);
    EXPECT_TRUE(check(line, false, -1, pending).accepted);
    // The edited position keeps its invoice: not asked.
    t.dialogs.clear();
    // The script is empty: with the pay code still 4, the warning and password are left out as
    // well as the duplicate question.
    EXPECT_TRUE(check(line, true, 1, pending).accepted);
}

// A pending line's pay code changed by its edit.
TEST_F(SalesLineSession, ChangedPayCodesAreWarnedOrRefused)
{
    writeJobs({Job(12345)});
    // The receipt of 10 covers the paid line's total of 10 but not the billed line's 50, so
    // neither is stopped by the receipts.
    writeFunds({FundsEntry("K", 12345, 10)});
    const QString name = shortName(Job(12345)).left(5);
    const QString paid = QStringLiteral("AB,%1,12345,0,0,0,10,10,1").arg(name);
    const QString billed = QStringLiteral("AB,%1,12345,0,0,0,50,50,2").arg(name);
    const auto pendingOf = [](qint16 pay) { return QList<PendingSalesLine>{{QStringLiteral("12345"), pay}}; };

    // From 2 to 1 the line goes through after a notice; from 3 to 1 it is refused and the list
    // redrawn.
    t.dialogs.answer(Answer::Ok, QStringLiteral("this will not in itself remove the entry"));
    EXPECT_TRUE(check(paid, true, 0, pendingOf(2)).accepted);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("------WARNING------"));

    t.dialogs.clear();
    t.dialogs.answer(Answer::Ok, QStringLiteral("Formerly, this item was listed as a PayCode 3 entry"));
    EXPECT_FALSE(check(paid, true, 0, pendingOf(3)).accepted);
    EXPECT_EQ(side.events, QStringList{QStringLiteral("redraw")});

    side.events.clear();
    t.dialogs.clear();
    // From 1 to 2 the user decides whether the receivable is gathered. No accepts the line without
    // a request, Yes makes the one request.
    t.dialogs.answer(Answer::No, QStringLiteral("Having changed your entry from PayCode 1 to PayCode 2"));
    EXPECT_TRUE(check(billed, true, 0, pendingOf(1)).accepted);
    EXPECT_TRUE(side.requests.isEmpty());
    t.dialogs.clear();
    t.dialogs.answer(Answer::Yes, QStringLiteral("Having changed your entry from PayCode 1 to PayCode 2"));
    EXPECT_TRUE(check(billed, true, 0, pendingOf(1)).accepted);
    EXPECT_EQ(side.requests.size(), 1);

    t.dialogs.clear();
    // A line that was already billed is accepted, but its receivable is not gathered anew; the
    // request count at the end is still 1.
    t.dialogs.answer(Answer::Ok, QStringLiteral("From here, you cannot change the entry you already made"));
    EXPECT_TRUE(check(billed, true, 0, pendingOf(2)).accepted);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral(" - -----SORRY - -----\""));

    t.dialogs.clear();
    t.dialogs.answer(Answer::Ok, QStringLiteral("What in the heck do you think you're doing?"));
    EXPECT_FALSE(check(billed, true, 0, pendingOf(3)).accepted);
    EXPECT_EQ(side.requests.size(), 1);
}

// A billed line gathers its receivable with the receipts so far and the job found;
// receipts that cover the total refuse it.
TEST_F(SalesLineSession, ABilledLineGathersItsReceivable)
{
    writeJobs({Job(12345)});
    // 5 + 10 + 20 + 15 is 50, so the line balances with the fixture's zero tax.
    const QString line = QStringLiteral("AB,%1,12345,5,10,20,15,50,2").arg(shortName(Job(12345)).left(5));
    // If the deleted entry of 30 counted, receipts would be 50, cover the total and refuse the
    // line; only 20 may be taken.
    writeFunds({FundsEntry("K", 12345, 20), FundsEntry("X", 12345, 30)});
    SalesEntryCheck r = check(line);
    EXPECT_TRUE(r.accepted);
    ASSERT_EQ(side.requests.size(), 1);
    const ReceivableRequest& request = side.requests.first();
    EXPECT_EQ(request.inv, 12345);
    EXPECT_EQ(request.tech, QStringLiteral("AB"));
    EXPECT_EQ(request.parts, Currency::fromDouble(10));
    EXPECT_EQ(request.total, Currency::fromDouble(50));
    EXPECT_EQ(request.paid, Currency::fromDouble(20));
    EXPECT_EQ(request.pay, 2);
    EXPECT_EQ(request.job.Pointer, 1);
    EXPECT_EQ(request.job.Current.InvoiceNumber, 12345);

    side.gatherAnswer = false;
    EXPECT_FALSE(check(line).accepted);

    writeFunds({FundsEntry("K", 12345, 50)});
    t.dialogs.answer(Answer::Ok, NoAmountDue + QStringLiteral("$50.00, compared to a total sale (according to your "
                                                              "present entry) of $50.00."));
    EXPECT_FALSE(check(line).accepted);
    // Still the two requests of the earlier checks: receipts of 50 against a total of 50 refuse
    // the line before the window is asked.
    EXPECT_EQ(side.requests.size(), 2);
}

} // namespace
} // namespace wf
