/*
 * Asks a Yes, No or Cancel question in a modal box and turns the way it ended into a DialogReply.
 * Buttons and letter keys meet in choose(), which records the answer and closes the box. While
 * exec() waits, a local timer can keep the main timers polling the server, and their
 * serverAnswered signal then closes the box without an answer. Registration ties the handler to
 * the name under which the dialog host is asked for it.
 */
#include "program/ui/networkadvisory.h"

#include "platform/ui/qtdialogs.h"
#include "program/ui/maintimers.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace wf {

namespace {

class AdvisoryBox : public QDialog {
public:
    explicit AdvisoryBox(QWidget* parent)
        : QDialog(parent)
    {
    }
    Answer answer = Answer::None;
    void choose(Answer chosen)
    {
        // Stored before accept(), because the handler reads the answer as soon as exec() returns.
        answer = chosen;
        accept();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Ctrl and Meta chords are swallowed, so Ctrl+C, for instance, does not count as C for
        // Cancel.
        if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return;
        switch (event->key()) {
        case Qt::Key_Y: choose(Answer::Yes); return;
        case Qt::Key_N: choose(Answer::No); return;
        case Qt::Key_C:
        case Qt::Key_Escape: choose(Answer::Cancel); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The button that has the focus takes Enter and Space itself.
            QDialog::keyPressEvent(event);
            return;
        default:
            // A key that names no button chooses none.
            return;
        }
    }
    // The close box is Cancel, as the message box's.
    void reject() override
    {
        // An answer already chosen is kept. The closing by serverAnswered calls done() directly
        // and so bypasses this, leaving the answer at None.
        if (answer == Answer::None)
            answer = Answer::Cancel;
        QDialog::reject();
    }
};

} // namespace

DialogReply AskNetworkAdvisoryForm(const DialogRequest& request)
{
    // The timers object is no widget, so its parent serves as the box's parent; any other owner is
    // tried as a widget itself.
    auto* timers = qobject_cast<MainTimers*>(request.owner);
    QWidget* parent = timers ? qobject_cast<QWidget*>(timers->parent()) : qobject_cast<QWidget*>(request.owner);
    AdvisoryBox box(parent);
    box.setWindowTitle(request.title);
    auto* text = new QLabel(request.text, &box);
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch();
    const std::pair<const char*, Answer> buttons[] = {{"&Yes", Answer::Yes}, {"&No", Answer::No}, {"&Cancel", Answer::Cancel}};
    for (const auto& [caption, answer] : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(caption), &box);
        button->setObjectName(QStringLiteral("cmd") + QString::fromLatin1(caption).remove(QLatin1Char('&')));
        QObject::connect(button, &QPushButton::clicked, &box, [&box, answer = answer] { box.choose(answer); });
        row->addWidget(button);
        if (answer == Answer::Yes) {
            button->setDefault(true);
            button->setFocus();
        }
    }
    layout->addLayout(row);
    bool closedByItself = false;
    // The timer whose tick asked stands still while its tick waits here: the box's own
    // second hands the timers the look at the server.
    QTimer look;
    if (timers) {
        QObject::connect(timers, &MainTimers::serverAnswered, &box, [&box, &closedByItself] {
            closedByItself = true;
            box.done(QDialog::Rejected);
        });
        // The timer is a local, so the polling ends when this function returns.
        QObject::connect(&look, &QTimer::timeout, timers, [timers] { timers->Timer1_Timer(); });
        look.start(1000);
    }
    box.exec();
    DialogReply reply;
    // Closing by itself wins over any answer. accepted is true for No and Cancel too, so callers
    // must look at the button.
    reply.button = int(closedByItself ? Answer::None : box.answer == Answer::None ? Answer::Cancel : box.answer);
    reply.accepted = !closedByItself;
    return reply;
}

void registerNetworkAdvisory(QtDialogHost& host)
{
    host.setCustomHandler(NetworkAdvisoryName, &AskNetworkAdvisoryForm);
}

} // namespace wf
