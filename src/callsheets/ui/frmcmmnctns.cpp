/*
 * Runs the modem reception of answering service messages, from opening the port to filling call
 * sheets. Loading creates the parser, and the first activation queues the port opening, which ends
 * in a hang-up that brings the modem to a known state. From then on each serial tick drives
 * ReceiveMessages, which turns bytes into lines for handleLine. The status text is working state
 * as well as display: message lines are shown and parsed while it reads Receiving. Commands that
 * wait for a reply read the port themselves, and waiting_ keeps the tick-driven pass away
 * meanwhile.
 */
#include "callsheets/ui/frmcmmnctns.h"

#include "callsheets/ui/answeringserviceparser.h"
#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/serialservice.h"
#include "platform/ticks.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/menuhelp.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace wf {

namespace {

const QString ServiceLineSettings = QStringLiteral("1200,E,7,2");
const QString PrintContext = QStringLiteral("PrintMessagesFromService");
constexpr int AnsweringServiceHelpBox = 26;
constexpr int CmmnctnsWidth = 7320;
constexpr int CmmnctnsHeight = 6120;

// Tells one error code apart; whatever else the open reports gets the general fault text, and the
// number itself stands in the message of the caller.
QString portErrorDescription(int error)
{
    return error == SerialService::PortNotAvailable ? QStringLiteral("Device unavailable")
                                                    : QStringLiteral("The port reported a fault");
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, int left, int top)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    placeTwips(button, left, top, 2250, 420);
    return button;
}

} // namespace

