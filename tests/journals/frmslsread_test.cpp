// The journal of sales window through real keys and clicks: its pages, the jumps to a
// record and to a date, the four searches with their pauses, the Exit ladder, and the
// edit row that corrects an entry in place. The lines are read back by text and column
// from a recording canvas given to the window.

#include "journals/ui/frmslsread.h"

#include "core/filelock.h"
#include "core/station.h"
#include "journals/ui/journalsinstall.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/frmsetprinter.h"
#include "support/pictures.h"
#include "support/recording_canvas.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QtEndian>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <bit>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::DrawnItem;
using test::RecordingCanvas;
using test::TestStation;

SalesJournalEntry sale(const QString& date, const QString& name, qint32 invoice, float total, qint16 payCode = 1)
{
    SalesJournalEntry e;
    e.DateRecorded = date;
    e.Technician = QStringLiteral("RM");
    e.CustomerName = name;
    e.InvoiceNumber = invoice;
    e.PartsSold = total / 2;
    e.LaborSold = total / 2;
    e.TotalSale = total;
    e.PayCode = payCode;
    return e;
}

// `count` entries, one a day from 1 March 2026, named by `name(n)`.
QByteArray journal(int count, const std::function<QString(int)>& name = {})
{
    QByteArray bytes;
    for (int n = 1; n <= count; ++n)
        bytes += sale(QDate(2026, 3, 1).addDays(n - 1).toString(QStringLiteral("MMddyy")),
                      name ? name(n) : QStringLiteral("JONES"), 20000 + n, 10.0f + float(n % 7))
                     .toRecord();
    return bytes;
}

class SalesReadWindow : public ::testing::Test {
protected:
    SalesReadWindow()
    {
        s.net.PartsTaxRate = 0.06;
        s.net.LaborTaxRate = 0.02f;
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallJournals(*main, s);
    }
    ~SalesReadWindow() override
    {
        if (frmSlsRead* w = form())
            w->drawingEcho = nullptr;
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmSlsRead* form() const
    {
        auto* w = qobject_cast<frmSlsRead*>(Form::findLoaded(QStringLiteral("frmSlsRead")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    // F4 from the main window; the recording canvas is given to the window it opens,
    // and the last page drawn again on it with L.
    frmSlsRead& open(const QByteArray& bytes)
    {
        t.writeFile(s.paths.SlsJrnlPath, bytes);
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F4);
        QApplication::processEvents();
        EXPECT_NE(form(), nullptr);
        frmSlsRead& w = *form();
        w.drawingEcho = &canvas;
        w.SearchEventsEveryMs = 0;
        return w;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : form(), k, mods);
        QApplication::processEvents();
    }
    void type(const QString& text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
    void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The lines on the window's screen now, row by row from the top: each line its
    // (column, text) pieces as drawn since the last clearing.
    QMap<int, QList<std::pair<int, QString>>> screen() const
    {
        const QList<DrawnItem>& items = canvas.document().items;
        qsizetype from = 0;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i].kind == DrawnItem::Box)
                from = i + 1;
        RecordingCanvas measure;
        measure.setFont(form()->lineFont());
        const double zero = measure.textWidth(QStringLiteral("0"));
        QMap<int, QList<std::pair<int, QString>>> rows;
        for (qsizetype i = from; i < items.size(); ++i)
            if (items[i].kind == DrawnItem::Text)
                rows[qRound(items[i].y / frmSlsRead::LineHeight)].append({qRound(items[i].x / zero) + 1, items[i].text});
        return rows;
    }
    // The record numbers of the lines on the screen, as printed in their first column.
    QList<qint64> shownRecords() const
    {
        QList<qint64> records;
        for (const auto& row : screen())
            records.append(row.first().second.left(row.first().second.indexOf(QLatin1Char(' '))).toLongLong());
        return records;
    }
    // The row map's slots that hold a record.
    QList<qint64> mappedRecords() const
    {
        QList<qint64> records;
        for (const qint64 r : form()->RowMap)
            if (r != 0)
                records.append(r);
        return records;
    }
    static QList<qint64> range(qint64 from, qint64 to)
    {
        QList<qint64> r;
        for (qint64 n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
            r.append(n);
        return r;
    }
    QString buttonsShown() const
    {
        QString shown;
        for (QPushButton* b : {form()->cmd10Up, form()->cmdUp, form()->cmdDn, form()->cmd10Dn})
            shown += b->isHidden() ? QLatin1Char('-') : QLatin1Char('+');
        return shown;
    }

    // Steps run one after another each time the search waits paused (inside its loop).
    void whenPaused(std::deque<std::function<void()>> steps)
    {
        pausedSteps = std::move(steps);
        auto* timer = new QTimer(form());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
            frmSlsRead* w = form();
            if (pausedSteps.empty() || !w) {
                timer->deleteLater();
                return;
            }
            if (w->searchUnderWay() && w->PauseRequested && w->cmdRsmSrch->isVisible()) {
                EXPECT_TRUE(w->cmdRsmSrch->hasFocus())
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
                auto step = std::move(pausedSteps.front());
                pausedSteps.pop_front();
                step();
            }
        });
        timer->start();
    }

    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    RecordingCanvas canvas{std::make_shared<test::RecordedDocument>(), frmSlsRead::DrawingWidth,
                           frmSlsRead::FormHeight};
    std::deque<std::function<void()>> pausedSteps;
};

