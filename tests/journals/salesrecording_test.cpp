// Recording a sales entry session: the journal records, the text export, the
// receivable of an abbreviated pay code 3 entry, the jobs' history lines and status,
// the gathered receivables, each step once however often the recording runs, and a
// failure part-way that the next recording finishes.

#include "journals/salesrecording.h"

#include "core/filefaults.h"
#include "core/filelock.h"
#include "files/departments.h"
#include "journals/arinput.h"
#include "journals/receivables.h"
#include "journals/receivables_fixture.h"
#include "journals/salesentrylines_fixture.h"
#include "support/failing_server.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using namespace test;

SalesSessionLine line(const QString& tech, const QString& name, qint32 invoice, double merch, double labour,
                      double total, qint16 payCode, const QString& zip = QStringLiteral("12345"))
{
    SalesSessionLine l;
    l.recordNumber = 1;
    l.date = QStringLiteral("121626");
    l.technician = tech;
    l.customerName = name;
    l.invoice = invoice;
    l.merchandise = Currency::fromDouble(merch);
    l.labour = Currency::fromDouble(labour);
    l.total = Currency::fromDouble(total);
    l.payCode = payCode;
    l.zipCode = zip;
    return l;
}

AccountsReceivableRecord receivable(qint32 invoice, float total)
{
    AccountsReceivableRecord r;
    r.InvDate = QStringLiteral("120126");
    r.InvNmbr = invoice;
    r.TtlSld = total;
    r.Name = QStringLiteral("Okafor, Ada");
    r.Tech = QStringLiteral("AB");
    r.LaborSld = total;
    return r;
}

class SalesRecording : public SalesEntryFixture {
protected:
    SalesRecording()
    {
        t.writeFile(s.paths.SlsJrnlPath, QByteArray());
        writeJobs({Job(20101), Job(20102)});
    }
    JobRecord job(int slot) const
    {
        return JobRecord::fromRecord(t.readFile(s.paths.WipFilePath).mid((slot - 1) * JobRecord::Length, JobRecord::Length));
    }
    QString exportText() const { return QString::fromLatin1(t.readFile(SalesExportPath(s))); }
    SalesRecordingResult record(QList<SalesSessionLine>& lines, ArSessionList* gathered = nullptr, bool user = true)
    {
        SalesRecordingContext context;
        context.userEntered = user;
        context.receivables = gathered;
        return RecordSalesEntries(s, lines, context);
    }
};

