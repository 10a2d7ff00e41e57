/*
 * Turns each question to the user into a DialogRequest, hands it to the host's ask(), and reads
 * the answer out of the DialogReply. The message box takes its answer from the reply's button,
 * while the inputs and file boxes take theirs from accepted and text. Nothing is kept between
 * calls: a request starts from the struct's defaults and sets just the fields its kind needs.
 */
#include "platform/dialogs.h"

namespace wf {

QString dialogKindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message: return QStringLiteral("message");
    case DialogKind::InputBox: return QStringLiteral("input box");
    case DialogKind::OpenFile: return QStringLiteral("open file");
    case DialogKind::SaveFile: return QStringLiteral("save file");
    case DialogKind::Options: return QStringLiteral("options");
    case DialogKind::SizedMessage: return QStringLiteral("sized message");
    case DialogKind::TextInput: return QStringLiteral("text input");
    case DialogKind::Custom: return QStringLiteral("custom");
    }
    // Reached by a value outside the enum; with no default case, a compiler can still warn of a
    // kind left out of the switch.
    return QStringLiteral("?");
}

QString defaultDialogTitle()
{
    return QStringLiteral("Wrenfield");
}

Answer DialogHost::message(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton)
{
    DialogRequest request;
    request.kind = DialogKind::Message;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    request.title = title.isEmpty() ? defaultDialogTitle() : title;
    request.defaultButton = defaultButton;
    // The button number becomes the Answer as it stands, so a host has to reply in Answer's
    // numbers: 6 gives Yes. The reply's accepted plays no part.
    return static_cast<Answer>(ask(request).button);
}

void DialogHost::tell(const QString& text, Icon icon, const QString& title)
{
    message(text, Buttons::Ok, icon, title);
}

namespace {

DialogRequest inputBoxRequest(const QString& prompt, const QString& title, const QString& preset)
{
    DialogRequest request;
    request.kind = DialogKind::InputBox;
    request.text = prompt;
    request.title = title.isEmpty() ? defaultDialogTitle() : title;
    request.preset = preset;
    return request;
}

std::optional<QString> typedText(const DialogReply& reply)
{
    // Cancelling gives nothing, while an empty text that was accepted comes back as an empty
    // string, so callers can tell the two apart.
    if (!reply.accepted)
        return std::nullopt;
    return reply.text;
}

} // namespace

std::optional<QString> DialogHost::inputBox(const QString& prompt, const QString& title, const QString& preset)
{
    return typedText(ask(inputBoxRequest(prompt, title, preset)));
}

std::optional<QString> DialogHost::inputBox(const QString& prompt, const QString& title, const QString& preset,
                                            QObject* owner, QPoint offsetTwips)
{
    DialogRequest request = inputBoxRequest(prompt, title, preset);
    request.owner = owner;
    request.offsetTwips = offsetTwips;
    return typedText(ask(request));
}

std::optional<QString> DialogHost::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    DialogRequest request;
    request.kind = DialogKind::OpenFile;
    request.title = title;
    request.folder = folder;
    request.filter = filter;
    const DialogReply reply = ask(request);
    // A file box accepted without a path counts as cancelled, unlike an input box, so a returned
    // path is never empty.
    if (!reply.accepted || reply.text.isEmpty())
        return std::nullopt;
    return reply.text;
}

std::optional<QString> DialogHost::saveFileName(const QString& title, const QString& folder,
                                                const QString& defaultName, const QString& filter)
{
    DialogRequest request;
    request.kind = DialogKind::SaveFile;
    request.title = title;
    request.folder = folder;
    request.preset = defaultName;
    request.filter = filter;
    const DialogReply reply = ask(request);
    if (!reply.accepted || reply.text.isEmpty())
        return std::nullopt;
    return reply.text;
}

} // namespace wf
