// The sales entry window through F9 and real keys: the ten newest journal lines around
// the entry line, typing, stepping back and changing pending lines, Save with the
// files it writes, the closing question, the receipts search stopped by Esc, and a
// driving window's requests. The list is read back from a recording canvas.

#include "journals/ui/frmslsenter.h"

#include "core/filelock.h"
#include "journals/receivables.h"
#include "journals/receivables_fixture.h"
#include "journals/salesentrylines_fixture.h"
#include "journals/salesjournal.h"
#include "journals/ui/frmarinput.h"
#include "journals/ui/journalsinstall.h"
#include "platform/keyboardstate.h"
#include "program/ui/frmmdimenu.h"
#include "support/caption_fit.h"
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

#include <cstring>
#include <functional>
#include <limits>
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

class SalesEntryWindow : public SalesEntryFixture {
protected:
    SalesEntryWindow()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        requests = new RecordingFormRequests;
        main->setFormRequests(std::unique_ptr<FormRequests>(requests));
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
    // A key where the focus is, within the window.
    void key(Qt::Key k)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && form()->isAncestorOf(focused) ? focused : form()->txtEnterLn, k);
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
    RecordingFormRequests* requests = nullptr;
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

// Amounts of a million and more, in every column and beside small ones: each still
// ends where its column ends, and none runs into the text before it.
TEST_F(SalesEntryWindow, AMillionInAnyColumnKeepsClearOfTheColumnBeforeIt)
{
    open(JoinedRecords({
        HandSalesEntry("121526", "AB", "Jones", 20001, 1000000, 1000000, 1000000, 1000000, 4250000, 1),
        HandSalesEntry("121526", "AB", "Jones", 20002, 5, 1000000, 2, 1000000, 2000007, 2),
        HandSalesEntry("121526", "AB", "Jones", 20003, 1000000, 3, 1000000, 4, 2100007, 1),
    }));
    int millions = 0;
    for (const DrawnItem& item : canvas.document().texts())
        if (item.text.startsWith(QStringLiteral("1,000,000.00")) || item.text.startsWith(QStringLiteral("2,000,007.00")))
            ++millions;
    ASSERT_EQ(millions, 9) << "every large amount is drawn whole";
    for (const test::CaptionMisfit& m : test::DrawnTextMisfits(canvas.document(), QStringLiteral("frmSlsEnter")))
        ADD_FAILURE() << test::DescribeMisfit(m).toStdString();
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
    EXPECT_EQ(w.txtEnterLn->text(), QStringLiteral("OF,SMITH,00000,0,0,0,0,10,5"));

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

// A line of every pay code, on invoices written with a leading zero, stepped back onto:
// the entry box holds it as typed, the invoice in its five digits, and Enter on it
// unchanged checks it again as an edited line and moves on to the next. A discount comes
// back as a full line, which takes no pay code 5: refused, it stays where it is.
TEST_F(SalesEntryWindow, EveryPendingLineSteppedOntoIsConfirmedAsItIs)
{
    setPassword();
    writeJobs({Job(2107), Job(2108)});
    writeFunds({FundsEntry("K", 2107, 100)});
    const QString name = shortName(Job(2107));
    struct Row {
        QString line;                           // as typed, and as it comes back
        std::function<void()> answersToTyping;  // what typing it asks
        std::function<void()> answersToEnter;   // what Enter on it unchanged asks
        bool movesOn;
    };
    const auto none = [] {};
    const QList<Row> rows = {
        {QStringLiteral("AB,%1,02107,50,0,0,50,100,1").arg(name), none, none, true},
        {QStringLiteral("AB,%1,02108,10,0,0,0,10,2").arg(name), [this] { answerBillingDialog(); },
         [this] { t.dialogs.answer(Answer::Ok, QStringLiteral("From here, you cannot change the entry")); }, true},
        {QStringLiteral("AB,OKAFOR,02109,0,0,0,64.8,64.8,3"),
         [this] {
             t.dialogs.answer(Answer::Ok, QStringLiteral("PayCode 3 entries (designating"));
             givePassword();
         },
         none, true},
        {QStringLiteral("AB,OKAFOR,02110,0,0,0,64.8,64.8,4"),
         [this] {
             t.dialogs.answer(Answer::Ok, QStringLiteral("PayCode 4 entries (designating"));
             givePassword();
         },
         none, true},
        {QStringLiteral("OF,SMITH,00000,0,0,0,0,10,5"), none,
         [this] { t.dialogs.answer(Answer::Ok, QStringLiteral("LESS THAN")); }, false},
    };
    frmSlsEnter& w = open(journalOf(12));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        row.answersToTyping();
        enter(row.line.endsWith(QStringLiteral(",5")) ? QStringLiteral("SMITH,10,5") : row.line);
        ASSERT_EQ(t.dialogs.pending(), 0);
    }
    ASSERT_EQ(w.LastEntryPos, 9 + rows.size());
    const QList<SalesSessionLine> before(w.SessionTable.begin() + 10, w.SessionTable.begin() + 10 + rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        key(Qt::Key_Up);
    ASSERT_EQ(w.EntryPos, 10);

    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        SCOPED_TRACE(row.line.toStdString());
        EXPECT_EQ(w.txtEnterLn->text(), row.line);
        row.answersToEnter();
        key(Qt::Key_Return);
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_EQ(w.EntryPos, 10 + i + (row.movesOn ? 1 : 0));
        EXPECT_EQ(w.SessionTable.at(10 + i).invoice, before.at(i).invoice);
        EXPECT_EQ(w.SessionTable.at(10 + i).payCode, before.at(i).payCode);
        EXPECT_EQ(w.SessionTable.at(10 + i).total, before.at(i).total);
    }
    EXPECT_EQ(w.LastEntryPos, 9 + rows.size());
}

