#pragma once

#include "callsheets/answeringservice.h"
#include "platform/ui/form.h"

#include <QByteArray>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wf {

class AnsweringServiceParser;
class CallsheetWindowSet;
class SerialConnection;

// "Messages from Answering Service": drives the office modem on the station's
// modem port (1200 baud, even parity, 7 data bits, 2 stop bits) to answer the
// answering service's calls, shows every message line received in the message box
// and hands it to the parser, which makes call sheets of the messages. The
// receive loop is a poll of the port on every tick of the serial service's timer.
class frmCmmnctns : public Form {
    Q_OBJECT
public:
    // A wait for the modem's "OK" lasts this many ticks (3 seconds).
    static constexpr int OkWaitTicks = 30;
    // The ring countdown while the modem does not answer by itself (5.5 seconds).
    static constexpr int RingCountdownTicks = 55;
    // Hang-ups repeated while the sender is still transmitting.
    static constexpr int MaxHangUpRetries = 3;

    explicit frmCmmnctns(CallsheetWindowSet& windows, QWidget* parent = nullptr);
    ~frmCmmnctns() override;

    QPushButton* cmdAutoOn;
    QPushButton* cmdAnswer;
    QPushButton* cmdAutoOff;
    QPushButton* cmdClear;
    QPushButton* cmdPrint;
    QPushButton* cmdExit;
    QLineEdit* txtStatus;
    QPlainTextEdit* txtDsplyMssgs;

    bool ReceiverRunning = false;
    bool RingCountdownActive = false;
    int TypingLine = 0;

    QString status() const;
    CallsheetWindowSet& windowSet() const { return windows_; }
    AnsweringServiceParser* parser() const { return parser_.get(); }

    // Places the window and brings up the last call sheet page, whose first free
    // window takes the first message.
    void Form_Load();
    // Opens the port at the first activation.
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift);
    void cmdAutoOn_Click();
    void cmdAnswer_Click();
    void cmdAutoOff_Click();
    void cmdClear_Click();
    void cmdPrint_Click();
    void cmdExit_Click();

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    enum class Reply { Ok, StillSending, Silent, Gone };
    void OpenPort();
    bool reopenPort();
    void closePort();
    void setStatus(const QString& text);
    bool demoRunning() const;
    // One pass of the receive loop: reads what waits and acts on every line.
    void ReceiveMessages();
    void handleLine(const ServiceLineAssembler::Line& line);
    void appendToMessageBox(const QString& text);
    // Sends the command and its carriage return and waits for the reply, within the
    // time limit. eachReadAlone: every read is looked at by itself (the hang-up).
    Reply sendAndAwait(const QByteArray& command, bool eachReadAlone);
    void tellSilentModem(const QByteArray& command);
    void HangUp();

    CallsheetWindowSet& windows_;
    std::unique_ptr<SerialConnection> port_;
    std::unique_ptr<AnsweringServiceParser> parser_;
    ServiceLineAssembler assembler_;
    qint64 ringStartTick_ = 0;
    bool activated_ = false;
    bool waiting_ = false;
    bool exitRequested_ = false;
    bool polling_ = false;
    bool hangUpFailed_ = false;
    bool swallowKey_ = false;
};

// Opens the reception window (or brings the open one up); showHelp: the menu's way,
// help box H26 first.
frmCmmnctns& ShowAnsweringService(CallsheetWindowSet& windows, bool showHelp = false);

// Loads the reception window without showing it (the loaded one when there is one):
// placed, with the last call sheet page up. The demonstration shows it itself.
frmCmmnctns& LoadAnsweringService(CallsheetWindowSet& windows);

// Gives the main window's menu item "Receive messages from service" its action.
void InstallAnsweringService(CallsheetWindowSet& windows);

} // namespace wf
