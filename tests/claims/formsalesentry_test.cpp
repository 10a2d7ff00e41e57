// Recording a finished form's job to the sales journal: the question in an "ostra"
// installation only, the 44-byte entry and the job's history line and status, what
// asks nothing, the answers and the printer declined, two stations at once and a
// journal that cannot be written.

#include "printclaims_fixture.h"

#include "claims/formsalesentry.h"
#include "core/filelock.h"
#include "files/jobrecord.h"
#include "files/salesjournal.h"
#include "platform/dialogs.h"
#include "shell/printer_answers.h"

#include <QLineEdit>
#include <QPushButton>

namespace wf {
namespace {
// Its own namespace: the claims tests build as one source, beside helpers of the same names.
namespace salerecording {

using test::Definition;
using test::PrinterAnswers;
using test::PrintClaimsWindow;
using test::TestStation;

// The two-station test compares this text whole with what the dialog shows, so the wording here
// must match the program's letter for letter.
const QString Question = QStringLiteral("Shall we automatically record this to the SalesJournal (and as a billed job)?");

// The status of 3 is an arbitrary starting point for the tests: a refused or failed recording must
// leave it at 3. The history already holds one line, so the mark has to be added behind existing
// text.
JobRecord job(qint32 invoice, const QString& name, qint16 status = 3)
{
    JobRecord j;
    j.InvoiceNumber = invoice;
    // Counted in days from 30 December 1899 this is 13 April 2026 at 9:00, the same moment as the
    // history line. The journal entry below is dated 041526, so its date cannot have come from
    // this field.
    j.OriginDate = 46125.375;
    j.CustomerName = name;
    j.Status = status;
    j.History = QStringLiteral("4/13/26 9:00 OF: Job created");
    return j;
}

void putJobs(Station& s, const QList<JobRecord>& jobs)
{
    s.catalogue.OpenJobsCurrentFile(false);
    // Record slots count from 1, so jobs[0] lands in slot 1, which is the slot storedJob reads
    // back in these tests.
    for (int n = 0; n < jobs.size(); ++n)
        WriteJobRecord(s.catalogue, n + 1, jobs[n]);
    s.catalogue.CloseJobsCurrentFile();
}

JobRecord storedJob(Station& s, qint64 slot)
{
    // The open object lives until the return value has been read, so the record is fetched from
    // the file and not from anything a window still holds.
    JobsCurrentReadOpen open(s.catalogue);
    return ReadJobRecord(s.catalogue, slot);
}

// The tests read an empty result as nothing recorded, and a result of one or two entry lengths as
// that many appended entries.
QByteArray journal(const TestStation& t, Station& s)
{
    return t.readFile(s.paths.SlsJrnlPath);
}

// Only the total is set among the amounts, which is enough to tell two entries apart: the stations
// below use 60 and 75.
FormSale saleOf(qint32 invoice, double total)
{
    FormSale sale;
    sale.JobSource = QStringLiteral("CurrentWip");
    sale.InvoiceNumber = invoice;
    sale.Total = total;
    return sale;
}

class FormSaleWindow : public PrintClaimsWindow {
protected:
    // The installation code is set before a test opens its window. Under another code, such as
    // "TEST" in the table below, the question is not asked at all.
    FormSaleWindow() { s.MapSetCode = QStringLiteral("ostra"); }