// A second line on an invoice written with a leading zero is the session's second entry
// on it, and asked about as such.
TEST_F(SalesEntryWindow, ASecondLineOnAnInvoiceWithALeadingZeroIsQuestioned)
{
    setPassword();
    frmSlsEnter& w = open(journalOf(12));
    const QString line = QStringLiteral("AB,OKAFOR,02110,0,0,0,64.8,64.8,4");
    for (int n = 0; n < 2; ++n) {
        t.dialogs.answer(Answer::Ok, QStringLiteral("PayCode 4 entries (designating"));
        givePassword();
    }
    t.dialogs.answerOption(2, QStringLiteral("You've already made an entry during this session on invoice # '02110'"));
    enter(line);
    enter(line);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.LastEntryPos, 10);
    EXPECT_EQ(w.EntryPos, 11);
}

// A paid line, a billed line with its billing details, a discount and an abbreviated
// pay code 3 entry typed, the discount stepped back to and changed, and saved: the
// journal, the receivables, the jobs and the export are as laid out, and the window
// starts a new session showing the saved lines.
TEST_F(SalesEntryWindow, TypedLinesAreSavedWithAllTheyImply)
{
    setPassword();
    s.net.AllowDivergentSalesTax = true;
    writeFunds({FundsEntry("K", 20101, 108), FundsEntry("C", 20102, 5)});
    t.writeFile(s.paths.ARFilePath, BilledReceivable("120126", 20050, 64.8f).toRecord());
    const QString name = shortName(Job(20101));
    frmSlsEnter& w = open(journalOf(2));

    enter(QStringLiteral("AB,%1,20101,50,0,0,50,108,1").arg(name));
    answerBillingDialog();
    enter(QStringLiteral("AB,%1,20102,10,0,0,0,10.8,2").arg(name));
    ASSERT_EQ(t.dialogs.pending(), 0);
    t.dialogs.answerText(QStringLiteral("54321"), QStringLiteral("Unable to get a zip code"));
    enter(QStringLiteral("ABERNATHY-COLE,15,5"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("archaic procedure"));
    givePassword();
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the entry you wish to report"));
    // A zip code that is no number is asked again.
    t.dialogs.answerText(QStringLiteral("9x"), QStringLiteral("Unable to get a zip code"));
    t.dialogs.answerText(QStringLiteral("97401"), QStringLiteral("Unable to get a zip code"));
    enter(QStringLiteral("20050"));
    ASSERT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(w.LastEntryPos, 13);

    key(Qt::Key_Up);
    key(Qt::Key_Up);
    ASSERT_EQ(w.EntryPos, 12);
    t.dialogs.answerText(QStringLiteral("54322"), QStringLiteral("Unable to get a zip code"));
    enter(QStringLiteral("ABERNATHY-COLE,20,5"));
    ASSERT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.EntryPos, 13);
    // The abbreviated entry comes back as a full line; entered again unchanged, it
    // still pays its receivable.
    EXPECT_EQ(w.txtEnterLn->text(), QStringLiteral("AB,Okafor,20050,0,0,0,64.8,64.8,3"));
    t.dialogs.answerText(QStringLiteral("97401"), QStringLiteral("Unable to get a zip code"));
    key(Qt::Key_Return);
    ASSERT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.EntryPos, 14);

    QTest::mouseClick(w.cmdRecord, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(t.dialogs.pending(), 0);

    const QByteArray shortNm = name.left(10).toLatin1();
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath),
              journalOf(2) + JoinedRecords({
                                 HandSalesEntry("121626", "AB", shortNm, 20101, 50, 0, 0, 50, 108, 1),
                                 HandSalesEntry("121626", "AB", shortNm, 20102, 10, 0, 0, 0, 10.8f, 2),
                                 HandSalesEntry("121626", "OF", "ABERNATHY-", 0, 0, 0, 0, 0, 20, 5),
                                 HandSalesEntry("121626", "AB", "Okafor", 20050, 0, 0, 0, 64.8f, 64.8f, 3),
                             }));
    EXPECT_EQ(QString::fromLatin1(t.readFile(s.paths.SlsJrnlPath + QStringLiteral(".str"))),
              SalesExportHeader() + QStringLiteral("\r\n") +
                  QStringLiteral("\"121626\",\"AB\",\"%1\",20101,50,0,0,50,8,108,1,\"n/a\",\"12345\"\r\n"
                                 "\"121626\",\"AB\",\"%1\",20102,10,0,0,0,0.8000002,10.8,2,\"n/a\",\"12345\"\r\n")
                      .arg(name) +
                  QStringLiteral("\"121626\",\"OF\",\"ABERNATHY-COLE\",0,0,0,0,0,20,20,5,\"n/a\",\"54322\"\r\n"
                                 "\"121626\",\"AB\",\"Okafor\",20050,0,0,0,64.8,0,64.8,3,\"n/a\",\"97401\"\r\n"));
    ASSERT_EQ(ReceivableCount(s), 2);
    EXPECT_EQ(ReadReceivable(s, 1).PdToDt, 64.8f);
    const AccountsReceivableRecord billed = ReadReceivable(s, 2);
    EXPECT_EQ(billed.InvNmbr, 20102);
    EXPECT_EQ(billed.TtlSld, 10.8f);
    EXPECT_EQ(billed.PdToDt, 5.0f);
    EXPECT_EQ(billed.Salutation.trimmed(), QStringLiteral("Wayne"));
    EXPECT_EQ(job(1).Status, RecordedToSalesJournal);
    EXPECT_TRUE(job(1).History.contains(QStringLiteral("rcrdd paid cmpltn in SlsJrnl, ttl $108.00")));
    EXPECT_EQ(job(2).Status, RecordedToSalesJournal);
    EXPECT_TRUE(job(2).History.contains(QStringLiteral("rcrdd blld cmpltn in SlsJrnl, ttl $10.80")));
    // Both through the main window, which keeps the jobs window's edits.
    EXPECT_TRUE(requests->requests.contains(
        QStringLiteral("history line for job 20101 rcrdd paid cmpltn in SlsJrnl, ttl $108.00 / status 8")))
        << qPrintable(requests->requests.join(QLatin1Char('\n')));
    EXPECT_TRUE(requests->requests.contains(
        QStringLiteral("history line for job 20102 rcrdd blld cmpltn in SlsJrnl, ttl $10.80 / status 8")));

    // A new session over the journal as it now stands.
    EXPECT_FALSE(w.cmdRecord->isEnabled());
    EXPECT_EQ(w.caption(), QStringLiteral("Sales Entry Program"));
    EXPECT_EQ(w.JournalRecordCount, 6);
    EXPECT_EQ(w.LastEntryPos, 9);
    EXPECT_EQ(recordShownAt(9), QStringLiteral("00006"));
    EXPECT_EQ(w.arInput(), nullptr);
}

