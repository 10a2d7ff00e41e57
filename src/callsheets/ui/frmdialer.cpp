/*
 * Dials a telephone number through the station's modem and holds the line until the user hangs up.
 * ShowDialer fills in the number, and the first showing queues Form_Activate, which prepares the
 * number and dials it at once. DialNumber then stays in a loop over the serial ticks for the whole
 * call. The button, the keys and the close box do not speak to the modem during a call: they set
 * HangUpRequested, and the loop answers it with HangUp, which releases the port and unloads the
 * window.
 */
#include "callsheets/ui/frmdialer.h"

#include "callsheets/dialing.h"
#include "callsheets/ui/callsheetwindows.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/serialservice.h"
#include "platform/ui/keys.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wf {

namespace {

// Doubles as state: cmdDialHang_Click and Form_KeyDown compare the button's text with it, and any
// other caption makes a press mean hang up. Changing a caption in code therefore changes what the
// button does.
const QString DialCaption = QStringLiteral("Dial");
const QString DialingCaption = QStringLiteral("Dialing . . .");
const QString TalkCaption = QStringLiteral("Any key to hangup");
const QString HangingUpCaption = QStringLiteral("Hanging up . . .");
const QString LineSettings = QStringLiteral("9600,N,8,1");
// About one second without any answer to the dial command.
constexpr int DialAnswerTicks = 10;
// A modem that answered the dial but then stays silent is given three seconds per
// hang-up command.
constexpr int HangUpAnswerTicks = 30;

QFont boldSansSerif(double points)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Sets the roles for window, text field and button backgrounds together, so one function serves
// the form and its number box.
void setGreen(QWidget* widget)
{
    QPalette p = widget->palette();
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, QColor(0, 255, 0));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

// Ignores case. Callers pass everything received so far, so a reply split over two reads is still
// found.
bool holdsOk(const QByteArray& received)
{
    return received.toUpper().contains("OK");
}

} // namespace