TEST_F(SalesReadWindow, F4OpensTheLastPageWithItsButtons)
{
    const struct {
        int count;
        const char* caption;
        qint64 first, last;
        const char* buttons;
    } cases[] = {{0, "Journal of Sales (Page 1 of 1)", 0, 0, "----"},
                 {50, "Journal of Sales (Page 1 of 1)", 1, 50, "----"},
                 {51, "Journal of Sales (Page 2 of 2)", 51, 51, "-+--"}};
    for (const auto& c : cases) {
        frmSlsRead& w = open(journal(c.count));
        EXPECT_EQ(w.caption(), QString::fromLatin1(c.caption)) << c.count;
        EXPECT_EQ(mappedRecords(), c.count ? range(c.first, c.last) : QList<qint64>()) << c.count;
        EXPECT_EQ(buttonsShown(), QString::fromLatin1(c.buttons)) << c.count;
        EXPECT_TRUE(w.optLstPg->isChecked());
        EXPECT_EQ(w.size(), QSize(twipsToPixels(frmSlsRead::FormWidth), twipsToPixels(frmSlsRead::FormHeight)));
        // The last page drawn again on the recording canvas shows the same lines.
        key(Qt::Key_L);
        EXPECT_EQ(shownRecords(), mappedRecords()) << c.count;
        key(Qt::Key_Escape);
        EXPECT_EQ(form(), nullptr) << c.count;
    }
}

TEST_F(SalesReadWindow, TheMenuItemAndTheSalesViewButtonOpenIt)
{
    t.writeFile(s.paths.SlsJrnlPath, journal(3));
    QAction* item = main->menuItem(QStringLiteral("mnuRdSls"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(mappedRecords(), range(1, 3));
    click(form()->cmdExit);
    EXPECT_EQ(form(), nullptr);

    ASSERT_TRUE(main->cmdF[4]->isEnabled());
    click(main->cmdF[4]);
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
}

TEST_F(SalesReadWindow, PagesTurnByKeysAndButtonsAndTheLineKeepsItsColumns)
{
    frmSlsRead& w = open(journal(1230));
    EXPECT_EQ(w.caption(), QStringLiteral("Journal of Sales (Page 25 of 25)"));
    EXPECT_EQ(buttonsShown(), QStringLiteral("++--"));

    // Held down, "10 PgsUp" names its key; released, it turns ten pages.
    QTest::mousePress(w.cmd10Up, Qt::LeftButton);
    EXPECT_EQ(w.cmd10Up->text(), QStringLiteral("Ctrl-PgUp"));
    EXPECT_FALSE(w.cmd10Up->font().bold());
    QTest::mouseRelease(w.cmd10Up, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w.cmd10Up->text(), QStringLiteral("10 PgsUp"));
    EXPECT_TRUE(w.cmd10Up->font().bold());

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        qint32 page;
        const char* buttons;
    } moves[] = {{Qt::Key_PageUp, Qt::NoModifier, 14, "++++"}, {Qt::Key_PageUp, Qt::NoModifier, 13, "++++"},
                 {Qt::Key_PageDown, Qt::NoModifier, 14, "++++"}, {Qt::Key_PageDown, Qt::NoModifier, 15, "+++-"},
                 {Qt::Key_PageUp, Qt::ControlModifier, 5, "-+++"}, {Qt::Key_PageDown, Qt::ControlModifier, 15, "+++-"},
                 {Qt::Key_PageUp, Qt::NoModifier, 14, "++++"}};
    EXPECT_EQ(w.CurrentPage, 15);
    for (const auto& m : moves) {
        key(m.key, m.mods);
        EXPECT_EQ(w.CurrentPage, m.page);
        EXPECT_EQ(buttonsShown(), QString::fromLatin1(m.buttons)) << m.page;
        EXPECT_EQ(shownRecords(), range(50 * (m.page - 1) + 1, 50 * m.page)) << m.page;
    }
    // Pages 11 and 10, with the buttons clicked.
    for (int k = 0; k < 3; ++k)
        click(w.cmdUp);
    EXPECT_EQ(w.CurrentPage, 11);
    EXPECT_EQ(buttonsShown(), QStringLiteral("++++"));
    click(w.cmdUp);
    EXPECT_EQ(w.CurrentPage, 10);
    EXPECT_EQ(buttonsShown(), QStringLiteral("-+++"));
    // A hidden button's key does nothing.
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w.CurrentPage, 10);

    // Record 451, the first line of page 10: day 451 from 1 March 2026 is 25 May 2027,
    // total 10 + 451 mod 7 (13), its implied tax 0.
    const QList<std::pair<int, QString>> first = {{1, QStringLiteral("00451  05/25/27  RM")},
                                                  {24, QStringLiteral("JONES     ")},
                                                  {41, QStringLiteral("20451")},
                                                  {54, QStringLiteral("0.00")},
                                                  {64, QStringLiteral("6.50")},
                                                  {75, QStringLiteral("0.00")},
                                                  {84, QStringLiteral("6.50")},
                                                  {93, QStringLiteral("0.00")},
                                                  {102, QStringLiteral("13.00   1")}};
    EXPECT_EQ(screen().value(0), first);
}

