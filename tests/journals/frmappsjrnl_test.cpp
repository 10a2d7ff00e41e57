// The applications journal viewer through real keys: opened by Alt-F9 and the menu item
// on the journal's last page, its pages with the beeps at their ends, a client's account
// with its running balance, the search with its four rules and its pages of forty, and
// the Exit ladder. The lines are read back from a recording canvas given to the window.

#include "journals/ui/frmappsjrnl.h"

#include "core/records.h"
#include "core/station.h"
#include "journals/applicationsview.h"
#include "journals/ui/journalsinstall.h"
#include "program/ui/frmmdimenu.h"
#include "support/pictures.h"
#include "support/recording_canvas.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wf {
namespace {

using test::DrawnItem;
using test::RecordingCanvas;
using test::RecordingSound;
using test::TestStation;

ApplicationRecord application(qint32 n, const QString& payer = QStringLiteral("Okafor"), qint32 check = 0,
                              float amount = 10, qint32 invoice = 0)
{
    ApplicationRecord r;
    r.AppDate = toStoredDate(QDate(2026, 12, 1).addDays(n % 28));
    r.PayerName = payer;
    r.ChkNmbr = check;
    r.ChkAmnt = amount;
    r.InvNmbr = invoice ? invoice : 20000 + n;
    r.BalDue = amount;
    r.AppldFrmChk = amount;
    r.ActlCrdtd = amount;
    return r;
}

// `count` records; record n made by make(n) (the plain application of n otherwise).
QByteArray records(int count, const std::function<ApplicationRecord(int)>& make = {})
{
    QByteArray bytes;
    for (int n = 1; n <= count; ++n)
        bytes += (make ? make(n) : application(n)).toRecord();
    return bytes;
}

class AppsJournalWindow : public ::testing::Test {
protected:
    AppsJournalWindow()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallJournals(*main, s);
    }
    ~AppsJournalWindow() override
    {
        if (frmAppsJrnl* w = form())
            w->drawingEcho = nullptr;
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmAppsJrnl* form() const
    {
        auto* w = qobject_cast<frmAppsJrnl*>(Form::findLoaded(QStringLiteral("frmAppsJrnl")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    // Alt-F9 from the main window; the recording canvas given to the window it opens,
    // which shows its journal on it again with A.
    frmAppsJrnl& open(const QByteArray& journal)
    {
        t.writeFile(s.paths.AppsJrnlPath, journal);
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F9, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_NE(form(), nullptr);
        frmAppsJrnl& w = *form();
        w.drawingEcho = &canvas;
        key(Qt::Key_A);
        return w;
    }
    void key(Qt::Key k)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && form() && form()->isAncestorOf(focused) ? focused : form(), k);
        QApplication::processEvents();
    }
    // The rows drawn since the lines' area was last cleared: each row's texts joined,
    // the columns they start at kept apart by "|".
    QStringList rows() const
    {
        QStringList out;
        double y = -1;
        for (const DrawnItem& item : canvas.document().items) {
            if (item.kind == DrawnItem::Box && item.filled && item.x == 0 && item.y == 0) {
                out.clear();
                y = -1;
            } else if (item.kind == DrawnItem::Text && !item.text.isEmpty()) {
                if (item.y != y)
                    out << QString();
                else
                    out.last() += QLatin1Char('|');
                out.last() += item.text;
                y = item.y;
            }
        }
        return out;
    }
    // The invoices of the records drawn below the head.
    QList<qint32> invoices() const
    {
        QList<qint32> found;
        const QStringList drawn = rows();
        // The invoice follows the amount, which follows the check number when there is one.
        for (int i = 2; i < drawn.size(); ++i) {
            const QStringList fields = drawn[i].split(QLatin1Char('|'));
            found << fields.value(fields.value(2).startsWith(QLatin1Char('$')) ? 3 : 4).toInt();
        }
        return found;
    }
    // The head's headings as the window draws them, each at its own column.
    static QString headRow(bool account)
    {
        QStringList headings;
        for (const auto& [column, heading] : ApplicationsHeadColumns(account))
            headings << heading;
        return headings.join(QLatin1Char('|'));
    }
    // A rule of dashes, at least as many as the head asks.
    static bool isRule(const QString& row, int least)
    {
        return row.size() >= least && row.count(QLatin1Char('-')) == row.size();
    }
    static QList<qint32> range(qint32 from, qint32 to, qint32 base = 20000)
    {
        QList<qint32> r;
        for (qint32 n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
            r << base + n;
        return r;
    }

    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    RecordingCanvas canvas;
};

// Alt-F9 opens the journal at its last page: 41 records are two pages, the second
// showing record 41 alone; the menu item opens it too, and Exit closes it.
TEST_F(AppsJournalWindow, AltF9AndTheMenuItemOpenTheJournalAtItsLastPage)
{
    frmAppsJrnl& w = open(records(41));
    EXPECT_EQ(w.caption(), QStringLiteral("Journal of Applications from Payment to Invoice (Page 2 of 2)"));
    const QStringList drawn = rows();
    ASSERT_EQ(drawn.size(), 3);
    EXPECT_EQ(drawn[0], headRow(false));
    EXPECT_TRUE(isRule(drawn[1], 170)) << drawn[1].toStdString();
    EXPECT_EQ(drawn[2], QStringLiteral("12/14/26|Okafor  |$10.00|20041|$10.00|$10.00|$10.00|$0.00"));
    key(Qt::Key_Escape);
    EXPECT_EQ(form(), nullptr);

    t.writeFile(s.paths.AppsJrnlPath, records(40));
    QAction* item = main->menuItem(QStringLiteral("mnuFndsApplctn"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->caption(), QStringLiteral("Journal of Applications from Payment to Invoice (Page 1 of 1)"));
    form()->drawingEcho = &canvas;
    key(Qt::Key_A);
    EXPECT_EQ(invoices(), range(1, 40));
}

// A record's fields stand at their columns, counted in the window's character widths.
TEST_F(AppsJournalWindow, AJournalLineStandsAtItsColumns)
{
    open(records(1, [](int) {
        ApplicationRecord r = application(1, QStringLiteral("Okafor"), 456789012, 500, 20102);
        r.BalDue = 40;
        r.AppldFrmChk = 60;
        r.ActlCrdtd = 40;
        r.ToFromEDA = 20;
        return r;
    }));
    QList<std::pair<double, QString>> texts;
    for (const DrawnItem& item : canvas.document().items)
        if (item.kind == DrawnItem::Text && item.y == 2 * frmAppsJrnl::LineHeight)
            texts << std::pair{item.x, item.text};
    canvas.setFont(canvas.document().items.last().font);
    const double column = canvas.textWidth(QStringLiteral("0"));
    const QList<std::pair<int, QString>> expected = {{1, "12/02/26"},  {12, "Okafor  "}, {28, "456789012"},
                                                     {40, "$500.00"},  {53, "20102"},    {64, "$40.00"},
                                                     {80, "$60.00"},   {92, "$40.00"},   {104, "$20.00"}};
    ASSERT_EQ(texts.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(texts[i].second, expected[i].second);
        EXPECT_NEAR(texts[i].first, (expected[i].first - 1) * column, 0.5) << expected[i].second.toStdString();
    }
}

// Each heading stands at the column of its own field, so the values stand under their
// headings (To/From-EDA over the amount put into or drawn from the account, not over the
// amount credited), and the rule runs under the whole line, its last value included.
TEST_F(AppsJournalWindow, TheValuesStandUnderTheirOwnHeadingsAboveTheRule)
{
    ApplicationRecord r = application(1, QStringLiteral("Okafor"), 456789012, 12500.5f, 20102);
    r.BalDue = 10040;
    r.AppldFrmChk = 10060;
    r.ActlCrdtd = 10040;
    r.ToFromEDA = -10020.25f;
    const QString path = QDir(s.folders.NetDataFolder).filePath(QStringLiteral("Okafor.eda"));
    t.writeFile(path, r.toRecord());
    frmAppsJrnl& w = open(r.toRecord());
    for (const bool account : {false, true}) {
        SCOPED_TRACE(account ? "an account" : "the journal");
        if (account) {
            t.dialogs.answerFile(DialogKind::OpenFile, path);
            key(Qt::Key_D);
            ASSERT_TRUE(w.cmdShowEda->isHidden());
        }
        // The texts of the head, the rule and the record, from the last clearing on.
        QList<DrawnItem> texts;
        for (const DrawnItem& item : canvas.document().items) {
            if (item.kind == DrawnItem::Box && item.filled && item.x == 0 && item.y == 0)
                texts.clear();
            else if (item.kind == DrawnItem::Text && !item.text.isEmpty())
                texts << item;
        }
        QList<DrawnItem> head, rule, values;
        for (const DrawnItem& item : texts)
            (item.y == 0 ? head : item.y == frmAppsJrnl::LineHeight ? rule : values) << item;
        const QList<std::pair<int, QString>> line = ApplicationLine(r, account);
        ASSERT_EQ(values.size(), line.size());
        ASSERT_EQ(head.size(), line.size());
        ASSERT_EQ(rule.size(), 1);
        canvas.setFont(rule[0].font);
        const double ruleEnd = rule[0].x + canvas.textWidth(rule[0].text);
        const QStringList headings = (account ? EdaAccountHead() : ApplicationsJournalHead())
                                         .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < line.size(); ++i) {
            SCOPED_TRACE(headings[i].toStdString());
            EXPECT_EQ(head[i].text, headings[i]);
            EXPECT_EQ(values[i].text, line[i].second);
            EXPECT_NEAR(head[i].x, values[i].x, 0.5);
            canvas.setFont(values[i].font);
            EXPECT_LE(values[i].x + canvas.textWidth(values[i].text), ruleEnd);
            // Each value, and each heading, ends before the next heading starts.
            if (i + 1 < line.size()) {
                EXPECT_LT(values[i].x + canvas.textWidth(values[i].text), head[i + 1].x);
                canvas.setFont(head[i].font);
                EXPECT_LT(head[i].x + canvas.textWidth(head[i].text), head[i + 1].x);
            }
        }
        EXPECT_EQ(values.last().text, QStringLiteral("($10,020.25)"));
    }
}

// PgUp and PgDn turn the pages, with a beep and nothing else at either end.
TEST_F(AppsJournalWindow, PagesTurnAndBeepAtTheirEnds)
{
    RecordingSound sound;
    frmAppsJrnl& w = open(records(81));
    EXPECT_EQ(invoices(), range(81, 81));
    key(Qt::Key_PageUp);
    EXPECT_EQ(invoices(), range(41, 80));
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(invoices(), range(1, 40));
    EXPECT_EQ(w.caption(), QStringLiteral("Journal of Applications from Payment to Invoice (Page 1 of 3)"));
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_EQ(sound.beeps, 2);
    EXPECT_EQ(w.PageNmbr, 3);
}

// D shows an account from the file box, with the amount to or from it and its running
// balance; Exit brings the journal back. A cancelled box, and a file that is no whole
// account (refused with its path), bring the journal back too.
TEST_F(AppsJournalWindow, AnAccountIsShownFromTheFileBox)
{
    frmAppsJrnl& w = open(records(3));
    const QString path = QDir(s.folders.NetDataFolder).filePath(QStringLiteral("Okafor.eda"));
    ApplicationRecord credit = application(1, QStringLiteral("Okafor"), 0, 37.25f, 0);
    credit.InvNmbr = 0;
    credit.BalDue = 0;
    credit.AppldFrmChk = 7.25f;
    credit.ActlCrdtd = 0;
    credit.ToFromEDA = 7.25f;
    ApplicationRecord drawn = application(2, QStringLiteral("Okafor"), 4417, 37.25f, 20101);
    drawn.BalDue = 40;
    drawn.AppldFrmChk = 30;
    drawn.ActlCrdtd = 40;
    drawn.ToFromEDA = -2.75f;
    t.writeFile(path, credit.toRecord() + drawn.toRecord());
    t.dialogs.answerFile(DialogKind::OpenFile, path);
    key(Qt::Key_D);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Select an 'EDA' file for display"));
    EXPECT_EQ(t.dialogs.transcript().last().filter, QStringLiteral("Errors&Dscrpncs (*.eda)"));
    EXPECT_EQ(w.caption(), QStringLiteral("Errors and Discrepancies, %1, (Page 1 of 1)").arg(path));
    ASSERT_EQ(rows().size(), 4);
    EXPECT_EQ(rows()[0], headRow(true));
    EXPECT_TRUE(isRule(rows()[1], 180)) << rows()[1].toStdString();
    EXPECT_EQ(rows().mid(2), (QStringList{QStringLiteral("12/02/26|Okafor  |$37.25|00000|$0.00|$7.25|$0.00|$7.25|$7.25"),
                                   QStringLiteral("12/03/26|Okafor  |4417|$37.25|20101|$40.00|$30.00|$40.00|"
                                                  "($10.00)|($2.75)")}));
    EXPECT_TRUE(w.cmdShowEda->isHidden());
    EXPECT_FALSE(w.cmdShowApps->isHidden());
    key(Qt::Key_Escape);
    EXPECT_EQ(invoices(), range(1, 3));
    EXPECT_FALSE(w.cmdShowEda->isHidden());

    t.dialogs.answerFile(DialogKind::OpenFile, QString());
    key(Qt::Key_D);
    EXPECT_EQ(invoices(), range(1, 3));
    const QString damaged = QDir(s.folders.NetDataFolder).filePath(QStringLiteral("Damaged.eda"));
    t.writeFile(damaged, QByteArray(45, '\0'));
    t.dialogs.answerFile(DialogKind::OpenFile, damaged)
        .answer(Answer::Ok, QStringLiteral("The file ") + damaged + QStringLiteral(" cannot be used"));
    key(Qt::Key_D);
    EXPECT_EQ(invoices(), range(1, 3));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_NE(form(), nullptr);
}

// The four rules of a match, each exact with letter case counting.
TEST(ApplicationSearch, TheFourRulesMatchExactly)
{
    struct Case {
        const char* target;
        ApplicationRecord record;
        bool matches;
    };
    const Case cases[] = {
        {"125.5", application(1, "Zed", 0, 125.5f, 777), true},
        {"125.50", application(1, "Zed", 0, 125.5f, 777), false},
        {".5", application(1, "Zed", 0, 0.5f, 777), true},
        {"0.5", application(1, "Zed", 0, 0.5f, 777), false},
        {"-3", application(1, "Zed", 0, -3.0f, 777), true},
        {"01234", application(1, "Zed", 0, 1, 1234), true},
        {"1234", application(1, "Zed", 0, 1, 1234), false},
        {"Oka", application(1, "Okafor", 0, 1, 777), true},
        {"oka", application(1, "Okafor", 0, 1, 777), false},
        {"Okafor, A", application(1, "Okafor, Ada", 0, 1, 777), false},
        {"4567", application(1, "Zed", 456789012, 1, 777), true},
        {"5678", application(1, "Zed", 456789012, 1, 777), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationSearchTarget(QString::fromLatin1(c.target)).matches(c.record.toRecord()), c.matches)
            << c.target;
}

// S searches newest first forty matches a page: with forty-one, R shows the second
// page; when the fortieth match is record 1 the search ends with all items found.
TEST_F(AppsJournalWindow, TheSearchShowsFortyMatchesAPage)
{
    const auto payers = [](int n) {
        return application(n, n % 2 ? QStringLiteral("Okafor") : QStringLiteral("Zed"));
    };
    frmAppsJrnl& w = open(records(82, payers));
    t.dialogs.answerText(QStringLiteral("Oka"), QStringLiteral("Enter your search target"));
    key(Qt::Key_S);
    QList<qint32> odd;
    for (int n = 81; n >= 3; n -= 2)
        odd << 20000 + n;
    EXPECT_EQ(invoices(), odd);
    EXPECT_FALSE(w.cmdRsmSrch->isHidden());
    EXPECT_EQ(w.caption(), QStringLiteral("Searching for 'Oka', displaying from most recent to oldest"));
    key(Qt::Key_R);
    EXPECT_EQ(invoices(), QList<qint32>{20001});
    EXPECT_EQ(w.caption(), QStringLiteral("All items found"));
    EXPECT_TRUE(w.cmdRsmSrch->isHidden());

    t.writeFile(s.paths.AppsJrnlPath, records(60, [](int n) {
        return application(n, n <= 40 ? QStringLiteral("Okafor") : QStringLiteral("Zed"));
    }));
    key(Qt::Key_A);
    t.dialogs.answerText(QStringLiteral("Okafor"), QStringLiteral("Enter your search target"));
    key(Qt::Key_S);
    EXPECT_EQ(invoices(), range(40, 1));
    EXPECT_EQ(w.caption(), QStringLiteral("All items found"));
    EXPECT_TRUE(w.cmdRsmSrch->isHidden());
    t.dialogs.cancelText(QStringLiteral("Enter your search target"));
    key(Qt::Key_S);
    EXPECT_EQ(w.caption(), QStringLiteral("All items found"));
}

// Exit during a search stops it ("Search Terminated"); the next Exit closes the window.
TEST_F(AppsJournalWindow, ExitStopsASearchThenClosesTheWindow)
{
    frmAppsJrnl& w = open(records(500));
    w.SearchEventsEvery = 1;
    t.dialogs.answerText(QStringLiteral("Nobody"), QStringLiteral("Enter your search target"));
    int stoppedAt = 0;
    QTimer::singleShot(0, &w, [this, &w, &stoppedAt] {
        QTimer::singleShot(0, &w, [this, &w, &stoppedAt] {
            EXPECT_TRUE(w.searchRunning());
            key(Qt::Key_Escape);
            stoppedAt = 1;
        });
    });
    key(Qt::Key_S);
    EXPECT_EQ(stoppedAt, 1);
    EXPECT_FALSE(w.searchRunning());
    EXPECT_EQ(w.caption(), QStringLiteral("Search Terminated"));
    key(Qt::Key_Escape);
    EXPECT_EQ(form(), nullptr);
}

// The window on the journal WF_APPS_JOURNAL names (a sample copy's AppsJrnl).
WF_PICTURE(AppsJournalWindow, SampleJournal)
{
    const QString journal = qEnvironmentVariable("WF_APPS_JOURNAL");
    ASSERT_FALSE(journal.isEmpty()) << "WF_APPS_JOURNAL names no journal";
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << journal.toStdString();
    open(file.readAll());
    form()->drawingEcho = nullptr;
    QTest::qWait(300);
    test::savePicture(*main, QStringLiteral("frmappsjrnl.png"));
}

} // namespace
} // namespace wf