frmDialer::frmDialer(Station& station, CallsheetWindowSet* windows, QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , station_(station)
    , windows_(windows)
{
    setObjectName(QStringLiteral("frmDialer"));
    setCaption(QStringLiteral("Auto-Dialer"));
    setFont(boldSansSerif(8.25));
    setGreen(this);
    txtTelNmbr = new QLineEdit(this);
    txtTelNmbr->setObjectName(QStringLiteral("txtTelNmbr"));
    txtTelNmbr->setFont(boldSansSerif(9.75));
    setGreen(txtTelNmbr);
    placeTwips(txtTelNmbr, 0, 0, 2175, 375);
    cmdDialHang = new QPushButton(DialCaption, this);
    cmdDialHang->setObjectName(QStringLiteral("cmdDialHang"));
    cmdDialHang->setAutoDefault(false);
    placeTwips(cmdDialHang, 0, 360, 2175, 465);
    setTwipsGeometry(0, 0, 2175, 810);

    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    on(txtTelNmbr).keyPress = [this](int& KeyAscii) { txtTelNmbr_KeyPress(KeyAscii); };
    connect(cmdDialHang, &QPushButton::clicked, this, [this] { cmdDialHang_Click(); });
}

frmDialer::~frmDialer() = default;

// The dialer can be opened without a window set; there is no demonstration then.
bool frmDialer::demoRunning() const
{
    return windows_ && windows_->DemoRunning();
}

void frmDialer::Form_Load()
{
    CenterForm(*this, nullptr, 500);
}

void frmDialer::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // Prepared and dialled once: returning to an open dialer leaves its call alone.
    if (activated_)
        return;
    // Queued rather than called, because dialling does not return until the call is over and would
    // hold up the showing of the window.
    activated_ = true;
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmDialer::Form_Activate()
{
    // Lets the window be drawn before the dialling loop starts. The events handled here may also
    // close the window or start a call, which the next test catches.
    QCoreApplication::processEvents();
    // A number typed and dialled before the window came up is not prepared again.
    if (demoRunning() || !isVisible() || inCall_)
        return;
    if (windows_ && windows_->page.CallsheetEdited)
        windows_->saveEdits();
    QString number = txtTelNmbr->text().trimmed();
    txtTelNmbr->setText(number);
    // An empty number leaves the box ready for typing. The port is still checked first, so a
    // missing setting is told before anything is typed.
    if (number.isEmpty())
        txtTelNmbr->setFocus();
    // Port 0 is no modem; any other number goes to the open, which tells what fails.
    if (station_.local.ModemComPort.trimmed().toInt() == 0) {
        refuse(QStringLiteral(
            "Sorry, you must specify a ComPort from the SettingsForm before you can use the AutoDialer."));
        return;
    }
    if (number.isEmpty())
        return;
    const NetSettings& net = station_.net;
    // Applied to the number the dialer comes up with. One typed in later goes from the button
    // straight to DialNumber, without the area code settings.
    txtTelNmbr->setText(PrepareDialNumber(number, {net.OwnAreaCode, net.Non1AreaCodes, net.TenDigitDialing != 0}));
    cmdDialHang_Click();
}

void frmDialer::txtTelNmbr_KeyPress(int& KeyAscii)
{
    // Code 0 and characters beyond ASCII are left as they are.
    if (KeyAscii > 0 && KeyAscii < 128)
        KeyAscii = KeypadCharacter(QChar(KeyAscii)).unicode();
}

void frmDialer::cmdDialHang_Click()
{
    if (demoRunning())
        return;
    if (cmdDialHang->text().compare(DialCaption, Qt::CaseInsensitive) == 0) {
        HangUpRequested = false;
        DialNumber();
    } else {
        cmdDialHang->setText(DialCaption);
        // DialNumber's loop owns the port during the call and sees the request after its next
        // tick.
        HangUpRequested = true;
    }
}

void frmDialer::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        // The caption alone is not enough: a hang-up request sets it back to DialCaption while the
        // call is still on.
        if (cmdDialHang->text().compare(DialCaption, Qt::CaseInsensitive) == 0 && !inCall_)
            Unload();
        else
            cmdDialHang_Click();
    } else if (KeyCode == vk::Return) {
        KeyCode = 0;
        cmdDialHang_Click();
    }
}

void frmDialer::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closing the window during a call hangs the modem up first; the window then
    // closes itself.
    if (UnloadMode == 0 && inCall_) {
        Cancel = 1;
        // The loop hangs up on this request, and HangUp unloads the window at its end, when
        // inCall_ is no longer set.
        HangUpRequested = true;
    }
}

// Ends the dialer altogether: after the message the port is released and the window unloaded.
// Callers return right after it.
void frmDialer::refuse(const QString& text)
{
    station_.env.dialogs->tell(text);
    port_.reset();
    inCall_ = false;
    Unload();
}

QString frmDialer::unavailableText() const
{
    return QStringLiteral("COM") + station_.local.ModemComPort.trimmed()
           + QStringLiteral(": is not available.  Use your SettingsForm to select a different port.");
}

