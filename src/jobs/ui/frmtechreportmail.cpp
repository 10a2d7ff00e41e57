/*
 * Builds and runs the mail page of the technician window, on which mail is written, answered,
 * read, printed and discarded. buildMailPage has to run first, since the other methods use its
 * controls; each mail mode then shows the cleared page and fills it. MailFiles, MailCount,
 * MailIndex and CurrentMailPath say which message is open, and mailLoading_ marks the program's
 * own changes to the boxes so that they don't count as typing. Sending ends in PriorMode, while
 * discarding shows the first remaining message or leaves the emptied mailbox. A button's
 * visibility doubles as permission: click handlers return when their button is hidden.
 */
#include "jobs/ui/frmtechreport.h"

#include "shell/ui/textbox.h"
#include "core/errors.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/text.h"
#include "jobs/techmail.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "platform/ticks.h"
#include "platform/ui/keys.h"
#include "jobs/jobtextprint.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/frmsetprinter.h"
#include "files/stafftables.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace wf {

namespace {

// Stored mail breaks its lines with CR LF, while the text box works with bare line feeds.
// MailText, EmailReply and ShowMailItem convert between the two.
const QString MailCrLfText = QStringLiteral("\r\n");

const char* const TossCaption = "&Discard this e-mail";
const char* const ReplyCaption = "&Reply";
const char* const PrintCaption = "&Print this e-mail";
const char* const SendCaption = "&Send";

// The page's place and size (twips), and its shadow's right edge.
constexpr int MailPageLeft = 840;
constexpr int MailPageTop = 180;
constexpr int MailPageWidth = 7500;
constexpr int MailPageHeight = 6480;
// The shadow starts at 960, 120 twips right of the page, so its edge lies at 960 + 7500 = 8460.
// sendAnimation carries the letter at least that far.
constexpr int MailShadowRight = 960 + MailPageWidth;
const QString MailPageGrey = QStringLiteral("grey");

// Replaces the label's whole style sheet, so it suits the shapes without text; on a text label it
// would drop the black text colour that mailLabel sets.
void setMailBackground(QLabel* shape, const QString& colour)
{
    shape->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour));
}

// A flag set for as long as one operation of the page runs.
struct MailFlagHeld {
    explicit MailFlagHeld(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    // Clears the flag on every way out, early returns and exceptions included. It sets false and
    // not the earlier value, so a holder has to test the flag before taking it, or an inner hold
    // would end the outer one.
    ~MailFlagHeld() { flag_ = false; }
    // A copy would clear the flag at its own end, while the first holder is still at work.
    MailFlagHeld(const MailFlagHeld&) = delete;
    MailFlagHeld& operator=(const MailFlagHeld&) = delete;

private:
    bool& flag_;
};

// A page button: its caption carries its letter, which the window's own key handling
// acts on (the button's built-in mnemonic is taken off so that a key acts once); while
// the mouse is pressed on it the caption shows the shortcut.
QPushButton* mailButton(QWidget* parent, const char* name, const QString& caption, const QString& pressedCaption,
                        int left, int width)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // A QPushButton takes its shortcut from the ampersand in its text and sets it again with each
    // setText, so the shortcut is emptied here and after later caption changes.
    button->setShortcut(QKeySequence());
    // The shadow ends at 300 + 6480 = 6780, so a row of buttons at 6960 stands clear below the
    // page.
    placeTwips(button, left, 6960, width, 450);
    button->hide();
    QObject::connect(button, &QPushButton::pressed, button, [button, pressedCaption] {
        // The caption is kept at the moment of pressing, because the Next button's text changes
        // while the page is in use.
        button->setProperty("releasedCaption", button->text());
        button->setText(pressedCaption);
        button->setShortcut(QKeySequence());
    });
    // Qt emits released before clicked, so the old caption is back before a click handler such as
    // cmdNext_Click sets a new one.
    QObject::connect(button, &QPushButton::released, button, [button] {
        const QVariant caption = button->property("releasedCaption");
        if (caption.isValid())
            button->setText(caption.toString());
        button->setShortcut(QKeySequence());
    });
    return button;
}