frmCmmnctns::frmCmmnctns(CallsheetWindowSet& windows, QWidget* parent)
    : Form(parent)
    , windows_(windows)
{
    setObjectName(QStringLiteral("frmCmmnctns"));
    setCaption(QStringLiteral("Messages from Answering Service"));
    cmdAutoOn = makeButton(this, "cmdAutoOn", "'A'uto-answer", 120, 120);
    cmdAnswer = makeButton(this, "cmdAnswer", "answer 'N'ow", 2520, 120);
    cmdAutoOff = makeButton(this, "cmdAutoOff", "cancel/'H'angup", 4920, 120);
    txtStatus = new QLineEdit(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setAlignment(Qt::AlignCenter);
    txtStatus->setReadOnly(true);
    placeTwips(txtStatus, 120, 660, 7050, 360);
    txtDsplyMssgs = new QPlainTextEdit(this);
    txtDsplyMssgs->setObjectName(QStringLiteral("txtDsplyMssgs"));
    txtDsplyMssgs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDsplyMssgs->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    placeTwips(txtDsplyMssgs, 120, 1140, 7050, 4080);
    cmdClear = makeButton(this, "cmdClear", "'C'lear", 120, 5340);
    cmdPrint = makeButton(this, "cmdPrint", "'P'rint", 2520, 5340);
    cmdExit = makeButton(this, "cmdExit", "Exit", 4920, 5340);

    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // A command key is not typed into the message box as well.
    formEvents().keyPress = [this](int& KeyAscii) {
        if (swallowKey_)
            KeyAscii = 0;
        // Cleared at each key press, so one command key suppresses at most one character.
        swallowKey_ = false;
    };
    connect(cmdAutoOn, &QPushButton::clicked, this, [this] { cmdAutoOn_Click(); });
    connect(cmdAnswer, &QPushButton::clicked, this, [this] { cmdAnswer_Click(); });
    connect(cmdAutoOff, &QPushButton::clicked, this, [this] { cmdAutoOff_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // Without a serial service nothing is polled, and OpenPort then reports the port as
    // unavailable. With this as the context object the connection ends with the window.
    if (SerialService* serial = windows_.station().env.serial)
        connect(&serial->ticks(), &TickSource::tick, this, [this] { ReceiveMessages(); });
}

frmCmmnctns::~frmCmmnctns() = default;

QString frmCmmnctns::status() const
{
    return txtStatus->text();
}

void frmCmmnctns::setStatus(const QString& text)
{
    txtStatus->setText(text);
}

bool frmCmmnctns::demoRunning() const
{
    return windows_.DemoRunning();
}

// The parser exists from here on. HangUp, handleLine and cmdExit_Click test parser_ for null, so
// they also work on a window that has not been loaded.
void frmCmmnctns::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    ShowLastCallsheetPage(windows_);
    parser_ = std::make_unique<AnsweringServiceParser>(windows_);
}

void frmCmmnctns::Form_Activate()
{
    // Opened once, after the activation has run its course: the messages it may
    // show then come over a settled window.
    if (activated_)
        return;
    // Set before the opening is queued, so a second activation arriving before the timer fires
    // does not queue another one.
    activated_ = true;
    QTimer::singleShot(0, this, [this] { OpenPort(); });
}

void frmCmmnctns::OpenPort()
{
    // An activation's opening comes after its course has run: the window may be gone.
    if (isUnloaded())
        return;
    if (demoRunning()) {
        // The port stays closed during the demonstration. Taking the mark back lets the next
        // activation try the opening again.
        activated_ = false;
        return;
    }
    if (port_)
        return;
    Station& station = windows_.station();
    DialogHost& dialogs = *station.env.dialogs;
    const QString portText = station.local.ModemComPort.trimmed();
    // toInt gives 0 for an empty or non-numeric setting, so the test below catches those along
    // with 0 and negative numbers.
    const int com = portText.toInt();
    if (com < 1) {
        dialogs.tell(QStringLiteral("Sorry, you must specify a CommPort value from the SettingsForm before you can "
                                    "use the Communications Form."));
        Unload();
        return;
    }
    // Preset so that a missing serial service, where no open is tried, is reported as an
    // unavailable port.
    int error = SerialService::PortNotAvailable;
    if (SerialService* serial = station.env.serial)
        port_ = serial->open(com, ServiceLineSettings, error);
    if (!port_) {
        dialogs.tell(QStringLiteral("Sorry, encountered error # ") + QString::number(error) + QStringLiteral(" (")
                     + portErrorDescription(error) + QStringLiteral(") while attempting to open CommPort ") + portText
                     + QStringLiteral(".  Please check your settings and make sure this is a useable port."));
        // Exit stays enabled, so the window can still be closed. The command letters go through
        // click(), which does nothing on a disabled button, so they are dead as well.
        for (QPushButton* button : {cmdAnswer, cmdAutoOn, cmdAutoOff, cmdClear, cmdPrint})
            button->setEnabled(false);
        return;
    }
    // Counting has to run before the hang-up, because sendAndAwait measures its time limit in
    // counted ticks. The modem's "OK" to that hang-up is what sets the first status and starts the
    // receiver.
    port_->startCounting();
    HangUp();
}

// Opens the port again between two hang-up attempts, after HangUp has released it. On failure
// port_ stays null and the receiver is marked as stopped; the buttons stay enabled, unlike after a
// failed first opening, so the text received can still be printed.
bool frmCmmnctns::reopenPort()
{
    Station& station = windows_.station();
    int error = SerialService::PortNotAvailable;
    if (SerialService* serial = station.env.serial)
        port_ = serial->open(station.local.ModemComPort.trimmed().toInt(), ServiceLineSettings, error);
    if (!port_) {
        ReceiverRunning = false;
        station.env.dialogs->tell(QStringLiteral("Sorry, encountered error # ") + QString::number(error)
                                  + QStringLiteral(" (") + portErrorDescription(error)
                                  + QStringLiteral(") while attempting to open CommPort ")
                                  + station.local.ModemComPort.trimmed()
                                  + QStringLiteral(".  Please check your settings and make sure this is a useable port."));
        return false;
    }
    port_->startCounting();
    return true;
}

// Can be called repeatedly: Exit calls it before Unload and Form_Unload calls it again, when there
// is nothing left to release. The message text and the parser are left alone.
void frmCmmnctns::closePort()
{
    port_.reset();
    ReceiverRunning = false;
    RingCountdownActive = false;
}

// Writes the command, then looks at the port after every tick until a reply, the time limit or the
// end of the window. Without eachReadAlone the reads are joined, so "O" followed by "K" still
// counts as "OK". On Gone the caller must return at once without touching a member, since the
// window may no longer exist.
frmCmmnctns::Reply frmCmmnctns::sendAndAwait(const QByteArray& command, bool eachReadAlone)
{
    QPointer<frmCmmnctns> self(this);
    waiting_ = true;
    port_->write(command + '\r');
    const qint64 start = port_->ticksCounted();
    QByteArray collected;
    for (;;) {
        port_->waitTick();
        // The window can be destroyed while the tick is awaited, so this test comes before any use
        // of a member.
        if (!self)
            return Reply::Gone;
        // Exit pressed meanwhile: the wait ends here, and with it the window.
        if (exitRequested_) {
            waiting_ = false;
            closePort();
            Unload();
            return Reply::Gone;
        }
        if (!port_->isOpen()) {
            waiting_ = false;
            return Reply::Gone;
        }
        if (port_->bytesWaiting() > 0) {
            const QByteArray read = port_->readAll();
            collected = eachReadAlone ? read : collected + read;
            if (collected.contains("OK")) {
                waiting_ = false;
                return Reply::Ok;
            }
            // Looked for by the hang-up alone. A command sent with joined reads keeps waiting for
            // its "OK" through such data.
            if (eachReadAlone && collected.contains("UUU")) {
                waiting_ = false;
                return Reply::StillSending;
            }
        }
        // Tested after the read, so a reply that arrives with the last tick still counts. A
        // command sent at tick 100 is given up at tick 130.
        if (port_->ticksCounted() - start >= OkWaitTicks) {
            waiting_ = false;
            return Reply::Silent;
        }
    }
}

void frmCmmnctns::tellSilentModem(const QByteArray& command)
{
    windows_.station().env.dialogs->tell(
        QStringLiteral("The modem did not answer \"") + QString::fromLatin1(command)
        + QStringLiteral("\" within 3 seconds.  Make sure it is switched on and connected to CommPort ")
        + windows_.station().local.ModemComPort.trimmed() + QStringLiteral("."));
}

// Ends the call and switches automatic answering off; also the first command after the port opens.
// Only a confirmed "OK" sets the status to PortOpen and starts the receiver. With no open port it
// does no more than finish the message in hand.
void frmCmmnctns::HangUp()
{
    // What came of the transmission so far is kept, whether or not its last
    // message had its separator.
    if (parser_)
        parser_->FinishMessage();
    if (!port_ || !port_->isOpen())
        return;
    // Bytes left from before the command must not be taken for its reply.
    port_->discardInput();
    const QByteArray command = "AT H0 S0=0";
    for (int retries = 0;; ++retries) {
        const Reply reply = sendAndAwait(command, true);
        if (reply == Reply::Gone)
            return;
        if (reply == Reply::Ok) {
            hangUpFailed_ = false;
            setStatus(servicestatus::PortOpen);
            ReceiverRunning = true;
            return;
        }
        // With MaxHangUpRetries at 3 the command goes out at most four times: retries 0, 1 and 2
        // reopen the port and try again, and a fourth StillSending falls through to the failure
        // below.
        if (reply == Reply::StillSending && retries < MaxHangUpRetries) {
            // The sender is still transmitting: closing the port drops the line.
            port_.reset();
            windows_.station().wait.WaitTicks(1);
            if (!reopenPort())
                return;
            continue;
        }
        // Lets the next Exit close the window although the status may still show a call.
        hangUpFailed_ = true;
        tellSilentModem(command);
        return;
    }
}

// Has the modem pick up by itself. The status then differs from PortOpen, so a ring starts no
// countdown in handleLine.
void frmCmmnctns::cmdAutoOn_Click()
{
    if (!port_ || waiting_)
        return;
    port_->discardInput();
    const QByteArray command = "AT S0=1";
    const Reply reply = sendAndAwait(command, false);
    if (reply == Reply::Gone)
        return;
    if (reply == Reply::Silent) {
        tellSilentModem(command);
        return;
    }
    setStatus(servicestatus::AutoAnswer);
    ReceiverRunning = true;
}

// Does not wait for a reply: the outcome arrives as ordinary lines, and handleLine moves the
// status on when the modem reports a connection or a lost carrier.
void frmCmmnctns::cmdAnswer_Click()
{
    if (!port_ || waiting_)
        return;
    // A countdown left running would set the status back to PortOpen during the call, and
    // handleLine would then drop the message lines.
    RingCountdownActive = false;
    port_->discardInput();
    port_->write("AT A\r");
    setStatus(servicestatus::GoingOffHook);
    ReceiverRunning = true;
}

// A wait in progress is not interrupted by a second command. The port is not tested here because
// HangUp does that itself, after finishing the message.
void frmCmmnctns::cmdAutoOff_Click()
{
    if (!waiting_)
        HangUp();
}

// Empties the display alone; what the parser has made of the messages is not touched.
void frmCmmnctns::cmdClear_Click()
{
    const Answer answer = windows_.station().env.dialogs->message(
        QStringLiteral("This will purge all info from the MessageBox.  If you haven't already, you might want to first "
                       "print the information, or at least make sure it is plugged accurately into the callsheets."),
        Buttons::OkCancel, Icon::None, QStringLiteral("-----ARE YOU SURE-----"));
    if (answer != Answer::Cancel)
        txtDsplyMssgs->clear();
}

// Prints the box as it stands, including what was typed into it. Both an abort in the printer
// choice and a document that does not start end it without a message from here.
void frmCmmnctns::cmdPrint_Click()
{
    Station& station = windows_.station();
    if (GetPrinter(station, PrintContext, QString(), false, false) == QLatin1String("Abort"))
        return;
    std::unique_ptr<Canvas> canvas = StartChosenPrinterDocument(station, caption());
    if (!canvas)
        return;
    PrintServiceMessages(*canvas, txtDsplyMssgs->toPlainText());
    EndPrintDocument(*canvas, *station.env.dialogs);
}

void frmCmmnctns::cmdExit_Click()
{
    // A modem that answers or is connected is hung up first; the second press closes.
    // A modem that did not confirm its hang-up does not keep the window open.
    if (waiting_) {
        // sendAndAwait sees the mark at its next tick and closes the port and the window itself.
        exitRequested_ = true;
        return;
    }
    const QString now = status();
    // During a call the status reads, say, Receiving: the first press hangs up, the "OK" sets
    // PortOpen, and the second press passes this test. An empty status means that nothing has set
    // one yet, so there is no call to end.
    if (port_ && !hangUpFailed_ && !now.isEmpty() && now != servicestatus::PortOpen) {
        HangUp();
        return;
    }
    if (parser_)
        parser_->FinishMessage();
    closePort();
    Unload();
}

void frmCmmnctns::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box is the Exit button.
    if (UnloadMode == 0) {
        // The unload is refused and Exit queued, so that a wait for the modem, or the Unload that
        // Exit calls, does not run inside this query.
        Cancel = 1;
        QTimer::singleShot(0, this, [this] { cmdExit_Click(); });
    }
}

// Releases the port for an unload that did not come through Exit.
void frmCmmnctns::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    closePort();
}

