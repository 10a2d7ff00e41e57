#pragma once

#include "files/callsheetfile.h"
#include "shell/timerjobs.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace wf {

class ProgramClock;
class Station;

// ---- Hibernation options ------------------------------------------------------------
// Options 1 to 10 of the hibernation dialog; option 10 is a wake-up time typed by
// the user. Code "0" is a sheet without hibernation.
constexpr int HibernateOptionCount = 10;
constexpr int TypedTimeOption = 10;

// The code an option stores ("1" to "9", "T" for option 10); empty for any other number.
QString HibernateOptionCode(int option);
// The option of a stored code (1 to 10), or 0 for "0" and any other code.
int HibernateOptionOfCode(const QString& code);
// The alarm period an option shows ("5 Minutes" .. "3 Hours"); empty for any other number.
QString HibernateAlarmText(int option);
// The wake-up time of options 1 to 9 chosen at `now`: 10 minutes to 24 hours from
// now, or 7:00 am one, two, three or seven days after today. Invalid for option 10.
QDateTime HibernateWakeUpTime(int option, const QDateTime& now);

// The alarm period in minutes of a code, as its option shows it; 120 for "0" and
// for any code the options do not give.
qint16 GetAlarmPeriodMinutes(const QString& code);
// The period of the WipAlert notices, whatever their code.
constexpr qint16 NoticeAlarmMinutes = 720;
// True for the WipAlert notices: a customer name beginning "WipAlert:" or
// "WIPALERT/SUPERVISOR", compared without regard to case.
bool IsWipAlertNotice(const QString& customerName);
// The alarm period of a Current sheet: 720 minutes for a WipAlert notice, else
// the period of its code.
qint16 AlarmPeriodOf(const CallsheetRecord& sheet);

// A wake-up time as the dialog shows it: "Fri 12/18/26 9:00 am".
QString WakeUpText(const QDateTime& moment);
QString WakeUpText(double storedDate);
// A typed wake-up time: read as it stands, or else without its first four
// characters (a leading weekday and its blank). Nothing when neither is a date and
// time; `accepted` is then unchanged, else the text that was read.
std::optional<double> ReadWakeUpText(const QString& text, const ProgramClock& clock, QString* accepted = nullptr);

// ---- The alarm scan -----------------------------------------------------------------

// What one look at the call sheet file found for a desk: the counts for the main
// window's caption (the sleeping sheets due to wake are not in them yet) and the
// slots of the desk's sleeping sheets whose wake-up time has passed, in slot order.
struct CallsheetAlarmScan {
    CallsheetAlarmCounts counts;
    std::vector<int> dueToWake;
};

// True when a moment (a stored date) lies before the current second of `now`.
bool IsPastMoment(double storedDate, const QDateTime& now);

// Looks at every slot of the call sheet file's bytes (a shorter last slot too):
// the Current sheets of `desk` are past due when their period has run out since
// their WakeUpDate, else they need attention; its sleeping sheets are due to wake
// when their WakeUpDate has passed. Other desks and other statuses are not looked at.
CallsheetAlarmScan ScanCallsheetAlarms(const QByteArray& fileBytes, qint16 desk, const QDateTime& now);

// The 12 bytes a woken sheet's slot begins with: option "0", the wake-up date kept,
// the desk and status "1".
QByteArray WokenSheetHead(double wakeUpDate, qint16 desk);

// Wakes the sleeping sheets of those slots in the call sheet file, which this
// station holds open: under the file's exclusive write section (one attempt; a
// busy file wakes nothing now), each slot's first 12 bytes are read again and
// rewritten with WokenSheetHead only when they still hold a sleeping sheet of
// `desk` whose wake-up time has passed; nothing else of the slot is written.
// Returns the slots woken with their wake-up dates.
struct WokenCallsheet {
    int slot = 0;
    double wakeUpDate = 0;
};
std::vector<WokenCallsheet> WakeCallsheets(Station& station, const std::vector<int>& wakeSlots, qint16 desk,
                                           const QDateTime& now);

// The whole check of a desk's call sheets: opens the call sheet file unlocked with
// one attempt (a file busy elsewhere, or already open at this station for a load or
// a save, skips the check), reads it whole as it stands, counts and wakes. A lost
// connection (errors 52 and 75) beeps and starts again, at most three times; any
// other failure beeps and ends the check. `counts` is replaced only by a check
// that ran to the end, the woken sheets counted as needing attention. Returns
// false when the check was skipped or gave up; `woken` then holds what was woken
// all the same. Without `wake` the check only counts: the sheets due to wake sleep
// on until a check that wakes them.
bool CheckCallsheetAlarms(Station& station, qint16 desk, CallsheetAlarmCounts& counts,
                          std::vector<WokenCallsheet>& woken, bool wake = true);

} // namespace wf
