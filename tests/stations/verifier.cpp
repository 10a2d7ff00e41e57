#include "stations/verifier.h"

#include "stations/stationchecks.h"
#include "stations/stationops.h"
#include "stations/stationwriters.h"

#include "callsheets/callsheetarchiverun.h"
#include "files/callsheetarchive.h"
#include "files/callsheetfile.h"
#include "files/earningsrates.h"
#include "files/timelog.h"
#include "files/jobarchive.h"
#include "files/jobsource.h"
#include "jobs/jobarchiverun.h"
#include "callsheets/quickentries.h"
#include "core/filenames.h"
#include "core/fileset.h"
#include "core/text.h"
#include "files/blacklist.h"
#include "files/cstmrdbs.h"
#include "files/cstmrdbsindex.h"
#include "customers/streetsortin.h"
#include "files/jobrecord.h"
#include "jobs/wipmarking.h"
#include "core/records.h"
#include "startup/techlogin.h"
#include "jobs/unitdb.h"
#include "files/fundsjournal.h"
#include "files/salesjournal.h"
#include "files/partsrequest.h"
#include "files/partsarchive.h"
#include "parts/partspurge.h"
#include "files/stockfiles.h"
#include "files/schdlist.h"
#include "schedule/zoneloads.h"
#include "jobs/techmail.h"
#include "jobs/partlabels.h"
#include "platform/cp1252.h"
// The funds journal's partition log.
#include "journals/fundsjournal.h"
#include "journals/salesrecording.h"
// The receivables ARFile.
#include "files/receivables.h"
// The stock catalogue's file set.
#include "core/fileset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>
// The stock check's values in multiples of 2.75.
#include <cmath>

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
    int copies = 0;                                                 // copies of the file set
    std::map<qint32, std::vector<QString>> historyLines;            // job -> tags
    std::vector<QString> unitsAdded;
    std::vector<QString> quickEntriesAdded;
    std::map<int, QString> lastLocal;                               // station -> tag
    // invoice -> tag, department; a number a renumbered job gave up may be typed again
    std::multimap<qint32, std::pair<QString, QString>> newJobs;
    int jobsCounted = 0;
    std::set<QString> advisoriesAdded, advisoriesDeleted, advisoriesEdited;  // by tag of the addition
    std::map<QString, bool> scheduleLinesAdded;  // tag -> added waiting for its report
    std::set<QString> refusedJobs;               // tags of job creations refused with nothing left
    std::set<QString> scheduleLinesCheckedOff;   // no longer current: the size guard may drop them
    std::vector<QString> salesAdded;
    // The discount lines the recorded sales sessions wrote to the export, by name.
    std::vector<QString> salesExported;
    std::vector<QString> partsRequestsAdded;
    struct PartsSet {
        QString tag;
        int parts;
        int records;
    };
    std::vector<PartsSet> partsSets;
    std::vector<QString> partsWindowSaves;                   // the parts request window's new requests
    std::vector<std::pair<QString, QString>> partsEdits;     // an edit's tag and its request's
    std::vector<QString> partsBoxes;
    std::vector<QStringList> partsOrdering;  // the parts ordering window's acknowledged writes
    std::vector<QString> partsFaxed;         // the tags of the boxes a fax transmission recorded
    std::vector<QString> fundsAdded;
    std::vector<QString> fundsTransfers;
    std::vector<QString> fundsDiverts;  // the funds window's moves, their "I" entry under DivertTargetName
    std::map<QString, int> stockTaken;  // part -> units the acknowledged stock uses took
    // part -> units the acknowledged receipts and corrections brought in
    std::map<QString, int> stockReceived, stockCorrectedIn;
    std::vector<QString> streetsAdded;
    struct LabelRun {
        int station;
        QString tag;
        int count;
        bool replace;
    };
    std::vector<LabelRun> labelRuns;
    std::map<QString, std::vector<std::pair<qint32, qint32>>> renumbers;  // job's customer -> old, new
    std::set<QString> renumberedToOwn;  // the customers of jobs whose own number was typed as their new one
    struct SalesMark {
        int group, first, last;
    };
    std::vector<SalesMark> salesMarks;
    struct MailSend {
        int station;
        QString tag, mailName, copyName;
    };
    std::vector<MailSend> mails;
    std::map<QString, std::vector<QString>> techCodes;  // initials -> codes set, in log order
    // Removed for good by an acknowledged change or deletion (the verifier adds those
    // of the stations' intent notes: removed, or about to be, when a kill came).
    std::set<QString> quickEntriesRemoved, quickEntriesMayBeRemoved;
    std::set<QString> unitsDeleted, unitsMayBeDeleted;          // by serial
    std::set<QString> mailsDiscarded;                             // by the send's tag (acknowledged or noted)
    std::set<QString> salesSet, salesMayBeSet;                    // jobs by customer
    // The finished forms' recordings of their jobs to the sales journal: tag and invoice.
    std::vector<std::pair<QString, qint32>> formSales;
    std::set<QString> autoSortSwitched;                           // NetSttng by the tag of its save
    std::vector<QString> jobSources;
    // The tags of each station's acknowledged rates saves, in log order.
    std::map<int, std::vector<QString>> ratesSaved;
    // The acknowledged clockings of the time clock's person.
    int clockings = 0;
    // The acknowledged mini surveys (value 0) and what they added to JbsCrtdQ's values 2 to 7.
    std::array<int, 7> miniSurveys{};
    // The parts purge's families: tag and number of boxes.
    std::vector<std::pair<QString, int>> partsFamilies;
    // The receivables appended to ARFile, by tag.
    std::vector<QString> receivablesAdded;
    // The browser's write-offs, by tag.
    std::vector<QString> receivablesWrittenOff;
    // The dunning window's notch-ups, by tag.
    std::vector<QString> receivablesNotched;
    // The inventory window's deletions of units (part -> units) and usages changed from
    // two units to one.
    std::map<QString, int> stockUnitsDeleted;
    int stockQuantitiesChanged = 0;
    // The stock catalogue's items by tag: recorded, their number carried, deleted.
    std::set<QString> catalogueAdded, catalogueCarried, catalogueDeleted;
    std::set<QString> catalogueSupplemented;  // the items a supplement save was acknowledged for
    // The journal of sales window's corrections of the zero sales, by the sale's tag:
    // acknowledged, and noted before their writes.
    std::map<QString, int> saleFixes, saleFixesNoted;
    // The funds window's corrections of the tagged receipts (acknowledged, and noted
    // before their writes), their deletions and write-offs by the letter written, and
    // the write-offs noted before their writes.
    std::map<QString, int> fundsFixes, fundsFixesNoted;
    std::map<QString, QString> fundsGone;
    std::set<QString> fundsGoneNoted;
    std::map<QString, int> fundsWriteOffsNoted;
    // Recorded deposits: kind letter and number -> the receipts' tags; confirmed ones.
    std::map<std::pair<QString, qint32>, QStringList> fundsDeposits;
    std::set<std::pair<QString, qint32>> fundsConfirmed;
};

Acknowledged readLogs(const WorkFolder& work, int stationCount, WriterChecks& writers, VerifyReport& report)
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
            else if ((op == QLatin1String("jobnew") || op == QLatin1String("jobtyped")) && e.size() == 4) {
                // A typed number is not handed out by InvLog; a pulled one is.
                if (op == QLatin1String("jobnew"))
                    ++acks.invoices[e[1].toInt()];
                // A pulled number given twice is told by the InvLog check, a number held
                // by two jobs by the jobs check.
                acks.newJobs.emplace(e[1].toInt(), std::pair{e[2], e[3]});
            } else if (op == QLatin1String("jobrefused") && e.size() == 2)
                acks.refusedJobs.insert(e[1]);
            else if (op == QLatin1String("jobcount") && e.size() == 1)
                ++acks.jobsCounted;
            else if (op == QLatin1String("minisurvey") && e.size() == 3 && e[1].toInt() >= 1 && e[1].toInt() <= 3 &&
                     e[2].toInt() >= 0 && e[2].toInt() <= 3) {
                ++acks.miniSurveys[0];
                ++acks.miniSurveys[size_t(e[1].toInt())];
                if (e[2].toInt() > 0)
                    ++acks.miniSurveys[size_t(3 + e[2].toInt())];
            }
            else if (op == QLatin1String("timeclock") && e.size() == 2)
                ++acks.clockings;
            else if (op == QLatin1String("erngsrt") && e.size() == 3)
                acks.ratesSaved[e[1].toInt()].push_back(e[2]);
            else if ((op == QLatin1String("history") || op == QLatin1String("jobsave")) && e.size() == 3)
                acks.historyLines[e[1].toInt()].push_back(e[2]);
            else if (op == QLatin1String("unit-add") && e.size() == 2)
                acks.unitsAdded.push_back(e[1]);
            else if (op == QLatin1String("advisory-add") && e.size() == 2)
                acks.advisoriesAdded.insert(e[1]);
            else if (op == QLatin1String("advisory-delete") && e.size() == 2)
                acks.advisoriesDeleted.insert(e[1]);
            else if (op == QLatin1String("advisory-edit") && e.size() == 3)
                acks.advisoriesEdited.insert(e[1]);
            else if (op == QLatin1String("schedule-add") && e.size() == 3)
                acks.scheduleLinesAdded[e[1]] = e[2] == QLatin1String("W");
            else if (op == QLatin1String("report-checkoff") && e.size() == 2)
                acks.scheduleLinesCheckedOff.insert(e[1]);
            else if (op == QLatin1String("sale") && e.size() == 2)
                acks.salesAdded.push_back(e[1]);
            else if (op == QLatin1String("sale-session") && e.size() == 3) {
                for (const QString& name : e.mid(1)) {
                    acks.salesAdded.push_back(name);
                    acks.salesExported.push_back(name);
                }
            }
            else if (op == QLatin1String("parts-request") && e.size() == 2)
                acks.partsRequestsAdded.push_back(e[1]);
            else if (op == QLatin1String("parts-set") && e.size() == 4)
                acks.partsSets.push_back({e[1], e[2].toInt(), e[3].toInt()});
            else if (op == QLatin1String("parts-window") && e.size() == 3)
                acks.partsWindowSaves.push_back(QStringLiteral("win ") + e[1]);
            else if (op == QLatin1String("parts-edit") && e.size() == 3)
                acks.partsEdits.emplace_back(e[1], e[2]);
            else if (op == QLatin1String("parts-box") && e.size() == 2)
                acks.partsBoxes.push_back(e[1]);
            else if (op == QLatin1String("funds") && e.size() == 2)
                acks.fundsAdded.push_back(e[1]);
            else if (op == QLatin1String("funds-transfer") && e.size() == 2)
                acks.fundsTransfers.push_back(e[1]);
            else if (op == QLatin1String("funds-divert") && e.size() == 2)
                acks.fundsDiverts.push_back(e[1]);
            else if (op == QLatin1String("stock-use") && e.size() == 4)
                acks.stockTaken[e[2]] += e[3].toInt();
            else if (op == QLatin1String("stock-sort") && e.size() == 3)
                ;
            // The inventory window's receipts, transfers, corrections and voided usages.
            else if (op == QLatin1String("stock-receipt") && e.size() == 4)
                acks.stockReceived[e[2]] += e[3].toInt();
            else if (op == QLatin1String("stock-transfer") && e.size() == 3)
                ;
            else if (op == QLatin1String("stock-correction") && e.size() == 5)
                acks.stockCorrectedIn[e[2]] += e[3] == QLatin1String("in") ? e[4].toInt() : 0;
            else if (op == QLatin1String("stock-void") && e.size() == 3)
                ;
            else if (op == QLatin1String("stock-reassign") && e.size() == 3)
                ;
            else if (op == QLatin1String("qce-add") && e.size() == 3)
                acks.quickEntriesAdded.push_back(e[2]);
            else if (op == QLatin1String("street-add") && e.size() == 2)
                acks.streetsAdded.push_back(e[1]);
            else if (op == QLatin1String("labels") && e.size() == 4)
                acks.labelRuns.push_back({i, e[1], e[2].toInt(), e[3] == QLatin1String("replace")});
            else if (op == QLatin1String("renumber") && e.size() >= 4)
                acks.renumbers[e.mid(3).join(QLatin1Char(' '))].emplace_back(e[1].toInt(), e[2].toInt());
            else if (op == QLatin1String("renumber-same") && e.size() >= 3)
                acks.renumberedToOwn.insert(e.mid(2).join(QLatin1Char(' ')));
            else if (op == QLatin1String("salesmark") && e.size() == 5)
                acks.salesMarks.push_back({e[1].toInt(), e[2].toInt(), e[3].toInt()});
            else if (op == QLatin1String("mail") && e.size() == 4)
                acks.mails.push_back({i, e[1], e[2], e[3]});
            else if (op == QLatin1String("techcode") && e.size() == 3)
                acks.techCodes[e[1]].push_back(e[2]);
            else if (op == QLatin1String("street-sortin") && e.size() == 1)
                ;
            else if (op == QLatin1String("qce-replace") && e.size() == 3) {
                acks.quickEntriesRemoved.insert(e[1]);
                acks.quickEntriesAdded.push_back(e[2]);
            } else if (op == QLatin1String("qce-delete") && e.size() == 2)
                acks.quickEntriesRemoved.insert(e[1]);
            else if (op == QLatin1String("unit-delete") && e.size() == 2)
                acks.unitsDeleted.insert(e[1]);
            else if (op == QLatin1String("mail-discard") && e.size() == 2)
                acks.mailsDiscarded.insert(e[1]);
            else if (op == QLatin1String("salesset") && e.size() >= 2)
                acks.salesSet.insert(e.mid(1).join(QLatin1Char(' ')));
            // A recorded job is in status 8 as one the appointment deletion marked.
            else if (op == QLatin1String("formsale") && e.size() >= 4) {
                acks.formSales.emplace_back(e[1], e[2].toInt());
                acks.salesSet.insert(e.mid(3).join(QLatin1Char(' ')));
            }
            else if (op == QLatin1String("autosort") && e.size() == 2)
                acks.autoSortSwitched.insert(e[1]);
            else if (op == QLatin1String("jobsource") && e.size() == 2)
                acks.jobSources.push_back(e[1]);
            else if (op == QLatin1String("copy") && e.size() == 2)
                ++acks.copies;
            else if (op == QLatin1String("local") && e.size() == 2) {
                QString& last = acks.lastLocal[i];
                if (last.isEmpty() || tagOrder(e[1]) > tagOrder(last))
                    last = e[1];
            } else if ((op == QLatin1String("parts-line") && e.size() == 2) ||
                       (op == QLatin1String("parts-line-add") && e.size() == 2) ||
                       (op == QLatin1String("parts-line-delete") && e.size() == 3))
                acks.partsOrdering.push_back(e);
            // The parts purge: its family filed, then the purge done.
            else if (op == QLatin1String("parts-family") && e.size() == 3)
                acks.partsFamilies.emplace_back(e[1], e[2].toInt());
            else if (op == QLatin1String("parts-purge") && e.size() == 2) {
                // (the billing details' receivables appended to ARFile follow)
            } else if (op == QLatin1String("receivable") && e.size() == 2) {
                acks.receivablesAdded.push_back(e[1]);
            } else if (op == QLatin1String("receivable-off") && e.size() == 2) {
                // The browser's write-offs: settled, so a purge may have taken them out.
                acks.receivablesWrittenOff.push_back(e[1]);
            } else if (op == QLatin1String("receivable-notch") && e.size() == 2) {
                acks.receivablesNotched.push_back(e[1]);
            } else if (op == QLatin1String("ar-purge") && e.size() == 2) {
            } else if (op == QLatin1String("parts-fax") && e.size() == 3) {
                // The parts ordering window's fax transmissions: the tags of the boxes written.
                for (const QString& tag : e[2].split(QLatin1Char(',')))
                    acks.partsFaxed.push_back(tag);
            // The inventory window's in-place edits of units and movements.
            } else if (op == QLatin1String("stock-unit-edit") && e.size() == 3) {
            } else if (op == QLatin1String("stock-unit-delete") && e.size() == 3) {
                ++acks.stockUnitsDeleted[e[2]];
            } else if (op == QLatin1String("stock-quantity") && e.size() == 3) {
                ++acks.stockQuantitiesChanged;
            // The stock catalogue's writers.
            } else if (op == QLatin1String("catalogue-add") && e.size() == 2) {
                acks.catalogueAdded.insert(e[1]);
            } else if (op == QLatin1String("catalogue-carry") && e.size() == 3) {
                acks.catalogueCarried.insert(e[2]);
            } else if (op == QLatin1String("catalogue-delete") && e.size() == 3) {
                acks.catalogueDeleted.insert(e[2]);
            } else if (op == QLatin1String("catalogue-sort") && e.size() == 2) {
            } else if (op == QLatin1String("stock-supplement") && e.size() == 3) {
                acks.catalogueSupplemented.insert(e[2]);
            // The Create Job/Sale window's default action, saved alone (checkNetSettings).
            } else if (op == QLatin1String("invoice-action") && e.size() == 2) {
            } else if (op == QLatin1String("sale-fix") && e.size() == 3) {
                ++acks.saleFixes[e[1]];
            } else if (op == QLatin1String("funds-fix") && e.size() == 3) {
                ++acks.fundsFixes[e[1]];
            } else if (op == QLatin1String("funds-gone") && e.size() == 3) {
                acks.fundsGone[e[1]] = e[2];
            } else if (op == QLatin1String("funds-deposit") && e.size() == 4) {
                acks.fundsDeposits[{e[1], e[2].toInt()}].append(e[3].split(QLatin1Char(',')));
            } else if (op == QLatin1String("funds-confirm") && e.size() == 3) {
                acks.fundsConfirmed.insert({e[1], e[2].toInt()});
            } else if (op != QLatin1String("unit-edit") && op != QLatin1String("unit-copy") && op != QLatin1String("net") &&
                       op != QLatin1String("qce-move") && op != QLatin1String("schedule-move") &&
                       op != QLatin1String("schedule-edit") && op != QLatin1String("schedule-guard") &&
                       op != QLatin1String("schedule-archive") && op != QLatin1String("schedule-delete") &&
                       op != QLatin1String("schedule-sort") &&
                       op != QLatin1String("sheet-archive") && op != QLatin1String("job-archive") &&
                       op != QLatin1String("auto-archive") &&
                       op != QLatin1String("arc-edit") &&
                       !op.startsWith(QLatin1String("cstmrdbs-")) &&
                       op != QLatin1String("map-assign") && op != QLatin1String("map-drag") &&
                       op != QLatin1String("map-mark") && op != QLatin1String("zone-planner") && !writers.take(i, e))
                report.add(&VerifyReport::unreadable, QStringLiteral("station %1's log line: %2").arg(i).arg(e.join(' ')));
        }
    }
    for (int i = 0; i < stationCount; ++i) {
        for (const QString& tag : IntentNotes(work, i, "quickentry"))
            acks.quickEntriesMayBeRemoved.insert(tag);
        for (const QString& serial : IntentNotes(work, i, "unit"))
            acks.unitsMayBeDeleted.insert(serial);
        for (const QString& tag : IntentNotes(work, i, "mail"))
            acks.mailsDiscarded.insert(tag);
        for (const QString& customer : IntentNotes(work, i, "salesset"))
            acks.salesMayBeSet.insert(customer);
        for (const QString& tag : IntentNotes(work, i, "salefix"))
            ++acks.saleFixesNoted[tag];
        for (const QString& tag : IntentNotes(work, i, "fundsfix"))
            ++acks.fundsFixesNoted[tag];
        for (const QString& tag : IntentNotes(work, i, "fundsgone"))
            acks.fundsGoneNoted.insert(tag);
        for (const QString& tag : IntentNotes(work, i, "fundsoff"))
            ++acks.fundsWriteOffsNoted[tag];
    }
    acks.quickEntriesMayBeRemoved.insert(acks.quickEntriesRemoved.begin(), acks.quickEntriesRemoved.end());
    acks.unitsMayBeDeleted.insert(acks.unitsDeleted.begin(), acks.unitsDeleted.end());
    acks.salesMayBeSet.insert(acks.salesSet.begin(), acks.salesSet.end());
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
        // Every sheet's more-info text is the one its name stands for (a sheet for an
        // additional need has none, and its need is the one its name stands for):
        // anything else is a slot written partly by one write and partly by another.
        const bool needSheet = sheet.MoreInfo.isEmpty() &&
                               sheet.Description == QStringLiteral("From OF: ") + NeedSheetText(sheet.CustomerName);
        if (!needSheet && sheet.MoreInfo != SheetMoreInfo(sheet.CustomerName))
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