TEST_F(SalesReadWindow, ARecordNumberShowsItsPageOrIsRefused)
{
    frmSlsRead& w = open(journal(120));
    const QString notANumber = QStringLiteral("it is not a number at all");
    const QString outside = QStringLiteral("between 1 and 120).  Please correct and re-enter.");
    const struct {
        const char* text;
        qint32 page;  // 0: refused with the message
        const QString* message;
    } cases[] = {{"1", 1, nullptr},        {"50", 1, nullptr},   {"51", 2, nullptr},  {"120", 3, nullptr},
                 {"0", 0, &outside},       {"-1", 0, &outside},  {"121", 0, &outside}, {"abc", 0, &notANumber}};
    key(Qt::Key_R);
    ASSERT_TRUE(w.optRcrdNmbr->isChecked());
    ASSERT_TRUE(w.txtPgStrt->hasFocus());
    for (const auto& c : cases) {
        w.CurrentPage = 2;
        w.txtPgStrt->clear();
        QTest::keyClicks(w.txtPgStrt, QString::fromLatin1(c.text));
        if (c.message)
            t.dialogs.answer(Answer::Ok, *c.message);
        key(Qt::Key_Return);
        EXPECT_EQ(t.dialogs.pending(), 0) << c.text;
        if (c.page) {
            EXPECT_EQ(w.CurrentPage, c.page) << c.text;
            EXPECT_EQ(shownRecords(), range(50 * (c.page - 1) + 1, std::min(50 * c.page, 120))) << c.text;
        } else {
            EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("-----SORRY-----"));
        }
        // The box keeps its text.
        EXPECT_EQ(w.txtPgStrt->text(), QString::fromLatin1(c.text));
    }
}

TEST_F(SalesReadWindow, ADateShowsThePageWhereItBegins)
{
    // Entries dated one a day from 3/1/26 to 6/28/26 (120 of them).
    frmSlsRead& w = open(journal(120));
    key(Qt::Key_D);
    ASSERT_TRUE(w.optSpcfdDt->isChecked());
    EXPECT_TRUE(w.Label5->isVisible());
    const struct {
        const char* text;
        qint32 page;
    } cases[] = {{"1/5/26", 1}, {"12/31/26", 3}, {"4/19", 1}, {"4/20/2026", 2}, {"6/9/26", 3}};
    for (const auto& c : cases) {
        w.txtPgStrt->clear();
        QTest::keyClicks(w.txtPgStrt, QString::fromLatin1(c.text));
        EXPECT_TRUE(w.cmdStrtSrch->isVisible()) << c.text;
        EXPECT_EQ(w.cmdExit->text(), QStringLiteral("or Esc to end routine")) << c.text;
        key(Qt::Key_Return);
        EXPECT_EQ(w.CurrentPage, c.page) << c.text;
        EXPECT_FALSE(w.cmdStrtSrch->isVisible()) << c.text;
        EXPECT_EQ(w.cmdExit->text(), QStringLiteral("Exit")) << c.text;
        EXPECT_EQ(w.txtPgStrt->text(), QString::fromLatin1(c.text));
        // The same date entered again jumps again.
        w.CurrentPage = 2;
        key(Qt::Key_Return);
        EXPECT_EQ(w.CurrentPage, c.page) << c.text;
    }
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());

    w.txtPgStrt->clear();
    type(QStringLiteral("13/45/26"));
    EXPECT_FALSE(w.cmdStrtSrch->isVisible());
    t.dialogs.answer(Answer::Ok, QStringLiteral("Your entry does not constitute a valid date."));
    key(Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("------SORRY------"));
}

TEST_F(SalesReadWindow, LettersTypeIntoAShownBoxAndEscStepsBackOut)
{
    frmSlsRead& w = open(journal(120));
    key(Qt::Key_F);
    EXPECT_EQ(w.CurrentPage, 1);
    EXPECT_EQ(buttonsShown(), QStringLiteral("--+-"));
    key(Qt::Key_N);
    ASSERT_TRUE(w.optNmSrch->isChecked());
    EXPECT_TRUE(w.Label2->isVisible());
    EXPECT_EQ(buttonsShown(), QStringLiteral("----"));
    type(QStringLiteral("LDRT"));
    EXPECT_EQ(w.txtSrchTrgt->text(), QStringLiteral("LDRT"));
    EXPECT_TRUE(w.optNmSrch->isChecked());
    EXPECT_FALSE(w.optLstPg->isChecked());

    // A target that is usable sets the routine up; the first Esc ends it (reset),
    // the next closes the window.
    EXPECT_EQ(w.cmdExit->text(), QStringLiteral("or Esc to end routine"));
    key(Qt::Key_Escape);
    EXPECT_EQ(w.cmdExit->text(), QStringLiteral("Exit"));
    EXPECT_FALSE(w.txtSrchTrgt->isVisible());
    EXPECT_FALSE(w.optNmSrch->isChecked());

    // A record box: Esc clears it and the options, the lines stay; a second Esc closes.
    key(Qt::Key_L);
    key(Qt::Key_R);
    type(QStringLiteral("77"));
    key(Qt::Key_Return);
    ASSERT_EQ(w.CurrentPage, 2);
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.txtPgStrt->isVisible());
    EXPECT_FALSE(w.optRcrdNmbr->isChecked());
    EXPECT_EQ(buttonsShown(), QStringLiteral("----"));
    EXPECT_EQ(shownRecords(), range(51, 100));
    EXPECT_EQ(mappedRecords(), range(51, 100));
    key(Qt::Key_Escape);
    EXPECT_EQ(form(), nullptr);
}

