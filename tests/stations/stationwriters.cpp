#include "stations/stationwriters.h"

#include "files/jobsource.h"
#include "callsheets/quickentries.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/records.h"
#include "core/text.h"
#include "files/departments.h"
#include "files/jobrecord.h"
#include "jobs/techmail.h"
#include "jobs/unitdb.h"
#include "journals/paymentrecording.h"
#include "platform/cp1252.h"
#include "schedule/appointmentdeletion.h"
#include "schedule/schedulelines.h"
#include "program/maintimers.h"
#include "startup/conversions.h"
#include "startup/copyupdates.h"
#include "startup/managerpassword.h"
#include "program/startupchecks.h"
#include "program/startupsequence.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtEndian>

#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace wf::stations {

namespace {

QString intentPath(const QString& netDataFolder, int station, const char* kind)
{
    return netDataFolder + QStringLiteral("/intent-%1.%2").arg(QLatin1String(kind)).arg(station);
}

// The job of a WipFile slot picked at random, as the file stands: its number and its
// customer (the name the verifier knows a job by).
std::optional<std::pair<qint32, QString>> randomJobOnFile(StationDriver& d)
{
    Station& station = d.process.station();
    QFile file(station.paths.WipFilePath);
    const qint64 jobs = file.size() / JobRecord::Length;
    if (jobs == 0 || !file.open(QIODevice::ReadOnly) || !file.seek(d.below(int(jobs)) * JobRecord::Length))
        return std::nullopt;
    const QByteArray bytes = file.read(JobRecord::Length);
    if (bytes.size() != JobRecord::Length)
        return std::nullopt;
    const JobRecord job = JobRecord::fromRecord(bytes);
    return std::pair{job.InvoiceNumber, TrimBlanks(job.CustomerName).simplified()};
}

// Swaps data-file paths of the station for the operation and puts them back however
// it ends.
struct PathsFor {
    QString& path;
    QString kept;
    PathsFor(QString& p, const QString& instead) : path(p), kept(p) { path = instead; }
    ~PathsFor() { path = kept; }
};

QByteArray oldQuickEntry(int n)
{
    RecordWriter w(oldformat::QuickEntryRecordLength);
    w.seek(0), w.fixedText(QStringLiteral("Old client %1").arg(n), 50);
    w.seek(50), w.fixedText(QStringLiteral("%1 Main St").arg(n), 38);
    w.seek(300), w.fixedText(QStringLiteral("O%1").arg(n), 3);
    return w.data();
}

QByteArray oldScheduleRecord(int n)
{
    RecordWriter w(oldformat::ScheduleRecordLength);
    w.seek(0), w.int32(20000 + n);
    w.seek(4), w.fixedText(QStringLiteral("Old %1").arg(n), 12);
    w.seek(16), w.fixedText(QStringLiteral("805"), 3);
    w.seek(19), w.fixedText(QStringLiteral("555-%1").arg(1000 + n), 8);
    w.seek(27), w.fixedText(QStringLiteral("VEN"), 3);
    w.seek(30), w.fixedText(QStringLiteral("12/9 MON 8-11"), 16);
    w.seek(46), w.fixedText(QStringLiteral("JB"), 2);
    w.seek(49), w.fixedText(QStringLiteral("103"), 4);
    w.seek(53), w.fixedText(QStringLiteral("D"), 3);
    w.seek(56), w.fixedText(QStringLiteral("5"), 3);
    w.seek(59), w.fixedText(QStringLiteral("1"), 1);
    return w.data();
}

// The old-form DateLog a station of an older program leaves: the dates, the
// separator, then the password's character codes.
QByteArray oldFormDateLog(const QList<double>& dates, const QString& password)
{
    RecordWriter writer;
    for (const double date : dates)
        writer.real(date);
    writer.real(0);
    for (const char c : toCp1252(password))
        writer.real(double(quint8(c)));
    return writer.data();
}

// A unit picked at random, with the database open; nothing when there is none.
std::optional<UnitRecord> randomUnit(StationDriver& d, UnitInfoDatabase& db)
{
    const int count = db.unitCount();
    return count > 0 ? db.unitAt(d.below(count)) : std::nullopt;
}

} // namespace

