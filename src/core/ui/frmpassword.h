#pragma once

#include "platform/dialogs.h"
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;

namespace wf {

class QtDialogHost;

// The manager-password prompt: one label and one box that shows an asterisk for
// each character. Enter in the box closes it with the entry as typed; Escape
// anywhere closes it as cancelled; nothing else (not even the close box) does.
class frmPassword : public Form {
    Q_OBJECT
public:
    explicit frmPassword(QWidget* parent = nullptr);

    bool cancelled() const { return cancelled_; }

    QLabel* Label1;
    QLineEdit* txtEnter;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);
    void txtEnter_KeyDown(int& KeyCode, int Shift);

    bool cancelled_ = false;
};

// Shows a fresh, empty prompt modally for one request of the gate and unloads it
// before answering: accepted with the entry, or not accepted when cancelled.
DialogReply AskPasswordForm(const DialogRequest& request);

// Makes frmPassword the program's answer to the gate's prompt requests.
void registerPasswordForm(QtDialogHost& host);

} // namespace wf
