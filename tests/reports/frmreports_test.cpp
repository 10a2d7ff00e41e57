/*
 * Drives the business reports window through the real main window, with key presses and clicks,
 * and checks which controls it shows and what it draws. A test writes its journal or department
 * files into a test station where it needs them, opens the main window, presses F11 and goes on
 * through report, destination and dates. What the window draws is also sent to a recording canvas,
 * where the tests find a line by its label and turn x positions into character columns. Drawing
 * positions and the form's size constants count 15 units to a pixel, hence the factors and
 * tolerances of 15.
 */
#include "reports/ui/frmreports.h"

#include "core/station.h"
#include "program/ui/frmmdimenu.h"
#include "reports/salesjournalbytes.h"
#include "support/caption_fit.h"
#include "support/recording_canvas.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace wf {
namespace {

using test::DrawnItem;
using test::RecordingCanvas;
using test::RecordingSound;
using test::TestStation;

// Holds what one test needs: the station, the main window, the beep counter and the canvas that
// receives the drawing. A test calls open() itself, since the department setting has to be chosen
// before the windows exist.
class ReportsWindow : public ::testing::Test {
protected:
    TestStation ts;
    // Refers into ts, so ts has to stay declared before it.
    Station& s = ts.station();
    std::unique_ptr<frmMDIMenu> main;
    RecordingSound sound;
    // The window gets a plain pointer to this canvas in pressF11(), so the canvas has to outlive
    // the window; the destructor sees to that.
    RecordingCanvas echo{std::make_shared<test::RecordedDocument>(), frmReports::SurfaceWidth, 30000};