// Checks the number, opens the port and stays here until the call ends. A refused number leaves
// the port unopened, and inCall_ keeps a second call from starting inside the loop.
void frmDialer::DialNumber()
{
    if (demoRunning() || inCall_)
        return;
    const QString number = txtTelNmbr->text().trimmed();
    if (!IsDialableNumber(number)) {
        refuse(QStringLiteral("Sorry, \"") + number
               + QStringLiteral("\" cannot be dialled: a number to dial may hold only digits, *, #, commas, W and dashes."));
        return;
    }
    cmdDialHang->setText(DialingCaption);
    HangUpRequested = false;
    // Preset so that a station without a serial service gets the text for an unavailable port.
    int error = SerialService::PortNotAvailable;
    if (SerialService* serial = station_.env.serial)
        port_ = serial->open(station_.local.ModemComPort.trimmed().toInt(), LineSettings, error);
    if (!port_) {
        refuse(error == SerialService::PortNotAvailable ? unavailableText()
                                                         : QStringLiteral("Sorry, the modem is not responding properly"));
        return;
    }
    inCall_ = true;
    port_->startCounting();
    // Leftover bytes would otherwise count as an answer to the dial command.
    port_->discardInput();
    port_->write(DialCommand(number));
    NoModemAnswerYet = true;
    QByteArray received;
    QPointer<frmDialer> self(this);
    for (;;) {
        port_->waitTick();
        // The window may be destroyed during the wait, so no member is used before this test.
        if (!self)
            return;
        if (port_->bytesWaiting() > 0) {
            received += port_->readAll();
            if (NoModemAnswerYet && holdsOk(received)) {
                cmdDialHang->setText(TalkCaption);
                NoModemAnswerYet = false;
            }
        }
        // Comes after the read, so an "OK" arriving with the same tick is known to HangUp through
        // NoModemAnswerYet.
        if (HangUpRequested) {
            HangUpRequested = false;
            HangUp();
            return;
        }
        // Any byte from the modem lifts this limit, not just an "OK"; the call then lasts until
        // the user ends it. With nothing received, tick 10 still waits and tick 11 gives up.
        if (received.isEmpty() && port_->ticksCounted() > DialAnswerTicks) {
            refuse(port_->lastError() == SerialService::PortNotAvailable
                       ? unavailableText()
                       : QStringLiteral("Sorry, the modem is not responding properly"));
            return;
        }
    }
}

// True means that the hang-up can go on, not that an "OK" was read: it is also the result when the
// dial was never confirmed and no bytes are waiting. False means 30 ticks passed without an "OK".
bool frmDialer::sendAndAwaitOk(const QByteArray& command)
{
    port_->write(command);
    const qint64 start = port_->ticksCounted();
    QByteArray received;
    for (;;) {
        port_->waitTick();
        if (port_->bytesWaiting() > 0) {
            received += port_->readAll();
            if (holdsOk(received))
                return true;
        } else if (NoModemAnswerYet) {
            // A modem that never answered the dial is not waited for.
            return true;
        }
        if (port_->ticksCounted() - start >= HangUpAnswerTicks)
            return false;
    }
}

void frmDialer::HangUp()
{
    cmdDialHang->setText(HangingUpCaption);
    // The second command is sent either way. After a silent first one it is written without
    // waiting, so an unresponsive modem costs one time limit, not two.
    bool answered = sendAndAwaitOk("ATH\r");
    if (answered)
        answered = sendAndAwaitOk("AT H0 S0=0 Z\r");
    else
        port_->write("AT H0 S0=0 Z\r");
    // The port is released before the message, so it is already free while the user reads it.
    port_.reset();
    inCall_ = false;
    if (!answered)
        station_.env.dialogs->tell(QStringLiteral(
            "The modem did not answer the hang-up; its port is closed.  Hang up the handset if the line is still open."));
    Unload();
}

// Gives back a dialer that is already loaded, found by its object name, and then ignores both
// arguments. A new one is placed but not shown.
frmDialer& LoadDialer(Station& station, CallsheetWindowSet* windows)
{
    if (auto* open = qobject_cast<frmDialer*>(Form::findLoaded(QStringLiteral("frmDialer"))))
        return *open;
    auto* dialer = new frmDialer(station, windows);
    dialer->Form_Load();
    return *dialer;
}

void ShowDialer(Station& station, CallsheetWindowSet* windows, const QString& number)
{
    QPointer<frmDialer> dialer = new frmDialer(station, windows);
    dialer->Form_Load();
    // The number must be in the box before the window is shown, because the activation that
    // follows reads it and dials.
    dialer->txtTelNmbr->setText(number);
    dialer->ShowModal();
}

} // namespace wf