TEST_F(SalesReadWindow, TheSearchesFindTheirEntriesNewestFirst)
{
    // Names, invoices, totals and pay codes that the targets below pick out.
    QByteArray bytes;
    const struct {
        const char* name;
        qint32 invoice;
        float total;
        qint16 payCode;
    } entries[] = {{"SMITH", 12345, 99.94f, 1},   {"Smithers", 2345, 99.96f, 6}, {"SAITH", 23456, 100.0f, 2},
                   {"JONES", 123450, 100.04f, 1}, {"SMYTHE", 1234, 100.06f, 6},  {"ROBERTS", 12345, 100.0f, 3}};
    for (const auto& e : entries)
        bytes += sale(QStringLiteral("041526"), QString::fromLatin1(e.name), e.invoice, e.total, e.payCode).toRecord();
    frmSlsRead& w = open(bytes);

    const struct {
        Qt::Key option;
        const char* target;
        int marginDowns;  // spin arrow presses down from .05
        const char* caption;
        QList<qint64> found;  // empty with no caption: the target starts nothing
    } cases[] = {
        {Qt::Key_N, "smi", 0, "Name", {2, 1}},
        {Qt::Key_N, "S*ITH", 0, "Name", {3, 2, 1}},
        {Qt::Key_N, "*O*", 0, "Name", {6, 4}},
        {Qt::Key_N, "sm", 0, nullptr, {}},
        {Qt::Key_N, "SMITHERSABC", 0, "Name", {}},
        {Qt::Key_I, "1234", 0, nullptr, {}},
        {Qt::Key_I, "012345", 0, "Invoice Number", {6, 1}},
        {Qt::Key_T, "100", 0, "Total Sale Amount", {6, 4, 3, 2}},
        {Qt::Key_T, "100", 5, "Total Sale Amount", {6, 3}},
    };
    for (const auto& c : cases) {
        if (w.txtSrchTrgt->isVisible())
            key(Qt::Key_Escape);
        key(c.option);
        ASSERT_TRUE(w.txtSrchTrgt->hasFocus()) << c.target;
        for (int k = 0; k < c.marginDowns; ++k)
            w.spnMargin->SpinDown();
        type(QString::fromLatin1(c.target));
        EXPECT_EQ(w.cmdStrtSrch->isVisible(), c.caption != nullptr) << c.target;
        key(Qt::Key_Return);
        if (!c.caption) {
            EXPECT_TRUE(shownRecords().isEmpty()) << c.target;
            EXPECT_EQ(w.cmdExit->text(), QStringLiteral("Exit")) << c.target;
            EXPECT_TRUE(w.txtSrchTrgt->isVisible()) << c.target;
            continue;
        }
        EXPECT_EQ(w.caption(), QStringLiteral("Journal of Sales (entries found by %1)").arg(QLatin1String(c.caption)));
        EXPECT_EQ(shownRecords(), c.found) << c.target;
        EXPECT_EQ(mappedRecords(), c.found) << c.target;
        // Ended: Exit again, the target on show, the running labels gone.
        EXPECT_EQ(w.cmdExit->text(), QStringLiteral("Exit"));
        EXPECT_TRUE(w.txtSrchTrgt->isVisible());
        EXPECT_FALSE(w.Label1->isVisible());
        EXPECT_FALSE(w.cmdStpSrch->isVisible());
    }
    EXPECT_EQ(w.lblMargin->text(), QStringLiteral("0"));
    w.spnMargin->SpinDown();
    EXPECT_EQ(w.lblMargin->text(), QStringLiteral("0"));
    w.spnMargin->SpinUp();
    EXPECT_EQ(w.lblMargin->text(), QStringLiteral("0.01"));

    // Pay codes: 0 and 7 start nothing; 6 finds its entries, each line with the tax at
    // the network's rates (6 % of parts, 2 % of labour).
    for (const char* target : {"0", "7"}) {
        if (w.txtSrchTrgt->isVisible())
            key(Qt::Key_Escape);
        click(w.optPayCode);
        type(QString::fromLatin1(target));
        EXPECT_FALSE(w.cmdStrtSrch->isVisible()) << target;
    }
    key(Qt::Key_Escape);
    click(w.optPayCode);
    type(QStringLiteral("6"));
    click(w.cmdStrtSrch);
    EXPECT_EQ(w.caption(), QStringLiteral("Journal of Sales (entries found by PayCode)"));
    EXPECT_EQ(shownRecords(), QList<qint64>({5, 2}));
    const QList<std::pair<int, QString>> smythe = {{1, QStringLiteral("00005  04/15/26  RM")},
                                                   {24, QStringLiteral("SMYTHE    ")},
                                                   {41, QStringLiteral("01234")},
                                                   {54, QStringLiteral("0.00")},
                                                   {63, QStringLiteral("50.03")},
                                                   {75, QStringLiteral("0.00")},
                                                   {83, QStringLiteral("50.03")},
                                                   {93, QStringLiteral("4.00")},
                                                   {101, QStringLiteral("100.06   6")}};
    EXPECT_EQ(screen().value(0), smythe);
}