// Every log entry of the call sheet archive points at a whole record that ends before
// the next entry's, and no sheet is archived twice.
void checkCallsheetArchive(const QString& archivePath, const QString& logPath, VerifyReport& report)
{
    const QByteArray archive = readAll(archivePath);
    const QByteArray log = readAll(logPath);
    std::set<QString> names;
    qint64 end = 0;
    for (qint64 k = 1; k <= CountArchivedCallsheets(log.size()); ++k) {
        qint32 position = 0;
        std::memcpy(&position, log.constData() + (k - 1) * callsheetarchive::LogRecordLength, sizeof position);
        CallsheetRecord sheet;
        int length = 0;
        const QString damage = position > end && position <= archive.size()
                                   ? DecodeCallsheetArchiveRecord(archive.mid(position - 1), sheet, length)
                                   : QStringLiteral("position %1 is outside the archive or before the previous record's end").arg(position);
        if (!damage.isEmpty()) {
            report.add(&VerifyReport::torn, QStringLiteral("archived call sheet %1: %2").arg(k).arg(damage));
            return;
        }
        end = position - 1 + length;
        if (!names.insert(sheet.CustomerName).second)
            report.add(&VerifyReport::duplicated, QStringLiteral("call sheet %1 is archived twice").arg(sheet.CustomerName));
    }
}

// WipFile.Log names each archived job once, in the order appended: the first at 1,
// each later one past the one before, all inside WipFile.Arc.
void checkJobArchive(const QString& arcPath, const QString& logPath, VerifyReport& report)
{
    const qint64 archiveBytes = QFileInfo(arcPath).size();
    const QByteArray log = readAll(logPath);
    if (log.size() % 4 != 0)
        report.add(&VerifyReport::unreadable, QStringLiteral("WipFile.Log is %1 bytes, not whole entries").arg(log.size()));
    qint64 previous = 0;
    for (qsizetype at = 0; at + 4 <= log.size(); at += 4) {
        const qint32 position = qFromLittleEndian<qint32>(log.constData() + at);
        const bool first = at == 0;
        if ((first && position != 1) || (!first && position <= previous) || position > archiveBytes)
            report.add(&VerifyReport::unreadable,
                       QStringLiteral("archived job %1 is at position %2").arg(at / 4 + 1).arg(position));
        previous = position;
    }
    // A job rewritten in place never reaches into the next one: each record's 16 texts
    // end at or before the next record's position.
    const QByteArray archive = readAll(arcPath);
    for (qsizetype at = 0; at + 8 <= log.size(); at += 4) {
        const qint64 start = qFromLittleEndian<qint32>(log.constData() + at);
        const qint64 next = qFromLittleEndian<qint32>(log.constData() + at + 4);
        qint64 p = start - 1 + ArchivedJobRecord::FixedBytes;
        for (int i = 0; i < 16 && p >= 0 && p + 6 <= archive.size(); ++i)
            p += 6 + qFromLittleEndian<qint32>(archive.constData() + p + 2);
        if (start >= 1 && next > start && p > next - 1)
            report.add(&VerifyReport::torn,
                       QStringLiteral("archived job %1 runs into the next one").arg(at / 4 + 1));
    }
}

// A job as the run leaves it, in WipFile or archived, named by its customer name
// (blanks run together), which no operation changes.
struct StoredJob {
    QString customer;
    qint32 number = 0;
    QString history;
    qint16 status = 0;   // WipFile's; an archived job has none
    bool archived = false;
    double originDate = 0;
};

int linesEndingWith(const QString& history, const QString& text)
{
    int times = 0;
    for (const QString& line : history.split(QStringLiteral("\r\n")))
        times += TrimBlanks(line).endsWith(text) ? 1 : 0;
    return times;
}

// What a job's history tells of its bulk markings. A dispatch from the map writes its
// line with status 3 and moves a job recorded to the sales journal back out (the
// station answers its question Yes), so a later marking may mark it again.
struct SalesMarking {
    bool marked = false;    // a marking's line is there
    bool movedOut = false;  // a dispatch line follows the last one
    bool twice = false;     // two marking lines with no dispatch between
};

SalesMarking salesMarking(const QString& history)
{
    SalesMarking marking;
    for (const QString& line : history.split(QStringLiteral("\r\n"))) {
        const QString text = TrimBlanks(line);
        if (text.endsWith(SalesMarkHistoryText())) {
            marking.twice = marking.twice || (marking.marked && !marking.movedOut);
            marking.marked = true;
            marking.movedOut = false;
        } else if (marking.marked && text.contains(QLatin1String(": Dsptchd to "))) {
            marking.movedOut = true;
        }
    }
    return marking;
}

// Whether a history line of this text may have been left out for want of room.
bool historyFull(const QString& history, const QString& text)
{
    return HistoryBytes(TrimBlanks(history)) + HistoryBytes(text) + 32 > JobRecord::HistoryWidth;
}

// The jobs of WipFile and of the archive by customer, each job in one place once. A
// job found twice (archived by a run stopped before it replaced WipFile, then again by
// the next run) is told, and the other checks take the one in WipFile, else the one
// archived last, as the job.
std::map<QString, StoredJob> storedJobs(Station& reader, VerifyReport& report)
{
    std::map<QString, StoredJob> jobs;
    Catalogue& files = reader.catalogue;
    files.OpenJobsCurrentAuxiliaryFiles();
    std::map<QString, int> archivedTimes;
    ScanArchivedJobs(reader, 1, ArchivedJobCount(files), [&](qint64, const ArchivedJobRecord& job) {
        const QString customer = TrimBlanks(job.CustomerName).simplified();
        jobs[customer] = {customer, job.InvoiceNumber, job.History, 0, true, job.OriginDate};
        ++archivedTimes[customer];
    });
    for (const auto& [customer, times] : archivedTimes)
        if (times > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("job of %1 is archived %2 times").arg(customer).arg(times));
    files.CloseJobsCurrentAuxiliaryFiles();

    const QByteArray bytes = readAll(reader.paths.WipFilePath);
    if (bytes.size() % JobRecord::Length != 0)
        report.add(&VerifyReport::unreadable, QStringLiteral("WipFile is %1 bytes, not whole slots").arg(bytes.size()));
    std::set<QString> current;
    qint32 previous = 0;
    for (qsizetype at = 0; at + JobRecord::Length <= bytes.size(); at += JobRecord::Length) {
        const qint64 slot = at / JobRecord::Length + 1;
        JobRecord job;
        try {
            job = JobRecord::fromRecord(bytes.mid(at, JobRecord::Length));
        } catch (const std::exception& error) {
            report.add(&VerifyReport::unreadable, QStringLiteral("job slot %1: %2").arg(slot).arg(error.what()));
            continue;
        }
        if (job.InvoiceNumber <= previous)
            report.add(&VerifyReport::unreadable, QStringLiteral("job slot %1 (%2) is out of order after %3")
                                                      .arg(slot).arg(job.InvoiceNumber).arg(previous));
        previous = job.InvoiceNumber;
        const QString customer = TrimBlanks(job.CustomerName).simplified();
        if (!current.insert(customer).second)
            report.add(&VerifyReport::duplicated, QStringLiteral("job of %1 is in WipFile twice").arg(customer));
        if (archivedTimes.count(customer))
            report.add(&VerifyReport::duplicated, QStringLiteral("job of %1 is both in WipFile and archived").arg(customer));
        jobs[customer] = {customer, job.InvoiceNumber, job.History, job.Status, false, job.OriginDate};
    }
    return jobs;
}

// The jobs set up: the index a setup job's customer names, or -1.
int setupIndex(const QString& customer)
{
    if (!customer.startsWith(QLatin1String("Group ")))
        return -1;
    bool numeric = false;
    const int i = customer.section(QLatin1Char(' '), -1).toInt(&numeric);
    return numeric && SetupJobName(i).simplified() == customer ? i : -1;
}

// WipFile holds whole slots in ascending invoice number; every job set up or made is in
// it or archived, whole. Every acknowledged history line is in one job, once, and that
// job held the number the line was written to. A renumbered job carries the line of
// each acknowledged change once (when its history had room) and holds the number its
// changes lead to; a bulk-marked job is in status 8 or archived and carries the
// marking's line once.
std::map<QString, StoredJob> checkJobs(Station& reader, const Acknowledged& acks, VerifyReport& report)
{
    const std::map<QString, StoredJob> jobs = storedJobs(reader, report);
    // No number is held by two jobs, in WipFile and the archive together.
    std::map<qint32, QStringList> holders;
    for (const auto& [customer, job] : jobs)
        holders[job.number].append(customer);
    for (const auto& [number, customers] : holders)
        if (customers.size() > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("invoice number %1 is held by the jobs of %2")
                                                      .arg(number).arg(customers.join(QStringLiteral(" and "))));
    static const QRegularExpression changeLine(QStringLiteral("Job number changed from (\\d+) to (\\d+)$"));

    // The numbers each job has held: its own, and the old one of every change it names
    // or a log acknowledges; the changes as edges from the old number to the new.
    std::map<QString, std::set<qint32>> numbersOf;
    std::map<QString, std::multimap<qint32, qint32>> changesOf;
    std::map<QString, std::vector<QString>> jobsOfTag;
    std::map<QString, QString> jobOfCreation;  // first word of a made job's customer
    int lastSetup = -1;
    for (const auto& [customer, job] : jobs) {
        numbersOf[customer].insert(job.number);
        std::set<QString> tags;
        for (const QString& line : TrimBlanks(job.history).split(QStringLiteral("\r\n"))) {
            const QString text = TrimBlanks(line);
            tags.insert(text.section(QLatin1Char(' '), -1));
            const QRegularExpressionMatch m = changeLine.match(text);
            if (m.hasMatch()) {
                numbersOf[customer].insert(m.captured(1).toInt());
                changesOf[customer].emplace(m.captured(1).toInt(), m.captured(2).toInt());
            }
        }
        for (const QString& tag : tags)
            jobsOfTag[tag].push_back(customer);
        const int setup = setupIndex(customer);
        if (setup >= 0) {
            lastSetup = std::max(lastSetup, setup);
            if (fromStoredDate(job.originDate).date() != SetupJobDay(setup))
                report.add(&VerifyReport::torn, QStringLiteral("job of %1 holds another job's origin date").arg(customer));
        } else {
            jobOfCreation[customer.section(QLatin1Char(' '), 0, 0)] = customer;
        }
        if (salesMarking(job.history).twice)
            report.add(&VerifyReport::duplicated, QStringLiteral("job of %1 carries the bulk marking's line twice with no dispatch between").arg(customer));
    }
    for (int i = 0; i <= lastSetup; ++i)
        if (!jobs.count(SetupJobName(i).simplified()))
            report.add(&VerifyReport::lost, QStringLiteral("job of %1 is neither in WipFile nor archived").arg(SetupJobName(i).simplified()));
    for (const auto& [customer, changes] : acks.renumbers)
        for (const auto& [from, to] : changes) {
            numbersOf[customer].insert(from);
            changesOf[customer].emplace(from, to);
        }
    const auto heldNumber = [&numbersOf](const QString& customer, qint32 number) {
        const auto found = numbersOf.find(customer);
        return found != numbersOf.end() && found->second.count(number) > 0;
    };

    for (const auto& [invoice, tags] : acks.historyLines)
        for (const QString& tag : tags) {
            const auto found = jobsOfTag.find(tag);
            if (found == jobsOfTag.end())
                report.add(&VerifyReport::lost, QStringLiteral("history line %1 of job %2 is lost").arg(tag).arg(invoice));
            else if (found->second.size() > 1)
                report.add(&VerifyReport::duplicated, QStringLiteral("history line %1 is in %2 jobs").arg(tag).arg(found->second.size()));
            else if (!heldNumber(found->second.front(), invoice))
                report.add(&VerifyReport::lost, QStringLiteral("history line %1 of job %2 is in the job of %3, which never held that number")
                                                    .arg(tag).arg(invoice).arg(found->second.front()));
        }
    for (const auto& [invoice, created] : acks.newJobs) {
        const auto found = jobOfCreation.find(created.first);
        if (found == jobOfCreation.end() || !heldNumber(found->second, invoice))
            report.add(&VerifyReport::lost, QStringLiteral("new job %1 (%2) is neither in WipFile nor archived").arg(invoice).arg(created.first));
    }

    // The number-change lines of a job follow on from one another, the last one to the
    // number the job holds: a line written twice, or a change written over, breaks it.
    for (const auto& [customer, job] : jobs) {
        if (historyFull(job.history, NumberChangeHistoryText(job.number, job.number)))
            continue;
        qint32 at = 0;
        for (const QString& line : TrimBlanks(job.history).split(QStringLiteral("\r\n"))) {
            const QRegularExpressionMatch m = changeLine.match(TrimBlanks(line));
            if (!m.hasMatch())
                continue;
            if (at != 0 && m.captured(1).toInt() != at)
                report.add(&VerifyReport::duplicated, QStringLiteral("job of %1 holds \"%2\" after a change to %3")
                                                          .arg(customer, TrimBlanks(line)).arg(at));
            at = m.captured(2).toInt();
        }
        if (at != 0 && at != job.number)
            report.add(&VerifyReport::lost, QStringLiteral("job of %1 holds %2, its last number change was to %3")
                                                .arg(customer).arg(job.number).arg(at));
    }
    for (const auto& [customer, changes] : acks.renumbers) {
        const auto found = jobs.find(customer);
        if (found == jobs.end()) {
            report.add(&VerifyReport::lost, QStringLiteral("renumbered job of %1 is lost").arg(customer));
            continue;
        }
        const StoredJob& job = found->second;
        std::map<std::pair<qint32, qint32>, int> acknowledged;
        for (const auto& change : changes)
            ++acknowledged[change];
        for (const auto& [change, times] : acknowledged) {
            const auto& [from, to] = change;
            const QString line = NumberChangeHistoryText(from, to);
            const int written = linesEndingWith(job.history, line);
            if (written < times && !historyFull(job.history, line))
                report.add(&VerifyReport::lost, QStringLiteral("job of %1 carries \"%2\" %3 times, %4 such changes were acknowledged")
                                                    .arg(customer, line).arg(written).arg(times));
            // The number it holds is the new one or one later changes lead to from it.
            std::set<qint32> reached{to};
            std::vector<qint32> next{to};
            const std::multimap<qint32, qint32>& edges = changesOf[customer];
            while (!next.empty()) {
                const qint32 n = next.back();
                next.pop_back();
                for (auto [e, end] = edges.equal_range(n); e != end; ++e)
                    if (reached.insert(e->second).second)
                        next.push_back(e->second);
            }
            if (!reached.count(job.number))
                report.add(&VerifyReport::lost, QStringLiteral("job of %1 holds %2: its change from %3 to %4 is lost")
                                                    .arg(customer).arg(job.number).arg(from).arg(to));
        }
    }

    // A job's own number typed as its new one is no change: no line says it changed.
    for (const QString& customer : acks.renumberedToOwn) {
        const auto found = jobs.find(customer);
        if (found == jobs.end())
            continue;
        for (const QString& line : TrimBlanks(found->second.history).split(QStringLiteral("\r\n"))) {
            const QRegularExpressionMatch m = changeLine.match(TrimBlanks(line));
            if (m.hasMatch() && m.captured(1) == m.captured(2))
                report.add(&VerifyReport::duplicated, QStringLiteral("job of %1 holds \"%2\": a change to its own number was written")
                                                          .arg(customer, TrimBlanks(line)));
        }
    }

    for (const Acknowledged::SalesMark& mark : acks.salesMarks)
        for (int i = mark.group; i <= lastSetup; i += SetupJobGroups) {
            const int day = (i / SetupJobGroups) % SetupJobDays;
            if (day < mark.first || day > mark.last)
                continue;
            const auto found = jobs.find(SetupJobName(i).simplified());
            if (found == jobs.end())
                continue;
            const StoredJob& job = found->second;
            const SalesMarking marking = salesMarking(job.history);
            if (!job.archived && job.status != RecordedToSalesJournal && !marking.movedOut)
                report.add(&VerifyReport::lost, QStringLiteral("bulk-marked job %1 (%2) is in status %3")
                                                    .arg(job.number).arg(job.customer).arg(job.status));
            // A job recorded to the sales journal by an appointment's deletion first is
            // passed over by the marking.
            if (!marking.marked && !historyFull(job.history, SalesMarkHistoryText()) &&
                !acks.salesMayBeSet.count(job.customer))
                report.add(&VerifyReport::lost, QStringLiteral("bulk-marked job %1 (%2) lacks the marking's line")
                                                    .arg(job.number).arg(job.customer));
        }

    // A job an appointment's deletion recorded to the sales journal is in status 8,
    // archived, or dispatched again from the map since.
    for (const QString& customer : acks.salesSet) {
        const auto found = jobs.find(customer);
        if (found == jobs.end())
            continue;
        const StoredJob& job = found->second;
        if (!job.archived && job.status != RecordedToSalesJournal && !job.history.contains(QLatin1String(": Dsptchd to ")))
            report.add(&VerifyReport::lost, QStringLiteral("job %1 (%2) recorded to the sales journal is in status %3")
                                                .arg(job.number).arg(job.customer).arg(job.status));
    }
    return jobs;
}