void AppendNote(const QString& path, const QString& text)
{
    // The notes lie beside the shared files: while the server is away (the outage run)
    // the note waits for it a while.
    for (int attempt = 0;; ++attempt) {
        QFile intent(path);
        if (intent.open(QIODevice::WriteOnly | QIODevice::Append) && intent.write((text + '\n').toUtf8()) >= 0
            && intent.flush() && ::fsync(intent.handle()) == 0)
            return;
        if (attempt >= 2000)
            throw std::runtime_error("cannot note an operation's intent in " + path.toStdString());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void NoteIntent(StationDriver& d, const char* kind, const QString& text)
{
    AppendNote(intentPath(d.process.station().folders.NetDataFolder, d.process.index(), kind), text);
}

QStringList IntentNotes(const WorkFolder& work, int station, const char* kind)
{
    QFile file(intentPath(work.netData(), station, kind));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList notes = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    notes.removeAll(QString());
    return notes;
}

QString UnitRepairFolder(const QString& netDataFolder)
{
    const QString folder = netDataFolder + QStringLiteral("/UnitRepair");
    // Only the last level: a server away is not made anew here (the outage run).
    QDir().mkdir(folder);
    return folder;
}

QString ConversionFolder(const QString& netDataFolder)
{
    const QString folder = netDataFolder + QStringLiteral("/Conversion");
    QDir().mkdir(folder);
    return folder;
}

namespace {

QByteArray recordsOf(int first, int last, QByteArray (*record)(int))
{
    QByteArray file;
    for (int n = first; n <= last; ++n)
        file += record(n);
    return file;
}

} // namespace

QByteArray OldQuickEntriesFile()
{
    return recordsOf(1, 6, oldQuickEntry);
}

QByteArray OldScheduleList()
{
    return recordsOf(1, 8, oldScheduleRecord);
}

QByteArray OldScheduleArchive()
{
    return recordsOf(101, 112, oldScheduleRecord);
}

QByteArray ShippedFileContent()
{
    return QByteArrayLiteral("Shipped with the installation\r\n").repeated(40);
}

QDateTime ShippedFileTime()
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
}

QString StationPassword(const QString& tag)
{
    return QStringLiteral("PW%1").arg(TagHash(tag) % 1000000);
}

QString OldFormPassword(const QString& tag)
{
    return QStringLiteral("OLD%1").arg(TagHash(tag) % 1000000);
}

QStringList DepartmentListFor(const QString& tag)
{
    return JobDepartments() + QStringList{QStringLiteral("Dept ") + tag};
}

int GuardMinor(int choice)
{
    return 7 + choice;
}

// Line 18 of the network settings set by the schedule window's switch, while the
// rest of the file stays the whole save it was (its tag on line 3).
QString switchAutoSort(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    if (!fileExists(station.paths.NetSttngPath))
        return {};
    const QString tag = fromCp1252(readWholeFile(station.paths.NetSttngPath)).split(QStringLiteral("\r\n")).value(2);
    WriteDisableAutoSort(station, true);
    return QStringLiteral("autosort %1").arg(tag);
}

// The copy window's archiving notice, posted and withdrawn, and the start-up's removal
// of a notice left behind (with the real time now, so only the station's own goes).
QString postArchivingNotice(StationDriver& d, const QString& tag)
{
    // The notice names its post: the station's name is the tag while it posts.
    Station& station = d.process.station();
    const PathsFor name(station.local.StationName, tag);
    PostArchivingNotice(station);
    return QStringLiteral("notice-post %1").arg(tag);
}

QString withdrawArchivingNotice(StationDriver& d, const QString& tag)
{
    NoteIntent(d, "notice", tag);
    if (!WithdrawOwnArchivingNotice(d.process.station()))
        return {};
    return QStringLiteral("notice-withdraw %1").arg(tag);
}

QString removeStaleArchivingNotice(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    NoteIntent(d, "notice", tag);
    if (RemoveStaleArchivingNotice(station, QDateTime::currentDateTimeUtc()) != NoticeOutcome::Removed)
        return {};
    return QStringLiteral("notice-withdraw %1").arg(tag);
}

// The start-up's copy of a shipped file from the install folder to the server, where
// the first station to start puts it.
QString copyShippedFile(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const QString install = station.config.installFolder;
    const QString inInstall = withTrailingSlash(install) + QLatin1String(ShippedFileName);
    QFile file(inInstall);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ShippedFileContent()) < 0 ||
        !file.setFileTime(ShippedFileTime(), QFileDevice::FileModificationTime))
        return {};
    file.close();
    const QString server = station.folders.NetDataFolder + QLatin1Char('/') + QLatin1String(ShippedFileName);
    d.process.dialogs.clear();
    CopyShippedFilesToServer(station, install, {{server, QLatin1String(ShippedFileName), QDate()}});
    const bool told = !d.process.dialogs.transcript().isEmpty();
    d.process.dialogs.clear();
    if (told)
        return {};
    return QStringLiteral("shipped");
}