TEST_F(SalesReadWindow, ResultsComeFiftyToAScreenWithPauseResumeAndStop)
{
    // 130 entries, 120 of them named SMITH: records 11 to 130.
    const auto name = [](int n) { return n > 10 ? QStringLiteral("SMITH") : QStringLiteral("JONES"); };
    frmSlsRead& w = open(journal(130, name));
    key(Qt::Key_N);
    type(QStringLiteral("smith"));

    QList<QList<qint64>> screens;
    const auto onScreen = [&] { screens.append(shownRecords()); };
    whenPaused({[&] {
                    onScreen();
                    EXPECT_FALSE(w.Label1->isVisible());
                    key(Qt::Key_Return);  // on "Enter to resume"
                },
                [&] {
                    onScreen();
                    // While it waits, the options and the target box do nothing.
                    click(w.optFrstPg);
                    EXPECT_FALSE(w.optFrstPg->isChecked());
                    click(w.optTtlSrch);
                    EXPECT_TRUE(w.optNmSrch->isChecked());
                    EXPECT_FALSE(w.optTtlSrch->isChecked());
                    QTest::keyClick(w.txtSrchTrgt, Qt::Key_Return);
                    EXPECT_TRUE(w.PauseRequested);
                    click(w.cmdRsmSrch);
                }});
    key(Qt::Key_Return);
    onScreen();
    ASSERT_EQ(screens.size(), 3);
    EXPECT_EQ(screens[0], range(130, 81));
    EXPECT_EQ(screens[1], range(80, 31));
    EXPECT_EQ(screens[2], range(30, 11));
    EXPECT_EQ(w.cmdExit->text(), QStringLiteral("Exit"));
    EXPECT_FALSE(w.searchUnderWay());

    // The fiftieth result is the oldest entry: the search pauses, and resuming clears
    // the screen and ends it.
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    ASSERT_EQ(form(), nullptr);
    frmSlsRead& again = open(journal(50));
    key(Qt::Key_N);
    type(QStringLiteral("jon"));
    screens.clear();
    whenPaused({[&] {
        onScreen();
        click(again.cmdRsmSrch);
    }});
    key(Qt::Key_Return);
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens[0], range(50, 1));
    EXPECT_TRUE(shownRecords().isEmpty());
    EXPECT_TRUE(mappedRecords().isEmpty());
    EXPECT_FALSE(again.searchUnderWay());
    EXPECT_EQ(again.cmdExit->text(), QStringLiteral("Exit"));
}

TEST_F(SalesReadWindow, EscDuringASearchStopsItAndKeepsItsResults)
{
    const auto name = [](int n) { return n > 10 ? QStringLiteral("SMITH") : QStringLiteral("JONES"); };
    frmSlsRead& w = open(journal(130, name));
    // Esc while paused on the first screen.
    key(Qt::Key_N);
    type(QStringLiteral("smi"));
    whenPaused({[&] { key(Qt::Key_Escape); }});
    key(Qt::Key_Return);
    EXPECT_FALSE(w.searchUnderWay());
    EXPECT_EQ(shownRecords(), range(130, 81));
    EXPECT_EQ(mappedRecords(), range(130, 81));
    EXPECT_EQ(w.cmdExit->text(), QStringLiteral("Exit"));
    EXPECT_FALSE(w.txtSrchTrgt->isVisible());
    EXPECT_FALSE(w.optNmSrch->isChecked());
    EXPECT_EQ(w.RecordCount, 130);

    // Esc while it runs: it stops at its next look, the newest results on the screen.
    key(Qt::Key_N);
    type(QStringLiteral("smi"));
    int turns = 0;
    auto* esc = new QTimer(&w);
    esc->setInterval(0);
    QObject::connect(esc, &QTimer::timeout, esc, [&, esc] {
        if (w.searchUnderWay() && ++turns == 5) {
            key(Qt::Key_Escape);
            esc->deleteLater();
        }
    });
    esc->start();
    key(Qt::Key_Return);
    EXPECT_FALSE(w.searchUnderWay());
    const QList<qint64> kept = shownRecords();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_LT(kept.size(), 50);
    EXPECT_EQ(kept, range(130, 130 - kept.size() + 1));
    EXPECT_EQ(mappedRecords(), kept);
    EXPECT_EQ(w.cmdExit->text(), QStringLiteral("Exit"));
}

TEST_F(SalesReadWindow, AJournalEndingInPartOfARecordIsToldWithItsName)
{
    t.dialogs.answer(Answer::Ok, s.paths.SlsJrnlPath);
    frmSlsRead& w = open(journal(60) + QByteArray(20, 'x'));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String("ends with 20 bytes")));
    EXPECT_EQ(w.RecordCount, 60);
    EXPECT_EQ(w.caption(), QStringLiteral("Journal of Sales (Page 2 of 2)"));
    EXPECT_EQ(mappedRecords(), range(51, 60));
}

// ---- The edit row ----------------------------------------------------------------------

// An entry as the tests below store it: 19.99 merchandise (a Single just below it),
// service call 50, labour 20, the total with 8 % and 5 % tax.
SalesJournalEntry stored(const QString& name, qint32 invoice, qint16 payCode = 2)
{
    SalesJournalEntry e;
    e.DateRecorded = QStringLiteral("041526");
    e.Technician = QStringLiteral("JS");
    e.CustomerName = name;
    e.InvoiceNumber = invoice;
    e.MerchandiseSold = 19.99f;
    e.SCallSold = 50;
    e.LaborSold = 20;
    e.TotalSale = 95.09f;
    e.PayCode = payCode;
    return e;
}

// The 44 bytes of an entry as SlsJrnl holds them, made here field by field.
QByteArray recordBytes(const char* date, const char* technician, const char* name, qint32 invoice,
                       std::array<float, 5> amounts, qint16 payCode)
{
    QByteArray bytes = QByteArray(date).leftJustified(6, ' ', true) + QByteArray(technician).leftJustified(2, ' ', true) +
                       QByteArray(name).leftJustified(10, ' ', true);
    char four[4];
    qToLittleEndian(invoice, four);
    bytes.append(four, 4);
    for (const float amount : amounts) {
        qToLittleEndian(std::bit_cast<quint32>(amount), four);
        bytes.append(four, 4);
    }
    qToLittleEndian(payCode, four);
    bytes.append(four, 2);
    return bytes;
}