// Closing with pending lines asks; Cancel keeps the window, No records nothing and
// discards the receivables gathered, and in the demonstration nothing is asked.
TEST_F(SalesEntryWindow, ClosingWithPendingLines)
{
    writeFunds({FundsEntry("C", 20102, 5)});
    const QString name = shortName(Job(20102));
    frmSlsEnter& w = open(journalOf(1));
    answerBillingDialog();
    enter(QStringLiteral("AB,%1,20102,10,0,0,0,10,2").arg(name));
    ASSERT_EQ(t.dialogs.pending(), 0);
    ASSERT_NE(w.arInput(), nullptr);
    EXPECT_EQ(w.arInput()->ArSession.entries.size(), 1);

    t.dialogs.answer(Answer::Cancel, QStringLiteral("Your SalesEntries have not been saved"));
    key(Qt::Key_Escape);
    ASSERT_EQ(form(), &w);
    t.dialogs.answer(Answer::No, QStringLiteral("Your SalesEntries have not been saved"));
    key(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(Form::findLoaded(QStringLiteral("frmARInput")), nullptr);
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), journalOf(1));
    EXPECT_EQ(ReceivableCount(s), 0);
    EXPECT_EQ(t.dialogs.pending(), 0);

    // The demonstration: Save records nothing, leaving asks nothing.
    main->values.DemoRunning = true;
    frmSlsEnter& again = open(journalOf(1));
    enter(QStringLiteral("SMITH,10,5"));
    QTest::mouseClick(again.cmdRecord, Qt::LeftButton);
    key(Qt::Key_Escape);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), journalOf(1));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A Save that cannot write keeps the session on screen (told with the journal's name);
// leaving then asks, and Yes records what is left, once, before the window closes.
TEST_F(SalesEntryWindow, ASaveThatFailsKeepsTheSession)
{
    frmSlsEnter& w = open(journalOf(1));
    enter(QStringLiteral("SMITH,10,5"));
    enter(QStringLiteral("JONES,4,5"));
    {
        TestStation other(t);
        ExclusiveWriteSection busy(other.station(), other.station().paths.SlsJrnlPath);
        t.dialogs.answer(Answer::Ok, s.paths.SlsJrnlPath);
        QTest::mouseClick(w.cmdRecord, Qt::LeftButton);
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
    EXPECT_TRUE(w.cmdRecord->isEnabled());
    EXPECT_EQ(w.LastEntryPos, 11);
    EXPECT_EQ(w.caption(), QStringLiteral("2 item(s) entered and awaiting recordation"));
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), journalOf(1));

    t.dialogs.answer(Answer::Yes, QStringLiteral("Your SalesEntries have not been saved"));
    key(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath),
              journalOf(1) + JoinedRecords({HandSalesEntry("121626", "OF", "SMITH", 0, 0, 0, 0, 0, 10, 5),
                                            HandSalesEntry("121626", "OF", "JONES", 0, 0, 0, 0, 0, 4, 5)}));
}