// The main window's claim of tonight's archiving: the night after the one last
// claimed, which the other stations are as likely to claim at the same moment.
QString claimNightlyArchive(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const QDate last = ReadNightlyArchiveDate(station).value_or(SetupJobFirstDay());
    const QDate night = last.addDays(1);
    if (!ClaimNightlyArchive(station, night))
        return {};
    return QStringLiteral("night-claim %1").arg(night.toString(Qt::ISODate));
}

QString writeScheduleArchiveDate(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const QDate day = SetupJobFirstDay().addDays(d.below(60));
    if (!WriteScheduleArchiveDate(station, day))
        return {};
    return QStringLiteral("schedule-arcdate %1").arg(day.toString(Qt::ISODate));
}

// The quick-entry list's change and deletion of the template it shows, with the
// list's hold of the file from the reading of the template to the write: the
// template named in the line is the one replaced or deleted.
QString replaceQuickEntry(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    ExclusiveWriteSection section(station, station.paths.QCEFilePath);
    const qint64 count = QuickEntryTemplateCount(station);
    if (count == 0)
        return {};
    const qint64 n = 1 + d.below(int(count));
    const std::optional<QuickEntryRecord> old = ReadQuickEntry(station, n);
    if (!old)
        return {};
    QuickEntryRecord record;
    record.CustomerName = tag;
    record.ServicerId = tag;
    record.ServiceCallAmount = Currency{10000 * qint64(d.below(500))};
    const QString oldTag = TrimBlanks(old->CustomerName);
    NoteIntent(d, "quickentry", oldTag);
    if (ReplaceQuickEntry(station, n, record) != n)
        return {};
    return QStringLiteral("qce-replace %1 %2").arg(oldTag, tag);
}

QString deleteQuickEntry(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    ExclusiveWriteSection section(station, station.paths.QCEFilePath);
    const qint64 count = QuickEntryTemplateCount(station);
    if (count == 0)
        return {};
    const qint64 n = 1 + d.below(int(count));
    const std::optional<QuickEntryRecord> old = ReadQuickEntry(station, n);
    if (!old)
        return {};
    const QString oldTag = TrimBlanks(old->CustomerName);
    NoteIntent(d, "quickentry", oldTag);
    if (!DeleteQuickEntry(station, n))
        return {};
    return QStringLiteral("qce-delete %1").arg(oldTag);
}

// The start-up's conversions of files in the old layouts. The operation stands in for
// a station of the old program first: holding the files, it puts them back in the old
// layout (the conversion would take present-layout files for old ones), then runs
// the conversion, which replaces them whole.
QString convertQuickEntries(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const QString path = ConversionFolder(station.folders.NetDataFolder) + QStringLiteral("/QCEFile");
    QFile::remove(station.folders.LocalDataFolder + QStringLiteral("qcefile.old"));
    ExclusiveWriteSection section(station, path);
    section.replaceWith(OldQuickEntriesFile());
    const PathsFor paths(station.paths.QCEFilePath, path);
    d.process.dialogs.clear();
    ConvertQuickEntriesFile(station);
    const bool converted = d.process.dialogs.transcript().size() == 2;
    d.process.dialogs.clear();
    return converted ? QStringLiteral("convert-qce") : QString();
}

