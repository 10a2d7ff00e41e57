// A clerk's day on a copy of the sample installation, through the program's real
// windows and key presses: a call typed and saved, a customer found and inserted, a
// job made with an appointment and its invoice printed, the job found by name and by
// invoice, dispatched on the map, reported, and the program closed and started again
// with all of it still there.

#include "support/sample_program.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/text.h"
#include "files/callsheetfile.h"
#include "files/jobrecord.h"
#include "jobs/ui/frminvprint.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/frmwipreview.h"
#include "map/dayroster.h"
#include "map/ui/frmmap.h"
#include "shell/ui/frmsetprinter.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace wf {
namespace {

using test::BoxText;
using test::ClickInto;
using test::FocusedWidget;
using test::FreeCallsheet;
using test::InModal;
using test::TypeKeys;
using test::SampleProgram;

const QDate Day(2026, 12, 14);  // a Monday

void press(SampleProgram& p, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(FocusedWidget(p), key, modifiers);
    SampleProgram::settle();
}

// The jobs-current window (F7), showing the job found by a find option and an entry.
frmWipReview* findJob(SampleProgram& p, QRadioButton* frmWipReview::*option, const QString& entry)
{
    press(p, Qt::Key_F7);
    auto* review = qobject_cast<frmWipReview*>(SampleProgram::loaded(QStringLiteral("frmWipReview")));
    if (!review)
        return nullptr;
    QTest::mouseClick(review->*option, Qt::LeftButton);
    QTest::keyClicks(review->txtEnter, entry);
    QTest::keyClick(review->txtEnter, Qt::Key_Return);
    SampleProgram::settle();
    return review;
}

// The map (F5) on its technicians' lists: the list line of the job, or 0.
int mapLineOf(SampleProgram& p, frmMap*& map, qint32 job)
{
    press(p, Qt::Key_F5);
    map = qobject_cast<frmMap*>(SampleProgram::loaded(QStringLiteral("frmMap")));
    if (!map || !map->isVisible())
        return 0;
    press(p, Qt::Key_End);
    const DayRoster& roster = map->roster();
    for (int n = 1; n <= roster.LnQty; ++n)
        if (roster.entries[size_t(roster.LnRstr[size_t(n)])].RstrInv == job)
            return n;
    return 0;
}

QString markOf(frmMap& map, int line)
{
    return map.roster().entries[size_t(map.roster().LnRstr[size_t(line)])].RstrMark;
}

void closeMap(SampleProgram& p, frmMap& map)
{
    for (int i = 0; i < 4 && map.isVisible(); ++i)
        press(p, Qt::Key_Escape);
}

std::unique_ptr<SampleProgram> startOn(const QString& folder, const QTime& at)
{
    auto program = std::make_unique<SampleProgram>(folder, QDateTime(Day, at));
    if (!program->start())
        return nullptr;
    return program;
}

// The call sheet window that shows the name, or nullptr.
frmCallSheet* sheetNamed(SampleProgram& p, const QString& name)
{
    for (int k = 1; k <= 4; ++k)
        if (frmCallSheet* w = p.callsheets().window(k); w && BoxText(w->txtBox[0]) == name)
            return w;
    return nullptr;
}

TEST(OfficeDay, TheWholeDayThroughTheWindowsAndAfterARestart)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    ASSERT_TRUE(test::MakeSampleCopy(folder, Day));
    std::unique_ptr<SampleProgram> program = startOn(folder, QTime(8, 30));
    ASSERT_TRUE(program);
    SampleProgram& p = *program;
    EXPECT_EQ(p.dialogs.transcript().size(), 0) << "the start-up asks nothing";

    // A call typed and saved with Escape.
    frmCallSheet* call = FreeCallsheet(p);
    ASSERT_NE(call, nullptr);
    ClickInto(call->txtBox[0]);
    TypeKeys(p, QStringLiteral("walker, pat"));
    ClickInto(call->txtBox[3]);
    TypeKeys(p, QStringLiteral("555-0133"));
    ClickInto(call->txtBox[13]);
    TypeKeys(p, QStringLiteral("dryer squeaks"));
    EXPECT_TRUE(p.callsheets().page.CallsheetEdited);
    press(p, Qt::Key_Escape);
    EXPECT_FALSE(p.callsheets().page.CallsheetEdited) << "Escape saves the call";
    EXPECT_EQ(BoxText(call->txtBox[0]), QStringLiteral("WALKER, PAT"));