// Esc during the receipts search of a paid line stops the search (the window stays),
// and the line is then judged on the receipts found so far.
TEST_F(SalesEntryWindow, EscStopsTheReceiptsSearch)
{
    QList<FundsJournalEntry> funds;
    for (int n = 0; n < 1200; ++n)
        funds.append(FundsEntry("K", 30000 + n, 1));
    writeFunds(funds);
    frmSlsEnter& w = open(journalOf(1));
    QStringList progress;
    bool disabledWhileSearching = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!w.Label1[5]->isVisible() || !progress.isEmpty())
            return;
        progress << w.Label1[5]->text();
        disabledWhileSearching = !w.txtEnterLn->isEnabled() && !w.cmdRecord->isEnabled();
        // The entry line is disabled: Esc where the focus went, the Exit button.
        key(Qt::Key_Escape);
    });
    watch.start(0);
    t.dialogs.answerOption(2, QStringLiteral("For the portion of the FundsJournal searched, we have found receipts "
                                             "for this item totalling only $0.00, against an indicated sale of "
                                             "$100.00"));
    enter(QStringLiteral("AB,%1,20101,50,0,0,50,100,1").arg(shortName(Job(20101))));
    watch.stop();
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(progress.size(), 1);
    EXPECT_TRUE(progress.first().endsWith(
        QStringLiteral("we've found receipts on this item totalling only $0.00.  Searching further into file "
                       "presently . . . press Esc to terminate this search.")))
        << progress.first().toStdString();
    EXPECT_TRUE(disabledWhileSearching);
    EXPECT_EQ(form(), &w);
    EXPECT_FALSE(w.FundsSearchRunning);
    EXPECT_FALSE(w.Label1[5]->isVisible());
    EXPECT_TRUE(w.txtEnterLn->isEnabled());
    EXPECT_EQ(w.EntryPos, 10);
}

