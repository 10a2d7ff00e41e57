/*
 * Shows a clocking window that reads the last entry of a person's time log, greets the person
 * accordingly and appends the next entry. Form_Load sets LastEvent, LastEventTime and TimeLogPath,
 * and the buttons later act on these, so it must run before any click is handled. Writing goes
 * through append, which passes along the last word read so that a log changed meanwhile is refused
 * and loaded again. ShowTimeClock finds or creates the window and hands it the initials, and
 * InstallTimeClock ties it to a key and a menu item.
 */
#include "reports/ui/frmtimeclock.h"

#include "core/dates.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "files/stafftables.h"
#include "journals/journalfiles.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace wf {

namespace {

const QString DefaultCaption = QStringLiteral("TimeClock");
const QString OhOh = QStringLiteral("-----Oh oh-----");
// Minutes the demonstration's person has been away.
constexpr int DemoMinutesAway = 912;

// Whole minutes from one moment to another: the minute boundaries passed.
qint64 minutesBetween(double from, double to)
{
    // Stored dates are fractions of a day, so an exact minute can come out a hair too low; the
    // small addition keeps floor from dropping it to the minute before. Counting boundaries means
    // 10:00:50 to 10:01:10 is one minute, although only 20 seconds passed.
    const auto minuteOf = [](double date) { return qint64(std::floor(date * 1440.0 + 1e-6)); };
    return minuteOf(to) - minuteOf(from);
}

} // namespace

// Builds the label and the three buttons once, as children that Qt deletes with the window. Texts
// that depend on the log are left to Form_Load, which may run several times on the same window.
frmTimeClock::frmTimeClock(Station& station, MainWindow& main)
    : Form(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , station_(station)
    , main_(main)
{
    setObjectName(QStringLiteral("frmTimeClock"));
    setCaption(DefaultCaption);
    setWidthTwips(FormWidth);
    setHeightTwips(FormHeight);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the palette's window colour behind its text.
    Label1->setAutoFillBackground(true);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, QColor(128, 0, 0));
    palette.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(palette);
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(13.5);
    font.setBold(true);
    Label1->setFont(font);
    placeTwips(Label1, 120, 120, 6240, 2280);

    // The buttons share one row and size and differ only in name, caption and left edge.
    const auto button = [this](const char* name, const QString& caption, double left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        placeTwips(b, left, 2520, 1920, 495);
        return b;
    };
    cmdOkay = button("cmdOkay", QStringLiteral("Okay"), 120);
    cmdHelp = button("cmdHelp", QStringLiteral("Help"), 2280);
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"), 4440);
    on(cmdOkay).click = [this] { cmdOkay_Click(); };
    on(cmdHelp).click = [this] { cmdHelp_Click(); };
    on(cmdCancel).click = [this] { cmdCancel_Click(); };

    // The window handles its keys itself and passes none on.
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

// Stores the initials first, because Form_Load takes the person from IntlsOfPrsn. The window gets
// shown only after the log has been read, so the greeting is already in place.
void frmTimeClock::LoadForSpecifedPerson(const QString& initials)
{
    IntlsOfPrsn = initials;
    Form_Load();
    // Form_Load unloads the window when the initials give no log path; showing it after that would
    // bring back a closed window.
    if (isUnloaded())
        return;
    Show();
    activateWindow();
    // Puts the focus on Okay, so that Enter straight after opening records the expected clocking.
    cmdOkay->setFocus(Qt::OtherFocusReason);
}

// Runs on opening, on a request for another person and after a refused append. It therefore first
// clears what an earlier run left, then finds the person and the log, takes the last entry and
// words the greeting from it.
void frmTimeClock::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    setCaption(DefaultCaption);
    cmdHelp->setText(QStringLiteral("Help"));
    Label1->clear();
    // An empty LastEvent stands for a log without entries. A word left from an earlier person
    // would choose the wrong greeting and the wrong next entry.
    LastEvent.clear();
    LastEventTime = 0;
    TimeLogPath.clear();
    DialogHost& dialogs = *station_.env.dialogs;
    const ProgramClock& clock = *station_.env.clock;

    QString initials = TrimBlanks(IntlsOfPrsn);
    // Blank initials, as the function key and the menu pass them, mean the person set for this
    // station.
    if (initials.isEmpty())
        initials = station_.stations.StationInitials;
    PersonName = GetStationName(station_.stations, initials);
    if (PersonName.isEmpty())
        PersonName = GetTechName(station_.techs, initials);
    // The wf:: reaches the free function; inside the class the plain name means the TimeLogPath
    // member.
    const std::optional<QString> path = wf::TimeLogPath(station_, initials);
    if (!path) {
        dialogs.tell(TimeLogInitialsRefusal(initials), Icon::Exclamation);
        Unload();
        return;
    }
    TimeLogPath = *path;

    // Kept for the life of this reading, since append also depends on it: the demonstration passes
    // no expected last word.
    demo_ = main_.values.DemoRunning;
    if (demo_) {
        LastEvent = TimeLogOut;
        // The demonstration does not read the log but makes up an Out 912 minutes ago, which the
        // greeting shows as 15 hours and 12 minutes.
        LastEventTime = toStoredDate(clock.now()) - DemoMinutesAway / 1440.0;
    } else {
        try {
            const TimeLogRead log = ReadTimeLog(TimeLogPath);
            // Unreadable lines are only told; the last entry of the log still decides the
            // greeting.
            const QString unreadable = UnreadableTimeLogMessage(TimeLogPath, log);
            if (!unreadable.isEmpty())
                dialogs.tell(unreadable, Icon::Exclamation);
            // A log without entries leaves LastEvent empty, which leads to the new record greeting
            // below.
            if (!log.entries.isEmpty()) {
                const TimeLogEntry& last = log.entries.last();
                LastEvent = last.word;
                if (const std::optional<QDateTime> moment = TimeLogMoment(last.stamp, clock))
                    LastEventTime = toStoredDate(*moment);
            }
        } catch (const FileError& error) {
            TellJournalReadFailure(station_, TimeLogPath, error);
        }
    }

    const QDateTime now = clock.now();
    const QString firstName = GetFirstWord(PersonName);
    const QString date = FormatShortDate(toStoredDate(now.date()));
    const QString time = FormatDate(now, QStringLiteral("h:mm am/pm"));
    // Means something only when a last event was found; the greeting for a new record does not use
    // it.
    const qint64 minutes = minutesBetween(LastEventTime, toStoredDate(now));
    if (LastEvent.isEmpty()) {
        Label1->setText(QStringLiteral("Hi ") + firstName +
                        QStringLiteral(".  It's great to have you on board.  You're starting a new TimeClock record, "
                                       "on ") +
                        date + QStringLiteral(", at ") + time + QStringLiteral(".  Please have a nice day."));
    } else if (LastEvent == TimeLogIn) {
        setCaption(QStringLiteral("Clocking Out"));
        cmdHelp->setText(QStringLiteral("Clock-In instead"));
        // Integer division cuts toward zero, which matters only if the clock now stands before the
        // last entry: -30 minutes gives 0 hours and -30 minutes.
        const qint64 hours = minutes / 60;  // toward zero
        Label1->setText(QStringLiteral("So long %1.  It's sad to see you go.  You're leaving at %2, having been here "
                                       "for %3 hours, and %4 minutes.")
                            .arg(firstName, time)
                            .arg(hours)
                            .arg(minutes - 60 * hours));
    } else if (LastEvent == TimeLogOut) {
        setCaption(QStringLiteral("Clocking In"));
        cmdHelp->setText(QStringLiteral("Clock-Out instead"));
        // Rounds down instead, so the minutes stay between 0 and 59 even for a negative span: -30
        // minutes gives -1 hours and 30 minutes. For 912 minutes it gives 15 hours and 12 minutes.
        const qint64 hours = qint64(std::floor(double(minutes) / 60.0));
        Label1->setText(QStringLiteral("Hi %1.  Glad to have you back.  You've returned on %2, at %3, having been gone "
                                       "for %4 hours, and %5 minutes.")
                            .arg(firstName, date, time)
                            .arg(hours)
                            .arg(minutes - 60 * hours));
    } else {
        // Reached when the last word is neither In nor Out. The answer is not used, and the window
        // stays without a greeting.
        dialogs.message(QStringLiteral("Something is wrong with the TimeLog file.  Please consult with the Sysop."),
                        Buttons::OkCancel);
    }
}

