#pragma once

#include "journals/paymentapplications.h"
#include "journals/paymentrecording.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

namespace wf {

class frmFunds;

// "rcv &Payment on frmrly billed job(s)": one receipt taken on the funds window (its
// kind, payer, serial and amount, a discount), then applied invoice by invoice to the
// receivables the receivables window finds, a pay code 3 line entered in the sales
// entry window for each receivable paid in full; at the end of the list the ready
// question, and the recording (paymentrecording.h) on Yes. Every answer is waited for
// with the window's other events running; a window reset, another general function or
// Esc on the entry line ends the wait with nothing written.
class FundsPaymentDialogue {
public:
    explicit FundsPaymentDialogue(frmFunds& window);
    ~FundsPaymentDialogue();
    FundsPaymentDialogue(const FundsPaymentDialogue&) = delete;
    FundsPaymentDialogue& operator=(const FundsPaymentDialogue&) = delete;

    // Runs the dialogue; true when the function was chosen again meanwhile and is to
    // start over.
    bool run();

    // The answer "GetAmount" took with a trailing "+": the ratio asked for and the
    // receipt, when confirmed, made a discounted one.
    void takeDiscountedAmount(const QString& face);
    // The client's account, chosen through the file box and confirmed on the window's
    // options: its path, count and balance; nothing when none was chosen, the choice
    // was declined, or the file cannot serve as an account (told with its path). A new
    // account's file is made only once confirmed.
    std::optional<EdaAccountChoice> ChooseEdaAccount(qint64 amountCents);
    // The function chosen again while this dialogue waits.
    void startOver() { restart_ = true; }

    // What is taken so far.
    const ReceivedPayment& receipt() const { return receipt_; }
    qint64 FaceAmnt() const { return receipt_.faceCents.value_or(0); }
    int PymntCnt() const { return int(receipt_.applications.size()); }
    // Whether the dialogue waits for an answer now, and how many waits it has begun.
    bool waiting() const { return waiting_; }
    int waitsBegun() const { return waitsBegun_; }

private:
    // After one application: back to the invoice prompt, the list ended, the dialogue ended.
    enum class Step { Again, Taken, Ended };
    // The amount to credit: paid in full (a final-payment line), partly (no line), back
    // to the invoice prompt, or the dialogue ended.
    enum class Credit { FullPayment, Partial, Back, Ended };
    friend class FundsRecordingSide;
    bool gone() const;
    bool wait(const std::function<bool()>& done, bool typed);
    bool prompt(const QString& text, const char* step, QLineEdit* box);
    bool takeReceipt();
    Step takeApplication();
    Credit applyAmount(PaymentApplication& application, bool hasReceivable);
    bool proposeFinalLine(const ShownReceivableBoxes& shown);
    Step accept(const PaymentApplication& application);
    // The question in the instruction label, answered with optYes or optNo; nothing
    // when the dialogue ended meanwhile.
    std::optional<bool> askOptions(const QString& text);
    // The discount line entered in the sales entry window; false when it was refused.
    bool enterSalesLine(const QString& line);
    // The ready-to-record question and what follows it.
    Step readyToRecord();
    void hideHelpers();
    void endWithReset();

    QPointer<frmFunds> w_;
    ReceivedPayment receipt_;
    PaymentRecordingState recording_;
    bool waiting_ = false;
    int waitsBegun_ = 0;
    bool restart_ = false;
    bool ended_ = false;
};

} // namespace wf