// Keeps the page's Alt letters and the To box's Ctrl and Alt letters from being taken
// as shortcuts elsewhere in the main window (its menus): they reach the key handling.
class MailKeyClaim : public QObject {
public:
    MailKeyClaim(QObject* parent, std::function<bool(int KeyCode, int Shift)> claims)
        : QObject(parent)
        , claims_(std::move(claims))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends ShortcutOverride to the focused widget before it looks for a shortcut.
        // Accepting it makes the key arrive as an ordinary key press; the event itself still goes
        // on to the control.
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (claims_(windowsKeyCode(key), shiftState(key->modifiers())))
                event->accept();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(int, int)> claims_;
};

QLabel* mailLabel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    placeTwips(label, left, top, width, height);
    label->setStyleSheet(QStringLiteral("color: black;"));
    label->hide();
    return label;
}

} // namespace

// ---- The page --------------------------------------------------------------------------

void frmTechReport::buildMailPage()
{
    // Sibling widgets created later lie above earlier ones, so the order here is shadow, page,
    // animation shapes, then the labels and boxes. The animations raise their shapes when they
    // need them on top.
    shpShdw = mailLabel(this, "shpShdw", 960, 300, MailPageWidth, MailPageHeight);
    setMailBackground(shpShdw, QStringLiteral("black"));
    shpPage = mailLabel(this, "shpPage", MailPageLeft, MailPageTop, MailPageWidth, MailPageHeight);
    setMailBackground(shpPage, QStringLiteral("white"));
    // The wipe starts with width 0; the animations widen it step by step.
    shpWipe = mailLabel(this, "shpWipe", MailPageLeft, MailPageTop, 0, MailPageHeight);
    shpFold = mailLabel(this, "shpFold", MailPageLeft, MailPageTop, MailPageWidth, MailPageHeight);
    shpFold->setStyleSheet(QStringLiteral("background-color: white; border: 1px solid black;"));
    shpBar = mailLabel(this, "shpBar", MailPageLeft + MailPageWidth - 150, MailPageTop, 150, MailPageHeight);
    setMailBackground(shpBar, QStringLiteral("red"));
    shpStroke = mailLabel(this, "shpStroke", MailPageLeft, MailPageTop, 0, 15);
    setMailBackground(shpStroke, QStringLiteral("white"));
    lblFrom = mailLabel(this, "lblFrom", 1080, 360, 4200, 300);
    lblto = mailLabel(this, "lblto", 1080, 780, 480, 300);
    lblto->setText(QStringLiteral("To:"));
    txtTo = new TextBox(this);
    txtTo->setObjectName(QStringLiteral("txtTo"));
    txtTo->setMultiLine(false);
    placeTwips(txtTo, 1560, 720, 6480, 390);
    txtTo->hide();
    lblDate = mailLabel(this, "lblDate", 1080, 1200, 7020, 300);
    txtMail = new TextBox(this);
    txtMail->setObjectName(QStringLiteral("txtMail"));
    txtMail->setMultiLine(true);
    placeTwips(txtMail, 1080, 1620, 7020, 4860);
    txtMail->hide();

    cmdToss = mailButton(this, "cmdToss", QString::fromLatin1(TossCaption), QStringLiteral("Alt-D"), 840, 2040);
    cmdReply = mailButton(this, "cmdReply", QString::fromLatin1(ReplyCaption), QStringLiteral("Alt-R"), 3000, 1080);
    cmdNext = mailButton(this, "cmdNext", NextMailCaption(MailDirection::Following), QStringLiteral("Alt-N"), 4200,
                         2520);
    cmdPrint = mailButton(this, "cmdPrint", QString::fromLatin1(PrintCaption), QStringLiteral("Alt-P"), 6840, 1920);
    cmdSend = mailButton(this, "cmdSend", QString::fromLatin1(SendCaption), QStringLiteral("Alt-S"), 8880, 1080);
    QObject::connect(cmdToss, &QPushButton::clicked, this, [this] { cmdToss_Click(); });
    QObject::connect(cmdReply, &QPushButton::clicked, this, [this] { cmdReply_Click(); });
    QObject::connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    QObject::connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    QObject::connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });

    // Decides which keys the window claims ahead of the menus. Keys other than letters are left
    // alone.
    auto* claim = new MailKeyClaim(this, [this](int KeyCode, int Shift) {
        const bool letter = KeyCode >= vk::keyA && KeyCode <= vk::keyA + 25;
        if (!letter)
            return false;
        // While recipients are being entered, any letter with Ctrl or Alt belongs to the To box,
        // whether or not it leads to initials or a group.
        if (txtTo->hasFocus() && !txtTo->isReadOnly() && InMode(techmode::MakeMail))
            return (Shift & (CtrlMask | AltMask)) != 0;
        // Elsewhere a letter is claimed only with Alt alone and while its button shows, so the
        // remaining Alt letters still reach the menus.
        return Shift == AltMask && txtMail->isVisible() && mailShortcutButton(KeyCode) &&
               mailShortcutButton(KeyCode)->isVisible();
    });
    // The override event goes to the widget that has the focus, so the filter sits on each box and
    // button of the page.
    for (QWidget* control : std::initializer_list<QWidget*>{txtTo, txtMail, cmdToss, cmdReply, cmdNext, cmdPrint, cmdSend})
        control->installEventFilter(claim);

    ControlEvents& to = on(txtTo);
    to.keyDown = [this](int& KeyCode, int Shift) { txtTo_KeyDown(KeyCode, Shift); };
    to.keyUp = [this](int& KeyCode, int Shift) { txtTo_KeyUp(KeyCode, Shift); };
    to.keyPress = [](int& KeyAscii) {
        if (KeyAscii == 13 || KeyAscii == 10)
            KeyAscii = 0;
        // Caps Lock is on while the To box has the focus: initials come out in capitals.
        if (ProgramKeyboardState().UpperCaseEntry() && KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 'a' - 'A';
    };
    to.change = [this] { txtTo_Change(); };
    // Entering the box starts a new Ctrl list, so letters left from an earlier visit cannot
    // combine with new ones.
    to.gotFocus = [this] {
        CtrlKeys.clear();
        ProgramKeyboardState().setUpperCaseEntry(true);
    };
    ControlEvents& text = on(txtMail);
    text.change = [this] { txtMail_Change(); };
    text.gotFocus = [] { ProgramKeyboardState().setUpperCaseEntry(false); };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
}