// Turns Escape into Cancel, and Enter or Space into a click on the focused button, or on Okay if
// no button has the focus. Tab and Right move the focus forward; Left, or a held modifier with any
// of the three, moves it back.
void frmTimeClock::Form_KeyDown(int& KeyCode, int Shift)
{
    const int key = KeyCode;
    // Zeroed before anything else, so that every key counts as used up, including those with no
    // action here. The copy above keeps the value for the tests below.
    KeyCode = 0;
    if (key == vk::Escape)
        cmdCancel_Click();
    else if (key == vk::Return || key == vk::Space) {
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()))
            focused->click();
        else
            cmdOkay->click();
    } else if (key == vk::Tab || key == vk::Left || key == vk::Right) {
        // The buttons take the focus in turn.
        focusNextPrevChild(key != vk::Left && Shift == 0);
    }
}

// Asks the clock at each call, so an entry carries the time it is made and not the time the window
// opened.
QString frmTimeClock::nowStamp() const
{
    return TimeLogStamp(station_.env.clock->now());
}

// Gives the path and the expected last word to the writing routine and turns its outcome into true
// or false. Callers close the window only on true, so after a failure the person can still try
// again.
bool frmTimeClock::append(const QList<TimeLogEntry>& lines)
{
    try {
        // If LastEvent was read as "Out" and another station has since added an "In", the
        // expectation no longer holds and nothing is written. Without an expected word, as in the
        // demonstration, there is nothing to compare.
        const std::optional<QString> expected = demo_ ? std::nullopt : std::optional<QString>(LastEvent);
        if (AppendTimeLogLines(station_, TimeLogPath, lines, expected))
            return true;
        station_.env.dialogs->tell(QStringLiteral("The TimeLog file '%1' has been changed at another station since "
                                                  "this window opened, so nothing was written.  The TimeClock now "
                                                  "shows the file as it stands.")
                                       .arg(TimeLogPath),
                                   Icon::Exclamation);
        // Reads the log again so that LastEvent, the captions and the greeting match the changed
        // file. The person must then choose again, because the entry wanted may now be a different
        // one.
        Form_Load();
    } catch (const FileError& error) {
        TellRecordWriteFailure(station_, TimeLogPath, error);
    }
    return false;
}