// A session of each kind of line, the export on and sales departmentalized: the
// journal holds the records as laid out (the 14-character name cut to 10), the export
// its header and a row each (the whole name), the current jobs their history lines and
// status 8, the archived job's line nothing, the abbreviated pay code 3 entry's
// receivable its paid-to-date, and the gathered receivable is appended. Recording the
// same session again writes nothing more.
TEST_F(SalesRecording, EachKindOfLineAndWhatItImplies)
{
    s.net.AllowDivergentSalesTax = true;
    s.net.Departmentalize = true;
    DepartmentAssignment kitchen{20101, QStringLiteral("KITCHEN")};
    t.writeFile(s.paths.DeptAsndPath, kitchen.toRecord());
    t.writeFile(s.paths.DeptListPath, QByteArray());
    t.writeFile(s.paths.ARFilePath, receivable(20050, 64.8f).toRecord());

    QList<SalesSessionLine> lines = {
        line("AB", "Smithers", 20101, 50, 50, 108, 1),
        line("AB", "Smithers", 20102, 10, 0, 10.8, 2),
        line("OF", "Abernathy-Cole", 0, 0, 0, 15, 5, QStringLiteral("     ")),
        line("AB", "Okafor", 20050, 0, 64.8, 64.8, 3),
        line("AB", "Quist", 20099, 20, 0, 21.6, 1),
    };
    lines[3].receivableRecord = 1;
    lines[4].archivedJob = true;
    ArSessionList gathered;
    gathered.add(receivable(20102, 10.8f));

    ASSERT_EQ(record(lines, &gathered), SalesRecordingResult::Recorded);
    EXPECT_EQ(t.dialogs.pending(), 0);
    const QByteArray journal = JoinedRecords({
        HandSalesEntry("121626", "AB", "Smithers", 20101, 50, 0, 0, 50, 108, 1),
        HandSalesEntry("121626", "AB", "Smithers", 20102, 10, 0, 0, 0, 10.8f, 2),
        HandSalesEntry("121626", "OF", "Abernathy-", 0, 0, 0, 0, 0, 15, 5),
        HandSalesEntry("121626", "AB", "Okafor", 20050, 0, 0, 0, 64.8f, 64.8f, 3),
        HandSalesEntry("121626", "AB", "Quist", 20099, 20, 0, 0, 0, 21.6f, 1),
    });
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), journal);
    EXPECT_EQ(exportText(),
              "DateRecorded, Technician, CustomerName, InvoiceNumber, MerchandiseSold, PartsSold, SCallSold, "
              "LaborSold, ImpliedTax, TotalSale, PayCode, Department, ZipCode\r\n"
              "\"121626\",\"AB\",\"Smithers\",20101,50,0,0,50,8,108,1,\"KITCHEN\",\"12345\"\r\n"
              "\"121626\",\"AB\",\"Smithers\",20102,10,0,0,0,0.8000002,10.8,2,\"None Fnd\",\"12345\"\r\n"
              "\"121626\",\"OF\",\"Abernathy-Cole\",0,0,0,0,0,15,15,5,\"None Fnd\",\"     \"\r\n"
              "\"121626\",\"AB\",\"Okafor\",20050,0,0,0,64.8,0,64.8,3,\"None Fnd\",\"12345\"\r\n"
              "\"121626\",\"AB\",\"Quist\",20099,20,0,0,0,1.6000004,21.6,1,\"None Fnd\",\"12345\"\r\n");
    EXPECT_EQ(ReceivableCount(s), 2);
    EXPECT_EQ(ReadReceivable(s, 1).PdToDt, 64.8f);
    EXPECT_EQ(ReadReceivable(s, 2).InvNmbr, 20102);
    EXPECT_EQ(job(1).Status, RecordedToSalesJournal);
    EXPECT_TRUE(job(1).History.trimmed().endsWith(QStringLiteral("OF: rcrdd paid cmpltn in SlsJrnl, ttl $108.00")))
        << job(1).History.toStdString();
    EXPECT_EQ(job(2).Status, RecordedToSalesJournal);
    EXPECT_TRUE(job(2).History.trimmed().endsWith(QStringLiteral("OF: rcrdd blld cmpltn in SlsJrnl, ttl $10.80")));

    const QByteArray jobs = t.readFile(s.paths.WipFilePath);
    const QString exported = exportText();
    ASSERT_EQ(record(lines, &gathered), SalesRecordingResult::Recorded);
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), journal);
    EXPECT_EQ(exportText(), exported);
    EXPECT_EQ(t.readFile(s.paths.WipFilePath), jobs);
    EXPECT_EQ(ReceivableCount(s), 2);
}