// Escape works even while a line is being written to the box. The letters are commands wherever
// the focus is, the message box included, and the Shift state makes no difference.
void frmCmmnctns::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // The demonstration types into the message box; no key is a command then.
    if (demoRunning())
        return;
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        cmdExit->click();
        return;
    }
    // Nonzero while handleLine writes a received line; letters are then left to the box.
    if (TypingLine)
        return;
    QPushButton* button = nullptr;
    switch (KeyCode) {
    case 'A': button = cmdAutoOn; break;
    case 'C': button = cmdClear; break;
    case 'H': button = cmdAutoOff; break;
    case 'N': button = cmdAnswer; break;
    case 'P': button = cmdPrint; break;
    default: return;
    }
    KeyCode = 0;
    // Set before click(), because the button's handler runs inside that call and may open a dialog
    // or wait for the modem.
    swallowKey_ = true;
    button->click();
}

void frmCmmnctns::ReceiveMessages()
{
    // The waits for "OK" read the port themselves; a pass never runs inside another.
    if (!ReceiverRunning || waiting_ || polling_ || !port_ || !port_->isOpen())
        return;
    // An end of transmission makes handleLine hang up, which waits for further ticks. The mark
    // keeps those ticks from starting a second pass over the same assembler.
    polling_ = true;
    QPointer<frmCmmnctns> self(this);
    if (port_->bytesWaiting() > 0) {
        for (const ServiceLineAssembler::Line& line : assembler_.feed(port_->readAll())) {
            handleLine(line);
            // A line can lead to a wait in which Exit closes the window, so nothing of the window
            // is touched before this test.
            if (!self)
                return;
        }
    }
    // A first ring at tick 200 returns the status to PortOpen at tick 255, even if rings came in
    // between. The next ring then starts a new countdown.
    if (RingCountdownActive && port_ && port_->ticksCounted() - ringStartTick_ >= RingCountdownTicks) {
        RingCountdownActive = false;
        setStatus(servicestatus::PortOpen);
    }
    polling_ = false;
    // A hang-up whose reopening failed has left no port. The text received is still there, so the
    // focus goes to Print.
    if (!port_ && isVisible())
        cmdPrint->setFocus();
}