QString convertScheduleLists(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const QString folder = ConversionFolder(station.folders.NetDataFolder);
    QFile::remove(station.folders.LocalDataFolder + QStringLiteral("SchdList.old"));
    QFile::remove(station.folders.LocalDataFolder + QStringLiteral("SchdArc.old"));
    ExclusiveWriteSection list(station, folder + QStringLiteral("/SchdList"));
    ExclusiveWriteSection archive(station, folder + QStringLiteral("/SchdList.Arc"));
    list.replaceWith(OldScheduleList());
    archive.replaceWith(OldScheduleArchive());
    const PathsFor listPath(station.paths.SchdListPath, list.path());
    const PathsFor archivePath(station.paths.SchdListArcPath, archive.path());
    ConvertScheduleListFiles(station);
    return QStringLiteral("convert-schedule");
}

QString saveDepartmentList(StationDriver& d, const QString& tag)
{
    d.process.dialogs.clear();
    const bool saved = SaveDepartmentList(d.process.station(), DepartmentListFor(tag));
    d.process.dialogs.clear();
    return saved ? QStringLiteral("departments %1").arg(tag) : QString();
}

// The appointment deletion's marking of a job recorded to the sales journal.
QString setJobRecordedToSales(StationDriver& d, const QString&)
{
    const auto job = randomJobOnFile(d);
    if (!job)
        return {};
    NoteIntent(d, "salesset", job->second);
    if (!SetJobRecordedToSalesJournal(d.process.station(), job->first))
        return {};
    return QStringLiteral("salesset %1").arg(job->second);
}

// The finished form's recording of its job to the sales journal, as an "ostra"
// installation prints the form: the question answered Yes, the entry appended under the
// journal's lock and the job marked with its line and status 8. The entry carries the
// tag in its amounts (FormSaleOfTag), so the verifier finds each acknowledged one.
// Noted first, as the appointment deletion's marking is: a kill may leave the job marked.
QString recordFormSale(StationDriver& d, const QString& tag)
{
    const auto job = randomJobOnFile(d);
    if (!job)
        return {};
    Station& station = d.process.station();
    const PathsFor installation(station.MapSetCode, QStringLiteral("ostra"));
    FormSale sale = FormSaleOfTag(tag);
    sale.InvoiceNumber = job->first;
    NoteIntent(d, "salesset", job->second);
    d.process.dialogs.clear();
    const FormSaleOutcome outcome = RecordFormSale(station, sale);
    d.process.dialogs.clear();
    if (outcome != FormSaleOutcome::Recorded)
        return {};
    return QStringLiteral("formsale %1 %2 %3").arg(tag).arg(job->first).arg(job->second);
}

QString StationEdaAccountPath(const QString& netDataFolder)
{
    return netDataFolder + QStringLiteral("/Stations.eda");
}

qint32 PaymentSerialOfTag(const QString& tag)
{
    const QStringList parts = tag.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return 0;
    const qint64 station = parts[0].toLongLong(), round = parts[1].toLongLong(), n = parts[2].toLongLong();
    if (station < 0 || station > 20 || round < 0 || round > 999 || n < 0 || n > 99999)
        return 0;
    return qint32(station * 100000000 + round * 100000 + n) + 1;
}

// A payment received and recorded as the funds window records it: an application to an
// invoice without a receivable whose whole amount goes into the account all stations
// share, and a rest put into the same account as an at-large credit, so that several
// stations add to one running balance at once; then the receipt in FndsJrnl under the
// tag. The check serial names the tag in both files.
QString recordReceivedPayment(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const qint32 serial = PaymentSerialOfTag(tag);
    if (serial == 0 || tag.size() > FundsJournalEntry::NameWidth)
        return {};
    ReceivedPayment receipt;
    receipt.kind = QStringLiteral("K");
    receipt.serial = serial;
    receipt.dateIn = toStoredDate(station.env.clock->today());
    const qint64 applied = 100 * (1 + d.below(50));
    receipt.remainingCents = 51 + d.below(5000);
    receipt.amountCents = applied + receipt.remainingCents;
    receipt.applications = {PaymentApplication{0, QString::number(StationPaymentInvoice), 0, applied, applied}};
    struct Side : PaymentRecordingSide {
        QString path;
        std::optional<EdaAccountChoice> chooseEdaAccount(qint64) override { return EdaAccountChoice{path}; }
        bool enterSalesLine(const QString&) override { return true; }
        bool recordSalesEntries() override { return true; }
    } side;
    side.path = StationEdaAccountPath(station.folders.NetDataFolder);
    // The payer's name is the tag in the funds journal, its first 8 characters in the
    // account and AppsJrnl, which the serial names.
    receipt.payer = tag;
    PaymentRecordingState state;
    d.process.dialogs.clear();
    const PaymentRecordingResult result = RecordReceivedPayment(station, receipt, side, state);
    d.process.dialogs.clear();
    if (result != PaymentRecordingResult::Recorded)
        return {};
    return QStringLiteral("payment %1 %2").arg(tag).arg(serial);
}