class SalesEditRow : public SalesReadWindow {
protected:
    SalesEditRow()
    {
        s.net.PartsTaxRate = 0.08;
        s.net.LaborTaxRate = 0.05f;
    }
    // Five entries, the third the one the tests correct.
    QByteArray five() const
    {
        QByteArray bytes;
        for (int n = 1; n <= 5; ++n)
            bytes += stored(n == 3 ? QStringLiteral("SMITH") : QStringLiteral("JONES"), 30000 + n).toRecord();
        return bytes;
    }
    // A press of the mouse on the window's own surface, at twips.
    void press(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(form(), button, Qt::NoModifier, QPoint(twipsToPixels(x), twipsToPixels(y)));
        QApplication::processEvents();
    }
    // A press in the middle of a line (1 from the top) over the name.
    void pressLine(int line, double x = 2000) { press(x, (line - 1) * frmSlsRead::LineHeight + 97); }
    QStringList row() const
    {
        QStringList texts;
        for (QLineEdit* box : {form()->txtDt, form()->txtTch, form()->txtNm, form()->txtInv, form()->txtMrch,
                               form()->txtPts, form()->txtScll, form()->txtLbr, form()->txtTx, form()->txtTtl,
                               form()->txtPC})
            texts.append(box->text());
        return texts;
    }
    // Replaces a box's text by typing.
    void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        key(Qt::Key_Backspace);
        type(text);
    }
    QByteArray journalNow() const { return t.readFile(s.paths.SlsJrnlPath); }
};

