#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

class QObject;

namespace wf {

// Buttons and answers keep the numbers of the platform the system was written for,
// so code that compares an answer with "Yes" (6) reads as it always did.
enum class Buttons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Everything that asks or tells the user goes through one DialogHost. The kinds
// below are the plain platform dialogs; the system's own dialog forms register
// further kinds (the option dialog, the sized message, the text input form) on the
// Qt host, and tests answer every kind alike through the scripted host.
enum class DialogKind {
    Message,       // message box: text, title, buttons, icon -> button
    InputBox,      // one-line input with a prompt -> text, or cancelled
    OpenFile,      // file open box -> path, or cancelled
    SaveFile,      // file save box -> path, or cancelled
    Options,       // the "|"-separated option dialog -> option number
    SizedMessage,  // the message form that sizes itself to its text
    TextInput,     // the one-line text input form -> text or "Cancelled"
    Custom         // a form-specific question named in `name`
};

QString dialogKindName(DialogKind kind);

struct DialogRequest {
    DialogKind kind = DialogKind::Message;
    QString name;        // Custom: which question
    QString title;
    QString text;        // message, prompt or option text
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 0;  // 0 first, 1 second, 2 third button; Options: 1-based option
    QString preset;      // default text of an input, default name of a file box
    QString folder;      // starting folder of a file box
    QString filter;      // file box filter, as "Text files (*.txt)"
    int maxLength = 0;   // input boxes: characters accepted, 0 for any
    bool disableEscape = false;
    QObject* owner = nullptr;  // the window the dialog belongs to, when there is one
    // Where the dialog's top-left corner goes: this far right of and below the owner
    // window's top-left corner, in twips. Nothing: where the host puts it.
    std::optional<QPoint> offsetTwips;
};

struct DialogReply {
    int button = 0;          // Answer value for Message, option number for Options
    QString text;            // input text or chosen path
    bool accepted = false;   // false when cancelled
};

class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual DialogReply ask(const DialogRequest& request) = 0;

    // The message box: returns the button pressed.
    Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   const QString& title = QString(), int defaultButton = 0);
    // Tells the user something: OK only.
    void tell(const QString& text, Icon icon = Icon::None, const QString& title = QString());
    // One-line input: the text, or nothing when cancelled.
    std::optional<QString> inputBox(const QString& prompt, const QString& title = QString(),
                                    const QString& preset = QString());
    // The same over the window `owner`, its top-left corner `offsetTwips` right of and
    // below the window's top-left corner.
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& preset,
                                    QObject* owner, QPoint offsetTwips);
    std::optional<QString> openFileName(const QString& title, const QString& folder, const QString& filter);
    std::optional<QString> saveFileName(const QString& title, const QString& folder, const QString& defaultName,
                                        const QString& filter);
};

// Title used when a message box names none: the program's name.
QString defaultDialogTitle();

} // namespace wf
