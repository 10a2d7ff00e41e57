// The sales entry window through F9 and real keys: the ten newest journal lines around
// the entry line, typing, stepping back and changing pending lines, Save with the
// files it writes, the closing question, the receipts search stopped by Esc, and a
// driving window's requests. The list is read back from a recording canvas.

#include "journals/ui/frmslsenter.h"

#include "journals/receivables.h"
#include "journals/receivables_fixture.h"
#include "journals/salesentrylines_fixture.h"
#include "journals/salesjournal.h"
#include "journals/ui/frmarinput.h"
#include "journals/ui/journalsinstall.h"
#include "platform/keyboardstate.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_canvas.h"
#include "support/recording_form_requests.h"
#include "support/recording_sound.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wf {
namespace {

using namespace test;

QByteArray journalOf(int count)
{
    QList<QByteArray> records;
    for (int n = 1; n <= count; ++n)
        records.append(HandSalesEntry("121526", "AB", "Jones", 20000 + n, 10, 0, 0, 0, 10, 1));
    return JoinedRecords(records);
}

AccountsReceivableRecord receivableOf(qint32 invoice, float total)
{
    AccountsReceivableRecord r;
    r.InvDate = QStringLiteral("120126");
    r.InvNmbr = invoice;
    r.TtlSld = total;
    r.Name = QStringLiteral("Okafor, Ada");
    r.Address = QStringLiteral("9 Elm St");
    r.CityStateZip = QStringLiteral("Pinwarren, OR 97401");
    r.Tech = QStringLiteral("AB");
    r.LaborSld = total;
    r.NoticeCode = QStringLiteral("0");
    return r;
}

class SalesEntryWindow : public SalesEntryFixture {
protected:
    SalesEntryWindow()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->setFormRequests(std::make_unique<RecordingFormRequests>());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallJournals(*main, s);
        writeJobs({Job(20101), Job(20102)});
    }
    ~SalesEntryWindow() override
    {
        if (frmSlsEnter* w = form())
            w->drawingEcho = nullptr;
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmSlsEnter* form() const
    {
        auto* w = qobject_cast<frmSlsEnter*>(Form::findLoaded(QStringLiteral("frmSlsEnter")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    // F9 from the main window over a journal of `bytes`; the list drawn again on the
    // recording canvas.
    frmSlsEnter& open(const QByteArray& bytes)
    {
        t.writeFile(s.paths.SlsJrnlPath, bytes);
        main->activateWindow();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main.get(), Qt::Key_F9);
        QApplication::processEvents();
        EXPECT_NE(form(), nullptr);
        frmSlsEnter& w = *form();
        w.drawingEcho = &canvas;
        w.ShowEntryList();
        return w;
    }
    void key(Qt::Key k)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : form(), k);
        QApplication::processEvents();
    }
    // A line typed over the entry box's text and entered.
    void enter(const QString& text)
    {
        form()->txtEnterLn->selectAll();
        QTest::keyClick(form()->txtEnterLn, Qt::Key_Delete);
        QTest::keyClicks(form()->txtEnterLn, text);
        key(Qt::Key_Return);
    }
    // The first piece of each row drawn since the last clearing: row -> text.
    QMap<int, QString> rows() const
    {
        const QList<DrawnItem>& items = canvas.document().items;
        qsizetype from = 0;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i].kind == DrawnItem::Box)
                from = i + 1;
        QMap<int, QString> shown;
        for (qsizetype i = from; i < items.size(); ++i)
            if (items[i].kind == DrawnItem::Text) {
                const int row = qRound(items[i].y / frmSlsEnter::LineHeight);
                if (!shown.contains(row))
                    shown[row] = items[i].text;
            }
        return shown;
    }
    QString recordShownAt(int row) const { return rows().value(row).left(5); }
    // The billing details answered in the dialog once it shows: a salutation, the
    // paid-to-date as proposed, Okay.
    void answerBillingDialog()
    {
        QTimer::singleShot(0, [] {
            auto* f = qobject_cast<frmARInput*>(Form::findLoaded(QStringLiteral("frmARInput")));
            ASSERT_TRUE(f && f->isVisible());
            f->txtSalute->setText(QStringLiteral("Wayne"));
            if (f->txtPaid->text().isEmpty())
                f->txtPaid->setText(QStringLiteral("0"));
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        });
    }
    JobRecord job(int slot) const
    {
        return JobRecord::fromRecord(
            t.readFile(s.paths.WipFilePath).mid((slot - 1) * JobRecord::Length, JobRecord::Length));
    }

    std::unique_ptr<frmMDIMenu> main;
    RecordingCanvas canvas;
    RecordingSound sound;
};

