/*
 * Makes a mailing list from the customer entries that are unique by name, address and telephone at
 * once. MakeMailingList leads the run: it counts the archive, opens the chosen list file, walks
 * three sorted indexes that each set flags by entry number, and keeps the entries flagged in all
 * three. After a confirmation these are sorted by name, their archived jobs are read, and each
 * line goes to the list or to the rejects. The view of the entries is shared by all these steps
 * and must outlive the customer files' opening. Scope objects close files and hide the gauge on
 * early returns.
 */
#include "journals/mailinglist.h"
#include "journals/journalfiles.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filechooser.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/openforscope.h"
#include "core/readview.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "files/cstmrdbs.h"
#include "files/cstmrdbsindex.h"
#include "files/jobarchive.h"
#include "files/streets.h"
#include "jobs/jobexports.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace wf {

namespace {

const QString ListFilter = QStringLiteral("Text and Document Files (*.txt; .doc)|*.txt;*.doc|Any files (*.*)|*.*");

// Where the fields of a CstmrDbs entry stand in its 48 bytes.
constexpr int EntryRecordNumberAt = CustomerDbaseEntry::NameWidth + CustomerDbaseEntry::AddressWidth +
                                    CustomerDbaseEntry::TelephoneWidth;
// The job number before it takes four bytes. In an entry of 48 bytes the number starts at 42, the
// role is at 46 and the source at 47.
constexpr int EntryRoleAt = EntryRecordNumberAt + 4;
constexpr int EntrySourceAt = EntryRoleAt + 1;
// Stops the build if a field width changes without these offsets still ending on the entry's last
// byte.
static_assert(EntrySourceAt == CustomerDbaseEntry::Length - 1);

constexpr int KeyWidth = CustomerIndexEntry::KeyWidth;

// Compares by the index's own upper-case order, so keys that differ only in case belong to one
// run. The table is asked only where the raw bytes differ. Both pointers need KeyWidth readable
// bytes; no terminator is looked for.
bool sameKey(const char* a, const char* b)
{
    for (int i = 0; i < KeyWidth; ++i)
        if (a[i] != b[i]
            && IndexOrderUpperOfByte(static_cast<unsigned char>(a[i]))
                   != IndexOrderUpperOfByte(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool blankKey(const char* key)
{
    return std::all_of(key, key + KeyWidth, [](char c) { return c == ' '; });
}

// Entries of a view of CstmrDbs that hold a whole entry each; 0 for a file of other records.
qint64 entryCount(const ReadView& entries)
{
    // Records shorter than an entry would let the reads at the role and source offsets run past
    // their end, so such a file counts as empty. Longer records are accepted.
    return entries.recordLength() >= CustomerDbaseEntry::Length ? entries.recordCount() : 0;
}

// The gauge's percent, set only when its whole value changes.
class PercentGauge {
public:
    // The gauge may be null, and every call is then without effect.
    PercentGauge(ProgressGauge* gauge, qint64 total) : gauge_(gauge), total_(total) {}
    void at(qint64 position)
    {
        if (!gauge_ || total_ <= 0)
            return;
        // Multiplied before dividing, in 64 bits, or the result would be 0 until the end. With a
        // total of 1000, positions 10 to 19 all give 1 and the gauge is set once.
        const int percent = int(position * 100 / total_);
        if (percent != last_) {
            last_ = percent;
            gauge_->setValue(percent);
        }
    }

private:
    ProgressGauge* gauge_;
    qint64 total_;
    int last_ = 0;  // a shown gauge starts at 0
};

// Hides the gauge on every way out of a run.
class GaugeHider {
public:
    // Covers the ways out that do not hide the gauge themselves. The run also hides it by hand
    // before its dialogs, which come while this object is still alive.
    explicit GaugeHider(ProgressGauge* gauge) : gauge_(gauge) {}
    ~GaugeHider()
    {
        if (gauge_)
            gauge_->hide();
    }
    GaugeHider(const GaugeHider&) = delete;
    GaugeHider& operator=(const GaugeHider&) = delete;

private:
    ProgressGauge* gauge_;
};

// Closes a run's output files on every way out; a close that fails there is past telling.
class OutputsCloser {
public:
    explicit OutputsCloser(Catalogue& files) : files_(files) {}
    ~OutputsCloser()
    {
        for (int number : {maillist::ListFileNumber, maillist::RejectsFileNumber}) {
            // Each file has its own try, so a failed close of the list does not leave the rejects
            // open. Nothing may leave a destructor as an exception.
            try {
                files_.close(number);
            } catch (const FileError&) {
            }
        }
    }
    OutputsCloser(const OutputsCloser&) = delete;
    OutputsCloser& operator=(const OutputsCloser&) = delete;

private:
    Catalogue& files_;
};

} // namespace

QString UniqueKindName(UniqueKind kind)
{
    switch (kind) {
    case UniqueKind::Name: return QStringLiteral("Name");
    case UniqueKind::Address: return QStringLiteral("Address");
    case UniqueKind::Telephone: return QStringLiteral("Telephone");
    }
    return QString();
}

// Flags one entry for each distinct key, the last one in index order. The index has to be sorted,
// since only neighbouring keys are compared. Flags are set and never cleared here, so they must
// come in as zeros.
void FindUniqueInIndex(const ReadView& index, const ReadView& entries, UniqueKind kind, RecordFlags& flags,
                       ProgressGauge* gauge)
{
    if (gauge)
        gauge->show(QStringLiteral("Finding unique entries in the ") + UniqueKindName(kind) +
                    QStringLiteral(" index"));
    // Slot 0 is unused because records count from 1, so the highest usable record is one less than
    // the size. Empty flags give -1 and end the call.
    const qint64 m = qint64(flags.size()) - 1;
    if (m < 1 || index.recordLength() < CustomerIndexEntry::Length)
        return;
    const qint64 positions = std::min(m, index.recordCount());
    // A pointer must fit the flags as well as the entries, so the smaller of the two is the limit.
    const qint64 records = std::min(m, entryCount(entries));
    const bool telephone = kind == UniqueKind::Telephone;
    PercentGauge percent(gauge, m);
    // Points into the index view instead of copying the key, so the view has to stay in place
    // through the loop.
    const char* runKey = nullptr;
    qint32 runLast = 0;
    for (qint64 position = 1; position <= positions; ++position) {
        percent.at(position);
        const char* item = index.recordData(position);
        const qint32 pointer = qFromLittleEndian<qint32>(item + KeyWidth);
        // Entries whose source is not 'A' and pointers outside the file are passed over. They
        // neither break a run nor become the entry it keeps.
        if (pointer < 1 || pointer > records || entries.recordData(pointer)[EntrySourceAt] != 'A')
            continue;
        // Entries without a telephone are not duplicates of each other. Taken as one run, all but
        // the last would be lost, so each gets its flag at once and the current run is left alone.
        if (telephone && blankKey(item)) {
            flags[size_t(pointer)] = 1;
            continue;
        }
        // Only the pointer moves on within a run. With SMITH at 7, SMITH at 12 and TATE at 9,
        // entry 12 is flagged when TATE begins and entry 9 after the loop.
        if (runKey && sameKey(runKey, item)) {
            runLast = pointer;
            continue;
        }
        if (runKey)
            flags[size_t(runLast)] = 1;
        runKey = item;
        runLast = pointer;
    }
    // The last run has no following key to end it. With no usable entry runKey is still null and
    // nothing is flagged.
    if (runKey)
        flags[size_t(runLast)] = 1;
}

// Keeps an entry only if it was the one chosen in all three indexes. An entry that ends its name
// run but not its address run is dropped, and no other takes its place. The result is in ascending
// record order.
std::vector<qint32> CollateUniqueEntries(const RecordFlags& name, const RecordFlags& address,
                                         const RecordFlags& telephone)
{
    std::vector<qint32> candidates;
    const size_t m = std::min({name.size(), address.size(), telephone.size()});
    // Begins at 1 because slot 0 stands for no record, and ends with the shortest of the three
    // lists.
    for (size_t r = 1; r < m; ++r)
        if (name[r] && address[r] && telephone[r])
            candidates.push_back(qint32(r));
    return candidates;
}

// Sorts keys with their places and then rebuilds the list from the places; the entries themselves
// are only read.
void SortCandidatesByName(const ReadView& entries, std::vector<qint32>& candidates, ProgressGauge* gauge)
{
    const int count = int(candidates.size());
    const qint64 records = entryCount(entries);
    SortArrays arrays;
    arrays.resize(count);
    for (int j = 1; j <= count; ++j) {
        const qint32 r = candidates[size_t(j - 1)];
        // A number outside the file gets no key but keeps its place, so the list leaves with as
        // many candidates as it came with.
        if (r >= 1 && r <= records)
            arrays.setKey(j, fromCp1252(entries.recordData(r), CustomerDbaseEntry::NameWidth));
    }
    SortKeysWithProgress(arrays, count, 0, 1, QString(), gauge);
    std::vector<qint32> sorted(static_cast<size_t>(count));
    // SortRecordNumbers holds places in the candidate list, counted from 1, and not entry numbers.
    // Candidates 40, 7, 22 named C, A, B sort to places 2, 3, 1 and give 7, 22, 40.
    for (int p = 1; p <= count; ++p)
        sorted[size_t(p - 1)] = candidates[size_t(arrays.SortRecordNumbers[size_t(p)] - 1)];
    candidates = std::move(sorted);
}

namespace {

// The "mm/dd/yy" of creation dates, made once a day: formatting by picture costs more
// than the rest of a line, and many jobs share their day. A stored date from 0 on
// holds its day before the point; an earlier one is formatted each time.
class CreationDates {
public:
    QString of(double stored)
    {
        // Written as a negated test so that a NaN is formatted directly too. What remains lies
        // between 0 and 1e7 and converts to a whole day without overflow.
        if (!(stored >= 0) || stored > 1e7)
            return FormatDate(stored, Picture);
        // The time of day does not show in the text, so 45000.25 and 45000.75 share the entry for
        // day 45000.
        const qint64 day = qint64(std::floor(stored));
        auto found = days_.find(day);
        if (found == days_.end())
            found = days_.insert(day, FormatDate(stored, Picture));
        return *found;
    }

private:
    const QString Picture = QStringLiteral("mm/dd/yy");
    QHash<qint64, QString> days_;
};

MailingListLine mailingListLine(const ArchivedJobRecord& job, char role, CreationDates& dates)
{
    // Any role other than C, in either case, takes the location's name, address and city.
    const bool customer = role == 'C' || role == 'c';
    const QString name = ConvertToFirstLast(customer ? job.CustomerName : job.LocationName);
    const QString address = GetTextBeforeBracketOrGap(customer ? job.CustomerAddress : job.LocationAddress);
    // Without the zone tag: a city line the street insertion tagged still ends in its zip.
    const QString city =
        CityLineWithoutZoneTag(GetTextBeforeTripleBlank(customer ? job.CustomerCity : job.LocationCity));
    MailingListLine line;
    // A name needs six characters, the address two words, and the city line three words with a zip
    // code last, as in "Reno NV 89501".
    line.acceptable = TrimBlanks(name).size() > 5 && CountWords(address) > 1 && CountWords(city) > 2 &&
                      IsZipCode(GetLastWord(city));
    // Made for unacceptable lines as well, because the rejects file shows the same text. The order
    // is name, address, city and creation date.
    line.text = JoinExportValues({QuotedText(ProperCase(name)), QuotedText(ProperCase(address)),
                                  QuotedText(ProperCase(city)),
                                  QuotedText(dates.of(job.OriginDate))});
    return line;
}

} // namespace

// Uses a date store of its own for the one line; WriteMailingListEntries shares one over all its
// lines.
MailingListLine MakeMailingListLine(const ArchivedJobRecord& job, char role)
{
    CreationDates dates;
    return mailingListLine(job, role, dates);
}

namespace {

// Candidates' jobs this close together in the archive are read in one scan.
constexpr qint32 ScanGap = 16;
constexpr int LinesPerWrite = 256;

// A candidate's archived job and its place among the candidates.
struct WantedJob {
    qint32 job;
    size_t candidate;
};

} // namespace

// Returns counts that add up to the number of candidates: written, rejected, and unreadable ones
// that go to neither file. A failed write leaves as a FileError.
MailingListCounts WriteMailingListEntries(Station& station, const ReadView& entries,
                                          const std::vector<qint32>& candidates, int listNumber,
                                          int rejectsNumber, ProgressGauge* gauge)
{
    Catalogue& files = station.catalogue;
    const qint64 records = entryCount(entries);
    const qint64 archived = ArchivedJobCount(files);

    // The jobs are read in archive order, those that stand close together in one scan
    // of the archive (ScanArchivedJobs, which reads any job it cannot take whole by
    // ReadArchivedJobRecord), the others one by one; the lines go out in the
    // candidates' order.
    std::vector<WantedJob> wanted;
    wanted.reserve(candidates.size());
    // A candidate outside the entries is not looked up at all. Its line stays empty and is counted
    // as unreadable at the end.
    for (size_t k = 0; k < candidates.size(); ++k) {
        const qint32 r = candidates[k];
        if (r >= 1 && r <= records)
            wanted.push_back({qFromLittleEndian<qint32>(entries.recordData(r) + EntryRecordNumberAt), k});
    }
    // Brings jobs that stand close together next to each other for the grouping below. The kept
    // candidate place leads each result back to its position in the name order.
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const WantedJob& a, const WantedJob& b) { return a.job < b.job; });
    std::vector<std::optional<MailingListLine>> lines(candidates.size());
    CreationDates dates;
    // The role comes from the customer entry and not from the job, so two candidates with the same
    // job can give different lines.
    const auto lineFor = [&](const WantedJob& w, const ArchivedJobRecord& job) {
        lines[w.candidate] = mailingListLine(job, entries.recordData(candidates[w.candidate])[EntryRoleAt], dates);
    };
    PercentGauge percent(gauge, qint64(wanted.size()));
    for (size_t i = 0; i < wanted.size();) {
        size_t j = i;
        // The gap is measured from neighbour to neighbour, so a group can span far more than 16
        // jobs. Jobs 100, 110, 125 and 160 make one group of the first three and leave 160 alone.
        while (j + 1 < wanted.size() && wanted[j + 1].job - wanted[j].job <= ScanGap)
            ++j;
        const qint32 first = wanted[i].job;
        const qint32 last = wanted[j].job;
        bool scanned = false;
        // A scan pays only for two or more candidates and must stay inside the archive. One job
        // number out of range sends its whole group to the single reads.
        if (j > i && first >= 1 && last <= archived) {
            try {
                size_t at = i;
                ScanArchivedJobs(station, first, last, [&](qint64 n, const ArchivedJobRecord& job) {
                    // `at` keeps its place between calls and relies on the jobs arriving in
                    // ascending order. Wanted jobs that the scan did not bring are skipped and
                    // keep an empty line.
                    while (at <= j && wanted[at].job < n)
                        ++at;
                    // Several candidates can want the same job, and each of them gets a line from
                    // this one read.
                    for (size_t x = at; x <= j && wanted[x].job == n; ++x)
                        lineFor(wanted[x], job);
                });
                scanned = true;
            } catch (const FileError&) {
                // Read again one by one, each failure told by the reader.
                for (size_t x = i; x <= j; ++x)
                    lines[wanted[x].candidate].reset();
            }
        }
        // Also the way taken after a failed scan, whose partial lines were cleared so that every
        // line of the group comes from these reads.
        if (!scanned)
            for (size_t x = i; x <= j; ++x) {
                qint32 n = wanted[x].job;
                // A job that cannot be read leaves its line empty and does not stop the others.
                if (const std::optional<ArchivedJobRecord> job = ReadArchivedJobRecord(station, n))
                    lineFor(wanted[x], *job);
            }
        percent.at(qint64(j) + 1);
        i = j + 1;
    }

    // Lines go out a block at a time: one write for many lines.
    MailingListCounts counts;
    // Index 0 is the rejects and 1 the list, here and in `numbers`; the two must keep the same
    // order.
    QStringList block[2];
    const int numbers[2] = {rejectsNumber, listNumber};
    const auto flush = [&](int file) {
        if (block[file].isEmpty())
            return;
        files.printLine(numbers[file], block[file].join(QStringLiteral("\r\n")));
        block[file].clear();
    };
    // Goes by candidate place, so both files keep the name order whatever order the jobs were read
    // in.
    for (const std::optional<MailingListLine>& line : lines) {
        if (!line) {
            ++counts.unreadable;
            continue;
        }
        const int file = line->acceptable ? 1 : 0;
        block[file].append(line->text);
        if (block[file].size() == LinesPerWrite)
            flush(file);
        ++(line->acceptable ? counts.written : counts.rejected);
    }
    // Writes what is left of each block. Without these two calls up to 255 lines in each file
    // would be missing.
    flush(1);
    flush(0);
    return counts;
}

QString MailingListTooLargeText()
{
    return QStringLiteral("Your CustomerDbase file has grown too large, at more than 32768 records, for making a mail "
                          "list from it from this version of Wrenfield.  Consider upgrading to a later version.");
}

QString MailingListFoundText(qint64 candidates, qint64 archivedJobs)
{
    const QString picture = QStringLiteral("###,##0");
    return QStringLiteral("Found -") + FormatNumber(double(candidates), picture) +
           QStringLiteral("- completely unique name/address/telephone candidates out of -") +
           FormatNumber(double(archivedJobs), picture) +
           QStringLiteral("- entries in your JobsArchived file.  Now ready to sort these items into an output list.  "
                          "Do you wish to proceed?");
}

QString MailingListAllWrittenText(qint64 written, const QString& listPath)
{
    return QStringLiteral("All ") + FormatNumber(double(written), QStringLiteral("##,##0")) +
           QStringLiteral(" unique items have been written to your mailing list, and may be viewed (and used) at '") +
           listPath + QStringLiteral("'.");
}

QString MailingListSomeRejectedText(qint64 written, qint64 notWritten, const QString& rejectsPath,
                                    const QString& listPath)
{
    const QString picture = QStringLiteral("##,##0");
    return FormatNumber(double(written), picture) +
           QStringLiteral(" items have been written to your mailing list.  The balance of unique entries, ") +
           FormatNumber(double(notWritten), picture) +
           QStringLiteral(", were found to have defects (i.e., missing state or zip code, etc.) that made them "
                          "unsuitable for mailing (you may view these rejects at '") +
           rejectsPath + QStringLiteral("').  Look for your completed, good list at ") + listPath +
           QStringLiteral(".");
}

MailingListResult MakeMailingList(Station& station)
{
    Catalogue& files = station.catalogue;
    DialogHost& dialogs = *station.env.dialogs;
    ProgressGauge* gauge = station.env.progress;
    MailingListResult result;
    // The archive is opened twice, briefly for the count and again for the reading, so that it is
    // not held open while the user answers dialogs.
    const auto openArchive = [&files] {
        return std::make_unique<OpenForScope>(files, wipfile::WipFileArc, [&files] { files.OpenJobsCurrentAuxiliaryFiles(); },
                                              [&files] { files.CloseJobsCurrentAuxiliaryFiles(); });
    };

    QCoreApplication::processEvents();
    try {
        const auto archive = openArchive();
        result.archivedJobs = ArchivedJobCount(files);
    } catch (const FileError& error) {
        TellJournalReadFailure(station, station.paths.WipFileLogPath, error);
        result.end = MailingListEnd::Failed;
        return result;
    }

    bool append = false;
    // On refusal the result goes back with its initial `end`. Otherwise the list file is now open
    // under its number, which is why the closer is made right after this.
    if (!ChooseAndOpenFile(station, findInFolder(station.folders.LocalDataFolder, QStringLiteral("MailList.Loc")),
                           findInFolder(station.folders.InstallFolder, QStringLiteral("MailList.Txt")), ListFilter,
                           false, maillist::ListFileNumber, result.listPath, append, 0))
        return result;
    // Made before GaugeHider and thus destroyed after it: the gauge goes first, then the files
    // close.
    OutputsCloser closeOutputs(files);
    GaugeHider hideGauge(gauge);

    if (result.archivedJobs > MaxArchivedJobsForMailingList) {
        dialogs.message(MailingListTooLargeText(), Buttons::Ok, Icon::None, QStringLiteral("-----SORRY-----"));
        result.end = MailingListEnd::TooLarge;
        return result;
    }

    // Declared outside the try because sorting and writing still read the entries after the
    // customer files' scope has ended; the shared pointer keeps the view alive.
    std::shared_ptr<const ReadView> entries;
    std::vector<qint32> candidates;
    // Follows the file being read, so that the one catch below can name the right one. It has to
    // be set before each new view is asked for.
    QString reading = station.paths.CmbNmNdxPath;
    try {
        OpenForScope customers(files, cstmrdbs::CstmrDbs, [&files] { files.OpenCstmrDbaseFiles(); },
                               [&files] { files.CloseCstmrDbaseFiles(); });
        const std::shared_ptr<const ReadView> names = files.readView(cstmrdbs::CmbNmNdx);
        reading = station.paths.CstmrDbsPath;
        entries = files.readView(cstmrdbs::CstmrDbs);
        // All three flag lists take their size from the name index, with one more for the unused
        // slot 0, so that the same position means the same entry in each.
        const size_t m = size_t(names->recordCount());
        RecordFlags byName(m + 1, 0), byAddress(m + 1, 0), byTelephone(m + 1, 0);
        FindUniqueInIndex(*names, *entries, UniqueKind::Name, byName, gauge);
        reading = station.paths.CmbAdNdxPath;
        FindUniqueInIndex(*files.readView(cstmrdbs::CmbAdNdx), *entries, UniqueKind::Address, byAddress, gauge);
        reading = station.paths.CmbTlNdxPath;
        FindUniqueInIndex(*files.readView(cstmrdbs::CmbTlNdx), *entries, UniqueKind::Telephone, byTelephone, gauge);
        if (gauge)
            gauge->setCaption(QStringLiteral("Now collating unique entries . . . standby"));
        // Lets the new caption be drawn before the collating, which does not handle events itself.
        QCoreApplication::processEvents();
        candidates = CollateUniqueEntries(byName, byAddress, byTelephone);
    } catch (const FileError& error) {
        if (gauge)
            gauge->hide();
        TellJournalReadFailure(station, reading, error);
        result.end = MailingListEnd::Failed;
        return result;
    }
    if (gauge)
        gauge->hide();
    result.candidates = qint64(candidates.size());

    // Declining here leaves the list file opened but without lines from this run; the closer
    // closes it.
    if (dialogs.message(MailingListFoundText(result.candidates, result.archivedJobs), Buttons::OkCancel) !=
        Answer::Ok) {
        result.end = MailingListEnd::NotProceeded;
        return result;
    }

    if (gauge)
        gauge->show(QString());
    SortCandidatesByName(*entries, candidates, gauge);
    if (gauge)
        gauge->hide();

    // Stays open to the end of the run, because WriteMailingListEntries reads the jobs through it.
    const std::unique_ptr<OpenForScope> archive = openArchive();
    result.rejectsPath = findInFolder(station.folders.InstallFolder, QStringLiteral("rejects.doc"));
    QString writing = result.rejectsPath;
    try {
        files.openInPlace(maillist::RejectsFileNumber, result.rejectsPath, Access::TextWrite);
        if (gauge)
            gauge->show(QStringLiteral("Now writing items with acceptable info to file"));
        result.counts = WriteMailingListEntries(station, *entries, candidates, maillist::ListFileNumber,
                                                maillist::RejectsFileNumber, gauge);
        if (gauge)
            gauge->hide();
        // Both files are closed before the closing message, so a list said to be written is on disk.
        writing = result.listPath;
        files.close(maillist::ListFileNumber);
        writing = result.rejectsPath;
        files.close(maillist::RejectsFileNumber);
    } catch (const FileError& error) {
        if (gauge)
            gauge->hide();
        TellRecordWriteFailure(station, writing, error);
        result.end = MailingListEnd::Failed;
        return result;
    }

    const qint64 written = result.counts.written;
    // The numbers match only if no candidate was rejected or unreadable. With 900 candidates and
    // 870 written the second text reports 30, though unreadable ones among them are not in the
    // rejects file.
    dialogs.tell(written == result.candidates
                     ? MailingListAllWrittenText(written, result.listPath)
                     : MailingListSomeRejectedText(written, result.candidates - written, result.rejectsPath,
                                                   result.listPath));
    result.end = MailingListEnd::Written;
    return result;
}

} // namespace wf