// The export: absent while divergent tax is off; made with its header on the first
// recording (even of no line); later recordings add rows only; "n/a" while sales are
// not departmentalized.
TEST_F(SalesRecording, TheExportIsWrittenOnlyWhileDivergentTaxIsAllowed)
{
    QList<SalesSessionLine> first = {line("AB", "Smithers", 20101, 50, 50, 108, 1)};
    ASSERT_EQ(record(first), SalesRecordingResult::Recorded);
    EXPECT_FALSE(QFile::exists(SalesExportPath(s)));

    s.net.AllowDivergentSalesTax = true;
    QList<SalesSessionLine> none;
    ASSERT_EQ(record(none), SalesRecordingResult::Recorded);
    EXPECT_EQ(exportText(), SalesExportHeader() + "\r\n");

    QList<SalesSessionLine> second = {line("AB", "Smithers", 20102, 10, 0, 10, 2)};
    ASSERT_EQ(record(second), SalesRecordingResult::Recorded);
    QList<SalesSessionLine> third = {line("OF", "Say \"Hi\"", 0, 0, 0, 5, 5)};
    ASSERT_EQ(record(third), SalesRecordingResult::Recorded);
    EXPECT_EQ(exportText(), SalesExportHeader() +
                                "\r\n\"121626\",\"AB\",\"Smithers\",20102,10,0,0,0,0,10,2,\"n/a\",\"12345\"\r\n"
                                "\"121626\",\"OF\",\"Say \"\"Hi\"\"\",0,0,0,0,0,5,5,5,\"n/a\",\"12345\"\r\n");

    // A row cut short by a station stopped mid-write is ended before the next rows.
    t.writeFile(SalesExportPath(s), (SalesExportHeader() + QStringLiteral("\r\n\"1216")).toLatin1());
    QList<SalesSessionLine> fourth = {line("OF", "Lamb", 0, 0, 0, 5, 5)};
    ASSERT_EQ(record(fourth), SalesRecordingResult::Recorded);
    EXPECT_EQ(exportText(), SalesExportHeader() +
                                "\r\n\"1216\r\n\"121626\",\"OF\",\"Lamb\",0,0,0,0,0,5,5,5,\"n/a\",\"12345\"\r\n");
}

// The export out of reach at its look and back by the append: the write fails (told,
// the line kept to be recorded) rather than taking the export for a new one, whose
// header landed in the middle of the rows; the next recording appends the rows once.
TEST_F(SalesRecording, AnExportOutOfReachAtTheLookGetsNoSecondHeader)
{
    s.net.AllowDivergentSalesTax = true;
    const QString head = SalesExportHeader() + QStringLiteral("\r\n");
    t.writeFile(SalesExportPath(s), head.toLatin1());
    test::FailingServer server(t.netDataFolder());
    bool looked = false;
    server.downFor = [&](FileCall call, const QString& path) {
        if (call != FileCall::Look || !path.endsWith(QLatin1String("SlsJrnl.str"), Qt::CaseInsensitive) || looked)
            return false;
        return looked = true;
    };
    QList<SalesSessionLine> lines = {line("AB", "Smithers", 20102, 10, 0, 10, 2)};
    t.dialogs.answer(Answer::Ok, QStringLiteral("Device I/O error"));
    EXPECT_EQ(record(lines), SalesRecordingResult::Stopped);
    EXPECT_EQ(exportText(), head);
    EXPECT_EQ(t.dialogs.pending(), 0);

    ASSERT_EQ(record(lines), SalesRecordingResult::Recorded);
    EXPECT_EQ(exportText(), head + "\"121626\",\"AB\",\"Smithers\",20102,10,0,0,0,0,10,2,\"n/a\",\"12345\"\r\n");
    EXPECT_EQ(SalesJournalCount(s), 1);
}