    // The setting goes into the station before the main window is built and the reports are
    // installed on it. A test may call this again once main has been reset, as the narrow and wide
    // cases do.
    void open(bool departments = false)
    {
        s.net.Departmentalize = departments;
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallReports(*main, s);
    }
    // The main window goes first and the deletions it left posted are delivered at once, while the
    // station and the echo canvas still exist. Members are destroyed only after this body, so no
    // window is left to reach them later.
    ~ReportsWindow() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Records are joined without a separator, so each must already have its full fixed length. The
    // ASSERT leaves only this helper when the file cannot be opened; the test itself runs on.
    void write(const QString& path, const QList<QByteArray>& records)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(records.join());
    }
    // A form can still be found after it was unloaded, so both conditions are checked. Null
    // therefore means that no usable reports window is open.
    static frmReports* window()
    {
        auto* w = qobject_cast<frmReports*>(Form::findLoaded(QStringLiteral("frmReports")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    frmReports* pressF11()
    {
        QTest::keyClick(main.get(), Qt::Key_F11);
        QApplication::processEvents();
        frmReports* w = window();
        if (w) {
            // Activation is run by hand, so the test has its effects whether or not the platform
            // has activated the window by now. The echo is attached afterwards and records only
            // what is drawn from here on.
            w->Form_Activate();
            w->surfaceEcho = &echo;
        }
        return w;
    }
    // A key pressed on the window goes to its control that has the focus.
    void key(QWidget* target, Qt::Key k)
    {
        // Only a key aimed at the window itself is redirected. One aimed at a box goes to that
        // box, even when the focus is elsewhere.
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<frmReports*>(target) && focus && target->isAncestorOf(focus))
            target = focus;
        QTest::keyClick(target, k);
        QApplication::processEvents();
    }
    void type(QLineEdit* box, const QString& text)
    {
        // The characters arrive as single key events, so the box's key filter and its change
        // handling run for each one, as they would not all do with setText().
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    void erase(QLineEdit* box)
    {
        // Backspace removes what is left of the cursor, so the cursor goes to the end first. The
        // loop relies on each Backspace taking a character away.
        key(box, Qt::Key_End);
        while (!box->text().isEmpty())
            key(box, Qt::Key_Backspace);
    }
    // Looks at the control's own hidden state, not at its parents: a control inside a hidden frame
    // counts as shown unless it was hidden itself.
    static bool shown(const QWidget* w) { return !w->isHidden(); }
    static bool anyChecked(frmReports* w)
    {
        // The search is recursive, so options inside the frames are found too.
        for (QRadioButton* o : w->findChildren<QRadioButton*>())
            if (o->isChecked())
                return true;
        return false;
    }
    // S, M and a start date typed: the dates are asked.
    frmReports* toDates(const QString& start)
    {
        // Null is handed on for the caller's ASSERT_NE. With a complete, valid start the window is
        // left with its end date filled in and Produce Report shown; with a partial one, such as
        // "4x", it still waits for the start.
        frmReports* w = pressF11();
        if (!w)
            return nullptr;
        key(w, Qt::Key_S);
        key(w, Qt::Key_M);
        type(w->txtStrtDt, start);
        return w;
    }

    // The drawing on the echo: the texts of the line that holds `label` (and of the
    // next line, where a text was moved), and the column each ends in.
    double charWidth(const DrawnItem& item) const
    {
        // Measured on a canvas of its own, so the echo's font stays as it is. Dividing by the
        // width of "0" gives true columns only for a font whose characters are all equally wide.
        RecordingCanvas measure;
        measure.setFont(item.font);
        return measure.textWidth(QStringLiteral("0"));
    }
    // Columns count from 1, and rounding absorbs small errors in the position. A text starting 31
    // character widths from the left is in column 32; with the eight characters of "1,334.50" it
    // ends in column 32 + 8 - 1 = 39.
    int firstColumn(const DrawnItem& item) const { return int(std::lround(item.x / charWidth(item))) + 1; }
    int lastColumn(const DrawnItem& item) const { return firstColumn(item) + int(item.text.size()) - 1; }
    // Matches the whole label, trailing blanks included, and returns the other texts at exactly
    // its height in the order they were drawn. If the label occurs more than once the last one
    // counts; if it is absent y stays -1 and the list comes back empty.
    QList<DrawnItem> lineOf(const QString& label) const
    {
        const QList<DrawnItem> texts = echo.document().texts();
        double y = -1;
        for (const DrawnItem& item : texts)
            if (item.text == label)
                y = item.y;
        QList<DrawnItem> line;
        for (const DrawnItem& item : texts)
            if (item.y == y && item.text != label)
                line.append(item);
        return line;
    }
};

TEST_F(ReportsWindow, F11AndTheMenuItemsShowTheWindowWithoutAChoice)
{
    open();
    frmReports* w = pressF11();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Business Reports"));
    // The focus may be on the form or on one of its controls; either way the next key reaches the
    // window.
    EXPECT_TRUE(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(anyChecked(w));
    EXPECT_TRUE(shown(w->frameType));
    EXPECT_TRUE(shown(w->cmdExit));
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->frmOther, w->frameDsply, w->txtStrtDt, w->cmdExecute,
                                                           w->pctReport, w->scrReport, w->lstDept})
        EXPECT_FALSE(shown(hidden)) << hidden->objectName().toStdString();
    // With nothing chosen there is no level to step back to, so Escape closes the window.
    key(w, Qt::Key_Escape);
    EXPECT_EQ(window(), nullptr);

    // The toolbar's F11 button, clicked plain or with Shift, follows the key.
    for (int shift : {0, 1}) {
        SCOPED_TRACE(shift);
        main->globalKeys().runToolbarClick(11, shift);
        QApplication::processEvents();
        ASSERT_NE(window(), nullptr);
        EXPECT_FALSE(anyChecked(window()));
        // Unloaded within the loop, so that the next round has to open a window anew instead of
        // finding this one.
        window()->Unload();
        QApplication::processEvents();
    }
    // Each item opens the same window, and none of them chooses a report in advance.
    for (const char* item : {"mnuRprtSls", "mnuCmmsns", "mnuWages", "mnuARAging"}) {
        SCOPED_TRACE(item);
        QAction* action = main->menuItem(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QApplication::processEvents();
        ASSERT_NE(window(), nullptr);
        EXPECT_FALSE(anyChecked(window()));
        EXPECT_FALSE(shown(window()->frameDsply));
        window()->Unload();
        QApplication::processEvents();
    }
}

TEST_F(ReportsWindow, TheSummaryOfAHandWrittenJournalEndsEachTextInItsColumn)
{
    // The two calls are dated the day before and the day after the period 04/01 to 04/15, and the
    // expected figures show no trace of them. The last argument of a sale decides where it goes: 1
    // fills the second column, 2 the third, 4 is the bad debt, 5 the discount and 6 the funds
    // written off.
    write(s.paths.SlsJrnlPath,
          {test::call("033126", 1),
           test::sale("041026", 500, 100, 20, 40, 60, 237.60f, 2),
           test::sale("041026", 501, 1234.5f, 0, 0, 0, 1234.5f, 1),
           test::sale("041126", 502, 0, 0, 0, 0, 50, 4),
           test::sale("041126", 503, 0, 0, 0, 0, 20, 5),
           test::sale("041226", 504, 0, 0, 0, 0, 12.5f, 6),
           test::call("041626", 2)});
    open();
    frmReports* w = toDates(QStringLiteral("4/1/26"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtEndDt->text(), QStringLiteral("04/15/26"));
    ASSERT_TRUE(shown(w->cmdExecute));
    // Enter in a date box produces the report, just as the button would, once both dates are
    // valid.
    key(w->txtStrtDt, Qt::Key_Return);

    // Figures run total first, then one per kind of sale. Tax is what the invoice total leaves:
    // 237.60 - (100 + 20 + 40 + 60) = 17.60. The average takes the sales without tax, 1334.50 +
    // 120 = 1454.50, over one call, and the labor ratio is (40 + 60) / 1454.50, or 6.9 percent.
    struct Row {
        const char* label;
        QStringList texts;
    } rows[] = {
        {"Merchandise Sold       ", {"1,334.50", "1,234.50", "100.00", "0.00"}},
        {"Tax on sales           ", {"17.60", "0.00", "17.60", "0.00"}},
        {"Gross Invoice Totals   ", {"1,472.10", "1,234.50", "237.60", "0.00"}},
        {"Quantity of S. Calls:       ", {"1", "0", "1", "0"}},
        {"Average charges per S.Call: ", {"1454.50", "N/A", "220.00", "N/A"}},
        {"Ratio of total Labor to Sales:", {"6.9", ".0", "45.5", "N/A"}},
    };
    // The last column of each of the four figures. They are aligned on the right, so "0.00" and
    // "1,234.50" end in the same place.
    const int ends[] = {39, 56, 75, 92};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const QList<DrawnItem> line = lineOf(QString::fromLatin1(row.label));
        ASSERT_EQ(line.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(line[i].text, row.texts[i]);
            EXPECT_EQ(lastColumn(line[i]), ends[i]);
        }
    }
    const QList<DrawnItem> tax = lineOf(QStringLiteral("Tax on sales           "));
    // The underline belongs to the single figure and not to the row: 17.60 has it while the 0.00
    // beside it does not.
    EXPECT_TRUE(tax[0].font.underline);
    EXPECT_FALSE(tax[1].font.underline);
    EXPECT_TRUE(lineOf(QStringLiteral("Gross Invoice Totals   "))[1].font.underline);

    // The receivables, each point in column 67; the optional blocks after them.
    struct Figure {
        const char* label;
        const char* text;
        int point;
        bool underlined;
    } figures[] = {
        {"Net change in Accounts Receivable via sales/payments:", "$237.60", 67, true},
        {"                        due to write-off as Bad Debt:  ", "($50.00)", 67, true},
        {"---Overall change in Accounts Receivable this period:", "$187.60", 67, false},
        {"Total of Discounts Granted:", "$20.00", 80, true},
        {"Net of Sales After Reduction by Discounts:", "$1,434.50", 80, false},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.label);
        const QList<DrawnItem> line = lineOf(QString::fromLatin1(f.label));
        ASSERT_EQ(line.size(), 1);
        EXPECT_EQ(line[0].text, QString::fromLatin1(f.text));
        EXPECT_EQ(firstColumn(line[0]) + line[0].text.indexOf(QLatin1Char('.')), f.point);
        EXPECT_EQ(line[0].font.underline, f.underlined);
    }
    const QString funds = QStringLiteral("Funds written off as unredeemable, or missing and not recoverable: ");
    const QList<DrawnItem> written = lineOf(funds);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].text, QStringLiteral("$12.50"));
    // This amount is not aligned to a fixed column; it starts right behind the label's trailing
    // blank.
    EXPECT_EQ(firstColumn(written[0]), funds.size() + 1);
    EXPECT_TRUE(written[0].font.underline);