FormSale FormSaleOfTag(const QString& tag)
{
    const QStringList parts = tag.split(QLatin1Char('.'));
    FormSale sale;
    sale.JobSource = QStringLiteral("CurrentWip");
    if (parts.size() != 3)
        return sale;
    sale.Merchandise = parts[0].toInt();
    sale.Parts = parts[1].toInt();
    sale.ServiceCall = parts[2].toInt();
    sale.Labor = sale.ServiceCall;
    sale.Total = sale.Merchandise + sale.Parts + sale.ServiceCall + sale.Labor;
    return sale;
}

QString appendJobSource(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    JobSourceAnswer answer;
    answer.Desk = d.process.initials();
    answer.Date = JobSourceDate(station.env.clock->today());
    answer.Answer1 = QStringLiteral("N");
    answer.Answer2 = QString::number(1 + d.below(9));
    answer.Answer3 = QStringLiteral("0");
    answer.AdName = tag;
    AppendJobSourceAnswer(station, answer);
    return QStringLiteral("jobsource %1").arg(tag);
}

// The manager password's save, and its migration from the old form: a station of the
// old program leaves DateLog in the old form (its dates kept), the start-up's load
// rewrites it as a verifier.
QString saveManagerPassword(StationDriver& d, const QString& tag)
{
    NoteIntent(d, "password", tag);
    if (SaveManagerPassword(d.process.station(), StationPassword(tag)) != PasswordSave::Saved)
        return {};
    return QStringLiteral("password %1").arg(tag);
}

QString migrateManagerPassword(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    const QString path = resolveCaseInsensitive(station.paths.DateLogPath);
    NoteIntent(d, "password", tag);
    {
        ExclusiveWriteSection section(station, path);
        const QList<double> dates = fileExists(path) ? ParseDateLog(readWholeFile(path)).dates : QList<double>();
        section.replaceWith(oldFormDateLog(dates, OldFormPassword(tag)));
    }
    d.process.dialogs.clear();
    LoadManagerPassword(station);
    const bool told = !d.process.dialogs.transcript().isEmpty();
    d.process.dialogs.clear();
    if (told)
        return {};
    return QStringLiteral("password-migrate %1").arg(tag);
}

// The start-up's data-version guard, as stations of four program versions run it; a
// station older than the data ends there (not done).
QString guardDataVersion(StationDriver& d, const QString&)
{
    const int minor = GuardMinor(d.below(GuardVersions));
    d.process.dialogs.clear();
    const DataVersionVerdict verdict = ApplyDataVersionGuard(d.process.station(), {4, minor, 0}, QStringLiteral("8"));
    d.process.dialogs.clear();
    if (verdict == DataVersionVerdict::NewerData)
        return {};
    return QStringLiteral("dataversion %1").arg(minor);
}