void frmTechReport::Timer1_Timer()
{
    // One measurement: the timer goes off first, so that no later tick starts another.
    Timer1->stop();
    TickSource* ticks = station_.wait.ticks();
    // Without a tick source LoopsPerHalfSecond stays as it is; at its initial 0 the animations run
    // without pauses.
    if (!ticks)
        return;
    // The window can be closed and deleted by an event run meanwhile: the count lives on the
    // tick source, and the loop ends with the window, or it would wait for ticks forever.
    QPointer<frmTechReport> self(this);
    int counted = 0;
    // The counter is a local variable held by reference, so this connection has to be cut before
    // the function returns. Its context is the tick source, which means that closing the window
    // does not cut it.
    const QMetaObject::Connection counting = QObject::connect(ticks, &TickSource::tick, ticks, [&counted] { ++counted; });
    int passes = 0;
    while (counted < 5 && self) {
        // A wait run by an event meanwhile leaves the ticks off when it ends.
        if (!ticks->isEnabled())
            ticks->setEnabled(true);
        ticks->runPendingEvents();
        ++passes;
    }
    QObject::disconnect(counting);
    ticks->setEnabled(false);
    // The result is a member of the window, so it is stored only if the window outlived the loop.
    if (self)
        LoopsPerHalfSecond = passes;
}

// ---- The animations ----------------------------------------------------------------------

void frmTechReport::paceAnimation(int passesDivisor)
{
    // A larger divisor gives a shorter pause: of 1000 measured passes, divisor 5 takes 200 and
    // divisor 6 takes 166. Events are handled during the pause, so clicks and keys can arrive in
    // the middle of an animation; SendOrDiscardBusy keeps them from starting a second send or
    // discard.
    for (int pass = LoopsPerHalfSecond / passesDivisor; pass > 0; --pass)
        QCoreApplication::processEvents();
}