    // The drawing runs past the window's foot: the surface grows and keeps every line.
    double bottom = 0;
    for (const DrawnItem& item : echo.document().texts())
        bottom = std::max(bottom, item.y);
    EXPECT_GT(bottom, frmReports::FormHeight);
    // The image is measured in pixels and the recorded positions in fifteenths of one, hence the
    // factor.
    EXPECT_GT(w->persistentImage().height() * 15, bottom);
}

TEST_F(ReportsWindow, ABadDebtAloneLeavesTheRowsAtZeroAndAnOverlongFigureMovesDown)
{
    // A float holds 30,000,000 exactly, being even and below 2 to the 25th, so the expected text
    // has no rounding in it.
    write(s.paths.SlsJrnlPath, {test::sale("041026", 1, 0, 0, 0, 0, 30000000.f, 4)});
    open();
    frmReports* w = toDates(QStringLiteral("4/1/26"));
    ASSERT_NE(w, nullptr);
    key(w->txtEndDt, Qt::Key_Return);
    EXPECT_EQ(lineOf(QStringLiteral("Merchandise Sold       "))[0].text, QStringLiteral("0.00"));
    // The blocks for discounts and lost funds are drawn only when they have an amount, so neither
    // label may appear here.
    EXPECT_EQ(echo.document().findText(QStringLiteral("Total of Discounts Granted:")), nullptr);
    EXPECT_EQ(echo.document().findText(QStringLiteral("Funds written off as unredeemable, or missing and not "
                                                      "recoverable: ")),
              nullptr);
    // "($30,000,000.00)" with its point at 67 would start at column 55, the label's
    // last blank: it goes to its column on the next line.
    const DrawnItem* label = echo.document().findText(QStringLiteral("                        due to write-off as Bad Debt:  "));
    const DrawnItem* amount = echo.document().findText(QStringLiteral("($30,000,000.00)"));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(amount, nullptr);
    // The point is at index 12 of the text, and 67 - 12 = 55: the column is kept and only the
    // height changes.
    EXPECT_EQ(firstColumn(*amount), 55);
    EXPECT_GT(amount->y, label->y);
    // The lines below have to make room for the moved amount, so the rule must still come after
    // it.
    const DrawnItem* rule = echo.document().findText(QString(69, QLatin1Char('-')));
    ASSERT_NE(rule, nullptr);
    EXPECT_LT(amount->y, rule->y);
}

