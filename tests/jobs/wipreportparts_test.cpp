/*
 * Checks how a tech's report orders parts: first the functions that word the history text and read
 * a quantity, then the writing and renumbering of request records, and last the whole dialogue,
 * driven by key presses in the report window. The window tests share a fixture that writes two
 * jobs and a schedule line, then answers questions until the parts question is reached. From there
 * a test describes the machine and its parts and compares the step name, the raw request file and
 * the job record read back from disk. The walk has to come before the machine's description, which
 * starts from the parts question.
 */
#include "shell/ui/textbox.h"
#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/unitdb.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/wipreport.h"
#include "jobs/wipreportparts.h"
#include "files/partsrequest.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_sound.h"
#include "support/test_station.h"
#include "wipreport_support.h"
#include "wipreport_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// ---- The history text and the quantity ------------------------------------------------

TEST(PartsNeededWordsTest, TheJoinerFollowsTheWordingOfThePartBefore)
{
    // kind, last and quantity go in; history and wording come out. The wording returned for one
    // part is the last of the next. The same wording again joins with "and", a changed or empty
    // one starts a new phrase after a comma. A quantity of one is left out, so "01" gives ",
    // ordrng door gasket", while " 2 " gives " and 2 door gaskets".
    const struct {
        const char* kind;
        const char* last;
        const char* quantity;
        const char* history;
        const char* wording;
    } cases[] = {
        {"Definite", "", "1", ", ordrng door gasket", "ordrng"},
        {"definite", "ordrng", " 2 ", " and 2 door gaskets", "ordrng"},
        {"Tentative", "ordrng", "1", ", rqstng P&A on door gasket", "rqstng P&A"},
        {"Tentative", "rqstng P&A", "3", " and 3 door gaskets", "rqstng P&A"},
        {"Definite", "rqstng P&A", "01", ", ordrng door gasket", "ordrng"},
    };
    for (const auto& c : cases) {
        const PartsNeededText words = PartsNeededHistory(QString::fromLatin1(c.kind), QString::fromLatin1(c.last),
                                                         QString::fromLatin1(c.quantity), QStringLiteral("door gasket"));
        EXPECT_EQ(words.history, QString::fromLatin1(c.history)) << c.kind << " after " << c.last;
        EXPECT_EQ(words.wording, QString::fromLatin1(c.wording));
    }
}

TEST(PartsNeededWordsTest, AQuantityIsAWholeNumberOfAtLeastOne)
{
    EXPECT_EQ(WholeQuantity(QStringLiteral("1")), 1);
    EXPECT_EQ(WholeQuantity(QStringLiteral(" 12 ")), 12);
    // The refused values include some that a plain integer conversion would take, such as "0",
    // "-1" and "+2", and 99999999999, which does not fit in 32 bits. Blanks around a number are
    // allowed, but blanks alone are no number.
    for (const char* refused : {"0", "2.5", "", " ", "-1", "+2", "2a", "1e3", "99999999999"})
        EXPECT_FALSE(WholeQuantity(QString::fromLatin1(refused))) << refused;
}

// ---- The requests of a report ---------------------------------------------------------

