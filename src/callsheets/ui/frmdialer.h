#pragma once

#include "platform/ui/form.h"

#include <QByteArray>

#include <memory>

class QLineEdit;
class QPushButton;

namespace wf {

class CallsheetWindowSet;
class SerialConnection;
class Station;

// The auto-dialer: dials the number in txtTelNmbr through the modem as a voice
// call and hangs up when the user presses a key or the button. Closes itself
// after every call and every refusal.
class frmDialer : public Form {
    Q_OBJECT
public:
    // windows: the call sheet windows whose edited sheet is saved first (may be nullptr).
    frmDialer(Station& station, CallsheetWindowSet* windows, QWidget* parent = nullptr);
    ~frmDialer() override;

    QLineEdit* txtTelNmbr;
    QPushButton* cmdDialHang;

    bool HangUpRequested = false;
    bool NoModemAnswerYet = false;

    void Form_Load();
    // Prepares the number and dials it; runs at the window's first activation.
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);
    void cmdDialHang_Click();
    void txtTelNmbr_KeyPress(int& KeyAscii);
    void DialNumber();

protected:
    void showEvent(QShowEvent* event) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    bool demoRunning() const;
    void refuse(const QString& text);
    QString unavailableText() const;
    void HangUp();
    // Sends a hang-up command and waits for its "OK"; false when the modem stayed silent.
    bool sendAndAwaitOk(const QByteArray& command);

    Station& station_;
    CallsheetWindowSet* windows_;
    std::unique_ptr<SerialConnection> port_;
    bool activated_ = false;
    bool inCall_ = false;
};

// The loaded dialer, or a new one loaded (placed) and not shown: the demonstration
// sets its number and shows it without waiting.
frmDialer& LoadDialer(Station& station, CallsheetWindowSet* windows);

// Opens the dialer with a number (empty: the user types one) and waits until it closes.
void ShowDialer(Station& station, CallsheetWindowSet* windows, const QString& number);

} // namespace wf