TEST_F(SalesEditRow, AClickOpensTheLineAndEnterWritesTheCorrectionByteExact)
{
    const QByteArray before = five();
    frmSlsRead& w = open(before);
    EXPECT_FALSE(w.editRowOpen());
    pressLine(3);
    ASSERT_TRUE(w.editRowOpen());
    EXPECT_EQ(w.txtRcd->text(), QStringLiteral("3"));
    EXPECT_FALSE(w.txtRcd->isVisible());
    // The stored values, 19.99 to the cent, the tax the total holds, at the line's top less 60.
    EXPECT_EQ(row(), QStringList({"04/15/26", "JS", "SMITH", "30003", "19.99", "0", "50", "20", "5.1", "95.09", "2"}));
    EXPECT_EQ(w.txtDt->y(), twipsToPixels(2 * 195 - 60));
    EXPECT_EQ(w.txtDt->height(), twipsToPixels(285));
    EXPECT_EQ(w.txtMrch->x(), twipsToPixels(3600));
    EXPECT_EQ(w.txtPC->width(), twipsToPixels(225));
    EXPECT_EQ(w.txtNm->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(w.txtMrch->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(w.txtPts->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(w.txtNm->hasFocus());
    EXPECT_TRUE(w.txtTx->isReadOnly());
    EXPECT_TRUE(w.txtTtl->isReadOnly());
    EXPECT_FALSE(w.EntryEdited);
    // The letters type into the boxes and choose no option; the options and paging
    // wait until the row is closed, so that it stays over its entry's line.
    retype(w.txtNm, QStringLiteral("Dalton"));
    EXPECT_TRUE(w.EntryEdited);
    EXPECT_TRUE(w.optLstPg->isChecked());
    EXPECT_FALSE(w.optInvSrch->isChecked());
    click(w.optNmSrch);
    EXPECT_FALSE(w.optNmSrch->isChecked());
    EXPECT_TRUE(w.optLstPg->isChecked());
    EXPECT_EQ(mappedRecords(), range(1, 5));
    EXPECT_TRUE(w.editRowOpen());

    // Only the name changed: every amount keeps its bytes.
    key(Qt::Key_Return);
    EXPECT_FALSE(w.editRowOpen());
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    QByteArray expected = before;
    expected.replace(2 * 44, 44, recordBytes("041526", "JS", "Dalton", 30003, {19.99f, 0, 50, 20, 95.09f}, 2));
    EXPECT_EQ(journalNow(), expected);
    // The page is drawn again with the corrected line.
    EXPECT_EQ(shownRecords(), range(1, 5));
    EXPECT_EQ(screen().value(2).at(1).second, QStringLiteral("Dalton    "));

    // Voided: the name VOID, all amounts 0; the tax and total follow the amounts.
    pressLine(3, 3700);
    EXPECT_TRUE(w.txtMrch->hasFocus());
    retype(w.txtNm, QStringLiteral("VOID"));
    for (QLineEdit* box : {w.txtMrch, w.txtScll, w.txtLbr})
        retype(box, QStringLiteral("0"));
    EXPECT_EQ(w.txtTx->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtTtl->text(), QStringLiteral("0"));
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(w.editRowOpen());
    expected.replace(2 * 44, 44, recordBytes("041526", "JS", "VOID", 30003, {0, 0, 0, 0, 0}, 2));
    EXPECT_EQ(journalNow(), expected);
}

TEST_F(SalesEditRow, AmountsRecomputeTheTaxAndTotalAsTheSettingsSay)
{
    frmSlsRead& w = open(five());
    // Merchandise 110 with no parts, service call 50, labour 20: tax 12.3, total 192.3.
    pressLine(3);
    retype(w.txtMrch, QStringLiteral("110"));
    EXPECT_EQ(w.txtTx->text(), QStringLiteral("12.3"));
    EXPECT_EQ(w.txtTtl->text(), QStringLiteral("192.3"));
    key(Qt::Key_Return);
    EXPECT_EQ(journalNow().mid(2 * 44, 44),
              recordBytes("041526", "JS", "SMITH", 30003, {110, 0, 50, 20, 192.3f}, 2));

    // A computed tax of 7.4995 shows as 7.49.
    s.net.PartsTaxRate = 0.05;
    pressLine(1);
    for (QLineEdit* box : {w.txtScll, w.txtLbr})
        retype(box, QString());
    retype(w.txtMrch, QStringLiteral("149.99"));
    EXPECT_EQ(w.txtTx->text(), QStringLiteral("7.49"));
    EXPECT_EQ(w.txtTtl->text(), QStringLiteral("157.48"));
    t.dialogs.answerOption(1, QStringLiteral("Do you want to . . ."));
    key(Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w.editRowOpen());

    // Divergent rates: the tax box takes typing and the total follows it.
    s.net.AllowDivergentSalesTax = true;
    pressLine(2, 6700);
    EXPECT_FALSE(w.txtTx->isReadOnly());
    EXPECT_TRUE(w.txtTtl->isReadOnly());
    retype(w.txtTx, QStringLiteral("7.125"));
    EXPECT_EQ(w.txtTtl->text(), QStringLiteral("97.115"));
    retype(w.txtMrch, QStringLiteral("20"));
    EXPECT_EQ(w.txtTx->text(), QStringLiteral("7.125"));
    EXPECT_EQ(w.txtTtl->text(), QStringLiteral("97.125"));
}

TEST_F(SalesEditRow, RefusedBoxesKeepTheRowAndWriteNothing)
{
    const QByteArray before = five();
    frmSlsRead& w = open(before);
    pressLine(3);
    const struct {
        QLineEdit* box;
        const char* text;
        const char* message;
    } cases[] = {{w.txtDt, "02/30/99", "cannot be accepted with an invalid date"},
                 {w.txtPC, "9", "the pay code must be one of 1 to 6"},
                 {w.txtPC, "", "the pay code must be one of 1 to 6"},
                 {w.txtLbr, "1e39", "in the labor box is not an amount"}};
    for (const auto& c : cases) {
        const QString kept = c.box->text();
        retype(c.box, QString::fromLatin1(c.text));
        t.dialogs.answer(Answer::Ok, QString::fromLatin1(c.message));
        key(Qt::Key_Return);
        EXPECT_EQ(t.dialogs.pending(), 0) << c.text;
        EXPECT_TRUE(w.editRowOpen()) << c.text;
        EXPECT_TRUE(w.EntryEdited) << c.text;
        EXPECT_EQ(journalNow(), before) << c.text;
        retype(c.box, kept);
    }
    EXPECT_EQ(w.txtPC->maxLength(), 1);
}

TEST_F(SalesEditRow, EscAsksOnlyWhenEditedAndSaveWithABadDateClosesUnsaved)
{
    const QByteArray before = five();
    frmSlsRead& w = open(before);
    // Unedited: Esc closes at once.
    pressLine(3);
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.editRowOpen());
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    ASSERT_NE(form(), nullptr);

    // The invoice changed: "Return to the editing boxes" keeps the row, "Esc without
    // saving" drops the edit.
    pressLine(3);
    retype(w.txtInv, QStringLiteral("30099"));
    t.dialogs.answerOption(3, QStringLiteral("|&Return to the editing boxes."));
    key(Qt::Key_Escape);
    EXPECT_TRUE(w.editRowOpen());
    t.dialogs.answerOption(1);
    click(w.cmdExit);
    EXPECT_FALSE(w.editRowOpen());
    EXPECT_EQ(journalNow(), before);

    // "Save" with an invalid date: the message, and the row closes unsaved.
    pressLine(3);
    retype(w.txtDt, QStringLiteral("02/30/99"));
    t.dialogs.answerOption(2);
    t.dialogs.answer(Answer::Ok, QStringLiteral("invalid date"));
    key(Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_FALSE(w.editRowOpen());
    EXPECT_EQ(journalNow(), before);

    // "Save" with a good one writes it.
    pressLine(3);
    retype(w.txtDt, QStringLiteral("4/16/26"));
    t.dialogs.answerOption(2);
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.editRowOpen());
    EXPECT_EQ(journalNow().mid(2 * 44, 6), QByteArray("041626"));
    key(Qt::Key_Escape);
    EXPECT_EQ(form(), nullptr);
}

TEST_F(SalesEditRow, ClicksMapToLinesAsTheyAreDrawnAndTheRightButtonNeverDeletes)
{
    frmSlsRead& w = open(journal(50));
    // The top edge of line 50, and the last twip of line 49.
    press(2000, 49 * 195);
    EXPECT_EQ(w.txtRcd->text(), QStringLiteral("50"));
    // A click on another line moves the row there, dropping an edit without a question.
    retype(w.txtNm, QStringLiteral("EDITED"));
    press(2000, 49 * 195 - 15);
    EXPECT_EQ(w.txtRcd->text(), QStringLiteral("49"));
    EXPECT_EQ(w.txtNm->text(), QStringLiteral("JONES"));
    EXPECT_EQ(w.txtDt->y(), twipsToPixels(48 * 195 - 60));
    EXPECT_FALSE(w.EntryEdited);
    // Over the tax and total the focus stays where it was.
    w.txtInv->setFocus();
    press(7000, 49 * 195);
    EXPECT_EQ(w.txtRcd->text(), QStringLiteral("50"));
    EXPECT_TRUE(w.txtInv->hasFocus());
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.editRowOpen());
    key(Qt::Key_Escape);
    ASSERT_EQ(form(), nullptr);

    // Below the last line of a short page, and in the panel, nothing opens.
    frmSlsRead& shorter = open(journal(3));
    press(2000, 3 * 195 + 10);
    press(9000, 100);
    EXPECT_FALSE(shorter.editRowOpen());

    // The right button: the message, in every state, and nothing opens.
    const QString noDeletion = QStringLiteral("The SalesJournal is one place where deletions are not allowed.");
    pressLine(2, 2000);
    t.dialogs.answer(Answer::Ok, noDeletion);
    press(2000, 100, Qt::RightButton);
    EXPECT_TRUE(shorter.editRowOpen());
    EXPECT_EQ(shorter.txtRcd->text(), QStringLiteral("2"));
    key(Qt::Key_Escape);
    key(Qt::Key_N);
    type(QStringLiteral("jon"));
    t.dialogs.answer(Answer::Ok, noDeletion);
    press(2000, 100, Qt::RightButton);
    // A left click while a search is set up is refused.
    t.dialogs.answer(Answer::Ok, QStringLiteral("You'll have to terminate the search routine"));
    press(2000, 100);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("------SORRY------"));
    EXPECT_FALSE(shorter.editRowOpen());
}

