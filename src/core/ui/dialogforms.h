#pragma once

#include "platform/dialogs.h"
#include "platform/progress.h"
#include "platform/ui/form.h"

#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace wf {

class QtDialogHost;

// The message window that sizes itself to its text.
class frmMsg : public Form {
    Q_OBJECT
public:
    explicit frmMsg(QWidget* parent = nullptr);

    // Puts the message in, sizes the window to it from its present top-left corner and
    // shows it modally; returns when it is closed.
    void ShowSized(const QString& message);

    QLabel* lblMsg;
    QPushButton* cmdOK;

private:
    void cmdOK_Click();
};

// The choose-one-option dialog.
class frmOptions : public Form {
    Q_OBJECT
public:
    explicit frmOptions(DialogHost& dialogs, QWidget* parent = nullptr);

    // Builds and sizes the window for an option text without showing it.
    void Request(const QString& Strng);

    int Result = 0;         // the chosen option, 1 for the first; 1000 for the pace question's Shift+Escape
    int DefaultOption = 0;  // 0-based option whose button takes the focus (values above 0 act)
    bool DisableEscape = false;

    QLabel* lblInstruct;
    QFrame* frameSelect;
    ControlArray<QPushButton> cmdSelect;
    ControlArray<QLabel> lblSelect;
    // The point size all option labels share after Request: 12, 10 or 8.
    double optionFontSize() const { return optionSize_; }

    // Gives the focus to the default option's button, as the window does on activation.
    void FocusDefault();

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    bool event(QEvent* event) override;

private:
    void Select(int index);
    void Form_KeyDown(int& KeyCode, int Shift);
    void frameSelect_MouseDown(int Button, int Shift, double X, double Y);
    void addOption(int index);

    DialogHost& dialogs_;
    double optionSize_ = 12;
    int optionCount_ = 0;
};

// The one-line text input.
class frmInput : public Form {
    Q_OBJECT
public:
    explicit frmInput(QWidget* parent = nullptr);

    // Puts the instruction in, at the size its one-line width calls for.
    void SetInstruction(const QString& instruction);
    bool cancelled() const { return cancelled_; }

    QLabel* lblInstrct;
    QLineEdit* txtInput;
    QPushButton* cmdEnter;
    QPushButton* cmdCancel;

private:
    void Form_KeyDown(int& KeyCode, int Shift);
    void cmdEnter_Click();
    void cmdCancel_Click();

    bool cancelled_ = false;
};

// The percent gauge window: its caption and the gauge, nothing else.
class frmPrcnt : public Form {
    Q_OBJECT
public:
    explicit frmPrcnt(QWidget* parent = nullptr);

    QProgressBar* gagPrcnt;
};

// Each form shown for one request and unloaded before the answer returns. A test can
// call these directly and drive the form with keys while it is shown.
DialogReply ShowSizedMessageForm(const DialogRequest& request);
DialogReply AskOptionsForm(DialogHost& dialogs, const DialogRequest& request);
DialogReply AskTextInputForm(const DialogRequest& request);

// Makes the forms above the program's handlers of the option, sized-message and
// text-input requests; their own messages go through the same host.
void registerDialogForms(QtDialogHost& host);

// The program's progress gauge: the percent window, made when shown and unloaded when
// hidden.
class PrcntGauge : public ProgressGauge {
public:
    ~PrcntGauge() override;
    void show(const QString& caption) override;
    void setCaption(const QString& caption) override;
    void setValue(int percent) override;
    void hide() override;
    frmPrcnt* form() const { return form_; }

private:
    QPointer<frmPrcnt> form_;
};

} // namespace wf
