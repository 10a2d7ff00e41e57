/*
 * Converts schedule lines between stored records and a struct, tests their marks, and turns
 * appointment texts and grid parts into a sort value and a joined reference. Record access takes a
 * catalogue and a file number, so the same calls serve different schedule files; opening and
 * locking are left to the caller. File stamps tell a caller whether a file has changed since it
 * last looked.
 */
#include "files/schdlist.h"

#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/text.h"
#include "platform/clock.h"


namespace wf {

namespace {

// Spare is kept byte for byte; a shorter one is written padded with blanks.
constexpr auto SchdListFields = [] {
    using namespace fields;
    using R = SchdListEntry;
    return layout<R>(int32(&R::InvoiceNumber), text(&R::Name, R::NameWidth), text(&R::Telephone, R::TelephoneWidth),
                     text(&R::City, R::CityWidth), text(&R::AppointmentText, R::AppointmentWidth),
                     text(&R::Tech, R::TechWidth), text(&R::DefiniteOrTentative, 1),
                     text(&R::GridPage, R::GridPageWidth), text(&R::GridColumn, R::GridColumnWidth),
                     text(&R::GridRow, R::GridRowWidth), text(&R::Status, 1), int16(&R::Zone), int16(&R::Department),
                     int16(&R::JobCount), bytes(&R::Spare, R::SpareWidth));
}();
static_assert(SchdListFields.bytes() == SchdListEntry::Length);

} // namespace

QByteArray SchdListEntry::toRecord() const
{
    return SchdListFields.encode(*this);
}

SchdListEntry SchdListEntry::fromRecord(const QByteArray& record)
{
    return SchdListFields.decode(record);
}

// Both sides are trimmed, so a blank status matches an empty mark.
bool HasScheduleMark(const SchdListEntry& entry, const QString& mark)
{
    return EqualsNoCase(TrimBlanks(entry.Status), TrimBlanks(mark));
}

bool IsCurrentScheduleLine(const SchdListEntry& entry)
{
    return !HasScheduleMark(entry, schdmark::Waiting) && !HasScheduleMark(entry, schdmark::Deleted);
}

double DtTmVal(const QString& appointmentText, const ProgramClock& clock)
{
    if (!appointmentText.contains(QLatin1Char(' ')))
        return 0;
    QDate day = ParseDateText(ResolveTypedDate(appointmentText, clock), clock);
    // A date that cannot be read counts as 1 January 1990, giving 796033 plus the hours, so the
    // line still sorts after those valued 0.
    if (!day.isValid())
        day = QDate(1990, 1, 1);
    const AppointmentHours hours = GetAppointmentHours(appointmentText);
    const double from = hours.from;
    const double to = hours.to.value_or(from);
    // 15 March 1999 from 9 to 11 gives 799600 + 96 + 15 + 10 / 20 = 799711.5. Dates keep their
    // order across a year's end: 31 December adds 415 to its year's base, the next 1 January 433.
    // A midpoint below 20 stays within its day.
    return 400.0 * day.year() + 32.0 * day.month() + day.day() + ((from + to) / 2.0) / 20.0;
}

QString JoinGridReference(const QString& page, const QString& middle, const QString& last)
{
    // With "*" in the middle two characters are enough: "12", "*" and a blank give "12*", but a
    // lone "*" gives nothing. Other references need three, so "1", "B" and a blank give nothing.
    if (TrimBlanks(middle) == QLatin1String("*")) {
        const QString text = TrimBlanks(page) + QLatin1Char('*') + TrimBlanks(last);
        return text.size() < 2 ? QString() : text;
    }
    const QString text = TrimBlanks(page) + TrimBlanks(middle) + TrimBlanks(last);
    return text.size() < 3 ? QString() : text;
}

qint64 ScheduleRecordCount(const Catalogue& files, int fileNumber)
{
    return files.recordCount(fileNumber);
}

SchdListEntry ReadScheduleRecord(const Catalogue& files, int fileNumber, qint64 recordNumber)
{
    return SchdListEntry::fromRecord(files.getRecord(fileNumber, recordNumber));
}

void WriteScheduleRecord(Catalogue& files, int fileNumber, qint64 recordNumber, const SchdListEntry& entry)
{
    files.putRecord(fileNumber, recordNumber, entry.toRecord());
}

FileStamp TakeFileStamp(const QString& path)
{
    try {
        // No version and a FileError both give the blank stamp, so a file that stays unreadable
        // counts as unchanged.
        return VersionOfFile(path).value_or(FileStamp{});
    } catch (const FileError&) {
        return {};
    }
}

bool IsFileChangedSince(const QString& path, const FileStamp& remembered)
{
    return TakeFileStamp(path) != remembered;
}

} // namespace wf
