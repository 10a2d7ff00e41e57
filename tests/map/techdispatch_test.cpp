/*
 * Runs the dispatch map window of a test station through whole dispatches and checks what comes
 * out: printed sheets, page and export files, the clipboard and the mark bytes in the day's
 * schedule file. A test writes the day's lines, and job records where it needs them, then opens
 * the map, queues answers for the coming dialogs and last of all clicks or presses a key. The
 * answers have to be queued first, because the dialogs come up while that click or key press is
 * still being handled. One test needs no window and fills a roster by hand.
 */
#include "core/station.h"
#include "files/jobrecord.h"
#include "map/techdispatch.h"
#include "map/ui/frmmap.h"
#include "platform/ui/printing.h"
#include "schedule/schedule_test_fixture.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/frmsetprinter.h"
#include "files/stafftables.h"
#include "support/test_station.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;
namespace st = wf::schedtest;

namespace {

const QDate DispatchDay(2026, 3, 4);  // a Wednesday
// The mark a schedule line carries once it is checked off as dispatched. The cast is needed
// because 0xD6 lies above the range of a signed char.
const char DispatchedByte = char(0xD6);

// Gives an empty array when the sample cannot be opened; SetUp then writes an empty map file.
QByteArray dispatchSampleMap()
{
    QFile file(QStringLiteral(WF_SAMPLE_DIR "/SAMPLE.map"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds to the basic job the values that the clipboard test looks for at the start and the end of
// its text. The appointment is the same as the one line() puts on the schedule.
JobRecord dispatchJob(qint32 invoice)
{
    JobRecord j = st::makeJob(invoice);
    j.CustomerAddress = QStringLiteral("12 Elm St");
    j.CustomerCity = QStringLiteral("Quarry Mills");
    j.CustomerTel1 = QStringLiteral("555-0101");
    j.Make = QStringLiteral("Acme");
    j.ItemType = QStringLiteral("Washer");
    j.Description = QStringLiteral("Leaks");
    j.Appointment = QStringLiteral("3/4 WED 8-11");
    return j;
}

// Prints into a PDF file whatever printer is chosen, so the sheets can be looked at.
class PdfPrinting : public PrintService {
public:
    explicit PdfPrinting(QString path) : path_(std::move(path)) {}
    QStringList printerNames() const override { return {QStringLiteral("Office Laser")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Office Laser"); }
    // Drops the first and third strings and hands PrinterCanvas an empty name together with path_,
    // so the output goes to the file whichever printer the dialog returned.
    std::unique_ptr<Canvas> startDocument(const QString&, const QString& documentName, const QString&,
                                          const PageSetup& page) override
    {
        auto canvas = std::make_unique<PrinterCanvas>(QString(), documentName, path_, 1, page);
        // A canvas that did not open is reported to the caller as a null pointer.
        if (!canvas->isOpen())
            return nullptr;
        return canvas;
    }

private:
    QString path_;
};

// A map window over a day whose lines are listed per test, with the jobs of the given
// invoice numbers in JobsCurrent.
class TechDispatch : public ::testing::Test {
protected:
    TestStation t;
    // Bound to t's station, so t has to be declared before it: members are initialised in the
    // order of their declaration.
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    // Null until openMap has run. The fixture does not delete it.
    frmMap* map = nullptr;

    void SetUp() override
    {
        // The clock stands on the day the lines are written for, so the map's today and the 3/4
        // appointments agree.
        t.clock.setFixed(QDateTime(DispatchDay, QTime(9, 5)));
        writeTo(s.paths.MapFilePath, dispatchSampleMap());
        // The two names become columns 1 and 2. The second has no pager id, which the paging test
        // relies on.
        ASSERT_TRUE(FillTechList(s.techs, QStringLiteral("Rick Moreno 1 PG77, Lena Ortiz")));
        s.stations.StationInitials = QStringLiteral("AB");
    }
    // Takes the window down while the station it works on still exists.
    void TearDown() override { main.reset(); }

    // Replaces the whole file. A failed assertion here leaves this helper but not the calling
    // test, which goes on with the file as it is.
    static void writeTo(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // Builds one schedule line, by default not yet dispatched (a blank mark). The name follows
    // from the invoice: 1001 gives CUST1001, which the printed list and the export show as
    // Cust1001.
    static st::Line line(qint32 invoice, const char* tech, char mark = ' ')
    {
        st::Line l = st::job(invoice, "3/4 WED 8-11", tech, mark);
        l.name = "CUST" + QByteArray::number(invoice);
        l.page = "101";
        l.column = "B";
        l.row = "3";
        return l;
    }
    // Puts the records one after another in the order given, so the second line of the list is
    // roster entry 2 and the second byte of marks().
    void writeDay(const std::vector<st::Line>& lines)
    {
        QByteArray bytes;
        for (const st::Line& l : lines)
            bytes += st::recordOf(l);
        writeTo(s.paths.SchdListPath, bytes);
    }
    void writeJobs(const std::vector<qint32>& invoices)
    {
        // The file gets its full size in zero bytes first, 4096 for each job: three invoices make
        // 12288 bytes.
        writeTo(s.paths.WipFilePath, QByteArray(qsizetype(invoices.size()) * 4096, '\0'));
        s.catalogue.OpenJobsCurrentFile(true);
        // Record numbers start at 1, so invoices[0] goes into record 1.
        for (size_t i = 0; i < invoices.size(); ++i)
            WriteJobRecord(s.catalogue, qint64(i + 1), dispatchJob(invoices[i]));
        s.catalogue.CloseJobsCurrentFile();
    }
    // Call it after the files are written. The map is installed before MapFormOf is asked for it,
    // and F5 goes to the main window, which then brings the map up. A failed assertion ends this
    // helper but not the test.
    void openMap()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        InstallDispatchMap(*main, s);
        main->resize(1100, 860);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        map = &MapFormOf(*main, s);
        QTest::keyClick(main.get(), Qt::Key_F5);
        ASSERT_TRUE(map->isVisible());
        // The map takes the keyboard here, so that End and the later key presses meet it with the
        // focus set.
        map->setFocus();
        QTest::keyClick(map, Qt::Key_End);
    }
    // The printer dialog answered Okay (or Cancel) once it shows.
    void answerPrinter(bool okay = true, bool toFile = false)
    {
        // The dialog does not exist yet when this is called, so a timer looks for it every 10 ms
        // from inside the dialog's own event loop. Call it after openMap, as the timer belongs to
        // map, and before the click that brings up the dialog.
        auto* poll = new QTimer(map);
        poll->setInterval(10);
        // Captured by value, because the lambda runs after answerPrinter has returned.
        QObject::connect(poll, &QTimer::timeout, [poll, okay, toFile] {
            auto* dialog = qobject_cast<frmSetPrinter*>(Form::findLoaded(QStringLiteral("frmSetPrinter")));
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the click, so that events handled during the click cannot fire it a
            // second time. It is deleted later because its own signal is still being delivered.
            poll->stop();
            poll->deleteLater();
            // The call flips the option, so it is made only while the option is off.
            if (toFile && !dialog->PrintToFileOn)
                dialog->ToggleToFileOption();
            QTest::mouseClick(okay ? dialog->cmdOK : dialog->cmdCancel, Qt::LeftButton);
        });
        poll->start();
    }
    // Clicks a little inside the heading of a technician's list, 200 across and 90 down in map
    // units. Columns count from 1: in the two-name list 1 is RM and 2 is LO.
    void clickHeading(int column)
    {
        const MapGeometry& g = map->geometry();
        QTest::mouseClick(map, Qt::LeftButton, {},
                          map->pixelOf(g.TchLstX[size_t(column)] + 200, g.TchLstY[size_t(column)] + 90));
    }
    // Looks up the list line that shows the given roster entry, as a line's number on the map need
    // not be its entry number. Without such a line the test is marked as failed, but it runs on.
    void ctrlAltRightOnLineOf(int entry)
    {
        for (int n = 1; n <= map->roster().LnQty; ++n)
            if (map->roster().LnRstr[size_t(n)] == entry) {
                QTest::mouseClick(map, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier,
                                  map->pixelOf(map->roster().LnX[size_t(n)] + 300, map->roster().LnY[size_t(n)] + 90));
                return;
            }
        ADD_FAILURE() << "no list line for entry " << entry;
    }
    // The first lines of each printed sheet's heading.
    QStringList sheetHeadings() const
    {
        // The page number is put in front of the text, as in "2:ITEM 3 OF 5 ...", so one
        // comparison covers both the order of the sheets and their headings.
        QStringList out;
        // Nothing has been printed yet: the list stays empty.
        if (!t.printing.last())
            return out;
        for (const auto& item : t.printing.last()->texts())
            if (item.text.startsWith(QStringLiteral("ITEM ")))
                out << QString::number(item.page) + QLatin1Char(':') + item.text.trimmed();
        return out;
    }
    // Collects byte 60 of each 96-byte record, one character a line in file order. For six lines
    // that reads offsets 60, 156 and so on up to 540; a tail shorter than a record is left out.
    QByteArray marks() const
    {
        QByteArray out;
        const QByteArray bytes = t.readFile(s.paths.SchdListPath);
        for (qsizetype at = 0; at + 96 <= bytes.size(); at += 96)
            out += bytes[at + 60];
        return out;
    }
};

// RM has five lines, two of them marked. Option 2 sends the other three, and they keep their
// places among the five: 1, 3 and 5.
TEST_F(TechDispatch, OnlyTheUnmarkedLinesPrintCountedOverAllLinesAndAreCheckedOff)
{
    writeDay({line(1001, "RM"), line(1002, "RM", DispatchedByte), line(1003, "RM"), line(1004, "RM", DispatchedByte),
              line(1005, "RM"), line(1006, "LO")});
    writeJobs({1001, 1002, 1003, 1004, 1005, 1006});
    openMap();
    t.dialogs.answerOption(2, QStringLiteral("Some items in the list have already been dispatched"));
    t.dialogs.answerOption(1, QStringLiteral("How do you wish to transmit this dispatch?"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Do you want to check-off as dispatched those items just printed?"));
    answerPrinter();
    clickHeading(1);
    // An answer stays pending until its dialog has come up, so 0 shows that the three questions
    // were really asked.
    EXPECT_EQ(t.dialogs.pending(), 0);
    const auto& asked = t.dialogs.transcript();
    // Guards the index below, which would otherwise run past the end of a short transcript.
    ASSERT_GE(asked.size(), 2);
    EXPECT_EQ(asked[1].title, QStringLiteral("Sending items previously not dispatched"));
    EXPECT_EQ(sheetHeadings(), (QStringList{QStringLiteral("1:ITEM 1 OF 5 FOR RM ---- 3/4 WED 8-11"),
                                            QStringLiteral("2:ITEM 3 OF 5 FOR RM ---- 3/4 WED 8-11"),
                                            QStringLiteral("3:ITEM 5 OF 5 FOR RM ---- 3/4 WED 8-11")}));
    // RM's three new marks join the two old ones. The sixth byte is LO's line, which a click on
    // RM's heading must leave blank.
    EXPECT_EQ(marks(), QByteArray("\xD6\xD6\xD6\xD6\xD6 ", 6));
}

TEST_F(TechDispatch, ThePartialListPrintsThreePagesIntoAPdf)
{
    writeDay({line(1001, "RM"), line(1002, "RM", DispatchedByte), line(1003, "RM"), line(1004, "RM", DispatchedByte),
              line(1005, "RM")});
    writeJobs({1001, 1002, 1003, 1004, 1005});
    openMap();
    const QString pdfPath = t.root() + QStringLiteral("/sheets.pdf");
    PdfPrinting pdf(pdfPath);
    PrintService* recording = s.env.printing;
    // The environment now points at a local object, so the recording service has to be put back
    // before the test ends. No fatal assertion stands between the two steps, since it would skip
    // the second.
    s.env.printing = &pdf;
    t.dialogs.answerOption(2, QStringLiteral("Some items in the list have already been dispatched"));
    t.dialogs.answerOption(1, QStringLiteral("How do you wish to transmit this dispatch?"));
    // A fragment of the question is enough to match it.
    t.dialogs.answer(Answer::No, QStringLiteral("check-off"));
    answerPrinter();
    clickHeading(1);
    s.env.printing = recording;
    EXPECT_EQ(t.dialogs.pending(), 0);
    const QByteArray bytes = t.readFile(pdfPath);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // The page tree is written as "/Type /Pages", so the name must be followed by a line end or a
    // space to count as a page. The three unmarked lines make three pages.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
    // The check-off was declined, so the file still has the marks it began with.
    EXPECT_EQ(marks(), QByteArray(" \xD6 \xD6 ", 5));
}

// With both lines already marked there is nothing to choose between and nothing new to check off,
// so the two sheets print after the single question about the way of sending.
TEST_F(TechDispatch, AllLinesMarkedAsksNeitherTheListNorTheCheckOffQuestion)
{
    writeDay({line(1001, "RM", DispatchedByte), line(1002, "RM", DispatchedByte)});
    writeJobs({1001, 1002});
    openMap();
    t.dialogs.answerOption(1, QStringLiteral("How do you wish to transmit this dispatch?"));
    answerPrinter();
    clickHeading(1);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The printer dialog is a form answered by the timer and does not appear in the transcript.
    EXPECT_EQ(t.dialogs.transcript().size(), 1);
    EXPECT_EQ(sheetHeadings().size(), 2);
}

// Uses 25 lines, invoices 2001 to 2025, to get past the twentieth item. The single queued Yes has
// to carry the run on to sheet 25.
TEST_F(TechDispatch, ALongDayAsksOnceAfterTwentyAndPrintsEverySheet)
{
    std::vector<st::Line> day;
    std::vector<qint32> jobs;
    for (qint32 n = 0; n < 25; ++n) {
        day.push_back(line(2001 + n, "RM"));
        jobs.push_back(2001 + n);
    }
    writeDay(day);
    writeJobs(jobs);
    openMap();
    t.dialogs.answerOption(1, QStringLiteral("How do you wish to transmit this dispatch?"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("20 items have been sent so far."));
    t.dialogs.answer(Answer::Yes, QStringLiteral("check-off"));
    answerPrinter();
    clickHeading(1);
    EXPECT_EQ(t.dialogs.pending(), 0);
    const QStringList sheets = sheetHeadings();
    // Must hold before last() is used below, which needs a list that is not empty.
    ASSERT_EQ(sheets.size(), 25);
    EXPECT_TRUE(sheets.last().startsWith(QStringLiteral("25:ITEM 25 OF 25 FOR RM")));
    EXPECT_EQ(marks(), QByteArray(25, DispatchedByte));
}

TEST_F(TechDispatch, AMissingJobAndALineWithoutInvoiceAreReportedAndNotPrinted)
{
    // The first line has a job, the second has no invoice and the third has an invoice that
    // JobsCurrent lacks, which gives the "2 of 3" in the message.
    writeDay({line(1001, "RM"), line(0, "RM"), line(1009, "RM")});
    writeJobs({1001});
    openMap();
    t.dialogs.answerOption(1, QStringLiteral("How do you wish to transmit this dispatch?"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("were not found"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("check-off"));
    answerPrinter();
    clickHeading(1);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.dialogs.texts().contains(
        QStringLiteral("2 of 3 items were not found in the JobsCurrent file.  These items cannot be printed.")));
    // The total still counts the two lines that could not be printed.
    EXPECT_EQ(sheetHeadings(), QStringList{QStringLiteral("1:ITEM 1 OF 3 FOR RM ---- 3/4 WED 8-11")});
    // Saying Yes checks off the printed line alone; the two reported lines keep their blanks.
    EXPECT_EQ(marks(), QByteArray("\xD6  ", 3));
}

TEST_F(TechDispatch, PagingWithoutAPagerIdWritesNothingAndWithOneWritesFourLinesAnItem)
{
    writeDay({line(1001, "RM"), line(1002, "RM"), line(1003, "LO")});
    writeJobs({1001, 1002, 1003});
    openMap();
    // Lena Ortiz has no pager id.
    t.dialogs.answerOption(2, QStringLiteral("How do you wish to transmit this dispatch?"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("There's no pager number set for this technician."));
    // Column 2 is LO, whose dispatch has to stop at the message.
    clickHeading(2);
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_FALSE(t.dialogs.transcript().isEmpty());
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Sorry, more setup needed"));
    EXPECT_EQ(marks(), QByteArray("   "));

    // Forgets the first round, so that the checks below see the dialogs of the second one alone.
    t.dialogs.clear();
    const QString pageFile = t.localDataFolder() + QStringLiteral("/Page.txt");
    t.dialogs.answerOption(2, QStringLiteral("How do you wish to transmit this dispatch?"));
    t.dialogs.answerFile(DialogKind::SaveFile, pageFile);
    t.dialogs.answer(Answer::No, QStringLiteral("check-off"));
    clickHeading(1);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The expected bytes lie beside the tests and are reached from the sample folder. They are
    // compared whole, so line ends and padding count too.
    QFile expected(QStringLiteral(WF_SAMPLE_DIR "/../tests/map/cases/pagefile_two_items.txt"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readFile(pageFile), expected.readAll());
    EXPECT_EQ(marks(), QByteArray("   "));
}

TEST_F(TechDispatch, APageFileThatCannotBeWrittenIsToldAndNothingIsCheckedOff)
{
    // On Linux this device opens for writing but fails each write as if the disk were full, so the
    // error appears after the file has been opened.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full"))) << "the page file that cannot be written is /dev/full";
    writeDay({line(1001, "RM"), line(1002, "RM")});
    writeJobs({1001, 1002});
    openMap();
    t.dialogs.answerOption(2, QStringLiteral("How do you wish to transmit this dispatch?"));
    t.dialogs.answerFile(DialogKind::SaveFile, QStringLiteral("/dev/full"));
    // Answers whatever was not queued: Yes to a question about replacing the file, which does
    // exist, and Ok to the rest, whose wording the test leaves open.
    t.dialogs.setFallback([](const DialogRequest& request) {
        DialogReply reply;
        reply.button = int(request.text.contains(QStringLiteral("replace")) ? Answer::Yes : Answer::Ok);
        return reply;
    });
    clickHeading(1);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.dialogs.lastText().contains(QStringLiteral("/dev/full"))) << t.dialogs.lastText().toStdString();
    // The fallback would have answered a check-off question without a trace in pending(), so its
    // absence has to be looked up in the texts.
    EXPECT_FALSE(t.dialogs.texts().join(QLatin1Char('|')).contains(QStringLiteral("check-off")));
    EXPECT_EQ(marks(), QByteArray("  "));
}

TEST_F(TechDispatch, OneLineGoesToTheClipboardAsFifteenFields)
{
    writeDay({line(1001, "RM"), line(1002, "RM")});
    writeJobs({1001, 1002});
    openMap();
    t.dialogs.answerOption(3, QStringLiteral("copy into the Windows &Clipboard."));
    t.dialogs.answer(Answer::Yes, QStringLiteral("check-off"));
    // Entry 2 is the second line written, invoice 1002.
    ctrlAltRightOnLineOf(2);
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_FALSE(t.dialogs.transcript().isEmpty());
    EXPECT_EQ(t.dialogs.transcript().first().title, QStringLiteral("Sending single item"));
    const QString text = QGuiApplication::clipboard()->text();
    // Fifteen fields need fourteen separators. A value with a comma and a space inside would upset
    // this count, so the sample values must not have one.
    EXPECT_EQ(text.count(QStringLiteral(", ")), 14);
    EXPECT_TRUE(text.startsWith(QStringLiteral("1002, Customer 1002, 12 Elm St, ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(", Acme, Washer, Leaks, 3/4 WED 8-11")));
    // Sending one item checks off that item and leaves its neighbour blank.
    EXPECT_EQ(marks(), QByteArray(" \xD6", 2));
}

// Works on a roster filled in memory, without files or a window.
TEST(TechDispatchTexts, ExportLinesQuoteSevenValuesAndLeaveOutLinesWithoutAJob)
{
    DayRoster roster;
    const auto add = [&roster](qint32 invoice, const char* name, const char* tech, bool isJob) {
        // Entries count from 1: the quantity is raised first and then used as the index, which
        // leaves slot 0 unused.
        RosterEntry& e = roster.entries[size_t(++roster.RstrQty)];
        e.RstrInv = invoice;
        e.RstrNm = QString::fromLatin1(name);
        // The telephone, city and appointment are padded with blanks, as the export has to trim
        // them before it quotes them.
        e.RstrTel = QStringLiteral("555-0100    ");
        e.RstrCty = QStringLiteral("QM ");
        e.RstrAppmnt = QStringLiteral("3/4 WED 8-11    ");
        e.RstrTech = QString::fromLatin1(tech);
        e.RstrDefOrTnt = QStringLiteral("D");
        e.RstrIsJob = isJob;
    };
    add(42, "SMITH 24\" TV", "RM", true);
    add(0, "OFF TODAY", "RM", false);
    add(1003, "JONES", "LO", true);
    // Invoice 42 becomes "00042", padded to five digits, and the quote in SMITH 24" TV is doubled
    // inside its quotes. The OFF TODAY entry is not a job and gets no line.
    EXPECT_EQ(ScheduleExportLines(roster, QString()),
              (QStringList{QStringLiteral("InvNmbr, CstmrNm, TelNmbr, City, Appmnt, TechAssgnd, DefOrTnttv"),
                           QStringLiteral("\"00042\",\"SMITH 24\"\" TV\",\"555-0100\",\"QM\",\"3/4 WED 8-11\",\"RM\",\"D\""),
                           QStringLiteral("\"01003\",\"JONES\",\"555-0100\",\"QM\",\"3/4 WED 8-11\",\"LO\",\"D\"")}));
    // The filter ignores case: "lo" finds LO, which gives the heading and one line.
    EXPECT_EQ(ScheduleExportLines(roster, QStringLiteral("lo")).size(), 2);

    // A column the map added for a technician outside the list is headed by his initials.
    TechList techs;
    ASSERT_TRUE(FillTechList(techs, QStringLiteral("Rick Moreno, Lena Ortiz")));
    roster.TchIntls[1] = QStringLiteral("RM");
    roster.TchIntls[3] = QStringLiteral("ZQ");
    EXPECT_EQ(BlockNameOfColumn(roster, techs, 1), QStringLiteral("Rick Moreno"));
    EXPECT_EQ(BlockNameOfColumn(roster, techs, 3), QStringLiteral("ZQ"));
}

// ---- The day's job list ----

class DayJobList : public TechDispatch {
protected:
    void SetUp() override
    {
        // The base comes first, because it fills the same list with its two names.
        TechDispatch::SetUp();
        ASSERT_TRUE(FillTechList(s.techs, QStringLiteral("Rick Moreno, Lena Ortiz, Al Bent, Cy Dunn, Ed Frey, "
                                                         "Gus Hale, Ivy Jones")));
    }
    // Finds a block's heading whatever number of jobs stands in front, or gives null. A document
    // must have been printed. The pointer is good for as long as that document's items are.
    const test::DrawnItem* heading(const QString& name) const
    {
        // Searched in the document's own items: a pointer into a copied list would
        // dangle once the copy is gone.
        for (const auto& item : t.printing.last()->items)
            if (item.kind == test::DrawnItem::Text && item.text.trimmed().endsWith(QStringLiteral(" Jobs for ") + name))
                return &item;
        return nullptr;
    }
};

TEST_F(DayJobList, AltPPrintsTheHeadlineAndTechniciansSixOnInASecondColumn)
{
    // Invoice 0 makes this a line without a job: the block lists it, but neither the headline nor
    // the block's heading counts it.
    st::Line off = line(0, "RM");
    off.name = "OFF AM";
    writeDay({line(1001, "RM"), off, line(1002, "LO"), line(1003, "AB"), line(1004, "CD"), line(1005, "EF"),
              line(1006, "GH"), line(1007, "IJ"), line(1008, "")});
    openMap();
    answerPrinter();
    QTest::keyClick(map, Qt::Key_P, Qt::AltModifier);
    ASSERT_NE(t.printing.last(), nullptr);
    // The eight are invoices 1001 to 1008. The last has no technician and is counted here,
    // although no block lists it.
    EXPECT_NE(t.printing.last()->findText(QStringLiteral("8 Jobs Scheduled for Wednesday, 3/4/26")), nullptr);
    const test::DrawnItem* first = heading(QStringLiteral("Rick Moreno"));
    const test::DrawnItem* fifth = heading(QStringLiteral("Ed Frey"));
    const test::DrawnItem* sixth = heading(QStringLiteral("Gus Hale"));
    const test::DrawnItem* seventh = heading(QStringLiteral("Ivy Jones"));
    // The four pointers are followed below, so a missing heading has to end the test here.
    ASSERT_TRUE(first && fifth && sixth && seventh);
    EXPECT_EQ(first->text.trimmed(), QStringLiteral("1 Jobs for Rick Moreno"));
    EXPECT_TRUE(first->font.underline);
    EXPECT_EQ(first->x, fifth->x);
    // The sixth block moves 5900 units to the right and goes back up to the height of the first,
    // while the first five share one column.
    EXPECT_EQ(sixth->x - first->x, 5900);
    EXPECT_EQ(sixth->y, first->y);
    EXPECT_GT(seventh->y, sixth->y);
    EXPECT_GT(fifth->y, sixth->y);
    // The line without a job is listed in its technician's block, the office line in none.
    const test::DrawnItem* offLine = t.printing.last()->findText(QStringLiteral("Off Am"));
    ASSERT_NE(offLine, nullptr);
    EXPECT_EQ(offLine->x, first->x);
    EXPECT_EQ(t.printing.last()->findText(QStringLiteral("Cust1008")), nullptr);
}

TEST_F(DayJobList, ALongDayBreaksPagesWithoutRunningOffThePage)
{
    std::vector<st::Line> day;
    // Gives RM invoices 3001 to 3040, LO 3041 to 3060 and GH 3061 to 3070.
    for (qint32 n = 0; n < 70; ++n)
        day.push_back(line(3001 + n, n < 40 ? "RM" : (n < 60 ? "LO" : "GH")));
    writeDay(day);
    openMap();
    answerPrinter();
    QTest::keyClick(map, Qt::Key_P, Qt::AltModifier);
    const test::RecordedDocument* doc = t.printing.last();
    ASSERT_NE(doc, nullptr);
    EXPECT_GE(doc->pageCount(), 2);
    // An item's y is its top, so 240 is added for the height of the line: the whole line has to
    // end by 14400.
    for (const auto& item : doc->texts())
        EXPECT_LE(item.y + 240, 14400) << item.text.toStdString();
    // Lena Ortiz's block does not fit below Rick Moreno's and starts the next page whole.
    const test::DrawnItem* second = heading(QStringLiteral("Lena Ortiz"));
    ASSERT_NE(second, nullptr);
    const test::DrawnItem* firstOfSecond = doc->findText(QStringLiteral("Cust3041"));
    const test::DrawnItem* sixth = heading(QStringLiteral("Gus Hale"));
    ASSERT_TRUE(firstOfSecond && sixth);
    // The heading and its first line are looked at together, since a heading left behind at the
    // foot of page 1 would also be a bad break.
    EXPECT_EQ(second->page, 2);
    EXPECT_EQ(firstOfSecond->page, 2);
    // GH is sixth on the list and so stands in the second column, where page 1 still has room
    // although LO's block went on to page 2.
    EXPECT_EQ(sixth->page, 1);
}

TEST_F(DayJobList, PrintToFileWritesTheDayOrOneTechniciansJobs)
{
    writeDay({line(1001, "RM"), line(0, "RM"), line(1002, "LO")});
    writeJobs({1001, 1002});
    openMap();
    const QString dayFile = t.localDataFolder() + QStringLiteral("/Day.txt");
    t.dialogs.answerFile(DialogKind::SaveFile, dayFile);
    // Okay with the print-to-file option on leads to the save dialog queued above, not to a
    // printed document.
    answerPrinter(true, true);
    QTest::keyClick(map, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_FALSE(t.dialogs.transcript().isEmpty());
    // The preset is the file name the dialog proposes; the answer replaces it with dayFile.
    EXPECT_TRUE(t.dialogs.transcript().last().preset.endsWith(QStringLiteral("SchdList.Doc")));
    // The line without an invoice is left out, and the lines end in a carriage return and a line
    // feed.
    EXPECT_EQ(t.readFile(dayFile), QByteArray("InvNmbr, CstmrNm, TelNmbr, City, Appmnt, TechAssgnd, DefOrTnttv\r\n"
                                              "\"01001\",\"Cust1001\",\"555-0100\",\"QM\",\"3/4 WED 8-11\",\"RM\",\"D\"\r\n"
                                              "\"01002\",\"Cust1002\",\"555-0100\",\"QM\",\"3/4 WED 8-11\",\"LO\",\"D\"\r\n"));

    // From a technician's heading: his jobs alone, proposed under his initials.
    t.dialogs.clear();
    const QString techFile = t.localDataFolder() + QStringLiteral("/Lena.txt");
    t.dialogs.answerOption(1, QStringLiteral("How do you wish to transmit this dispatch?"));
    t.dialogs.answerFile(DialogKind::SaveFile, techFile);
    answerPrinter(true, true);
    clickHeading(2);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.dialogs.transcript().last().preset.endsWith(QStringLiteral("Schd_LO.Doc")));
    const QList<QByteArray> lines = t.readFile(techFile).split('\n');
    // Splitting gives the heading, LO's one line and the empty piece after the last line feed.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith("\"01002\","));
}

} // namespace
