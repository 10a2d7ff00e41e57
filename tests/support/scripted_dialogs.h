#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace wf::test {

// Answers dialogs in the order a test scripted them and keeps a transcript of every
// text shown. A dialog nobody told it to expect (or of another kind than expected,
// or whose text lacks the expected words) fails the test.
class ScriptedDialogHost : public DialogHost {
public:
    ~ScriptedDialogHost() override;

    // Expects a dialog of this kind whose text contains `contains` (any text when
    // empty) and gives it `reply`.
    ScriptedDialogHost& expect(DialogKind kind, const QString& contains, const DialogReply& reply);
    // A message box answered with a button.
    ScriptedDialogHost& answer(Answer button, const QString& contains = QString());
    // The option dialog answered with an option number (0 for Escape).
    ScriptedDialogHost& answerOption(int option, const QString& contains = QString());
    // An input box or the text input form answered with text, or cancelled.
    ScriptedDialogHost& answerText(const QString& text, const QString& contains = QString(),
                                   DialogKind kind = DialogKind::InputBox);
    ScriptedDialogHost& cancelText(const QString& contains = QString(), DialogKind kind = DialogKind::InputBox);
    // A file box answered with a path (empty: cancelled).
    ScriptedDialogHost& answerFile(DialogKind kind, const QString& path);

    // While on, each dialog stands on the screen as a window of its own until it is
    // answered, with the activation, as a real box does; as it goes the window that was
    // active asks for the activation back, which it gets once events run again. The
    // code that asked the box carries on without the activation meanwhile.
    void setShownAsWindows(bool on) { shownAsWindows_ = on; }
    // Runs once while the next dialog stands as a window (what the user does meanwhile,
    // such as letting go of a key over the window the box blocks).
    void whileNextShown(std::function<void()> meanwhile) { meanwhile_ = std::move(meanwhile); }

    // Answers what was not scripted instead of failing (for tests about something else).
    void setFallback(std::function<DialogReply(const DialogRequest&)> fallback) { fallback_ = std::move(fallback); }

    DialogReply ask(const DialogRequest& request) override;

    const QList<DialogRequest>& transcript() const { return transcript_; }
    // Every text shown, in order.
    QStringList texts() const;
    QString lastText() const { return transcript_.isEmpty() ? QString() : transcript_.last().text; }
    // The dialogs of one kind shown, in order, each as it was asked for (owner, place).
    QList<DialogRequest> shown(DialogKind kind) const;
    int pending() const { return int(expected_.size()); }
    void clear();

private:
    struct Expectation {
        DialogKind kind;
        QString contains;
        DialogReply reply;
    };
    std::deque<Expectation> expected_;
    QList<DialogRequest> transcript_;
    std::function<DialogReply(const DialogRequest&)> fallback_;
    bool shownAsWindows_ = false;
    std::function<void()> meanwhile_;
};

} // namespace wf::test
