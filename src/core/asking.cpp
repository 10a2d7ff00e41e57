/*
 * Turns each kind of question into a DialogRequest, passes it to the host's ask, and reduces the
 * reply to the one value the caller needs. The functions keep no state between calls.
 */
#include "core/asking.h"

#include "platform/dialogs.h"

namespace wf {

qint16 AskMultipleChoice(DialogHost& dialogs, const QString& text, QObject* owner, int defaultOption,
                         const QString& caption, bool disableEscape)
{
    DialogRequest request;
    request.kind = DialogKind::Options;
    request.text = text;
    request.owner = owner;
    request.defaultButton = defaultOption;
    request.title = caption;
    request.disableEscape = disableEscape;
    return qint16(dialogs.ask(request).button);
}

QString AskTextInput(DialogHost& dialogs, const QString& instruction, int maxLength, const QString& preset)
{
    DialogRequest request;
    request.kind = DialogKind::TextInput;
    request.text = instruction;
    request.maxLength = maxLength;
    request.preset = preset;
    const DialogReply reply = dialogs.ask(request);
    // Text of a reply that was not accepted is dropped, while an accepted empty box gives an empty
    // string, so callers can tell the two apart.
    return reply.accepted ? reply.text : TextInputCancelled;
}

void ShowSizedMessage(DialogHost& dialogs, const QString& text)
{
    DialogRequest request;
    request.kind = DialogKind::SizedMessage;
    request.text = text;
    request.title = defaultDialogTitle();
    dialogs.ask(request);
}

} // namespace wf