void frmTechReport::sendAnimation()
{
    // The page and its text go first, so that the folding outline stands alone. The shadow stays
    // until cmdSend_Click hides it.
    for (QWidget* part : std::initializer_list<QWidget*>{lblFrom, lblto, txtTo, lblDate, txtMail, shpPage})
        part->hide();
    // The page's outline, its lower third folded up over the middle, then its upper third down.
    constexpr int third = MailPageHeight / 3;
    placeTwips(shpFold, MailPageLeft, MailPageTop, MailPageWidth, MailPageHeight);
    shpFold->show();
    shpFold->raise();
    paceAnimation(5);
    // With a third of 2160 the lower edge moves from 6620 up to 4500 in steps of 40, which leaves
    // the upper two thirds.
    for (int bottom = MailPageTop + MailPageHeight - 40; bottom >= MailPageTop + 2 * third; bottom -= 40) {
        placeTwips(shpFold, MailPageLeft, MailPageTop, MailPageWidth, bottom - MailPageTop);
        paceAnimation(5);
    }
    const int bottom = MailPageTop + 2 * third;
    // The upper edge then comes down from 200 to 2340 in steps of 20, and the height shrinks from
    // 4300 to 2160, the middle third.
    for (int top = MailPageTop + 20; top <= MailPageTop + third; top += 20) {
        placeTwips(shpFold, MailPageLeft, top, MailPageWidth, bottom - top);
        paceAnimation(5);
    }
    // The folded letter carried off to the shadow's right edge, the window's own colour wiped in behind it.
    setMailBackground(shpWipe, palette().color(QPalette::Window).name());
    shpWipe->show();
    shpWipe->raise();
    shpFold->raise();
    // The end is tested after drawing, so the last position reaches or passes the edge: from 920
    // in steps of 80 the letter stops at 8520, the first value not below 8460.
    for (int left = MailPageLeft + 80;; left += 80) {
        placeTwips(shpFold, left, MailPageTop + third, MailPageWidth, third);
        placeTwips(shpWipe, MailPageLeft, MailPageTop + third, left - MailPageLeft, third);
        paceAnimation(5);
        if (left >= MailShadowRight)
            break;
    }
    shpFold->hide();
    shpWipe->hide();
}

void frmTechReport::discardAnimation()
{
    // A red bar along the page's right edge; a tick later the page wiped grey from the left, white strokes
    // running from the bar to the wipe.
    constexpr int barLeft = MailPageLeft + MailPageWidth - 150;
    shpBar->show();
    shpBar->raise();
    station_.wait.WaitTicks(1);
    setMailBackground(shpWipe, MailPageGrey);
    shpWipe->show();
    // Raised after the bar, the wipe lies above it, and the last step, which reaches 8340, covers
    // the bar as well.
    shpWipe->raise();
    shpStroke->show();
    shpStroke->raise();
    // 7500 / 250 gives 30 steps, and the wipe's front moves from 1090 to 8340, the page's right
    // edge.
    constexpr int steps = MailPageWidth / 250;
    for (int step = 1; step <= steps; ++step) {
        const int front = MailPageLeft + 250 * step;
        placeTwips(shpWipe, MailPageLeft, MailPageTop, front - MailPageLeft, MailPageHeight);
        // Dividing by 31 instead of 30 keeps the last stroke above the page's bottom: its top goes
        // from 180 + 209 = 389 to 180 + 6270 = 6450. At step 30 the front is past the bar at 8190,
        // so the width would be -150 and is held at 0.
        placeTwips(shpStroke, front, MailPageTop + MailPageHeight * step / (steps + 1), std::max(0, barLeft - front), 15);
        paceAnimation(6);
    }
    for (QWidget* part : std::initializer_list<QWidget*>{shpBar, shpStroke, shpWipe})
        part->hide();
    // The page itself stays grey for one tick after the shapes are gone, then turns white again
    // for the next message.
    setMailBackground(shpPage, MailPageGrey);
    station_.wait.WaitTicks(1);
    setMailBackground(shpPage, QStringLiteral("white"));
}

// Sets MailFiles and MailCount together, which ShowMailItem relies on; unknown initials give an
// empty list and count 0. The wf:: prefix is needed because this member hides the free function of
// the same name.
void frmTechReport::CountMail(const QString& initials)
{
    // The mailbox is only looked for under initials the staff tables know.
    MailFiles = IsMailInitials(station_.stations, station_.techs, initials)
                    ? wf::CountMail(station_.folders.EmailFolder, initials)
                    : QStringList();
    MailCount = int(MailFiles.size());
}

// Shows and clears the page but leaves the buttons and the boxes' read-only state alone; the mode
// that calls it sets those. The sender starts as this station, and ShowMailItem replaces it when a
// message is read.
void frmTechReport::ShowMailPage()
{
    mailLoading_ = true;
    for (QWidget* part : std::initializer_list<QWidget*>{shpShdw, shpPage, lblFrom, lblto, txtTo, lblDate, txtMail})
        part->show();
    txtTo->setText(QString());
    txtMail->setPlainText(QString());
    lblFrom->setText(QStringLiteral("From: ") + station_.stations.StationInitials);
    lblDate->setText(QString());
    mailLoading_ = false;
}

