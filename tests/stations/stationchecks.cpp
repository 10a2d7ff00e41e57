/*
 * Judges a run by holding the shared files against what the stations' log lines acknowledged. The
 * log lines must go through take first: it only gathers counts, names and each station's latest
 * tags, which check then compares with the files on disk. Tags of the form station.round.sequence
 * tie the two together, since several files carry the tag of the save that made them and can be
 * rebuilt from it. Broadly, content that no single write would give is reported as torn, an
 * acknowledged write that is missing as lost, and one found too often as duplicated.
 */
#include "stations/stationchecks.h"

#include "jobs/unitdb.h"

#include "stations/stationwriters.h"

#include "core/passwordverifier.h"
#include "core/records.h"
#include "files/applications.h"
#include "files/fundsjournal.h"
#include "core/station.h"
#include "program/maintimers.h"
#include "startup/conversions.h"
#include "startup/managerpassword.h"
#include "program/startupsequence.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace wf::stations {

namespace {

// A file that cannot be opened gives nullopt, an empty one an empty array. Callers rely on the
// difference: an empty Trucks is torn, while an absent one matters only after an acknowledged
// save.
std::optional<QByteArray> stored(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Gives a tag's round and sequence, so "2.5.13" becomes {5, 13} and sorts after {5, 9} and before
// {6, 0}. The station is left out, so the order means something only between tags of one station.
// Text without exactly three parts gives {-1, -1}, below every real tag.
std::pair<int, int> orderOf(const QString& tag)
{
    const QStringList parts = tag.split(QLatin1Char('.'));
    return parts.size() == 3 ? std::pair{parts[1].toInt(), parts[2].toInt()} : std::pair{-1, -1};
}

// Text that does not start with a number gives 0, which is also a real station, so the caller must
// test the tag's form with orderOf as well.
int stationOf(const QString& tag)
{
    return tag.section(QLatin1Char('.'), 0, 0).toInt();
}

// A date line as the main window's logs hold it: "m/d/yyyy" and the line end.
std::optional<QDate> dateLine(const QByteArray& bytes)
{
    // Exactly one complete line is accepted: a second line, or a date cut off before its line end,
    // gives nullopt.
    if (!bytes.endsWith("\r\n") || bytes.count('\n') != 1)
        return std::nullopt;
    const QDate day = QDate::fromString(QString::fromLatin1(bytes.chopped(2)), QStringLiteral("M/d/yyyy"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// Builds the expected result of a conversion by converting the old file one record at a time. The
// length must be above zero, or the loop would not advance.
QByteArray converted(const QByteArray& old, int length, const std::function<QByteArray(const QByteArray&)>& convert)
{
    QByteArray out;
    // Bytes after the last whole record are left out: 100 bytes with records of 40 convert those
    // at 0 and 40 and drop the last 20.
    for (qsizetype at = 0; at + length <= old.size(); at += length)
        out += convert(old.mid(at, length));
    return out;
}

// A file the conversion replaces is wholly in the old layout or wholly converted.
void checkConverted(const QString& path, const QByteArray& old, const QByteArray& present, VerifyReport& report)
{
    // An absent file passes here; check reports it separately when a conversion was acknowledged.
    const std::optional<QByteArray> bytes = stored(path);
    if (bytes && *bytes != old && *bytes != present)
        report.add(&VerifyReport::torn, QStringLiteral("%1 is neither the old layout nor wholly converted (%2 bytes)")
                                            .arg(QFileInfo(path).fileName()).arg(bytes->size()));
}

} // namespace

// Sorts one split log line into the members that check reads. The list must hold at least the
// operation's name. A known name with the wrong number of fields is mostly not taken, so the
// caller gets false for it; unit-relink and unit-unlink are accepted without anything being kept.
bool WriterChecks::take(int station, const QStringList& e)
{
    const QString& op = e[0];
    // Keeps the entry with the highest round and sequence, so the lines of a station need not
    // arrive in order: 2.4.0 replaces 2.3.9, but not the other way round.
    const auto later = [&e](std::map<int, Last>& last, int station) {
        Last& held = last[station];
        if (held.tag.isEmpty() || orderOf(e[1]) > orderOf(held.tag))
            held = {e[0], e[1]};
    };
    // Posts and withdrawals share one slot per station, because checkNotice needs to know which of
    // the two came last.
    if ((op == QLatin1String("notice-post") || op == QLatin1String("notice-withdraw")) && e.size() == 2)
        later(lastNotice_, station);
    else if (op == QLatin1String("shipped") && e.size() == 1)
        shipped_ = true;
    else if (op == QLatin1String("night-claim") && e.size() == 2)
        ++nightClaims_[QDate::fromString(e[1], Qt::ISODate)];
    else if (op == QLatin1String("schedule-arcdate") && e.size() == 2)
        ++scheduleArchiveDates_;
    else if (op == QLatin1String("convert-qce") && e.size() == 1)
        ++quickEntryConversions_;
    else if (op == QLatin1String("convert-schedule") && e.size() == 1)
        ++scheduleConversions_;
    else if (op == QLatin1String("departments") && e.size() == 2)
        departmentSaves_.push_back(e[1]);
    else if ((op == QLatin1String("password") || op == QLatin1String("password-migrate")) && e.size() == 2) {
        // Only a save counts towards the dates DateLog must hold; a migration changes just which
        // password is expected there.
        passwordSaves_ += op == QLatin1String("password") ? 1 : 0;
        later(lastPassword_, station);
    } else if (op == QLatin1String("dataversion") && e.size() == 2)
        highestGuard_ = std::max(highestGuard_, e[1].toInt());
    else if (op == QLatin1String("unit-repair") && e.size() == 2)
        repairedUnits_.push_back(e[1]);
    else if (op == QLatin1String("form-layout") && e.size() == 2)
        ++formLayoutSaves_;
    else if (op == QLatin1String("trucks") && e.size() == 2)
        ++truckListSaves_;
    else if (op == QLatin1String("payment") && e.size() == 3)
        payments_[e[2].toInt()] = e[1];
    else
        return op == QLatin1String("unit-relink") || op == QLatin1String("unit-unlink");
    return true;
}

// Each block stands alone and adds to the report without stopping the others. Content is judged
// even when no write was acknowledged, since a station can be killed after writing and before
// logging; absence counts only against an acknowledged write.
void WriterChecks::check(const WorkFolder& work, int stationCount, Station& reader, VerifyReport& report) const
{
    const DataFilePaths& paths = reader.paths;
    const QString netData = reader.folders.NetDataFolder;

    // The shipped file on the server is the installation's, whole.
    const std::optional<QByteArray> shipped = stored(netData + QLatin1Char('/') + QLatin1String(ShippedFileName));
    if (shipped && *shipped != ShippedFileContent())
        report.add(&VerifyReport::torn, QStringLiteral("the shipped file on the server is not the installation's"));
    else if (!shipped && shipped_)
        report.add(&VerifyReport::lost, QStringLiteral("the shipped file copied to the server is not there"));

    // Each night is claimed by one station, and the log holds the last one claimed.
    for (const auto& [night, times] : nightClaims_)
        if (times > 1)
            report.add(&VerifyReport::duplicated,
                       QStringLiteral("the night of %1 was claimed %2 times").arg(night.toString(Qt::ISODate)).arg(times));
    // The map is ordered by date, so its last key is the latest night acknowledged. A later date
    // in the log passes: that claim may have been written without its log line being reached.
    if (const std::optional<QByteArray> log = stored(NightlyArchiveLogPath(reader))) {
        const std::optional<QDate> day = dateLine(*log);
        if (!day)
            report.add(&VerifyReport::torn, QStringLiteral("the nightly archive log holds no whole date"));
        else if (!nightClaims_.empty() && *day < nightClaims_.rbegin()->first)
            report.add(&VerifyReport::lost, QStringLiteral("the nightly archive log holds %1, %2 was claimed")
                                                .arg(day->toString(Qt::ISODate), nightClaims_.rbegin()->first.toString(Qt::ISODate)));
    } else if (!nightClaims_.empty()) {
        report.add(&VerifyReport::lost, QStringLiteral("the nightly archive log is gone"));
    }
    // The finished form's saved layout is wholly one station's save, and there once a
    // save was acknowledged.
    if (const std::optional<QByteArray> layout = stored(StationFormLayoutPath(reader.folders))) {
        // Each line of a saved layout repeats its tag, so the first word of the first box names
        // the save. The whole file is then rebuilt from that tag and compared byte for byte, which
        // exposes a mix of two saves. With no boxes at all, value(0) gives an empty tag and the
        // file counts as torn.
        const QString tag = ReadSavedLayout(*layout).layout.plainBoxes.value(0).section(QLatin1Char(' '), 0, 0);
        if (tag.isEmpty() || *layout != WriteSavedLayout(StationFormLayout(tag)))
            report.add(&VerifyReport::torn, QStringLiteral("the saved form layout is not wholly any one save (%1 bytes)")
                                                .arg(layout->size()));
    } else if (formLayoutSaves_ > 0) {
        report.add(&VerifyReport::lost, QStringLiteral("the saved form layout is gone"));
    }
    // The truck list is wholly one save (its first truck names the save), and there
    // once a save was acknowledged.
    if (const std::optional<QByteArray> trucks = stored(paths.TrucksPath)) {
        // The first truck stands on the second line, for example "Van 2.5.13, 0, JS": the text
        // before the comma is "Van 2.5.13", and its second word is the tag.
        const QString first = QString::fromLatin1(*trucks).section(QStringLiteral("\r\n"), 1, 1);
        const QString tag = first.section(QLatin1Char(','), 0, 0).section(QLatin1Char(' '), 1, 1);
        if (tag.isEmpty() || *trucks != TrucksFileContent(StationTrucks(tag)))
            report.add(&VerifyReport::torn, QStringLiteral("Trucks is not wholly any one save (%1 bytes)").arg(trucks->size()));
    } else if (truckListSaves_ > 0) {
        report.add(&VerifyReport::lost, QStringLiteral("Trucks is gone after a save"));
    }
    // Only the form of the date is judged, because take counts these writes without keeping their
    // dates.
    const std::optional<QByteArray> archiveDate = stored(paths.SchdArcdLogPath);
    if (archiveDate && !dateLine(*archiveDate))
        report.add(&VerifyReport::torn, QStringLiteral("the schedule archive log holds no whole date"));
    else if (!archiveDate && scheduleArchiveDates_ > 0)
        report.add(&VerifyReport::lost, QStringLiteral("the schedule archive log is gone"));

    // The conversions' files are each old or wholly converted.
    const QString conversions = ConversionFolder(netData);
    checkConverted(conversions + QStringLiteral("/QCEFile"), OldQuickEntriesFile(),
                   converted(OldQuickEntriesFile(), oldformat::QuickEntryRecordLength, ConvertOldQuickEntryRecord), report);
    // Both schedule files hold the same kind of old record, so they share this step from old bytes
    // to present bytes.
    const auto toPresent = [](const QByteArray& old) { return ConvertOldScheduleRecord(old).toRecord(); };
    checkConverted(conversions + QStringLiteral("/SchdList"), OldScheduleList(),
                   converted(OldScheduleList(), oldformat::ScheduleRecordLength, toPresent), report);
    checkConverted(conversions + QStringLiteral("/SchdList.Arc"), OldScheduleArchive(),
                   converted(OldScheduleArchive(), oldformat::ScheduleRecordLength, toPresent), report);
    // checkConverted lets a missing file pass, so its loss is caught here, and only once a
    // conversion was acknowledged.
    if (quickEntryConversions_ > 0 && !stored(conversions + QStringLiteral("/QCEFile")))
        report.add(&VerifyReport::lost, QStringLiteral("the converted quick entries are gone"));
    if (scheduleConversions_ > 0 && !stored(conversions + QStringLiteral("/SchdList")))
        report.add(&VerifyReport::lost, QStringLiteral("the converted schedule list is gone"));

    // The repaired unit database opens (put right from its copy when a kill left it
    // damaged) and holds every unit a repair found in it: a unit that made it into
    // the kept copy is in every later copy and repair.
    if (!repairedUnits_.empty()) {
        // The database is opened in the repair folder, with the reader's environment, and not at
        // the reader's own unit database.
        UnitInfoDatabase db(reader.env, UnitRepairFolder(netData));
        if (!db.OpenUnitInfoDatabase()) {
            report.add(&VerifyReport::torn, QStringLiteral("the repaired unit database does not open"));
        } else {
            // A unit named by several repairs is looked up once for each, so its loss can be
            // reported more than once.
            for (const QString& serial : repairedUnits_)
                if (!db.findUnitBySerial(serial))
                    report.add(&VerifyReport::lost, QStringLiteral("unit %1 is gone after a repair").arg(serial));
            db.CloseUnitInfoDatabase();
        }
    }

    // DeptList is wholly one save (its last name names the save), or empty as the
    // department files' first open makes it.
    if (const std::optional<QByteArray> list = stored(paths.DeptListPath); list && !list->isEmpty()) {
        // Names fill 24 bytes each, so the last 24 bytes hold the last name. From "Dept 2.5.13",
        // mid(5) leaves the tag 2.5.13, from which the full list is rebuilt.
        const QString last = QString::fromLatin1(list->right(24)).trimmed();
        QByteArray expected;
        for (const QString& name : DepartmentListFor(last.mid(5)))
            expected += name.toLatin1().leftJustified(24, ' ');
        if (!last.startsWith(QLatin1String("Dept ")) || *list != expected)
            report.add(&VerifyReport::torn, QStringLiteral("DeptList is not wholly any one save (%1 bytes)").arg(list->size()));
    } else if (!departmentSaves_.empty()) {
        // An empty list also ends up here, so the state left by a first open is accepted only
        // while no save was acknowledged.
        report.add(&VerifyReport::lost, QStringLiteral("DeptList is gone or empty after a save"));
    }

    // LastAppUsed never goes back below a version a guard let run.
    if (const std::optional<StoredDataVersion> version = ReadLastAppUsed(paths.LastAppUsedPath)) {
        // With 4.15 as the highest version acknowledged, a stored 4.12 is a loss, while 4.16
        // passes as a guard whose log line may not have been written. The starting value of -1
        // means no guard was acknowledged, and then a missing file is no loss.
        if (version->linesMissing || version->version.major != 4)
            report.add(&VerifyReport::torn, QStringLiteral("LastAppUsed holds no whole version"));
        else if (version->version.minor < highestGuard_)
            report.add(&VerifyReport::lost, QStringLiteral("LastAppUsed holds 4.%1 after 4.%2 ran")
                                                .arg(version->version.minor).arg(highestGuard_));
    } else if (highestGuard_ >= 0) {
        report.add(&VerifyReport::lost, QStringLiteral("LastAppUsed is gone"));
    }

    checkNotice(work, stationCount, reader, report);
    checkPayments(reader, report);
    checkPassword(work, stationCount, reader, report);
}

// The archiving notice is one post whole: its name line the post's tag, its identity
// that of the tag's station. A station's notice never stands after that station
// acknowledged withdrawing it.
// The recorded payments: AppsJrnl and the stations' account hold whole records, each
// acknowledged payment's two (its at-large credit, then its application) once in each,
// none of any payment more than once; the account's running balances follow one from
// the other in cents; and each acknowledged receipt stands once in FndsJrnl.
void WriterChecks::checkPayments(Station& reader, VerifyReport& report) const
{
    // Rounding matters because the amounts are floats: 0.29 is held slightly low, and cutting off
    // 28.999999 would give 28 cents instead of 29.
    const auto cents = [](float amount) { return std::llround(double(amount) * 100.0); };
    // Runs over both files of application records; the account flag adds the running balance,
    // which is followed only in the stations' account. A missing file reads as empty, so every
    // acknowledged payment is then reported as lacking.
    const auto checkRecords = [&](const QString& path, const char* name, bool account) {
        const QByteArray bytes = stored(path).value_or(QByteArray());
        if (bytes.size() % ApplicationRecord::Length != 0)
            report.add(&VerifyReport::torn, QStringLiteral("%1 is %2 bytes, not whole records")
                                                .arg(QLatin1String(name))
                                                .arg(bytes.size()));
        std::map<qint32, QList<qint32>> invoices;  // serial -> invoices in order
        qint64 balance = 0;
        for (qsizetype at = 0; at + ApplicationRecord::Length <= bytes.size(); at += ApplicationRecord::Length) {
            const ApplicationRecord r = ApplicationRecord::fromRecord(bytes.mid(at, ApplicationRecord::Length));
            invoices[r.ChkNmbr] << r.InvNmbr;
            if (!account)
                continue;
            // The balance is carried in whole cents so that float errors cannot add up over a long
            // account.
            balance += cents(r.AppldFrmChk) - cents(r.ActlCrdtd);
            if (cents(r.RnngBal()) != balance) {
                report.add(&VerifyReport::torn, QStringLiteral("%1 record %2 has the running balance %3, not %4")
                                                    .arg(QLatin1String(name))
                                                    .arg(at / ApplicationRecord::Length + 1)
                                                    .arg(double(r.RnngBal()))
                                                    .arg(double(balance) / 100));
                // Going on from the stored balance keeps one wrong record from being reported
                // again at every record after it.
                balance = cents(r.RnngBal());
            }
        }
        // The order counts: the credit with invoice 0 must come before the application to
        // StationPaymentInvoice.
        const QList<qint32> whole{0, StationPaymentInvoice};
        for (const auto& [serial, found] : invoices) {
            const bool acknowledged = payments_.count(serial) > 0;
            // More than two records are too many for any payment. Fewer, or two that do not match,
            // are a fault only for an acknowledged payment, since a kill may leave an
            // unacknowledged one half recorded.
            if (found.size() > 2 || (acknowledged && found != whole))
                report.add(found.size() > 2 ? &VerifyReport::duplicated : &VerifyReport::torn,
                           QStringLiteral("%1 holds payment %2 as %3 records").arg(QLatin1String(name)).arg(serial).arg(found.size()));
        }
        // A payment without a single record never enters the map above, so it needs this pass of
        // its own.
        for (const auto& [serial, tag] : payments_)
            if (!invoices.count(serial))
                report.add(&VerifyReport::lost, QStringLiteral("%1 lacks payment %2").arg(QLatin1String(name), tag));
    };
    checkRecords(reader.paths.AppsJrnlPath, "AppsJrnl", false);
    checkRecords(StationEdaAccountPath(reader.folders.NetDataFolder), "the stations' account", true);
    std::map<QString, int> receipts;
    const QByteArray funds = stored(reader.paths.FndsJrnlPath).value_or(QByteArray());
    // An entry counts only when its check number and its name belong to the same acknowledged
    // payment, which keeps the other funds operations' entries out of the count.
    for (qsizetype at = 0; at + FundsJournalEntry::Length <= funds.size(); at += FundsJournalEntry::Length) {
        const FundsJournalEntry e = FundsJournalEntry::fromRecord(funds.mid(at, FundsJournalEntry::Length));
        if (payments_.count(e.CheckNumber) && e.Name.trimmed() == payments_.at(e.CheckNumber))
            ++receipts[e.Name.trimmed()];
    }
    for (const auto& [serial, tag] : payments_) {
        const int times = receipts.count(tag) ? receipts.at(tag) : 0;
        if (times != 1)
            report.add(times == 0 ? &VerifyReport::lost : &VerifyReport::duplicated,
                       QStringLiteral("FndsJrnl holds payment %1 %2 times").arg(tag).arg(times));
    }
}

void WriterChecks::checkNotice(const WorkFolder& work, int stationCount, Station& reader, VerifyReport& report) const
{
    // No notice is a sound state whatever the logs say, as a posted one may since have been
    // withdrawn.
    const std::optional<QByteArray> notice = stored(reader.paths.ArchvngNtcPath);
    if (!notice)
        return;
    const QStringList lines = QString::fromLatin1(*notice).split(QStringLiteral("\r\n"));
    // A whole post is a name line and an identity line, each with its line end, so the split gives
    // three parts with the last one empty. A missing final line end leaves only two.
    if (lines.size() != 3 || !lines[2].isEmpty()) {
        report.add(&VerifyReport::torn, QStringLiteral("the archiving notice is no whole post"));
        return;
    }
    const auto identityOf = [&work](int station) {
        // The station's process is set up only to learn its local data folder, where its identity
        // is kept.
        StationProcess poster(work, station, 1);
        const std::optional<QByteArray> identity =
            stored(poster.station().folders.LocalDataFolder + QStringLiteral("InstallId"));
        return identity ? QString::fromLatin1(*identity).trimmed() : QString();
    };
    const QString tag = lines.value(0);
    const int station = stationOf(tag);
    // With three stations, "1.4.7" is a post of station 1, while "9.4.7" or a plain station name
    // takes this branch.
    if (orderOf(tag).first < 0 || station < 0 || station >= stationCount) {
        // Not a post of the notice operation: one the customer database copy made
        // under the station's own name, left by a kill before its withdrawal. It is
        // whole when it carries one of the stations' identities.
        bool known = false;
        // The search ends at the first match, as each identity asked for sets up another station
        // process.
        for (int i = 0; i < stationCount && !known; ++i)
            known = identityOf(i) == lines[1];
        if (!known)
            report.add(&VerifyReport::torn, QStringLiteral("the archiving notice is no whole post"));
        // Such a notice has no tag to order against withdrawals, so the rules below cannot apply
        // to it.
        return;
    }
    if (identityOf(station) != lines[1])
        report.add(&VerifyReport::torn, QStringLiteral("the archiving notice of %1 carries another station's identity").arg(tag));
    // If station 1 last logged a withdrawal tagged 1.6.2 and the notice standing is 1.5.9, that
    // withdrawal was lost. When its last logged act was a post, a standing notice is expected.
    const auto last = lastNotice_.find(station);
    if (last != lastNotice_.end() && last->second.op == QLatin1String("notice-withdraw") &&
        orderOf(last->second.tag) > orderOf(tag))
        report.add(&VerifyReport::lost, QStringLiteral("station %1 withdrew its archiving notice %2, which still stands")
                                            .arg(station).arg(tag));
}

// DateLog holds a date for every acknowledged save (and no more than were tried), and
// a password of the last save or migration some station made or was making.
void WriterChecks::checkPassword(const WorkFolder& work, int stationCount, Station& reader, VerifyReport& report) const
{
    const std::optional<QByteArray> bytes = stored(reader.paths.DateLogPath);
    if (!bytes) {
        // Only acknowledged saves make a missing DateLog a loss; migrations alone do not.
        if (passwordSaves_ > 0)
            report.add(&VerifyReport::lost, QStringLiteral("DateLog is gone"));
        return;
    }
    const DateLogContent content = ParseDateLog(*bytes);
    if (content.form == DateLogContent::PasswordForm::Unreadable) {
        report.add(&VerifyReport::torn, QStringLiteral("DateLog's password cannot be read"));
        return;
    }
    // The passwords DateLog may rightly hold. Tags give no order between stations, so any
    // station's latest one may be the last written.
    QStringList candidates;
    int tried = 0;
    for (int i = 0; i < stationCount; ++i) {
        const QStringList notes = IntentNotes(work, i, "password");
        // The notes give the upper limit on dates, as the acknowledged saves give the lower one.
        tried += int(notes.size());
        const auto last = lastPassword_.find(i);
        const bool any = last != lastPassword_.end();
        // The kind of the last acknowledged operation decides which form of password its tag
        // stands for.
        if (any)
            candidates << (last->second.op == QLatin1String("password") ? StationPassword(last->second.tag)
                                                                        : OldFormPassword(last->second.tag));
        // A noted attempt newer than the last acknowledged one may have reached the file before a
        // kill. With 1.2.4 acknowledged and 1.2.4 and 1.3.0 noted, only 1.3.0 is added, in both
        // forms, because the note alone does not tell which was being written. Without any
        // acknowledged operation, every note is a candidate.
        for (const QString& note : notes)
            if (!any || orderOf(note) > orderOf(last->second.tag))
                candidates << StationPassword(note) << OldFormPassword(note);
    }
    // With 3 saves acknowledged and 5 tried, 3 to 5 dates are accepted, 2 are a loss and 6 a
    // duplication.
    if (content.dates.size() < passwordSaves_)
        report.add(&VerifyReport::lost, QStringLiteral("DateLog holds %1 dates after %2 saves")
                                            .arg(content.dates.size()).arg(passwordSaves_));
    else if (content.dates.size() > tried)
        report.add(&VerifyReport::duplicated, QStringLiteral("DateLog holds %1 dates after %2 saves tried")
                                                  .arg(content.dates.size()).arg(tried));
    bool known = false;
    // A hashed password cannot be read back, so each candidate is tried against the verifier; the
    // old form is compared directly. Once one matches, the rest are not tried.
    for (const QString& candidate : candidates)
        known = known || (content.form == DateLogContent::PasswordForm::Hashed ? VerifierMatches(content.verifier, candidate)
                                                                               : content.oldPassword == candidate);
    if (!known)
        report.add(&VerifyReport::lost, QStringLiteral("DateLog's password is none a station last saved"));
}

} // namespace wf::stations