// The job a new job's acknowledgement names: the one whose customer name begins with
// its tag, nothing when it is neither in WipFile nor archived.
const StoredJob* madeJob(const std::map<QString, StoredJob>& jobs, const QString& tag)
{
    const auto found = jobs.lower_bound(tag + QLatin1Char(' '));
    return found != jobs.end() && found->first.section(QLatin1Char(' '), 0, 0) == tag ? &found->second : nullptr;
}

// DeptAsnd stands in ascending invoice order and holds one assignment of each new
// job, with the first eight characters of its department, under the number the job
// holds now (a renumbered job's follows it), and none under a number no job holds,
// in WipFile or archived: a job's department is written after the job, and a number
// change moves the two together.
void checkDepartments(const QString& path, const Acknowledged& acks, const std::map<QString, StoredJob>& jobs,
                      VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    if (bytes.size() % 12 != 0)
        report.add(&VerifyReport::torn, QStringLiteral("DeptAsnd is %1 bytes, not whole records").arg(bytes.size()));
    std::map<qint32, std::vector<QString>> codes;
    qint32 previous = std::numeric_limits<qint32>::min();
    for (qsizetype at = 0; at + 12 <= bytes.size(); at += 12) {
        const qint32 invoice = qint32(quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
                                      quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24);
        if (invoice < previous)
            report.add(&VerifyReport::unreadable, QStringLiteral("DeptAsnd record %1 is out of order").arg(at / 12 + 1));
        previous = invoice;
        codes[invoice].push_back(fromCp1252(bytes.mid(at + 4, 8)));
    }
    std::set<qint32> held;
    for (const auto& [customer, job] : jobs)
        held.insert(job.number);
    for (const auto& [invoice, found] : codes)
        if (!held.count(invoice))
            report.add(&VerifyReport::duplicated, QStringLiteral("DeptAsnd holds department %1 under %2, which no job holds")
                                                      .arg(TrimBlanks(found.front())).arg(invoice));
    for (const auto& [createdNumber, created] : acks.newJobs) {
        const StoredJob* job = madeJob(jobs, created.first);
        const qint32 invoice = job ? job->number : createdNumber;
        const std::vector<QString>& found = codes[invoice];
        const QString code = (created.second + QString(8, QLatin1Char(' '))).left(8);
        if (found.empty() || found.front() != code)
            report.add(&VerifyReport::lost, QStringLiteral("job %1's department %2 is not in DeptAsnd").arg(invoice).arg(code));
        else if (found.size() > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("job %1 has %2 department assignments").arg(invoice).arg(found.size()));
    }
}

// POList holds whole records, no more than the 501 of a list about to be cut back,
// each P.O. number once; while fewer jobs than the kept 301 were made, all of them.
void checkPoList(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    if (bytes.size() % 12 != 0 || bytes.size() / 12 > 501)
        report.add(&VerifyReport::torn, QStringLiteral("POList is %1 bytes").arg(bytes.size()));
    std::map<QString, int> entries;
    for (qsizetype at = 0; at + 12 <= bytes.size(); at += 12)
        ++entries[TrimBlanks(fromCp1252(bytes.mid(at, 12)))];
    for (const auto& [po, times] : entries)
        if (times > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("P.O. %1 is listed %2 times").arg(po).arg(times));
    if (acks.newJobs.size() > 301)
        return;
    for (const auto& [invoice, created] : acks.newJobs)
        if (!entries.count(created.first.left(12)))
            report.add(&VerifyReport::lost, QStringLiteral("job %1's P.O. %2 is not listed").arg(invoice).arg(created.first));
}

// Every acknowledged count is in JbsCrtdQ (a killed station may have counted one more
// without saying so): the jobs counted and the mini surveys in the first value, what
// the surveys answered in the other six, which stay empty until the first survey and
// keep its sums (new jobs = warranty + fee referral + other, the surveys no more than
// the jobs).
void checkJobsCreated(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    bool exists = false;
    const QByteArray bytes = readAll(path, &exists);
    const int surveys = acks.miniSurveys[0];
    if (!exists) {
        if (acks.jobsCounted + surveys > 0)
            report.add(&VerifyReport::lost, QStringLiteral("JbsCrtdQ is missing"));
        return;
    }
    const QStringList fields = QString::fromLatin1(bytes).chopped(bytes.endsWith("\r\n") ? 2 : 0).split(QLatin1Char(','));
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    const bool counted = fields.size() == 7 && number.match(fields[0]).hasMatch();
    const bool surveyed = counted && std::all_of(fields.begin() + 1, fields.end(), [](const QString& f) {
        return number.match(f).hasMatch();
    });
    if (!bytes.endsWith("\r\n") || !counted || (!surveyed && fields.mid(1) != QStringList(6, QString()))) {
        report.add(&VerifyReport::torn, QStringLiteral("JbsCrtdQ holds %1").arg(QString::fromLatin1(bytes)));
        return;
    }
    if (fields[0].toInt() < acks.jobsCounted + surveys)
        report.add(&VerifyReport::lost, QStringLiteral("JbsCrtdQ counts %1 jobs, %2 were counted").arg(fields[0]).arg(acks.jobsCounted + surveys));
    const auto value = [&fields](int i) { return fields[i].toInt(); };
    for (int i = 1; i < 7; ++i)
        if (value(i) < acks.miniSurveys[size_t(i)])
            report.add(&VerifyReport::lost, QStringLiteral("JbsCrtdQ's value %1 is %2, the mini surveys gave %3").arg(i + 1).arg(fields[i]).arg(acks.miniSurveys[size_t(i)]));
    if (value(1) != value(4) + value(5) + value(6) || value(1) + value(2) + value(3) > value(0))
        report.add(&VerifyReport::torn, QStringLiteral("JbsCrtdQ's survey values disagree: %1").arg(QString::fromLatin1(bytes)));
}

// ErngsRt reads whole, and each station's person holds the wage of its last
// acknowledged save, or of a later one a kill left unacknowledged: no save lost
// another station's.
void checkEarningsRates(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    bool exists = false;
    readAll(path, &exists);
    if (!exists) {
        if (!acks.ratesSaved.empty())
            report.add(&VerifyReport::lost, QStringLiteral("ErngsRt is missing"));
        return;
    }
    EarningsRatesFile file;
    try {
        file = ReadEarningsRatesFile(path);
    } catch (const FileError& error) {
        report.add(&VerifyReport::unreadable, QStringLiteral("ErngsRt cannot be read: %1").arg(error.description()));
        return;
    }
    if (!file.unreadableLines.isEmpty())
        report.add(&VerifyReport::torn, QStringLiteral("ErngsRt has %1 unreadable lines").arg(file.unreadableLines.size()));
    std::map<QString, QString> wages;
    for (const EarningsRatesLineRead& line : file.lines)
        wages[line.name] = line.entry[EarningsRatesEntry::WageRate];
    // A tag's place in its station's run: round, then operation.
    const auto order = [](const QString& tag) {
        return std::pair{tag.section(QLatin1Char('.'), 1, 1).toInt(), tag.section(QLatin1Char('.'), 2, 2).toInt()};
    };
    for (const auto& [station, tags] : acks.ratesSaved) {
        const QString name = StationRatesPerson(station);
        const QString& last = tags.back();
        const auto found = wages.find(name);
        const QString held = found == wages.end() ? QString() : found->second;
        const bool later = held.section(QLatin1Char('.'), 0, 0) == QString::number(station) && order(held) > order(last) &&
                           std::find(tags.begin(), tags.end(), held) == tags.end();
        if (held != last && !later)
            report.add(&VerifyReport::lost,
                       QStringLiteral("ErngsRt gives %1 the wage %2, its last save was %3").arg(name, held, last));
    }
}