// The text is emptied under mailLoading_, because in a composing mode txtMail_Change would
// otherwise bring Send and Print back onto the hidden page.
void frmTechReport::HideMailPage()
{
    mailLoading_ = true;
    for (QWidget* part : std::initializer_list<QWidget*>{shpShdw, shpPage, lblFrom, lblto, txtTo, lblDate, txtMail,
                                                         cmdToss, cmdReply, cmdNext, cmdPrint, cmdSend, lblInstrct})
        part->hide();
    txtMail->setPlainText(QString());
    mailLoading_ = false;
    if (main_.ZeriDudideMode())
        setCaption(techtext::TechCaption(GetTechName(station_.techs, LoggedTech)));
}

bool frmTechReport::MailPageShowing() const
{
    // lblFrom is null until buildMailPage has run, so the question can be asked before the page
    // exists.
    return lblFrom && lblFrom->isVisible();
}

QString frmTechReport::MailText() const
{
    QString text = txtMail->toPlainText();
    // Existing pairs are reduced to line feeds first; otherwise the next replacement would turn CR
    // LF into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), MailCrLfText);
    return text;
}

void frmTechReport::showPageButton(QPushButton* button, bool shown)
{
    button->setVisible(shown);
    if (shown)
        button->raise();
}

// ---- Composing ---------------------------------------------------------------------------

void frmTechReport::MakeMail()
{
    setCaption(QStringLiteral("Technician interface, composing E-mail"));
    // The inactivity timer is off while a mail is written, so a long pause for thought does not
    // end in a time-out.
    SetLogOutTimer(false);
    ShowMailPage();
    // The text box stays hidden until the recipients are settled, when OpenComposePage shows it.
    txtMail->hide();
    // The To box's read-only state tells the two halves of composing apart: while it can be
    // edited, the key and change handlers look for recipients; once it is locked they do nothing.
    txtTo->setReadOnly(false);
    txtTo->setText(QString());
    // The help list takes the instruction label's place, which ends the instruction.
    SetInstruction(MailRecipientHelp(station_.stations, station_.techs));
    lblInstrct->show();
    lblInstrct->raise();
    txtTo->setFocus();
    // Repeats what the box does on getting the focus, because setFocus brings no focus event when
    // the box already has it.
    CtrlKeys.clear();
    ProgramKeyboardState().setUpperCaseEntry(true);
}

void frmTechReport::txtTo_KeyDown(int& KeyCode, int Shift)
{
    if (!InMode(techmode::MakeMail) || txtTo->isReadOnly())
        return;
    // A modifier pressed alone is no letter yet; the marks are set by the key that follows it.
    if (KeyCode == vk::Control || KeyCode == vk::Menu || KeyCode == vk::Shift)
        return;
    if (Shift & CtrlMask) {
        // With Ctrl held the letters build the list; nothing is typed.
        toCtrlMark_ = true;
        if (KeyCode >= vk::keyA && KeyCode <= vk::keyA + 25)
            CtrlKeys += QChar(KeyCode);
        KeyCode = 0;
        checkToBox(true, false);
        return;
    }
    if (Shift & AltMask) {
        toAltMark_ = true;
        const int letter = KeyCode;
        KeyCode = 0;
        if (letter >= vk::keyA && letter <= vk::keyA + 25) {
            // The flag keeps setText from starting a check through txtTo_Change. It has to be off
            // again before checkToBox, which returns at once while it is set.
            toChecking_ = true;
            txtTo->setText(txtTo->text() + QChar(letter));
            txtTo->moveCursor(QTextCursor::End);
            toChecking_ = false;
            checkToBox(false, true);
        }
    }
}

void frmTechReport::txtTo_KeyUp(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Control && InMode(techmode::MakeMail) && !txtTo->isReadOnly()) {
        // Letting go of Ctrl ends the list: complete initials open the page.
        toCtrlMark_ = toAltMark_ = false;
        checkToBox(false, false);
    }
    // Letting go of any key drops both marks, so text typed afterwards is checked as plain
    // initials.
    toCtrlMark_ = toAltMark_ = false;
}

void frmTechReport::txtTo_Change()
{
    if (mailLoading_ || toChecking_ || !InMode(techmode::MakeMail) || txtTo->isReadOnly())
        return;
    checkToBox(toCtrlMark_, toAltMark_);
}