// The abbreviated pay code 3 entry's receivable: set only when the user entered the
// line and the record still carries the invoice (told otherwise, the line recorded).
TEST_F(SalesRecording, TheReceivableIsPaidOnlyWhileItStillCarriesTheInvoice)
{
    struct Case {
        const char* what;
        qint32 onFile;
        bool user;
        float paid;
        bool told;
    };
    const Case cases[] = {
        {"entered by the user", 20050, true, 64.8f, false},
        {"entered by a driving window", 20050, false, 0, false},
        {"record since taken by another invoice", 20777, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.writeFile(s.paths.SlsJrnlPath, QByteArray());
        t.writeFile(s.paths.ARFilePath, receivable(c.onFile, 64.8f).toRecord());
        QList<SalesSessionLine> lines = {line("AB", "Okafor", 20050, 0, 64.8, 64.8, 3)};
        lines[0].receivableRecord = 1;
        if (c.told)
            t.dialogs.answer(Answer::Ok, QStringLiteral("no longer holds invoice # 20050"));
        ASSERT_EQ(record(lines, nullptr, c.user), SalesRecordingResult::Recorded);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(ReadReceivable(s, 1).PdToDt, c.paid);
        EXPECT_EQ(ReadReceivable(s, 1).InvNmbr, c.onFile);
        EXPECT_EQ(SalesJournalCount(s), 1);
    }
}

// Another station holds ARFile while the second of three lines pays its receivable:
// the first line is fully recorded, the second written to the journal and stopped,
// told with the file's name; the third waits, and so does the gathered receivable.
// The next recording finishes the second and writes the third, each once.
TEST_F(SalesRecording, AFailureAtTheSecondLineIsFinishedByTheNextRecording)
{
    t.writeFile(s.paths.ARFilePath, receivable(20050, 64.8f).toRecord());
    QList<SalesSessionLine> lines = {
        line("AB", "Smithers", 20101, 50, 50, 108, 1),
        line("AB", "Okafor", 20050, 0, 64.8, 64.8, 3),
        line("AB", "Smithers", 20102, 10, 0, 10, 2),
    };
    lines[1].receivableRecord = 1;
    ArSessionList gathered;
    gathered.add(receivable(20102, 10));
    {
        TestStation other(t);
        ExclusiveWriteSection busy(other.station(), other.station().paths.ARFilePath);
        t.dialogs.answer(Answer::Ok, s.paths.ARFilePath);
        EXPECT_EQ(record(lines, &gathered), SalesRecordingResult::Stopped);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String("invoice # 20050")));
        EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String("2 of the session's entries")))
            << t.dialogs.lastText().toStdString();
    }
    EXPECT_EQ(SalesJournalCount(s), 2);
    EXPECT_EQ(lines[0].recordedStage, FullyRecorded);
    EXPECT_EQ(lines[1].recordedStage, ExportWritten);
    EXPECT_EQ(lines[2].recordedStage, NotRecorded);
    EXPECT_EQ(ReceivableCount(s), 1);
    EXPECT_EQ(job(2).Status, Completed);

    ASSERT_EQ(record(lines, &gathered), SalesRecordingResult::Recorded);
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath),
              JoinedRecords({HandSalesEntry("121626", "AB", "Smithers", 20101, 50, 0, 0, 50, 108, 1),
                             HandSalesEntry("121626", "AB", "Okafor", 20050, 0, 0, 0, 64.8f, 64.8f, 3),
                             HandSalesEntry("121626", "AB", "Smithers", 20102, 10, 0, 0, 0, 10, 2)}));
    EXPECT_EQ(ReadReceivable(s, 1).PdToDt, 64.8f);
    EXPECT_EQ(ReceivableCount(s), 2);
    EXPECT_EQ(job(1).History.count(QStringLiteral("rcrdd paid cmpltn")), 1);
    EXPECT_EQ(job(2).Status, RecordedToSalesJournal);
}

TEST_F(SalesRecording, NothingIsRecordedWhileTheDemonstrationRuns)
{
    s.net.AllowDivergentSalesTax = true;
    QList<SalesSessionLine> lines = {line("AB", "Smithers", 20101, 50, 50, 108, 1)};
    ArSessionList gathered;
    gathered.add(receivable(20101, 108));
    SalesRecordingContext context;
    context.demoRunning = true;
    context.receivables = &gathered;
    const QByteArray jobs = t.readFile(s.paths.WipFilePath);
    EXPECT_EQ(RecordSalesEntries(s, lines, context), SalesRecordingResult::Skipped);
    EXPECT_EQ(SalesJournalCount(s), 0);
    EXPECT_FALSE(QFile::exists(SalesExportPath(s)));
    EXPECT_EQ(t.readFile(s.paths.WipFilePath), jobs);
    EXPECT_EQ(gathered.unrecorded(), 1);
}

} // namespace
} // namespace wf
