#pragma once

#include <QString>

class QObject;

namespace wf {

class DialogHost;

// What the text input form answers when the user cancelled it.
inline const QString TextInputCancelled = QStringLiteral("Cancelled");

// The option dialog, the system's way of asking a question with more than two answers.
// text is the instruction followed by one part per option, each preceded by "|" (the
// search for separators starts at the second character); "&" in an option marks its
// access character. owner is the window the dialog is centred over (none: the design
// area), defaultOption the 1-based option whose button has the focus (0 for none),
// caption the window's caption ("" keeps "Take your pick:"). Returns the chosen option,
// 1 to n; 0 when the user dismissed it with Escape or the close box, which
// disableEscape forbids; 1000 for Shift+Escape in the demonstration's pace question.
qint16 AskMultipleChoice(DialogHost& dialogs, const QString& text, QObject* owner = nullptr, int defaultOption = 0,
                         const QString& caption = QString(), bool disableEscape = false);

// The one-line text input: the text in the box when the window closed, or "Cancelled".
// maxLength is the number of characters the box accepts; the preset text is shown
// selected, so that typing replaces it.
QString AskTextInput(DialogHost& dialogs, const QString& instruction, int maxLength,
                     const QString& preset = QString());

// The message window that sizes itself to its text; returns when it is closed.
void ShowSizedMessage(DialogHost& dialogs, const QString& text);

} // namespace wf