TEST(ReportPartsRequestsTest, EachUnitIsARecordAndTheReportsRequestsReadNOfTheirCount)
{
    TestStation t;
    Station& s = t.station();
    JobRecord job;
    job.InvoiceNumber = 1234;
    // Customer, type and make come in with mixed case on purpose: the records must hold "Harper",
    // "Heat Pump" and "Kelvane", while model and serial keep the case they were given.
    job.CustomerName = QStringLiteral("HARPER, ANN");
    ReportState state;
    state.RprtInvNmbr = 1234;
    state.ActualTech = QStringLiteral("JS");
    state.OrderKind = QStringLiteral("Definite");
    const PartsMachine machine{QStringLiteral("heat pump"), QStringLiteral("KELVANE"), QStringLiteral("kw-2"),
                               QStringLiteral("s9")};

    // An earlier report's requests of the same job stay as they are.
    PartsRequestRecord earlier = ReportPartsRequest(s, state, job, machine, 1, 46000);
    // This becomes record 1 and has the same invoice number as the report's own requests, so a
    // rewrite that picked records by invoice alone would change it and fail the comparison below.
    AppendPartsRequest(s, earlier);

    state.PrtDscrptn = QStringLiteral("door gasket");
    // The quantity of 2 becomes two equal records, both with request number 1.
    WriteReportPartsRequests(s, state, job, machine, 2);
    state.PrtDscrptn = QStringLiteral("blower motor");
    state.OrderKind = QStringLiteral("Tentative");
    // The second part adds one record with number 2 and also raises the count in the two records
    // already written, so the three then read 1 of 2, 1 of 2 and 2 of 2.
    WriteReportPartsRequests(s, state, job, machine, 1);
    // RqstCount goes up once for each part described, not for each piece: three records were
    // written, but the count is 2.
    EXPECT_EQ(state.RqstCount, 2);

    // Comparing the full record shows a change in any field, not just in the count.
    EXPECT_EQ(ReadPartsRequest(s, 1).toRecord(), earlier.toRecord());
    const struct {
        qint16 number;
        const char* part;
        const char* status;
    } expected[] = {{1, "Door Gasket", "Definite"}, {1, "Door Gasket", "Definite"}, {2, "Blower Motor", "Tentative"}};
    // Record numbers start at 1 and the earlier request holds that one, so this report's records
    // are 2, 3 and 4.
    for (int k = 0; k < 3; ++k) {
        const PartsRequestRecord r = ReadPartsRequest(s, k + 2);
        EXPECT_EQ(r.InvNmbr, 1234);
        EXPECT_EQ(r.RqstNmbr, expected[k].number) << k;
        EXPECT_EQ(r.RqstQty, 2) << k;
        // The text fields are padded with blanks to a fixed width, so they are trimmed before they
        // are compared.
        EXPECT_EQ(TrimBlanks(r.Tech), QStringLiteral("JS"));
        EXPECT_EQ(TrimBlanks(r.Customer), QStringLiteral("Harper"));
        EXPECT_EQ(TrimBlanks(r.ItemType), QStringLiteral("Heat Pump"));
        EXPECT_EQ(TrimBlanks(r.Make), QStringLiteral("Kelvane"));
        EXPECT_EQ(TrimBlanks(r.Model), QStringLiteral("kw-2"));
        EXPECT_EQ(TrimBlanks(r.Serial), QStringLiteral("s9"));
        EXPECT_EQ(TrimBlanks(r.Description), QString::fromLatin1(expected[k].part));
        EXPECT_EQ(TrimBlanks(r.RqstStatus), QString::fromLatin1(expected[k].status));
        EXPECT_EQ(r.RqstDate, toStoredDate(s.env.clock->now()));
    }

    // The next report of the job starts a set of its own.
    state.RqstCount = 0;
    // With the count back at 0, record 5 is numbered 1 of 1. Record 4 still reads a count of 2,
    // which shows that the finished set is no longer rewritten.
    WriteReportPartsRequests(s, state, job, machine, 1);
    EXPECT_EQ(ReadPartsRequest(s, 5).RqstNmbr, 1);
    EXPECT_EQ(ReadPartsRequest(s, 5).RqstQty, 1);
    EXPECT_EQ(ReadPartsRequest(s, 4).RqstQty, 2);
    // The list of the report's own records starts over with the new set, so it holds one entry and
    // not four.
    EXPECT_EQ(state.RqstRecords.size(), 1);
}

// ---- Through the report window -----------------------------------------------------

const QString Created = QStringLiteral("4/13/26 9:00 OF: Job created");

JobRecord partsJob(qint32 invoice)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = DispatchedToTech;
    // Days are counted from 30 December 1899 with the time as a fraction: 46125 is 13 April 2026
    // and .375 of a day is 9:00, which agrees with the history line above.
    job.OriginDate = 46125.375;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Harper, Ann");
    job.History = Created;
    return job;
}

QByteArray text(const char* value, int width)
{
    // The last argument cuts a value that is too long, so the field has exactly the given width
    // either way.
    return QByteArray(value).leftJustified(width, ' ', true);
}

