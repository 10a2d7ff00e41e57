/*
 * Changes the manager's password in a window that beeps and flashes until a key chord starts the
 * entry. StartSequence stops the alarm, shows the entry box and sets SetPasswordStep, and each
 * Enter in the box then moves that step on: existing password, new password, confirmation. With no
 * password set yet, the first step is skipped. Wrong entries bring the alarm back, and a repeated
 * one also locks the keys for a while. Key handling is split between the form, which sees keys
 * first, and the entry box.
 */
#include "startup/ui/frmsetpassword.h"

#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "startup/managerpassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace wf {

namespace {

// The colours of the old 16-colour palette the alarm cycles through.
QColor paletteColour(int number)
{
    static const QColor colours[16] = {
        {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128},   {128, 0, 0},   {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    // The mask keeps the index within the table's 16 entries: 15 stays 15 and 16 becomes 0.
    return colours[number & 15];
}

QFont boldFont(double points)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

const QString FirstWarning = QStringLiteral(
    "THIS FORM IS FOR USE BY THE OWNER/MANAGER ONLY!  NO ONE ELSE SHOULD BE EITHER IN, OR USING THIS FORM.  IF YOU "
    "ARE NOT THE OWNER/MANAGER, EXIT THIS FORM AT ONCE!");
const QString BlankRefused =
    QStringLiteral("A blank password cannot be used.  Please enter your intended new password.");

} // namespace

frmSetPassword::frmSetPassword(Station& station, QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , station_(station)
{
    setObjectName(QStringLiteral("frmSetPassword"));
    setCaption(QStringLiteral("Set Password"));
    setTwipsGeometry(0, 0, 12000, 7200);

    shpColor = new QWidget(this);
    shpColor->setObjectName(QStringLiteral("shpColor"));
    // setFill changes nothing but the palette, and a plain QWidget paints its palette background
    // only with this switched on.
    shpColor->setAutoFillBackground(true);
    placeTwips(shpColor, 0, 0, 12000, 7200);
    // 15 is white and also the first entry of the cycle in Timer1_Timer, so the first tick finds
    // its place there.
    setFill(15);

    lblWarning = new QLabel(FirstWarning, this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblWarning->setFont(boldFont(24));
    placeTwips(lblWarning, 120, 120, 11760, 2700);

    txtEnter = new QLineEdit(this);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    txtEnter->setEchoMode(QLineEdit::Password);
    txtEnter->setFont(boldFont(24));
    placeTwips(txtEnter, 3000, 2880, 6000, 600);
    txtEnter->hide();
    on(txtEnter).keyDown = [this](int& KeyCode, int Shift) { txtEnter_KeyDown(KeyCode, Shift); };
    // The box hands the focus back whenever it loses it while it is shown.
    on(txtEnter).lostFocus = [this] {
        // Without the closing_ test the box would reach for the focus while Shift+Escape is hiding
        // the window.
        if (txtEnter->isVisible() && !closing_)
            txtEnter->setFocus();
    };

    lblHistory = new QLabel(this);
    lblHistory->setObjectName(QStringLiteral("lblHistory"));
    lblHistory->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblHistory, 0, 3500, 6000, 3600);

    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    formEvents().keyPress = [this](int& KeyAscii) {
        // The start chord's letter is the chord's, never a character of the password.
        const bool chord = chordTyped_;
        // Form_KeyDown sets the flag just before this event, having already moved the focus to the
        // entry box. Clearing it here drops that one letter and lets the next one through.
        chordTyped_ = false;
        if (KeyAscii == vk::Return || KeyAscii == vk::Escape || KeysLocked || chord)
            KeyAscii = 0;
    };

    Timer1.setInterval(70);
    connect(&Timer1, &QTimer::timeout, this, &frmSetPassword::Timer1_Timer);
    Timer1.start();
}

void frmSetPassword::setFill(int colour)
{
    fillColour_ = colour;
    QPalette fill = shpColor->palette();
    fill.setColor(QPalette::Window, paletteColour(colour));
    shpColor->setPalette(fill);
}

void frmSetPassword::Timer1_Timer()
{
    Sound::Beep();
    // White stands at both ends so that the search for a successor wraps round: 15 leads to 9, 9
    // to 10, and 14 back to 15. The loop stops one short of the end because the last entry has no
    // successor. A full round takes seven ticks of 70 ms, about half a second.
    static const int cycle[] = {15, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i + 1 < int(std::size(cycle)); ++i)
        if (cycle[i] == fillColour_) {
            setFill(cycle[i + 1]);
            return;
        }
}

void frmSetPassword::Form_KeyDown(int& KeyCode, int Shift)
{
    // Comes first, so that during the lock even Shift+Escape is swallowed.
    if (KeysLocked) {
        KeyCode = 0;
        return;
    }
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        // Plain Escape is swallowed without effect. With Shift, closing_ is set before Hide
        // because hiding takes the focus from the entry box.
        if (Shift & ShiftMask) {
            closing_ = true;
            Hide();
        }
        return;
    }
    // Shift must be the only modifier held. The flag is worked out afresh for each key that gets
    // this far, so it never outlasts the next one. Typed in the middle of a change, the chord
    // starts the sequence over.
    chordTyped_ = KeyCode == StartChordKey && Shift == ShiftMask;
    if (chordTyped_) {
        KeyCode = 0;
        StartSequence();
    }
}

void frmSetPassword::StartSequence()
{
    // With no password on record there is nothing to check against, so the sequence begins at the
    // new one. WrongEntryCount is not reset here: after one wrong entry, starting over does not
    // give back the milder first warning.
    if (station_.ManagerPassword.isUnset()) {
        lblWarning->setText(QStringLiteral(
            "There is no pre-existing password indicated.  Thus, you are creating a password for the first time, "
            "with no prior history.  Please enter your beginning password now."));
        SetPasswordStep = QStringLiteral("GetNewPassword");
    } else {
        lblWarning->setText(QStringLiteral(
            "Before creating a new password, you must first gain entry by entering your existing password"));
        SetPasswordStep = QStringLiteral("GetExistingPassword");
    }
    Timer1.stop();
    txtEnter->clear();
    txtEnter->show();
    txtEnter->setFocus();
}

void frmSetPassword::ShowPasswordHistory()
{
    // Also stores the change count, so this must run before the message that quotes
    // PasswordChangeCount is put together.
    const PasswordHistory history = ReadPasswordHistory(station_);
    PasswordChangeCount = history.PasswordChangeCount;
    QStringList lines;
    for (const QDateTime& date : history.dates)
        lines << FormatPasswordHistoryDate(date);
    lblHistory->setText(lines.join(QLatin1Char('\n')));
}

void frmSetPassword::txtEnter_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Other keys pass on to the box as ordinary typing.
    if (KeyCode != vk::Return || KeysLocked)
        return;
    KeyCode = 0;
    if (SetPasswordStep.isEmpty())
        return;
    lblHistory->clear();
    // Blanks around the entry don't count, so an entry of blanks alone is treated as empty. The
    // box is cleared at once, ready for the next step or another try.
    const QString entry = TrimBlanks(txtEnter->text());
    txtEnter->clear();

    if (SetPasswordStep == QLatin1String("GetExistingPassword")) {
        if (MatchesManagerPassword(station_, entry)) {
            // The alarm may be running again after an earlier wrong entry.
            Timer1.stop();
            ShowPasswordHistory();
            lblWarning->setText(QStringLiteral("Your password has been changed -%1- times, the most recent date(s) "
                                               "indicated below.  If you want to change the password, enter your "
                                               "new one now.")
                                    .arg(PasswordChangeCount));
            SetPasswordStep = QStringLiteral("GetNewPassword");
        } else if (WrongEntryCount == 0) {
            // The step stays the same, so the existing password can be tried again with the alarm
            // sounding.
            WrongEntryCount = 1;
            Timer1.start();
            lblWarning->setText(QStringLiteral(
                "You're wrong.  Do not enter an incorrect password again, or Wrenfield will notify the owner/manager "
                "of your efforts to tamper with the system."));
        } else {
            // Reached from the second wrong entry on. KeysLocked spans the wait, during which both
            // key handlers drop what is typed. The box stays hidden afterwards, and the chord is
            // needed to bring it back.
            Timer1.start();
            txtEnter->hide();
            lblWarning->setText(QStringLiteral("You're wrong again.  Wrenfield will now notify the owner/manager of "
                                               "your efforts to tamper with the system."));
            KeysLocked = true;
            station_.wait.WaitTicks(600);
            KeysLocked = false;
        }
        return;
    }
    if (SetPasswordStep == QLatin1String("GetNewPassword")) {
        if (entry.isEmpty()) {
            lblWarning->setText(BlankRefused);
            return;
        }
        // Held only for comparison with the second typing.
        firstEntry_ = entry;
        lblWarning->setText(QStringLiteral("To make sure you properly typed the intended new password, please type it again"));
        SetPasswordStep = QStringLiteral("ConfirmNewPassword");
        return;
    }
    if (SetPasswordStep == QLatin1String("ConfirmNewPassword")) {
        // Case is ignored, so "Abc1" confirms "abc1", and it is the second typing that gets saved.
        // A mismatch goes back to the new password, not to the existing one.
        if (entry.compare(firstEntry_, Qt::CaseInsensitive) != 0) {
            Sound::Beep();
            lblWarning->setText(QStringLiteral(
                "Sorry, that's not a match.  You may try entering your intended new password again, if wanted."));
            SetPasswordStep = QStringLiteral("GetNewPassword");
            return;
        }
        txtEnter->hide();
        try {
            SaveManagerPassword(station_, entry);
        } catch (const FileError& e) {
            station_.env.dialogs->tell(
                QStringLiteral("The new password could not be saved in %1 (error # %2: %3).  The old password "
                               "stays in force.")
                    .arg(e.fileName())
                    .arg(e.number())
                    .arg(e.description()),
                Icon::Exclamation);
            // After a failed save the new password must be typed twice again, but the existing one
            // is not asked for a second time.
            SetPasswordStep = QStringLiteral("GetNewPassword");
            txtEnter->show();
            txtEnter->setFocus();
            return;
        }
        // The typed password is not kept once it is saved. The box stays hidden, so another change
        // has to begin with the chord.
        firstEntry_.clear();
        lblWarning->setText(QStringLiteral(
            "Your new password has been saved.  Be sure to write it down some place safe and secure, or else "
            "positively be sure you remember it.  You will most certainly need it."));
    }
}

void frmSetPassword::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // No close box: Shift+Escape is the only way out.
    if (UnloadMode == 0)
        Cancel = 1;
}

bool OfferSetPassword(Station& station)
{
    const Answer answer = station.env.dialogs->message(
        QStringLiteral("This feature is for use by the owner/manager only, and should not be used by anyone else.  "
                       "Are you the owner/manager (or person otherwise authorized to change the password)?"),
        Buttons::YesNoCancel, Icon::None, QStringLiteral("-----WARNING-----"));
    if (answer != Answer::Yes)
        return false;
    frmSetPassword form(station);
    // Returns once Shift+Escape hides the form, which lives on the stack and is unloaded before it
    // goes out of scope. The true result says that the form was shown, not that a password was
    // changed.
    form.ShowModal();
    form.Unload();
    return true;
}

} // namespace wf