// Writes the opposite of the last word: In becomes Out, while Out and an empty log both become In.
void frmTimeClock::cmdOkay_Click()
{
    const QString word = LastEvent == TimeLogIn ? TimeLogOut : TimeLogIn;
    if (append({TimeLogEntry{nowStamp(), word}}))
        Unload();
}

// Handles the other-way button, not a help text. It explains that a clocking is missing and, on
// Ok, records the missed one together with the present one.
void frmTimeClock::cmdHelp_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    const QString date = FormatDate(LastEventTime, QStringLiteral("mm/dd/yy"));
    const QString time = FormatDate(LastEventTime, QStringLiteral("h:mm am/pm"));
    QList<TimeLogEntry> lines;
    Answer answer;
    // The last word tells which clocking was missed: after an In it is the Out, in the other case
    // the In.
    if (LastEvent == TimeLogIn) {
        answer = dialogs.message(
            QStringLiteral("If you're wanting to Clock-in, there's a problem.  The Timelog shows no record of you having "
                           "clocked-out since having last clocked-in, on ") +
                date + QStringLiteral(", at ") + time +
                QStringLiteral(".  Evidently you must have forgotten to clock-out upon leaving after that last "
                               "clock-in episode.  Please note in a separate location the time that you did clock-out "
                               "(at least to the best of your recollection), and bring it to the attention of the "
                               "Sysop for manual entry into the file.  In the meantime, Wrenfield will indicate the "
                               "missed clock-out episode and go ahead with your present clocking in."),
            Buttons::OkCancel, Icon::None, OhOh);
        // Two entries keep In and Out alternating: a log ending in In gains an Out of unknown time
        // and then the new In. The list is built after the dialog closes, so the stamp is the time
        // of the answer.
        lines = {TimeLogEntry{TimeLogUnknown, TimeLogOut}, TimeLogEntry{nowStamp(), TimeLogIn}};
    } else {
        answer = dialogs.message(
            QStringLiteral("If you're wanting to Clock-out, there's a problem.  The Timelog shows no record of you having "
                           "clocked-in since having last clocked-out, on ") +
                date + QStringLiteral(", at ") + time +
                QStringLiteral(".  Evidently you must have forgetten to clock-in upon returning after that last "
                               "clock-out episode.  Please note in a separate location the time that you did clock-in "
                               "(at least to the best of your recollection), and bring it to the attention of the "
                               "Sysop for manual entry into the file.  In the meantime, Wrenfield will indicate the "
                               "missed clock-in episode and go ahead with your present clockin-out."),
            Buttons::OkCancel, Icon::None, OhOh);
        // The mirror case: an In of unknown time goes before the present Out.
        lines = {TimeLogEntry{TimeLogUnknown, TimeLogIn}, TimeLogEntry{nowStamp(), TimeLogOut}};
    }
    // Ok with a failed append keeps the window open. Any other answer writes nothing and goes
    // straight on to closing.
    if (answer == Answer::Ok && !append(lines))
        return;
    Unload();
}

void frmTimeClock::cmdCancel_Click()
{
    Unload();
}

// Reuses the clock window already open on this main window, or creates one, and then loads the
// person in either case.
void ShowTimeClock(MainWindow& main, Station& station, const QString& initials)
{
    frmTimeClock* window = nullptr;
    // A window counts only if it has not been unloaded and belongs to this main window; an
    // unloaded one may still be in the list.
    for (Form* form : Form::loadedForms())
        if (auto* open = qobject_cast<frmTimeClock*>(form); open && !open->isUnloaded() && open->parentWidget() == &main)
            window = open;
    if (!window) {
        window = new frmTimeClock(station, main);
        // The keyboard goes back to where it was when the clock closes.
        const QPointer<QWidget> before = QApplication::focusWidget();
        // Connected only on creation, with the focus noted before the clock takes it. The QPointer
        // turns null if that widget is destroyed while the clock is open, and then no focus is
        // given back.
        QObject::connect(window, &Form::unloaded, &main, [before] {
            if (!before)
                return;
            before->window()->activateWindow();
            before->setFocus(Qt::OtherFocusReason);
        });
    }
    // One window a station: a request for another person reads that person's log.
    window->LoadForSpecifedPerson(initials);
}

void InstallTimeClock(MainWindow& main, Station& station)
{
    // Holds both objects by reference and is kept by the key and menu registrations, so they must
    // outlive those. The empty initials select the station's own person.
    const auto show = [&main, &station] { ShowTimeClock(main, station, QString()); };
    main.globalKeys().registerFunctionKey(vk::F2, 0, show);
    main.setMenuAction(QStringLiteral("mnuClckIn"), show);
}

} // namespace wf
