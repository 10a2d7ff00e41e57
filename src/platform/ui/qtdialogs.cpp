#include "platform/ui/qtdialogs.h"

#include "platform/ui/keys.h"

#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>

namespace wf {

namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    Answer answer;
};

QList<ButtonSpec> buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel: return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry},
                {QMessageBox::Ignore, Answer::Ignore}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo: return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::RetryCancel: return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    }
    return {{QMessageBox::Ok, Answer::Ok}};
}

QMessageBox::Icon iconOf(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A question box is never wider than the screen's room for windows: a text that would
// make it so is wrapped, so that the whole text and the buttons show.
void fitToScreen(QDialog& dialog, const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    auto* text = dialog.findChild<QLabel*>();
    if (!screen || !text)
        return;
    // The box's frame is the one the owner's window wears.
    const QWidget* top = parent ? parent->window() : nullptr;
    const int frame = top && top->isVisible() ? std::max(0, top->frameGeometry().width() - top->width()) : 0;
    const int room = screen->availableGeometry().width() - frame;
    if (dialog.sizeHint().width() <= room)
        return;
    text->setWordWrap(true);
    dialog.setMaximumWidth(room);
}

// A box with a short text is made as wide as its title needs, so that the title bar does
// not elide it ("Wrenfield" read "W... ld" over "Sorry, that's incorrect").
void fitTitle(QMessageBox& box, const QString& title)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleWidthNeededOnTheDesktop(box, title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

int TitleWidthNeeded(const QFont& windowFace, const QString& title)
{
    QFont face = windowFace;
    face.setBold(true);
    const QFontMetrics fm(face);
    // The window menu's icon at the left and three buttons at the right, with the room
    // a desktop leaves around each: five title bar heights (a common desktop takes about
    // 120 pixels beside an 8-point title), and a little room either side of the caption.
    const int buttons = 5 * (fm.height() + 8);
    return fm.horizontalAdvance(title) + buttons + 2 * fm.averageCharWidth();
}

int TitleWidthNeededOnTheDesktop(const QWidget& window, const QString& title)
{
    constexpr int DesktopTitlePixels = 12;
    // Window managers draw titles in the desktop's sans face, often wider than the
    // program's own, and seldom smaller than 9 points (12 pixels): a title measured at the
    // program's 8 points stood whole on one desktop and was cut in the middle on another.
    QFont desktop(QStringLiteral("Sans Serif"));
    desktop.setPixelSize(std::max(QFontInfo(window.font()).pixelSize(), DesktopTitlePixels));
    return std::max(TitleWidthNeeded(window.font(), title), TitleWidthNeeded(desktop, title));
}

void QtDialogHost::setHandler(DialogKind kind, Handler handler)
{
    handlers_.insert(int(kind), std::move(handler));
}

QWidget* QtDialogHost::parentFor(const DialogRequest& request) const
{
    if (auto* owner = qobject_cast<QWidget*>(request.owner))
        return owner;
    return parent_;
}

void QtDialogHost::setCustomHandler(const QString& name, Handler handler)
{
    customHandlers_.insert(name, std::move(handler));
}

DialogReply QtDialogHost::ask(const DialogRequest& request)
{
    if (request.kind == DialogKind::Custom)
        if (auto it = customHandlers_.find(request.name); it != customHandlers_.end())
            return (*it)(request);
    if (auto it = handlers_.find(int(request.kind)); it != handlers_.end())
        return (*it)(request);
    switch (request.kind) {
    case DialogKind::Message:
    case DialogKind::SizedMessage: return showMessage(request);
    case DialogKind::InputBox:
    case DialogKind::TextInput: return showInput(request);
    case DialogKind::OpenFile:
    case DialogKind::SaveFile: return showFileBox(request);
    case DialogKind::Options:
    case DialogKind::Custom: break;
    }
    qWarning("No dialog is registered for a %s request", qPrintable(dialogKindName(request.kind)));
    return {};
}

DialogReply QtDialogHost::showMessage(const DialogRequest& request) const
{
    const QString title = request.title.isEmpty() ? defaultDialogTitle() : request.title;
    QMessageBox box(iconOf(request.icon), title, request.text, QMessageBox::NoButton, parentFor(request));
    fitTitle(box, title);
    const QList<ButtonSpec> specs = buttonsOf(request.buttons);
    QList<QAbstractButton*> made;
    for (const ButtonSpec& spec : specs)
        made.append(box.addButton(spec.button));
    if (request.defaultButton >= 0 && request.defaultButton < made.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(made[request.defaultButton]));
    box.exec();
    DialogReply reply;
    const int index = made.indexOf(box.clickedButton());
    // Escape on a box without Cancel answers as its only or last button.
    reply.button = int(index >= 0 ? specs[index].answer : specs.back().answer);
    reply.accepted = true;
    return reply;
}

DialogReply QtDialogHost::showInput(const DialogRequest& request) const
{
    QWidget* parent = parentFor(request);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(request.title.isEmpty() ? defaultDialogTitle() : request.title);
    dialog.setLabelText(request.text);
    dialog.setTextValue(request.preset);
    fitToScreen(dialog, parent);
    // Laid out now and fixed at that size, so that the desktop's frame offers no handle
    // to resize the box by.
    dialog.adjustSize();
    dialog.setFixedSize(dialog.size());
    // A placed box counts from the owner window's outer corner: a form inside the main
    // window is framed by its MDI child.
    if (auto* owner = qobject_cast<QWidget*>(request.owner); owner && request.offsetTwips) {
        QWidget* corner = owner;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(owner->parentWidget()))
            corner = sub;
        dialog.move(corner->mapToGlobal(QPoint(0, 0)) +
                    QPoint(twipsToPixels(request.offsetTwips->x()), twipsToPixels(request.offsetTwips->y())));
        // Once it shows at its full size, the box is moved back where it would run off the
        // screen, so that its buttons can be reached.
        QTimer::singleShot(0, &dialog, [&dialog] {
            const QScreen* screen = dialog.screen();
            if (!screen)
                return;
            const QRect room = screen->availableGeometry();
            const QRect frame = dialog.frameGeometry();
            const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
            const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
            if (x != frame.left() || y != frame.top())
                dialog.move(dialog.pos() + QPoint(x - frame.left(), y - frame.top()));
        });
    }
    DialogReply reply;
    reply.accepted = dialog.exec() == QDialog::Accepted;
    reply.text = dialog.textValue();
    if (request.maxLength > 0)
        reply.text = reply.text.left(request.maxLength);
    return reply;
}

DialogReply QtDialogHost::showFileBox(const DialogRequest& request) const
{
    QFileDialog dialog(parentFor(request), request.title, request.folder, request.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (request.kind == DialogKind::SaveFile) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The program asks its own "replace?" question where a caller wants one.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!request.preset.isEmpty())
            dialog.selectFile(request.preset);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    DialogReply reply;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        reply.accepted = true;
        reply.text = dialog.selectedFiles().constFirst();
    }
    return reply;
}

} // namespace wf