    // A customer typed in part, found in the database's match list and inserted whole.
    frmCallSheet* sheet = FreeCallsheet(p);
    ASSERT_NE(sheet, nullptr);
    ClickInto(sheet->txtBox[0]);
    TypeKeys(p, QStringLiteral("okonkwo"));
    ASSERT_TRUE(sheet->lstDbase->isVisible());
    // Her three archived jobs and, last, the one in progress, which is taken.
    ASSERT_EQ(sheet->lstDbase->count(), 4);
    press(p, Qt::Key_F1);
    for (int i = 0; i < 3; ++i)
        press(p, Qt::Key_Down);
    EXPECT_EQ(sheet->lstDbase->currentRow(), 3);
    press(p, Qt::Key_Return);
    EXPECT_EQ(BoxText(sheet->txtBox[0]), QStringLiteral("OKONKWO, GRACE"));
    EXPECT_EQ(BoxText(sheet->txtBox[1]), QStringLiteral("5 LARCH RD [106D4]"));
    EXPECT_EQ(BoxText(sheet->txtBox[2]), QStringLiteral("WILLOWBRAKE, WF 00150 [Z4]"));
    EXPECT_EQ(BoxText(sheet->txtBox[3]), QStringLiteral("555-0160"));

    // This afternoon's appointment, and the job made with Alt-J: technician, department,
    // Enter, and the invoice printed on the PDF printer, the only one there is.
    ClickInto(sheet->txtBox[12]);
    TypeKeys(p, QStringLiteral("14 mon 1-4"));
    ClickInto(sheet->txtBox[13]);
    TypeKeys(p, QStringLiteral("washer leaks"));
    qint32 job = 0;
    QString printerShown;
    const bool created = InModal(QStringLiteral("frmInvPrint"), [&] { press(p, Qt::Key_J, Qt::AltModifier); },
                                 [&](Form& f) {
                                     auto& create = static_cast<frmInvPrint&>(f);
                                     job = create.txtInvNmbr->text().toInt();
                                     TypeKeys(p, QStringLiteral("RM"));
                                     create.cboDept->setFocus(Qt::TabFocusReason);
                                     TypeKeys(p, QStringLiteral("LAUNDRY"));
                                     InModal(QStringLiteral("frmSetPrinter"), [&] { press(p, Qt::Key_Return); },
                                             [&](Form& chooser) {
                                                 auto& printer = static_cast<frmSetPrinter&>(chooser);
                                                 printerShown = printer.cboPrinters->currentText();
                                                 QTest::mouseClick(printer.cmdOK, Qt::LeftButton);
                                             });
                                 });
    ASSERT_TRUE(created) << "the creation window did not open";
    EXPECT_EQ(job, 2120) << "the number after the sample's last invoice";
    EXPECT_EQ(printerShown, QStringLiteral("PDF file (Printed folder)"));
    EXPECT_FALSE(SampleProgram::loaded(QStringLiteral("frmInvPrint"))) << "the creation window stayed";
    ASSERT_EQ(p.printed.size(), 1);
    EXPECT_TRUE(p.printed[0].startsWith(p.station->folders.LocalDataFolder + QStringLiteral("Printed/")))
        << p.printed[0].toStdString();
    QFile pdf(p.printed[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 1000);
    const QString number = QStringLiteral("%1").arg(job, 5, 10, QLatin1Char('0'));

    // The job found among the current jobs by name, then by invoice.
    frmWipReview* review = findJob(p, &frmWipReview::optFndNm, QStringLiteral("OKONKWO"));
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->Loaded.InvNmbr, job);
    EXPECT_EQ(review->Loaded.Job.CustomerName, QStringLiteral("OKONKWO, GRACE"));
    // Another job on screen first, so that the invoice search has something to find.
    QTest::keyClick(review->pctControls, Qt::Key_PageUp);
    SampleProgram::settle();
    EXPECT_NE(review->Loaded.InvNmbr, job);
    press(p, Qt::Key_F1);
    review = findJob(p, &frmWipReview::optFndInv, number);
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->Loaded.InvNmbr, job);
    press(p, Qt::Key_F1);

    // Dispatched on the map: a Shift-click on its line of RM's list.
    frmMap* map = nullptr;
    int line = mapLineOf(p, map, job);
    ASSERT_GT(line, 0) << "the job is not in the day's lists";
    EXPECT_EQ(map->roster().entries[size_t(map->roster().LnRstr[size_t(line)])].RstrTech, QStringLiteral("RM"));
    EXPECT_EQ(markOf(*map, line).trimmed(), QString()) << "not dispatched yet";
    const QPoint at = map->pixelOf(map->roster().LnX[size_t(line)] + 300, map->roster().LnY[size_t(line)] + 90);
    QTest::mousePress(map, Qt::LeftButton, Qt::ShiftModifier, at);
    QTest::mouseRelease(map, Qt::LeftButton, Qt::ShiftModifier, at);
    SampleProgram::settle();
    EXPECT_EQ(markOf(*map, line), QString(QChar(DispatchedMark)));
    closeMap(p, *map);
    EXPECT_FALSE(map->isVisible());

    // The visit reported: times, the work, a part to order, a check collected.
    press(p, Qt::Key_F7, Qt::AltModifier);
    auto* report = qobject_cast<frmWipReport*>(SampleProgram::loaded(QStringLiteral("frmWipReport")));
    ASSERT_NE(report, nullptr);
    const std::vector<std::pair<const char*, QString>> answers = {
        {"GetInvNmbr", number},
        {"CnfrmJob", "Y"},
        {"CnfrmSchdEntry", "Y"},
        {"CnfrmSchdClrclEntry", "Y"},
        {"GetStrtTm", "1:15"},
        {"GetEndTm", "2:00"},
        {"GetWrkDscrptn", "REPLACED DOOR SEAL"},
        {"MoreWrkItms", "N"},
        {"OrderParts", "Y"},
        {"SecondChanceUis", "N"},
        {"ApplncTp", "WASHER"},
        {"ApplncMk", "BRIGHTLINE"},
        {"ApplncMod", "BL200"},
        {"ApplncSer", "SN4471"},
        {"PartDscrptn", "DRAIN PUMP"},
        {"DefOrMaybe", "Y"},
        {"MoreForThisMachine", "N"},
        {"StockUsed", "N"},
        {"AnyMoney", "Y"},
        {"WhtKndMoney", "K"},
        {"ChckNmSame", "Y"},
        {"GetChckNmbr", "1234"},
        {"HowMuch", "85.00"},
        {"MoreMoney", "N"},
    };
    for (const auto& [step, answer] : answers) {
        ASSERT_EQ(report->State.CurrentStep, QString::fromLatin1(step)) << report->lblQuery->text().toStdString();
        if (answer.size() == 1) {
            press(p, Qt::Key(answer.at(0).unicode()));
        } else {
            TypeKeys(p, answer);
            press(p, Qt::Key_Return);
        }
    }
    EXPECT_EQ(report->State.CurrentStep, QStringLiteral("GetInvNmbr")) << "the report is done";
    press(p, Qt::Key_Escape);
    SampleProgram::settle();
    EXPECT_FALSE(SampleProgram::loaded(QStringLiteral("frmWipReport")));
    EXPECT_EQ(p.dialogs.transcript().size(), 0) << p.dialogs.texts().join(QStringLiteral(" | ")).toStdString();

    // Closed with Alt-X and started again, an hour later.
    ASSERT_TRUE(p.exitWithAltX());
    program.reset();
    program = startOn(folder, QTime(9, 30));
    ASSERT_TRUE(program);
    SampleProgram& again = *program;

    frmCallSheet* kept = sheetNamed(again, QStringLiteral("WALKER, PAT"));
    ASSERT_NE(kept, nullptr) << "the typed call is gone";
    EXPECT_EQ(BoxText(kept->txtBox[3]), QStringLiteral("555-0133"));
    EXPECT_EQ(BoxText(kept->txtBox[13]), QStringLiteral("DRYER SQUEAKS"));

    review = findJob(again, &frmWipReview::optFndInv, number);
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->Loaded.InvNmbr, job);
    const JobRecord& stored = review->Loaded.Job;
    EXPECT_EQ(stored.CustomerName, QStringLiteral("OKONKWO, GRACE"));
    EXPECT_TRUE(stored.History.contains(QStringLiteral("Schdld for 14 MON 1-4 RM"))) << stored.History.toStdString();
    EXPECT_TRUE(stored.History.contains(QStringLiteral("REPLACED DOOR SEAL"))) << stored.History.toStdString();
    EXPECT_TRUE(stored.History.contains(QStringLiteral("Check # 1234"))) << stored.History.toStdString();
    press(again, Qt::Key_F1);

    line = mapLineOf(again, map, job);
    ASSERT_GT(line, 0);
    EXPECT_NE(markOf(*map, line).trimmed(), QString()) << "the dispatch mark is gone";
    closeMap(again, *map);
    EXPECT_EQ(again.dialogs.transcript().size(), 0) << again.dialogs.texts().join(QStringLiteral(" | ")).toStdString();
}

} // namespace
} // namespace wf
