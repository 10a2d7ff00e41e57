#pragma once

#include "platform/dialogs.h"

#include <QHash>

#include <functional>

class QFont;
class QWidget;

namespace wf {

// The width in pixels a window needs for its title to stand whole in a title bar: the
// title in the face given made bold, the window menu's icon and three buttons.
int TitleWidthNeeded(const QFont& face, const QString& title);
// The same for a title bar drawn in the window's own face or in the desktop's sans face
// (at 9 points at least), whichever is wider.
int TitleWidthNeededOnTheDesktop(const QWidget& window, const QString& title);

// The dialog host of the running program: real modal dialogs. The system's own
// dialog forms register themselves for their kinds (options, sized message, text
// input) with setHandler.
class QtDialogHost : public DialogHost {
public:
    using Handler = std::function<DialogReply(const DialogRequest&)>;

    DialogReply ask(const DialogRequest& request) override;
    void setHandler(DialogKind kind, Handler handler);
    // The form that answers Custom requests of this name.
    void setCustomHandler(const QString& name, Handler handler);
    // The window dialogs are shown over when a request names no owner.
    void setDefaultParent(QWidget* parent) { parent_ = parent; }

private:
    DialogReply showMessage(const DialogRequest& request) const;
    DialogReply showInput(const DialogRequest& request) const;
    DialogReply showFileBox(const DialogRequest& request) const;
    QWidget* parentFor(const DialogRequest& request) const;

    QHash<int, Handler> handlers_;
    QHash<QString, Handler> customHandlers_;
    QWidget* parent_ = nullptr;
};

} // namespace wf