// A driving window: each line put into the box and entered, a refused one leaving the
// session as it was, then recorded; unloading then asks nothing. The receivable's
// paid-to-date is the driving window's own business.
TEST_F(SalesEntryWindow, ADrivingWindowEntersAndRecordsLines)
{
    t.writeFile(s.paths.SlsJrnlPath, journalOf(1));
    t.writeFile(s.paths.ARFilePath, BilledReceivable("120126", 20050, 64.8f).toRecord());
    frmSlsEnter& w = SalesEntryOf(*main, s);
    w.drawingEcho = &canvas;

    w.EnteringData(QStringLiteral("AB,OKAFOR,20050,0,0,0,64.8,64.8,3"));
    EXPECT_EQ(w.txtEnterLn->text(), QStringLiteral("AB,OKAFOR,20050,0,0,0,64.8,64.8,3"));
    EXPECT_TRUE(w.EnterItem());
    w.EnteringData(QStringLiteral("OKAFOR,5"));
    t.dialogs.answer(Answer::Ok, NotEnoughItemsText);
    EXPECT_FALSE(w.EnterItem());
    EXPECT_EQ(w.EntryPos, 11);
    w.EnteringData(QStringLiteral("OKAFOR,5,5"));
    EXPECT_TRUE(w.EnterItem());
    EXPECT_EQ(w.LastEntryPos, 11);
    EXPECT_TRUE(w.cmdRecord->isEnabled());

    EXPECT_TRUE(w.RecordEntries());
    EXPECT_FALSE(w.cmdRecord->isEnabled());
    EXPECT_TRUE(w.RecordEntries());  // nothing written twice
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath),
              journalOf(1) + JoinedRecords({HandSalesEntry("121626", "AB", "OKAFOR", 20050, 0, 0, 0, 64.8f, 64.8f, 3),
                                            HandSalesEntry("121626", "OF", "OKAFOR", 0, 0, 0, 0, 0, 5, 5)}));
    EXPECT_EQ(ReadReceivable(s, 1).PdToDt, 0.0f);
    EXPECT_TRUE(w.Unload());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A journal that fails its check: told at loading, the window closes itself when
// activated, and a driving window's line is refused.
TEST_F(SalesEntryWindow, ACorruptJournalTakesNoLines)
{
    QByteArray bytes = journalOf(2);
    const float bad = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(bytes.data() + 44 + SalesJournalEntry::MerchandiseSoldAt, &bad, sizeof bad);
    t.writeFile(s.paths.SlsJrnlPath, bytes);
    t.dialogs.answer(Answer::Ok, QStringLiteral("corruption in your SalesJournal"));
    frmSlsEnter& driven = SalesEntryOf(*main, s);
    EXPECT_FALSE(driven.loadedCorrectly());
    driven.EnteringData(QStringLiteral("OKAFOR,5,5"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("corruption in your SalesJournal"));
    EXPECT_FALSE(driven.EnterItem());
    EXPECT_EQ(driven.LastEntryPos, -1);
    EXPECT_TRUE(driven.Unload());

    t.dialogs.answer(Answer::Ok, QStringLiteral("corruption in your SalesJournal"));
    main->activateWindow();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), Qt::Key_F9);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), bytes);
}

// The table holds 241 pending lines: the 242nd is refused with a message before any
// check, and a line stepped back to can still be changed.
TEST_F(SalesEntryWindow, TheTwoHundredFortySecondLineIsRefused)
{
    t.writeFile(s.paths.SlsJrnlPath, journalOf(1));
    frmSlsEnter& w = SalesEntryOf(*main, s);
    for (int n = 1; n <= MaxPendingSalesLines; ++n) {
        w.EnteringData(QStringLiteral("C%1,1,5").arg(n));
        ASSERT_TRUE(w.EnterItem()) << n;
    }
    EXPECT_EQ(w.LastEntryPos, 250);
    t.dialogs.answer(Answer::Ok, QStringLiteral("one session holds at most 241 entries"));
    w.EnteringData(QStringLiteral("C242,1,5"));
    EXPECT_FALSE(w.EnterItem());
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.LastEntryPos, 250);
    EXPECT_EQ(w.EntryPos, 251);

    w.Spin1_SpinUp();
    w.EnteringData(QStringLiteral("LAST,2,5"));
    EXPECT_TRUE(w.EnterItem());
    EXPECT_EQ(w.SessionTable.at(250).customerName, QStringLiteral("LAST"));
    EXPECT_EQ(w.EntryPos, 251);
    t.dialogs.answer(Answer::No, QStringLiteral("Your SalesEntries have not been saved"));
    EXPECT_TRUE(w.Unload());
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), journalOf(1));
}

} // namespace
} // namespace wf