QByteArray int16(qint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// One request record of the walk below, field by field.
QByteArray expectedRequest(qint16 number, qint16 count, double date, const char* part)
{
    // The fields are laid out by hand and not through PartsRequestRecord, so an error in its own
    // packing cannot hide. Numbers are little-endian and text is padded with blanks: 18 bytes of
    // numbers, 298 of text and 32 zero bytes make 348.
    QByteArray bytes = int16(0);
    QByteArray invoice(4, '\0');
    qToLittleEndian(qint32(1234), invoice.data());
    bytes += invoice + int16(number) + int16(count);
    QByteArray day(8, '\0');
    qToLittleEndian(date, day.data());
    bytes += day;
    bytes += text("JS", 2) + text("Harper", 15) + text("Washer", 12) + text("Kelvane", 12) + text("KW-2000", 14) +
             text("S123", 14) + text(part, 64) + text("Definite", 11) + text("", 154) + QByteArray(32, '\0');
    return bytes;
}

class WipReportParts : public test::ReportWindowTest {
protected:
    WipReportParts()
    {
        s.techs.TechCount = 2;
        s.techs.TechInitials[0] = QStringLiteral("OF");
        s.techs.TechInitials[1] = QStringLiteral("JS");
        s.techs.TechInitials[2] = QStringLiteral("AB");
        s.stations.StationInitials = QStringLiteral("AL");
        // Parts are asked, stock is not.
        s.net.LearningStepLevel = 6;
        // The windows are opened last, when the initials and the level set above are already in
        // place.
        openWindows();
    }

    // The quantity typed into its box over what it held, the answer box taking the
    // focus back.
    void typeQuantity(frmWipReport* w, const QString& quantity)
    {
        w->txtQty->setFocus();
        // Selecting the whole box first makes the typed digits replace the old quantity; otherwise
        // they would be added to it.
        QTest::keyClick(w->txtQty, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->txtQty, quantity);
        w->txtEnter->setFocus();
    }
    bool at(frmWipReport* w, const char* step) { return IsStep(w->State.CurrentStep, step); }

    // Job 01234 reported by JS from Alt-F7 up to "Do we need to order ...?".
    frmWipReport* walkToOrderParts()
    {
        // Job 1234 is written second, which makes it record 2, the number that storedHistory and
        // storedStatus read. A change to the order or number of the jobs here must be made there
        // too.
        QFile out(s.paths.WipFilePath);
        if (!out.open(QIODevice::WriteOnly))
            return nullptr;
        out.write(partsJob(1200).toRecord());
        out.write(partsJob(1234).toRecord());
        out.close();
        test::writeScheduleFile(s.paths.SchdListPath, {test::reportScheduleLine(1234, QStringLiteral("JS"),
                                                                                QStringLiteral("19 WED 9-12"))});
        // The job file and the schedule line are written before the report opens. A null return
        // means that a file or the window could not be opened, so callers check the pointer before
        // they use it.
        frmWipReport* w = pressAltF7();
        if (!w)
            return nullptr;
        answerWith(QStringLiteral("01234"));
        // The full report takes three confirmations and two times here, the condensed one a single
        // confirmation. The full one also has a further question after the work text, answered No
        // below.
        if (!w->CondensedReports) {
            press(Qt::Key_Y);
            press(Qt::Key_Y);
            press(Qt::Key_Y);
            answerWith(QStringLiteral("9:00"));
            answerWith(QStringLiteral("10:15"));
        } else {
            press(Qt::Key_Y);
        }
        answerWith(QStringLiteral("replaced the pump"));
        if (!w->CondensedReports)
            press(Qt::Key_N);
        // An ASSERT cannot be used in a function that returns a value, so a wrong step is recorded
        // as a failure and the window is still returned.
        EXPECT_TRUE(at(w, "OrderParts")) << w->State.CurrentStep.toStdString();
        return w;
    }
    // From "Do we need to order ...?" to the part's description, the machine typed.
    void describeMachine(frmWipReport* w)
    {
        // This expects a job without a linked unit: Yes then leads to the second chance, and No
        // there to typing the machine. A failed ASSERT leaves this helper but not the test that
        // called it.
        press(Qt::Key_Y);
        ASSERT_TRUE(at(w, "SecondChanceUis"));
        press(Qt::Key_N);
        ASSERT_TRUE(at(w, "ApplncTp"));
        answerWith(QStringLiteral("Washer"));
        answerWith(QStringLiteral("kelvane"));
        answerWith(QStringLiteral("KW-2000"));
        answerWith(QStringLiteral("S123"));
        ASSERT_TRUE(at(w, "PartDscrptn"));
    }
    // The money questions, when they are asked, answered No.
    void noMoney(frmWipReport* w)
    {
        if (at(w, "AnyMoney"))
            press(Qt::Key_N);
    }
    QByteArray requests() { return t.readFile(s.paths.PrtsRqstPath); }
    QString storedHistory()
    {
        // The record is read again from the file, so the tests see what was stored and not what
        // the window still holds in memory.
        s.catalogue.OpenJobsCurrentFile(false);
        const JobRecord job = ReadJobRecord(s.catalogue, 2);
        s.catalogue.CloseJobsCurrentFile();
        return TrimBlanks(job.History);
    }
    qint16 storedStatus()
    {
        s.catalogue.OpenJobsCurrentFile(false);
        const JobRecord job = ReadJobRecord(s.catalogue, 2);
        s.catalogue.CloseJobsCurrentFile();
        return job.Status;
    }

};

TEST_F(WipReportParts, TwoPartsOneOfThemTwiceLeaveTheirRequestsAndTheHistoryText)
{
    frmWipReport* w = walkToOrderParts();
    ASSERT_NE(w, nullptr);
    describeMachine(w);
    EXPECT_TRUE(w->txtQty->isVisible());
    answerWith(QStringLiteral("door gasket"));
    ASSERT_TRUE(at(w, "DefOrMaybe"));
    press(Qt::Key_Y);
    ASSERT_TRUE(at(w, "MoreForThisMachine"));
    press(Qt::Key_Y);
    ASSERT_TRUE(at(w, "PartDscrptn"));
    // The quantity box stands at 1 again for the next part.
    EXPECT_EQ(w->txtQty->text(), QStringLiteral("1"));
    // The spin button is a scroll bar, whose upper arrow is the "subtract" step, so Sub raises the
    // quantity and Add lowers it.
    w->Spin1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(w->txtQty->text(), QStringLiteral("2"));
    answerWith(QStringLiteral("thermostat"));
    press(Qt::Key_Y);
    ASSERT_TRUE(at(w, "MoreForThisMachine"));
    EXPECT_TRUE(w->State.PartsOrdered);
    press(Qt::Key_N);

    const double now = toStoredDate(s.env.clock->now());
    // The door gasket was written as 1 of 1 and now reads 1 of 2, because the thermostat's request
    // raised the count. The two thermostats are two equal records with number 2.
    EXPECT_EQ(requests(), expectedRequest(1, 2, now, "Door Gasket") + expectedRequest(2, 2, now, "Thermostat") +
                              expectedRequest(2, 2, now, "Thermostat"));
    // Both parts are definite, so they share one "ordrng" and are joined by "and". " for Washer"
    // comes once, after No to more parts for this machine.
    EXPECT_TRUE(storedHistory().endsWith(
        QStringLiteral(", replaced the pump, ordrng door gasket and 2 thermostats for Washer")))
        << storedHistory().toStdString();
    // The status is already stored as not done at this point, with no answer given about whether
    // the job is finished.
    EXPECT_EQ(storedStatus(), TechReportedNotDone);
    // Outside the condensed reports the other machine is not asked.
    EXPECT_FALSE(at(w, "MorePartsOther"));
    EXPECT_FALSE(at(w, "StockUsed"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(WipReportParts, ThreePartsAreNumberedOneToThreeOfThreeAndNoAsksThePriceFirst)
{
    frmWipReport* w = walkToOrderParts();
    ASSERT_NE(w, nullptr);
    describeMachine(w);
    // Yes orders the part outright and No asks for its price first, so the middle part becomes
    // "Tentative".
    const Qt::Key answers[] = {Qt::Key_Y, Qt::Key_N, Qt::Key_Y};
    const char* parts[] = {"belt", "idler pulley", "drum seal"};
    for (int k = 0; k < 3; ++k) {
        // From the second part on, the question whether there is more for this machine has to be
        // answered before a description can be typed.
        if (k > 0)
            press(Qt::Key_Y);
        ASSERT_TRUE(at(w, "PartDscrptn"));
        answerWith(QString::fromLatin1(parts[k]));
        press(answers[k]);
        ASSERT_TRUE(at(w, "MoreForThisMachine"));
    }
    press(Qt::Key_N);
    const QByteArray stored = requests();
    // The size is asserted first, because the loop below cuts the bytes into three records and
    // would otherwise read short ones.
    ASSERT_EQ(stored.size(), 3 * PartsRequestRecord::Length);
    for (int k = 0; k < 3; ++k) {
        const PartsRequestRecord r = PartsRequestRecord::fromRecord(stored.mid(k * PartsRequestRecord::Length));
        EXPECT_EQ(r.RqstNmbr, k + 1);
        EXPECT_EQ(r.RqstQty, 3);
        EXPECT_EQ(TrimBlanks(r.RqstStatus), QString::fromLatin1(k == 1 ? "Tentative" : "Definite"));
    }
    // The wording changes at each part, from ordrng to rqstng P&A and back, so commas join them
    // and no "and" appears.
    EXPECT_TRUE(storedHistory().endsWith(
        QStringLiteral(", ordrng belt, rqstng P&A on idler pulley, ordrng drum seal for Washer")))
        << storedHistory().toStdString();
}

TEST_F(WipReportParts, AQuantityOfNoneOrAFractionIsRefused)
{
    frmWipReport* w = walkToOrderParts();
    ASSERT_NE(w, nullptr);
    describeMachine(w);
    // The description is typed without Enter, so that the quantity can still be changed before the
    // answer is sent. It stays in its box through the refusals and is accepted by the last Return.
    QTest::keyClicks(focused(), QStringLiteral("thermostat"));
    for (const char* quantity : {"0", "2.5", "-3"}) {
        typeQuantity(w, QString::fromLatin1(quantity));
        // The reply is queued before the key press, because the message box opens while the press
        // is being handled. The pending count of 0 afterwards proves that the message was shown.
        t.dialogs.answer(Answer::Ok, QStringLiteral("The quantity must be a whole number of 1 or more."));
        press(Qt::Key_Return);
        EXPECT_TRUE(at(w, "PartDscrptn")) << quantity;
        EXPECT_EQ(t.dialogs.pending(), 0) << quantity;
    }
    // The spin button never leaves a quantity below 1 either.
    w->Spin1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Lowering leaves -3 as it is, while raising it goes straight to 1 and not to -2.
    EXPECT_EQ(w->txtQty->text(), QStringLiteral("-3"));
    w->Spin1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(w->txtQty->text(), QStringLiteral("1"));
    w->txtEnter->setFocus();
    press(Qt::Key_Return);
    EXPECT_TRUE(at(w, "DefOrMaybe"));
    // Nothing is written when the description is accepted; the request follows the answer to the
    // next question.
    EXPECT_TRUE(requests().isEmpty());
}

// With a unit linked to the job its sheet shows below the question; Yes takes the
// machine from it, No has it typed.
TEST_F(WipReportParts, TheLinkedUnitGivesTheMachineOrItIsTyped)
{
    {
        // The inner block ends the database object's life before the report is opened.
        UnitInfoDatabase db(s);
        ASSERT_TRUE(db.OpenUnitInfoDatabase());
        UnitRecord unit;
        // Type and make are kept in lists and the unit holds their ids, so the entries are added
        // before the unit, and the unit before its link to the job.
        unit.TypeID = db.addListEntry(UnitList::Types, QStringLiteral("WASHER"));
        unit.MakeID = db.addListEntry(UnitList::Makes, QStringLiteral("GE"));
        unit.ModelNumber = QStringLiteral("M-AB1234");
        unit.SerialNumber = QStringLiteral("AB1234");
        db.addLink(db.addUnit(unit), 1234);
    }
    frmWipReport* w = walkToOrderParts();
    ASSERT_NE(w, nullptr);
    // The form is looked up anew at each call, since it may have been unloaded in between. That is
    // why a null result counts below as no longer showing.
    const auto sheet = [] { return qobject_cast<frmUnitInfo*>(Form::findLoaded(QStringLiteral("frmUnitInfo"))); };
    press(Qt::Key_Y);
    ASSERT_TRUE(at(w, "ConfirmUIS"));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_EQ(sheet()->CalledBy, QStringLiteral("Job 01234"));
    press(Qt::Key_N);
    ASSERT_TRUE(at(w, "ApplncTp"));
    EXPECT_FALSE(w->State.UisDataUsed);
    EXPECT_TRUE(!sheet() || !sheet()->isVisible());
    // Backup from the first machine question returns to the parts question, so the same report can
    // now try the answer Yes.
    QTest::mouseClick(w->cmdBack, Qt::LeftButton);
    ASSERT_TRUE(at(w, "OrderParts"));

    press(Qt::Key_Y);
    ASSERT_TRUE(at(w, "ConfirmUIS"));
    press(Qt::Key_Y);
    ASSERT_TRUE(at(w, "PartDscrptn"));
    EXPECT_TRUE(w->State.UisDataUsed);
    EXPECT_TRUE(!sheet() || !sheet()->isVisible());
    // The window keeps type and make in lower case, and the request record capitalizes them again:
    // "GE" becomes "ge" here and "Ge" in the file. Model and serial are not changed.
    EXPECT_EQ(w->ApplTp, QStringLiteral("washer"));
    EXPECT_EQ(w->ApplMk, QStringLiteral("ge"));
    EXPECT_EQ(w->ApplMod, QStringLiteral("M-AB1234"));
    EXPECT_EQ(w->ApplSer, QStringLiteral("AB1234"));
    answerWith(QStringLiteral("drain pump"));
    press(Qt::Key_N);
    ASSERT_TRUE(at(w, "MoreForThisMachine"));
    const PartsRequestRecord r = PartsRequestRecord::fromRecord(requests());
    EXPECT_EQ(TrimBlanks(r.ItemType), QStringLiteral("Washer"));
    EXPECT_EQ(TrimBlanks(r.Make), QStringLiteral("Ge"));
    EXPECT_EQ(TrimBlanks(r.Model), QStringLiteral("M-AB1234"));
    EXPECT_EQ(TrimBlanks(r.Serial), QStringLiteral("AB1234"));
    EXPECT_EQ(TrimBlanks(r.RqstStatus), QStringLiteral("Tentative"));
    // The machine came from the sheet: Backup from the next description goes back to
    // the first parts question.
    press(Qt::Key_Y);
    QTest::mouseClick(w->cmdBack, Qt::LeftButton);
    EXPECT_TRUE(at(w, "OrderParts"));
    // The history text was stored when the price question was answered, and going back with Backup
    // does not remove it.
    EXPECT_TRUE(storedHistory().endsWith(QStringLiteral(", replaced the pump, rqstng P&A on drain pump")));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Without a linked unit the sheet is offered once more; the report waits while it
// shows, and a sheet closed without a link leaves the machine to be typed.
TEST_F(WipReportParts, TheSecondChanceWaitsForTheSheetAndWithoutALinkAsksTheMachine)
{
    frmWipReport* w = walkToOrderParts();
    ASSERT_NE(w, nullptr);
    press(Qt::Key_Y);
    ASSERT_TRUE(at(w, "SecondChanceUis"));
    EXPECT_TRUE(w->lblQuery->text().startsWith(QStringLiteral("            -------SECOND CHANCE-------\nSince you're")));
    QString contextWhileShown, stepWhileShown;
    QTimer closer;
    closer.setInterval(10);
    // The key press that opens the sheet does not return until the sheet is closed, so the closing
    // has to come from a timer. It repeats every 10 ms because the sheet may not be visible at the
    // first tick.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* sheet = qobject_cast<frmUnitInfo*>(Form::findLoaded(QStringLiteral("frmUnitInfo")));
        if (!sheet || !sheet->isVisible())
            return;
        // The timer is stopped before Escape is sent, so that events handled during the closing
        // cannot run this code a second time.
        closer.stop();
        contextWhileShown = sheet->CalledBy;
        stepWhileShown = w->State.CurrentStep;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Escape);
    });
    closer.start();
    press(Qt::Key_Y);
    // Both strings stay empty if the sheet was never seen, so these checks also prove that it was
    // shown.
    EXPECT_EQ(contextWhileShown, QStringLiteral("Job 01234"));
    EXPECT_EQ(stepWhileShown, QStringLiteral("SecondChanceUis"));
    EXPECT_TRUE(at(w, "ApplncTp"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Requests that cannot be written while another station holds the file are told; the
// report goes on with the part's history text written.
TEST_F(WipReportParts, ARequestThatCannotBeWrittenIsTold)
{
    frmWipReport* w = walkToOrderParts();
    ASSERT_NE(w, nullptr);
    describeMachine(w);
    answerWith(QStringLiteral("door gasket"));
    TestStation other(t);
    // The other station shares the first one's files and holds the request file until the test
    // ends, so the write below fails for its whole duration.
    ExclusiveWriteSection held(other.station(), other.station().paths.PrtsRqstPath);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 70"));
    press(Qt::Key_Y);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.dialogs.transcript().last().text.contains(QStringLiteral("RecordPartsNeeded procedure")));
    EXPECT_TRUE(at(w, "MoreForThisMachine"));
    EXPECT_TRUE(requests().isEmpty());
    // A failed write does not count, so the report's numbering has not moved on. The history text
    // is stored all the same.
    EXPECT_EQ(w->State.RqstCount, 0);
    EXPECT_TRUE(storedHistory().endsWith(QStringLiteral(", ordrng door gasket")));
}

// The Backup roads of the parts steps. One press: "Y", "N", "B" (Backup) or a typed
// answer and Enter; on the way to "Is the job done?" the money questions, when they
// are asked, are answered No.
struct PartsRoad {
    const char* name;
    bool condensed;
    std::vector<std::pair<const char*, const char*>> presses;  // press, step then asked
    // The flag expected at the end of the road, and below it the number of records in the request
    // file. The two can differ, as a request once written stays in the file when the flag is
    // cleared.
    bool partsOrdered;
    int requestRecords;
};

// GoogleTest finds this function through the type's namespace and prints the road's name in
// failure messages instead of its raw bytes.
void PrintTo(const PartsRoad& road, std::ostream* out)
{
    *out << road.name;
}

class WipReportPartsRoads : public WipReportParts, public ::testing::WithParamInterface<PartsRoad> {};

TEST_P(WipReportPartsRoads, BackupLeadsWhereTheTableSays)
{
    const PartsRoad& road = GetParam();
    // This map set code switches the report to its condensed form. It is set before the walk,
    // which opens the window and chooses its answers by that form.
    if (road.condensed)
        s.MapSetCode = QStringLiteral("OSTRA");
    frmWipReport* w = walkToOrderParts();
    ASSERT_NE(w, nullptr);
    describeMachine(w);
    for (const auto& [what, step] : road.presses) {
        const QString p = QString::fromLatin1(what);
        if (p == QLatin1String("Y"))
            press(Qt::Key_Y);
        else if (p == QLatin1String("N"))
            press(Qt::Key_N);
        else if (p == QLatin1String("B")) {
            ASSERT_TRUE(w->cmdBack->isVisible()) << "no Backup before " << step;
            QTest::mouseClick(w->cmdBack, Qt::LeftButton);
        } else
            answerWith(p);
        // The money questions may come before this step, so they are answered before the step is
        // compared.
        if (QLatin1String(step) == QLatin1String("JobDone"))
            noMoney(w);
        ASSERT_TRUE(at(w, step)) << "after " << what << ": " << w->State.CurrentStep.toStdString() << ", not "
                                 << step;
    }
    EXPECT_EQ(w->State.PartsOrdered, road.partsOrdered);
    EXPECT_EQ(requests().size(), road.requestRecords * PartsRequestRecord::Length);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The third road shows the flag and the file parting: No at the price question writes one
// tentative request, and the later No at the parts question clears PartsOrdered but leaves that
// record. The fourth presses Backup from the description through serial, model, make and type, one
// step at a time, and writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Parts, WipReportPartsRoads,
    ::testing::Values(
        // Backup at the order's question passes the part by; the other machine is asked
        // only in condensed reports, and stock (not asked at this level) gives way to money.
        PartsRoad{"BackupAtDefOrMaybeGoesOnWithoutThePart",
                  false,
                  {{"fan blade", "DefOrMaybe"}, {"B", "JobDone"}},
                  false,
                  0},
        PartsRoad{"BackupAtDefOrMaybeAsksForAnotherMachineInCondensedReports",
                  true,
                  {{"fan blade", "DefOrMaybe"}, {"B", "MorePartsOther"}, {"B", "MoreForThisMachine"}},
                  false,
                  0},
        // A Backup to the first parts question answered No forgets the request for the
        // end of the report: the job's state is asked again.
        PartsRoad{"BackupToOrderPartsAnsweredNoClearsPartsOrdered",
                  true,
                  {{"fan blade", "DefOrMaybe"},
                   {"N", "MoreForThisMachine"},
                   {"N", "MorePartsOther"},
                   {"Y", "SecondChanceUis"},
                   {"B", "OrderParts"},
                   {"N", "JobDone"}},
                  false,
                  1},
        PartsRoad{"BackupFromTheDescriptionWalksBackThroughTheMachine",
                  false,
                  {{"B", "ApplncSer"}, {"B", "ApplncMod"}, {"B", "ApplncMk"}, {"B", "ApplncTp"}, {"B", "OrderParts"},
                   {"B", "MoreWrkItms"}},
                  false,
                  0}),
    [](const ::testing::TestParamInfo<PartsRoad>& info) { return std::string(info.param.name); });

} // namespace
} // namespace wf