TEST_F(SalesEditRow, ASearchResultOpensAndItsSaveClearsTheResults)
{
    frmSlsRead& w = open(five());
    key(Qt::Key_N);
    type(QStringLiteral("smi"));
    key(Qt::Key_Return);
    ASSERT_EQ(shownRecords(), QList<qint64>({3}));
    pressLine(1, 500);
    ASSERT_TRUE(w.editRowOpen());
    EXPECT_TRUE(w.txtDt->hasFocus());
    EXPECT_EQ(row().at(2), QStringLiteral("SMITH"));
    // Right at the end of a box and Left at its start go along the row, past the tax
    // and total from labour to the pay code.
    const struct {
        QLineEdit* from;
        int caret;
        Qt::Key key;
        QLineEdit* to;
    } moves[] = {{w.txtDt, 8, Qt::Key_Right, w.txtTch}, {w.txtTch, 1, Qt::Key_Right, w.txtTch},
                 {w.txtLbr, 2, Qt::Key_Right, w.txtPC},  {w.txtPC, 0, Qt::Key_Left, w.txtLbr},
                 {w.txtTch, 0, Qt::Key_Left, w.txtDt},   {w.txtMrch, 1, Qt::Key_Left, w.txtMrch}};
    for (const auto& m : moves) {
        m.from->setFocus();
        m.from->setCursorPosition(m.caret);
        key(m.key);
        EXPECT_TRUE(m.to->hasFocus()) << m.from->objectName().toStdString() << " " << m.caret;
    }
    retype(w.txtTch, QStringLiteral("RM"));
    key(Qt::Key_Return);
    EXPECT_FALSE(w.editRowOpen());
    EXPECT_TRUE(shownRecords().isEmpty());
    EXPECT_TRUE(mappedRecords().isEmpty());
    EXPECT_EQ(journalNow().mid(2 * 44 + 6, 2), QByteArray("RM"));
}

TEST_F(SalesEditRow, AnotherStationsCorrectionOrABusyJournalKeepsTheRowOpen)
{
    frmSlsRead& w = open(five());
    pressLine(3);
    retype(w.txtNm, QStringLiteral("OURS"));
    // Another station corrects the entry between the filling and the save.
    TestStation other(t);
    SalesJournalEntry theirs = stored(QStringLiteral("THEIRS"), 30003);
    theirs.PayCode = 4;
    ASSERT_EQ(SaveSalesJournalCorrection(other.station(), ReadSalesEntryForCorrection(other.station(), 3), theirs),
              SalesCorrection::Written);
    t.dialogs.answer(Answer::Ok, QStringLiteral("changed at another station"));
    key(Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w.editRowOpen());
    EXPECT_EQ(row().at(2), QStringLiteral("THEIRS"));
    EXPECT_EQ(row().at(10), QStringLiteral("4"));
    EXPECT_FALSE(w.EntryEdited);
    EXPECT_EQ(journalNow().mid(2 * 44, 44), theirs.toRecord());

    // The journal held by another station's write section: the failure is told with
    // the file's name and the edit stays.
    retype(w.txtNm, QStringLiteral("OURS"));
    {
        ExclusiveWriteSection busy(other.station(), other.station().paths.SlsJrnlPath);
        t.dialogs.answer(Answer::Ok, s.paths.SlsJrnlPath);
        key(Qt::Key_Return);
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w.editRowOpen());
    EXPECT_TRUE(w.EntryEdited);
    EXPECT_EQ(journalNow().mid(2 * 44, 44), theirs.toRecord());

    // Busy again and freed while the save waits for it: a click on another line and a
    // second Enter meanwhile neither refill the row nor save twice.
    std::optional<ExclusiveWriteSection> held(std::in_place, other.station(), other.station().paths.SlsJrnlPath);
    t.ticks.onTick = [&](qint64) {
        if (!held)
            return;
        pressLine(4);
        key(Qt::Key_Return);
        held.reset();
    };
    key(Qt::Key_Return);
    t.ticks.onTick = nullptr;
    EXPECT_FALSE(held.has_value());
    EXPECT_FALSE(w.editRowOpen());
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(journalNow().mid(2 * 44 + 8, 10), QByteArray("OURS      "));
    EXPECT_EQ(journalNow().mid(3 * 44), five().mid(3 * 44));
}

// A page with the row open.
WF_PICTURE(SalesEditRow, EditRow)
{
    const auto name = [](int n) {
        static const char* names[] = {"JONES", "SMITH", "Dalton", "ROBERTS", "Nguyen", "PARKER"};
        return QString::fromLatin1(names[n % 6]);
    };
    frmSlsRead& w = open(journal(72, name));
    pressLine(12, 3700);
    retype(w.txtMrch, QStringLiteral("110"));
    QTest::qWait(200);
    test::savePicture(*main, QStringLiteral("frmslsread-editrow.png"));
}

} // namespace
} // namespace wf
