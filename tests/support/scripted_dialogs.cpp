#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace wf::test {

ScriptedDialogHost::~ScriptedDialogHost()
{
    for (const Expectation& e : expected_)
        ADD_FAILURE() << "scripted " << dialogKindName(e.kind).toStdString() << " containing \""
                      << e.contains.toStdString() << "\" was never shown";
}

ScriptedDialogHost& ScriptedDialogHost::expect(DialogKind kind, const QString& contains, const DialogReply& reply)
{
    expected_.push_back({kind, contains, reply});
    return *this;
}

ScriptedDialogHost& ScriptedDialogHost::answer(Answer button, const QString& contains)
{
    return expect(DialogKind::Message, contains, DialogReply{int(button), QString(), true});
}

ScriptedDialogHost& ScriptedDialogHost::answerOption(int option, const QString& contains)
{
    return expect(DialogKind::Options, contains, DialogReply{option, QString(), option != 0});
}

ScriptedDialogHost& ScriptedDialogHost::answerText(const QString& text, const QString& contains, DialogKind kind)
{
    return expect(kind, contains, DialogReply{0, text, true});
}

ScriptedDialogHost& ScriptedDialogHost::cancelText(const QString& contains, DialogKind kind)
{
    return expect(kind, contains, DialogReply{0, QString(), false});
}

ScriptedDialogHost& ScriptedDialogHost::answerFile(DialogKind kind, const QString& path)
{
    return expect(kind, QString(), DialogReply{0, path, !path.isEmpty()});
}

namespace {

// A stand-in for a box on the screen: it takes the activation while it stands, and as it
// goes hands it back to the window that had it.
class BoxOnScreen {
public:
    explicit BoxOnScreen(bool shown)
    {
        if (!shown)
            return;
        // Boxes one after another: the window the last one handed the activation back to
        // may not have it yet.
        static QPointer<QWidget> handedBackTo;
        before_ = QApplication::activeWindow() ? QApplication::activeWindow() : handedBackTo.data();
        handedBackTo = before_;
        box_ = std::make_unique<QWidget>(nullptr, Qt::Dialog);
        // As a box the user must answer, it blocks the other windows while it stands.
        box_->setWindowModality(Qt::ApplicationModal);
        box_->resize(200, 80);
        box_->show();
        box_->activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != box_.get(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ~BoxOnScreen()
    {
        if (!box_)
            return;
        box_->hide();
        if (before_)
            before_->activateWindow();
    }

private:
    std::unique_ptr<QWidget> box_;
    QPointer<QWidget> before_;
};

} // namespace

DialogReply ScriptedDialogHost::ask(const DialogRequest& request)
{
    const BoxOnScreen box(shownAsWindows_);
    if (shownAsWindows_ && meanwhile_)
        std::exchange(meanwhile_, {})();
    transcript_.append(request);
    const std::string shown = dialogKindName(request.kind).toStdString() + " \"" + request.text.toStdString() + "\"";
    if (expected_.empty()) {
        if (fallback_)
            return fallback_(request);
        ADD_FAILURE() << "unexpected " << shown;
        return {};
    }
    const Expectation next = expected_.front();
    if (next.kind != request.kind || !request.text.contains(next.contains, Qt::CaseSensitive)) {
        if (fallback_)
            return fallback_(request);
        // The expectation is used up, so that one wrong dialog is one failure.
        expected_.pop_front();
        ADD_FAILURE() << "expected " << dialogKindName(next.kind).toStdString() << " containing \""
                      << next.contains.toStdString() << "\" but got " << shown;
        return {};
    }
    expected_.pop_front();
    return next.reply;
}

QStringList ScriptedDialogHost::texts() const
{
    QStringList out;
    for (const DialogRequest& r : transcript_)
        out.append(r.text);
    return out;
}

QList<DialogRequest> ScriptedDialogHost::shown(DialogKind kind) const
{
    QList<DialogRequest> out;
    for (const DialogRequest& r : transcript_)
        if (r.kind == kind)
            out.append(r);
    return out;
}

void ScriptedDialogHost::clear()
{
    expected_.clear();
    transcript_.clear();
}

} // namespace wf::test
