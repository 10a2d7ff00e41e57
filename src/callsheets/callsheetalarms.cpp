/*
 * Finds the call sheets of one desk whose alarm period has run out or whose sleep is over, and
 * turns the sleeping ones back into Current sheets in the file. CheckCallsheetAlarms opens the
 * call sheet file, reads it whole and gives the bytes to ScanCallsheetAlarms, which only looks;
 * the slots that are due go on to WakeCallsheets, which reads each again under the exclusive lock
 * before it writes. The other functions turn hibernation options into codes, periods and wake-up
 * times. Moments are compared in whole seconds, because a stored date is a fraction of days in a
 * double.
 */
#include "callsheets/callsheetalarms.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/sound.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <cmath>

namespace wf {

namespace {

namespace cs = callsheetfile;

// Bytes of the four fixed fields the wake-up rewrite replaces.
constexpr int WakeHeadLength = 12;
// Counts the restarts, not the attempts: a connection that stays lost is tried four times before
// the check gives up.
constexpr int ScanRestarts = 3;
constexpr qint64 SecondsPerDay = 86400;

// A row's index is its option number less one, so the rows must keep their order. alarmText and
// alarmMinutes state the same period twice and have to be changed together.
struct HibernateOptionRow {
    const char* code;
    const char* alarmText;
    qint16 alarmMinutes;
};

// Options 1 to 10.
constexpr HibernateOptionRow HibernateOptionRows[HibernateOptionCount] = {
    {"1", "5 Minutes", 5},  {"2", "30 Minutes", 30}, {"3", "1 Hour", 60},   {"4", "2 Hours", 120},
    {"5", "2 Hours", 120},  {"6", "3 Hours", 180},   {"7", "3 Hours", 180}, {"8", "3 Hours", 180},
    {"9", "3 Hours", 180},  {"T", "1 Hour", 60},
};
constexpr qint16 DefaultAlarmMinutes = 120;

const QString WakeUpPicture = QStringLiteral("ddd m/d/yy h:mm am/pm");

// A stored date to the second.
qint64 storedSeconds(double storedDate)
{
    // Rounds instead of cutting off: 9:05 am is 32700 / 86400 of a day, and if the product comes
    // out just under 32700, a cut would give 32699.
    return std::llround(storedDate * double(SecondsPerDay));
}

qint64 currentSecond(const QDateTime& now)
{
    // The milliseconds go before the conversion; otherwise 10:00:00.700 would be rounded up to
    // 10:00:01 and moments would pass a second early.
    return storedSeconds(toStoredDate(now.addMSecs(-now.time().msec())));
}

// The four fixed fields of a slot's first bytes.
struct SheetHead {
    // In slot order: option at byte 0, wake-up date at 1 to 8, desk at 9 and 10, status at 11.
    QString option;
    double wakeUpDate = 0;
    qint16 desk = 0;
    QString status;
};

// The first four fields of the slot's layout, which waking rewrites alone.
constexpr auto SheetHeadFields = [] {
    using namespace fields;
    return layout<SheetHead>(text(&SheetHead::option, 1), date(&SheetHead::wakeUpDate), int16(&SheetHead::desk),
                             text(&SheetHead::status, 1));
}();
// WakeCallsheets reads WakeHeadLength bytes and writes back what this layout encodes; if the two
// differed, a wake-up would run into the next field or leave a part of this one old.
static_assert(SheetHeadFields.bytes() == WakeHeadLength);

SheetHead readSheetHead(const QByteArray& bytes)
{
    return SheetHeadFields.decode(bytes);
}

// Status "2" is a sleeping sheet. Used by the scan and again under the lock, so both judge by the
// same rule.
bool isSleepingDue(const SheetHead& head, qint16 desk, const QDateTime& now)
{
    return head.desk == desk && head.status == QLatin1String("2") && IsPastMoment(head.wakeUpDate, now);
}

// The errors after which CheckCallsheetAlarms starts over, DeviceUnavailable among them; any other
// error ends the check at once.
bool isLostConnection(const FileError& e)
{
    return e.number() == err::BadFileNameOrNumber || e.number() == err::PathFileAccessError ||
                            e.number() == err::DeviceUnavailable;
}

// Every failure of the check beeps and lets waiting events run.
void noteScanFailure()
{
    Sound::Beep();
    QCoreApplication::processEvents();
}

// Made only after this check has opened the file itself, so it does not close another user's open.
// When an error is thrown it runs before the handler, so the file is closed again before events
// are let through and before a restart tests isOpen. The close error is swallowed because an
// exception leaving a destructor would end the program.
struct OwnCallsheetOpen {
    Catalogue& files;
    ~OwnCallsheetOpen()
    {
        try {
            files.CloseCallsheetFile();
        } catch (const FileError&) {
            // The number is free all the same.
        }
    }
};

} // namespace

QString HibernateOptionCode(int option)
{
    if (option < 1 || option > HibernateOptionCount)
        return QString();
    return QString::fromLatin1(HibernateOptionRows[option - 1].code);
}

int HibernateOptionOfCode(const QString& code)
{
    const QString trimmed = code.trimmed();
    for (int i = 0; i < HibernateOptionCount; ++i)
        if (trimmed.compare(QLatin1String(HibernateOptionRows[i].code), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QString HibernateAlarmText(int option)
{
    if (option < 1 || option > HibernateOptionCount)
        return QString();
    return QString::fromLatin1(HibernateOptionRows[option - 1].alarmText);
}

// The 7:00 am options count from today's date whatever the hour: option 6 chosen at 1:00 am gives
// 7:00 am of the next day, 30 hours on. Option 5 moves the date and keeps the clock time, while
// options 1 to 4 add elapsed seconds.
QDateTime HibernateWakeUpTime(int option, const QDateTime& now)
{
    const QTime sevenAm(7, 0);
    switch (option) {
    case 1: return now.addSecs(10 * 60);
    case 2: return now.addSecs(60 * 60);
    case 3: return now.addSecs(2 * 60 * 60);
    case 4: return now.addSecs(4 * 60 * 60);
    case 5: return now.addDays(1);
    case 6: return QDateTime(now.date().addDays(1), sevenAm, now.timeZone());
    case 7: return QDateTime(now.date().addDays(2), sevenAm, now.timeZone());
    case 8: return QDateTime(now.date().addDays(3), sevenAm, now.timeZone());
    case 9: return QDateTime(now.date().addDays(7), sevenAm, now.timeZone());
    default: return QDateTime();
    }
}

qint16 GetAlarmPeriodMinutes(const QString& code)
{
    const int option = HibernateOptionOfCode(code);
    return option == 0 ? DefaultAlarmMinutes : HibernateOptionRows[option - 1].alarmMinutes;
}

bool IsWipAlertNotice(const QString& customerName)
{
    return customerName.startsWith(QLatin1String("WipAlert:"), Qt::CaseInsensitive)
           || customerName.startsWith(QLatin1String("WIPALERT/SUPERVISOR"), Qt::CaseInsensitive);
}

qint16 AlarmPeriodOf(const CallsheetRecord& sheet)
{
    return IsWipAlertNotice(sheet.CustomerName) ? NoticeAlarmMinutes : GetAlarmPeriodMinutes(sheet.HibernateOption);
}

QString WakeUpText(const QDateTime& moment)
{
    return FormatDate(moment, WakeUpPicture);
}

QString WakeUpText(double storedDate)
{
    return FormatDate(storedDate, WakeUpPicture);
}

std::optional<double> ReadWakeUpText(const QString& text, const ProgramClock& clock, QString* accepted)
{
    QString candidate = text;
    std::optional<double> read = ReadDateText(candidate, clock);
    if (!read) {
        // Starts again from the text as typed: "Fri 12/18/26 9:00 am" becomes "12/18/26 9:00 am".
        candidate = RemoveFirstFourChars(text);
        read = ReadDateText(candidate, clock);
    }
    if (read && accepted)
        *accepted = candidate;
    return read;
}

bool IsPastMoment(double storedDate, const QDateTime& now)
{
    return storedSeconds(storedDate) < currentSecond(now);
}

CallsheetAlarmScan ScanCallsheetAlarms(const QByteArray& fileBytes, qint16 desk, const QDateTime& now)
{
    CallsheetAlarmScan scan;
    CallsheetAlarmCounts& counts = scan.counts;
    const int slotCount = CountCallsheetSlots(fileBytes.size());
    for (int n = 1; n <= slotCount; ++n) {
        // Slot positions count from 1 as file positions do, while mid counts from 0. At the end of
        // the file mid gives a shorter slot, which is still used if its fixed fields are there.
        const QByteArray slot = fileBytes.mid(CallsheetSlotPosition(n) - 1, cs::SlotLength);
        if (slot.size() < WakeHeadLength)
            continue;
        const SheetHead head = readSheetHead(slot);
        if (head.desk != desk)
            continue;
        if (head.status == QLatin1String("1")) {
            // Only the name is needed past the fixed fields; a damaged slot keeps the
            // fields it could read.
            CallsheetRecord sheet;
            DecodeCallsheetRecord(slot, sheet);
            // A sheet dated 9:00:00 with code "2" has 30 minutes: at 9:30:00 it still needs
            // attention, from 9:30:01 it is overdue.
            const qint64 due = storedSeconds(head.wakeUpDate) + qint64(AlarmPeriodOf(sheet)) * 60;
            if (due < currentSecond(now)) {
                ++counts.OverdueCallsheetCount;
                // The count has already gone up, so the first number lands at index 1 and index 0
                // is left alone. Once the array is full the count goes on rising without its
                // number being kept.
                if (counts.OverdueCallsheetCount < qint16(counts.OverdueCallsheetNumbers.size()))
                    counts.OverdueCallsheetNumbers[size_t(counts.OverdueCallsheetCount)] = qint16(n);
            } else {
                ++counts.AttentionCallsheetCount;
            }
        } else if (isSleepingDue(head, desk, now)) {
            scan.dueToWake.push_back(n);
        }
    }
    return scan;
}

QByteArray WokenSheetHead(double wakeUpDate, qint16 desk)
{
    // Option "0" gives the woken sheet the default period of 120 minutes, or 720 for a WipAlert
    // notice, counted from the wake-up date kept here.
    return SheetHeadFields.encode(SheetHead{QStringLiteral("0"), wakeUpDate, desk, QStringLiteral("1")});
}

std::vector<WokenCallsheet> WakeCallsheets(Station& station, const std::vector<int>& wakeSlots, qint16 desk,
                                           const QDateTime& now)
{
    std::vector<WokenCallsheet> woken;
    // With nothing to wake, the lock is not taken and other stations are not held up.
    if (wakeSlots.empty())
        return woken;
    Catalogue& files = station.catalogue;
    std::optional<ExclusiveWriteSection> section =
        ExclusiveWriteSection::tryTake(station, files.pathOf(cs::FileNumber));
    if (!section)
        return woken;
    for (const int n : wakeSlots) {
        // Read again under the lock: another station may have saved or woken the
        // sheet since the scan read it, and its save is not written over.
        const QByteArray bytes = files.getBytes(cs::FileNumber, CallsheetSlotPosition(n), WakeHeadLength);
        if (bytes.size() < WakeHeadLength)
            continue;
        const SheetHead head = readSheetHead(bytes);
        if (!isSleepingDue(head, desk, now))
            continue;
        files.putBytes(cs::FileNumber, CallsheetSlotPosition(n), WokenSheetHead(head.wakeUpDate, desk));
        woken.push_back({n, head.wakeUpDate});
    }
    return woken;
}

bool CheckCallsheetAlarms(Station& station, qint16 desk, CallsheetAlarmCounts& counts,
                          std::vector<WokenCallsheet>& woken, bool wake)
{
    Catalogue& files = station.catalogue;
    for (int restarts = 0;; ++restarts) {
        // Open here already: a page load or a save is under way; the next check counts.
        if (files.isOpen(cs::FileNumber) || files.tryOpenGroup(OpenGroup::Callsheet, false) != 0)
            return false;
        try {
            OwnCallsheetOpen open{files};
            const qint64 length = files.lengthOf(cs::FileNumber);
            // Stops an oversized file before its length is narrowed to int and read in one block.
            if (length > qint64(cs::SlotLength) * cs::MaxSlots)
                throw FileError(err::BadRecordNumber, station.paths.CllShtFlPath);
            const QByteArray bytes = files.getBytes(cs::FileNumber, 1, int(length));
            // One moment serves both the scan and the waking, so a sheet found due cannot be
            // judged by another time under the lock.
            const QDateTime now = station.env.clock->now();
            CallsheetAlarmScan scan = ScanCallsheetAlarms(bytes, desk, now);
            const std::vector<WokenCallsheet> wokenNow =
                wake ? WakeCallsheets(station, scan.dueToWake, desk, now) : std::vector<WokenCallsheet>{};
            woken.insert(woken.end(), wokenNow.begin(), wokenNow.end());
            // The scan saw these sheets as sleeping and did not count them. They count as needing
            // attention even if their new period has run out as well; the next check finds them
            // Current and judges that.
            scan.counts.AttentionCallsheetCount = qint16(scan.counts.AttentionCallsheetCount + wokenNow.size());
            counts = scan.counts;
            return true;
        } catch (const FileError& e) {
            noteScanFailure();
            if (!isLostConnection(e) || restarts >= ScanRestarts)
                return false;
        }
    }
}

} // namespace wf