// Checks the box in one of three ways. With Ctrl it adds known initials to the list and leaves the
// page closed until Ctrl is released; with Alt a recognised group code is replaced by the group's
// name and opens the page at once; without a mark the page opens as soon as the box is complete.
void frmTechReport::checkToBox(bool ctrlMark, bool altMark)
{
    if (toChecking_)
        return;
    // The setText calls below fire the change handler again; the held flag stops that second
    // check.
    const MailFlagHeld held(toChecking_);
    const StationList& stations = station_.stations;
    const TechList& techs = station_.techs;
    if (ctrlMark) {
        // The last two letters are tried after each key. If AB and CD are known and BC is not,
        // Ctrl with A, B, C, D tries AB, BC and CD and leaves "AB, CD" in the box.
        const QString initials = CtrlKeys.right(2);
        if (initials.size() == 2 && IsMailInitials(stations, techs, initials)) {
            QString box = txtTo->text();
            if (!box.isEmpty())
                box += QStringLiteral(", ");
            txtTo->setText(box + initials.toUpper());
            txtTo->moveCursor(QTextCursor::End);
        }
        return;
    }
    if (altMark) {
        const QString group = MailGroupName(TrimBlanks(txtTo->text()));
        if (!group.isEmpty()) {
            txtTo->setText(group);
            OpenComposePage();
        }
        return;
    }
    if (MailToBoxComplete(txtTo->text(), stations, techs))
        OpenComposePage();
}

// Moves from addressing to writing. Locking the To box ends the recipient checks, and the date
// line set here is the one that cmdSend_Click later sends. Send and Print stay hidden until the
// text first changes.
void frmTechReport::OpenComposePage()
{
    lblInstrct->hide();
    lblFrom->setText(QStringLiteral("From: ") + station_.stations.StationInitials);
    lblDate->setText(MailDateLine(station_.env.clock->now()));
    txtMail->show();
    txtMail->setReadOnly(false);
    txtTo->setReadOnly(true);
    txtMail->setFocus();
    ProgramKeyboardState().setUpperCaseEntry(false);
}

void frmTechReport::txtMail_Change()
{
    if (mailLoading_)
        return;
    // The first change brings the two buttons; emptying the text again does not take them away.
    // While mail is read, the mode keeps them from appearing here.
    if (InMode(techmode::MakeMail) || InMode(techmode::EmailReply)) {
        showPageButton(cmdSend, true);
        showPageButton(cmdPrint, true);
    }
}

void frmTechReport::EmailReply()
{
    // The reply goes to the sender of the message read: the From label's second word,
    // read before the page is cleared.
    const QString sender = GetSecondWord(lblFrom->text());
    ShowMailPage();
    setCaption(QStringLiteral("Composing E-mail reply"));
    mailLoading_ = true;
    txtTo->setText(sender);
    txtTo->setReadOnly(true);
    lblFrom->setText(QStringLiteral("From: ") + station_.stations.StationInitials);
    lblDate->setText(MailDateLine(station_.env.clock->now()));
    lblInstrct->hide();
    txtMail->setReadOnly(false);
    QString opening = MailReplyOpening(ReplyQuote);
    txtMail->setPlainText(opening.replace(MailCrLfText, QStringLiteral("\n")));
    txtMail->moveCursor(QTextCursor::End);
    mailLoading_ = false;
    txtMail->setFocus();
    // Shown by hand, since mailLoading_ kept the opening text from doing it through
    // txtMail_Change.
    showPageButton(cmdSend, true);
    showPageButton(cmdPrint, true);
    SetLogOutTimer(false);
}

void frmTechReport::cmdReply_Click()
{
    if (!cmdReply->isVisible())
        return;
    // The quote is taken before the mode changes, because EmailReply clears the text on the page
    // before it builds the opening from ReplyQuote.
    ReplyQuote = MailReplyQuote(MailText());
    EnterMode(QString::fromLatin1(techmode::EmailReply));
}

void frmTechReport::MailEscape()
{
    // The question comes only for a new mail with more than 25 characters: 25 are dropped without
    // asking, 26 are not. A reply is left without a question. Any answer but Yes keeps the page as
    // it is.
    if (InMode(techmode::MakeMail) && cmdSend->isVisible() && txtMail->toPlainText().size() > 25) {
        const Answer answer =
            station_.env.dialogs->message(QStringLiteral("Do you want to abandon your mail without sending it?"),
                                          Buttons::YesNo, Icon::Question);
        if (answer != Answer::Yes)
            return;
    }
    HideMailPage();
    EnterMode(PriorMode);
}