// A journal of three records: positions 0 to 6 blank, 7 to 9 records 1 to 3; the
// first new line is record 4 and the caption counts it.
TEST_F(SalesEntryWindow, AShortJournalShowsBlankPositionsAndNumbersTheFirstNewLine)
{
    frmSlsEnter& w = open(journalOf(3));
    EXPECT_EQ(w.caption(), QStringLiteral("Sales Entry Program"));
    EXPECT_EQ(w.EntryPos, 10);
    EXPECT_EQ(w.LastEntryPos, 9);
    EXPECT_EQ(rows().keys(), (QList<int>{7, 8, 9}));
    EXPECT_EQ(rows().value(7), QStringLiteral("00001  12/15/26  AB"));
    EXPECT_EQ(recordShownAt(9), QStringLiteral("00003"));
    EXPECT_FALSE(w.cmdRecord->isEnabled());

    enter(QStringLiteral("SMITH,10,5"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.EntryPos, 11);
    EXPECT_EQ(recordShownAt(9), QStringLiteral("00004"));
    EXPECT_EQ(rows().value(9), QStringLiteral("00004  12/16/26  OF"));
    EXPECT_EQ(w.caption(), QStringLiteral("1 item(s) entered and awaiting recordation"));
    EXPECT_TRUE(w.cmdRecord->isEnabled());
    EXPECT_TRUE(w.txtEnterLn->text().isEmpty());
}

// Up at the first pending position and Down past the last beep; stepping back puts the
// line into the box, which Enter checks again as an edited line and moves on.
TEST_F(SalesEntryWindow, SteppingThroughThePendingLines)
{
    setPassword();
    frmSlsEnter& w = open(journalOf(12));
    key(Qt::Key_Up);
    EXPECT_EQ(sound.beeps, 1);
    key(Qt::Key_Down);
    EXPECT_EQ(sound.beeps, 2);
    EXPECT_EQ(w.EntryPos, 10);

    t.dialogs.answer(Answer::Ok, QStringLiteral("PayCode 3 entries (designating"));
    givePassword();
    enter(QStringLiteral("AB,OKAFOR,20050,0,0,0,64.8,64.8,3"));
    enter(QStringLiteral("SMITH,10,5"));
    ASSERT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(w.LastEntryPos, 11);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(w.EntryPos, 10);
    EXPECT_EQ(w.txtEnterLn->text(), QStringLiteral("AB,OKAFOR,20050,0,0,0,64.8,64.8,3"));
    // The line after it shows below the entry box.
    EXPECT_EQ(recordShownAt(13), QStringLiteral("00014"));
    key(Qt::Key_Up);
    EXPECT_EQ(sound.beeps, 3);

    // Checked again as an edited line: no pay code 3 warning, and on to the next line.
    key(Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.EntryPos, 11);
    EXPECT_EQ(w.txtEnterLn->text(), QStringLiteral("OF,SMITH,0,0,0,0,0,10,5"));

    // A discount line stepped onto is a full line of nine items, whose amounts do not
    // balance: refused as such, and changed in its short form instead.
    t.dialogs.answer(Answer::Ok, QStringLiteral("LESS THAN"));
    key(Qt::Key_Return);
    EXPECT_EQ(w.EntryPos, 11);
    enter(QStringLiteral("SMYTHE,12,5"));
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.EntryPos, 12);
    EXPECT_EQ(w.LastEntryPos, 11);
    EXPECT_EQ(w.SessionTable.at(11).customerName, QStringLiteral("SMYTHE"));
    EXPECT_EQ(w.SessionTable.at(11).total, Currency::fromDouble(12));
    key(Qt::Key_Down);
    EXPECT_EQ(sound.beeps, 4);
    EXPECT_EQ(w.caption(), QStringLiteral("2 item(s) entered and awaiting recordation"));
}

} // namespace
} // namespace wf
