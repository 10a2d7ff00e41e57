#include "stations/stationops.h"

#include "callsheets/callsheetarchiverun.h"
#include "files/callsheetarchive.h"
#include "stations/stationwriters.h"
#include "callsheets/callsheetalarms.h"
#include "files/callsheetfile.h"
#include "callsheets/quickentries.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "platform/cp1252.h"
#include "core/filelock.h"
#include "core/fileset.h"
#include "core/records.h"
#include "core/text.h"
#include "platform/clock.h"
#include "files/blacklist.h"
#include "customers/cstmrdbsbuild.h"
#include "customers/cstmrdbscopy.h"
#include "program/startupchecks.h"
#include "customers/streetmaintenance.h"
#include "customers/streetsortin.h"
#include "files/jobarchive.h"
#include "jobs/jobarchivefind.h"
#include "jobs/jobarchiverun.h"
#include "jobs/jobcreation.h"
#include "jobs/jobcreationchecks.h"
#include "jobs/jobhistory.h"
#include "files/jobrecord.h"
#include "jobs/wipmarking.h"
#include "jobs/techmail.h"
#include "startup/techlogin.h"
#include "jobs/unitdb.h"
#include "jobs/unitentry.h"
#include "jobs/wipreport.h"
#include "jobs/wipreportmoney.h"
#include "platform/clock.h"
#include "files/fundsjournal.h"
#include "journals/arinput.h"
#include "journals/deposits.h"
#include "journals/fundsdivert.h"
#include "journals/fundsitems.h"
#include "journals/salesrecording.h"
#include "files/salesjournal.h"
#include "files/earningsrates.h"
#include "files/timelog.h"
#include "files/partsrequest.h"
#include "parts/partsrequests.h"
#include "inventory/inventorysort.h"
#include "parts/partsordering.h"
#include "parts/partspurge.h"
#include "core/dates.h"
#include "inventory/stockuse.h"
#include "map/dayrosterload.h"
#include "map/dispatchmarks.h"
#include "map/mapinstructions.h"
#include "schedule/appointmentdeletion.h"
#include "schedule/schedulearchive.h"
#include "schedule/schedulelines.h"
#include "schedule/schedulesort.h"
#include "schedule/zoneloads.h"
#include "jobs/partlabels.h"
#include "startup/autoarchive.h"
#include "startup/copyupdates.h"
#include "startup/settingssave.h"
#include "files/stafftables.h"
#include "reports/minisurvey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>

// The finished forms' saved layout.
#include "claims/savedlayout.h"
// The funds journal's partition log.
#include "journals/fundsjournal.h"
// The receivables writer.
#include "core/format.h"
#include "journals/dunning.h"
#include "journals/receivables.h"
// The receivables browser's saves, write-offs and purge.
#include "journals/receivablesbrowser.h"
// The inventory window's receipts, transfers, corrections and voided usages.
#include "inventory/inventorycorrections.h"
#include "inventory/inventoryentries.h"
// The inventory window's in-place edits of units and movements.
#include "inventory/inventoryedits.h"
// The stock catalogue's recording, carry, deletion and Do Sort/Index.
#include "inventory/stockcatalogue.h"
// The funds window's "ReduceArea".
#include "journals/fundsview.h"
// The journal of sales window's correction in place.
#include "journals/salesjournalview.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>