// ---- Sending -----------------------------------------------------------------------------

void frmTechReport::cmdSend_Click()
{
    // The animation handles events while it runs, so a second click or Alt+S can arrive before
    // this send has ended; the busy flag turns it away.
    if (SendOrDiscardBusy || !cmdSend->isVisible())
        return;
    const MailFlagHeld held(SendOrDiscardBusy);
    const MailSendResult sent =
        SendMail(station_, station_.stations.StationInitials, txtTo->text(), lblDate->text(), MailText());
    if (!sent.sent) {
        // Nothing of the message is lost: the page stays as it is for another try.
        station_.env.dialogs->message(sent.refusal, Buttons::Ok, Icon::Exclamation);
        txtMail->setFocus();
        return;
    }
    // For an empty list value(-1) gives an empty path instead of reading outside the list.
    CurrentMailPath = sent.mailPaths.value(sent.mailPaths.size() - 1);
    sendAnimation();
    for (QWidget* part : std::initializer_list<QWidget*>{shpShdw, cmdSend, cmdPrint})
        part->hide();
    update();
    EnterMode(PriorMode);
}

// ---- Reading -----------------------------------------------------------------------------

void frmTechReport::ReadMail()
{
    NextDirection = MailDirection::Following;
    ShowMailPage();
    // Relies on MailFiles having been filled by CountMail. With an empty mailbox ShowMailItem
    // returns at once and the cleared page stays.
    ShowMailItem(1);
}

void frmTechReport::ReadOfficeMail()
{
    ReadMail();
}

// Items count from 1 and the list from 0, so item 1 is MailFiles.at(0). A number outside the
// mailbox leaves the page, MailIndex and CurrentMailPath unchanged.
void frmTechReport::ShowMailItem(int n)
{
    if (n < 1 || n > MailCount || n > int(MailFiles.size()))
        return;
    txtTo->setReadOnly(true);
    MailIndex = n;
    const QString name = MailFiles.at(n - 1);
    // Folder and name are joined without a separator, so EmailFolder has to end in one.
    CurrentMailPath = station_.folders.EmailFolder + name;
    const MailFileText read = ReadMailFile(CurrentMailPath);
    mailLoading_ = true;
    // Sender and recipients come from the file's name and not its contents, so they can be shown
    // for a damaged mail too.
    lblFrom->setText(QStringLiteral("From: ") + MailSenderOf(name));
    txtTo->setText(MailToTextOf(name, station_.stations.StationInitials));
    lblDate->setText(read.damaged ? QString() : read.dateLine);
    QString shown = read.text;
    // Missing is tested first, so a file that is gone gets its own message even if it also counts
    // as damaged.
    if (read.missing)
        shown = QStringLiteral("This e-mail is no longer there: it has been discarded at another station.");
    else if (read.damaged)
        shown = QStringLiteral("This e-mail is damaged and cannot be shown.  Discard it to remove it from your mail.");
    txtMail->setPlainText(shown.replace(MailCrLfText, QStringLiteral("\n")));
    txtMail->setReadOnly(true);
    mailLoading_ = false;

    showPageButton(cmdToss, true);
    // A damaged mail can be discarded but neither answered nor printed.
    showPageButton(cmdReply, !read.damaged);
    showPageButton(cmdPrint, !read.damaged);
    showPageButton(cmdSend, false);
    // The direction is settled before the caption is set, so the button's text and its next click
    // follow the same value.
    NextDirection = MailDirectionAfterShowing(n, MailCount, NextDirection);
    cmdNext->setText(NextMailCaption(NextDirection));
    cmdNext->setShortcut(QKeySequence());
    showPageButton(cmdNext, MailCount > 1);
    // The focus goes to the likeliest next step: the next message if there are several, else
    // Reply, else Discard when there is nothing to answer.
    if (MailCount > 1)
        cmdNext->setFocus();
    else if (cmdReply->isVisible())
        cmdReply->setFocus();
    else
        cmdToss->setFocus();
    const QString reader = main_.ZeriDudideMode() ? GetTechName(station_.techs, LoggedTech)
                                                  : GetFirstWord(station_.local.StationName);
    setCaption(QStringLiteral("E-Mail to %1, %2 of %3").arg(reader).arg(n).arg(MailCount));
}

void frmTechReport::cmdNext_Click()
{
    if (!cmdNext->isVisible())
        return;
    ShowMailItem(NextMailItem(MailIndex, NextDirection));
}