// The unit database's repair from its kept copy, on a database of the run's own beside
// the shared one (a repair puts back the copy, so on the shared file it would undo the
// other stations' saves since): a unit is added and the copy brought up to date, the
// file is damaged under its exclusive lock as a power cut may leave it, and the check
// puts the copy back in its place. Logged only when the repaired file holds the unit.
QString repairUnitDatabase(StationDriver& d, const QString& tag)
{
    Station& station = d.process.station();
    UnitInfoDatabase db(station.env, UnitRepairFolder(station.folders.NetDataFolder));
    if (!db.OpenUnitInfoDatabase())
        return {};
    const AddedUnit added = db.AddUnitInfoEntry(0, QStringLiteral("WASHER"), QStringLiteral("MAYTAG"), QStringLiteral("M-") + tag, tag,
                                                QString(), QString(), QString());
    db.CloseUnitInfoDatabase();
    if (added.unitID == 0)
        return {};
    using Upkeep = UnitInfoDatabase::CopyUpkeep;
    const Upkeep kept = db.CheckAndKeepCopy();
    if (kept != Upkeep::Refreshed && kept != Upkeep::Unchanged)
        return {};
    {
        LockTable locks;
        if (locks.acquire(db.UnitInfoDbPath(), LockMode::Exclusive) != 0)
            return {};
        const auto release = qScopeGuard([&] { locks.release(db.UnitInfoDbPath(), LockMode::Exclusive); });
        QFile file(db.UnitInfoDbPath());
        if (!file.open(QIODevice::ReadWrite) || file.write(QByteArray(100, '\x5a')) != 100)
            return {};
    }
    d.process.dialogs.clear();
    const Upkeep repaired = db.CheckAndKeepCopy();
    d.process.dialogs.clear();
    if (repaired != Upkeep::Repaired && repaired != Upkeep::Unchanged && repaired != Upkeep::Refreshed)
        return {};
    if (!db.OpenUnitInfoDatabase())
        return {};
    const bool held = db.findUnitBySerial(tag).has_value();
    db.CloseUnitInfoDatabase();
    return held ? QStringLiteral("unit-repair %1").arg(tag) : QString();
}

// The unit window's deletion of a unit no job is linked to (of those the run added
// under a tag: a pseudo serial may be drawn again), and its moving and removal of a
// job's link.
QString deleteUnit(StationDriver& d, const QString&)
{
    UnitInfoDatabase db(d.process.station());
    if (!db.OpenUnitInfoDatabase())
        return {};
    const auto close = qScopeGuard([&db] { db.CloseUnitInfoDatabase(); });
    const std::optional<UnitRecord> unit = randomUnit(d, db);
    if (!unit || !unit->SerialNumber.contains(QLatin1Char('.')))
        return {};
    NoteIntent(d, "unit", unit->SerialNumber);
    if (!db.deleteUnit(unit->unitID))
        return {};
    return QStringLiteral("unit-delete %1").arg(unit->SerialNumber);
}

QString relinkUnit(StationDriver& d, const QString&)
{
    UnitInfoDatabase db(d.process.station());
    if (!db.OpenUnitInfoDatabase())
        return {};
    const auto close = qScopeGuard([&db] { db.CloseUnitInfoDatabase(); });
    const std::optional<UnitRecord> from = randomUnit(d, db);
    const std::optional<UnitRecord> to = randomUnit(d, db);
    if (!from || !to || from->unitID == to->unitID)
        return {};
    const QList<qint32> jobs = db.jobsForUnit(from->unitID);
    if (jobs.isEmpty() || !db.replaceLink(jobs.front(), from->unitID, to->unitID))
        return {};
    return QStringLiteral("unit-relink %1 %2").arg(from->SerialNumber, to->SerialNumber);
}

QString unlinkUnit(StationDriver& d, const QString&)
{
    UnitInfoDatabase db(d.process.station());
    if (!db.OpenUnitInfoDatabase())
        return {};
    const auto close = qScopeGuard([&db] { db.CloseUnitInfoDatabase(); });
    const std::optional<UnitRecord> unit = randomUnit(d, db);
    if (!unit)
        return {};
    const QList<qint32> jobs = db.jobsForUnit(unit->unitID);
    if (jobs.isEmpty() || !db.deleteLink(unit->unitID, jobs.front()))
        return {};
    return QStringLiteral("unit-unlink %1").arg(unit->SerialNumber);
}

// A mail of this station's desk, read and then discarded as the mail window does;
// named in the line by the send it was (its text names the send's tag).
QString discardMail(StationDriver& d, const QString&)
{
    Station& station = d.process.station();
    const QStringList names = CountMail(station.folders.EmailFolder, d.process.initials());
    if (names.isEmpty())
        return {};
    const QString path = station.folders.EmailFolder + names.at(d.below(int(names.size())));
    const MailFileText read = ReadMailFile(path);
    if (read.damaged || read.missing || !read.text.startsWith(QLatin1String("Mail ")))
        return {};
    const QString tag = read.text.section(QLatin1Char(','), 0, 0).mid(5);
    NoteIntent(d, "mail", tag);
    DiscardMailFile(path);
    return QStringLiteral("mail-discard %1").arg(tag);
}

} // namespace wf::stations