TEST_F(ReportsWindow, TheDateBoxesFilterKeysAndProduceReportNeedsTwoValidDates)
{
    open();
    // The "x" is refused with one beep and the "4" stays, leaving a start that is not yet a date.
    frmReports* w = toDates(QStringLiteral("4x"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtStrtDt->text(), QStringLiteral("4"));
    EXPECT_EQ(sound.beeps, 1);
    // Enter on an unfinished date does nothing at all: no further beep, no end date and the prompt
    // still shown.
    key(w->txtStrtDt, Qt::Key_Return);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_TRUE(shown(w->lblStrtDt));
    EXPECT_FALSE(shown(w->txtEndDt));
    // Completes the "4" already in the box to 4/1/26. The prompt goes and an end date is offered
    // at once, without Enter.
    type(w->txtStrtDt, QStringLiteral("/1/26"));
    EXPECT_FALSE(shown(w->lblStrtDt));
    EXPECT_EQ(w->txtEndDt->text(), QStringLiteral("04/15/26"));
    EXPECT_TRUE(shown(w->cmdExecute));

    // A valid end date stays when the start is typed again; an invalid one gives way.
    erase(w->txtEndDt);
    EXPECT_FALSE(shown(w->cmdExecute));
    type(w->txtEndDt, QStringLiteral("4/12/26"));
    EXPECT_TRUE(shown(w->cmdExecute));
    erase(w->txtStrtDt);
    EXPECT_FALSE(shown(w->cmdExecute));
    EXPECT_TRUE(shown(w->lblStrtDt));
    type(w->txtStrtDt, QStringLiteral("4/2/26"));
    // Kept just as it was typed, without the leading zero that an offered date has.
    EXPECT_EQ(w->txtEndDt->text(), QStringLiteral("4/12/26"));
    erase(w->txtEndDt);
    // Made only of characters the box accepts, but no date, so the next valid start replaces it
    // with an offered end.
    type(w->txtEndDt, QStringLiteral("13/45"));
    erase(w->txtStrtDt);
    type(w->txtStrtDt, QStringLiteral("4/3/26"));
    EXPECT_EQ(w->txtEndDt->text(), QStringLiteral("04/15/26"));

    // Down and Up between the boxes.
    w->txtStrtDt->setFocus();
    key(w->txtStrtDt, Qt::Key_Down);
    EXPECT_TRUE(w->txtEndDt->hasFocus());
    key(w->txtEndDt, Qt::Key_Up);
    EXPECT_TRUE(w->txtStrtDt->hasFocus());
}

TEST_F(ReportsWindow, ExitStepsBackALevelAtATime)
{
    open();
    frmReports* w = toDates(QStringLiteral("4/1/26"));
    ASSERT_NE(w, nullptr);
    key(w->txtStrtDt, Qt::Key_Return);
    // Makes sure something was drawn, so that the all-gray check further down shows a picture
    // being cleared.
    ASSERT_NE(echo.document().findText(QStringLiteral("Merchandise Sold       ")), nullptr);
    key(w->txtStrtDt, Qt::Key_Escape);
    EXPECT_FALSE(anyChecked(w));
    EXPECT_FALSE(shown(w->frameDsply));
    EXPECT_FALSE(shown(w->txtStrtDt));
    EXPECT_TRUE(w->txtStrtDt->text().isEmpty());
    EXPECT_TRUE(w->persistentImage().allGray());
    // The first Escape took back the choice, the dates and the drawing together, so this one finds
    // nothing left and closes the window.
    key(w, Qt::Key_Escape);
    EXPECT_EQ(window(), nullptr);
}

TEST_F(ReportsWindow, TheWagesLetterChoosesTheWagesAndOffersTheDestinations)
{
    open();
    frmReports* w = pressF11();
    ASSERT_NE(w, nullptr);
    key(w, Qt::Key_W);
    EXPECT_TRUE(w->optWages->isChecked());
    EXPECT_FALSE(shown(w->frmOther));
    EXPECT_TRUE(shown(w->frameDsply));
}

// Tab goes through the window's boxes in the order they are listed: the report's dates,
// then the department list, then Produce Report and Exit.
TEST_F(ReportsWindow, TabGoesFromTheDatesToTheDepartmentListThenToTheButtons)
{
    // Departments are switched on so that the list is shown and takes its place in the order
    // between the end date and the buttons.
    open(true);
    frmReports* w = toDates(QStringLiteral("4/1/26"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(shown(w->lstDept));
    ASSERT_TRUE(shown(w->txtEndDt));
    ASSERT_TRUE(shown(w->cmdExecute));
    w->txtStrtDt->setFocus();
    QStringList reached;
    for (int n = 0; n < 4; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        reached << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    EXPECT_EQ(reached, (QStringList{"txtEndDt", "lstDept", "cmdExecute", "cmdExit"}));
}

TEST_F(ReportsWindow, TheDepartmentListMovesOnArrowsAndChoosesOnEnter)
{
    // A record is 24 characters: a code padded to 8, then a name of 16. "Heating, cooling" fills
    // its 16 exactly.
    write(s.paths.DeptListPath, {QByteArray("APPLNCS Appliances").leftJustified(24, ' '),
                                 QByteArray("HVAC    Heating, cooling").leftJustified(24, ' ')});
    // Calls 100 and 101 carry 10 and 20 and belong to one department each, so the total tells
    // which were counted: 20.00 for HVAC alone, 30.00 if the choice had no effect.
    write(s.paths.SlsJrnlPath, {test::call("041026", 100, 10), test::call("041026", 101, 20)});
    write(s.paths.DeptAsndPath, {test::assignment(100, "APPLNCS"), test::assignment(101, "HVAC")});
    open(true);
    frmReports* w = toDates(QStringLiteral("4/1/26"));
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(w->width() * 15, frmReports::WideWidth, 15);
    ASSERT_EQ(w->lstDept->count(), 3);
    EXPECT_EQ(w->lstDept->item(0)->text(), QStringLiteral("All departments"));
    EXPECT_TRUE(shown(w->lstDept));
    w->lstDept->setFocus();
    w->lstDept->setCurrentRow(0);
    key(w->lstDept, Qt::Key_Down);
    key(w->lstDept, Qt::Key_Down);
    EXPECT_EQ(w->lstDept->currentRow(), 2);
    // Moving the highlight chooses nothing; the department is taken only on Enter, which also puts
    // the focus back on the start date.
    EXPECT_TRUE(w->SelectedDepartment.isEmpty());
    key(w->lstDept, Qt::Key_Return);
    EXPECT_EQ(w->SelectedDepartment, QStringLiteral("HVAC    Heating, cooling"));
    EXPECT_TRUE(w->txtStrtDt->hasFocus());
    key(w->txtStrtDt, Qt::Key_Return);
    EXPECT_EQ(w->tabulation.CompletedInPeriod.InvoiceTotalText, QStringLiteral("20.00"));
}

TEST_F(ReportsWindow, WithoutDepartmentsTheWindowIsNarrowAndTheListEmpty)
{
    // The first case has a department on file but the setting off, so the list must stay empty.
    // The second has the setting on and an empty file, which leaves just the entry for all
    // departments.
    struct Case {
        bool departmentalize;
        QList<QByteArray> list;
        double width;
        QStringList items;
    } cases[] = {
        {false, {QByteArray("APPLNCS Appliances").leftJustified(24, ' ')}, frmReports::NarrowWidth, {}},
        {true, {}, frmReports::WideWidth, {QStringLiteral("All departments")}},
    };
    for (const Case& c : cases) {
        write(s.paths.DeptListPath, c.list);
        open(c.departmentalize);
        frmReports* w = pressF11();
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(w->width() * 15, c.width, 15);
        QStringList items;
        for (int i = 0; i < w->lstDept->count(); ++i)
            items.append(w->lstDept->item(i)->text());
        EXPECT_EQ(items, c.items);
        // The next case builds a new main window, so this one and its forms must be gone before
        // open() runs again.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReportsWindow, AThirdLetterRestartsTheInitialsAndAlIsKnown)
{
    s.techs.TechCount = 1;
    // Technicians are numbered from 1.
    s.techs.TechInitials[1] = QStringLiteral("RM");
    open();
    frmReports* w = pressF11();
    ASSERT_NE(w, nullptr);
    // In Qt, setChecked() does not emit clicked(), so the click handlers are called by hand.
    w->optCmmsns->setChecked(true);
    w->optCmmsns_Click();
    w->optScreen->setChecked(true);
    w->optScreen_Click();
    type(w->txtStrtDt, QStringLiteral("4/1/26"));
    ASSERT_TRUE(shown(w->txtCmTch));
    // The rows build on each other, as the box is never cleared between them: "q" makes "xq", then
    // "r" finds two letters and starts again. Lower-case "rm" matches the technician RM, and "al"
    // is accepted although no technician has those initials.
    struct Case {
        const char* typed;
        const char* text;
        bool known;
    } cases[] = {{"x", "x", false}, {"q", "xq", false}, {"r", "r", false}, {"m", "rm", true},
                 {"a", "a", false}, {"l", "al", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(w->txtCmTch, QString::fromLatin1(c.typed));
        EXPECT_EQ(w->txtCmTch->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(shown(w->cmdExecute), c.known);
        EXPECT_EQ(shown(w->lblCmTch), !c.known);
    }
    key(w->txtCmTch, Qt::Key_Up);
    EXPECT_TRUE(w->txtEndDt->hasFocus());
}

// The length needed is the current drawing height plus the room asked for. 3000 + 675 = 3675
// changes nothing, while 9000 + 675 = 9675 makes the picture that high and gives the scroll bar
// the part that does not fit, 9675 - PictureHeight.
TEST_F(ReportsWindow, ExtendReportPictureLengthensALongPictureAndLeavesAShortOne)
{
    open();
    frmReports* w = pressF11();
    ASSERT_NE(w, nullptr);
    w->StartReportPicture();
    EXPECT_TRUE(shown(w->pctReport));
    w->pictureCanvas().setCurrentY(3000);
    w->ExtendReportPicture(675);
    EXPECT_FALSE(shown(w->scrReport));
    EXPECT_EQ(w->pctReport->height() * 15, frmReports::PictureHeight);
    EXPECT_EQ(w->scrReport->maximum(), 0);

    w->pictureCanvas().setCurrentY(9000);
    w->ExtendReportPicture(675);
    EXPECT_TRUE(shown(w->scrReport));
    EXPECT_EQ(w->scrReport->maximum(), 9675 - frmReports::PictureHeight);
    EXPECT_EQ(w->scrReport->singleStep(), 675);
    EXPECT_EQ(w->scrReport->pageStep(), 9675 - frmReports::PictureHeight);
    EXPECT_NEAR(w->pctReport->height() * 15, 9675, 15);
}

// The panel's controls shown at once never lie over one another, and their texts fit,
// in every state that shows most of them: the destinations with the performance
// analyses beside them, the wages' date and initials prompts together, and the
// technicians' revenue waiting for its dates.
TEST_F(ReportsWindow, ThePanelsControlsShownTogetherLieApartAndTheirTextsFit)
{
    open(true);
    frmReports* w = pressF11();
    ASSERT_NE(w, nullptr);
    // Compares direct children only, since a control inside a frame naturally lies over that
    // frame. Shape1 and the drawing areas are left out. Each pair is taken once, and a failure
    // does not stop the check, so one run reports every overlap and misfit of the state.
    const auto check = [&](const char* state) {
        SCOPED_TRACE(state);
        QApplication::processEvents();
        QList<QWidget*> controls;
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isHidden() && c != w->Shape1 && c != static_cast<QWidget*>(w->surfaceArea) && c != w->pctReport && c != w->scrReport)
                controls << c;
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << controls[i]->objectName().toStdString() << " and " << controls[j]->objectName().toStdString();
        for (const test::CaptionMisfit& m : test::CaptionMisfits(w, QString::fromLatin1(state)))
            ADD_FAILURE() << test::DescribeMisfit(m).toStdString();
    };

    key(w, Qt::Key_S);
    key(w, Qt::Key_M);
    type(w->txtStrtDt, QStringLiteral("4/1/26"));
    w->optPerformance->click();
    ASSERT_TRUE(shown(w->frmOther) && shown(w->frameDsply) && shown(w->cmdExecute));
    check("the sales summary's dates with the performance analyses");

    // The same window is used further on, so these two Escapes have to step back from the analyses
    // and the summary without closing it.
    key(w, Qt::Key_Escape);
    key(w, Qt::Key_Escape);
    key(w, Qt::Key_W);
    key(w, Qt::Key_M);
    type(w->txtStrtDt, QStringLiteral("4/1/26"));
    // The complete date brings up the initials box; erasing it brings the date prompt back while
    // the initials box stays. "QQ" is nobody's initials, so that prompt remains as well.
    erase(w->txtStrtDt);
    type(w->txtCmTch, QStringLiteral("QQ"));
    w->optPerformance->click();
    ASSERT_TRUE(shown(w->lblStrtDt) && shown(w->lblCmTch) && shown(w->txtCmTch) && shown(w->frmOther));
    check("the wages' date and initials prompts");

    key(w, Qt::Key_Escape);
    key(w, Qt::Key_Escape);
    w->optPerformance->click();
    w->optRevenue->click();
    ASSERT_TRUE(shown(w->lblStrtDt) && shown(w->txtStrtDt) && w->WaitingForProduce);
    check("the technicians' revenue waiting for its dates");
    key(w, Qt::Key_Escape);
}

// Alt and a letter choose as the letter alone does: with the destinations shown, Alt+P
// and Alt+M are the printer and the monitor, whatever else underlines those letters.
TEST_F(ReportsWindow, AltLettersChooseTheOptionTheWindowsLetterChooses)
{
    open();
    frmReports* w = pressF11();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    // Puts the focus on a button, so the Alt keys do not start in a text box.
    w->cmdExit->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    // A mnemonic in Qt works its button through a short animated press, so the option's state is
    // read only after a real wait.
    QTest::qWait(250);
    EXPECT_TRUE(w->optPerformance->isChecked());
    EXPECT_TRUE(shown(w->frmOther));

    w->optCmmsns->click();
    ASSERT_TRUE(shown(w->frameDsply));
    w->optPerformance->click();
    ASSERT_TRUE(shown(w->frmOther));
    // The same key as before, but the destinations are now shown and take it: the printer is
    // chosen and the performance option keeps its mark.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    QTest::qWait(250);
    EXPECT_TRUE(w->optPrinter->isChecked());
    EXPECT_TRUE(w->optPerformance->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    QTest::qWait(250);
    EXPECT_TRUE(w->optScreen->isChecked());
    EXPECT_FALSE(w->optCompletionAnalysis->isChecked());
}

} // namespace
} // namespace wf