// ---- Discarding --------------------------------------------------------------------------

void frmTechReport::cmdToss_Click()
{
    // Shares its flag with cmdSend_Click, so neither can start while the other's animation is
    // handling events.
    if (SendOrDiscardBusy || !cmdToss->isVisible())
        return;
    const MailFlagHeld held(SendOrDiscardBusy);
    // The file goes before the animation, so that a mail that cannot be discarded is never shown going.
    try {
        DiscardMailFile(CurrentMailPath);
    } catch (const FileError& error) {
        station_.env.dialogs->message(QStringLiteral("The e-mail %1 could not be discarded (error %2: %3).")
                                          .arg(QDir::toNativeSeparators(CurrentMailPath))
                                          .arg(error.number())
                                          .arg(error.description()),
                                      Buttons::Ok, Icon::Exclamation);
        return;
    }
    for (QWidget* part : std::initializer_list<QWidget*>{lblFrom, lblto, txtTo, lblDate, txtMail})
        part->hide();
    discardAnimation();
    // The mailbox is read again instead of taking one name off the list, so the count and the
    // numbering follow what the folder now holds. Reading goes on at item 1, not at the discarded
    // mail's neighbour.
    CountMail(station_.stations.StationInitials);
    if (MailCount > 0) {
        update();
        ShowMailPage();
        ShowMailItem(1);
        return;
    }
    // HideMailPage can set the technician's caption, so the general caption has to be set after
    // it.
    HideMailPage();
    update();
    setCaption(QStringLiteral("Communications with, and reports from, Technicians"));
    EnterModeAfterMailboxEmptied();
}

// ---- Printing ----------------------------------------------------------------------------

void frmTechReport::cmdPrint_Click()
{
    if (!cmdPrint->isVisible())
        return;
    // Printing can end here, when the printer choice is aborted, or below, when no document could
    // be started; in both cases the page stays as it was.
    if (GetPrinter(station_, QStringLiteral("PrintEmailItem"), QString(), false, false) == QLatin1String("Abort"))
        return;
    std::unique_ptr<Canvas> canvas = StartChosenPrinterDocument(station_, QStringLiteral("E-mail"));
    if (!canvas)
        return;
    canvas->setFontName(QStringLiteral("MS Sans Serif"));
    canvas->setFontSize(12);
    canvas->setLeftOrigin(1250);
    for (int i = 0; i < 5; ++i)
        canvas->print(QString());
    // The heading is taken from the page as shown, so a message being read and a draft not yet
    // sent print alike.
    canvas->print(lblFrom->text());
    canvas->print(QStringLiteral("To: ") + txtTo->text());
    canvas->print(lblDate->text());
    canvas->print(QString());
    PrintWrappedText(*canvas, *station_.env.dialogs, MailText(), 65, 0);
    EndPrintDocument(*canvas, *station_.env.dialogs);
}

// ---- Keys --------------------------------------------------------------------------------

QPushButton* frmTechReport::mailShortcutButton(int KeyCode) const
{
    // Both the key claim in buildMailPage and MailPageKey ask here, so a letter claimed from the
    // menus is one that the page can act on.
    switch (KeyCode) {
    case vk::keyA + ('D' - 'A'):
        return cmdToss;
    case vk::keyA + ('N' - 'A'):
        return cmdNext;
    case vk::keyA + ('P' - 'A'):
        return cmdPrint;
    case vk::keyA + ('R' - 'A'):
        return cmdReply;
    case vk::keyA + ('S' - 'A'):
        return cmdSend;
    default:
        return nullptr;
    }
}

bool frmTechReport::MailPageKey(int& KeyCode, int Shift)
{
    if (!txtMail->isVisible())
        return false;
    if ((KeyCode == vk::Prior || KeyCode == vk::Next) && txtMail->isReadOnly()) {
        // The text gets the focus, but false leaves the key itself to go on, so that it can still
        // scroll. This applies only to read-only text; while writing, the focus is left where it
        // is.
        txtMail->setFocus();
        return false;
    }
    // Alt has to be the only modifier; with Ctrl or Shift added the key is left to others.
    if (Shift != AltMask)
        return false;
    QPushButton* button = mailShortcutButton(KeyCode);
    if (!button || !button->isVisible())
        return false;
    // The code is cleared before the click, because the click can change the mode or the page, and
    // the key must not act a second time there.
    KeyCode = 0;
    button->setFocus();
    button->click();
    return true;
}

} // namespace wf