// Modem reports change the status; other lines count as message text, and then only during a
// connection.
void frmCmmnctns::handleLine(const ServiceLineAssembler::Line& line)
{
    switch (ClassifyModemLine(line.text)) {
    case ModemLine::Ring:
        // Later rings of the same series find the status at Ringing and do not restart the
        // countdown.
        if (status() == servicestatus::PortOpen && port_) {
            ringStartTick_ = port_->ticksCounted();
            RingCountdownActive = true;
        }
        setStatus(servicestatus::Ringing);
        return;
    case ModemLine::Connect:
        setStatus(servicestatus::Receiving);
        return;
    case ModemLine::NoCarrier:
        // The port stays open, but text that follows is dropped until the next connection.
        setStatus(servicestatus::LostCarrier);
        if (parser_)
            parser_->FinishMessage();
        return;
    case ModemLine::EndOfTransmission:
        setStatus(servicestatus::Complete);
        HangUp();
        cmdPrint->setFocus();
        return;
    case ModemLine::Message:
        break;
    }
    // Text outside a connection, before the modem reports one or after the carrier is lost,
    // reaches neither the box nor the parser.
    if (status() != servicestatus::Receiving)
        return;
    TypingLine = 1;
    appendToMessageBox(line.text);
    // The note is for the reader of the box; the parser gets the line without it.
    if (line.cleaned)
        appendToMessageBox(CleanedLineNote);
    TypingLine = 0;
    if (parser_)
        parser_->ParseAnsweringServiceLine(line.text);
}