namespace wf::stations {

QString tomorrowsAppointment(Station& station);

namespace {

constexpr int InvLogNumber = 4;

// What the broken paths do in the gap where the lock belongs: a slow share, so that
// another station's write lands between the read and the write.
void brokenGap()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
}

CallsheetRecord newSheet(const QString& tag)
{
    CallsheetRecord sheet;
    sheet.HibernateOption = QStringLiteral("0");
    sheet.Status = QStringLiteral("1");
    sheet.Surveyed = QStringLiteral("0");
    sheet.OriginDesk = QStringLiteral("OF");
    sheet.CustomerName = tag;
    sheet.Appointment = QStringLiteral("v0");
    sheet.MoreInfo = SheetMoreInfo(tag);
    return sheet;
}

// Closes the call sheet file however the operation leaves.
struct CallsheetFileOpen {
    Catalogue& files;
    CallsheetFileOpen(Catalogue& catalogue, bool locked) : files(catalogue) { files.OpenCallsheetFile(locked); }
    ~CallsheetFileOpen()
    {
        try {
            files.CloseCallsheetFile();
        } catch (const FileError&) {
        }
    }
};

QString newCallsheet(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    CallsheetFileOpen open(station.catalogue, true);
    int n = 0;
    if (!WriteCllshtInfo(station, n, newSheet(tag)))
        return {};
    return QStringLiteral("sheet-new %1 %2").arg(n).arg(tag);
}

// An edit of a sheet any station may have: its version (the appointment "v<k>") goes
// up by one and its description becomes the tag, read and written under the lock.
QString editCallsheet(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    CallsheetFileOpen open(station.catalogue, !d.broken);
    const int slotCount = CountCallsheetSlots(station.catalogue.lengthOf(callsheetfile::FileNumber));
    if (slotCount == 0)
        return {};
    int n = 1 + d.below(slotCount);
    CallsheetReadResult read = ReadCallsheetRecord(station, n);
    if (!read.whole()) {
        std::fprintf(stderr, "station %d: call sheet %d reads damaged: %s\n", d.process.index(), n,
                     qPrintable(read.failure));
        return {};
    }
    bool numeric = false;
    const int version = read.record.Appointment.mid(1).toInt(&numeric);
    if (!read.record.Appointment.startsWith(QLatin1Char('v')) || !numeric)
        return {};
    read.record.Appointment = QStringLiteral("v%1").arg(version + 1);
    read.record.Description = tag;
    if (d.broken)
        brokenGap();
    if (!WriteCllshtInfo(station, n, read.record))
        return {};
    return QStringLiteral("sheet-edit %1 %2 %3").arg(n).arg(version + 1).arg(tag);
}

// Puts a sheet to sleep on this station's desk with a wake-up time already past
// (read and written under the lock, as the hibernation dialog's save does), then
// runs the alarm check, which wakes it by rewriting the first 12 bytes of its slot.
QString wakeCallsheet(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const qint16 desk = qint16(d.process.index() + 1);
    {
        CallsheetFileOpen open(station.catalogue, true);
        const int slotCount = CountCallsheetSlots(station.catalogue.lengthOf(callsheetfile::FileNumber));
        if (slotCount == 0)
            return {};
        int n = 1 + d.below(slotCount);
        CallsheetReadResult read = ReadCallsheetRecord(station, n);
        if (!read.whole())
            return {};
        read.record.Status = QStringLiteral("2");
        read.record.HibernateOption = QStringLiteral("1");
        read.record.ActiveDesk = desk;
        read.record.WakeUpDate = toStoredDate(station.env.clock->now().addSecs(-60));
        if (!WriteCllshtInfo(station, n, read.record))
            return {};
    }
    CallsheetAlarmCounts counts;
    std::vector<WokenCallsheet> woken;
    CheckCallsheetAlarms(station, desk, counts, woken);
    return {};
}

// Takes the next invoice number from InvLog as a new job's number is pulled. The
// broken form reads record 1 and writes it back one higher without the section.
QString takeInvoiceNumber(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    if (!d.broken)
        return QStringLiteral("invoice %1").arg(PullInvoiceNumber(station));
    const qint32 number = ReadNextInvoiceNumber(station);
    if (number <= 0)
        return {};
    brokenGap();
    Catalogue& files = station.catalogue;
    files.OpenInvoiceLogFile();
    try {
        RecordWriter record;
        record.int32(number + 1);
        files.putRecord(InvLogNumber, 1, record.data());
    } catch (...) {
        files.CloseInvoiceLogFile();
        throw;
    }
    files.CloseInvoiceLogFile();
    return QStringLiteral("invoice %1").arg(number);
}

QString addHistoryLine(StationDriver& d, const QString& tag)
{
    const qint32 job = d.randomJob();
    if (AddJobHistoryEntry(d.process.station(), job, tag, -1, false, QString()) != HistoryEntryResult::Written)
        return {};
    return QStringLiteral("history %1 %2").arg(job).arg(tag);
}

// The JobsCurrent window's save: a field and a history line edited on the job the
// window holds. Half the time the window keeps the job after saving, so that its next
// save meets other stations' saves and merges with them.
QString saveLoadedJob(StationDriver& d, const QString& tag)
{
    LoadedJob& job = d.loaded;
    if (job.RcrdNmbr == 0) {
        job.RcrdCount = d.jobSlots;
        job.RcrdNmbr = 1 + d.below(int(d.jobSlots));
        if (!job.LoadRecord()) {
            job.RcrdNmbr = 0;
            return {};
        }
    }
    job.Job.Description = tag;
    job.Job.History += QStringLiteral("\r\n") + d.process.initials() + QStringLiteral(": ") + tag;
    job.RcrdChngd = true;
    const LoadedJob::SaveResult result = job.RecordChanges();
    const qint32 invoice = job.Job.InvoiceNumber;
    if (result == LoadedJob::SaveResult::Refused || d.below(2) == 0)
        job.RcrdNmbr = 0;
    if (result == LoadedJob::SaveResult::Refused)
        return {};
    return QStringLiteral("jobsave %1 %2").arg(invoice).arg(tag);
}

// A post-dispatch report's visit line: a new line of the loaded job's history (the
// call-in line it may replace is never a tagged one), saved as the window saves it.
QString appendReportLine(StationDriver& d, const QString& tag)
{
    LoadedJob& job = d.loaded;
    job.RcrdCount = d.jobSlots;
    job.RcrdNmbr = 1 + d.below(int(d.jobSlots));
    if (!job.LoadRecord()) {
        job.RcrdNmbr = 0;
        return {};
    }
    const QString saved = job.Job.History;
    job.Job.History = WithVisitLine(saved, saved, d.process.initials() + QStringLiteral(": rspndd on ") + tag);
    job.RcrdChngd = true;
    const LoadedJob::SaveResult result = job.RecordChanges();
    const qint32 invoice = job.Job.InvoiceNumber;
    job.RcrdNmbr = 0;
    if (result == LoadedJob::SaveResult::Refused)
        return {};
    return QStringLiteral("jobsave %1 %2").arg(invoice).arg(tag);
}

const QStringList UnitTypes = {QStringLiteral("WASHER"), QStringLiteral("DRYER"), QStringLiteral("RANGE"),
                               QStringLiteral("REFRIGERATOR")};
const QStringList UnitMakes = {QStringLiteral("MAYTAG"), QStringLiteral("WHIRLPOOL"), QStringLiteral("AMANA")};

QString addUnit(StationDriver& d, const QString& tag)
{
    UnitInfoDatabase db(d.process.station());
    if (!db.OpenUnitInfoDatabase())
        return {};
    const AddedUnit added =
        db.AddUnitInfoEntry(d.randomJob(), UnitTypes[d.below(int(UnitTypes.size()))],
                            UnitMakes[d.below(int(UnitMakes.size()))], QStringLiteral("M-") + tag, tag, QString(),
                            QStringLiteral("Dealer %1").arg(d.below(5)), QStringLiteral("3/14/2019"));
    db.CloseUnitInfoDatabase();
    if (added.unitID == 0 || added.alreadyOnFile)
        return {};
    return QStringLiteral("unit-add %1").arg(tag);
}

QString addPseudoSerialUnit(StationDriver& d, const QString& tag)
{
    UnitInfoDatabase db(d.process.station());
    if (!db.OpenUnitInfoDatabase())
        return {};
    UnitRecord unit;
    unit.ModelNumber = QStringLiteral("M-") + tag;
    unit.OtherNumber = tag;
    AddUnitWithPseudoSerial(db, unit);
    db.CloseUnitInfoDatabase();
    return QStringLiteral("unit-add %1").arg(unit.SerialNumber);
}

QString editUnit(StationDriver& d, const QString& tag)
{
    UnitInfoDatabase db(d.process.station());
    if (!db.OpenUnitInfoDatabase())
        return {};
    const int count = db.unitCount();
    std::optional<UnitRecord> unit = count > 0 ? db.unitAt(d.below(count)) : std::nullopt;
    if (!unit)
        return {};
    unit->OtherNumber = tag;
    const bool written = db.updateUnit(*unit);
    db.CloseUnitInfoDatabase();
    if (!written)
        return {};
    return QStringLiteral("unit-edit %1 %2").arg(unit->SerialNumber, tag);
}

// The station's check of the unit database and the refresh of its kept copy.
QString keepUnitCopy(StationDriver& d, const QString& tag)
{
    UnitInfoDatabase db(d.process.station());
    const UnitInfoDatabase::CopyUpkeep outcome = db.CheckAndKeepCopy();
    if (outcome != UnitInfoDatabase::CopyUpkeep::Refreshed && outcome != UnitInfoDatabase::CopyUpkeep::Unchanged)
        return {};
    return QStringLiteral("unit-copy %1").arg(tag);
}

// The broken whole-file save: the file emptied and written in two halves in place.
void writeInPlace(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(75, path);
    const qsizetype half = content.size() / 2;
    file.write(content.left(half));
    file.flush();
    brokenGap();
    file.write(content.mid(half));
}

QString saveNetSettings(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (d.broken)
        writeInPlace(station.paths.NetSttngPath, NetSettingsText(NetEntriesFor(), NetValuesFor(tag)));
    else
        WriteNetSettings(station, NetEntriesFor(), NetValuesFor(tag));
    return QStringLiteral("net %1").arg(tag);
}

QString saveLocalSettings(StationDriver& d, const QString& tag)
{
    LocalFormValues form{LocalDriveAsShown(), LocalStationName(), LocalValuesFor(tag)};
    if (!WriteLocalValues(d.process.station(), form))
        return {};
    return QStringLiteral("local %1").arg(tag);
}

// A job created from a call sheet: its number pulled, its record appended, its
// department assigned and its P.O. number (the tag) listed; every other one with a
// schedule line, named "SL " + tag with the tag as telephone as added lines are. The
// customer name begins with the tag; the department is one of JobDepartments().
QString createJob(StationDriver& d, const QString& tag)
{
    NewJob job;
    if (d.below(2) == 0) {
        job.ScheduleWanted = true;
        job.Schedule.Name = QStringLiteral("SL ") + tag;
        job.Schedule.Telephone = tag;
        job.Schedule.AppointmentText = tomorrowsAppointment(d.process.station());
    }
    job.Boxes[0] = tag + QStringLiteral("           PO# ") + tag;
    job.Boxes[13] = QStringLiteral("Created by the station driver");
    job.Desk = d.process.initials();
    job.Dept = JobDepartments()[d.below(int(JobDepartments().size()))];
    const JobCreationOutcome outcome = CreateNewJobRecords(d.process.station(), job, true, true, {});
    if (!outcome.jobRecord)
        return {};
    return QStringLiteral("jobnew %1 %2 %3").arg(job.invoiceNumber()).arg(tag, job.Dept);
}

// A job given a typed number below the last job's, which goes in its place with the
// later jobs one slot up; every other one with a schedule line, as job creation names
// them. Every other number is one a set-up job holds (or held before it was archived or
// renumbered). A number another job holds is refused with nothing of the job left
// standing: acknowledged as refused when nothing stands, so the verifier finds no line
// of it.
QString createTypedJob(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const qint32 next = ReadNextInvoiceNumber(station);
    if (next <= FirstJobInvoice)
        return {};
    NewJob job;
    const qint32 typed = d.below(2) == 0 ? d.randomJob() : FirstJobInvoice + d.below(int(next - FirstJobInvoice));
    job.InvNmbr = QString::number(typed);
    if (d.below(2) == 0) {
        job.ScheduleWanted = true;
        job.Schedule.Name = QStringLiteral("SL ") + tag;
        job.Schedule.Telephone = tag;
        job.Schedule.AppointmentText = tomorrowsAppointment(station);
    }
    job.Boxes[0] = tag + QStringLiteral("           PO# ") + tag;
    job.Desk = d.process.initials();
    job.Dept = JobDepartments()[d.below(int(JobDepartments().size()))];
    const JobCreationOutcome outcome = CreateNewJobRecords(station, job, false, true, {});
    if (!outcome.jobRecord)
        return outcome.scheduleEntry ? QString() : QStringLiteral("jobrefused %1").arg(tag);
    return QStringLiteral("jobtyped %1 %2 %3").arg(job.invoiceNumber()).arg(tag, job.Dept);
}

QString countJobCreated(StationDriver& d, const QString&)
{
    CountJobCreated(d.process.station());
    return QStringLiteral("jobcount");
}

// Problem-customer advisories: each added under its tag as name and notes; an edit
// appends its tag to the notes of the record it read, a deletion removes it, both
// only while the record still holds what was read.
QString addAdvisory(StationDriver& d, const QString& tag)
{
    BlackListRecord r;
    r.Nm = QStringLiteral("ADV ") + tag;
    r.Notes = r.Nm;
    r.Status = qint16(d.below(4));
    AppendBlackListRecord(d.process.station(), r);
    return QStringLiteral("advisory-add %1").arg(r.Nm.mid(4));
}

// An advisory of the file as it stands, picked at random; not found when there is none.
BlackListRead randomAdvisory(StationDriver& d)
{
    const qint64 count = BlackListCount(d.process.station());
    return ReadBlackListRecord(d.process.station(), count == 0 ? -1 : 1 + d.below(int(count)));
}

QString editAdvisory(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const BlackListRead read = randomAdvisory(d);
    if (!read.found())
        return {};
    BlackListRecord r = BlackListRecord::fromRecord(read.bytes);
    r.Notes = TrimBlanks(r.Notes) + QLatin1Char(' ') + tag;
    if (r.Notes.size() > BlackListRecord::NotesWidth)
        r.Notes = TrimBlanks(r.Nm) + QLatin1Char(' ') + tag;
    if (!RewriteBlackListRecord(station, read.number, read.bytes, r))
        return {};
    return QStringLiteral("advisory-edit %1 %2").arg(TrimBlanks(r.Nm).mid(4), tag);
}

QString deleteAdvisory(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const BlackListRead read = randomAdvisory(d);
    if (!read.found())
        return {};
    const QString name = TrimBlanks(BlackListRecord::fromRecord(read.bytes).Nm);
    // A kill between the deletion and its log line must not read as a lost advisory:
    // the advisory about to be deleted is noted first, synced.
    AppendNote(AdvisoryDeletionIntentPath(station.folders.NetDataFolder, d.process.index()), name.mid(4));
    if (!DeleteBlackListRecord(station, read.number, read.bytes))
        return {};
    return QStringLiteral("advisory-delete %1").arg(name.mid(4));
}

// This station's customer database: a full build from the shared job files and
// advisories, an update after archiving, and a copy of its five files to the other
// stations, each of which replaces a whole set of five.
QString buildCstmrDbase(StationDriver& d, const QString&)
{
    if (!MakeNewCstmrDbaseIndex(d.process.station()))
        return {};
    return QStringLiteral("cstmrdbs-build");
}

QString updateCstmrDbase(StationDriver& d, const QString&)
{
    bool failed = false;
    UpdateCustomerDbaseAfterArchive(d.process.station(), failed);
    return failed ? QString() : QStringLiteral("cstmrdbs-update");
}

// The other stations of the work folder are mounted as G:, H: ... and their local
// settings' station name is listed for the copy, so every station that has saved its
// local settings is a target.
// Mounts the other stations' local roots as G:, H: ...; gives their folders.
QStringList mountOtherStations(Station& station)
{
    const QDir work = QFileInfo(QFileInfo(station.config.fixedLocalRoot).absolutePath()).absoluteDir();
    const QString own = QFileInfo(QFileInfo(station.config.fixedLocalRoot).absolutePath()).fileName();
    QStringList mounted;
    char letter = 'G';
    for (const QString& other : work.entryList({QStringLiteral("station*")}, QDir::Dirs, QDir::Name))
        if (other != own && letter <= 'Z') {
            mounted.append(work.filePath(other) + QStringLiteral("/local"));
            station.config.driveMounts.insert(QStringLiteral("%1:").arg(QChar(QLatin1Char(letter++))),
                                              mounted.constLast());
        }
    return mounted;
}

// The copy of this station's customer database to the other stations' drives, its
// lists and faults as the copy gives them.
void copyCstmrDbaseToOthers(Station& station, QString& successes, QString& failures, QString& errorLog)
{
    mountOtherStations(station);
    const StationList listed = station.stations;
    station.stations.StationCount = 1;
    station.stations.StationNames[1] = LocalStationName();
    CopyCstmrDbaseToStations(station, successes, failures, errorLog, false);
    station.stations = listed;
}

QString copyCstmrDbase(StationDriver& d, const QString&)
{
    QString successes;
    QString failures;
    QString errorLog;
    copyCstmrDbaseToOthers(d.process.station(), successes, failures, errorLog);
    if (!errorLog.isEmpty())
        return {};
    return QStringLiteral("cstmrdbs-copy");
}

// The fetch of the start-up's index check: another station's whole set taken into
// this station's, with this station's customer-database files closed meanwhile.
QString fetchCstmrDbase(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const QStringList others = mountOtherStations(station);
    if (others.isEmpty())
        return {};
    const QString folder = others.at(d.below(int(others.size()))) + QStringLiteral("/CstmrDbs");
    if (!QFileInfo::exists(folder + QStringLiteral("/CstmrDbs")))
        return {};
    station.catalogue.CloseCstmrDbaseFiles();
    int point = 0;
    const auto reopen = qScopeGuard([&station] { station.catalogue.OpenCstmrDbaseFiles(); });
    FetchCstmrDbaseSet(station, folder, {}, point);
    return QStringLiteral("cstmrdbs-fetch");
}

// A quick-entry template named by the tag, its servicer id the tag again, so that a
// record written partly by two writes shows.
QuickEntryRecord quickEntryOf(StationDriver& d, const QString& tag)
{
    QuickEntryRecord record;
    record.CustomerName = tag;
    record.ServicerId = tag;
    if (d.below(3) == 0)
        record.HvcAbbreviation = QStringLiteral("H%1").arg(d.process.index());
    record.ServiceCallAmount = Currency{10000 * qint64(d.below(500))};
    return record;
}

// Adds a template after the last one; the broken form takes the count unlocked.
QString addQuickEntry(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const QuickEntryRecord record = quickEntryOf(d, tag);
    if (!d.broken) {
        const qint64 n = AddQuickEntry(station, record);
        return QStringLiteral("qce-add %1 %2").arg(n).arg(tag);
    }
    Catalogue& files = station.catalogue;
    files.OpenQuickEntriesFile();
    try {
        const qint64 n = files.recordCount(quickentries::FileNumber) + 1;
        brokenGap();
        files.putRecord(quickentries::FileNumber, n, EncodeQuickEntryRecord(record));
        files.CloseQuickEntriesFile();
        return QStringLiteral("qce-add %1 %2").arg(n).arg(tag);
    } catch (...) {
        files.CloseQuickEntriesFile();
        throw;
    }
}

// Moves a template one place, as the list's band does; the broken form rewrites the
// file in place from an unlocked read.
QString moveQuickEntry(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    if (!d.broken) {
        const qint64 count = QuickEntryTemplateCount(station);
        if (count < 2)
            return {};
        const qint64 a = 1 + d.below(int(count - 1));
        if (!SwapQuickEntries(station, a, a + 1))
            return {};
        return QStringLiteral("qce-move %1").arg(a);
    }
    QFile file(station.paths.QCEFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray content = file.readAll();
    file.close();
    const qint64 count = content.size() / QuickEntryRecord::Length;
    if (count < 2)
        return {};
    const qint64 a = d.below(int(count - 1));
    const QByteArray first = content.mid(a * QuickEntryRecord::Length, QuickEntryRecord::Length);
    content.replace(a * QuickEntryRecord::Length, QuickEntryRecord::Length,
                    content.mid((a + 1) * QuickEntryRecord::Length, QuickEntryRecord::Length));
    content.replace((a + 1) * QuickEntryRecord::Length, QuickEntryRecord::Length, first);
    writeInPlace(station.paths.QCEFilePath, content);
    return QStringLiteral("qce-move %1").arg(a + 1);
}

} // namespace

const QStringList& JobDepartments()
{
    static const QStringList names = {QStringLiteral("SERVICE"), QStringLiteral("PARTS"),
                                      QStringLiteral("SALES")};
    return names;
}

// The schedule list's writers. Every line the run adds carries its tag as telephone
// and "SL " + tag as name, so the verifier tells a torn record and finds each line.
QString tomorrowsAppointment(Station& station)
{
    static const char* const days[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    const QDate day = station.env.clock->today().addDays(1);
    return QStringLiteral("%1/%2 %3 8-11").arg(day.month()).arg(day.day()).arg(QLatin1String(days[day.dayOfWeek() - 1]));
}

QString addScheduleLine(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    SchdListEntry line;
    line.Name = QStringLiteral("SL ") + tag;
    line.Telephone = tag;
    line.AppointmentText = tomorrowsAppointment(station);
    // Some lines wait for their report, which the size guard's removal may drop.
    const bool waiting = d.below(4) == 0;
    line.Status = waiting ? schdmark::Waiting : schdmark::Scheduled;
    WriteScheduleLine(station, line, 0, FileStamp{});
    return QStringLiteral("schedule-add %1 %2").arg(tag, waiting ? QStringLiteral("W") : QStringLiteral("C"));
}

// A line of the list as it stands, picked at random, with the stamp it was read under.
std::optional<std::pair<ScheduleLine, FileStamp>> randomScheduleLine(StationDriver& d)
{
    const ScheduleListRead read = ReadScheduleList(d.process.station(), DisplayOption::All, QString());
    if (read.lines.isEmpty())
        return std::nullopt;
    return std::pair{read.lines.at(d.below(int(read.lines.size()))), read.stamp};
}

QString editScheduleLine(StationDriver& d, const QString&)
{
    const auto picked = randomScheduleLine(d);
    if (!picked)
        return {};
    SchdListEntry line = picked->first.entry;
    line.JobCount = qint16(line.JobCount + 1);
    if (WriteScheduleLine(d.process.station(), line, picked->first.RecordNumber, picked->second).listChanged)
        return {};
    return QStringLiteral("schedule-edit %1").arg(TrimBlanks(line.Telephone));
}

QString moveScheduleLine(StationDriver& d, const QString&)
{
    const ScheduleListRead read = ReadScheduleList(d.process.station(), DisplayOption::All, QString());
    if (read.lines.size() < 2)
        return {};
    const int a = d.below(int(read.lines.size() - 1));
    const ScheduleLine& edited = read.lines.at(a);
    if (SwapScheduleLines(d.process.station(), edited.RecordNumber, edited.entry, read.lines.at(a + 1).RecordNumber,
                          read.stamp)
            .listChanged)
        return {};
    return QStringLiteral("schedule-move %1").arg(a + 1);
}

QString guardScheduleSize(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const OversizeRemoval removal = RemoveWaitingScheduleLines(station, TakeFileStamp(station.paths.SchdListPath));
    if (removal.listChanged)
        return {};
    return QStringLiteral("schedule-guard %1").arg(removal.kept);
}

// The schedule archiving run: the run's lines are all for tomorrow, so every one stays
// in the list, which is replaced whole under its lock while other stations append.
QString archiveSchedule(StationDriver& d, const QString&)
{
    const ScheduleArchiveOutcome outcome = ArchiveScheduleList(d.process.station());
    return QStringLiteral("schedule-archive %1 %2").arg(outcome.kept).arg(outcome.archived);
}

// The schedule sort: the list replaced whole in its new order under its lock, while
// other stations append, edit and archive; every line added stays.
QString sortSchedule(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const ScheduleSortOutcome outcome = SortScheduleList(station, TakeFileStamp(station.paths.SchdListPath));
    if (outcome.refused)
        return {};
    return QStringLiteral("schedule-sort %1").arg(outcome.count);
}

// Marks a line deleted; only lines added waiting for their report, which the
// verifier already lets go, so archiving them away loses nothing it counts.
QString deleteScheduleLine(StationDriver& d, const QString&)
{
    const ScheduleListRead read = ReadScheduleList(d.process.station(), DisplayOption::Waiting, QString());
    if (read.lines.isEmpty())
        return {};
    const ScheduleLine& line = read.lines.at(d.below(int(read.lines.size())));
    if (MarkScheduleLineDeleted(d.process.station(), line.RecordNumber, read.stamp).listChanged)
        return {};
    return QStringLiteral("schedule-delete %1").arg(TrimBlanks(line.entry.Telephone));
}

// The end of a post-dispatch report: a line of the list, as chosen for the report,
// checked off in SchdList and in the recent part of SchdList.Arc.
QString checkOffReportedLine(StationDriver& d, const QString&)
{
    const auto picked = randomScheduleLine(d);
    if (!picked)
        return {};
    const SchdListEntry& line = picked->first.entry;
    ReportState state;
    state.RprtInvNmbr = line.InvoiceNumber;
    state.SchdPos = qint32(picked->first.RecordNumber);
    state.SchdKey = line.Tech + LTrimBlanks(line.AppointmentText);
    const CheckOffOutcome outcome = CheckOffDispatch(d.process.station(), state);
    if (outcome.listRecord == 0)
        return {};
    return QStringLiteral("report-checkoff %1").arg(TrimBlanks(line.Telephone));
}

// The dispatch map's writers over tomorrow's lines: a line given another technician
// and written back, or dragged into another technician's list, which moves its record
// in one replacement of the list.
struct MapDay {
    MapGeometry geometry;
    DayRoster roster;
    DayRosterState state;
};

std::unique_ptr<MapDay> loadTomorrowOnMap(Station& station)
{
    auto day = std::make_unique<MapDay>();
    day->state.ShownDate = station.env.clock->today().addDays(1);
    LoadDayFromCurrentList(station, day->geometry, day->roster, day->state);
    return day;
}

const QString MapTechs[] = {QStringLiteral("OF"), QStringLiteral("TS"), QStringLiteral("JB")};

QString assignOnMap(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const std::unique_ptr<MapDay> day = loadTomorrowOnMap(station);
    if (day->roster.RstrQty == 0)
        return {};
    day->roster.entries[1 + d.below(day->roster.RstrQty)].RstrTech = MapTechs[d.below(3)];
    const WriteBack written = WriteListBackToFile(station, day->geometry, day->roster, day->state);
    if (written.failed)
        return {};
    return QStringLiteral("map-assign %1").arg(written.written);
}

QString dragOnMap(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const std::unique_ptr<MapDay> day = loadTomorrowOnMap(station);
    if (day->roster.RstrQty == 0)
        return {};
    const Resequence moved = RewriteWithNewSeqence(station, day->geometry, day->roster, day->state,
                                                   1 + d.below(day->roster.RstrQty), MapTechs[d.below(3)],
                                                   float(d.below(4)) + 0.5f);
    if (!moved.moved)
        return {};
    return QStringLiteral("map-drag %1 %2").arg(moved.OldPos).arg(moved.NewPos);
}

// A dispatch or arrival mark set on a line of tomorrow's: the write-back of the line and,
// for an arrival with immediate reports, the job's history line.
QString markOnMap(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const std::unique_ptr<MapDay> day = loadTomorrowOnMap(station);
    if (day->roster.RstrQty == 0)
        return {};
    const int e = 1 + d.below(day->roster.RstrQty);
    // The driver's schedule lines carry no job number: the picked one stands for one of
    // the jobs, whose history the mark then writes to.
    RosterEntry& entry = day->roster.entries[e];
    if (!entry.RstrIsJob) {
        entry.RstrIsJob = true;
        entry.RstrInv = d.randomJob();
    }
    const MarkToggle toggle = d.below(2) ? MarkToggle::Arrived : MarkToggle::Dispatched;
    // Only the toggles that ask nothing: the driver answers no questions.
    if (MarkToggleTransition(toggle, day->roster.entries[e].RstrMark).question != 0)
        return {};
    day->roster.LnQty = 1;
    day->roster.LnRstr[1] = qint16(e);
    station.net.ImmediatePostActionReports = true;
    const MarkToggleResult r = ToggleMark(station, day->geometry, day->roster, day->state, toggle, 1, {});
    if (!r.changed || r.writeBack.failed)
        return {};
    return QStringLiteral("map-mark %1").arg(r.writeBack.written);
}

// The job archive run over the whole of WipFile: the jobs recorded to the sales journal
// go to the archive and the rest are kept, the file replaced whole under its lock while
// the other stations add lines, save and create jobs, and every one of theirs must be
// in the new file or the archive.
QString archiveJobs(StationDriver& d, const QString& tag)
{
    // A job recorded to the sales journal first, so that the run has one to move.
    setJobRecordedToSales(d, tag);
    bool updateFailed = false;
    const JobArchiveRunOutcome outcome = ArchiveJobRecords(d.process.station(), updateFailed);
    if (!outcome.completed)
        return {};
    return QStringLiteral("job-archive %1 %2").arg(outcome.kept).arg(outcome.archived);
}

// The archive window's save in place: an archived job's description becomes the tag
// where it fits in the room the record occupies, while other stations append to the
// archive and edit other records.
QString editArchivedJob(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    std::optional<ArchivedJobRecord> job;
    qint32 n = 0;
    {
        station.catalogue.OpenJobsCurrentAuxiliaryFiles();
        const qint64 count = ArchivedJobCount(station.catalogue);
        if (count > 0) {
            n = 1 + d.below(int(std::min<qint64>(count, 1 << 20)));
            qint32 k = n;
            job = ReadArchivedJobRecord(station, k);
        }
        station.catalogue.CloseJobsCurrentAuxiliaryFiles();
    }
    if (!job)
        return {};
    std::array<QString, 16> texts;
    for (int i = 0; i < 16; ++i)
        texts[size_t(i)] = job->text(i);
    texts[13] = tag;
    if (SaveArchivedJobInPlace(station, n, job->InvoiceNumber, texts) != ArchiveSaveResult::Written)
        return {};
    return QStringLiteral("arc-edit %1 %2").arg(n).arg(tag);
}

// The broken marking: the jobs read, then written back marked without the lock, so
// what another station writes to them in between is lost.
int markJobsWithoutLock(Station& station, const SalesMarkRange& range)
{
    JobsCurrentReadOpen open(station.catalogue);
    std::vector<std::pair<qint64, JobRecord>> matched;
    for (qint64 slot = 1; slot <= JobRecordCount(station.catalogue); ++slot) {
        const JobRecord job = ReadJobRecord(station.catalogue, slot);
        if (job.Status != RecordedToSalesJournal && JobFallsInSalesMark(job, range))
            matched.emplace_back(slot, job);
    }
    brokenGap();
    for (auto& [slot, job] : matched) {
        job.Status = RecordedToSalesJournal;
        job.History = HistoryWithNewLine(station, job.History, SalesMarkHistoryText());
        WriteJobRecord(station.catalogue, slot, job);
    }
    return int(matched.size());
}

// The bulk marking of the JobsCurrent window over one group of the jobs set up and a
// few of its days: every job of the group made on those days gets status 8 and the
// marking's history line, while the other stations save, renumber and archive jobs.
QString markJobsRecordedToSales(StationDriver& d, const QString&)
{
    const int group = d.below(SetupJobGroups);
    const int first = d.below(SetupJobDays);
    const int last = first + d.below(3);
    const SalesMarkRange range{SetupJobGroupPrefix(group), SetupJobFirstDay().addDays(first),
                               SetupJobFirstDay().addDays(last)};
    const int marked = d.broken ? markJobsWithoutLock(d.process.station(), range)
                                : MarkJobsRecordedToSales(d.process.station(), range);
    return QStringLiteral("salesmark %1 %2 %3 %4").arg(group).arg(first).arg(last).arg(marked);
}

// The invoice-number change of the JobsCurrent window on a job of WipFile as it was
// read, one with room beside it: a number between its neighbours', so the change is
// one the file's order allowed when it was read. The last job only moves down: a
// number above it may be one InvLog has handed to a job being made. The job is named
// in the line by its customer name, which no other operation changes. Now and then the
// clerk types the job's own number, which is no change.
QString renumberJob(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const QByteArray jobs = fileExists(station.paths.WipFilePath) ? readWholeFile(station.paths.WipFilePath) : QByteArray();
    const qint64 count = jobs.size() / JobRecord::Length;
    const auto numberAt = [&jobs](qint64 slot) {
        return qFromLittleEndian<qint32>(jobs.constData() + (slot - 1) * JobRecord::Length);
    };
    if (!d.broken && count > 0 && d.below(8) == 0) {
        const qint64 slot = 1 + d.below(int(count));
        const JobRecord job = JobRecord::fromRecord(jobs.mid((slot - 1) * JobRecord::Length, JobRecord::Length));
        if (!ChangeJobInvoiceNumber(station, slot, job.InvoiceNumber, job.InvoiceNumber).isEmpty())
            return {};
        return QStringLiteral("renumber-same %1 %2").arg(job.InvoiceNumber).arg(TrimBlanks(job.CustomerName).simplified());
    }
    std::vector<std::pair<qint64, std::pair<qint32, qint32>>> roomy;  // slot, numbers it may take
    for (qint64 slot = 1; slot <= count; ++slot) {
        const qint32 low = slot > 1 ? numberAt(slot - 1) + 1 : FirstJobInvoice;
        const qint32 high = slot < count ? numberAt(slot + 1) - 1 : numberAt(slot);
        if (high > low)
            roomy.push_back({slot, {low, high}});
    }
    if (roomy.empty())
        return {};
    const auto& [slot, room] = roomy[size_t(d.below(int(roomy.size())))];
    const JobRecord job = JobRecord::fromRecord(jobs.mid((slot - 1) * JobRecord::Length, JobRecord::Length));
    qint32 wanted = room.first + d.below(room.second - room.first);
    if (wanted >= job.InvoiceNumber)
        ++wanted;
    if (d.broken) {
        // Judged and written without the lock, as the change once was.
        JobsCurrentReadOpen open(station.catalogue);
        if (!InvoiceNumberChangeRefusal(station, slot, wanted).isEmpty())
            return {};
        JobRecord changed = ReadJobRecord(station.catalogue, slot);
        if (changed.InvoiceNumber != job.InvoiceNumber)
            return {};
        brokenGap();
        changed.InvoiceNumber = wanted;
        changed.History =
            HistoryWithNewLine(station, changed.History, NumberChangeHistoryText(job.InvoiceNumber, wanted));
        WriteJobRecord(station.catalogue, slot, changed);
    } else {
        try {
            if (!ChangeJobInvoiceNumber(station, slot, job.InvoiceNumber, wanted).isEmpty())
                return {};
        } catch (const FileSetLeftToFinish&) {
            // The server went away between the renames: the change stands, and the
            // next opening of the job files finishes it.
        }
    }
    // The window then brings the station's index of invoice numbers up to date; when
    // that index is busy the change still stands (the window tells the error).
    try {
        UpdateInvNmbrIndex(station);
    } catch (const FileError&) {
    }
    return QStringLiteral("renumber %1 %2 %3").arg(job.InvoiceNumber).arg(wanted).arg(TrimBlanks(job.CustomerName).simplified());
}

// A zero sale appended to the sales journal, its tag as customer name.
QString appendZeroSale(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (tag.size() > SalesJournalEntry::CustomerNameWidth)
        return {};
    AppendSalesJournalEntry(station, ZeroSaleEntry(station.env.clock->today(), tag, 0));
    return QStringLiteral("sale %1").arg(tag);
}

// A sales entry session of two discount lines recorded as the sales entry window's
// Save records them, their tags as names and the text export on: both appended to
// SlsJrnl, and a row each to SlsJrnl.str.
QString recordSalesSession(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (tag.size() + 1 > SalesJournalEntry::CustomerNameWidth)
        return {};
    const QStringList names = {tag, tag + QLatin1Char('+')};
    QList<SalesSessionLine> lines;
    for (const QString& name : names) {
        SalesSessionLine line;
        line.date = FormatDate(station.env.clock->today(), QStringLiteral("mmddyy"));
        line.technician = QStringLiteral("OF");
        line.customerName = name;
        line.total = Currency::fromDouble(5);
        line.payCode = SalesJournalEntry::Discount;
        lines.append(line);
    }
    const NetSettings kept = station.net;
    station.net.AllowDivergentSalesTax = true;
    station.net.Departmentalize = false;
    const SalesRecordingResult result = RecordSalesEntries(station, lines, {});
    station.net = kept;
    if (result != SalesRecordingResult::Recorded)
        return {};
    return QStringLiteral("sale-session ") + names.join(QLatin1Char(' '));
}

// The journal of sales window's correction of an entry in place, on the zero sales
// above: a click on one of the newest entries reads it, and the k-th correction of an
// entry sets its invoice number, merchandise and labour to k and its total to 2k (a
// tax of 0 typed as divergent rates allow) through the row's own texts, the date,
// technician, name and pay code kept; it is written only while the entry is still as
// the click read it. Noted before the write, so that the verifier's count of an
// entry's corrections lies between those acknowledged and those noted; a torn record
// shows as amounts out of step with its invoice number.
QString correctSale(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const qint64 count = SalesJournalCount(station);
    if (count == 0)
        return {};
    // One of the newest entries, as the office corrects them, so that stations meet on one.
    const SalesEntryAsRead read =
        ReadSalesEntryForCorrection(station, count - d.below(int(std::min<qint64>(count, 8))));
    const QString entryTag = TrimBlanks(read.entry.CustomerName);
    // Only the zero sales (paid at completion): the receivables browser's sales entries
    // carry their tags too, and their own checks.
    if (read.record.isEmpty() || TrimBlanks(read.entry.Technician) != QLatin1String("OF") || !entryTag.contains('.') ||
        read.entry.PayCode != SalesJournalEntry::PaidAtCompletion)
        return {};
    const QString k = QString::number(read.entry.InvoiceNumber + 1);
    SalesEntryTexts texts = SalesEntryBoxTexts(read.entry);
    texts.invoice = k;
    texts.merchandise = k;
    texts.labour = k;
    texts.tax = QStringLiteral("0");
    NetSettings divergent = station.net;
    divergent.AllowDivergentSalesTax = true;
    texts.total = RecomputeSalesTaxAndTotal(texts, divergent).total;
    const SalesEntryFromBoxes corrected = BuildCorrectedSalesEntry(texts, *station.env.clock);
    if (!corrected.entry)
        return {};
    NoteIntent(d, "salefix", entryTag);
    if (SaveSalesJournalCorrection(station, read, *corrected.entry) != SalesCorrection::Written)
        return {};
    return QStringLiteral("sale-fix %1 %2").arg(entryTag, k);
}

// A parts request appended to PrtsRqst, its tag as its notes.
QString appendPartsRequest(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    PartsRequestRecord request;
    request.InvNmbr = partsrequest::NoInvoice;
    request.RqstNmbr = 1;
    request.RqstQty = 1;
    request.RqstDate = toStoredDate(station.env.clock->today());
    request.Tech = QStringLiteral("OF");
    request.RqstStatus = QString::fromLatin1(PartsRequestStatus::Tentative);
    request.Notes = tag;
    AppendPartsRequest(station, request);
    return QStringLiteral("parts-request %1").arg(tag);
}

// The parts requests of one report on a job: up to three parts, the second of two
// units, each added to the set with the set's earlier records renumbered; "set " and
// the tag as their notes. The broken form appends without the section and counts
// back from the end of the file for the earlier records, as if nothing else were
// appended in between.
QString appendPartsRequestSet(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const int parts = 1 + d.below(3);
    PartsRequestRecord request;
    request.InvNmbr = d.randomJob();
    request.RqstDate = toStoredDate(station.env.clock->now());
    request.Tech = QStringLiteral("OF");
    request.RqstStatus = QString::fromLatin1(PartsRequestStatus::Definite);
    request.Notes = QStringLiteral("set ") + tag;
    QList<WrittenPartsRequest> set;
    int records = 0;
    for (int n = 1; n <= parts; ++n) {
        request.RqstNmbr = request.RqstQty = qint16(n);
        const int units = n == 2 ? 2 : 1;
        records += units;
        if (!d.broken) {
            AppendPartsRequestToSet(station, request, units, set);
            continue;
        }
        Catalogue& files = station.catalogue;
        files.OpenPartsCatalogFiles();
        const auto close = qScopeGuard([&files] { files.ClosePartsCatalogFiles(); });
        qint64 last = files.recordCount(partsrequest::PrtsRqst);
        for (int unit = 0; unit < units; ++unit)
            files.putRecord(partsrequest::PrtsRqst, ++last, request.toRecord());
        brokenGap();
        for (int i = 1; i < n; ++i) {
            PartsRequestRecord earlier =
                PartsRequestRecord::fromRecord(files.getRecord(partsrequest::PrtsRqst, last - i));
            ++earlier.RqstQty;
            files.putRecord(partsrequest::PrtsRqst, last - i, earlier.toRecord());
        }
    }
    return QStringLiteral("parts-set %1 %2 %3").arg(tag).arg(parts).arg(records);
}

// A request the parts request window makes for one of a few invoices every station
// adds to ("win " and the tag as its notes): numbered after the invoice's latest
// request and saved with the invoice's earlier requests renumbered, under PrtsRqst's
// section. The broken form numbers it and appends it, then renumbers, without the
// section.
QString saveWindowPartsRequest(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const qint32 invoice = WindowPartsInvoice + d.below(WindowPartsInvoices);
    PartsRequestRecord entry;
    entry.InvNmbr = invoice;
    const std::optional<StoredPartsRequest> latest = LatestRequestOfInvoice(station, invoice);
    entry.RqstNmbr = entry.RqstQty = qint16(latest ? latest->request.RqstQty + 1 : 1);
    entry.RqstDate = toStoredDate(station.env.clock->today());
    entry.Tech = QStringLiteral("OF");
    entry.ItemType = QStringLiteral("Washer");
    entry.Description = QStringLiteral("window request");
    entry.RqstStatus = QString::fromLatin1(PartsRequestStatus::Tentative);
    entry.Notes = QStringLiteral("win ") + tag;
    if (!d.broken) {
        SavePartsRequest(station, {PartsRequestCount(station) + 1, true, 0, 0, 0}, entry);
    } else {
        Catalogue& files = station.catalogue;
        files.OpenPartsCatalogFiles();
        const auto close = qScopeGuard([&files] { files.ClosePartsCatalogFiles(); });
        brokenGap();
        const qint64 count = files.recordCount(partsrequest::PrtsRqst);
        files.putRecord(partsrequest::PrtsRqst, count + 1, entry.toRecord());
        for (qint64 n = 1; n <= count; ++n) {
            PartsRequestRecord earlier = PartsRequestRecord::fromRecord(files.getRecord(partsrequest::PrtsRqst, n));
            if (earlier.InvNmbr != invoice)
                continue;
            earlier.RqstQty = entry.RqstQty;
            files.putRecord(partsrequest::PrtsRqst, n, earlier.toRecord());
        }
    }
    return QStringLiteral("parts-window %1 %2").arg(tag).arg(invoice);
}

// A window request shown and saved again with a new description ("edit " and the tag):
// read by its record number, saved where its invoice and number are found under the
// section, its "n of m" as the file holds it then.
QString editWindowPartsRequest(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const qint32 invoice = WindowPartsInvoice + d.below(WindowPartsInvoices);
    const std::optional<StoredPartsRequest> latest = LatestRequestOfInvoice(station, invoice);
    if (!latest)
        return {};
    const qint16 number = qint16(1 + d.below(latest->request.RqstQty));
    const qint64 record = FindPartsRequest(station, invoice, number);
    if (record == 0)
        return {};
    PartsRequestRecord shown = ReadPartsRequest(station, record);
    const QString target = TrimBlanks(shown.Notes);
    if (!target.startsWith(QLatin1String("win ")))
        return {};
    const ShownPartsRequest as{record, false, shown.InvNmbr, shown.RqstNmbr, shown.RqstQty};
    shown.Description = QStringLiteral("edit ") + tag;
    if (SavePartsRequest(station, as, shown).outcome != PartsRequestSaveResult::Outcome::Written)
        return {};
    return QStringLiteral("parts-edit %1 %2").arg(tag, target.mid(4));
}

// An inquiry/order box appended to PrtsPrcs for a window request's invoice, its tag as
// its notes and a typed-zero price.
QString appendPartsBox(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    PartsProcessRecord box;
    box.InvNmbr = WindowPartsInvoice + d.below(WindowPartsInvoices);
    box.Rqst = QString::fromLatin1(PartsInstruction::PriceAndAvailability);
    box.InqDate = toStoredDate(station.env.clock->now());
    box.Method = QString(QLatin1Char(PartsContactMethod::Fax));
    box.Sold = PseudoVal(QStringLiteral("0"));
    box.Notes = tag;
    AppendPartsProcess(station, box);
    return QStringLiteral("parts-box %1").arg(tag);
}

// A cash receipt appended to the funds journal, its tag as payer's name.
QString appendFundsReceipt(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (tag.size() > FundsJournalEntry::NameWidth)
        return {};
    FundsJournalEntry entry;
    entry.DateIn = toStoredDate(station.env.clock->now());
    entry.Name = tag;
    entry.Kind = QStringLiteral("C");
    entry.Amount = Currency::fromDouble(10.0);
    AppendFundsJournalEntry(station, entry);
    return QStringLiteral("funds %1").arg(tag);
}

namespace {

// A new item of the funds window's edit row dated today, its tag as the name, checked
// and appended as the row's save does.
QString saveNewFundsItem(StationDriver& d, const QString& tag, const QString& invoice, const QString& kind,
                         const QString& amount)
{
    Station& station = d.process.station();
    if (tag.size() > FundsJournalEntry::NameWidth)
        return {};
    const FundsItemCheck checked = CheckFundsItemBoxes(
        {FormatDate(station.env.clock->today(), QStringLiteral("mm/dd/yy")), invoice, tag, kind, amount, QString()},
        *station.env.clock);
    if (!checked.entry)
        return {};
    SaveFundsItem(station, *checked.entry, nullptr);
    return QStringLiteral("funds %1").arg(tag);
}

} // namespace

// The funds window's edit row added to by hand: the boxes of a cash receipt of 10.00,
// its tag as payer.
QString addFundsItem(StationDriver& d, const QString& tag)
{
    return saveNewFundsItem(d, tag, QStringLiteral("0"), QStringLiteral("c"), QStringLiteral("10"));
}

// The funds window's documented refund: the row as the refund fills it, a "Refund
// given" of 10.00 on invoice 12345 with the tag as the customer's name.
QString documentFundsRefund(StationDriver& d, const QString& tag)
{
    return saveNewFundsItem(d, tag, QStringLiteral("12345"), QStringLiteral("Refund given"),
                            RefundAmountText(QStringLiteral("10")).value_or(QString()));
}

namespace {

// One of the newest open cash receipts of the driver's tags, as the funds window's list
// loads it (nothing when the newest entries hold none), so that stations meet on one.
std::optional<FundsItem> newestTaggedReceipt(StationDriver& d)
{
    Station& station = d.process.station();
    const qint64 count = FundsJournalCount(station);
    for (int tries = 0; tries < 4 && count > 0; ++tries) {
        const qint64 record = count - d.below(int(std::min<qint64>(count, 8)));
        const FundsJournalEntry entry = ReadFundsJournalEntry(station, record);
        if (IsFundsKind(entry, FundsKind::Cash) && entry.DateOut == 0 && entry.Name.contains(QLatin1Char('.')))
            return MakeFundsItem(record, entry);
    }
    return std::nullopt;
}

} // namespace

// The edit row's correction of an open receipt: the k-th correction of one makes its
// amount 10 + k through the row's own texts, written only while the item is still as
// the list loaded it. Noted before the write, so the verifier's count of an item's
// corrections lies between those acknowledged and those noted.
QString correctFundsItem(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const std::optional<FundsItem> item = newestTaggedReceipt(d);
    if (!item)
        return {};
    const qint64 k = item->ItemAmnt.units / 10000 - 10 + 1;
    FundsItemBoxes texts = FundsItemRowTexts(*item, false);
    texts.amount = QString::number(10 + k);
    const FundsItemCheck checked = CheckFundsItemBoxes(texts, *station.env.clock);
    if (!checked.entry)
        return {};
    NoteIntent(d, "fundsfix", item->ItemName);
    if (SaveFundsItem(station, *checked.entry, &*item).result != FundsItemSave::Written)
        return {};
    return QStringLiteral("funds-fix %1 %2").arg(item->ItemName).arg(k);
}

// The right-click's deletion and write-offs of an open receipt: kind X, or U and M with
// the loss booked in SlsJrnl, only while the item is still as loaded.
QString removeFundsItem(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const std::optional<FundsItem> item = newestTaggedReceipt(d);
    if (!item)
        return {};
    const int action = d.below(3);
    NoteIntent(d, "fundsgone", item->ItemName);
    // A write-off that fails between its two writes leaves its sales entry, which the
    // journal keeps whatever becomes of the item: the verifier counts these beside it.
    if (action != 0)
        NoteIntent(d, "fundsoff", item->ItemName);
    FundsItemSave written = FundsItemSave::ChangedMeanwhile;
    if (action == 0) {
        FundsItem deleted = *item;
        deleted.ItemKind = QStringLiteral("Delete");
        written = SaveFundsItem(station, *RewrittenFundsEntry(deleted, *station.env.clock), &*item).result;
    } else {
        written = WriteOffFundsItem(station, *item, action == 2, station.env.clock->now());
    }
    if (written != FundsItemSave::Written)
        return {};
    return QStringLiteral("funds-gone %1 %2").arg(item->ItemName, QLatin1String(action == 0 ? "X" : action == 1 ? "U" : "M"));
}

// The funds window's deposit of cash: one or two of the newest open tagged receipts
// marked today, the number taken as the report prints it, and the deposit recorded
// (which takes the number again and re-reads the receipts under the journal's lock).
QString depositFunds(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    QList<FundsItem> marked;
    for (int k = 0, n = 1 + d.below(2); k < n; ++k)
        if (std::optional<FundsItem> item = newestTaggedReceipt(d);
            item && std::none_of(marked.begin(), marked.end(),
                                 [&](const FundsItem& m) { return m.ItemRcrd == item->ItemRcrd; })) {
            item->ItemMark = FormatDate(station.env.clock->today(), QStringLiteral("mm/dd/yy"));
            marked.append(*item);
        }
    if (marked.isEmpty())
        return {};
    const DepositKind cash = *DepositKindOf(QStringLiteral("Cash"));
    const qint32 number = NextDepositNumber(station, cash.deposit);
    const DepositRecording recorded = RecordDeposit(station, cash, number, marked, station.env.clock->now());
    if (recorded.result != DepositRecording::Recorded)
        return {};
    QStringList tags;
    for (const FundsItem& item : marked)
        tags.append(item.ItemName);
    return QStringLiteral("funds-deposit F %1 %2").arg(number).arg(tags.join(QLatin1Char(',')));
}

// The manager's confirmation of the newest unconfirmed cash deposit among the last few
// entries.
QString confirmFundsDeposit(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const qint64 count = FundsJournalCount(station);
    for (qint64 record = count; record > 0 && record > count - 8; --record) {
        const FundsJournalEntry entry = ReadFundsJournalEntry(station, record);
        if (!IsFundsKind(entry, FundsKind::CashFiled) || entry.DateOut != 0)
            continue;
        FundsItem item = MakeFundsItem(record, entry);
        item.ItemMark = FormatDate(station.env.clock->today(), QStringLiteral("mm/dd/yy"));
        if (ConfirmDeposits(station, {item}) != 1)
            return {};
        return QStringLiteral("funds-confirm F %1").arg(entry.InvNmbr);
    }
    return {};
}

// Part of a receipt applied to another invoice: the "O" and "I" entries of one move,
// its tag as the name on both, appended together.
QString appendFundsTransfer(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (tag.size() > FundsJournalEntry::NameWidth)
        return {};
    const Currency amount{10000 * (1 + d.below(500))};
    AppendMoneyApplicationTransfer(station, MakeMoneyApplicationTransfer(toStoredDate(station.env.clock->now()), 1234,
                                                                         12345, tag, amount));
    return QStringLiteral("funds-transfer %1").arg(tag);
}

// The funds window's divert of part of an application: the source invoice's credit
// summed over the newest records as the divert reads it, then the "O" entry under the
// tag and the "I" entry under the target's name (DivertTargetName), appended together.
QString divertFundsApplication(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (DivertTargetName(tag).size() > FundsJournalEntry::NameWidth)
        return {};
    SumFundsForInvoice(station, 1234, FundsDivertScanStep);
    const Currency amount{10000 * (1 + d.below(500))};
    AppendMoneyApplicationTransfer(station, MakeApplicationDivert(toStoredDate(station.env.clock->today()), 1234, tag,
                                                                  12345, DivertTargetName(tag), amount));
    return QStringLiteral("funds-divert %1").arg(tag);
}

// A post-dispatch report's call sheet for a customer's additional need, made from a
// job whose customer is the tag, appended to the call sheet file under its lock.
QString newNeedCallsheet(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    JobRecord job;
    job.CustomerName = tag;
    job.CustomerTel1 = QStringLiteral("555-1234");
    AdditionalNeed need;
    need.desk = 1;
    need.full = d.below(2) == 0;
    need.itemType = QStringLiteral("WASHER");
    need.need = NeedSheetText(tag);
    need.actualTech = QStringLiteral("OF");
    need.originDesk = d.process.initials();
    need.originTime = toStoredDate(station.env.clock->now());
    const int n = AppendAdditionalNeedCallsheet(station, AdditionalNeedCallsheet(job, need));
    if (n == 0)
        return {};
    return QStringLiteral("sheet-new %1 %2").arg(n).arg(tag);
}

// The archiving run over the whole call sheet file; the run's sheets are all Current,
// so it rewrites the file whole under its lock while the other stations save.
QString archiveCallsheets(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const CallsheetArchiveOutcome outcome = ArchiveCallsheetFile(station, station.env.clock->today());
    if (!outcome.done)
        return {};
    return QStringLiteral("sheet-archive %1 %2").arg(outcome.kept).arg(tag);
}

// Parts used from stock on a job: one or two units of a part of the small stock the
// first use sets up (StationStockUnits units of each StationStockParts part, on JS's
// truck and in the office by turns), checked off IList and journaled to "$$".
void ensureStationStock(Station& station);

QString useStock(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const QString part = StationStockParts().at(d.below(int(StationStockParts().size())));
    const QString owner = d.below(2) == 0 ? QStringLiteral("JS") : QStringLiteral("OF");
    const int quantity = 1 + d.below(2);
    const InventoryUnitFound found = FindStockUnit(station, part, owner);
    if (found.recordNumber == 0)
        return {};
    const StockUseOutcome outcome = RecordStockUse(station, part, owner, quantity, quantity == 1 ? found.recordNumber : 0,
                                                   toStoredDate(station.env.clock->today()));
    if (outcome.taken() == 0)
        return {};
    return QStringLiteral("stock-use %1 %2 %3").arg(tag, part).arg(outcome.taken());
}

// The inventory's Sort/Check over the stations' stock: IList replaced whole by its
// units not checked off, in part order, under its section while the other stations
// check units off. Run only while enough units stand that the sort never empties the
// list, which the first stock use would take for stock not yet set up.
QString sortStock(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const QByteArray list = fileExists(station.paths.IListPath) ? readWholeFile(station.paths.IListPath) : QByteArray();
    int standing = 0;
    for (qsizetype at = 0; at + InventoryListRecord::Length <= list.size(); at += InventoryListRecord::Length)
        standing += list.mid(at, 2) == "--" ? 0 : 1;
    if (standing < StationStockUnits)
        return {};
    const InventorySortOutcome outcome = SortCheckInventory(station);
    if (!outcome.sorted)
        return {};
    return QStringLiteral("stock-sort %1 %2").arg(tag).arg(outcome.kept);
}

// A set of files copied whole to the shared target folder, each holding the tag: the
// target's set must be all one copy's. A target busy with another station's copy
// is passed over, as the copy window asks the user to try again.
QString copyFileSet(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const QString target = CopySetFolder(station.folders.NetDataFolder);
    // Only the last level: a server away is not made anew here (the outage run).
    QDir().mkdir(target);
    QList<CopyItem> items;
    for (const QString& name : CopySetNames()) {
        const QString source = station.folders.LocalDataFolder + QStringLiteral("copyset-") + name;
        QFile file(source);
        const QByteArray content = (tag + QLatin1Char(' ') + name).toLatin1();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            return {};
        file.close();
        items.append({source, name, target + QLatin1Char('/') + name});
    }
    try {
        CopySet(station, items);
    } catch (const FileError& error) {
        if (error.number() == err::PermissionDenied)
            return {};
        throw;
    }
    return QStringLiteral("copy %1").arg(tag);
}

// A street added the way the street list window adds one, named after its tag.
QString addStreet(StationDriver& d, const QString& tag)
{
    AppendStreetAddition(d.process.station(), StationStreetAddition(tag));
    return QStringLiteral("street-add %1").arg(tag);
}

// The Create Job/Sale window's default action saved into the network settings as
// they stand: only line 19 is replaced, with one of the three choices, and the rest of
// the file stays the whole save it was. The choice is the tag's own: the file's tag can
// change under another station's save between any read here and the window's own write.
QString saveDefaultInvoiceAction(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (!fileExists(station.paths.NetSttngPath))
        return {};
    const int action = NetValuesFor(tag).DefaultInvoiceAction;
    if (!SaveDefaultInvoiceAction(station, action))
        return {};
    return QStringLiteral("invoice-action %1").arg(action);
}

// This station's sort-in of every street waiting, into its own street list.
QString sortInStreets(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    if (!fileExists(station.paths.StreetFilePath))
        writeFileAtomically(station.paths.StreetFilePath, QByteArray());
    if (SortInStreetAdditions(station, StreetSortInHooks{}) != StreetSortInResult::Done)
        return {};
    return QStringLiteral("street-sortin");
}

// The zone planner's save: ZoneLoads (kept as ZoneLoads.BAK) and its overrides
// replaced whole, 1 to 11 zones of capacities and an override of tomorrow.
QString saveZonePlanner(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const int zones = 1 + d.below(MaxZoneLoadsZones);
    QList<WeekCapacities> weeks;
    for (int z = 1; z <= zones; ++z) {
        WeekCapacities week{};
        for (qint16& capacity : week)
            capacity = qint16(d.below(30));
        weeks.append(week);
    }
    const QDate tomorrow = station.env.clock->today().addDays(1);
    SaveZoneLoads(station, weeks, {{tomorrow, 1 + d.below(zones), double(d.below(30))}});
    return QStringLiteral("zone-planner %1").arg(zones);
}

// Part labels written to the shared label file: mostly added at its end, now and then
// the file replaced by a run of its own, under the file's lock either way. The run
// is acknowledged when the count of records written is told.
QString writePartLabels(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const QString path = StationLabelFilePath(station.folders.NetDataFolder);
    const bool replace = d.below(8) == 0;
    const int count = 1 + d.below(3);
    d.process.dialogs.clear();
    d.process.dialogs.answerText(tag, QStringLiteral("Enter the invoice number for this shipment?"))
        .answerFile(DialogKind::SaveFile, path)
        .answerOption(replace ? 1 : 2, QStringLiteral("already exists"));
    WritePartLabelFile(station, nullptr, qint16(count), StationLabels(tag, count), [] { return StationLabelDraw; });
    const bool written = d.process.dialogs.lastText().startsWith(QStringLiteral("Wrote -%1- Label Records").arg(count));
    d.process.dialogs.clear();
    if (!written)
        return {};
    return QStringLiteral("labels %1 %2 %3").arg(tag).arg(count).arg(replace ? QStringLiteral("replace")
                                                                              : QStringLiteral("add"));
}

// A message from this station's desk to another desk (or its own), through the mail
// send: the copy filed in OldMail and the one file in Email, each created under a
// number of its own. Acknowledged with the names both files got.
QString sendMailBetweenDesks(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (station.stations.StationCount != MailDesks) {
        station.stations.StationCount = MailDesks;
        for (int i = 1; i <= MailDesks; ++i) {
            station.stations.StationNames[i] = QStringLiteral("Desk %1").arg(i);
            station.stations.StationInitialsList[i] = QStringLiteral("S") + QChar(QLatin1Char(char('A' + i - 1)));
        }
    }
    const QString to = station.stations.StationInitialsList[1 + d.below(MailDesks)];
    const MailSendResult sent = SendMail(station, station.stations.StationInitials, to,
                                         MailDateLine(station.env.clock->now()), StationMailText(tag));
    if (!sent.sent || sent.mailPaths.size() != 1)
        return {};
    return QStringLiteral("mail %1 %2 %3").arg(tag, nameOfPath(sent.mailPaths.front()), nameOfPath(sent.sentCopyPath));
}

PartLabelArrays StationLabels(const QString& tag, int count)
{
    PartLabelArrays labels;
    for (int i = 1; i <= count; ++i) {
        labels.Supplier << QStringLiteral("Supplier ") + tag;
        labels.OemNmbr << QStringLiteral("%1/%2").arg(tag).arg(i);
        labels.IndNmbr << QStringLiteral("IND-%1").arg(i);
        labels.JsNmbr << QStringLiteral("J%1").arg(i);
        labels.ItemDescription << QStringLiteral("Hose 24\" long");
        labels.ApplctnMake << QStringLiteral("MAYTAG");
        labels.ApplctnType << QStringLiteral("WASHER");
        labels.PurchaseDate << QStringLiteral("12/15/26");
        labels.QtyPerStndrdTruck << QStringLiteral("2");
        labels.QtyStoreRoom << QStringLiteral("4");
        labels.NominalCost << 10.0 * i;
        labels.TotalCost << 10.0 * i + 1.5;
        labels.PriceNormal << QStringLiteral("25");
        labels.PriceDiscount << QStringLiteral("22.50");
    }
    return labels;
}

QByteArray StationStockList()
{
    QByteArray list;
    for (const QString& part : StationStockParts()) {
        for (int k = 0; k < StationStockUnits; ++k) {
            InventoryListRecord unit;
            unit.Location = k % 2 == 0 ? QStringLiteral("JS") : QStringLiteral("OF");
            unit.PartNumber = part;
            unit.Description = QStringLiteral("Station stock");
            unit.Purchased = toStoredDate(QDate(2026, 1, 5));
            unit.InStockSince = unit.Purchased;
            unit.Cost = 2.5f;
            unit.ShippingShare = 0.25f;
            unit.Supplier = QStringLiteral("SC");
            list += unit.toRecord();
        }
    }
    return list;
}

// A technician's log-in code set from the settings form: TechCode read, his line
// added or replaced and the whole file replaced under its lock (the broken form reads
// and writes in place without it). The code is the tag's, so the log names it.
QString setTechCode(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (station.techs.TechCount == 0)
        FillTechList(station.techs, NetEntriesFor().techEntries.join(QStringLiteral(", ")));
    if (station.techs.TechCount == 0)
        return {};
    const QString initials = station.techs.TechInitials[1 + d.below(station.techs.TechCount)];
    const QString code = QString::number(100000 + TagHash(tag) % 900000);
    constexpr int StationHashIterations = 1000;
    if (d.broken) {
        const QString path = TechCodesPath(station);
        QList<TechCodeEntry> entries = QFile::exists(path) ? ParseTechCodes(readWholeFile(path)) : QList<TechCodeEntry>();
        entries.removeIf([&initials](const TechCodeEntry& e) { return e.initials == initials; });
        entries << TechCodeEntry{initials, MakeManagerPasswordVerifier(code, StationHashIterations)};
        writeInPlace(path, BuildTechCodes(entries));
    } else if (SaveTechCode(station, initials, code, StationHashIterations) != TechCodeSave::Saved) {
        return {};
    }
    return QStringLiteral("techcode %1 %2").arg(initials, code);
}

// ---- The parts ordering window's writes (frmPrtsPrcs) ---------------------------------

// The listed lines of one of the ordering invoices, as the window's view 9 lists them.
QList<PartsLine> orderingLines(StationDriver& d, qint32& invoice)
{
    invoice = OrderingPartsInvoice + d.below(OrderingPartsInvoices);
    return CreatePartsLineList(d.process.station(), partsview::FindInvoice, QString::number(invoice)).lines;
}

// A new request of an ordering invoice, recorded through its box-less line as the edit
// row does: the box appended under PrtsPrcs's section and linked as its first.
QString recordOrderingLine(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const qint32 invoice = OrderingPartsInvoice + d.below(OrderingPartsInvoices);
    PartsRequestRecord request;
    request.InvNmbr = invoice;
    request.RqstNmbr = 1;
    request.RqstQty = 1;
    request.Tech = QStringLiteral("OF");
    request.Description = QStringLiteral("ordered part");
    request.RqstStatus = QString::fromLatin1(PartsRequestStatus::Tentative);
    request.Notes = QStringLiteral("ord ") + tag;
    const qint64 record = AppendPartsRequest(station, request);
    PartsLine line;
    line.LineRequest = record;
    line.invoice = invoice;
    line.requestNumber = 1;
    PartsRowTexts row;
    row.txtRef = PartsBoxReference(invoice, 1, 1);
    row.txtDesc = request.Description;
    row.txtInst = request.RqstStatus;
    row.txtRqst = QString::fromLatin1(PartsInstruction::PriceAndAvailability);
    row.txtInqDt = FormatShortDateTime(toStoredDate(station.env.clock->now()));
    row.txtNts = tag;
    if (RecordPartsLine(station, line, row, invoice).outcome != PartsLineWrite::Written)
        return {};
    return QStringLiteral("parts-line %1").arg(tag);
}

// A blank extra box on a listed line of an ordering invoice.
QString addOrderingBox(StationDriver& d, const QString&)
{
    qint32 invoice = 0;
    const QList<PartsLine> lines = orderingLines(d, invoice);
    if (lines.isEmpty())
        return {};
    if (AddPartsInquiryBox(d.process.station(), lines[d.below(int(lines.size()))]) != PartsLineWrite::Written)
        return {};
    return QStringLiteral("parts-line-add %1").arg(invoice);
}

// A listed box of an ordering invoice deleted: unlinked, then marked -1.
QString deleteOrderingBox(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    qint32 invoice = 0;
    QList<PartsLine> lines = orderingLines(d, invoice);
    lines.removeIf([](const PartsLine& line) { return line.LineBoxRecord <= 0; });
    if (lines.isEmpty())
        return {};
    const PartsLine line = lines[d.below(int(lines.size()))];
    const QString notes = TrimBlanks(ReadPartsProcess(station, line.LineBoxRecord).Notes);
    const QString named = QStringLiteral("%1 %2").arg(invoice).arg(notes.isEmpty() ? QStringLiteral("-") : notes);
    NoteIntent(d, "parts-line-delete", named);
    if (DeletePartsInquiryBox(station, line) != PartsLineWrite::Written)
        return {};
    return QStringLiteral("parts-line-delete ") + named;
}

// The transmission of an inquiry sheet recorded, as its "Record transmission of request?"
// does, on up to three listed lines of an ordering invoice whose boxes carry a tag: each
// line read as the edit row shows it, the vendor, whom, "Fax" and now put in, recorded.
// The log names the tags of the boxes written.
QString recordOrderingTransmission(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    qint32 invoice = 0;
    const QList<PartsLine> lines = orderingLines(d, invoice);
    const double now = toStoredDate(station.env.clock->now());
    QStringList faxed;
    for (const PartsLine& line : lines) {
        if (faxed.size() == 3)
            break;
        if (line.LineBoxRecord <= 0)
            continue;
        const PartsRowTexts shown = PartsRowTextsOfLine(station, line);
        const QString boxTag = TrimBlanks(shown.txtNts);
        if (boxTag.isEmpty() || boxTag.contains(QLatin1Char(' ')))
            continue;
        const PartsRowTexts row = FaxTransmissionRow(shown, QStringLiteral("FAXED"), QStringLiteral("Desk"), now);
        if (RecordPartsLine(station, line, row, invoice).outcome != PartsLineWrite::Written)
            break;
        faxed.append(boxTag);
    }
    if (faxed.isEmpty())
        return {};
    return QStringLiteral("parts-fax %1 %2").arg(invoice).arg(faxed.join(QLatin1Char(',')));
}

// The mini survey's record at job creation: the job's count with one answer to the
// first question and, for a new job, one to the second, picked at random; the log
// names both (0: the second not asked).
QString recordMiniSurvey(StationDriver& d, const QString&)
{
    MiniSurveyAnswers answers;
    const int first = 1 + d.below(3);
    const int second = first == 1 ? 1 + d.below(3) : 0;
    (first == 1 ? answers.NewJobAnswer : first == 2 ? answers.ContinuationAnswer : answers.RecallAnswer) = 1;
    if (second != 0)
        (second == 1 ? answers.WarrantyAnswer : second == 2 ? answers.FeeReferralAnswer : answers.OtherAnswer) = 1;
    RecordMiniSurveyCounts(d.process.station(), answers);
    return QStringLiteral("minisurvey %1 %2").arg(first).arg(second);
}

// The rates window's save: this station's person gets the tag as its wage over what
// the file held when the window read it; the other people are passed as read, so the
// save must keep whatever another station saved for them since.
QString saveEarningsRatesOp(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const QString station_ = tag.section(QLatin1Char('.'), 0, 0);
    QHash<QString, EarningsRatesEntry> read;
    for (const EarningsRatesLineRead& line : ReadEarningsRatesFile(station.paths.ErngsRtPath).lines)
        read.insert(line.name, line.entry);
    QList<EarningsRatesPerson> people;
    for (int i = 0; i < StationRatesPeople; ++i) {
        const QString name = StationRatesPerson(i);
        const EarningsRatesEntry before = read.value(name);
        EarningsRatesEntry now = before;
        if (QString::number(i) == station_) {
            now[EarningsRatesEntry::SalaryBasis] = QStringLiteral("Hourly");
            now[EarningsRatesEntry::WageRate] = tag;
        }
        people.append({name, before, now});
    }
    SaveEarningsRates(station, people);
    return QStringLiteral("erngsrt %1 %2").arg(station_, tag);
}

// The time clock's Okay for the one person every station clocks: the log read as the
// window reads it on opening, then the other word appended when the log still ends
// as read. The broken form appends the word it read without the lock or the check,
// so two stations both clock the person in.
QString clockTimeLog(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const QString path = *TimeLogPath(station, StationClockedPerson);
    const TimeLogRead log = ReadTimeLog(path);
    const QString last = log.entries.isEmpty() ? QString() : log.entries.last().word;
    const QString word = last == TimeLogIn ? TimeLogOut : TimeLogIn;
    const QString stamp = TimeLogStamp(station.env.clock->now());
    if (d.broken) {
        brokenGap();
        Catalogue& files = station.catalogue;
        const int number = files.FreeFile();
        files.openInPlace(number, path, Access::TextAppend);
        files.printLine(number, QStringLiteral("\"%1\",\"%2\"").arg(stamp, word));
        files.close(number);
    } else if (!AppendTimeLogLines(station, path, {TimeLogEntry{stamp, word}}, last)) {
        return QString();
    }
    return QStringLiteral("timeclock %1").arg(word);
}

SavedLayout StationFormLayout(const QString& tag)
{
    const QString line = (tag + QLatin1Char(' ')).repeated(12);
    SavedLayout layout;
    for (int n = 0; n < 28; ++n)
        layout.plainBoxes << line;
    layout.multiBoxes << line + QStringLiteral("\r\n") + line;
    for (int n = 0; n < 35; ++n)
        layout.partsBoxes << line;
    return layout;
}

QString StationFormLayoutPath(const DataFolders& folders)
{
    return folders.InvcClmsFolder + SavedLayoutFileName(QStringLiteral("00777"), QStringLiteral("Generic"));
}

// The finished-forms window's save of a saved layout: every station saves the one
// invoice's layout, each line naming its tag, and finds one whole save there after
// (a torn file throws and fails the station); the verifier then finds the file
// wholly one save.
QString saveFormLayout(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const QString path = StationFormLayoutPath(station.folders);
    SaveLayoutFile(station, path, StationFormLayout(tag));
    const SavedLayoutRead read = ReadSavedLayout(readWholeFile(path));
    const QStringList& plain = read.layout.plainBoxes;
    if (read.defect || plain.size() != 28 || plain.count(plain.first()) != 28 || read.layout.partsBoxes.size() != 35 ||
        read.layout.partsBoxes.count(plain.first()) != 35)
        throw std::runtime_error("a saved layout is not one station's whole save");
    return QStringLiteral("form-layout ") + tag;
}

// The funds window's partition update: under FndsJrnl's write section the partition is
// moved on over some of the entries after it, the counters of their kinds advanced, and
// FndsLog replaced whole. It writes no log line: the verifier checks the log against
// the journal (checkFundsPartitionLog).
QString updateFundsPartition(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    ExclusiveWriteSection section(station, station.paths.FndsJrnlPath);
    FundsPartitionLog log = ReadFundsPartitionLog(station);
    const qint64 from = log.partition();
    const qint64 to = std::min<qint64>(FundsJournalCount(station) + 1, from + 1 + d.below(30));
    const auto passed = [&](std::initializer_list<FundsKind> kinds) {
        return CountFundsEntriesBefore(station, to, QList<FundsKind>(kinds)) -
               CountFundsEntriesBefore(station, from, QList<FundsKind>(kinds));
    };
    for (const auto& [counter, kind] :
         {std::pair{&log.ChecksCnt, FundsKind::Check}, std::pair{&log.DpstdCnt, FundsKind::ChecksDeposited},
          std::pair{&log.BnkcrdCnt, FundsKind::Bankcard}, std::pair{&log.TrnsmttdCnt, FundsKind::BankcardsTransmitted},
          std::pair{&log.CashCnt, FundsKind::Cash}, std::pair{&log.RefundCnt, FundsKind::Refund},
          std::pair{&log.MovedFromCnt, FundsKind::MovedFrom}})
        if (counter->count() >= 0)
            counter->setCount(counter->count() + passed({kind}));
    log.FiledCnt += qint32(passed({FundsKind::CashFiled}));
    log.MovedToCnt += qint32(passed({FundsKind::MovedTo}));
    log.WrittenOffCnt += qint32(passed({FundsKind::Uncollectible, FundsKind::Missing}));
    log.CurrentAreaPartition = qint32(to);
    WriteFundsPartitionLog(station, section, log);
    return {};
}

// The inventory window's writers beside the stock use, on the same small stock (set
// up first as the stock use sets it up, with a catalogue of the stations' parts). A
// receipt from "RCV" brings one or two units of a part into the office at the stock's
// value; a transfer moves one unit from the office to JS's truck or back; a
// correction adds an office unit or takes one; a void cancels JS's latest usage of a
// part and puts a unit back on his truck; a reassignment moves JS's truck to KT or back.
// The stock is given once: the catalogue, written after it, says it was, so a list
// that every unit has left and Sort/Check has emptied is not given again.
void ensureStationStock(Station& station)
{
    if (QFileInfo(station.paths.StckListPath).size() > 0)
        return;
    if (QFileInfo(station.paths.IListPath).size() == 0) {
        ExclusiveWriteSection section(station, station.paths.IListPath);
        if (QFileInfo(station.paths.IListPath).size() == 0 && QFileInfo(station.paths.StckListPath).size() == 0)
            section.replaceWith(StationStockList());
    }
    {
        ExclusiveWriteSection section(station, station.paths.StckListPath);
        if (QFileInfo(station.paths.StckListPath).size() == 0) {
            QByteArray items;
            for (const QString& part : StationStockParts()) {
                StockListRecord item;
                item.Oem = part;
                item.Description = QStringLiteral("Station stock");
                items += item.toRecord();
            }
            section.replaceWith(items);
        }
    }
}

QString receiveStock(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const int which = d.below(int(StationStockParts().size()));
    const int quantity = 1 + d.below(2);
    InventoryState state;
    state.SpplrAbrv = QStringLiteral("RCV");
    state.RcvdQty = quantity;
    state.UnitCst = 2.5;
    state.ChosenStockRecord = which + 1;
    StockListRecord item;
    item.Oem = StationStockParts().at(which);
    item.Description = QStringLiteral("Station stock");
    AddReceivedLine(state, item);
    SetEntryAt(state.ReceivedShippingShares, 1, Currency::fromDouble(0.25));
    if (!RcrdShpmnt(station, state))
        return {};
    return QStringLiteral("stock-receipt %1 %2 %3").arg(tag, item.Oem).arg(quantity);
}

QString transferStock(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const QString part = StationStockParts().at(d.below(int(StationStockParts().size())));
    const bool toTruck = d.below(2) == 0;
    const InventoryUnitFound found = FindStockUnit(station, part, toTruck ? QStringLiteral("OF") : QStringLiteral("JS"));
    if (found.recordNumber == 0)
        return {};
    InventoryState state;
    state.SlctdTrck = QStringLiteral("JS");
    state.Transfer = toTruck ? TransferEvent::Disbursement : TransferEvent::Reclaim;
    state.PickedUnits << PickedUnit{found.recordNumber, 0, found.unit.PartNumber, found.unit.Description,
                                    found.unit.Purchased, 0};
    state.EntryCnt = 1;
    if (RcrdTrnsfrs(station, state).moved.isEmpty())
        return {};
    return QStringLiteral("stock-transfer %1 %2").arg(tag, part);
}

QString correctStock(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const QString part = StationStockParts().at(d.below(int(StationStockParts().size())));
    StockListRecord item;
    item.Oem = part;
    item.Description = QStringLiteral("Station stock");
    const bool in = d.below(2) == 0;
    const CorrectionOutcome outcome =
        RecordQuantityCorrection(station, item, part, 2.75, 1, in ? QStringLiteral("In") : QStringLiteral("Out"));
    return QStringLiteral("stock-correction %1 %2 %3 %4").arg(tag, part, in ? QStringLiteral("in") : QStringLiteral("out"))
        .arg(outcome.units);
}

// The change of a truck's technician: every unit on JS's truck moves to KT's, or
// every unit on KT's back to JS's, rewritten in place under IList's section.
QString reassignTruck(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const bool toKT = d.below(2) == 0;
    const QString js = QStringLiteral("JS"), kt = QStringLiteral("KT");
    const qint64 moved = ReassignTruck(station, toKT ? js : kt, toKT ? kt : js);
    return QStringLiteral("stock-reassign %1 %2").arg(tag).arg(moved);
}

QString voidStockUse(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const int which = d.below(int(StationStockParts().size()));
    InventoryState state;
    state.SlctdTrck = QStringLiteral("JS");
    if (CancelUsage(station, state, which + 1) == UsageCancelled::NoUsage)
        return {};
    return QStringLiteral("stock-void %1 %2").arg(tag, StationStockParts().at(which));
}

// A complete parts family (every box received and sold) filed for the purge, which
// marks it and archives it: its request appended after its boxes.
QString filePurgeFamily(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const int boxes = 1 + d.below(3);
    PartsRequestRecord request;
    request.InvNmbr = PurgePartsInvoice;
    request.RqstNmbr = 1;
    request.RqstQty = 1;
    request.Tech = QStringLiteral("OF");
    request.Description = QStringLiteral("purged part");
    request.RqstStatus = QString::fromLatin1(PartsRequestStatus::Definite);
    request.Notes = QStringLiteral("pf ") + tag;
    // Both files held from the first box to the request, as every writer of a box and its
    // link holds them: a purge between the two would drop the boxes no request links to yet.
    const ExclusiveWriteSection requestSection(station, station.paths.PrtsRqstPath);
    const ExclusiveWriteSection boxSection(station, station.paths.PrtsPrcsPath);
    for (int k = 1; k <= boxes; ++k) {
        PartsProcessRecord box;
        box.InvNmbr = PurgePartsInvoice;
        box.Rqst = QString::fromLatin1(PartsInstruction::ShipIfInStock);
        box.PartNumber = QStringLiteral("PG-%1").arg(k);
        box.Received = toStoredDate(station.env.clock->today());
        box.Sold = k == 1 ? PseudoVal(QStringLiteral("0")) : 25.0f;
        box.Notes = QStringLiteral("pf %1 %2").arg(tag).arg(k);
        request.LineLinks[size_t(k - 1)] = qint32(AppendPartsProcess(station, box));
    }
    AppendPartsRequest(station, request);
    return QStringLiteral("parts-family %1 %2").arg(tag).arg(boxes);
}

// The parts purge as the nightly archive runs it. Its start is noted with its tag first:
// boxes no request links to, appended in its round or before, may be gone.
QString purgeParts(StationDriver& d, const QString& tag)
{
    NoteIntent(d, "parts-purge", tag);
    if (!RunPartsPurge(d.process.station(), true).done)
        return {};
    return QStringLiteral("parts-purge %1").arg(tag);
}

// A receivable appended to ARFile as a sales session's billing details record their
// list, its tag as billing name.
QString appendReceivable(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (tag.size() > AccountsReceivableRecord::NameWidth)
        return {};
    AccountsReceivableRecord record;
    record.InvDate = FormatDate(station.env.clock->today(), QStringLiteral("mmddyy"));
    record.Name = tag;
    record.TtlSld = 10.0f;
    record.Attn = QStringLiteral("N");
    record.NoticeCode = QStringLiteral("0");
    record.Tech = QStringLiteral("OF");
    ArSessionList session;
    session.add(record);
    if (!RecordArSessionEntries(station, session))
        return {};
    return QStringLiteral("receivable %1").arg(tag);
}

// A receivable added on the browser's blank record past the end, its tag as billing
// name (10.00 of labour, nothing paid), read back by number as the browser shows it.
std::optional<ShownReceivable> addBrowserReceivable(Station& station, const QString& tag)
{
    // The blank record as the browser shows it past the end: no stored bytes, so the
    // save goes after the last record as the file then stands.
    AccountsReceivableRecord record = AccountsReceivableRecord::fromRecord(AccountsReceivableRecord().toRecord());
    record.InvDate = FormatDate(station.env.clock->today(), QStringLiteral("mmddyy"));
    record.Name = tag;
    record.LaborSld = 10.0f;
    record.TtlSld = 10.0f;
    record.Attn = QStringLiteral("N");
    record.NoticeCode = QStringLiteral("0");
    record.Tech = QStringLiteral("OF");
    const ReceivableSave added = SaveShownReceivable(station, ReceivableCount(station) + 1, QByteArray(), record);
    if (added.result != ReceivableSaveResult::Written)
        return std::nullopt;
    ShownReceivable shown = ReadShownReceivable(station, added.recordNumber);
    // A purge in between moves it: the browser would show another record there.
    if (TrimBlanks(shown.record.Name) != tag)
        return std::nullopt;
    return shown;
}

// The browser's correction: a receivable added, then its labour raised to 15.00 over
// the record as shown, with the adjusting sales entry (its tag as customer name)
// appended once the record is written. A purge between the two leaves the addition
// only.
QString saveBrowserReceivable(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (tag.size() > SalesJournalEntry::CustomerNameWidth)
        return {};
    const std::optional<ShownReceivable> shown = addBrowserReceivable(station, tag);
    if (!shown)
        return QStringLiteral("receivable %1").arg(tag);
    AccountsReceivableRecord edited = shown->record;
    edited.LaborSld = 15.0f;
    edited.TtlSld = 15.0f;
    if (SaveShownReceivable(station, shown->recordNumber, shown->bytes, edited).result != ReceivableSaveResult::Written)
        return QStringLiteral("receivable %1").arg(tag);
    AppendSalesJournalEntry(station, ReceivableAdjustingEntry(edited, shown->record, station.env.clock->today()));
    return QStringLiteral("receivable %1\nsale %1").arg(tag);
}

// The browser's write-off: a receivable added, then its paid-to-date set to its total
// over the record as shown, with the bad-debt sales entry after the write. The
// written-off record is settled: a purge may take it out.
QString writeOffBrowserReceivable(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (tag.size() > SalesJournalEntry::CustomerNameWidth)
        return {};
    const std::optional<ShownReceivable> shown = addBrowserReceivable(station, tag);
    if (!shown)
        return QStringLiteral("receivable %1").arg(tag);
    AccountsReceivableRecord edited = shown->record;
    edited.PdToDt = edited.TtlSld;
    if (SaveShownReceivable(station, shown->recordNumber, shown->bytes, edited).result != ReceivableSaveResult::Written)
        return QStringLiteral("receivable %1").arg(tag);
    AppendSalesJournalEntry(station,
                            ReceivableFullEntry(edited, SalesJournalEntry::BadDebtWriteOff, station.env.clock->today()));
    return QStringLiteral("receivable-off %1\nsale %1").arg(tag);
}

// The dunning window's notch-up: a receivable of forty days ago appended (its tag as
// billing name, so it is past due), the standard list loaded, every entry but this one
// left out, and its notice code raised from 0 to 1 under ARFile's section, the record
// re-read first. A purge in between may move it: then nothing is raised.
QString notchUpReceivable(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    if (tag.size() > AccountsReceivableRecord::NameWidth || tag.contains(QLatin1Char('-')))
        return {};
    AccountsReceivableRecord record;
    record.InvDate = FormatDate(station.env.clock->today().addDays(-40), QStringLiteral("mmddyy"));
    record.Name = tag;
    record.TtlSld = 10.0f;
    record.Attn = QStringLiteral("N");
    record.NoticeCode = QStringLiteral("0");
    record.Tech = QStringLiteral("OF");
    AppendReceivable(station, record);
    std::vector<DunningListEntry> list = LoadPastDueReceivables(station);
    for (DunningListEntry& e : list)
        e.selected = TrimBlanks(e.storedName) == tag;
    if (NotchUpNoticeCodes(station, list).raised != 1)
        return QStringLiteral("receivable %1").arg(tag);
    return QStringLiteral("receivable %1\nreceivable-notch %1").arg(tag);
}

// The purge of settled receivables, as the browser's "Purge Chaff" runs it.
QString purgeReceivables(StationDriver& d, const QString& tag)
{
    if (!PurgeSettledReceivables(d.process.station()).ran)
        return {};
    return QStringLiteral("ar-purge %1").arg(tag);
}

// The inventory window's clicks on the raw list and the journal, on the stations'
// stock: a unit's in-place edit (its InStockSince set to the day before it was bought,
// which no other writer sets, the rest kept), a unit's deletion (no movement: its Location "--") and a usage of two
// units changed to one (its value kept, so the journal shows what it was). Each writes
// what it read at the "click" only if the record is still so under the section.
// A unit of one of the parts in the office or on JS's truck as a click reads it; record
// number 0 when there is none.
InventoryUnitFound clickStockUnit(StationDriver& d)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const QString part = StationStockParts().at(d.below(int(StationStockParts().size())));
    InventoryUnitFound found = FindStockUnit(station, part, d.below(2) == 0 ? QStringLiteral("OF") : QStringLiteral("JS"));
    if (found.recordNumber > 0)
        found.unit = ReadUnit(station, found.recordNumber);
    return found;
}

QString editStockUnit(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const InventoryUnitFound found = clickStockUnit(d);
    const InventoryListRecord& clicked = found.unit;
    if (found.recordNumber == 0 || TrimBlanks(clicked.Location) == QLatin1String("--"))
        return {};
    const QString part = TrimBlanks(clicked.PartNumber);
    if (SaveUnitEdit(station, found.recordNumber, clicked, clicked.Location, clicked.Purchased - 1,
                     clicked.PartNumber, clicked.Description) != RecordEdit::Written)
        return {};
    return QStringLiteral("stock-unit-edit %1 %2").arg(tag, part);
}

QString deleteStockUnit(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const InventoryUnitFound found = clickStockUnit(d);
    const InventoryListRecord& clicked = found.unit;
    if (found.recordNumber == 0 || TrimBlanks(clicked.Location) == QLatin1String("--") ||
        DeleteUnit(station, found.recordNumber, clicked) != RecordEdit::Written)
        return {};
    return QStringLiteral("stock-unit-delete %1 %2").arg(tag, TrimBlanks(clicked.PartNumber));
}

QString changeStockQuantity(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const QByteArray journal = fileExists(station.paths.IJrnlPath) ? readWholeFile(station.paths.IJrnlPath) : QByteArray();
    qint64 record = 0;
    for (qint64 n = journal.size() / InventoryJournalRecord::Length; n >= 1 && record == 0; --n) {
        const InventoryJournalRecord m = InventoryJournalRecord::fromRecord(
            journal.mid((n - 1) * InventoryJournalRecord::Length, InventoryJournalRecord::Length));
        if (TrimBlanks(m.To) == QLatin1String("$$") && m.Quantity == 2)
            record = n;
    }
    if (record == 0)
        return {};
    const InventoryJournalRecord clicked = ReadMovement(station, record);
    if (clicked.Quantity != 2 || ChangeMovementQuantity(station, record, clicked, 1) != RecordEdit::Written)
        return {};
    return QStringLiteral("stock-quantity %1 %2").arg(tag, TrimBlanks(clicked.PartNumber));
}

TruckListContent StationTrucks(const QString& tag)
{
    TruckListContent content;
    content.typeNames = {QStringLiteral("Reefer"), QStringLiteral("Laundry"), QString()};
    const QStringList trucks = {QStringLiteral("Van %1, 0, JS"), QStringLiteral("Reefer %1, 1, AB, 7WRN101"),
                                QStringLiteral("Washer %1, 2, JS, 7WRN102, 1WFVN")};
    const int count = 1 + int(tag.section(QLatin1Char('.'), -1).toInt() % trucks.size());
    for (int i = 0; i < count; ++i)
        content.listings << trucks[i].arg(tag);
    return content;
}

SupplementEntries StationSupplement(const QString& tag, const QString& itemTag)
{
    SupplementEntries entries;
    entries.truckMinimums[0] = QStringLiteral("2");
    entries.others[0] = QStringLiteral("A1");
    entries.others[3] = QStringLiteral("12.5");
    entries.others[10] = QStringLiteral("Supplement %1 for %2").arg(tag, itemTag);
    return entries;
}

StockAuxRecord StationSupplementRecord(const QString& tag, const QString& itemTag)
{
    StockAuxRecord aux;
    aux.BinOffice = QStringLiteral("A1");
    aux.IdealCost = Currency::fromDouble(12.5);
    aux.Notes = StationSupplement(tag, itemTag).others[10];
    return aux;
}

// The stock catalogue window's writers, on the stations' catalogue: an item recorded
// after the stations' parts (number "C" and its tag, type "ZZ" so that Do Sort/Index
// keeps it after them, description "Catalogue " and the tag); its controlling number
// changed to "R" and the tag and carried into IList and IJrnl (where no unit has it:
// nothing else may change); its deletion (noted first: a kill may come after it); and
// Do Sort/Index of the whole catalogue. The stations' parts are never touched.
QString catalogueTagOf(const StockListRecord& item)
{
    const QString description = TrimBlanks(item.Description);
    return description.startsWith(QLatin1String("Catalogue ")) ? description.mid(10) : QString();
}

// A catalogue item of the stations' own, as read, with its record number; 0 when none.
std::pair<qint64, StockListRecord> pickCatalogueItem(StationDriver& d)
{
    Station& station = d.process.station();
    const QByteArray list = fileExists(station.paths.StckListPath) ? readWholeFile(station.paths.StckListPath) : QByteArray();
    std::vector<qint64> ours;
    for (qint64 n = 1; n * StockListRecord::Length <= list.size(); ++n)
        if (!catalogueTagOf(StockListRecord::fromRecord(list.mid((n - 1) * StockListRecord::Length,
                                                                  StockListRecord::Length)))
                 .isEmpty())
            ours.push_back(n);
    if (ours.empty())
        return {0, {}};
    const qint64 n = ours[size_t(d.below(int(ours.size())))];
    return {n, StockListRecord::fromRecord(list.mid((n - 1) * StockListRecord::Length, StockListRecord::Length))};
}

QString recordCatalogueItem(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    StockListRecord item;
    item.Oem = QStringLiteral("C") + tag;
    item.Tp = QStringLiteral("ZZ");
    item.Description = QStringLiteral("Catalogue ") + tag;
    const qint64 next = QFileInfo(station.paths.StckListPath).size() / StockListRecord::Length + 1;
    if (RecordStockItem(station, next, nullptr, item).result != StockEntryOutcome::Written)
        return {};
    return QStringLiteral("catalogue-add %1").arg(tag);
}

QString carryCatalogueNumber(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const auto [record, loaded] = pickCatalogueItem(d);
    const QString itemTag = catalogueTagOf(loaded);
    if (record == 0 || TrimBlanks(loaded.Oem) != QStringLiteral("C") + itemTag)
        return {};
    StockListRecord typed = loaded;
    typed.Oem = QStringLiteral("R") + itemTag;
    if (RecordStockItem(station, record, &loaded, typed).result != StockEntryOutcome::Written)
        return {};
    const CarryOutcome carried = CarryControllingNumber(station, TrimBlanks(loaded.Oem), TrimBlanks(typed.Oem));
    if (carried.units != 0 || carried.movements != 0)
        return {};
    return QStringLiteral("catalogue-carry %1 %2").arg(tag, itemTag);
}

QString deleteCatalogueItem(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const auto [record, shown] = pickCatalogueItem(d);
    if (record == 0)
        return {};
    const QString itemTag = catalogueTagOf(shown);
    NoteIntent(d, "catalogue-delete", itemTag);
    if (DeleteStockCatalogueItem(station, record, shown) != StockDeletion::Deleted)
        return {};
    return QStringLiteral("catalogue-delete %1 %2").arg(tag, itemTag);
}

QString sortCatalogue(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const qint64 items = QFileInfo(station.paths.StckListPath).size() / StockListRecord::Length;
    if (items < 2 || SortAndIndexStockList(station, items).result != StockSortOutcome::Done)
        return {};
    return QStringLiteral("catalogue-sort %1").arg(tag);
}

// The supplementary panel's save into one of the stations' catalogue items, as read
// (its StckList marks and Type 1 minimum, its StckAux record whole), under the
// sections of both files while the catalogue's writers record, sort and delete.
QString saveStockSupplement(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ensureStationStock(station);
    const auto [record, item] = pickCatalogueItem(d);
    if (record == 0)
        return {};
    const QString itemTag = catalogueTagOf(item);
    if (RecordSupplement(station, record, TrimBlanks(ControllingPartNumber(item)), StationSupplement(tag, itemTag)) !=
        SupplementSave::Written)
        return {};
    return QStringLiteral("stock-supplement %1 %2").arg(tag, itemTag);
}

// The Trucks form's closing: the truck list replaced whole under its write section.
QString saveTruckList(StationDriver& d, const QString& tag)
{
    if (SaveTruckList(d.process.station(), StationTrucks(tag)) != TruckListSave::Written)
        return {};
    return QStringLiteral("trucks %1").arg(tag);
}

// The funds window's "ReduceArea" on a window loaded a moment before (its partition and
// record count read unlocked, as the window reads them): the partition moved past the
// settled entries under FndsJrnl's write section and FndsLog replaced whole. It writes
// no log line: the verifier checks the log against the journal (checkFundsPartitionLog).
QString reduceFundsArea(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const qint64 partition = ReadFundsPartitionLog(station).partition();
    const qint64 records = FundsJournalCount(station);
    UpdateFundsPartition(station, partition, records);
    return {};
}

// The nightly auto-archive at this station while the others write: its notice posted
// only where none stands (named by the tag while it posts, as the notice operations'
// are), the call sheet, schedule, receivables, parts and job archives run unattended
// (the call sheets and the jobs through the run's own steps, which ask nothing), the
// customer database copied to the other stations and the notice withdrawn. A run that
// finds another station's notice does nothing.
QString runAutoArchive(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const QString name = station.local.StationName;
    station.local.StationName = tag;
    const auto restore = qScopeGuard([&station, name] { station.local.StationName = name; });
    NoteIntent(d, "notice", tag);
    bool ran = false;
    QString note;
    AutoArchiveSteps steps;
    steps.archiveCallsheets = [&] {
        ran = true;
        note += ArchiveCallsheetsUnattended(station, false).note;
    };
    steps.archiveScheduleList = [&] { archiveSchedule(d, tag); };
    steps.purgeReceivables = [&] { purgeReceivables(d, tag); };
    steps.purgeParts = [&] { purgeParts(d, tag); };
    steps.archiveJobs = [&] {
        // A job recorded to the sales journal first, so that the run has one to move.
        setJobRecordedToSales(d, tag);
        note += ArchiveJobsUnattended(station, false).note;
    };
    steps.copyToStations = [&station](QString& successes, QString& failures, QString& note) {
        copyCstmrDbaseToOthers(station, successes, failures, note);
    };
    steps.endRun = [&station] { EndCstmrDbaseCopy(station, {}); };
    steps.realNow = [] { return QDateTime::currentDateTimeUtc(); };
    RunAutoArchive(station, note, steps);
    if (!ran)
        return {};
    // The notice was withdrawn unless its file stayed busy.
    const QString notice = resolveCaseInsensitive(station.paths.ArchvngNtcPath);
    const std::optional<QByteArray> left = fileExists(notice) ? std::optional(readWholeFile(notice)) : std::nullopt;
    if (left && left->startsWith(tag.toLatin1() + "\r\n"))
        return QStringLiteral("auto-archive %1").arg(tag);
    return QStringLiteral("auto-archive %1\nnotice-withdraw %1").arg(tag);
}

const std::vector<OperationEntry>& Operations()
{
    static const std::vector<OperationEntry> table = {
        {"new call sheet", 12, newCallsheet},
        {"call sheet edit", 16, editCallsheet, true},
        {"call sheet archive", 2, archiveCallsheets},
        {"call sheet wake", 4, wakeCallsheet},
        {"next invoice number", 16, takeInvoiceNumber, true},
        {"job history entry", 16, addHistoryLine},
        {"loaded job save", 14, saveLoadedJob},
        {"unit add", 6, addUnit},
        {"unit add pseudo", 2, addPseudoSerialUnit},
        {"unit edit", 6, editUnit},
        {"unit copy check", 2, keepUnitCopy},
        {"network settings save", 6, saveNetSettings, true},
        {"local settings save", 4, saveLocalSettings},
        {"job creation", 10, createJob},
        {"typed job number", 3, createTypedJob},
        {"jobs-created count", 4, countJobCreated},
        {"advisory add", 5, addAdvisory},
        {"advisory edit", 4, editAdvisory},
        {"advisory delete", 2, deleteAdvisory},
        {"quick entry add", 6, addQuickEntry, true},
        {"quick entry move", 4, moveQuickEntry, true},
        {"schedule line add", 6, addScheduleLine},
        {"schedule line edit", 3, editScheduleLine},
        {"schedule line move", 3, moveScheduleLine},
        {"schedule size guard", 1, guardScheduleSize},
        {"schedule archive", 1, archiveSchedule},
        {"job archive", 1, archiveJobs},
        {"archived job edit", 3, editArchivedJob},
        {"schedule sort", 1, sortSchedule},
        {"schedule line delete", 2, deleteScheduleLine},
        {"report check-off", 2, checkOffReportedLine},
        {"report visit line", 4, appendReportLine},
        {"map assignment", 3, assignOnMap},
        {"map drag", 2, dragOnMap},
        {"map mark", 2, markOnMap},
        {"zero sale", 4, appendZeroSale},
        {"sales recording", 3, recordSalesSession},
        {"sales entry correction", 3, correctSale},
        {"parts request", 3, appendPartsRequest},
        {"parts request set", 3, appendPartsRequestSet, true},
        {"parts request window save", 3, saveWindowPartsRequest, true},
        {"parts request window edit", 2, editWindowPartsRequest},
        {"parts box", 2, appendPartsBox},
        {"funds receipt", 3, appendFundsReceipt},
        {"funds item addition", 2, addFundsItem},
        {"funds item correction", 2, correctFundsItem},
        {"funds item removal", 2, removeFundsItem},
        {"funds transfer", 2, appendFundsTransfer},
        {"funds divert", 2, divertFundsApplication},
        {"funds refund", 2, documentFundsRefund},
        {"payment recording", 2, recordReceivedPayment},
        {"funds deposit", 2, depositFunds},
        {"funds deposit confirmation", 1, confirmFundsDeposit},
        {"additional need call sheet", 3, newNeedCallsheet},
        {"stock use", 3, useStock},
        {"customer database build", 1, buildCstmrDbase},
        {"customer database update", 2, updateCstmrDbase},
        {"customer database copy", 2, copyCstmrDbase},
        {"customer database fetch", 2, fetchCstmrDbase},
        {"copy of a file set", 3, copyFileSet},
        {"street addition", 4, addStreet},
        {"street sort-in", 1, sortInStreets},
        {"zone planner save", 2, saveZonePlanner},
        {"part labels", 3, writePartLabels},
        {"default invoice action", 2, saveDefaultInvoiceAction},
        {"bulk sales marking", 2, markJobsRecordedToSales, true},
        {"invoice number change", 4, renumberJob, true},
        {"mail between desks", 3, sendMailBetweenDesks},
        {"technician code", 2, setTechCode, true},
        {"auto-sort switch", 2, switchAutoSort},
        {"archiving notice post", 2, postArchivingNotice},
        {"archiving notice withdrawal", 2, withdrawArchivingNotice},
        {"stale archiving notice removal", 1, removeStaleArchivingNotice},
        {"shipped file copy", 1, copyShippedFile},
        {"nightly archive claim", 2, claimNightlyArchive},
        {"schedule archive date", 1, writeScheduleArchiveDate},
        {"quick entry change", 3, replaceQuickEntry},
        {"quick entry deletion", 2, deleteQuickEntry},
        {"quick entries conversion", 1, convertQuickEntries},
        {"schedule list conversion", 1, convertScheduleLists},
        {"department list save", 2, saveDepartmentList},
        {"job recorded to sales", 3, setJobRecordedToSales},
        {"finished-form sale recording", 3, recordFormSale},
        {"job source answer", 3, appendJobSource},
        {"manager password save", 1, saveManagerPassword},
        {"manager password migration", 1, migrateManagerPassword},
        {"data version guard", 2, guardDataVersion},
        {"unit deletion", 2, deleteUnit},
        {"unit link move", 2, relinkUnit},
        {"unit link removal", 1, unlinkUnit},
        {"mail discard", 2, discardMail},
        {"unit repair", 1, repairUnitDatabase},
        // The inventory's Sort/Check, beside the stock use it races.
        {"stock sort", 1, sortStock},
        // The parts ordering window's recorded lines and its boxes added and deleted.
        {"parts ordering line record", 3, recordOrderingLine},
        {"parts ordering box add", 2, addOrderingBox},
        {"parts ordering box delete", 1, deleteOrderingBox},
        // The mini survey beside the jobs-created count, on JbsCrtdQ.
        {"mini survey", 3, recordMiniSurvey},
        // The rates of earnings window's save, each station editing its own person.
        {"earnings rates save", 2, saveEarningsRatesOp},
        // The time clock's appends, every station clocking one person.
        {"time clock", 3, clockTimeLog, true},
        // The finished forms' saved layout, every station on one invoice.
        {"finished-form layout save", 2, saveFormLayout},
        // The funds window's partition update, FndsLog replaced under FndsJrnl's lock.
        {"funds partition update", 2, updateFundsPartition},
        // The inventory window's receipts, transfers, corrections and voided usages.
        {"stock receipt", 2, receiveStock},
        {"stock transfer", 2, transferStock},
        {"stock correction", 1, correctStock},
        {"stock usage void", 1, voidStockUse},
        {"stock truck reassignment", 1, reassignTruck},
        // The parts purge and archive, in its race rounds only (weight 0 here): a report's
        // set of requests renumbers its earlier records by record number, which a purge
        // between two of its parts moves.
        {"parts purge family", 0, filePurgeFamily},
        {"parts purge", 0, purgeParts},
        // The billing details' appends to the receivables ARFile.
        {"receivable append", 3, appendReceivable},
        // The receivables browser's corrections and write-offs with their sales entries,
        // and its purge replacing ARFile.
        {"receivable save", 2, saveBrowserReceivable},
        {"receivable write-off", 2, writeOffBrowserReceivable},
        {"receivable purge", 1, purgeReceivables},
        // The dunning window's notch-up of the notice codes.
        {"receivable notch-up", 2, notchUpReceivable},
        // The parts ordering window's inquiry sheet: its transmission recorded on the boxes.
        {"parts ordering fax transmission", 2, recordOrderingTransmission},
        // The inventory window's in-place edit and deletion of a unit and a movement's new quantity.
        {"stock unit edit", 1, editStockUnit},
        {"stock unit deletion", 1, deleteStockUnit},
        {"stock quantity change", 1, changeStockQuantity},
        // The stock catalogue window's recording, carry, deletion and Do Sort/Index.
        {"stock catalogue record", 2, recordCatalogueItem},
        {"stock catalogue carry", 1, carryCatalogueNumber},
        {"stock catalogue deletion", 1, deleteCatalogueItem},
        {"stock catalogue sort", 1, sortCatalogue},
        // The catalogue window's supplementary panel and the Trucks form.
        {"stock supplement save", 2, saveStockSupplement},
        {"truck list save", 2, saveTruckList},
        // The funds window's partition update, beside the funds receipts it passes.
        {"ReduceArea", 2, reduceFundsArea},
        // The nightly auto-archive, in its race rounds only (weight 0 here), as the parts
        // purge it runs.
        {"auto-archive", 0, runAutoArchive},
    };
    return table;
}

const std::vector<RaceGroup>& RaceGroups()
{
    // Each: writers of one shared file and the operations that rename or replace it.
    static const std::vector<RaceGroup> groups = {
        {"AddStrts", {"street addition", "street sort-in"}},
        {"SchdList", {"schedule line add", "schedule line edit", "schedule sort", "schedule archive",
                      "schedule size guard", "job creation", "typed job number"}},
        {"WipFile", {"job history entry", "loaded job save", "job creation", "job recorded to sales", "job archive",
                     "finished-form sale recording"}},
        {"QCEFile", {"quick entry add", "quick entry change", "quick entry deletion", "quick entry move"}},
        {"CllShtFl", {"new call sheet", "call sheet edit", "call sheet archive"}},
        {"NetSttng", {"network settings save", "auto-sort switch", "default invoice action"}},
        // The stock use's check-offs in place while Sort/Check replaces IList.
        {"IList", {"stock use", "stock sort"}},
        // The funds journal's appends while the partition update replaces FndsLog.
        {"FndsLog", {"funds receipt", "funds transfer", "funds divert", "funds refund", "funds partition update"}},
        // The payments recorded at several stations at once into one account and
        // AppsJrnl, while the funds journal's receipts and deposits append beside them.
        {"AppsJrnl and EDA", {"payment recording", "funds receipt", "funds deposit"}},
        // The inventory window's writers of IList and IJrnl beside the stock use and the sort.
        {"IList and IJrnl", {"stock use", "stock sort", "stock receipt", "stock transfer", "stock correction",
                             "stock usage void", "stock truck reassignment"}},
        // The parts purge replacing PrtsRqst and PrtsPrcs while the parts writers write.
        {"PrtsRqst", {"parts request", "parts request window save", "parts request window edit",
                      "parts box", "parts ordering line record", "parts ordering box add", "parts ordering box delete",
                      "parts purge family", "parts purge", "parts ordering fax transmission"}},
        // The inventory window's in-place edits beside the check-offs, the voids and the sort.
        {"IList and IJrnl in place", {"stock use", "stock sort", "stock usage void", "stock truck reassignment",
                                      "stock unit edit", "stock unit deletion", "stock quantity change"}},
        // The stock catalogue's writers while Do Sort/Index and deletions replace StckList
        // and StckAux, beside the stock use and the voids that read the catalogue.
        {"StckList", {"stock catalogue record", "stock catalogue carry", "stock catalogue deletion",
                      "stock catalogue sort", "stock use", "stock usage void", "stock supplement save"}},
        // The Trucks form's replacements of the truck list at several stations at once.
        {"Trucks", {"truck list save"}},
        // The time clock of one person at several stations at once.
        {"TimeLog", {"time clock"}},
        // The funds window's "ReduceArea" replacing FndsLog while the funds journal's writers append.
        {"FndsLog by ReduceArea", {"funds receipt", "funds transfer", "funds partition update", "ReduceArea"}},
        // The funds window's saves, deletions and write-offs in place while receipts
        // append, the partition passes them, and the write-offs' sales entries append
        // beside the zero sales and their corrections.
        {"FndsJrnl items", {"funds receipt", "funds item addition", "funds item correction", "funds item removal",
                            "funds partition update", "zero sale", "sales entry correction"}},
        // Deposits of one kind at several stations at once, beside the receipts they
        // check off being corrected and removed, and their confirmations.
        {"FndsJrnl deposits", {"funds receipt", "funds item correction", "funds item removal", "funds deposit",
                               "funds deposit confirmation"}},
        // The journal of sales window's corrections in place while the zero sales append.
        {"SlsJrnl", {"zero sale", "sales recording", "sales entry correction", "finished-form sale recording"}},
        // The receivables browser's purge replacing ARFile while its saves, write-offs and
        // the billing details' appends write.
        {"ARFile", {"receivable append", "receivable save", "receivable write-off", "receivable purge",
                    "receivable notch-up"}},
        // The nightly auto-archive at several stations, each run alone under its notice,
        // while the others save call sheets, create jobs and schedule.
        {"Archvng.Ntc", {"auto-archive", "new call sheet", "call sheet edit", "job creation", "schedule line add",
                         "schedule line edit", "receivable append", "parts request"}},
        // The customer database's builds, updates, copies and fetches, each replacing a
        // station's five files as one set, beside the advisories that make each set differ
        // from the one before and the local settings saves that make the stations targets.
        {"CstmrDbs", {"customer database update", "customer database copy", "advisory add", "local settings save"}},
        // Job number changes moving a job's department with it, beside the job
        // creations that give the jobs their departments.
        {"DeptAsnd", {"job creation", "typed job number", "invoice number change"}},
    };
    return groups;
}

StationDriver::StationDriver(const WorkFolder& work, int index, std::uint64_t seed, bool brokenPaths, int raceGroup)
    : process(work, index, seed)
    , random(seed)
    , broken(brokenPaths)
    , race(raceGroup)
    , loaded(process.station())
{
    logFd_ = ::open(QFile::encodeName(work.logPath(index)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (logFd_ < 0)
        throw std::runtime_error("cannot open the station's log");
    jobSlots = QFileInfo(process.station().paths.WipFilePath).size() / JobRecord::Length;
}

StationDriver::~StationDriver()
{
    if (logFd_ >= 0)
        ::close(logFd_);
}

void StationDriver::acknowledge(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    if (::write(logFd_, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(logFd_) != 0)
        throw std::runtime_error("cannot write the station's log");
}

bool RunsBeforeTheMainWindow(const char* operation)
{
    static const char* const startUp[] = {"quick entries conversion", "schedule list conversion", "data version guard",
                                          "stale archiving notice removal", "shipped file copy"};
    return std::any_of(std::begin(startUp), std::end(startUp),
                       [operation](const char* name) { return std::strcmp(name, operation) == 0; });
}

void StationDriver::run(int round, int count)
{
    const std::vector<OperationEntry>& table = Operations();
    const RaceGroup* group = race >= 0 && race < int(RaceGroups().size()) ? &RaceGroups()[size_t(race)] : nullptr;
    auto weightOf = [this, group](const OperationEntry& e) {
        if (group)
            return std::find(group->operations.begin(), group->operations.end(), QLatin1String(e.name)) !=
                           group->operations.end()
                       ? 1
                       : 0;
        return broken && !e.hasBrokenForm ? 0 : e.weight;
    };
    // Every run archives jobs at least once, halfway through the first station's
    // operations, while the others write: in the short runs too.
    const OperationEntry* archive = nullptr;
    for (const OperationEntry& e : table)
        if (QLatin1String(e.name) == QLatin1String("job archive"))
            archive = &e;
    int total = 0;
    for (const OperationEntry& entry : table)
        total += weightOf(entry);
    for (int i = 0; i < count; ++i) {
        int pick = below(total);
        const OperationEntry* entry = &table.front();
        for (const OperationEntry& e : table) {
            entry = &e;
            if (pick < weightOf(e))
                break;
            pick -= weightOf(e);
        }
        if (archive && !broken && !group && process.index() == 0 && i == count / 2)
            entry = archive;
        const QString tag = QStringLiteral("%1.%2.%3").arg(process.index()).arg(round).arg(i);
        QString line;
        try {
            line = entry->run(*this, tag);
        } catch (const FileError& error) {
            ++failures;
            if (failures <= 5)
                std::fprintf(stderr, "station %d: %s: file error %d %s\n", process.index(), entry->name,
                             error.number(), qPrintable(error.fileName()));
        } catch (const UnitDbError& error) {
            ++failures;
            if (failures <= 5)
                std::fprintf(stderr, "station %d: %s: unit database error %d %s\n", process.index(), entry->name,
                             error.number(), qPrintable(error.description()));
        } catch (const ProgramEnded&) {
            ++failures;
            // The start-up's steps may still end the program: they run before the main window.
            if (!RunsBeforeTheMainWindow(entry->name) && ++endings <= 5)
                std::fprintf(stderr, "station %d: %s ended the program after \"%s\"\n", process.index(), entry->name,
                             qPrintable(process.dialogs.lastText()));
            loaded.RcrdNmbr = 0;
        } catch (const JobRecordOverflow&) {
            ++failures;
        }
        if (line.isEmpty()) {
            ++notDone;
            continue;
        }
        acknowledge(line);
        ++done;
    }
}

} // namespace wf::stations
