// Loading an item into the finished form through the real window: typed invoice
// numbers, saved layouts offered and read, fresh data gathered into the boxes by
// their tags, a failing step told, and a job handed over by the job windows.

#include "printclaims_fixture.h"

#include "claims/savedlayout.h"
#include "core/catalogue.h"
#include "support/failing_server.h"
#include "files/jobrecord.h"
#include "files/salesjournal.h"
#include "jobs/jobarchiverun.h"
#include "platform/dialogs.h"
#include "program/ui/formrequests.h"
#include "shell/ui/textbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace wf {
namespace {

using test::Definition;
using test::PrintClaimsWindow;

// Colour given to boxes the user is not meant to type in. The Mystery box gets it, and the first
// test asserts that this box is read-only.
constexpr qint64 SurfaceColour = 14737632;
const QString LineEnd = QStringLiteral("\r\n");

// A plain box with a definition text of its own.
void boxWithText(Definition& d, const QString& tag, int tab, const QString& text, qint64 colour = 16777215)
{
    // arg() fills the lowest-numbered marker left, so the calls must follow the order of the
    // markers, and a tag or text holding something like %5 would itself be filled by a later call.
    // The left-hand step of 300 per tab keeps two boxes from sharing a place.
    d.records << QStringLiteral("\"%1\",120,%2,1200,285,%3,\"Arial\",9,False,False,\"%4\",0,%5")
                     .arg(tag)
                     .arg(300 * tab)
                     .arg(colour)
                     .arg(text)
                     .arg(tab);
}

// The claim form of these tests: plain boxes by tag, one multi-line box, three check boxes.
Definition claimForm()
{
    // The place of a tag here is the index the tests use for its box, so CstmrNm is box 2 and
    // StrtTm1 box 11. InvNmbr and TotalSale each stand twice in different case, to show that tags
    // match whatever their case. Add new tags at the end, or the indexes in the tests shift.
    const QStringList tags = {"InvNmbr", "invnmbr",  "CstmrNm", "LctnNm", "TotalSale", "TOTALSALE",
                              "Mystery", "JobCode", "PONmbr",  "Tech",   "CmpltnDt",  "StrtTm1"};
    Definition d;
    // The three counts must agree with the records that follow, which go in the same order: plain
    // boxes, then the multi-line box, then check boxes.
    d.plain = int(tags.size());
    d.multi = 1;
    d.checks = 3;
    // JobCode and Mystery start with a text so that the tests can tell a box that was emptied from
    // one that was left alone.
    for (int i = 0; i < tags.size(); ++i)
        boxWithText(d, tags[i], i,
                    tags[i] == QLatin1String("JobCode")   ? QStringLiteral("OLD")
                    : tags[i] == QLatin1String("Mystery") ? QStringLiteral("KEEP")
                                                          : QString(),
                    tags[i] == QLatin1String("Mystery") ? SurfaceColour : 16777215);
    // Tab numbers carry on after the plain boxes: with 12 tags the multi-line box takes 12 and the
    // check boxes 13 to 15.
    d.box(QStringLiteral("Dscrptn"), int(tags.size()));
    for (int i = 0; i < 3; ++i)
        d.check(QStringLiteral("Chk%1").arg(i), int(tags.size()) + 1 + i);
    return d;
}

// A small form of two boxes (Generic and Custom in these tests).
Definition smallForm()
{
    // The saved-layout test writes this form to the Narda path as well, so that a layout of either
    // type fits the same two boxes.
    Definition d;
    d.plain = 2;
    d.parts = 3;
    d.box(QStringLiteral("InvNmbr"), 0).box(QStringLiteral("CstmrNm"), 1);
    // The parts boxes carry no tag. They take tabs 2 to 4, after the two plain boxes.
    for (int i = 0; i < 3; ++i)
        d.box(QString(), 2 + i, SurfaceColour, 300 * i);
    return d;
}

// A job with a creation line but no visit, location or purchase number, so a test that needs one
// of these adds it. The fraction .375 of the origin date is 9:00, the hour in the history line.
JobRecord job(qint32 invoice, const QString& name)
{
    JobRecord j;
    j.InvoiceNumber = invoice;
    j.OriginDate = 46125.375;
    j.CustomerName = name;
    j.Description = QStringLiteral("NO SPIN");
    j.History = QStringLiteral("4/13/26 9:00: OF Job created");
    return j;
}

// Adds to the window fixture one known technician and helpers that write job records and layouts
// and type an invoice number as a user would.
class LoadItem : public PrintClaimsWindow {
protected:
    LoadItem()
    {
        // The technician lists are filled from index 1, not 0. The initials AB in a visit line are
        // what lead to this name, which the Tech box shows in capitals.
        s.techs.TechCount = 1;
        s.techs.TechInitials[1] = QStringLiteral("AB");
        s.techs.TechNames[1] = QStringLiteral("Al Baker");
    }
    // Writes the jobs as records 1, 2 and so on, so a job's place in the list plus one is the
    // JobRecordNumber a test expects.
    void putJobs(const QList<JobRecord>& jobs)
    {
        s.catalogue.OpenJobsCurrentFile(false);
        for (int n = 0; n < jobs.size(); ++n)
            WriteJobRecord(s.catalogue, n + 1, jobs[n]);
        s.catalogue.CloseJobsCurrentFile();
    }
    // Types the invoice number into the box and presses Enter there.
    void loadTyped(frmPrintClaims& w, const QString& invoice)
    {
        w.txtInvTrgt->setFocus();
        // Selecting the old number makes the typed digits replace it. Without this, 10002 typed
        // after 10001 could end up joined to it.
        w.txtInvTrgt->selectAll();
        QTest::keyClicks(w.txtInvTrgt, invoice);
        QTest::keyClick(w.txtInvTrgt, Qt::Key_Return);
        // Lets work queued by the key press run before the test looks at the boxes.
        QApplication::processEvents();
    }
    static QString box(frmPrintClaims& w, int n) { return w.txtBox[n]->text(); }
    void writeLayout(const QString& name, const QStringList& plain)
    {
        // Only the plain boxes are filled. The name must carry both the invoice number and the
        // form type, as in Inv10001.Gen, since that is how the layout is found.
        SavedLayout layout;
        layout.plainBoxes = plain;
        write(t.invcClmsFolder() + QLatin1Char('/') + name, WriteSavedLayout(layout));
    }
};

// Follows one job from the typed number to every kind of box, then loads a second, barer job to
// show that nothing of the first is left behind.
TEST_F(LoadItem, TheInvoiceNumberAndEnterFillTheClaimFormByItsTags)
{
    // One field feeds two boxes: the text before the # becomes the customer's name and the 777
    // after it goes to PONmbr.
    JobRecord first = job(10001, QStringLiteral("MAYTAG CORPORATION  #777"));
    first.LocationName = QStringLiteral("SMITH, JOHN");
    first.LocationAddress = QStringLiteral("9 ELM [3 C2]");
    // This visit line is the source of the technician, the completion date and the start time. The
    // second job has no such line, so the same boxes must come out empty there.
    first.History += LineEnd + QStringLiteral("4/14/26 11:42: AB there Tue 4/14, 9:15 to 11:30, fixed, Job Cmpltd.");
    putJobs({first, job(10002, QStringLiteral("JONES, AMY"))});
    write(s.paths.NardaFrmPath, claimForm().bytes());

    frmPrintClaims& w = open();
    // The type is picked before the number is typed, and its definition file has to be on disk by
    // then.
    key(w, Qt::Key_N);
    ASSERT_EQ(w.FormTypeName, QStringLiteral("Narda"));
    loadTyped(w, QStringLiteral("10001"));

    EXPECT_EQ(t.dialogs.transcript().size(), 0);
    EXPECT_EQ(box(w, 0), QStringLiteral("10001"));
    EXPECT_EQ(box(w, 1), QStringLiteral("10001"));
    EXPECT_EQ(box(w, 2), QStringLiteral("MAYTAG CORPORATION"));
    // The location name is given surname first and is shown with the first name cut to its
    // initial.
    EXPECT_EQ(box(w, 3), QStringLiteral("SMITH J."));
    // This test writes no journal sale, so both spellings of the total tag show zero and not an
    // empty box.
    EXPECT_EQ(box(w, 4), QStringLiteral("0.00"));
    EXPECT_EQ(box(w, 5), QStringLiteral("0.00"));
    EXPECT_EQ(box(w, 6), QStringLiteral("KEEP"));  // an unknown tag keeps its text
    EXPECT_EQ(box(w, 7), QString());                // JobCode emptied
    EXPECT_EQ(box(w, 8), QStringLiteral("777"));
    EXPECT_EQ(box(w, 9), QStringLiteral("AL BAKER"));
    EXPECT_EQ(box(w, 10), QStringLiteral("04/14/26"));
    EXPECT_EQ(box(w, 11), QStringLiteral("09:15"));
    EXPECT_EQ(w.txtMulti[0]->text(), QStringLiteral("NO SPIN"));
    // The second job, which has neither this customer nor a visit line, leaves the same box
    // unchecked further down.
    EXPECT_EQ(w.chkType[2]->checkState(), Qt::Checked);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w.txtMaytagExtras[i]->isVisible() && w.lblMaytagExtras[i]->isVisible());
    EXPECT_EQ(w.caption(), QStringLiteral("Editing freshly gathered data . . ."));
    EXPECT_TRUE(w.cmdPrint->isVisible() && w.cmdShowWip->isVisible() && w.cmdTransmit->isVisible());
    EXPECT_TRUE(w.cmdLoadItem->isVisible());
    EXPECT_FALSE(w.lblGathering->isVisible());
    // Boxes filled by the program must not count as edits. Typing in a box does set this flag, as
    // the saved-layout test shows.
    EXPECT_FALSE(w.LayoutChanged);
    EXPECT_FALSE(w.LoadingForm);
    // The source and record number together say where the job was read from: the first record of
    // the current jobs.
    EXPECT_EQ(w.JobSource, QStringLiteral("CurrentWip"));
    EXPECT_EQ(w.JobRecordNumber, 1);
    EXPECT_EQ(w.LoadedInvoiceNumber, 10001);