void frmCmmnctns::appendToMessageBox(const QString& text)
{
    // Insertion happens at the cursor and replaces a selection, and the user may have clicked into
    // the text. Moving to the end first keeps the received lines in order and whole.
    txtDsplyMssgs->moveCursor(QTextCursor::End);
    txtDsplyMssgs->insertPlainText(text + QLatin1Char('\n'));
    txtDsplyMssgs->verticalScrollBar()->setValue(txtDsplyMssgs->verticalScrollBar()->maximum());
}

namespace {

// Finds the window by the address of its window set, so each set has a reception window of its
// own.
frmCmmnctns* loadedReception(const CallsheetWindowSet& windows)
{
    for (Form* form : Form::loadedForms())
        if (auto* open = qobject_cast<frmCmmnctns*>(form); open && &open->windowSet() == &windows)
            return open;
    return nullptr;
}

} // namespace

frmCmmnctns& ShowAnsweringService(CallsheetWindowSet& windows, bool showHelp)
{
    if (showHelp)
        ShowMenuHelp(*windows.station().env.dialogs, AnsweringServiceHelpBox);
    // Looked up before loading, to tell a new window from an open one: only a new one gets the
    // focus put into its message box below.
    frmCmmnctns* open = loadedReception(windows);
    frmCmmnctns& form = open ? *open : LoadAnsweringService(windows);
    form.Show();
    windows.main().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form.parentWidget()));
    if (!open)
        form.txtDsplyMssgs->setFocus();
    return form;
}

frmCmmnctns& LoadAnsweringService(CallsheetWindowSet& windows)
{
    if (frmCmmnctns* open = loadedReception(windows))
        return *open;
    // Edits are saved before the window is built, because Form_Load brings up the last call sheet
    // page.
    if (windows.page.CallsheetEdited)
        windows.saveEdits();
    auto* form = new frmCmmnctns(windows);
    QMdiSubWindow* sub = windows.main().mdiArea()->addSubWindow(form, Qt::SubWindow);
    sub->setObjectName(QStringLiteral("frmCmmnctns_frame"));
    // The frame goes when the form is unloaded. The deletion is deferred, so the handler that
    // called Unload can still return through the form.
    QObject::connect(form, &Form::unloaded, sub, &QObject::deleteLater);
    form->setTwipsGeometry(0, 0, CmmnctnsWidth, CmmnctnsHeight);
    // Loading leaves the port closed; it is opened by the first activation.
    form->Form_Load();
    return *form;
}

// The action keeps a reference to the window set, which must therefore outlive the menu item.
void InstallAnsweringService(CallsheetWindowSet& windows)
{
    windows.main().setMenuAction(QStringLiteral("mnuAnsSrvc"), [&windows] { ShowAnsweringService(windows, true); });
}

} // namespace wf
