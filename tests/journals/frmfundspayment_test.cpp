// A payment on billed jobs received through the funds window's keys: the receipt taken
// on the entry line, each invoice looked up in the receivables window and applied, the
// final-payment lines entered in the sales entry window, the printed lines, and the
// ways the dialogue ends without writing anything.

#include "journals/ui/frmfundspayment.h"

#include "core/station.h"
#include "journals/receivables.h"
#include "journals/receivables_fixture.h"
#include "journals/salesentrylines_fixture.h"
#include "journals/ui/frmarread.h"
#include "journals/ui/frmfunds.h"
#include "journals/ui/frmslsenter.h"
#include "journals/ui/journalsinstall.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_canvas.h"
#include "support/recording_form_requests.h"
#include "support/recording_sound.h"

#include <QApplication>
#include <QDir>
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

    std::unique_ptr<frmMDIMenu> main;
    RecordingCanvas canvas;
    QTimer driver;
    std::deque<std::function<void()>> steps;
    const FundsPaymentDialogue* answeredBy = nullptr;
    int answered = 0;
};

// A check applied to three invoices: one in full, one with a surplus, one partly; the
// two paid ones wait in the sales entry window as pay code 3 lines, and ending the list
// writes nothing.
TEST_F(ReceivingPayment, ACheckIsAppliedInFullWithASurplusAndInPart)
{
    receivables({billed(20101, 100, 0), billed(20102, 50, 10), billed(20103, 200, 0)});
    const QByteArray before = files();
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

TEST_F(ReceivingPayment, Screenshot)
{
    const QString folder = qEnvironmentVariable("WF_FUNDS_SHOT");
    if (folder.isEmpty())
        GTEST_SKIP() << "WF_FUNDS_SHOT not set";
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
    then([this, folder] {
        QTest::qWait(200);
        QDir().mkpath(folder);
        EXPECT_TRUE(main->grab().save(folder + QStringLiteral("/frmfunds-payment.png")));
        press(Qt::Key_Escape);
    });
    t.dialogs.answer(Answer::No, QStringLiteral("Your SalesEntries have not been saved"));
    receive();
}

} // namespace
} // namespace wf
