#include "stations/verifier.h"

#include "callsheets/callsheetfile.h"
#include "core/text.h"
#include "jobs/jobrecord.h"
#include "jobs/unitdb.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <map>
#include <set>
#include <utility>

namespace wf::stations {

void VerifyReport::add(int VerifyReport::*count, const QString& problem)
{
    ++(this->*count);
    if (problems.size() < 20)
        problems.append(problem);
}

namespace {

QByteArray readAll(const QString& path, bool* exists = nullptr)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (exists)
        *exists = opened;
    return opened ? file.readAll() : QByteArray();
}

// The complete lines of a station's log: a line cut short by a kill was never
// acknowledged.
QList<QStringList> logEntries(const QString& path)
{
    const QByteArray bytes = readAll(path);
    QList<QStringList> entries;
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; start = end + 1, end = bytes.indexOf('\n', start))
        entries.append(QString::fromUtf8(bytes.mid(start, end - start)).split(QLatin1Char(' ')));
    return entries;
}

// A tag's round and sequence: the order one station did its operations in.
std::pair<int, int> tagOrder(const QString& tag)
{
    const QStringList parts = tag.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {-1, -1};
    return {parts[1].toInt(), parts[2].toInt()};
}

// The lines of a text file as stored, without their line ends.
QStringList textLines(const QByteArray& bytes)
{
    QString text = fromCp1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct Acknowledged {
    std::map<int, std::vector<QString>> newSheets;                 // slot -> tags
    std::map<int, std::map<int, std::vector<QString>>> sheetEdits;  // slot -> version -> tags
    std::map<qint32, int> invoices;                                 // number -> times given
    std::map<qint32, std::vector<QString>> historyLines;            // job -> tags
    std::vector<QString> unitsAdded;
    std::map<int, QString> lastLocal;                               // station -> tag
};

Acknowledged readLogs(const WorkFolder& work, int stationCount, VerifyReport& report)
{
    Acknowledged acks;
    for (int i = 0; i < stationCount; ++i) {
        for (const QStringList& e : logEntries(work.logPath(i))) {
            ++report.acknowledged;
            const QString& op = e[0];
            if (op == QLatin1String("sheet-new") && e.size() == 3)
                acks.newSheets[e[1].toInt()].push_back(e[2]);
            else if (op == QLatin1String("sheet-edit") && e.size() == 4)
                acks.sheetEdits[e[1].toInt()][e[2].toInt()].push_back(e[3]);
            else if (op == QLatin1String("invoice") && e.size() == 2)
                ++acks.invoices[e[1].toInt()];
            else if ((op == QLatin1String("history") || op == QLatin1String("jobsave")) && e.size() == 3)
                acks.historyLines[e[1].toInt()].push_back(e[2]);
            else if (op == QLatin1String("unit-add") && e.size() == 2)
                acks.unitsAdded.push_back(e[1]);
            else if (op == QLatin1String("local") && e.size() == 2) {
                QString& last = acks.lastLocal[i];
                if (last.isEmpty() || tagOrder(e[1]) > tagOrder(last))
                    last = e[1];
            } else if (op != QLatin1String("unit-edit") && op != QLatin1String("unit-copy") && op != QLatin1String("net"))
                report.add(&VerifyReport::unreadable, QStringLiteral("station %1's log line: %2").arg(i).arg(e.join(' ')));
        }
    }
    return acks;
}

void checkCallsheets(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    const int slotCount = CountCallsheetSlots(bytes.size());
    std::map<QString, std::vector<int>> slotsOfTag;
    std::vector<CallsheetRecord> sheets(size_t(slotCount) + 1);
    for (int n = 1; n <= slotCount; ++n) {
        CallsheetRecord& sheet = sheets[size_t(n)];
        const QString failure = DecodeCallsheetRecord(bytes.mid(CallsheetSlotPosition(n) - 1, callsheetfile::SlotLength), sheet);
        if (!failure.isEmpty()) {
            report.add(&VerifyReport::unreadable, QStringLiteral("call sheet %1: %2").arg(n).arg(failure));
            continue;
        }
        // Every sheet's more-info text is the one its name stands for: anything else is
        // a slot written partly by one write and partly by another.
        if (sheet.MoreInfo != SheetMoreInfo(sheet.CustomerName))
            report.add(&VerifyReport::torn, QStringLiteral("call sheet %1 (%2) holds another sheet's text")
                                                .arg(n).arg(sheet.CustomerName));
        slotsOfTag[sheet.CustomerName].push_back(n);
    }
    for (const auto& [tag, where] : slotsOfTag)
        if (where.size() > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("call sheet %1 is stored %2 times").arg(tag).arg(where.size()));
    for (const auto& [slot, tags] : acks.newSheets) {
        if (tags.size() > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("call sheet %1 was given to %2 new sheets").arg(slot).arg(tags.size()));
        for (const QString& tag : tags)
            if (slot < 1 || slot > slotCount || sheets[size_t(slot)].CustomerName != tag)
                report.add(&VerifyReport::lost, QStringLiteral("new call sheet %1 is not in slot %2").arg(tag).arg(slot));
    }
    for (const auto& [slot, versions] : acks.sheetEdits) {
        for (const auto& [version, tags] : versions)
            if (tags.size() > 1)
                report.add(&VerifyReport::duplicated, QStringLiteral("call sheet %1 version %2 was written by %3 edits")
                                                          .arg(slot).arg(version).arg(tags.size()));
        if (slot < 1 || slot > slotCount)
            continue;
        const CallsheetRecord& sheet = sheets[size_t(slot)];
        const int stored = sheet.Appointment.mid(1).toInt();
        const auto& [latest, tags] = *versions.rbegin();
        if (stored < latest || (stored == latest && sheet.Description != tags.front()))
            report.add(&VerifyReport::lost, QStringLiteral("call sheet %1 holds version %2, the edit to version %3 is lost")
                                                .arg(slot).arg(stored).arg(latest));
    }
}

void checkJobs(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    if (bytes.size() % JobRecord::Length != 0)
        report.add(&VerifyReport::unreadable, QStringLiteral("WipFile is %1 bytes, not whole slotCount").arg(bytes.size()));
    std::map<qint32, std::map<QString, int>> linesOfJob;
    qint32 previous = 0;
    for (qsizetype at = 0; at + JobRecord::Length <= bytes.size(); at += JobRecord::Length) {
        JobRecord job;
        try {
            job = JobRecord::fromRecord(bytes.mid(at, JobRecord::Length));
        } catch (const std::exception& error) {
            report.add(&VerifyReport::unreadable, QStringLiteral("job slot %1: %2").arg(at / JobRecord::Length + 1).arg(error.what()));
            continue;
        }
        if (job.InvoiceNumber <= previous)
            report.add(&VerifyReport::unreadable, QStringLiteral("job slot %1 is out of order").arg(at / JobRecord::Length + 1));
        previous = job.InvoiceNumber;
        for (const QString& line : TrimBlanks(job.History).split(QStringLiteral("\r\n")))
            ++linesOfJob[job.InvoiceNumber][line.section(QLatin1Char(' '), -1)];
    }
    for (const auto& [invoice, tags] : acks.historyLines)
        for (const QString& tag : tags) {
            const int times = linesOfJob[invoice][tag];
            if (times == 0)
                report.add(&VerifyReport::lost, QStringLiteral("history line %1 of job %2 is lost").arg(tag).arg(invoice));
            else if (times > 1)
                report.add(&VerifyReport::duplicated, QStringLiteral("history line %1 is in job %2 %3 times").arg(tag).arg(invoice).arg(times));
        }
}

void checkInvoiceLog(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    if (bytes.size() != 4) {
        report.add(&VerifyReport::unreadable, QStringLiteral("InvLog is %1 bytes").arg(bytes.size()));
        return;
    }
    const qint32 next = qint32(quint32(quint8(bytes[0])) | quint32(quint8(bytes[1])) << 8 |
                               quint32(quint8(bytes[2])) << 16 | quint32(quint8(bytes[3])) << 24);
    for (const auto& [number, times] : acks.invoices)
        if (times > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("invoice number %1 was given %2 times").arg(number).arg(times));
    if (!acks.invoices.empty() && next <= acks.invoices.rbegin()->first)
        report.add(&VerifyReport::lost, QStringLiteral("InvLog offers %1 again, already given").arg(next));
}

// A file replaced whole holds exactly what one of its writes wrote: the tag on its
// line `tagLine` names the write, whose whole text is built again and compared.
template <typename Build>
void checkReplacedFile(const QString& path, int tagLine, Build build, VerifyReport& report, QString* tagFound)
{
    bool exists = false;
    const QByteArray bytes = readAll(path, &exists);
    if (!exists)
        return;
    const QStringList lines = textLines(bytes);
    const QString tag = lines.value(tagLine);
    if (bytes != build(tag))
        report.add(&VerifyReport::torn, QStringLiteral("%1 is not wholly any one save (%2 bytes)")
                                            .arg(QFileInfo(path).fileName()).arg(bytes.size()));
    else if (tagFound)
        *tagFound = tag;
}

void checkUnits(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    if (!QFileInfo::exists(path)) {
        if (!acks.unitsAdded.empty())
            report.add(&VerifyReport::lost, QStringLiteral("the unit database is missing"));
        return;
    }
    const QString name = QStringLiteral("wf.verify");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            report.add(&VerifyReport::unreadable, QStringLiteral("the unit database does not open"));
        } else {
            QSqlQuery check(db);
            if (!check.exec(QStringLiteral("PRAGMA integrity_check")) || !check.next() ||
                check.value(0).toString() != QStringLiteral("ok"))
                report.add(&VerifyReport::unreadable, QStringLiteral("the unit database fails its integrity check"));
            // A station killed while it made the file leaves it without tables, which the
            // next open completes: only acknowledged units must be there.
            QSqlQuery tables(db);
            const bool haveUnits = tables.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                                              "'table' AND name = 'Units'")) &&
                                   tables.next() && tables.value(0).toInt() == 1;
            std::map<QString, int> serials;
            QSqlQuery all(db);
            if (haveUnits && !all.exec(QStringLiteral("SELECT SerialNumber FROM Units")))
                report.add(&VerifyReport::unreadable, QStringLiteral("the units cannot be read"));
            while (all.next())
                ++serials[all.value(0).toString()];
            for (const QString& serial : acks.unitsAdded) {
                const int times = serials[serial];
                if (times == 0)
                    report.add(&VerifyReport::lost, QStringLiteral("unit %1 is lost").arg(serial));
                else if (times > 1)
                    report.add(&VerifyReport::duplicated, QStringLiteral("unit %1 is stored %2 times").arg(serial).arg(times));
            }
            db.close();
        }
        // The kept copy is replaced only by a rename of a whole snapshot: it is always
        // a sound database.
        const QString copy = path + QStringLiteral(".bak");
        if (QFileInfo::exists(copy)) {
            db.setDatabaseName(copy);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            bool sound = db.open();
            if (sound) {
                QSqlQuery check(db);
                sound = check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next() &&
                        check.value(0).toString() == QStringLiteral("ok");
            }
            if (!sound)
                report.add(&VerifyReport::unreadable, QStringLiteral("the unit database's kept copy is damaged"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

VerifyReport VerifyWorkFolder(const WorkFolder& work, int stationCount)
{
    VerifyReport report;
    const Acknowledged acks = readLogs(work, stationCount, report);
    StationProcess reader(work, 0, 1);
    const DataFilePaths& paths = reader.station().paths;
    checkCallsheets(paths.CllShtFlPath, acks, report);
    checkJobs(paths.WipFilePath, acks, report);
    checkInvoiceLog(paths.InvLogPath, acks, report);
    checkReplacedFile(paths.NetSttngPath, 2,
                      [](const QString& tag) { return NetSettingsText(NetEntriesFor(), NetValuesFor(tag)); },
                      report, nullptr);
    for (int i = 0; i < stationCount; ++i) {
        StationProcess station(work, i, 1);
        QString stored;
        checkReplacedFile(station.station().paths.LclSttngPath, 10,
                          [](const QString& tag) {
                              return LocalSettingsText(LocalDriveAsShown(), LocalStationName(), LocalValuesFor(tag));
                          },
                          report, &stored);
        const auto last = acks.lastLocal.find(i);
        if (last != acks.lastLocal.end() && (stored.isEmpty() || tagOrder(stored) < tagOrder(last->second)))
            report.add(&VerifyReport::lost, QStringLiteral("station %1's local settings save %2 is lost").arg(i).arg(last->second));
    }
    checkUnits(reader.station().folders.NetDataFolder + QLatin1Char('/') + UnitInfoDatabase::fileName(), acks, report);
    return report;
}

} // namespace wf::stations