// The clocked person's time log: every line whole, the words taking turns (two stations
// never both clocked the person in), and a line for every acknowledged clocking.
void checkTimeLog(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    TimeLogRead log;
    try {
        log = ReadTimeLog(path);
    } catch (const FileError& error) {
        report.add(&VerifyReport::unreadable, QStringLiteral("the time log cannot be read: %1").arg(error.description()));
        return;
    }
    if (log.entries.size() < acks.clockings)
        report.add(&VerifyReport::lost, QStringLiteral("the time log holds %1 lines, %2 clockings were acknowledged")
                                            .arg(log.entries.size())
                                            .arg(acks.clockings));
    QString previous;
    for (const TimeLogEntry& entry : log.entries) {
        if (!entry.readable || (entry.word != TimeLogIn && entry.word != TimeLogOut))
            report.add(&VerifyReport::torn, QStringLiteral("time log line %1 is '%2'").arg(entry.lineNumber).arg(entry.word));
        else if (entry.word == previous)
            report.add(&VerifyReport::duplicated,
                       QStringLiteral("time log line %1 is a second '%2' in a row").arg(entry.lineNumber).arg(entry.word));
        previous = entry.word;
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

// NetSttng is wholly one save, but for the auto-sort switch (line 18), which the
// schedule window sets alone, and the Create Job/Sale window's default action (line 19),
// which that window saves alone as one of its three choices; a save whose switch was set
// acknowledged keeps it set.
void checkNetSettings(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    constexpr int NetSttngAutoSortLine = 18;
    constexpr int NetSttngInvoiceActionLine = 19;
    bool exists = false;
    const QStringList lines = textLines(readAll(path, &exists));
    const bool switched = lines.value(NetSttngAutoSortLine - 1) == QLatin1String("True");
    QByteArray action;
    for (int choice = 0; choice < 3; ++choice)
        if (lines.value(NetSttngInvoiceActionLine - 1) == PrintedNumber(choice))
            action = toCp1252(PrintedNumber(choice));
    const auto build = [switched, action](const QString& tag) {
        const QByteArray text = NetSettingsText(NetEntriesFor(), NetValuesFor(tag));
        QList<QByteArray> lines = text.split('\n');
        if (lines.size() <= NetSttngInvoiceActionLine)
            return text;
        if (switched)
            lines[NetSttngAutoSortLine - 1] = "True\r";
        if (!action.isEmpty())
            lines[NetSttngInvoiceActionLine - 1] = action + '\r';
        return lines.join('\n');
    };
    QString tag;
    checkReplacedFile(path, 2, build, report, &tag);
    if (exists && !tag.isEmpty() && acks.autoSortSwitched.count(tag) && !switched)
        report.add(&VerifyReport::lost, QStringLiteral("the auto-sort switch set on save %1 is lost").arg(tag));
}

// A station's customer database is one whole set: each customer index holds one
// record for every entry of CstmrDbs, its key the first 12 characters of that entry's
// field, in the index order; InvNdx is in the order of its invoice numbers' digits.
// A copy stopped between its renames is finished by whatever next opens, reads or
// copies the set: each file is read as that finishing leaves it, and the list is left
// for the next round's stations, which meet it as a station meets a copy that stopped.
void checkCstmrDbase(const DataFilePaths& paths, int station, VerifyReport& report)
{
    const QList<QPair<QString, QString>> pending = PendingFileSetRenames(folderOfPath(paths.CstmrDbsPath));
    bool anyExists = false;
    const auto read = [&anyExists, &pending](const QString& path) {
        QString finished = path;
        for (const auto& [temporary, target] : pending)
            if (QFileInfo(target).fileName().compare(QFileInfo(path).fileName(), Qt::CaseInsensitive) == 0)
                finished = temporary;
        bool exists = false;
        QByteArray bytes = readAll(finished, &exists);
        anyExists = anyExists || exists;
        return bytes;
    };
    const QByteArray entries = read(paths.CstmrDbsPath);
    const QByteArray indexes[3] = {read(paths.CmbNmNdxPath), read(paths.CmbAdNdxPath), read(paths.CmbTlNdxPath)};
    const QByteArray invoices = read(paths.InvNdxPath);
    if (!anyExists)
        return;
    const auto problem = [&](const QString& what) {
        report.add(&VerifyReport::torn, QStringLiteral("station %1's customer database: %2").arg(station).arg(what));
    };
    if (entries.size() % CustomerDbaseEntry::Length != 0 || invoices.size() % InvoiceIndex::Length != 0)
        return problem(QStringLiteral("a file is not whole records"));
    const qint64 count = entries.size() / CustomerDbaseEntry::Length;
    const int numbers[3] = {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx, cstmrdbs::CmbTlNdx};
    for (int i = 0; i < 3; ++i) {
        const QByteArray& index = indexes[i];
        if (index.size() != count * CustomerIndexEntry::Length)
            return problem(QStringLiteral("index %1 has %2 bytes for %3 entries").arg(numbers[i]).arg(index.size()).arg(count));
        std::vector<bool> named(size_t(count) + 1, false);
        QString previous;
        for (qint64 r = 0; r < count; ++r) {
            const char* record = index.constData() + r * CustomerIndexEntry::Length;
            const qint32 pointer = qFromLittleEndian<qint32>(record + CustomerIndexEntry::KeyWidth);
            if (pointer < 1 || pointer > count || named[size_t(pointer)])
                return problem(QStringLiteral("index %1 record %2 names entry %3").arg(numbers[i]).arg(r + 1).arg(pointer));
            named[size_t(pointer)] = true;
            const QString key = fromCp1252(record, CustomerIndexEntry::KeyWidth);
            const char* entry = entries.constData() + (pointer - 1) * CustomerDbaseEntry::Length;
            const QString field = fromCp1252(entry + IndexedFieldOffset(numbers[i]), IndexedFieldWidth(numbers[i]));
            if (key != field.left(CustomerIndexEntry::KeyWidth).leftJustified(CustomerIndexEntry::KeyWidth))
                return problem(QStringLiteral("index %1 record %2 is not its entry's key").arg(numbers[i]).arg(r + 1));
            if (r > 0 && CompareIndexKeys(previous, key) > 0)
                return problem(QStringLiteral("index %1 is out of order at record %2").arg(numbers[i]).arg(r + 1));
            previous = key;
        }
    }
    QString previous;
    for (qsizetype at = 0; at < invoices.size(); at += InvoiceIndex::Length) {
        const QString key = QString::number(qFromLittleEndian<qint32>(invoices.constData() + at));
        if (at > 0 && CompareIndexKeys(previous, key) > 0)
            return problem(QStringLiteral("InvNdx is out of order at record %1").arg(at / InvoiceIndex::Length + 1));
        previous = key;
    }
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
            // Each acknowledged serial was given once: two stations drawing a pseudo
            // serial at once must not both be told they added it.
            std::map<QString, int> acknowledged;
            for (const QString& serial : acks.unitsAdded)
                if (++acknowledged[serial] == 2)
                    report.add(&VerifyReport::duplicated, QStringLiteral("unit %1 was added twice").arg(serial));
            for (const QString& serial : acks.unitsDeleted)
                if (serials[serial] > 0)
                    report.add(&VerifyReport::lost, QStringLiteral("unit %1 was deleted and still stands").arg(serial));
            // Every link is to a unit that is there: a unit is deleted only while no job
            // is linked to it, and no link is made or moved to a unit deleted meanwhile.
            QSqlQuery dangling(db);
            if (haveUnits && dangling.exec(QStringLiteral("SELECT JobID, unitID FROM JobToUnit WHERE unitID NOT IN "
                                                          "(SELECT unitID FROM Units)")))
                while (dangling.next())
                    report.add(&VerifyReport::lost, QStringLiteral("job %1 is linked to unit %2, which is gone")
                                                        .arg(dangling.value(0).toInt()).arg(dangling.value(1).toInt()));
            for (const QString& serial : acks.unitsAdded) {
                const int times = serials[serial];
                if (times == 0 && !acks.unitsMayBeDeleted.count(serial))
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

// Every advisory added and not deleted is in BlackList once, every deleted one is
// gone, each record's notes begin with its own name, and an advisory whose edit was
// acknowledged no longer holds its notes as added.
void checkBlackList(const QString& path, const Acknowledged& acks, const std::set<QString>& mayBeDeleted,
                    VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    if (bytes.size() % BlackListRecord::Length != 0)
        report.add(&VerifyReport::torn, QStringLiteral("BlackList is %1 bytes, not whole records").arg(bytes.size()));
    std::map<QString, int> stored;
    for (qsizetype at = 0; at + BlackListRecord::Length <= bytes.size(); at += BlackListRecord::Length) {
        const BlackListRecord r = BlackListRecord::fromRecord(bytes.mid(at, BlackListRecord::Length));
        const QString name = TrimBlanks(r.Nm);
        const QString notes = TrimBlanks(r.Notes);
        const QString tag = name.mid(4);
        ++stored[tag];
        if (!name.startsWith(QLatin1String("ADV ")) || (notes != name && !notes.startsWith(name + QLatin1Char(' '))))
            report.add(&VerifyReport::torn, QStringLiteral("advisory %1 holds the notes %2").arg(name, notes.left(40)));
        else if (notes == name && acks.advisoriesEdited.count(tag))
            report.add(&VerifyReport::lost, QStringLiteral("the edit of advisory %1 is lost").arg(tag));
    }
    for (const QString& tag : acks.advisoriesAdded) {
        const int times = stored.count(tag) ? stored.at(tag) : 0;
        if (acks.advisoriesDeleted.count(tag)) {
            if (times > 0)
                report.add(&VerifyReport::lost, QStringLiteral("the deletion of advisory %1 is lost").arg(tag));
        } else if (times == 0 && !mayBeDeleted.count(tag)) {
            report.add(&VerifyReport::lost, QStringLiteral("advisory %1 is lost").arg(tag));
        }
    }
    for (const auto& [tag, times] : stored)
        if (times > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("advisory %1 is stored %2 times").arg(tag).arg(times));
}

// Every acknowledged template is in QCEFile exactly once, whatever moves came after,
// and every record is wholly one write (its servicer id is its name).
void checkQuickEntries(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    if (bytes.size() % QuickEntryRecord::Length != 0)
        report.add(&VerifyReport::torn, QStringLiteral("QCEFile is %1 bytes, not whole records").arg(bytes.size()));
    std::map<QString, int> names;
    for (qsizetype at = 0; at + QuickEntryRecord::Length <= bytes.size(); at += QuickEntryRecord::Length) {
        const QuickEntryRecord record = DecodeQuickEntryRecord(bytes.mid(at, QuickEntryRecord::Length));
        const QString name = TrimBlanks(record.CustomerName);
        if (TrimBlanks(record.ServicerId) != name.left(QuickEntryRecord::IdWidth))
            report.add(&VerifyReport::torn, QStringLiteral("quick entry %1 (%2) holds another one's id")
                                                .arg(at / QuickEntryRecord::Length + 1).arg(name));
        ++names[name];
    }
    for (const QString& tag : acks.quickEntriesRemoved)
        if (names[tag] > 0)
            report.add(&VerifyReport::lost, QStringLiteral("quick entry %1 was changed or deleted and still stands").arg(tag));
    for (const QString& tag : acks.quickEntriesAdded) {
        const int times = names[tag];
        if (times == 0 && !acks.quickEntriesMayBeRemoved.count(tag))
            report.add(&VerifyReport::lost, QStringLiteral("quick entry %1 is lost").arg(tag));
        else if (times > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("quick entry %1 is stored %2 times").arg(tag).arg(times));
    }
}

// SchdList holds whole records, each wholly one write (its name is "SL " and its
// telephone); every line added is there exactly once whatever moves and rewrites came
// after, except a line added waiting for its report or checked off by a report, which
// the size guard may drop; no line of a refused job creation stands.
void checkSchedule(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    if (bytes.size() % SchdListEntry::Length != 0)
        report.add(&VerifyReport::torn, QStringLiteral("SchdList is %1 bytes, not whole records").arg(bytes.size()));
    std::map<QString, int> stored;
    for (qsizetype at = 0; at + SchdListEntry::Length <= bytes.size(); at += SchdListEntry::Length) {
        const SchdListEntry line = SchdListEntry::fromRecord(bytes.mid(at, SchdListEntry::Length));
        const QString tag = TrimBlanks(line.Telephone);
        if (TrimBlanks(line.Name) != QStringLiteral("SL ") + tag)
            report.add(&VerifyReport::torn, QStringLiteral("schedule line %1 is named %2 for %3")
                                                .arg(at / SchdListEntry::Length + 1).arg(TrimBlanks(line.Name), tag));
        ++stored[tag];
        if (acks.refusedJobs.count(tag))
            report.add(&VerifyReport::lost, QStringLiteral("schedule line %1 of a refused job creation stands").arg(tag));
    }
    for (const auto& [tag, waiting] : acks.scheduleLinesAdded) {
        const int times = stored.count(tag) ? stored.at(tag) : 0;
        if (times > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("schedule line %1 is stored %2 times").arg(tag).arg(times));
        else if (times == 0 && !waiting && !acks.scheduleLinesCheckedOff.count(tag))
            report.add(&VerifyReport::lost, QStringLiteral("schedule line %1 is lost").arg(tag));
    }
}

// A new job's schedule line ("SL " + its tag) holds the number the job holds now: a
// renumbered job's lines follow it. A station killed in the middle of a change it never
// acknowledged may leave them on the number the change started from.
void checkJobScheduleLines(const QString& path, const Acknowledged& acks, const std::map<QString, StoredJob>& jobs,
                           VerifyReport& report)
{
    static const QRegularExpression changeLine(QStringLiteral("Job number changed from (\\d+) to (\\d+)$"));
    std::map<QString, const StoredJob*> jobOfTag;
    for (const auto& [number, created] : acks.newJobs)
        if (const StoredJob* job = madeJob(jobs, created.first))
            jobOfTag[created.first] = job;
    // The numbers a line of a job may hold: each job's, and the one a change it never
    // acknowledged started from (a station killed in the change's set).
    std::set<qint32> held;
    for (const auto& [customer, job] : jobs) {
        held.insert(job.number);
        for (const QString& text : TrimBlanks(job.history).split(QStringLiteral("\r\n")))
            if (const QRegularExpressionMatch m = changeLine.match(TrimBlanks(text)); m.hasMatch())
                held.insert(m.captured(1).toInt());
    }
    const QByteArray bytes = readAll(path);
    for (qsizetype at = 0; at + SchdListEntry::Length <= bytes.size(); at += SchdListEntry::Length) {
        const SchdListEntry line = SchdListEntry::fromRecord(bytes.mid(at, SchdListEntry::Length));
        // A line under a job number (the run's own lines carry none) belongs to a job: a
        // job creation that failed or was stopped before its job record takes its line out.
        if (line.InvoiceNumber != 0 && !held.count(line.InvoiceNumber))
            report.add(&VerifyReport::lost, QStringLiteral("schedule line %1 holds %2, which no job holds")
                                                .arg(TrimBlanks(line.Telephone)).arg(line.InvoiceNumber));
        const auto found = jobOfTag.find(TrimBlanks(line.Telephone));
        if (found == jobOfTag.end() || line.InvoiceNumber == found->second->number)
            continue;
        const StoredJob& job = *found->second;
        qint32 unacknowledgedFrom = 0;
        for (const QString& text : TrimBlanks(job.history).split(QStringLiteral("\r\n"))) {
            const QRegularExpressionMatch m = changeLine.match(TrimBlanks(text));
            if (m.hasMatch())
                unacknowledgedFrom = m.captured(1).toInt();
        }
        const auto changes = acks.renumbers.find(job.customer);
        if (changes != acks.renumbers.end())
            for (const auto& [from, to] : changes->second)
                if (from == unacknowledgedFrom && to == job.number)
                    unacknowledgedFrom = 0;
        if (line.InvoiceNumber != unacknowledgedFrom)
            report.add(&VerifyReport::lost, QStringLiteral("schedule line %1 holds %2, its job of %3 holds %4")
                                                .arg(TrimBlanks(line.Telephone)).arg(line.InvoiceNumber)
                                                .arg(job.customer).arg(job.number));
    }
}

// The schedule archive holds whole records of the run's lines (the run archives none
// of its own, whose days lie ahead, but a file left by an earlier run is read too).
void checkScheduleArchive(const QString& path, VerifyReport& report)
{
    const qint64 size = readAll(path).size();
    if (size % SchdListEntry::Length != 0)
        report.add(&VerifyReport::torn, QStringLiteral("SchdList.Arc is %1 bytes, not whole records").arg(size));
}

// ZoneLoads and its backup hold whole zones (28 bytes each), ZoneLoads at most 11,
// and every line of the overrides reads.
void checkZoneLoads(const QString& path, VerifyReport& report)
{
    for (const QString& file : {path, ZoneLoadsBackupPath(path)}) {
        const qint64 size = readAll(file).size();
        if (size % ZoneLoadsZoneBytes != 0)
            report.add(&VerifyReport::torn, QStringLiteral("%1 is %2 bytes, not whole zones").arg(file).arg(size));
    }
    if (readAll(path).size() > MaxZoneLoadsZones * ZoneLoadsZoneBytes)
        report.add(&VerifyReport::torn, QStringLiteral("ZoneLoads holds more than 11 zones"));
    const QString exceptions = ZoneLoadsExceptionsPath(path);
    const ZoneOverridesRead read = ParseZoneLoadsExceptions(readAll(exceptions), exceptions);
    for (const QString& problem : read.problems)
        report.add(&VerifyReport::torn, problem);
}

// Every acknowledged tag stored exactly once, by the counts of what is stored: a lost
// one and one stored more than once told as "<what> <tag> ...".
void reportEachStoredOnce(const QString& what, const std::map<QString, int>& stored,
                          const std::vector<QString>& tags, VerifyReport& report)
{
    for (const QString& tag : tags) {
        const int times = stored.count(tag) ? stored.at(tag) : 0;
        if (times == 0)
            report.add(&VerifyReport::lost, QStringLiteral("%1 %2 is lost").arg(what, tag));
        else if (times > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("%1 %2 is stored %3 times").arg(what, tag).arg(times));
    }
}

// A file only ever appended to holds whole records, every acknowledged record (found
// by the tag the record carries) exactly once.
void checkAppendedRecords(const QString& path, const char* name, int length,
                          const std::function<QString(const QByteArray&)>& tagOf, const std::vector<QString>& tags,
                          VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    if (bytes.size() % length != 0)
        report.add(&VerifyReport::torn, QStringLiteral("%1 is %2 bytes, not whole records").arg(QLatin1String(name)).arg(bytes.size()));
    std::map<QString, int> stored;
    for (qsizetype at = 0; at + length <= bytes.size(); at += length)
        ++stored[TrimBlanks(tagOf(bytes.mid(at, length)))];
    reportEachStoredOnce(QLatin1String(name) + QStringLiteral(" record"), stored, tags, report);
}

// The text export of the recorded sales sessions: its header once, as its first line,
// and every acknowledged line's row exactly once as a whole line of its own (a row of a
// station killed mid-write may be cut short; the next rows start on a line of their own).
void checkSalesExport(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    if (acks.salesExported.empty())
        return;
    const QStringList lines = QString::fromLatin1(readAll(path)).split(QStringLiteral("\r\n"));
    if (lines.isEmpty() || lines.first() != SalesExportHeader() || lines.count(SalesExportHeader()) != 1)
        report.add(&VerifyReport::torn, QStringLiteral("SlsJrnl.str does not begin with its header line once"));
    static const QRegularExpression row(QStringLiteral("^\"\\d{6}\",\"OF\",\"([^\"]*)\",0,0,0,0,0,5,5,5,\"n/a\",\"\"$"));
    std::map<QString, int> whole;
    for (const QString& line : lines)
        if (const QRegularExpressionMatch m = row.match(line); m.hasMatch())
            ++whole[m.captured(1)];
    // (A row cut short counts as lost.)
    reportEachStoredOnce(QStringLiteral("SlsJrnl.str row"), whole, acks.salesExported, report);
}

// The zero sales corrected in place (technician OF, a tag as name, paid at completion:
// the receivables browser's entries are the others): the k-th correction
// of one sets its invoice number, merchandise and labour to k and its total to 2k, so a
// record whose amounts are out of step with its invoice number is torn; and since each
// correction is written only over the entry as it was read, an entry holds at least
// its acknowledged corrections and no more than were noted before their writes.
void checkSalesCorrections(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    std::map<QString, qint32> corrections;
    for (qsizetype at = 0; at + SalesJournalEntry::Length <= bytes.size(); at += SalesJournalEntry::Length) {
        const SalesJournalEntry e = SalesJournalEntry::fromRecord(bytes.mid(at, SalesJournalEntry::Length));
        const QString tag = TrimBlanks(e.CustomerName);
        if (TrimBlanks(e.Technician) != QLatin1String("OF") || !tag.contains(QLatin1Char('.')) ||
            e.PayCode != SalesJournalEntry::PaidAtCompletion)
            continue;
        const float k = float(e.InvoiceNumber);
        if (e.InvoiceNumber < 0 || e.MerchandiseSold != k || e.LaborSold != k || e.PartsSold != 0 ||
            e.SCallSold != 0 || e.TotalSale != 2 * k)
            report.add(&VerifyReport::torn, QStringLiteral("SlsJrnl record %1 (%2) is torn: invoice %3, amounts "
                                                           "%4, %5, %6, %7, total %8")
                                                .arg(at / SalesJournalEntry::Length + 1)
                                                .arg(tag)
                                                .arg(e.InvoiceNumber)
                                                .arg(e.MerchandiseSold)
                                                .arg(e.PartsSold)
                                                .arg(e.SCallSold)
                                                .arg(e.LaborSold)
                                                .arg(e.TotalSale));
        corrections[tag] = e.InvoiceNumber;
    }
    const auto countIn = [](const std::map<QString, int>& counts, const QString& tag) {
        const auto found = counts.find(tag);
        return found == counts.end() ? 0 : found->second;
    };
    // (A sale missing altogether is told by the appended-records check.)
    for (const auto& [tag, stored] : corrections) {
        const int acknowledged = countIn(acks.saleFixes, tag);
        const int noted = countIn(acks.saleFixesNoted, tag);
        if (stored < acknowledged)
            report.add(&VerifyReport::duplicated, QStringLiteral("SlsJrnl sale %1 holds %2 corrections of %3 "
                                                                 "acknowledged: one was written over another")
                                                      .arg(tag)
                                                      .arg(stored)
                                                      .arg(acknowledged));
        if (stored > noted)
            report.add(&VerifyReport::duplicated,
                       QStringLiteral("SlsJrnl sale %1 holds %2 corrections, more than the %3 begun")
                           .arg(tag)
                           .arg(stored)
                           .arg(noted));
    }
}

// The finished forms' recordings (technician XX, billed): each entry's amounts are
// those of its tag (FormSaleOfTag), so one out of step is torn, and each acknowledged
// recording is stored exactly once under its invoice.
void checkFormSales(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    std::map<std::tuple<qint32, float, float, float>, int> stored;
    for (qsizetype at = 0; at + SalesJournalEntry::Length <= bytes.size(); at += SalesJournalEntry::Length) {
        const SalesJournalEntry e = SalesJournalEntry::fromRecord(bytes.mid(at, SalesJournalEntry::Length));
        if (e.Technician != QLatin1String("XX") || e.PayCode != SalesJournalEntry::BilledAtCompletion)
            continue;
        if (e.LaborSold != e.SCallSold || e.TotalSale != e.MerchandiseSold + e.PartsSold + e.SCallSold + e.LaborSold)
            report.add(&VerifyReport::torn, QStringLiteral("SlsJrnl record %1 (form sale of %2) is torn: amounts %3, "
                                                           "%4, %5, %6, total %7")
                                                .arg(at / SalesJournalEntry::Length + 1)
                                                .arg(e.InvoiceNumber)
                                                .arg(e.MerchandiseSold)
                                                .arg(e.PartsSold)
                                                .arg(e.SCallSold)
                                                .arg(e.LaborSold)
                                                .arg(e.TotalSale));
        ++stored[{e.InvoiceNumber, e.MerchandiseSold, e.PartsSold, e.SCallSold}];
    }
    for (const auto& [tag, invoice] : acks.formSales) {
        const FormSale sale = FormSaleOfTag(tag);
        const auto found = stored.find({invoice, float(sale.Merchandise), float(sale.Parts), float(sale.ServiceCall)});
        const int times = found == stored.end() ? 0 : found->second;
        if (times == 0)
            report.add(&VerifyReport::lost, QStringLiteral("SlsJrnl form sale %1 of %2 is lost").arg(tag).arg(invoice));
        else if (times > 1)
            report.add(&VerifyReport::duplicated,
                       QStringLiteral("SlsJrnl form sale %1 of %2 is stored %3 times").arg(tag).arg(invoice).arg(times));
    }
}

// Every acknowledged write-off of the receivables browser still in ARFile is stored once
// and settled (a purge takes settled records out, so an absent one is not lost).
void checkWrittenOffReceivables(const QString& path, const std::vector<QString>& tags, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    std::map<QString, std::vector<AccountsReceivableRecord>> byName;
    for (qsizetype at = 0; at + AccountsReceivableRecord::Length <= bytes.size(); at += AccountsReceivableRecord::Length) {
        const AccountsReceivableRecord r = AccountsReceivableRecord::fromRecord(bytes.mid(at, AccountsReceivableRecord::Length));
        byName[TrimBlanks(r.Name)].push_back(r);
    }
    for (const QString& tag : tags) {
        const auto found = byName.find(tag);
        if (found == byName.end())
            continue;
        if (found->second.size() > 1)
            report.add(&VerifyReport::duplicated,
                       QStringLiteral("ARFile write-off %1 is stored %2 times").arg(tag).arg(found->second.size()));
        for (const AccountsReceivableRecord& r : found->second)
            if (r.PdToDt < r.TtlSld)
                report.add(&VerifyReport::lost, QStringLiteral("ARFile write-off %1 is stored unpaid").arg(tag));
    }
}

// Every acknowledged notch-up stands on its receivable: the code raised once, to 1.
void checkNotchedReceivables(const QString& path, const std::vector<QString>& tags, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    std::map<QString, QString> codeOf;
    for (qsizetype at = 0; at + AccountsReceivableRecord::Length <= bytes.size(); at += AccountsReceivableRecord::Length) {
        const AccountsReceivableRecord r = AccountsReceivableRecord::fromRecord(bytes.mid(at, AccountsReceivableRecord::Length));
        codeOf[TrimBlanks(r.Name)] = r.NoticeCode;
    }
    for (const QString& tag : tags) {
        const auto found = codeOf.find(tag);
        if (found != codeOf.end() && found->second != QStringLiteral("1"))
            report.add(&VerifyReport::lost,
                       QStringLiteral("ARFile notch-up %1 stored notice code \"%2\"").arg(tag, found->second));
    }
}

void checkWindowPartsRequests(const QString& path, const Acknowledged& acks, VerifyReport& report);

// Every request of PrtsRqst reads n of its set's count: each acknowledged set is all
// there, its records numbered 1 to its count (the second part twice) and every one of
// them counting the whole set; a request appended alone is still 1 of 1; and the
// window's requests read n of their invoice's count after its renumberings.
void checkPartsRequestSets(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    std::map<QString, std::vector<PartsRequestRecord>> byNotes;
    for (qsizetype at = 0; at + PartsRequestRecord::Length <= bytes.size(); at += PartsRequestRecord::Length) {
        PartsRequestRecord request = PartsRequestRecord::fromRecord(bytes.mid(at, PartsRequestRecord::Length));
        byNotes[TrimBlanks(request.Notes)].push_back(request);
    }
    for (const Acknowledged::PartsSet& set : acks.partsSets) {
        const auto found = byNotes.find(QStringLiteral("set ") + set.tag);
        if (found == byNotes.end()) {
            report.add(&VerifyReport::lost, QStringLiteral("PrtsRqst set %1 is lost").arg(set.tag));
            continue;
        }
        std::map<int, int> numbers;
        bool counted = int(found->second.size()) == set.records;
        for (const PartsRequestRecord& request : found->second) {
            ++numbers[request.RqstNmbr];
            counted = counted && request.RqstQty == set.parts;
        }
        for (int n = 1; n <= set.parts; ++n)
            counted = counted && numbers[n] == (n == 2 ? 2 : 1);
        if (!counted)
            report.add(&VerifyReport::torn,
                       QStringLiteral("PrtsRqst set %1 does not read n of %2 in its %3 records")
                           .arg(set.tag)
                           .arg(set.parts)
                           .arg(set.records));
    }
    for (const QString& tag : acks.partsRequestsAdded) {
        const auto found = byNotes.find(tag);
        if (found == byNotes.end())
            continue;
        for (const PartsRequestRecord& request : found->second)
            if (request.RqstNmbr != 1 || request.RqstQty != 1)
                report.add(&VerifyReport::torn, QStringLiteral("PrtsRqst request %1 was renumbered to %2 of %3")
                                                    .arg(tag)
                                                    .arg(request.RqstNmbr)
                                                    .arg(request.RqstQty));
    }    checkWindowPartsRequests(path, acks, report);
}

// The parts request window's requests, all of a few invoices of their own: each
// acknowledged one is stored once (checked with the appended records); an invoice's
// requests are numbered 1 to their number once each and all count them (an invoice
// holding a request whose save was never acknowledged, stopped before it renumbered
// the others, may keep the count before it); nothing but the window writes these
// invoices; and each acknowledged edit stands on the request it was made on, which
// holds an edit still, and on no other.
void checkWindowPartsRequests(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    const std::set<QString> acknowledged(acks.partsWindowSaves.begin(), acks.partsWindowSaves.end());
    std::map<qint32, std::vector<PartsRequestRecord>> families;
    std::map<QString, QString> descriptionOf;  // by the request's tag
    for (qsizetype at = 0; at + PartsRequestRecord::Length <= bytes.size(); at += PartsRequestRecord::Length) {
        const PartsRequestRecord request = PartsRequestRecord::fromRecord(bytes.mid(at, PartsRequestRecord::Length));
        if (request.InvNmbr < WindowPartsInvoice || request.InvNmbr >= WindowPartsInvoice + WindowPartsInvoices)
            continue;
        const QString notes = TrimBlanks(request.Notes);
        if (!notes.startsWith(QLatin1String("win ")))
            report.add(&VerifyReport::torn, QStringLiteral("PrtsRqst window invoice %1 holds a request of another writer (%2)")
                                                .arg(request.InvNmbr).arg(notes));
        families[request.InvNmbr].push_back(request);
        descriptionOf[notes.mid(4)] = TrimBlanks(request.Description);
    }
    for (const auto& [invoice, requests] : families) {
        std::vector<int> numbers;
        bool unfinished = false;
        bool counted = true;
        for (const PartsRequestRecord& request : requests) {
            numbers.push_back(request.RqstNmbr);
            unfinished = unfinished || !acknowledged.count(TrimBlanks(request.Notes));
            counted = counted && request.RqstQty == int(requests.size());
        }
        std::sort(numbers.begin(), numbers.end());
        bool inOrder = true;
        for (size_t k = 0; k < numbers.size(); ++k)
            inOrder = inOrder && numbers[k] == int(k) + 1;
        if (!inOrder || (!counted && !unfinished)) {
            QStringList shown;
            for (const PartsRequestRecord& request : requests)
                shown << QStringLiteral("%1 of %2").arg(request.RqstNmbr).arg(request.RqstQty);
            report.add(&VerifyReport::torn, QStringLiteral("PrtsRqst invoice %1's %2 window requests read %3")
                                                .arg(invoice).arg(requests.size()).arg(shown.join(QStringLiteral(", "))));
        }
    }
    std::map<QString, QString> editedRequest;  // the description of an edit -> the request holding it
    for (const auto& [request, description] : descriptionOf)
        editedRequest[description] = request;
    for (const auto& [edit, request] : acks.partsEdits) {
        const auto found = descriptionOf.find(request);
        if (found == descriptionOf.end() || !found->second.startsWith(QLatin1String("edit ")))
            report.add(&VerifyReport::lost, QStringLiteral("PrtsRqst edit %1 of request %2 is lost").arg(edit, request));
        const auto holder = editedRequest.find(QStringLiteral("edit ") + edit);
        if (holder != editedRequest.end() && holder->second != request)
            report.add(&VerifyReport::torn, QStringLiteral("PrtsRqst edit %1 of request %2 stands on request %3")
                                                .arg(edit, request, holder->second));
    }
}

// The tagged cash receipts of 10.00 the funds window corrected, deleted and wrote off
// in place: the k-th correction of one made its amount 10 + k, so an item holds at
// least its acknowledged corrections and no more than were noted; a deleted item is X
// with no DateOut, a written-off one U or M with a DateOut and check number 0, and each
// write-off has one pay code 6 entry in SlsJrnl of its name and amount (none for an
// item not written off, but for write-offs stopped or failed between the two writes); an
// acknowledged removal stands, and none was made unnoted.
void checkFundsItems(const QString& fundsPath, const QString& salesPath, const Acknowledged& acks,
                     VerifyReport& report)
{
    const QByteArray sales = readAll(salesPath);
    std::map<QString, std::vector<float>> writeOffs;
    for (qsizetype at = 0; at + SalesJournalEntry::Length <= sales.size(); at += SalesJournalEntry::Length) {
        const SalesJournalEntry e = SalesJournalEntry::fromRecord(sales.mid(at, SalesJournalEntry::Length));
        if (e.PayCode == SalesJournalEntry::FundsWriteOff)
            writeOffs[TrimBlanks(e.CustomerName)].push_back(e.TotalSale);
    }
    const QByteArray bytes = readAll(fundsPath);
    std::set<QString> seen;
    for (qsizetype at = 0; at + FundsJournalEntry::Length <= bytes.size(); at += FundsJournalEntry::Length) {
        const FundsJournalEntry e = FundsJournalEntry::fromRecord(bytes.mid(at, FundsJournalEntry::Length));
        const QString tag = TrimBlanks(e.Name);
        const QString kind = e.Kind.toUpper();
        if (!tag.contains(QLatin1Char('.')) || !QStringList{"C", "X", "U", "M"}.contains(kind) || e.InvNmbr != 0)
            continue;
        const qint64 record = at / FundsJournalEntry::Length + 1;
        seen.insert(tag);
        const qint64 k = e.Amount.units / 10000 - 10;
        const int acknowledged = acks.fundsFixes.count(tag) ? acks.fundsFixes.at(tag) : 0;
        const int noted = acks.fundsFixesNoted.count(tag) ? acks.fundsFixesNoted.at(tag) : 0;
        if (e.Amount.units % 10000 != 0 || k < 0 || k > noted)
            report.add(&VerifyReport::torn, QStringLiteral("FndsJrnl record %1 (%2) holds %3, not 10 and up to %4 "
                                                           "noted corrections")
                                                .arg(record)
                                                .arg(tag)
                                                .arg(e.Amount.toDouble())
                                                .arg(noted));
        else if (k < acknowledged)
            report.add(&VerifyReport::duplicated, QStringLiteral("FndsJrnl item %1 holds %2 corrections of %3 "
                                                                 "acknowledged: one was written over another")
                                                      .arg(tag)
                                                      .arg(k)
                                                      .arg(acknowledged));
        const bool writtenOff = kind == QLatin1String("U") || kind == QLatin1String("M");
        if ((kind == QLatin1String("X") && e.DateOut != 0) || (writtenOff && (e.DateOut <= 0 || e.CheckNumber != 0)))
            report.add(&VerifyReport::torn, QStringLiteral("FndsJrnl record %1 (%2) is torn: kind %3, date out %4")
                                                .arg(record)
                                                .arg(tag, kind)
                                                .arg(e.DateOut));
        if (kind != QLatin1String("C") && !acks.fundsGoneNoted.count(tag))
            report.add(&VerifyReport::torn, QStringLiteral("FndsJrnl item %1 is %2 without a removal").arg(tag, kind));
        if (acks.fundsGone.count(tag) && acks.fundsGone.at(tag) != kind)
            report.add(&VerifyReport::lost, QStringLiteral("FndsJrnl item %1 is %2, its acknowledged removal wrote %3")
                                                .arg(tag, kind, acks.fundsGone.at(tag)));
        const std::vector<float> booked = writeOffs.count(tag.left(SalesJournalEntry::CustomerNameWidth))
                                              ? writeOffs.at(tag.left(SalesJournalEntry::CustomerNameWidth))
                                              : std::vector<float>{};
        // A write-off stopped or failed between its two writes leaves its sales entry, which
        // the journal keeps whether the item stays open or is deleted or corrected later; a
        // retry of it at the same amount takes that entry as its own. So no amount is booked
        // twice, a written-off item's own is booked, and beside it stand no more entries
        // than its other write-offs noted.
        const int writeOffsNoted = acks.fundsWriteOffsNoted.count(tag) ? acks.fundsWriteOffsNoted.at(tag) : 0;
        std::map<float, int> byAmount;
        for (const float amount : booked)
            ++byAmount[amount];
        const bool bookedTwice =
            std::any_of(byAmount.begin(), byAmount.end(), [](const auto& a) { return a.second > 1; });
        const bool ownBooked = byAmount.count(float(e.Amount.toDouble())) > 0;
        if (writtenOff && (!ownBooked || bookedTwice || qsizetype(byAmount.size()) > std::max(1, writeOffsNoted)))
            report.add(!ownBooked ? &VerifyReport::lost : &VerifyReport::duplicated,
                       QStringLiteral("FndsJrnl item %1 written off has %2 SlsJrnl write-offs").arg(tag).arg(booked.size()));
        if (!writtenOff && (bookedTwice || qsizetype(booked.size()) > writeOffsNoted))
            report.add(&VerifyReport::duplicated,
                       QStringLiteral("SlsJrnl books a write-off of %1, which FndsJrnl holds as %2").arg(tag, kind));
    }
    for (const auto& [tag, booked] : writeOffs)
        if (tag.contains(QLatin1Char('.')) && !seen.count(tag))
            report.add(&VerifyReport::duplicated, QStringLiteral("SlsJrnl books a write-off of %1, no item of FndsJrnl").arg(tag));
}

// Deposits: no two deposit entries of one kind share a number; every acknowledged
// deposit stands with its count of receipts, each of them checked off and no receipt
// in two deposits; an acknowledged confirmation has its date out.
void checkFundsDeposits(const QString& fundsPath, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(fundsPath);
    std::map<std::pair<QString, qint32>, std::vector<FundsJournalEntry>> deposits;
    std::map<QString, FundsJournalEntry> receipts;
    for (qsizetype at = 0; at + FundsJournalEntry::Length <= bytes.size(); at += FundsJournalEntry::Length) {
        const FundsJournalEntry e = FundsJournalEntry::fromRecord(bytes.mid(at, FundsJournalEntry::Length));
        const QString kind = e.Kind.toUpper();
        if (QStringList{"D", "T", "F"}.contains(kind))
            deposits[{kind, e.InvNmbr}].push_back(e);
        else if (TrimBlanks(e.Name).contains(QLatin1Char('.')))
            receipts[TrimBlanks(e.Name)] = e;
    }
    for (const auto& [key, entries] : deposits)
        if (entries.size() > 1)
            report.add(&VerifyReport::duplicated,
                       QStringLiteral("FndsJrnl holds %1 deposits %2 %3").arg(entries.size()).arg(key.first).arg(key.second));
    std::map<QString, int> depositedIn;
    for (const auto& [key, tags] : acks.fundsDeposits) {
        const auto found = deposits.find(key);
        if (found == deposits.end()) {
            report.add(&VerifyReport::lost, QStringLiteral("deposit %1 %2 is not in FndsJrnl").arg(key.first).arg(key.second));
            continue;
        }
        if (TrimBlanks(found->second.front().Name) != QString::number(tags.size()))
            report.add(&VerifyReport::torn, QStringLiteral("deposit %1 %2 counts %3 items, not %4")
                                                .arg(key.first).arg(key.second)
                                                .arg(TrimBlanks(found->second.front().Name)).arg(tags.size()));
        for (const QString& tag : tags) {
            ++depositedIn[tag];
            const auto receipt = receipts.find(tag);
            if (receipt != receipts.end() && receipt->second.DateOut == 0)
                report.add(&VerifyReport::lost, QStringLiteral("receipt %1 of deposit %2 %3 is still open")
                                                    .arg(tag, key.first).arg(key.second));
        }
    }
    for (const auto& [tag, times] : depositedIn)
        if (times > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("receipt %1 is in %2 deposits").arg(tag).arg(times));
    for (const auto& key : acks.fundsConfirmed) {
        const auto found = deposits.find(key);
        if (found == deposits.end() || found->second.front().DateOut == 0)
            report.add(&VerifyReport::lost, QStringLiteral("the confirmation of deposit %1 %2 is lost").arg(key.first).arg(key.second));
    }
}

// Money moved between invoices stands in FndsJrnl as an "O" entry followed at once
// by its "I" entry: the same moment and name, the amount taken off one invoice put
// on the other. Every acknowledged move is there once.
void checkFundsTransfers(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray bytes = readAll(path);
    const qsizetype count = bytes.size() / FundsJournalEntry::Length;
    const auto entryAt = [&bytes](qsizetype k) {
        return FundsJournalEntry::fromRecord(bytes.mid(k * FundsJournalEntry::Length, FundsJournalEntry::Length));
    };
    // A transfer names both entries alike, a divert its "I" entry by DivertTargetName.
    std::map<QString, int> moves;
    std::map<QString, int> diverts;
    for (qsizetype k = 0; k < count; ++k) {
        const FundsJournalEntry entry = entryAt(k);
        if (entry.Kind == QLatin1String("I")) {
            report.add(&VerifyReport::torn, QStringLiteral("FndsJrnl record %1 puts money on an invoice without "
                                                           "taking it off another").arg(k + 1));
            continue;
        }
        if (entry.Kind != QLatin1String("O"))
            continue;
        const FundsJournalEntry in = k + 1 < count ? entryAt(k + 1) : FundsJournalEntry{};
        const QString name = TrimBlanks(entry.Name);
        const bool paired = in.Kind == QLatin1String("I") && in.Amount.units == -entry.Amount.units &&
                            in.DateIn == entry.DateIn;
        const bool transfer = paired && in.Name == entry.Name;
        const bool divert = paired && TrimBlanks(in.Name) == DivertTargetName(name);
        if (!transfer && !divert) {
            report.add(&VerifyReport::torn, QStringLiteral("FndsJrnl record %1 takes money off an invoice and the "
                                                           "next record does not put it on another").arg(k + 1));
            continue;
        }
        ++(transfer ? moves : diverts)[name];
        ++k;
    }
    reportEachStoredOnce(QStringLiteral("FndsJrnl money move"), moves, acks.fundsTransfers, report);
    reportEachStoredOnce(QStringLiteral("FndsJrnl divert"), diverts, acks.fundsDiverts, report);
}

// The stations' stock: IList holds whole units of the stations' parts at the stock's
// value (cost and shipping 2.75 a unit; a unit re-created from a voided movement carries
// that movement's whole value, a multiple of 2.75), in the office, on JS's truck (or KT's,
// where a reassignment moved it) or removed ("--"), as first given ("SC"),
// received ("RCV"), corrected in ("SC") or re-created ("--"); Sort/Check drops the
// removed units, and receipts append theirs, so units are followed by their fields and
// counted per part, not by their place. IJrnl holds whole movements of the stock's
// writers at 2.75 a unit, or more for a re-created unit moved again (voided ones blank). Every writer marks a unit before it
// journals its leaving and journals an arrival before it appends the units, and a void
// takes away a movement of one or two units and puts one back: a part's units standing
// plus those the journal shows consumed and those acknowledged deleted (Location "--"
// with no movement) never exceed the units given, received and corrected in. Every
// acknowledged receipt and correction is journaled, and every acknowledged use unless a
// void may have taken its movement. A usage whose quantity was changed from two to one
// keeps its value of two units: it counts as two used (a usage of one re-created unit
// worth two counts so too), and every acknowledged change is seen so unless a void took
// the movement. An in-place edit sets a unit's InStockSince
// to the day before its purchase; no unit stands in stock since any earlier day.
void checkStockUse(const QString& listPath, const QString& journalPath, const Acknowledged& acks,
                   VerifyReport& report)
{
    // A value of k units at 2.75 each, k at least `units`.
    const auto worth = [](float value, int units) {
        const double k = std::round(double(value) / 2.75);
        return k >= units && std::fabs(double(value) - k * 2.75) < 1e-3;
    };
    const QByteArray list = readAll(listPath);
    std::map<QString, int> standing, consumed, received, correctedIn, used;
    int quantitiesChanged = 0;
    if (list.size() % InventoryListRecord::Length != 0)
        report.add(&VerifyReport::torn, QStringLiteral("IList is %1 bytes, not whole units").arg(list.size()));
    const QStringList places = {QStringLiteral("JS"), QStringLiteral("KT"), QStringLiteral("OF"), QStringLiteral("--")};
    const QStringList suppliers = {QStringLiteral("SC"), QStringLiteral("RCV"), QStringLiteral("--")};
    for (qsizetype at = 0; at + InventoryListRecord::Length <= list.size(); at += InventoryListRecord::Length) {
        const InventoryListRecord unit = InventoryListRecord::fromRecord(list.mid(at, InventoryListRecord::Length));
        const QString part = TrimBlanks(unit.PartNumber);
        const float value = unit.Cost + unit.ShippingShare;
        const QString supplier = TrimBlanks(unit.Supplier);
        if (!StationStockParts().contains(part) || !places.contains(unit.Location) || !suppliers.contains(supplier) ||
            !(value == 2.75f || (supplier == QLatin1String("--") && worth(value, 1))) ||
            TrimBlanks(unit.Description) != QLatin1String("Station stock") || unit.InStockSince < unit.Purchased - 1)
            report.add(&VerifyReport::torn,
                       QStringLiteral("IList holds a torn unit at record %1").arg(at / InventoryListRecord::Length + 1));
        if (unit.Location != QLatin1String("--"))
            ++standing[part];
    }
    const QByteArray journal = readAll(journalPath);
    if (journal.size() % InventoryJournalRecord::Length != 0)
        report.add(&VerifyReport::torn, QStringLiteral("IJrnl is %1 bytes, not whole records").arg(journal.size()));
    int voids = 0;
    for (qsizetype at = 0; at + InventoryJournalRecord::Length <= journal.size(); at += InventoryJournalRecord::Length) {
        const InventoryJournalRecord m = InventoryJournalRecord::fromRecord(journal.mid(at, InventoryJournalRecord::Length));
        const QString part = TrimBlanks(m.PartNumber);
        const QString from = TrimBlanks(m.From);
        const QString to = TrimBlanks(m.To);
        const int q = m.Quantity;
        // Arrivals are new units at 2.75; what leaves or moves may be a re-created unit.
        const bool arrival = to == QLatin1String("OF") && (from == QLatin1String("RCV") || from == QLatin1String("SC"));
        bool whole = arrival ? m.Value == float(q * 2.75) : worth(m.Value, q) && (q > 0 || m.Value == 0);
        if (part == QLatin1String("VOIDED")) {
            whole = from == QLatin1String("--") && to == QLatin1String("--") && q == 0 && m.Value == 0;
            ++voids;
        } else if (!StationStockParts().contains(part)) {
            whole = false;
        } else if (to == QLatin1String("$$") && (from == QLatin1String("JS") || from == QLatin1String("OF")) && q >= 1 &&
                   q <= 2) {
            consumed[part] += q;
            // A usage of one unit worth two or more may be one changed from two units.
            const int worthUnits = int(std::round(double(m.Value) / 2.75));
            used[part] += std::max(q, worthUnits);
            if (q == 1 && worthUnits >= 2)
                ++quantitiesChanged;
        } else if (from == QLatin1String("RCV") && to == QLatin1String("OF") && q >= 1 && q <= 2) {
            received[part] += q;
        } else if (from == QLatin1String("SC") && to == QLatin1String("OF") && q == 1) {
            ++correctedIn[part];
        } else if (from == QLatin1String("OF") && to == QLatin1String("SC") && q >= 0 && q <= 1) {
            consumed[part] += q;
        } else if (!(q == 1 && ((from == QLatin1String("OF") && to == QLatin1String("JS")) ||
                                (from == QLatin1String("JS") && to == QLatin1String("OF"))))) {
            whole = false;
        }
        if (!whole)
            report.add(&VerifyReport::torn, QStringLiteral("IJrnl holds a torn movement at record %1")
                                                .arg(at / InventoryJournalRecord::Length + 1));
    }
    const auto count = [](const std::map<QString, int>& of, const QString& part) {
        const auto found = of.find(part);
        return found == of.end() ? 0 : found->second;
    };
    for (const QString& part : StationStockParts()) {
        const int in = StationStockUnits + count(received, part) + count(correctedIn, part);
        if (count(standing, part) + count(consumed, part) + count(acks.stockUnitsDeleted, part) > in)
            report.add(&VerifyReport::duplicated,
                       QStringLiteral("%1 units of %2 stand, %3 left by the journal and %4 were deleted, %5 came in")
                           .arg(count(standing, part)).arg(part).arg(count(consumed, part))
                           .arg(count(acks.stockUnitsDeleted, part)).arg(in));
        if (count(acks.stockReceived, part) > count(received, part))
            report.add(&VerifyReport::lost, QStringLiteral("%1 units of %2 were received, %3 journaled")
                                                .arg(count(acks.stockReceived, part)).arg(part)
                                                .arg(count(received, part)));
        if (count(acks.stockCorrectedIn, part) > count(correctedIn, part))
            report.add(&VerifyReport::lost, QStringLiteral("%1 units of %2 were corrected in, %3 journaled")
                                                .arg(count(acks.stockCorrectedIn, part)).arg(part)
                                                .arg(count(correctedIn, part)));
        if (count(acks.stockTaken, part) > count(used, part) + 2 * voids)
            report.add(&VerifyReport::lost, QStringLiteral("%1 units of %2 were used, %3 journaled")
                                                .arg(count(acks.stockTaken, part)).arg(part).arg(count(used, part)));
    }
    if (acks.stockQuantitiesChanged > quantitiesChanged + voids)
        report.add(&VerifyReport::lost, QStringLiteral("%1 usages were changed to one unit, %2 show it")
                                            .arg(acks.stockQuantitiesChanged).arg(quantitiesChanged));
}

// One of the stations' items with its supplement: once a supplement save was
// acknowledged for it, its marks say so and its Type 1 minimum is there; under an "O"
// mark its StckAux record is wholly one save's for this very item (a sort or deletion
// moves the two files in step).
void checkSupplement(const StockListRecord& item, qint64 n, const QString& tag, const QByteArray& aux,
                     const Acknowledged& acks, VerifyReport& report)
{
    const bool marked = TrimBlanks(item.OtherMark) == QLatin1String("O");
    if (acks.catalogueSupplemented.count(tag) &&
        (!marked || TrimBlanks(item.TruckMark) != QLatin1String("T") || TrimBlanks(item.TruckType1Min) != QLatin1String("2")))
        report.add(&VerifyReport::lost, QStringLiteral("StckList item %1 lost its supplement's marks").arg(tag));
    if (!marked)
        return;
    const StockAuxRecord stored = StockAuxRecord::fromRecord(aux.mid((n - 1) * StockAuxRecord::Length, StockAuxRecord::Length));
    const QString notes = TrimBlanks(stored.Notes);
    const QString saveTag = notes.section(QLatin1Char(' '), 1, 1);
    if (aux.size() < n * StockAuxRecord::Length || notes != QStringLiteral("Supplement %1 for %2").arg(saveTag, tag) ||
        stored.toRecord() != StationSupplementRecord(saveTag, tag).toRecord())
        report.add(&VerifyReport::torn, QStringLiteral("StckAux record %1 is not wholly a supplement of item %2").arg(n).arg(tag));
}

// The stock catalogue: whole records in StckList, StckAux and StckIndx, the catalogue
// the stations' parts first and in their order (as given), then the stations' own
// items, each once, under its first number or the one its carry gave it; every
// acknowledged item there unless a deletion was acknowledged or noted, an acknowledged
// carry's number kept. StckAux never holds more records than StckList (a sort or a
// deletion replaced the two together), and the index holds only whole entries.
void checkStockCatalogue(const DataFilePaths& paths, const Acknowledged& acks, const std::set<QString>& mayBeDeleted,
                         VerifyReport& report)
{
    const QByteArray list = readAll(paths.StckListPath);
    const QByteArray aux = readAll(paths.StckAuxPath);
    const QByteArray index = readAll(paths.StckIndxPath);
    if (list.size() % StockListRecord::Length != 0)
        report.add(&VerifyReport::torn, QStringLiteral("StckList is %1 bytes, not whole items").arg(list.size()));
    if (aux.size() % StockAuxRecord::Length != 0)
        report.add(&VerifyReport::torn, QStringLiteral("StckAux is %1 bytes, not whole records").arg(aux.size()));
    if (index.size() % StockListIndexRecord::Length != 0)
        report.add(&VerifyReport::torn, QStringLiteral("StckIndx is %1 bytes, not whole entries").arg(index.size()));
    const qint64 items = list.size() / StockListRecord::Length;
    if (aux.size() / StockAuxRecord::Length > items)
        report.add(&VerifyReport::torn, QStringLiteral("StckAux holds %1 records for %2 items")
                                            .arg(aux.size() / StockAuxRecord::Length).arg(items));
    std::map<QString, QString> numbers;  // tag -> number
    for (qint64 n = 1; n <= items; ++n) {
        const StockListRecord item =
            StockListRecord::fromRecord(list.mid((n - 1) * StockListRecord::Length, StockListRecord::Length));
        const QString oem = TrimBlanks(item.Oem);
        const QString description = TrimBlanks(item.Description);
        if (n <= StationStockParts().size()) {
            if (oem != StationStockParts().at(n - 1) || description != QLatin1String("Station stock"))
                report.add(&VerifyReport::torn, QStringLiteral("StckList item %1 is not the stations' part %2")
                                                    .arg(n).arg(StationStockParts().at(n - 1)));
            continue;
        }
        const QString tag = description.startsWith(QLatin1String("Catalogue ")) ? description.mid(10) : QString();
        if (tag.isEmpty() || TrimBlanks(item.Tp) != QLatin1String("ZZ") ||
            (oem != QStringLiteral("C") + tag && oem != QStringLiteral("R") + tag)) {
            report.add(&VerifyReport::torn, QStringLiteral("StckList holds a torn item at record %1").arg(n));
            continue;
        }
        if (!numbers.emplace(tag, oem).second)
            report.add(&VerifyReport::duplicated, QStringLiteral("StckList holds item %1 twice").arg(tag));
        checkSupplement(item, n, tag, aux, acks, report);
    }
    for (const QString& tag : acks.catalogueAdded) {
        const auto found = numbers.find(tag);
        if (found == numbers.end()) {
            if (!mayBeDeleted.count(tag))
                report.add(&VerifyReport::lost, QStringLiteral("StckList item %1 is lost").arg(tag));
        } else if (acks.catalogueCarried.count(tag) && found->second != QStringLiteral("R") + tag) {
            report.add(&VerifyReport::lost, QStringLiteral("StckList item %1 lost its carried number").arg(tag));
        }
    }
    for (qint64 n = 1; n * StockListIndexRecord::Length <= index.size(); ++n) {
        const StockListIndexRecord e = StockListIndexRecord::fromRecord(
            index.mid((n - 1) * StockListIndexRecord::Length, StockListIndexRecord::Length));
        if (e.Source != QLatin1String("S") || !QStringList{"Y", "N", "S"}.contains(e.Kind) || e.StockRecord < 1) {
            report.add(&VerifyReport::torn, QStringLiteral("StckIndx holds a torn entry at record %1").arg(n));
            break;
        }
    }
}

// The label file is its header and then whole runs of labels, each run's records
// complete and in order and no run twice. A replacement leaves its own run alone at
// the top: the run standing first is the last replacement (when one was
// acknowledged), and every run its station acknowledged after it is there.
void checkLabelFile(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    const QStringList lines = textLines(readAll(path));
    if (lines.isEmpty() || lines.first() != LabelFileHeader()) {
        report.add(&VerifyReport::torn, QStringLiteral("the label file does not begin with its header"));
        return;
    }
    const DisguiseDraw draw = [] { return StationLabelDraw; };
    std::vector<std::pair<QString, int>> runs;  // tag, records
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString tag = lines[n].section(QLatin1Char('"'), 1, 1);
        const bool continues = !runs.empty() && runs.back().first == tag;
        const int label = continues ? runs.back().second + 1 : 1;
        if (lines[n] != LabelFileRecord(StationLabels(tag, label), label, tag, draw)) {
            report.add(&VerifyReport::torn, QStringLiteral("label file line %1 is no whole label: %2").arg(n + 1).arg(lines[n]));
            return;
        }
        if (continues)
            ++runs.back().second;
        else
            runs.emplace_back(tag, 1);
    }
    std::map<QString, const Acknowledged::LabelRun*> acked;
    const Acknowledged::LabelRun* lastReplace = nullptr;
    for (const Acknowledged::LabelRun& run : acks.labelRuns) {
        acked[run.tag] = &run;
        if (run.replace && !runs.empty() && runs.front().first == run.tag)
            lastReplace = &run;
    }
    std::map<QString, int> stored;
    for (const auto& [tag, records] : runs) {
        if (++stored[tag] > 1)
            report.add(&VerifyReport::duplicated, QStringLiteral("label run %1 is stored twice").arg(tag));
        const auto found = acked.find(tag);
        if (found != acked.end() && found->second->count != records)
            report.add(&VerifyReport::torn, QStringLiteral("label run %1 holds %2 of its %3 records")
                                                .arg(tag).arg(records).arg(found->second->count));
    }
    // A station killed after its replacement and before telling it leaves a run first
    // that no log names: then nothing is known of the order.
    if (!runs.empty() && !acked.count(runs.front().first))
        return;
    bool anyReplace = false;
    for (const Acknowledged::LabelRun& run : acks.labelRuns)
        anyReplace = anyReplace || run.replace;
    if (anyReplace && !lastReplace) {
        report.add(&VerifyReport::lost, QStringLiteral("no acknowledged replacement stands first in the label file"));
        return;
    }
    if (!lastReplace)
        return;
    for (const Acknowledged::LabelRun& run : acks.labelRuns)
        if (run.station == lastReplace->station && tagOrder(run.tag) > tagOrder(lastReplace->tag) && !stored.count(run.tag))
            report.add(&VerifyReport::lost, QStringLiteral("label run %1 is lost").arg(run.tag));
}

// The technicians' code file: every line whole, one line per technician, and every
// technician whose code was acknowledged still there with one of his codes.
void checkTechCodes(const QString& path, const Acknowledged& acks, VerifyReport& report)
{
    QStringList faults;
    const QList<TechCodeEntry> entries = ParseTechCodes(readAll(path), &faults);
    for (const QString& fault : faults)
        report.add(&VerifyReport::torn, QStringLiteral("no whole code line at ") + fault);
    std::set<QString> stored;
    for (const TechCodeEntry& entry : entries)
        if (!stored.insert(entry.initials).second)
            report.add(&VerifyReport::duplicated, QStringLiteral("technician %1 has two code lines").arg(entry.initials));
    for (const auto& [initials, codes] : acks.techCodes) {
        Q_UNUSED(codes);
        // A later save by a station stopped before its log line may have replaced the
        // code itself: only the line is certain to stand.
        if (!stored.count(initials))
            report.add(&VerifyReport::lost, QStringLiteral("technician %1's code line is lost").arg(initials));
    }
}

} // namespace

// The copied set is whole: every file of it from the same copy, or none copied yet
// when no copy was acknowledged.
void checkCopySet(const QString& folder, const Acknowledged& acks, VerifyReport& report)
{
    QStringList tags;
    for (const QString& name : CopySetNames()) {
        bool exists = false;
        const QByteArray content = readAll(folder + QLatin1Char('/') + name, &exists);
        const QString text = QString::fromLatin1(content);
        if (exists && !text.endsWith(QLatin1Char(' ') + name)) {
            report.add(&VerifyReport::unreadable, QStringLiteral("copied %1 holds \"%2\"").arg(name, text));
            return;
        }
        tags.append(exists ? text.section(QLatin1Char(' '), 0, 0) : QString());
    }
    if (tags.count(tags.first()) != tags.size())
        report.add(&VerifyReport::torn, QStringLiteral("the copied set mixes copies: ") + tags.join(QStringLiteral(", ")));
    else if (acks.copies > 0 && tags.first().isEmpty())
        report.add(&VerifyReport::lost, QStringLiteral("%1 copies of the file set were made, and none is there").arg(acks.copies));
}

// Every street added is waiting (in AddStrts or in a sort-in's work file) or sorted
// into a station's street list, each record whole. A station stopped between putting
// its new list in place and emptying the work file leaves the set's list of renames,
// which the next opening of its street list finishes: once that is done no street
// both waits and stands in a station's list. Each station's list is a copy of its own
// (after a sort-in the program copies the new list over the other stations'), so a
// street may stand in the lists of two stations; twice in one list, or twice among
// the streets waiting, it may not.
void checkStreets(const WorkFolder& work, int stationCount, const Acknowledged& acks, VerifyReport& report)
{
    StationProcess reader(work, 0, 1);
    for (int i = 0; i < stationCount; ++i)
        CompleteFileSetRenames(folderOfPath(StationProcess(work, i, 1).station().paths.StreetFilePath),
                               QLatin1String(StreetSortInSetName));
    std::map<QString, int> waiting, listedAnywhere;
    const auto count = [&](const QString& path, std::map<QString, int>& into) {
        const QByteArray bytes = readAll(path);
        if (bytes.size() % StreetRecord::Length != 0)
            report.add(&VerifyReport::torn, QStringLiteral("%1 is %2 bytes, not whole records").arg(path).arg(bytes.size()));
        for (qsizetype at = 0; at + StreetRecord::Length <= bytes.size(); at += StreetRecord::Length) {
            const QByteArray record = bytes.mid(at, StreetRecord::Length);
            const QString tag = TrimBlanks(StreetRecord::fromBytes(record).StreetName).mid(3);
            if (record != StationStreetAddition(tag).toBytes())
                report.add(&VerifyReport::torn, QStringLiteral("%1 holds a torn street at record %2").arg(path).arg(at / StreetRecord::Length + 1));
            ++into[tag];
        }
    };
    const auto reportTwice = [&](const std::map<QString, int>& stored, const QString& where) {
        for (const auto& [tag, times] : stored)
            if (times > 1)
                report.add(&VerifyReport::duplicated,
                           QStringLiteral("street %1 is stored %2 times %3").arg(tag).arg(times).arg(where));
    };
    count(reader.station().paths.AddStrtsPath, waiting);
    count(StreetSortInWorkPath(reader.station()), waiting);
    reportTwice(waiting, QStringLiteral("among the streets waiting"));
    for (int i = 0; i < stationCount; ++i) {
        StationProcess station(work, i, 1);
        std::map<QString, int> listed;
        count(station.station().paths.StreetFilePath, listed);
        reportTwice(listed, QStringLiteral("in station %1's street list").arg(i));
        for (const auto& [tag, times] : listed) {
            listedAnywhere[tag] += times;
            if (waiting.count(tag))
                report.add(&VerifyReport::duplicated,
                           QStringLiteral("street %1 is both waiting and in station %2's street list").arg(tag).arg(i));
        }
    }
    for (const QString& tag : acks.streetsAdded)
        if (!waiting.count(tag) && !listedAnywhere.count(tag))
            report.add(&VerifyReport::lost, QStringLiteral("street %1 is lost").arg(tag));
}

// Every acknowledged send has its mail file and its sent copy, each whole and each
// still that send's own: a later send that took the same name would show here.
void checkMail(const DataFolders& folders, const Acknowledged& acks, VerifyReport& report)
{
    std::set<QString> mailNames, copyNames;
    for (const Acknowledged::MailSend& mail : acks.mails) {
        // A mail discarded leaves its name free for a later send.
        const bool discarded = acks.mailsDiscarded.count(mail.tag) > 0;
        if ((!discarded && !mailNames.insert(mail.mailName.toLower()).second) ||
            !copyNames.insert(mail.copyName.toLower()).second)
            report.add(&VerifyReport::duplicated, QStringLiteral("mail %1 was given a name already given").arg(mail.tag));
        bool exists = false;
        const QByteArray stored = readAll(folders.EmailFolder + mail.mailName, &exists);
        const MailFileText read = ParseMailFileContent(stored);
        if (discarded)
            ;
        else if (!exists)
            report.add(&VerifyReport::lost, QStringLiteral("mail %1 (%2) is lost").arg(mail.tag, mail.mailName));
        else if (read.damaged || read.text != StationMailText(mail.tag))
            report.add(&VerifyReport::torn, QStringLiteral("mail file %1 is not send %2 whole").arg(mail.mailName, mail.tag));
        const QByteArray copy = readAll(folders.OldMailFolder + mail.copyName, &exists);
        const QString sender = QStringLiteral("S") + QChar(QLatin1Char(char('A' + mail.station % 26)));
        if (!exists)
            report.add(&VerifyReport::lost, QStringLiteral("sent copy %1 of mail %2 is lost").arg(mail.copyName, mail.tag));
        else if (!copy.startsWith(toCp1252(QStringLiteral("From: ") + sender + QStringLiteral("\r\n"))) ||
                 !copy.endsWith(toCp1252(QStringLiteral("\r\n") + StationMailText(mail.tag) + QStringLiteral("\r\n"))))
            report.add(&VerifyReport::torn, QStringLiteral("sent copy %1 is not mail %2 whole").arg(mail.copyName, mail.tag));
    }
}

// The parts ordering window's writes, on requests of their own invoices: no box is
// linked twice in PrtsRqst, and every box those requests link is on file, live and of
// their invoice; each acknowledged recorded line's box (its notes the tag) is linked by
// the request recorded ("ord " and the tag) unless its deletion was noted; each invoice links at least as
// many blank boxes as its acknowledged additions less the blank boxes deleted from it.
void checkPartsOrdering(const DataFilePaths& paths, const WorkFolder& work, int stationCount, const Acknowledged& acks,
                        VerifyReport& report)
{
    const QByteArray requests = readAll(paths.PrtsRqstPath);
    const QByteArray boxes = readAll(paths.PrtsPrcsPath);
    const qint64 boxCount = boxes.size() / PartsProcessRecord::Length;
    const auto boxAt = [&boxes](qint64 record) {
        return PartsProcessRecord::fromRecord(
            boxes.mid((record - 1) * PartsProcessRecord::Length, PartsProcessRecord::Length));
    };
    std::map<qint32, int> linkedTimes;
    std::map<QString, QString> linkedTagBy;  // a box's notes -> the notes of the request linking it
    std::map<QString, PartsProcessRecord> linkedBoxBy;  // a box's notes -> the box
    std::map<qint32, int> blankLinked;
    for (qsizetype at = 0; at + PartsRequestRecord::Length <= requests.size(); at += PartsRequestRecord::Length) {
        const PartsRequestRecord request = PartsRequestRecord::fromRecord(requests.mid(at, PartsRequestRecord::Length));
        const bool ordering = request.InvNmbr >= OrderingPartsInvoice &&
                              request.InvNmbr < OrderingPartsInvoice + OrderingPartsInvoices;
        for (const qint32 link : request.LineLinks) {
            if (link <= 0)
                continue;
            if (++linkedTimes[link] == 2)
                report.add(&VerifyReport::torn, QStringLiteral("PrtsPrcs box %1 is linked twice").arg(link));
            if (!ordering)
                continue;
            if (link > boxCount) {
                report.add(&VerifyReport::torn, QStringLiteral("PrtsRqst invoice %1 links box %2 past the end")
                                                    .arg(request.InvNmbr).arg(link));
                continue;
            }
            const PartsProcessRecord box = boxAt(link);
            if (box.Mark != 0 || box.InvNmbr != request.InvNmbr)
                report.add(&VerifyReport::torn, QStringLiteral("PrtsRqst invoice %1 links box %2 marked %3 of invoice %4")
                                                    .arg(request.InvNmbr).arg(link).arg(box.Mark).arg(box.InvNmbr));
            const QString notes = TrimBlanks(box.Notes);
            if (notes.isEmpty())
                ++blankLinked[request.InvNmbr];
            else
                linkedTagBy[notes] = TrimBlanks(request.Notes);
            if (!notes.isEmpty())
                linkedBoxBy[notes] = box;
        }
    }
    std::set<QString> deleted;
    std::map<qint32, int> blankDeleted;
    const auto noteDeletion = [&](qint32 invoice, const QString& notes) {
        if (notes == QLatin1String("-") || notes.isEmpty())
            ++blankDeleted[invoice];
        else
            deleted.insert(notes);
    };
    for (int i = 0; i < stationCount; ++i)
        for (const QString& note : IntentNotes(work, i, "parts-line-delete"))
            noteDeletion(note.section(QLatin1Char(' '), 0, 0).toInt(), note.section(QLatin1Char(' '), 1));
    std::map<qint32, int> added;
    std::vector<QString> recorded;
    for (const QStringList& e : acks.partsOrdering) {
        if (e[0] == QLatin1String("parts-line"))
            recorded.push_back(e[1]);
        else if (e[0] == QLatin1String("parts-line-add"))
            ++added[e[1].toInt()];
    }
    for (const QString& tag : recorded) {
        if (deleted.count(tag))
            continue;  // linked by none now, or still linked and live (checked above)
        const auto linked = linkedTagBy.find(tag);
        if (linked == linkedTagBy.end())
            report.add(&VerifyReport::lost, QStringLiteral("PrtsPrcs recorded line %1 is lost").arg(tag));
        else if (linked->second != QStringLiteral("ord ") + tag)
            report.add(&VerifyReport::torn, QStringLiteral("PrtsPrcs box %1 is linked by request %2").arg(tag, linked->second));
    }
    // A box a transmission was recorded on stays faxed: no other writer sets its method back.
    for (const QString& tag : acks.partsFaxed) {
        const auto box = linkedBoxBy.find(tag);
        if (deleted.count(tag) || box == linkedBoxBy.end())
            continue;  // deleted since, or lost (told above)
        if (box->second.Method != QLatin1String("F") || box->second.InqDate <= 0)
            report.add(&VerifyReport::lost, QStringLiteral("PrtsPrcs box %1's fax transmission is lost").arg(tag));
    }
    for (const auto& [invoice, count] : added)
        if (blankLinked[invoice] < count - blankDeleted[invoice])
            report.add(&VerifyReport::lost, QStringLiteral("PrtsRqst invoice %1 links %2 blank boxes of %3 added and %4 deleted")
                                                .arg(invoice).arg(blankLinked[invoice]).arg(count).arg(blankDeleted[invoice]));
}

// FndsLog, replaced whole by the partition update under FndsJrnl's lock, is empty or
// whole; its partition lies within the journal and each counter it knows is the number
// of entries of its kinds before the partition.
void checkFundsPartitionLog(Station& station, VerifyReport& report)
{
    const QByteArray bytes = readAll(station.paths.FndsLogPath);
    if (bytes.isEmpty())
        return;
    if (bytes.size() != FundsPartitionLog::Length) {
        report.add(&VerifyReport::torn, QStringLiteral("FndsLog is %1 bytes").arg(bytes.size()));
        return;
    }
    const FundsPartitionLog log = FundsPartitionLog::fromRecord(bytes);
    const qint64 partition = log.partition();
    if (partition > FundsJournalCount(station) + 1) {
        report.add(&VerifyReport::torn, QStringLiteral("FndsLog's partition %1 is past FndsJrnl's end").arg(partition));
        return;
    }
    const struct {
        const char* name;
        qint32 stored;
        QList<FundsKind> kinds;
    } counters[] = {{"ChecksCnt", log.ChecksCnt.count(), {FundsKind::Check}},
                    {"DpstdCnt", log.DpstdCnt.count(), {FundsKind::ChecksDeposited}},
                    {"BnkcrdCnt", log.BnkcrdCnt.count(), {FundsKind::Bankcard}},
                    {"TrnsmttdCnt", log.TrnsmttdCnt.count(), {FundsKind::BankcardsTransmitted}},
                    {"CashCnt", log.CashCnt.count(), {FundsKind::Cash}},
                    {"FiledCnt", log.FiledCnt, {FundsKind::CashFiled}},
                    {"RefundCnt", log.RefundCnt.count(), {FundsKind::Refund}},
                    {"MovedFromCnt", log.MovedFromCnt.count(), {FundsKind::MovedFrom}},
                    {"MovedToCnt", log.MovedToCnt, {FundsKind::MovedTo}},
                    {"WrittenOffCnt", log.WrittenOffCnt, {FundsKind::Uncollectible, FundsKind::Missing}}};
    for (const auto& c : counters) {
        const qint64 counted = CountFundsEntriesBefore(station, partition, c.kinds);
        if (c.stored >= 0 && c.stored != counted)
            report.add(&VerifyReport::lost, QStringLiteral("FndsLog's %1 is %2, FndsJrnl holds %3 before record %4")
                                                .arg(QLatin1String(c.name)).arg(c.stored).arg(counted).arg(partition));
    }
}

// The boxes no request links to that must still stand: the purge removes them, so only
// those appended in a round after the last round a purge started in.
std::vector<QString> partsBoxesAfterPurges(const WorkFolder& work, int stationCount, const std::vector<QString>& boxes)
{
    int lastPurgeRound = -1;
    for (int i = 0; i < stationCount; ++i)
        for (const QString& tag : IntentNotes(work, i, "parts-purge"))
            lastPurgeRound = std::max(lastPurgeRound, tagOrder(tag).first);
    std::vector<QString> kept;
    for (const QString& tag : boxes)
        if (tagOrder(tag).first > lastPurgeRound)
            kept.push_back(tag);
    return kept;
}

// The parts purge's families: each acknowledged family stands exactly once, in the
// current files or in the archive (none archived twice, none both archived and kept),
// with its boxes, each of the family's invoice and notes; every archive entry reads whole
// through its log and its boxes' numbers lie in the box log.
void checkPartsPurge(const DataFilePaths& paths, const Acknowledged& acks, VerifyReport& report)
{
    const QByteArray requests = readAll(paths.PrtsRqstPath);
    const QByteArray boxes = readAll(paths.PrtsPrcsPath);
    const QByteArray requestArc = readAll(paths.PrtsRqstArcPath);
    const QByteArray boxArc = readAll(paths.PrtsPrcsArcPath);
    const QByteArray requestLog = readAll(paths.PrtsRqstLogPath);
    const QByteArray boxLog = readAll(paths.PrtsPrcsLogPath);
    const qint64 boxCount = boxes.size() / PartsProcessRecord::Length;
    std::map<QString, int> times;
    std::map<QString, QStringList> boxNotes;
    for (qsizetype at = 0; at + PartsRequestRecord::Length <= requests.size(); at += PartsRequestRecord::Length) {
        const PartsRequestRecord request = PartsRequestRecord::fromRecord(requests.mid(at, PartsRequestRecord::Length));
        if (request.InvNmbr != PurgePartsInvoice)
            continue;
        const QString notes = TrimBlanks(request.Notes);
        ++times[notes];
        for (const qint32 link : request.LineLinks) {
            if (link > boxCount) {
                report.add(&VerifyReport::torn, QStringLiteral("PrtsRqst family %1 links box %2 past the end").arg(notes).arg(link));
            } else if (link > 0) {
                const PartsProcessRecord box = PartsProcessRecord::fromRecord(
                    boxes.mid((link - 1) * PartsProcessRecord::Length, PartsProcessRecord::Length));
                boxNotes[notes].append(TrimBlanks(box.Notes));
            }
        }
    }
    const auto positionIn = [](const QByteArray& log, qint64 k) {
        return qint64(qFromLittleEndian<qint32>(log.constData() + 4 * (k - 1)));
    };
    for (qint64 k = 1; k <= requestLog.size() / 4; ++k) {
        const qint64 p = positionIn(requestLog, k);
        PartsRequestArchiveEntry entry;
        qint64 length = 0;
        const QString failure = p >= 1 && p <= requestArc.size()
                                    ? DecodePartsRequestArchiveEntry(QByteArrayView(requestArc).sliced(p - 1), entry, length)
                                    : QStringLiteral("position %1 outside the archive").arg(p);
        if (!failure.isEmpty()) {
            report.add(&VerifyReport::torn, QStringLiteral("PrtsRqst.Arc entry %1: %2").arg(k).arg(failure));
            continue;
        }
        if (entry.InvNmbr == PurgePartsInvoice)
            ++times[entry.Notes];
        for (const qint32 b : entry.ArchivedBoxes) {
            if (b <= 0)
                continue;
            PartsProcessArchiveEntry box;
            const qint64 q = b <= boxLog.size() / 4 ? positionIn(boxLog, b) : 0;
            const QString boxFailure = q >= 1 && q <= boxArc.size()
                                           ? DecodePartsProcessArchiveEntry(QByteArrayView(boxArc).sliced(q - 1), box, length)
                                           : QStringLiteral("box %1 outside the box archive").arg(b);
            if (!boxFailure.isEmpty() || box.InvNmbr != entry.InvNmbr)
                report.add(&VerifyReport::torn, QStringLiteral("PrtsRqst.Arc entry %1's box %2: %3")
                                                    .arg(k).arg(b).arg(boxFailure.isEmpty() ? QStringLiteral("another invoice's") : boxFailure));
            else if (entry.InvNmbr == PurgePartsInvoice)
                boxNotes[entry.Notes].append(box.Notes);
        }
    }
    for (const auto& [notes, count] : times)
        if (count > 1)
            report.add(&VerifyReport::torn, QStringLiteral("parts family %1 stands %2 times (kept or archived)").arg(notes).arg(count));
    for (const auto& [tag, boxesFiled] : acks.partsFamilies) {
        const QString notes = QStringLiteral("pf ") + tag;
        if (!times.count(notes)) {
            report.add(&VerifyReport::lost, QStringLiteral("parts family %1 is lost").arg(tag));
            continue;
        }
        QStringList expected;
        for (int k = 1; k <= boxesFiled; ++k)
            expected.append(notes + QStringLiteral(" %1").arg(k));
        if (times[notes] == 1 && boxNotes[notes] != expected)
            report.add(&VerifyReport::torn, QStringLiteral("parts family %1 has the boxes %2").arg(tag, boxNotes[notes].join(',')));
    }
}

VerifyReport VerifyWorkFolder(const WorkFolder& work, int stationCount)
{
    VerifyReport report;
    WriterChecks writers;
    const Acknowledged acks = readLogs(work, stationCount, writers, report);
    StationProcess reader(work, 0, 1);
    const DataFilePaths& paths = reader.station().paths;
    checkCallsheets(paths.CllShtFlPath, acks, report);
    // A run stopped before its replacement is taken back by the next run, before anything
    // is appended: the check sees the archive as that run leaves it.
    // A journal that does not fit the run's own records is refused, never carried out.
    try {
        FinishInterruptedCallsheetArchive(reader.station());
    } catch (const FileError& error) {
        report.add(&VerifyReport::torn, QStringLiteral("the call sheet archive run's journal is refused: %1").arg(error.fileName()));
    }
    if (!FinishInterruptedJobArchive(reader.station()))
        report.add(&VerifyReport::torn, QStringLiteral("the job archive run's journal does not fit the archive"));
    // The parts purge: a set cut between its renames is finished and a run stopped
    // before its replacement cut back, as the next opening and purge do.
    try {
        FinishInterruptedPartsPurge(reader.station());
    } catch (const FileError& error) {
        report.add(&VerifyReport::torn, QStringLiteral("the parts purge run's journal is refused: %1").arg(error.fileName()));
    }
    checkCallsheetArchive(paths.CllShtFlArcPath, paths.CllshtLgArcPath, report);
    // A job number change stopped between its renames is finished by the next opening
    // of the job file or the department files, before either is read.
    CompleteFileSetRenames(reader.station().folders.NetDataFolder, QLatin1String(JobNumberSetName));
    const std::map<QString, StoredJob> jobs = checkJobs(reader.station(), acks, report);
    checkJobArchive(paths.WipFileArcPath, paths.WipFileLogPath, report);
    checkInvoiceLog(paths.InvLogPath, acks, report);
    checkDepartments(paths.DeptAsndPath, acks, jobs, report);
    checkPoList(paths.POListPath, acks, report);
    checkJobsCreated(paths.JbsCrtdQPath, acks, report);
    checkEarningsRates(paths.ErngsRtPath, acks, report);
    checkTimeLog(*TimeLogPath(reader.station(), StationClockedPerson), acks, report);
    std::set<QString> mayBeDeleted;
    for (int i = 0; i < stationCount; ++i)
        for (const QString& tag : textLines(readAll(AdvisoryDeletionIntentPath(work.netData(), i))))
            mayBeDeleted.insert(tag);
    checkBlackList(paths.BlackListPath, acks, mayBeDeleted, report);
    checkQuickEntries(paths.QCEFilePath, acks, report);
    checkSchedule(paths.SchdListPath, acks, report);
    checkJobScheduleLines(paths.SchdListPath, acks, jobs, report);
    checkScheduleArchive(paths.SchdListArcPath, report);
    checkAppendedRecords(paths.SlsJrnlPath, "SlsJrnl", SalesJournalEntry::Length,
                         [](const QByteArray& r) { return SalesJournalEntry::fromRecord(r).CustomerName; },
                         acks.salesAdded, report);
    checkSalesCorrections(paths.SlsJrnlPath, acks, report);
    checkFormSales(paths.SlsJrnlPath, acks, report);
    checkSalesExport(paths.SlsJrnlPath + QStringLiteral(".str"), acks, report);
    checkAppendedRecords(paths.PrtsRqstPath, "PrtsRqst", PartsRequestRecord::Length,
                         [](const QByteArray& r) { return PartsRequestRecord::fromRecord(r).Notes; },
                         acks.partsRequestsAdded, report);
    checkPartsRequestSets(paths.PrtsRqstPath, acks, report);
    checkAppendedRecords(paths.PrtsRqstPath, "PrtsRqst", PartsRequestRecord::Length,
                         [](const QByteArray& r) { return PartsRequestRecord::fromRecord(r).Notes; },
                         acks.partsWindowSaves, report);
    checkAppendedRecords(paths.PrtsPrcsPath, "PrtsPrcs", PartsProcessRecord::Length,
                         [](const QByteArray& r) { return PartsProcessRecord::fromRecord(r).Notes; },
                         partsBoxesAfterPurges(work, stationCount, acks.partsBoxes), report);
    checkAppendedRecords(paths.FndsJrnlPath, "FndsJrnl", FundsJournalEntry::Length,
                         [](const QByteArray& r) { return FundsJournalEntry::fromRecord(r).Name; }, acks.fundsAdded,
                         report);
    checkFundsTransfers(paths.FndsJrnlPath, acks, report);
    checkFundsItems(paths.FndsJrnlPath, paths.SlsJrnlPath, acks, report);
    checkFundsDeposits(paths.FndsJrnlPath, acks, report);
    checkStockUse(paths.IListPath, paths.IJrnlPath, acks, report);
    checkZoneLoads(paths.ZoneLoadsPath, report);
    checkNetSettings(paths.NetSttngPath, acks, report);
    checkAppendedRecords(paths.JobSourcPath, "JobSourc", JobSourceAnswerLength,
                         [](const QByteArray& r) { return fromCp1252(r.mid(11)); }, acks.jobSources, report);
    for (int i = 0; i < stationCount; ++i) {
        StationProcess station(work, i, 1);
        checkCstmrDbase(station.station().paths, i, report);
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
    // A copy stopped between its renames is finished by the next copy of the set, before
    // anything reads it: the check sees the set as that copy's start leaves it.
    CompleteFileSetRenames(CopySetFolder(reader.station().folders.NetDataFolder));
    checkCopySet(CopySetFolder(reader.station().folders.NetDataFolder), acks, report);
    checkStreets(work, stationCount, acks, report);
    checkUnits(reader.station().folders.NetDataFolder + QLatin1Char('/') + UnitInfoDatabase::fileName(), acks, report);
    // A station killed while writing the unit database's kept copy leaves its temporary
    // until the next start or copy of any station removes it: never more than one a station.
    const QStringList unitTemporaries = QDir(reader.station().folders.NetDataFolder)
                                            .entryList({UnitInfoDatabase::fileName() + QStringLiteral(".bak.*.tmp")}, QDir::Files);
    if (unitTemporaries.size() > stationCount)
        report.add(&VerifyReport::torn, QStringLiteral("%1 kept-copy temporaries of the unit database are left").arg(unitTemporaries.size()));
    checkLabelFile(StationLabelFilePath(reader.station().folders.NetDataFolder), acks, report);
    checkMail(reader.station().folders, acks, report);
    checkTechCodes(TechCodesPath(reader.station()), acks, report);
    writers.check(work, stationCount, reader.station(), report);
    checkPartsOrdering(paths, work, stationCount, acks, report);
    checkFundsPartitionLog(reader.station(), report);
    checkPartsPurge(paths, acks, report);
    // The receivables: every acknowledged append once, none torn.
    checkAppendedRecords(paths.ARFilePath, "ARFile", AccountsReceivableRecord::Length,
                         [](const QByteArray& r) { return AccountsReceivableRecord::fromRecord(r).Name; },
                         acks.receivablesAdded, report);
    checkWrittenOffReceivables(paths.ARFilePath, acks.receivablesWrittenOff, report);
    checkNotchedReceivables(paths.ARFilePath, acks.receivablesNotched, report);
    // The stock catalogue as the next open of its files leaves it (a set replaced halfway
    // finished, a record's write intent applied).
    std::set<QString> catalogueMayBeDeleted = acks.catalogueDeleted;
    for (int i = 0; i < stationCount; ++i)
        for (const QString& tag : IntentNotes(work, i, "catalogue-delete"))
            catalogueMayBeDeleted.insert(tag);
    try {
        StockListFilesOpen open(reader.station().catalogue);
    } catch (const FileError& error) {
        report.add(&VerifyReport::torn, QStringLiteral("the stock list files cannot be opened: %1").arg(error.fileName()));
    }
    checkStockCatalogue(paths, acks, catalogueMayBeDeleted, report);
    return report;
}

} // namespace wf::stations