    // Another number typed after an item is shown is searched afresh, and the form is
    // emptied first: only the read-only box keeps its definition text.
    ASSERT_TRUE(w.txtBox[6]->isReadOnly());
    loadTyped(w, QStringLiteral("10002"));
    EXPECT_EQ(w.JobRecordNumber, 2);
    EXPECT_EQ(box(w, 0), QStringLiteral("10002"));
    EXPECT_EQ(box(w, 2), QStringLiteral("JONES, AMY"));
    // This job has no location name, so the box falls back on the customer's name in the same
    // shortened style.
    EXPECT_EQ(box(w, 3), QStringLiteral("JONES A."));
    EXPECT_EQ(box(w, 6), QStringLiteral("KEEP"));
    // No # in the customer's name, so the 777 of the previous job must be gone.
    EXPECT_EQ(box(w, 8), QString());
    EXPECT_EQ(box(w, 9), QString());
    EXPECT_EQ(box(w, 10), QString());
    EXPECT_EQ(box(w, 11), QString());
    EXPECT_EQ(w.chkType[2]->checkState(), Qt::Unchecked);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w.txtMaytagExtras[i]->isVisible());

    // A number no job answers to is told; the form keeps what it shows.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, the standard search methods have failed to locate"));
    loadTyped(w, QStringLiteral("10009"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(box(w, 2), QStringLiteral("JONES, AMY"));
}

// Two layouts exist for one invoice, and their texts differ from each other and from the job's
// data, so each box shows which source filled it.
TEST_F(LoadItem, SavedLayoutsAreOfferedAndAChosenOneSwitchesTheType)
{
    putJobs({job(10001, QStringLiteral("STONE, JIM"))});
    write(s.paths.GenericFrmPath, smallForm().bytes());
    write(s.paths.NardaFrmPath, smallForm().bytes());
    writeLayout(QStringLiteral("Inv10001.Gen"), {QStringLiteral("GEN0"), QStringLiteral("GEN1")});
    writeLayout(QStringLiteral("Inv10001.Nar"), {QStringLiteral("NAR0"), QStringLiteral("NAR1")});
    // Kept to compare byte for byte later, which shows whether the window wrote to the layout.
    const QByteArray nardaLayout = t.readFile(t.invcClmsFolder() + QStringLiteral("/Inv10001.Nar"));

    frmPrintClaims& w = open();
    // Starting on option 0 means that option 2 being checked later can only come from the layout
    // chosen in the question.
    choose(w, 0);
    // Options are counted from 1 in the order of the question: 1 is Generic, 2 is Narda, 3 is
    // fresh data. Escape is 0.
    t.dialogs.answerOption(2, QStringLiteral("One or more layouts"));
    loadTyped(w, QStringLiteral("10001"));
    ASSERT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().text,
              QStringLiteral("One or more layouts have already been setup for this item.  Do you wish to:|load the "
                             "pre-existing &Generic layout;|load the pre-existing &Narda layout; or|&Import fresh "
                             "data as gathered from various disparate records."));
    EXPECT_EQ(w.FormTypeName, QStringLiteral("Narda"));
    EXPECT_TRUE(w.optSelectForm[2]->isChecked());
    EXPECT_EQ(box(w, 0), QStringLiteral("NAR0"));
    EXPECT_EQ(box(w, 1), QStringLiteral("NAR1"));
    EXPECT_TRUE(w.caption().startsWith(QStringLiteral("Editing pre-existing layout: '")));
    EXPECT_TRUE(w.caption().endsWith(QStringLiteral("Inv10001.Nar'")));
    // The boxes came from a file and not from a job record, so there is no source to name,
    // although the invoice number is still known.
    EXPECT_TRUE(w.JobSource.isEmpty());
    EXPECT_EQ(w.LoadedInvoiceNumber, 10001);
    EXPECT_TRUE(w.cmdPrint->isVisible());

    // The layout of the type shown replaces unsaved edits without saving them.
    w.txtBox[1]->setFocus();
    // A real key press is used because text set by the program would not test the edit flag.
    QTest::keyClicks(w.txtBox[1], QStringLiteral("X"));
    ASSERT_TRUE(w.LayoutChanged);
    t.dialogs.answerOption(2, QStringLiteral("One or more layouts"));
    QTest::mouseClick(w.cmdLoadItem, Qt::LeftButton);
    EXPECT_EQ(box(w, 1), QStringLiteral("NAR1"));
    EXPECT_FALSE(w.LayoutChanged);
    // Had the X been saved before the reload, the file would differ from the bytes read at the
    // start.
    EXPECT_EQ(t.readFile(t.invcClmsFolder() + QStringLiteral("/Inv10001.Nar")), nardaLayout);

    // Escape gathers fresh data.
    t.dialogs.answerOption(0, QStringLiteral("One or more layouts"));
    QTest::mouseClick(w.cmdLoadItem, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The gathered customer name replaces NAR1, and the source is named again because a job was
    // read this time.
    EXPECT_EQ(box(w, 1), QStringLiteral("STONE, JIM"));
    EXPECT_EQ(w.caption(), QStringLiteral("Editing freshly gathered data . . ."));
    EXPECT_EQ(w.JobSource, QStringLiteral("CurrentWip"));
}

// The saved layouts' folder out of reach as the item is loaded: taken for none, the item
// was gathered afresh and the next save wrote the fresh data over the saved layout. Back a
// moment later, the layout is offered; away for good, the user is asked once and No
// loads nothing.
TEST_F(LoadItem, ASavedLayoutOutOfReachAtTheLookIsStillOffered)
{
    putJobs({job(10001, QStringLiteral("STONE, JIM"))});
    write(s.paths.GenericFrmPath, smallForm().bytes());
    writeLayout(QStringLiteral("Inv10001.Gen"), {QStringLiteral("GEN0"), QStringLiteral("GEN1")});
    const QString layoutPath = t.invcClmsFolder() + QStringLiteral("/Inv10001.Gen");
    s.catalogue.setMainWindowUp();
    frmPrintClaims& w = open();
    choose(w, 0);

    test::FailingServer server(t.invcClmsFolder());
    // Taken down only after the window is open and the type chosen, so the look for layouts is the
    // first step to meet the failure.
    server.down = true;
    // The first tick brings the folder back, so a look that waits and tries again finds the
    // layout. The check that server.down is false proves that a tick was reached.
    t.ticks.onTick = [&](qint64) { server.down = false; };
    t.dialogs.answerOption(1, QStringLiteral("One or more layouts"));
    loadTyped(w, QStringLiteral("10001"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(server.down);
    EXPECT_EQ(box(w, 0), QStringLiteral("GEN0"));
    EXPECT_EQ(box(w, 1), QStringLiteral("GEN1"));
    // Saving straight after the load is the step that would do the damage: if fresh data were in
    // the boxes, it would now replace GEN0 and GEN1 in the file.
    EXPECT_TRUE(w.SaveLayout());
    const QByteArray saved = t.readFile(layoutPath);
    EXPECT_TRUE(saved.contains("\r\nGEN0\r\nGEN1\r\n")) << "the saved layout was written over with fresh data";

    // With no hook the folder stays away however long the window waits. The hook also refers to
    // the local server, which is gone before the fixture is, so it must not be left set.
    t.ticks.onTick = nullptr;
    server.down = true;
    // Empties the transcript, so that the count of 1 below covers the second load alone and shows
    // the user is asked once, not repeatedly.
    t.dialogs.clear();
    t.dialogs.answer(Answer::No, QStringLiteral("open your saved layout.  Do you wish to try again?"));
    QTest::mouseClick(w.cmdLoadItem, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
    EXPECT_EQ(box(w, 1), QStringLiteral("GEN1")) << "fresh data was gathered in place of the layout";
    EXPECT_TRUE(w.cmdLoadItem->isVisible());
    // The folder must be back before the file can be read for the comparison.
    server.down = false;
    EXPECT_EQ(t.readFile(layoutPath), saved);
    EXPECT_EQ(t.ending.endings(), 0);
}

// The job is not among the current jobs, so if the source or record number were lost when the
// layout fails, nothing would be found to gather.
TEST_F(LoadItem, ADefectiveLayoutGathersTheArchivedJobAfresh)
{
    const JobRecord archived = job(10003, QStringLiteral("ASH, TOM"));
    s.catalogue.OpenJobsCurrentAuxiliaryFiles();
    // The other job goes in first so that the wanted one is archive record 2, the number handed
    // over below. A record number of 1 taken by mistake would show the name OTHER.
    AppendToArchive(s.catalogue, job(9000, QStringLiteral("OTHER")));
    AppendToArchive(s.catalogue, archived);
    s.catalogue.CloseJobsCurrentAuxiliaryFiles();
    write(s.paths.GenericFrmPath, smallForm().bytes());

    frmPrintClaims& w = PrintClaimsFormOf(*main, s);
    // The hand-over comes before a form type is chosen. Pressing G then builds the form and loads
    // the job in one go.
    w.LoadItemFromOutside(QStringLiteral("ArchivedWip"), 2, ArchivedFromJob(archived));
    key(w, Qt::Key_G);
    EXPECT_EQ(box(w, 1), QStringLiteral("ASH, TOM"));
    EXPECT_EQ(w.JobSource, QStringLiteral("ArchivedWip"));

    // A layout that ends inside its parts section.
    write(t.invcClmsFolder() + QStringLiteral("/Inv10003.Gen"),
          "TextBoxes-Plain 2\r\nX\r\nY\r\nTextBoxes-MultiLine 0\r\nTextBoxes-Parts 3\r\nP0\r\n");
    // Two dialogs are expected in this order: the offer, answered with the saved layout, then the
    // message that the layout is defective.
    t.dialogs.answerOption(1, QStringLiteral("One or more layouts"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, there's a defect in the layout file for this item."));
    QTest::mouseClick(w.cmdLoadItem, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The gathered name and not X or Y: what was read before the break must not stay in the boxes.
    EXPECT_EQ(box(w, 1), QStringLiteral("ASH, TOM"));
    EXPECT_EQ(w.JobSource, QStringLiteral("ArchivedWip"));
    EXPECT_EQ(w.JobRecordNumber, 2);
    EXPECT_EQ(w.caption(), QStringLiteral("Editing freshly gathered data . . ."));
}

// One step of the gathering is made to fail in order to see that boxes filled by other steps still
// get their values.
TEST_F(LoadItem, AFailingStepIsToldAndTheLaterStepsStillFill)
{
    JobRecord recorded = job(10001, QStringLiteral("STONE, JIM"));
    // This line says the sale is in the journal, which is what makes the gathering look for the
    // journal entry.
    recorded.History += LineEnd + QStringLiteral("4/14/26 8:00: OF rcrdd paid cmpltn in SlsJrnl, ttl $95.40");
    putJobs({recorded});
    SalesJournalEntry damaged;
    damaged.InvoiceNumber = 10001;
    // A total that is not a number makes the journal step fail with error 6 at point 12.
    damaged.TotalSale = std::numeric_limits<float>::quiet_NaN();
    write(s.paths.SlsJrnlPath, damaged.toRecord());
    write(s.paths.GenericFrmPath, claimForm().bytes());

    frmPrintClaims& w = open();
    key(w, Qt::Key_G);
    t.dialogs.answer(Answer::Ok,
                     QStringLiteral("Encountered error # 6 at Point 12 in the 'GetVariablesAndLoadToForm' procedure."));
    loadTyped(w, QStringLiteral("10001"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Finished Forms, Loading Data Context"));
    EXPECT_EQ(box(w, 2), QStringLiteral("STONE, JIM"));
    // The total that could not be used leaves the zero text, not a stray value.
    EXPECT_EQ(box(w, 4), QStringLiteral("0.00"));
    // The day 4/14 stands only in the history's journal line, since this job has no visit.
    EXPECT_EQ(box(w, 10), QStringLiteral("04/14/26"));
    EXPECT_TRUE(w.AlreadyRecordedToJournal);
    EXPECT_FALSE(w.RecordedTotalsWarning);
}

// Goes through the object the job windows use, not straight to the form, to show that it creates,
// shows and fills the window.
TEST_F(LoadItem, AHandOverThroughTheFormRequestsOpensTheWindowOnItsJob)
{
    putJobs({job(10001, QStringLiteral("STONE, JIM")), job(10002, QStringLiteral("JONES, AMY"))});
    write(s.paths.GenericFrmPath, smallForm().bytes());
    ProgramFormRequests requests(*main);
    requests.loadFinishedForm(s, QStringLiteral("CurrentWip"), 2, job(10002, QStringLiteral("JONES, AMY")));
    frmPrintClaims* w = form();
    // Fatal, because the pointer is used on the next lines.
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->cmdExit->hasFocus());
    EXPECT_EQ(w->txtInvTrgt->text(), QStringLiteral("10002"));
    // The number is already in the box, so choosing the type is enough; no Enter is pressed.
    key(*w, Qt::Key_G);
    EXPECT_EQ(box(*w, 1), QStringLiteral("JONES, AMY"));
    EXPECT_EQ(w->JobRecordNumber, 2);
}

// A handed-over job belongs to its own invoice number: another number typed before the
// first load is looked for by that number, and the handed-over job never shows under it.
TEST_F(LoadItem, AnotherNumberTypedAfterAHandOverGathersItsOwnJob)
{
    putJobs({job(10001, QStringLiteral("STONE, JIM")), job(10002, QStringLiteral("JONES, AMY"))});
    write(s.paths.GenericFrmPath, smallForm().bytes());
    frmPrintClaims& w = PrintClaimsFormOf(*main, s);
    // Same invoice as record 1 but another name, so the box shows whether the handed-over copy or
    // the stored record was used. The copy serves the first load and no later one.
    JobRecord handed = job(10001, QStringLiteral("HANDED OVER"));
    w.LoadItemFromOutside(QStringLiteral("CurrentWip"), 1, handed);
    key(w, Qt::Key_G);
    EXPECT_EQ(box(w, 1), QStringLiteral("HANDED OVER"));

    // The same job loaded again is read afresh from its record.
    QTest::mouseClick(w.cmdLoadItem, Qt::LeftButton);
    EXPECT_EQ(box(w, 1), QStringLiteral("STONE, JIM"));

    // Handed over again because the copy was used up by the first load. The typed number must now
    // win over it.
    w.LoadItemFromOutside(QStringLiteral("CurrentWip"), 1, handed);
    loadTyped(w, QStringLiteral("10002"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(box(w, 0), QStringLiteral("10002"));
    EXPECT_EQ(box(w, 1), QStringLiteral("JONES, AMY"));
    EXPECT_EQ(w.JobRecordNumber, 2);
}

} // namespace
} // namespace wf
