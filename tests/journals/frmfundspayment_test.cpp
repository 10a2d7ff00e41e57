// A payment on billed jobs received through the funds window's keys: the receipt taken
// on the entry line, each invoice looked up in the receivables window and applied, the
// final-payment lines entered in the sales entry window, the printed lines, and the
// ways the dialogue ends without writing anything.

#include "journals/ui/frmfundspayment.h"

#include "core/filefaults.h"
#include "core/records.h"
#include "files/salesjournal.h"
#include "journals/paymentrecording.h"

#include "core/station.h"
#include "journals/receivables.h"
#include "journals/receivables_fixture.h"
#include "journals/salesentrylines_fixture.h"
#include "support/failing_server.h"
#include "journals/ui/frmarread.h"
#include "journals/ui/frmfunds.h"
#include "journals/ui/frmslsenter.h"
#include "journals/ui/journalsinstall.h"
#include "program/ui/frmmdimenu.h"
#include "support/pictures.h"
#include "support/recording_canvas.h"
#include "support/recording_form_requests.h"
#include "support/recording_sound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>

namespace wf {
namespace {

using namespace test;

class ReceivingPayment : public SalesEntryFixture {
protected:
    // The receivables these tests take payments on, all invoiced on 11/01/26.
    static AccountsReceivableRecord billed(qint32 invoice, float total, float paid)
    {
        return BilledReceivable("110126", invoice, total, paid);
    }
    ReceivingPayment()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->setFormRequests(std::make_unique<RecordingFormRequests>());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallJournals(*main, s);
        t.writeFile(s.paths.SlsJrnlPath, HandSalesEntry("121526", "AB", "Jones", 20001, 10, 0, 0, 0, 10, 1));
        driver.setInterval(1);
        QObject::connect(&driver, &QTimer::timeout, [this] { answerWait(); });
    }
    ~ReceivingPayment() override
    {
        driver.stop();
        if (frmSlsEnter* sales = salesEntry())
            sales->drawingEcho = nullptr;
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void receivables(const QList<AccountsReceivableRecord>& records)
    {
        QByteArray bytes;
        for (const AccountsReceivableRecord& r : records)
            bytes += r.toRecord();
        t.writeFile(s.paths.ARFilePath, bytes);
    }
    frmFunds* form() const
    {
        auto* w = qobject_cast<frmFunds*>(Form::findLoaded(QStringLiteral("frmFunds")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    static frmSlsEnter* salesEntry()
    {
        auto* w = qobject_cast<frmSlsEnter*>(Form::findLoaded(QStringLiteral("frmSlsEnter")));
        return w && !w->isUnloaded() ? w : nullptr;
    }
    // The lines the sales entry window holds to record, as its entry line shows them.
    static QList<qint32> pendingInvoices()
    {
        QList<qint32> invoices;
        if (frmSlsEnter* w = salesEntry())
            for (int p = 10; p <= w->LastEntryPos; ++p)
                if (w->SessionTable[p].payCode == 3)
                    invoices << w->SessionTable[p].invoice;
        return invoices;
    }
    const FundsPaymentDialogue& dialogue() const { return *form()->payment(); }
    QByteArray files() const
    {
        return t.readFile(s.paths.ARFilePath) + "|" + t.readFile(s.paths.SlsJrnlPath) + "|" +
               t.readFile(s.paths.FndsJrnlPath);
    }

    // The dialogue's waits answered in order: each step runs once the dialogue has begun
    // a wait that no step has answered yet.
    void then(std::function<void()> step) { steps.push_back(std::move(step)); }
    void typed(const QString& text)
    {
        then([this, text] { type(text); });
    }
    void type(const QString& text)
    {
        form()->txtEnter->setFocus();
        QTest::keyClicks(form()->txtEnter, text);
        QTest::keyClick(form()->txtEnter, Qt::Key_Return);
    }
    void pressed(Qt::Key k)
    {
        then([this, k] { press(k); });
    }
    // No at the ready-to-record question, Yes at the abort question: nothing recorded.
    void abortAtReady()
    {
        pressed(Qt::Key_N);
        pressed(Qt::Key_Y);
    }
    void press(Qt::Key k)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && form()->isAncestorOf(focused) ? focused : form(), k);
    }
    void answerWait()
    {
        frmFunds* f = form();
        const FundsPaymentDialogue* d = f ? f->payment() : nullptr;
        if (!d || !d->waiting() || (d == answeredBy && d->waitsBegun() == answered))
            return;
        answeredBy = d;
        answered = d->waitsBegun();
        if (steps.empty()) {
            ADD_FAILURE() << "the dialogue waits at " << f->EntryStep.toStdString() << " with nothing to answer";
            f->ResetFundsForm(nullptr);
            return;
        }
        const std::function<void()> step = steps.front();
        steps.pop_front();
        step();
    }
    // Ctrl-F9, then P: the scripted steps answer the dialogue until it ends.
    frmFunds& receive()
    {
        main->activateWindow();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), Qt::Key_F9,
                        Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_NE(form(), nullptr);
        form()->setDrawingCanvas(&canvas);
        driver.start();
        press(Qt::Key_P);
        for (int i = 0; i < 20 && (!steps.empty() || (form() && form()->payment())); ++i)
            QTest::qWait(5);
        driver.stop();
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps left";
        EXPECT_EQ(t.dialogs.pending(), 0);
        return *form();
    }
    // The texts drawn on the list since it was last cleared.
    QStringList drawn() const
    {
        const QList<DrawnItem>& items = canvas.document().items;
        QStringList texts;
        for (const DrawnItem& item : items) {
            if (item.kind == DrawnItem::Box && item.filled && item.x == 0 && item.y == 0)
                texts.clear();
            else if (item.kind == DrawnItem::Text && !item.text.isEmpty())
                texts << item.text;
        }
        return texts;
    }
    // The receipt's applications as (invoice, from the check, to the EDA account) and labels.
    QStringList applications() const
    {
        QStringList out;
        for (const PaymentApplication& a : dialogue().receipt().applications)
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(a.ItemRcrd)
                       .arg(a.ItemInv)
                       .arg(a.AppFrmChk)
                       .arg(a.AppToEda)
                       .arg(PaymentApplicationLabel(a));
        return out;
    }

    // A check of 500.00 from Okafor applied to three receivables: 20101 in full, 20102
    // (40.00 owing) with 60.00 and a surplus of 20.00 for the account, 20103 (200.00)
    // with 150.00 in part; 190.00 left; then Esc ends the list.
    void takeThreeApplications()
    {
        pressed(Qt::Key_K);
        typed(QStringLiteral("Okafor"));
        typed(QStringLiteral("123456789012"));
        typed(QStringLiteral("500"));
        t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
            .answer(Answer::Yes, QStringLiteral("oustanding balance of $100.00, which"))
            .answer(Answer::Yes, QStringLiteral("making this entry in the SalesJournal"));
        then([this] {
            EXPECT_EQ(form()->txtKnd->text(), QStringLiteral("Check # 456789012"));
            EXPECT_EQ(form()->txtAmnt->text(), QStringLiteral("500.00"));
            EXPECT_EQ(form()->txtNm->text(), QStringLiteral("Okafor"));
            EXPECT_EQ(form()->txtDtIn->text(), QStringLiteral("12/16/26"));
            EXPECT_TRUE(form()->txtDtIn->isVisible());
            type(QStringLiteral("20101"));
        });
        t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
            .answer(Answer::No, QStringLiteral("oustanding balance of $40.00"));
        typed(QStringLiteral("20102"));
        t.dialogs.answer(Answer::Yes, QStringLiteral("the surplus of $20.00 will need applied"))
            .answer(Answer::Yes, QStringLiteral("making this entry in the SalesJournal"));
        then([this] {
            EXPECT_EQ(form()->lblInstrct->text(),
                      QStringLiteral("Enter the amount to be credited this receivable, from the present payment, as "
                                     "reckoned by the payer (present balance due is $40.00)"));
            type(QStringLiteral("60"));
        });
        t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
            .answer(Answer::No, QStringLiteral("oustanding balance of $200.00"));
        typed(QStringLiteral("20103"));
        t.dialogs.answer(Answer::No, QStringLiteral("make up the $50.00 difference between $150.00"));
        typed(QStringLiteral("150"));
        then([this] {
            EXPECT_EQ(pendingInvoices(), (QList<qint32>{20101, 20102}));
            EXPECT_EQ(applications(), (QStringList{QStringLiteral("1 20101 10000 0 payment in full"),
                                                   QStringLiteral("2 20102 6000 2000 more than due"),
                                                   QStringLiteral("3 20103 15000 0 partial payment")}));
            EXPECT_EQ(dialogue().receipt().remainingCents, 19000);
            EXPECT_EQ(dialogue().receipt().serial, 456789012);
            EXPECT_EQ(drawn(), (QStringList{QStringLiteral("Applied $100.00"),
                                            QStringLiteral(" on invoice # 20101, payment in full"),
                                            QStringLiteral("$400.00 still available"),
                                            QStringLiteral("Applied $60.00"),
                                            QStringLiteral(" on invoice # 20102, more than due"),
                                            QStringLiteral("$340.00 still available"),
                                            QStringLiteral("Applied $150.00"),
                                            QStringLiteral(" on invoice # 20103, partial payment"),
                                            QStringLiteral("$190.00 still available")}));
            press(Qt::Key_Escape);
        });
    }

    std::unique_ptr<frmMDIMenu> main;
    RecordingCanvas canvas;
    QTimer driver;
    std::deque<std::function<void()>> steps;
    const FundsPaymentDialogue* answeredBy = nullptr;
    int answered = 0;
};

// A check applied to three invoices: one in full, one with a surplus, one partly; the
// two paid ones wait in the sales entry window as pay code 3 lines, and aborting at the
// end of the list writes nothing.
TEST_F(ReceivingPayment, ACheckIsAppliedInFullWithASurplusAndInPart)
{
    receivables({billed(20101, 100, 0), billed(20102, 50, 10), billed(20103, 200, 0)});
    const QByteArray before = files();
    takeThreeApplications();
    abortAtReady();
    t.dialogs.answer(Answer::No, QStringLiteral("Your SalesEntries have not been saved"));
    frmFunds& w = receive();
    EXPECT_FALSE(w.optRcvPymnt->isChecked());
    EXPECT_FALSE(w.txtDtIn->isVisible());
    EXPECT_EQ(salesEntry(), nullptr);
    EXPECT_EQ(files(), before);
}

// The printed line's columns: the invoice at column 19, what is left at column 58, as
// wide as the window's "0" each.
TEST_F(ReceivingPayment, TheAppliedLineStandsAtItsPrintColumns)
{
    receivables({});
    pressed(Qt::Key_C);
    typed(QStringLiteral("Okafor"));
    typed(QStringLiteral("30"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("cannot be found in your Accounts Receivable file"))
        .answer(Answer::Yes, QStringLiteral("the surplus of $30.00"));
    typed(QStringLiteral("29999"));
    typed(QStringLiteral("30"));
    then([this] {
        const QList<DrawnItem>& items = canvas.document().items;
        ASSERT_GE(items.size(), 3);
        const double zero = canvas.textWidth(QStringLiteral("0"));
        EXPECT_EQ(items[items.size() - 3].text, QStringLiteral("Applied $30.00"));
        EXPECT_DOUBLE_EQ(items[items.size() - 2].x, 18 * zero);
        EXPECT_DOUBLE_EQ(items[items.size() - 1].x, 57 * zero);
        EXPECT_EQ(items[items.size() - 1].y, items[items.size() - 3].y);
        EXPECT_EQ(dialogue().receipt().kind, QStringLiteral("C"));
        EXPECT_EQ(dialogue().receipt().serial, 0);
        EXPECT_EQ(form()->txtKnd->text(), QStringLiteral("Cash"));
        press(Qt::Key_Escape);
    });
    abortAtReady();
    receive();
}

// A receipt's amount beyond what the applications' and receivables' 4-byte numbers hold
// to the cent is refused on the entry line, the amount still asked; then one taken.
TEST_F(ReceivingPayment, AnAmountTheFilesCannotHoldToTheCentIsRefused)
{
    receivables({});
    pressed(Qt::Key_C);
    typed(QStringLiteral("Okafor"));
    const QString refusal = QStringLiteral("the file keeps amounts to the cent only up to 131,072.00");
    t.dialogs.answer(Answer::Ok, refusal)
        .answer(Answer::Ok, refusal)
        .answer(Answer::Yes, QStringLiteral("cannot be found in your Accounts Receivable file"))
        .answer(Answer::Yes, QStringLiteral("the surplus of $30.00"));
    then([this] {
        for (const char* amount : {"9999999.99", "131072.01+"}) {
            SCOPED_TRACE(amount);
            type(QString::fromLatin1(amount));
            EXPECT_TRUE(form()->txtAmnt->text().isEmpty());
            EXPECT_EQ(form()->EntryStep, QStringLiteral("GetAmount"));
        }
        type(QStringLiteral("30"));
    });
    then([this] {
        EXPECT_EQ(dialogue().receipt().amountCents, 3000);
        type(QStringLiteral("29999"));
    });
    typed(QStringLiteral("30"));
    then([this] {
        EXPECT_EQ(applications().size(), 1);
        press(Qt::Key_Escape);
    });
    abortAtReady();
    receive();
}

// "98+" at .02 works as 100.00 with 2.00 for the discount line; a ratio of 1 or below 0
// is asked again, an empty one leaves the amount prompt open.
TEST_F(ReceivingPayment, ADiscountedReceiptIsAppliedAtItsPseudoAmount)
{
    receivables({billed(20101, 100, 0)});
    pressed(Qt::Key_B);
    typed(QStringLiteral("Okafor"));
    t.dialogs.cancelText(QStringLiteral("Enter the discount ratio applied"))
        .answerText(QStringLiteral("1"), QStringLiteral("Enter the discount ratio applied"))
        .answer(Answer::Ok, QStringLiteral("a discount of 2% should be entered as '.02'"))
        .answerText(QStringLiteral("-0.1"), QStringLiteral("Enter the discount ratio applied"))
        .answer(Answer::Ok, QStringLiteral("a discount of 2% should be entered as '.02'"))
        .answerText(QStringLiteral(".02"), QStringLiteral("Enter the discount ratio applied"))
        .answer(Answer::Ok, QStringLiteral("temporarily add $2.00 to its face amount, making a psuedo amount, for "
                                           "such purposes, of $100.00."));
    then([this] {
        type(QStringLiteral("98+"));
        EXPECT_TRUE(form()->txtAmnt->text().isEmpty());
        EXPECT_EQ(form()->EntryStep, QStringLiteral("GetAmount"));
        type(QStringLiteral("98+"));
    });
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
        .answer(Answer::Yes, QStringLiteral("oustanding balance of $100.00"))
        .answer(Answer::Yes, QStringLiteral("making this entry in the SalesJournal"));
    then([this] {
        EXPECT_EQ(form()->txtAmnt->text(), QStringLiteral("100.00"));
        EXPECT_TRUE(form()->txtAmnt->styleSheet().contains(QStringLiteral("#ff0000")));
        EXPECT_EQ(dialogue().FaceAmnt(), 9800);
        EXPECT_EQ(dialogue().receipt().amountCents, 10000);
        type(QStringLiteral("20101"));
    });
    then([this] {
        EXPECT_EQ(applications(), QStringList{QStringLiteral("1 20101 10000 0 payment in full")});
        EXPECT_EQ(dialogue().receipt().remainingCents, 0);
        press(Qt::Key_Escape);
    });
    abortAtReady();
    t.dialogs.answer(Answer::No, QStringLiteral("Your SalesEntries have not been saved"));
    receive();
}

// An invoice entered twice, one with nothing owing taken as a surplus, one not found
// and not taken, and 1250 typed at the amount prompt applied as 1250.
TEST_F(ReceivingPayment, DuplicatesSettledAndUnknownInvoicesAndAThousandsAmount)
{
    receivables({billed(20101, 100, 0), billed(20104, 80, 80), billed(20105, 1250, 0)});
    const QByteArray before = files();
    pressed(Qt::Key_C);
    typed(QStringLiteral("Okafor"));
    typed(QStringLiteral("1,400"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
        .answer(Answer::Yes, QStringLiteral("oustanding balance of $100.00"))
        .answer(Answer::Yes, QStringLiteral("making this entry in the SalesJournal"));
    typed(QStringLiteral("20101"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("you already made an entry on that invoice number"));
    typed(QStringLiteral("20101"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("This item shows no amount currently owing"));
    typed(QStringLiteral("20104"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("the surplus of $25.00 will need"));
    typed(QStringLiteral("25"));
    t.dialogs.answer(Answer::No, QStringLiteral("That invoice number cannot be found"));
    typed(QStringLiteral("29999"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
        .answer(Answer::No, QStringLiteral("oustanding balance of $1,250.00"));
    typed(QStringLiteral("20105"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("making this entry in the SalesJournal"));
    then([this] {
        EXPECT_EQ(form()->txtDtOut->text(), QString());
        type(QStringLiteral("1250"));
    });
    then([this] {
        EXPECT_EQ(applications(), (QStringList{QStringLiteral("1 20101 10000 0 payment in full"),
                                               QStringLiteral("0 20104 2500 2500 surplus payment"),
                                               QStringLiteral("3 20105 125000 0 payment in full")}));
        EXPECT_EQ(pendingInvoices(), (QList<qint32>{20101, 20105}));
        EXPECT_EQ(dialogue().receipt().remainingCents, 2500);
        press(Qt::Key_Escape);
    });
    abortAtReady();
    t.dialogs.answer(Answer::No, QStringLiteral("Your SalesEntries have not been saved"));
    receive();
    EXPECT_EQ(files(), before);
}

// 100.04 owing with 100.00 left: 100.04 is refused, 100.01 passes the guard's cent and
// leaves the receivable open.
TEST_F(ReceivingPayment, AnAmountPastWhatIsLeftByMoreThanACentIsRefused)
{
    receivables({billed(20101, 100.04f, 0)});
    pressed(Qt::Key_C);
    typed(QStringLiteral("Okafor"));
    typed(QStringLiteral("100"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"));
    typed(QStringLiteral("20101"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("there is only $100.00 available from the present receipt."));
    typed(QStringLiteral("100.04"));
    t.dialogs.answer(Answer::No, QStringLiteral("make up the $0.03 difference"));
    typed(QStringLiteral("100.01"));
    then([this] {
        EXPECT_EQ(applications(), QStringList{QStringLiteral("1 20101 10001 0 partial payment")});
        EXPECT_EQ(dialogue().receipt().remainingCents, -1);
        press(Qt::Key_Escape);
    });
    abortAtReady();
    receive();
}

// A line the sales entry window refuses, and No at the approval, drop the application.
TEST_F(ReceivingPayment, AFinalPaymentLineNotTakenDropsTheApplication)
{
    receivables({billed(20101, 100, 0)});
    QByteArray journal = HandSalesEntry("121526", "AB", "Jones", 20001, 10, 0, 0, 0, 10, 1);
    const float bad = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(journal.data() + 22, &bad, sizeof bad);
    t.writeFile(s.paths.SlsJrnlPath, journal);
    pressed(Qt::Key_C);
    typed(QStringLiteral("Okafor"));
    typed(QStringLiteral("100"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
        .answer(Answer::Yes, QStringLiteral("oustanding balance of $100.00"))
        .answer(Answer::Ok, QStringLiteral("corruption in your SalesJournal"))
        .answer(Answer::No, QStringLiteral("making this entry in the SalesJournal"))
        .answer(Answer::Ok, QStringLiteral("It's hard to imagine"));
    typed(QStringLiteral("20101"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
        .answer(Answer::Yes, QStringLiteral("oustanding balance of $100.00"))
        .answer(Answer::Ok, QStringLiteral("corruption in your SalesJournal"))
        .answer(Answer::Yes, QStringLiteral("making this entry in the SalesJournal"))
        .answer(Answer::Ok, QStringLiteral("corruption in your SalesJournal"));
    typed(QStringLiteral("20101"));
    then([this] {
        EXPECT_EQ(dialogue().PymntCnt(), 0);
        EXPECT_EQ(dialogue().receipt().remainingCents, 10000);
        EXPECT_EQ(form()->EntryStep, QStringLiteral("GetInvNmbr"));
        press(Qt::Key_Escape);
    });
    abortAtReady();
    receive();
}

// From the 36th application on, the window is cleared before each line.
TEST_F(ReceivingPayment, TheThirtySixthApplicationClearsTheWindow)
{
    receivables({});
    pressed(Qt::Key_C);
    typed(QStringLiteral("Okafor"));
    typed(QStringLiteral("40"));
    for (int n = 1; n <= 36; ++n) {
        t.dialogs.answer(Answer::Yes, QStringLiteral("cannot be found"))
            .answer(Answer::Yes, QStringLiteral("the surplus of $1.00"));
        const QString invoice = QString::number(30000 + n);
        if (n < 36)
            typed(invoice);
        else
            then([this, invoice] {
                EXPECT_EQ(drawn().size(), 35 * 3);
                type(invoice);
            });
        typed(QStringLiteral("1"));
    }
    then([this] {
        EXPECT_EQ(drawn(), (QStringList{QStringLiteral("Applied $1.00"),
                                        QStringLiteral(" on invoice # 30036, surplus payment"),
                                        QStringLiteral("$4.00 still available")}));
        press(Qt::Key_Escape);
    });
    abortAtReady();
    receive();
}

// A waiting dialogue ends with nothing written: another function chosen, Esc on the
// entry line, or the function chosen again (which starts it over).
TEST_F(ReceivingPayment, AWaitingDialogueEndsWithoutWriting)
{
    receivables({billed(20101, 100, 0)});
    const QByteArray before = files();
    // Another general function at the name prompt: the window is that function's.
    pressed(Qt::Key_K);
    then([this] { QTest::mouseClick(form()->optView, Qt::LeftButton, {}, QPoint(5, 5)); });
    frmFunds& w = receive();
    EXPECT_TRUE(w.optView->isChecked());
    EXPECT_FALSE(w.optRcvPymnt->isChecked());
    EXPECT_TRUE(w.optKindAll->isVisible());
    EXPECT_EQ(w.payment(), nullptr);

    // Esc at the serial prompt.
    w.ResetFundsForm(nullptr);
    answeredBy = nullptr;
    pressed(Qt::Key_K);
    typed(QStringLiteral("Okafor"));
    pressed(Qt::Key_Escape);
    receive();
    EXPECT_FALSE(w.optRcvPymnt->isChecked());
    EXPECT_FALSE(w.txtDtIn->isVisible());
    EXPECT_FALSE(w.frmKind->isVisible());

    // Esc at the amount to credit, after the function was chosen again at the amount.
    answeredBy = nullptr;
    pressed(Qt::Key_C);
    typed(QStringLiteral("Okafor"));
    then([this] { QTest::mouseClick(form()->optRcvPymnt, Qt::LeftButton, {}, QPoint(5, 5)); });
    then([this] {
        EXPECT_TRUE(form()->frmKind->isVisible());
        EXPECT_TRUE(form()->txtNm->text().isEmpty());
        press(Qt::Key_C);
    });
    typed(QStringLiteral("Okafor"));
    typed(QStringLiteral("90"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"));
    typed(QStringLiteral("20101"));
    pressed(Qt::Key_Escape);
    receive();
    EXPECT_FALSE(w.optRcvPymnt->isChecked());
    EXPECT_EQ(w.payment(), nullptr);
    EXPECT_EQ(files(), before);
}

// A check applied to one invoice in full and to another with a surplus, on the window's
// own list.
WF_PICTURE(ReceivingPayment, Payment)
{
    receivables({billed(20101, 100, 0), billed(20102, 50, 10)});
    then([this] {
        form()->setDrawingCanvas(nullptr);
        press(Qt::Key_K);
    });
    typed(QStringLiteral("Okafor"));
    typed(QStringLiteral("4417"));
    typed(QStringLiteral("500"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
        .answer(Answer::Yes, QStringLiteral("oustanding balance"))
        .answer(Answer::Yes, QStringLiteral("making this entry"));
    typed(QStringLiteral("20101"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
        .answer(Answer::No, QStringLiteral("oustanding balance of $40.00"));
    typed(QStringLiteral("20102"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("the surplus of $20.00 will need applied"))
        .answer(Answer::Yes, QStringLiteral("making this entry in the SalesJournal"));
    typed(QStringLiteral("60"));
    // No wait here: the dialogue's remaining steps are answered within receive()'s own waits.
    then([this] {
        test::savePicture(*main, QStringLiteral("frmfunds-payment.png"));
        press(Qt::Key_Escape);
    });
    abortAtReady();
    t.dialogs.answer(Answer::No, QStringLiteral("Your SalesEntries have not been saved"));
    receive();
}

// ---- Recording ----------------------------------------------------------------------

class RecordingPayment : public ReceivingPayment {
protected:
    static double day() { return toStoredDate(QDate(2026, 12, 16)); }
    QString account(const char* name) const { return QDir(s.folders.NetDataFolder).filePath(QLatin1String(name)); }
    // Y at the window's options, after checking the question they answer.
    void yes(const QString& question)
    {
        then([this, question] {
            EXPECT_EQ(form()->lblInstrct->text(), question);
            EXPECT_TRUE(form()->optYes->isVisible());
            press(Qt::Key_Y);
        });
    }
    QByteArray appsJournal() const { return t.readFile(s.paths.AppsJrnlPath); }
    // A cash receipt from Okafor of `amount` with 30.00 of it applied to invoice 29999,
    // which has no receivable, all into the account; the list ended and Yes at the
    // ready question.
    void surplusOnUnknownInvoice(const QString& amount)
    {
        receivables({});
        pressed(Qt::Key_C);
        typed(QStringLiteral("Okafor"));
        typed(amount);
        t.dialogs.answer(Answer::Yes, QStringLiteral("cannot be found"))
            .answer(Answer::Yes, QStringLiteral("the surplus of $30.00"));
        typed(QStringLiteral("29999"));
        typed(QStringLiteral("30"));
        pressed(Qt::Key_Escape);
        yes(ReadyToRecordQuestion());
    }
};

// The receipt of three applications recorded with Yes: the rest of 190.00 into a new
// account with the surplus after it, the receivables paid, the applications journaled,
// the two final-payment lines recorded and the receipt in the funds journal, each file
// as its layout says, byte for byte.
TEST_F(RecordingPayment, ARecordedReceiptLeavesEveryFileAsItsLayoutSays)
{
    receivables({billed(20101, 100, 0), billed(20102, 50, 10), billed(20103, 200, 0)});
    const QByteArray journalBefore = t.readFile(s.paths.SlsJrnlPath);
    takeThreeApplications();
    yes(ReadyToRecordQuestion());
    const QString path = account("Okafor.eda");
    t.dialogs.answer(Answer::Yes, QStringLiteral("You still have $190.00 remaining"))
        .answerFile(DialogKind::OpenFile, path)
        .answer(Answer::Ok, QStringLiteral("has changed the balance in your ") + path + QStringLiteral(" account to $210.00"));
    then([this] {
        EXPECT_EQ(form()->lblInstrct->font().pointSizeF(), 8.25);
        press(Qt::Key_Y);
    });
    receive();
    const DialogRequest* box = nullptr;
    for (const DialogRequest& r : t.dialogs.transcript())
        if (r.kind == DialogKind::OpenFile)
            box = &r;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, QStringLiteral("Specify the 'EDA' file used for this client"));
    EXPECT_EQ(box->folder + QLatin1Char('/'), QDir(s.folders.NetDataFolder).path() + QLatin1Char('/'));
    EXPECT_EQ(box->filter, QStringLiteral("Errors&Dscrpncs (*.eda)"));

    const QByteArray atLarge = HandApplication(day(), "Okafor", 456789012, 500, 0, 0, 190, 0, 190);
    EXPECT_EQ(t.readFile(path), atLarge + HandApplication(day(), "Okafor", 456789012, 500, 20102, 40, 60, 40, 210));
    EXPECT_EQ(appsJournal(), JoinedRecords({atLarge,
                                            HandApplication(day(), "Okafor", 456789012, 500, 20101, 100, 100, 100, 0),
                                            HandApplication(day(), "Okafor", 456789012, 500, 20102, 40, 60, 40, 20),
                                            HandApplication(day(), "Okafor", 456789012, 500, 20103, 200, 150, 150, 0)}));
    EXPECT_EQ(t.readFile(s.paths.ARFilePath),
              JoinedRecords({billed(20101, 100, 100).toRecord(), billed(20102, 50, 50).toRecord(),
                             billed(20103, 200, 150).toRecord()}));
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath),
              journalBefore + HandSalesEntry("121626", "AB", "Okafor", 20101, 0, 0, 0, 100, 100, 3) +
                  HandSalesEntry("121626", "AB", "Okafor", 20102, 0, 0, 0, 50, 50, 3));
    EXPECT_EQ(t.readFile(s.paths.FndsJrnlPath), HandFundsEntry(day(), 0, "Okafor", "K", 456789012, 50000));
    EXPECT_EQ(salesEntry(), nullptr);
    EXPECT_FALSE(form()->optRcvPymnt->isChecked());
}

// A rest of 0.50 is left without a question, the single application's invoice on the
// receipt; one of 0.51 asks, and No there goes back to the ready question.
TEST_F(RecordingPayment, ARestAboveFiftyCentsIsAskedAbout)
{
    struct Case {
        const char* amount;
        bool asked;
    };
    for (const Case c : {Case{"100.50", false}, Case{"100.51", true}}) {
        SCOPED_TRACE(c.amount);
        receivables({billed(20101, 100, 0)});
        t.writeFile(s.paths.FndsJrnlPath, QByteArray());
        t.writeFile(s.paths.AppsJrnlPath, QByteArray());
        answeredBy = nullptr;
        pressed(Qt::Key_C);
        typed(QStringLiteral("Okafor"));
        typed(QString::fromLatin1(c.amount));
        t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
            .answer(Answer::Yes, QStringLiteral("oustanding balance of $100.00"))
            .answer(Answer::Yes, QStringLiteral("making this entry in the SalesJournal"));
        typed(QStringLiteral("20101"));
        pressed(Qt::Key_Escape);
        yes(ReadyToRecordQuestion());
        if (c.asked) {
            t.dialogs.answer(Answer::No, QStringLiteral("You still have $0.51 remaining"))
                .answer(Answer::No, QStringLiteral("Your SalesEntries have not been saved"));
            abortAtReady();
        }
        receive();
        EXPECT_EQ(t.readFile(s.paths.FndsJrnlPath),
                  c.asked ? QByteArray() : HandFundsEntry(day(), 20101, "Okafor", "C", 0, 10050));
        EXPECT_EQ(appsJournal(), c.asked ? QByteArray()
                                         : HandApplication(day(), "Okafor", 0, 100.5f, 20101, 100, 100, 100, 0));
        form()->ResetFundsForm(nullptr);
    }
}

// An at-large credit and a surplus into one account holding 12.50: the confirmation
// names $12.50 and $19.75, the two records follow each other with their own running
// balances, and the message shows the second.
TEST_F(RecordingPayment, AnAtLargeCreditAndASurplusShareOneAccount)
{
    const QString path = account("Okafor.eda");
    const QByteArray held = HandApplication(day() - 30, "Okafor", 0, 12.5f, 0, 0, 12.5f, 0, 12.5f);
    t.writeFile(path, held);
    surplusOnUnknownInvoice(QStringLiteral("37.25"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("You still have $7.25 remaining"))
        .answerFile(DialogKind::OpenFile, path)
        .answer(Answer::Ok, QStringLiteral("account to $49.75"));
    yes(QStringLiteral("This account shows a current running balance of $12.50, which your current situation will "
                       "change to $19.75.  Please confirm, is this your intent?"));
    receive();
    EXPECT_EQ(t.readFile(path), held + HandApplication(day(), "Okafor", 0, 37.25f, 0, 0, 7.25f, 0, 19.75f) +
                                    HandApplication(day(), "Okafor", 0, 37.25f, 29999, 0, 30, 0, 49.75f));
    EXPECT_EQ(t.readFile(s.paths.FndsJrnlPath), HandFundsEntry(day(), 29999, "Okafor", "C", 0, 3725));
}

// The account's file box cancelled, and a new account declined, each write nothing and
// bring the ready question back; Yes then records once.
TEST_F(RecordingPayment, AnAccountNotChosenWritesNothingUntilYesAgain)
{
    const QString path = account("Okafor.eda");
    surplusOnUnknownInvoice(QStringLiteral("30"));
    const QByteArray before = files();
    t.dialogs.answerFile(DialogKind::OpenFile, QString());
    then([this, path, before] {
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(files(), before);
        EXPECT_EQ(form()->lblInstrct->text(), ReadyToRecordQuestion());
        press(Qt::Key_Y);
    });
    t.dialogs.answerFile(DialogKind::OpenFile, path);
    then([this, path] {
        EXPECT_EQ(form()->lblInstrct->text(),
                  QStringLiteral("Please confirm, you're creating a new EDA account for application of the  "
                                 "discrepancies indicated (you should have only one such account for each client)?"));
        press(Qt::Key_N);
    });
    then([this, path] {
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(appsJournal().isEmpty());
        EXPECT_EQ(form()->lblInstrct->font().pointSizeF(), 9.75);
        press(Qt::Key_Y);
    });
    t.dialogs.answerFile(DialogKind::OpenFile, path).answer(Answer::Ok, QStringLiteral("account to $30.00"));
    pressed(Qt::Key_Y);
    receive();
    const QByteArray application = HandApplication(day(), "Okafor", 0, 30, 29999, 0, 30, 0, 30);
    EXPECT_EQ(t.readFile(path), application);
    EXPECT_EQ(appsJournal(), application);
    EXPECT_EQ(t.readFile(s.paths.FndsJrnlPath), HandFundsEntry(day(), 29999, "Okafor", "C", 0, 3000));
}

// The client's account out of reach at the look after it was chosen: taken for none,
// the new-account question was asked of an account that holds a balance. The choice is
// refused with the file's own error and the ready question comes back; chosen again
// with the server answering, the receipt goes into the account as it stands.
TEST_F(RecordingPayment, AnAccountOutOfReachAtTheLookIsNotTakenForANewOne)
{
    const QString path = account("Okafor.eda");
    const QByteArray kept = HandApplication(day(), "Okafor", 0, 30, 29998, 0, 30, 0, 30);
    t.writeFile(path, kept);
    surplusOnUnknownInvoice(QStringLiteral("30"));
    test::FailingServer server(t.netDataFolder());
    bool looked = false;
    server.downFor = [&](FileCall call, const QString& p) {
        if (call != FileCall::Look || !p.endsWith(QLatin1String("/Okafor.eda")) || looked)
            return false;
        return looked = true;
    };
    const QByteArray before = files();
    t.dialogs.answerFile(DialogKind::OpenFile, path)
        .answer(Answer::Ok, QStringLiteral("The file ") + path +
                                QStringLiteral(" cannot be used as an 'EDA' account: error # 57 (Device I/O error)."));
    then([this, path, before, kept] {
        EXPECT_EQ(t.readFile(path), kept);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(form()->lblInstrct->text(), ReadyToRecordQuestion());
        press(Qt::Key_Y);
    });
    // Chosen again with the server answering: the account is added to, nothing asked.
    t.dialogs.answerFile(DialogKind::OpenFile, path);
    t.dialogs.answer(Answer::Ok, QStringLiteral("account to $60.00"));
    receive();
    EXPECT_TRUE(looked);
    EXPECT_EQ(t.dialogs.pending(), 0);
    const QByteArray after = t.readFile(path);
    EXPECT_TRUE(after.startsWith(kept));
    EXPECT_EQ(after.size(), 2 * kept.size()) << "the account was not added to once";
}

// A receivable moved by another station since it was looked up is told, nothing is
// written, and the ready question comes back; a file that is no whole account is
// refused with its path.
TEST_F(RecordingPayment, AMovedReceivableOrADamagedAccountWritesNothing)
{
    const QString damaged = account("Damaged.eda");
    t.writeFile(damaged, QByteArray(50, 'x'));
    receivables({billed(20101, 100, 0), billed(20102, 50, 0)});
    pressed(Qt::Key_C);
    typed(QStringLiteral("Okafor"));
    typed(QStringLiteral("200"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
        .answer(Answer::Yes, QStringLiteral("oustanding balance of $100.00"))
        .answer(Answer::Yes, QStringLiteral("making this entry in the SalesJournal"));
    typed(QStringLiteral("20101"));
    pressed(Qt::Key_Escape);
    then([this] {
        receivables({billed(20102, 50, 0), billed(20101, 100, 0)});
        press(Qt::Key_Y);
    });
    t.dialogs.answer(Answer::Yes, QStringLiteral("You still have $100.00 remaining"))
        .answer(Answer::Ok, QStringLiteral("no longer holds invoice # 20101"));
    then([this] {
        EXPECT_EQ(form()->lblInstrct->text(), ReadyToRecordQuestion());
        receivables({billed(20101, 100, 0), billed(20102, 50, 0)});
        press(Qt::Key_Y);
    });
    t.dialogs.answer(Answer::Yes, QStringLiteral("You still have $100.00 remaining"))
        .answerFile(DialogKind::OpenFile, damaged)
        .answer(Answer::Ok, QStringLiteral("The file ") + damaged + QStringLiteral(" cannot be used as an 'EDA' account"));
    abortAtReady();
    t.dialogs.answer(Answer::No, QStringLiteral("Your SalesEntries have not been saved"));
    const QByteArray before = t.readFile(s.paths.SlsJrnlPath);
    receive();
    EXPECT_TRUE(appsJournal().isEmpty());
    EXPECT_EQ(t.readFile(damaged), QByteArray(50, 'x'));
    EXPECT_TRUE(t.readFile(s.paths.FndsJrnlPath).isEmpty());
    EXPECT_EQ(t.readFile(s.paths.SlsJrnlPath), before);
    EXPECT_EQ(t.readFile(s.paths.ARFilePath),
              JoinedRecords({billed(20101, 100, 0).toRecord(), billed(20102, 50, 0).toRecord()}));
}

// A discounted receipt from a payer whose name holds a comma: the discount line is
// recorded (the comma left out of its name), the applications and the receipt carry
// the face amount.
TEST_F(RecordingPayment, ADiscountedReceiptRecordsItsDiscountLine)
{
    receivables({billed(20101, 100, 0)});
    pressed(Qt::Key_B);
    typed(QStringLiteral("Okafor, A"));
    t.dialogs.answerText(QStringLiteral(".02"), QStringLiteral("Enter the discount ratio applied"))
        .answer(Answer::Ok, QStringLiteral("temporarily add $2.00"));
    typed(QStringLiteral("98+"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("Is this the correct receivable?"))
        .answer(Answer::Yes, QStringLiteral("oustanding balance of $100.00"))
        .answer(Answer::Yes, QStringLiteral("making this entry in the SalesJournal"));
    typed(QStringLiteral("20101"));
    pressed(Qt::Key_Escape);
    yes(ReadyToRecordQuestion());
    const QByteArray before = t.readFile(s.paths.SlsJrnlPath);
    receive();
    const QByteArray journal = t.readFile(s.paths.SlsJrnlPath);
    ASSERT_EQ(journal.size(), before.size() + 2 * 44);
    const SalesJournalEntry discount = SalesJournalEntry::fromRecord(journal.right(44));
    EXPECT_EQ(discount.PayCode, 5);
    EXPECT_FLOAT_EQ(discount.TotalSale, 2.0f);
    EXPECT_EQ(SalesJournalEntry::fromRecord(journal.mid(before.size(), 44)).PayCode, 3);
    EXPECT_EQ(appsJournal(), HandApplication(day(), "Okafor, ", 0, 98, 20101, 100, 100, 100, 0));
    EXPECT_EQ(t.readFile(s.paths.FndsJrnlPath), HandFundsEntry(day(), 20101, "Okafor, A", "B", 0, 9800));
}

} // namespace
} // namespace wf
