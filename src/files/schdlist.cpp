#include "files/schdlist.h"

#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/records.h"
#include "core/text.h"
#include "platform/clock.h"


namespace wf {

QByteArray SchdListEntry::toRecord() const
{
    RecordWriter writer;
    writer.int32(InvoiceNumber)
        .fixedText(Name, NameWidth)
        .fixedText(Telephone, TelephoneWidth)
        .fixedText(City, CityWidth)
        .fixedText(AppointmentText, AppointmentWidth)
        .fixedText(Tech, TechWidth)
        .fixedText(DefiniteOrTentative, 1)
        .fixedText(GridPage, GridPageWidth)
        .fixedText(GridColumn, GridColumnWidth)
        .fixedText(GridRow, GridRowWidth)
        .fixedText(Status, 1)
        .int16(Zone)
        .int16(Department)
        .int16(JobCount)
        .bytes(Spare.left(SpareWidth))
        .padTo(Length);
    return writer.data();
}

SchdListEntry SchdListEntry::fromRecord(const QByteArray& record)
{
    RecordReader reader(record);
    SchdListEntry entry;
    entry.InvoiceNumber = reader.int32();
    entry.Name = reader.fixedText(NameWidth);
    entry.Telephone = reader.fixedText(TelephoneWidth);
    entry.City = reader.fixedText(CityWidth);
    entry.AppointmentText = reader.fixedText(AppointmentWidth);
    entry.Tech = reader.fixedText(TechWidth);
    entry.DefiniteOrTentative = reader.fixedText(1);
    entry.GridPage = reader.fixedText(GridPageWidth);
    entry.GridColumn = reader.fixedText(GridColumnWidth);
    entry.GridRow = reader.fixedText(GridRowWidth);
    entry.Status = reader.fixedText(1);
    entry.Zone = reader.int16();
    entry.Department = reader.int16();
    entry.JobCount = reader.int16();
    entry.Spare = reader.bytes(SpareWidth);
    return entry;
}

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
    if (!day.isValid())
        day = QDate(1990, 1, 1);
    const AppointmentHours hours = GetAppointmentHours(appointmentText);
    const double from = hours.from;
    const double to = hours.to.value_or(from);
    return 400.0 * day.year() + 32.0 * day.month() + day.day() + ((from + to) / 2.0) / 20.0;
}

QString JoinGridReference(const QString& page, const QString& middle, const QString& last)
{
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