    // The amounts' boxes: the parts, service call and labour summed into the total, the
    // merchandise beside them when the form has such a box.
    static Definition amountsForm(bool merchandiseBox)
    {
        // The tests type into boxes by their place in this list: 2 is PartsSold, 3 SCallSold, 4
        // LaborSold, 5 TotalSale and 6 MerchSold. MerchSold stands last so that dropping it, which
        // makes 6 plain boxes instead of 7, moves no other index.
        Definition d;
        const QStringList tags = {"InvNmbr", "CstmrNm", "PartsSold", "SCallSold", "LaborSold", "TotalSale", "MerchSold"};
        d.plain = int(tags.size()) - (merchandiseBox ? 0 : 1);
        for (int i = 0; i < d.plain; ++i)
            d.box(tags[i], i, 16777215, 300 * i);
        return d;
    }
    frmPrintClaims& loaded(const JobRecord& j, bool merchandiseBox = true)
    {
        // The job must be in slot 1 because the window is handed record number 1, and the
        // definition must be on disk before G chooses the Generic form and builds it.
        putJobs(s, {j});
        write(s.paths.GenericFrmPath, amountsForm(merchandiseBox).bytes());
        frmPrintClaims& w = open();
        w.LoadItemFromOutside(QStringLiteral("CurrentWip"), 1, JobPrintSource(j));
        key(w, Qt::Key_G);
        return w;
    }
    void type(frmPrintClaims& w, int box, const QString& text)
    {
        w.txtBox[box]->setFocus();
        // Selecting everything first makes the typed text replace what the box holds instead of
        // being added to it.
        w.txtBox[box]->selectAll();
        QTest::keyClicks(w.txtBox[box], text);
        QApplication::processEvents();
    }
    void pressPrint(frmPrintClaims& w, PrinterAnswers::Choice choice)
    {
        PrinterAnswers answers({choice});
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        QApplication::processEvents();
        // An answer left over would mean the printer box never came up, so this also proves that
        // printing went on after the sales question.
        EXPECT_EQ(answers.pending(), 0);
    }
};

TEST_F(FormSaleWindow, YesAppendsTheEntryAndMarksTheJobOnce)
{
    frmPrintClaims& w = loaded(job(2109, QStringLiteral("WINTERBOTTOM, ANN")));
    ASSERT_TRUE(w.cmdPrint->isVisible());
    // Merchandise goes in first and stays out of the sum: 1,000.00 + 150 + 100 gives 1,250.00,
    // without the 20.50. The parts amount also shows that a typed thousands comma is accepted.
    type(w, 6, QStringLiteral("20.50"));
    type(w, 2, QStringLiteral("1,000.00"));
    type(w, 3, QStringLiteral("150"));
    type(w, 4, QStringLiteral("100"));
    ASSERT_EQ(w.txtBox[5]->text(), QStringLiteral("1,250.00"));

    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    t.dialogs.answer(Answer::Yes, Question);
    pressPrint(w, PrinterAnswers::Okay);
    EXPECT_EQ(t.dialogs.pending(), 0);
    const DialogRequest& asked = t.dialogs.transcript().last();
    EXPECT_EQ(asked.title, QStringLiteral("Auto-record to Sales?"));
    EXPECT_EQ(asked.buttons, Buttons::YesNo);
    EXPECT_EQ(asked.icon, Icon::None);

    // The record written out by hand: "041526", "XX", the short name cut to 10, invoice
    // 2109, merchandise 20.5, parts 1000, service call 150, labour 100, total 1250, billed.
    const QByteArray expected = QByteArray("041526XXWINTERBOTT") +
                                QByteArray::fromHex("3d080000" "0000a441" "00007a44" "00001643" "0000c842"
                                                    "00409c44" "0200");
    // 18 characters, six four-byte values and a two-byte flag make 18 + 24 + 2 = 44. Numbers are
    // stored low byte first, so 3d 08 00 00 is hex 83d, or 2109. Checking the length first catches
    // a slip in the handwritten bytes before they are compared.
    ASSERT_EQ(expected.size(), SalesJournalEntry::Length);
    EXPECT_EQ(journal(t, s).toHex(), expected.toHex());
    const JobRecord marked = storedJob(s, 1);
    EXPECT_EQ(marked.Status, RecordedToSalesJournal);
    EXPECT_TRUE(marked.History.trimmed().endsWith(QStringLiteral(": auto-rcrdd cmpltn in SlsJrnl, ttl $1,250.00")))
        << marked.History.toStdString();
    // Through the main window, which keeps the jobs window's edits.
    EXPECT_TRUE(recorder->requests.contains(
        QStringLiteral("history line for job 2109 auto-rcrdd cmpltn in SlsJrnl, ttl $1,250.00 / status 8")))
        << qPrintable(recorder->requests.join(QLatin1Char('\n')));
    EXPECT_EQ(t.printing.documents().size(), 1);

    // Printed again, the job's status 8 keeps the question away.
    pressPrint(w, PrinterAnswers::Okay);
    // No answer was queued for this second printing, and the file is still one entry long.
    EXPECT_EQ(journal(t, s).size(), SalesJournalEntry::Length);
    EXPECT_EQ(t.printing.documents().size(), 2);
}

TEST_F(FormSaleWindow, NoWritesNothingAndAYesKeepsItsEntryWhenThePrinterIsDeclined)
{
    // A form without a merchandise box records 0 for it.
    frmPrintClaims& w = loaded(job(2111, QStringLiteral("LIND, KARIN")), false);
    type(w, 2, QStringLiteral("40"));
    t.dialogs.answer(Answer::No, Question);
    pressPrint(w, PrinterAnswers::Okay);
    EXPECT_TRUE(journal(t, s).isEmpty());
    EXPECT_EQ(storedJob(s, 1).Status, 3);
    EXPECT_EQ(t.printing.documents().size(), 1);

    t.dialogs.answer(Answer::Yes, Question);
    // The sales question comes before the printer box, so a Yes is already written when the
    // printer is declined: the document count stays at 1 while the journal gains its entry.
    pressPrint(w, PrinterAnswers::Cancel);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.printing.documents().size(), 1);
    // This stops the test before a short or empty file is decoded as a record.
    ASSERT_EQ(journal(t, s).size(), SalesJournalEntry::Length);
    const SalesJournalEntry entry = SalesJournalEntry::fromRecord(journal(t, s));
    EXPECT_EQ(entry.CustomerName, QStringLiteral("LIND      "));  // padded to its 10
    EXPECT_EQ(entry.MerchandiseSold, 0);
    EXPECT_EQ(entry.PartsSold, 40);
    EXPECT_EQ(entry.TotalSale, 40);
    EXPECT_EQ(storedJob(s, 1).Status, RecordedToSalesJournal);
}

// What is offered, by the installation, the item's source and the job's state; the
// question, when it comes, is answered No.
TEST(FormSaleOffer, AsksOnlyForAJobInProgressNotYetRecorded)
{
    // Each row after the first two breaks one condition: the installation, the source, the sale's
    // own flag, the stored status, or the existence of the job. The flag and the status are
    // separate guards, and either one is enough to keep the question away.
    struct Case {
        const char* mapSetCode;
        const char* source;
        bool alreadyRecorded;
        qint16 status;
        qint32 invoice;
        FormSaleOutcome outcome;
    } cases[] = {
        {"ostra", "CurrentWip", false, 3, 2109, FormSaleOutcome::Declined},
        {"OSTRA", "", false, 3, 2109, FormSaleOutcome::Declined},  // a saved layout's item
        {"TEST", "CurrentWip", false, 3, 2109, FormSaleOutcome::NotOffered},
        {"ostra", "archivedwip", false, 3, 2109, FormSaleOutcome::NotOffered},
        {"ostra", "CurrentWip", true, 3, 2109, FormSaleOutcome::NotOffered},
        {"ostra", "CurrentWip", false, RecordedToSalesJournal, 2109, FormSaleOutcome::NotOffered},
        {"ostra", "", false, 3, 5555, FormSaleOutcome::NotOffered},  // no such job
    };
    for (const Case& c : cases) {
        // A fresh station for each case keeps one row's journal and job out of the next.
        TestStation t;
        Station& s = t.station();
        s.MapSetCode = QString::fromLatin1(c.mapSetCode);
        putJobs(s, {job(2109, QStringLiteral("STONE, JIM"), c.status)});
        FormSale sale = saleOf(c.invoice, 80);
        sale.JobSource = QString::fromLatin1(c.source);
        sale.AlreadyRecordedToJournal = c.alreadyRecorded;
        // An answer is queued only where the question is due. A missing question then shows as a
        // pending answer, and an unwanted one as a transcript that is too long.
        if (c.outcome == FormSaleOutcome::Declined)
            t.dialogs.answer(Answer::No, Question);
        EXPECT_EQ(RecordFormSale(s, sale), c.outcome) << c.mapSetCode << " " << c.source << " " << c.invoice;
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(t.dialogs.transcript().size(), c.outcome == FormSaleOutcome::Declined ? 1 : 0);
        EXPECT_TRUE(journal(t, s).isEmpty());
        EXPECT_EQ(storedJob(s, 1).Status, c.status);
    }
}

// Two stations record while the first one's question stands open: two jobs give two
// entries, one job is recorded once.
TEST(FormSaleStations, RecordingAtOnceKeepsEachEntryAndRecordsAJobOnce)
{
    for (const bool sameJob : {false, true}) {
        TestStation t;
        // The second station is built on the first, so both work on the same job file and journal.
        TestStation other(t);
        Station& s = t.station();
        Station& o = other.station();
        s.MapSetCode = o.MapSetCode = QStringLiteral("ostra");
        putJobs(s, {job(2109, QStringLiteral("STONE, JIM")), job(2111, QStringLiteral("ASH, TOM"))});
        const qint32 otherInvoice = sameJob ? 2109 : 2111;
        FormSaleOutcome otherOutcome = FormSaleOutcome::NotOffered;
        other.dialogs.answer(Answer::Yes, Question);
        // The other station's whole recording runs inside the first one's open question. When the
        // first gets its Yes, the other's entry is already in the journal and its job already
        // marked, so what the first knew before asking is out of date.
        t.dialogs.setFallback([&](const DialogRequest& request) {
            EXPECT_EQ(request.text, Question);
            otherOutcome = RecordFormSale(o, saleOf(otherInvoice, 75));
            return DialogReply{int(Answer::Yes), QString(), true};
        });
        const FormSaleOutcome outcome = RecordFormSale(s, saleOf(2109, 60));
        EXPECT_EQ(otherOutcome, FormSaleOutcome::Recorded);
        // For the same job the first station must look at the job again after the Yes. It finds
        // the job recorded and reports NotOffered, although its user was asked.
        EXPECT_EQ(outcome, sameJob ? FormSaleOutcome::NotOffered : FormSaleOutcome::Recorded);

        const QByteArray bytes = journal(t, s);
        ASSERT_EQ(bytes.size(), (sameJob ? 1 : 2) * SalesJournalEntry::Length);
        const SalesJournalEntry first = SalesJournalEntry::fromRecord(bytes.left(SalesJournalEntry::Length));
        // The entry of 75 comes first in the file, because that station finished while the other
        // was still waiting; the 60 is appended behind it.
        EXPECT_EQ(std::pair(first.InvoiceNumber, first.TotalSale), std::pair(otherInvoice, 75.0f));
        if (!sameJob) {
            const SalesJournalEntry second = SalesJournalEntry::fromRecord(bytes.mid(SalesJournalEntry::Length));
            EXPECT_EQ(std::pair(second.InvoiceNumber, second.TotalSale), std::pair(2109, 60.0f));
        }
        EXPECT_EQ(storedJob(s, 1).Status, RecordedToSalesJournal);
        EXPECT_EQ(storedJob(s, 1).History.count(QStringLiteral("auto-rcrdd")), 1);
    }
}

TEST(FormSaleFailure, AJournalThatCannotBeWrittenIsToldAndTheJobIsLeft)
{
    TestStation t;
    TestStation other(t);
    Station& s = t.station();
    s.MapSetCode = QStringLiteral("ostra");
    putJobs(s, {job(2109, QStringLiteral("STONE, JIM"))});
    // The other station holds the journal for writing until the test ends, so the append cannot
    // get through.
    ExclusiveWriteSection held(other.station(), s.paths.SlsJrnlPath);
    t.dialogs.answer(Answer::Yes, Question);
    // The answers are used in order: first the question, then the message that names the journal.
    t.dialogs.answer(Answer::Ok, QStringLiteral("SlsJrnl"));
    EXPECT_EQ(RecordFormSale(s, saleOf(2109, 60)), FormSaleOutcome::JournalFailed);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(journal(t, s).isEmpty());
    const JobRecord left = storedJob(s, 1);
    // The job is marked only once its entry is in the journal. After a failure it keeps status 3,
    // so the sale can be offered again.
    EXPECT_EQ(left.Status, 3);
    EXPECT_FALSE(left.History.contains(QStringLiteral("auto-rcrdd")));
}

} // namespace salerecording
} // namespace
} // namespace wf
