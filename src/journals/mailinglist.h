#pragma once

#include <QString>

#include <vector>

namespace wf {

class ProgressGauge;
class ReadView;
class Station;
struct ArchivedJobRecord;

// ---- The mailing list ---------------------------------------------------------------
//
// A run turns the archived jobs into a mail-merge file of customer addresses: one line
// for each customer, from the customer's most recent archived job, found through the
// station's customer database and its three indexes. Lines of an incomplete address go
// to rejects.doc in the install folder instead.

// The most archived jobs a list is made from.
constexpr qint64 MaxArchivedJobsForMailingList = 32768;

// The file numbers of a run's two outputs (outside the catalogue's numbers).
namespace maillist {
constexpr int ListFileNumber = 60;
constexpr int RejectsFileNumber = 61;
} // namespace maillist

// Which index a unique pass walks, and the word its progress caption names.
enum class UniqueKind { Name, Address, Telephone };
QString UniqueKindName(UniqueKind kind);

// One flag per CstmrDbs record, position 0 unused: 1 where the record's entry is the
// last of its run of equal keys in one index.
using RecordFlags = std::vector<quint8>;

// Walks an index (CmbNmNdx, CmbAdNdx or CmbTlNdx) in its order, over its first
// flags.size() - 1 entries, and sets the flag of the CstmrDbs record of the last entry
// of every run of equal keys (12 characters, case ignored). Only entries of archived
// jobs (source 'A') take part; the others are passed over as if absent, and so is an
// entry whose pointer names no record of `entries` or no flag. In the telephone pass a
// blank key forms no run: its own record's flag is set, and the run around it goes on.
// The gauge is shown with "Finding unique entries in the " + the kind + " index" and
// stays shown; its value changes only when the whole percent does. gauge may be null.
void FindUniqueInIndex(const ReadView& index, const ReadView& entries, UniqueKind kind, RecordFlags& flags,
                       ProgressGauge* gauge);

// The records 1 to flags.size() - 1 whose three flags are all set, in record order.
std::vector<qint32> CollateUniqueEntries(const RecordFlags& name, const RecordFlags& address,
                                         const RecordFlags& telephone);

// Puts the candidates in order of their entries' stored 15-character names by
// SortKeysWithProgress (trimmed, case ignored); equal names keep their record order.
void SortCandidatesByName(const ReadView& entries, std::vector<qint32>& candidates, ProgressGauge* gauge);

// A candidate's line: the name, street address and city line of the job's customer
// block (role 'C', any case) or else its location block, cut and in proper case, and
// the job's creation date "mm/dd/yy", as four quoted values joined by commas.
// `acceptable` when the name holds more than 5 characters, the address more than one
// word and the city line more than two words, the last a zip code.
struct MailingListLine {
    QString text;
    bool acceptable = false;
};
MailingListLine MakeMailingListLine(const ArchivedJobRecord& job, char role);

// What the writing pass did with the candidates.
struct MailingListCounts {
    qint64 written = 0;     // lines of the list
    qint64 rejected = 0;    // lines of rejects.doc
    qint64 unreadable = 0;  // candidates whose entry or archived job could not be read
};

// The writing pass: for each candidate, its CstmrDbs entry from `entries` and the
// archived job it names (the archive files open; jobs that stand close together read in
// one scan, the others by ReadArchivedJobRecord, each failure told by the reader), then
// its line written, in the candidates' order, to the list or to the rejects (both open
// for writing). A candidate whose job cannot be read goes to neither file. The gauge's
// value follows the reading. Throws FileError when a line cannot be written.
MailingListCounts WriteMailingListEntries(Station& station, const ReadView& entries,
                                          const std::vector<qint32>& candidates, int listNumber,
                                          int rejectsNumber, ProgressGauge* gauge);

// The texts of a run.
QString MailingListTooLargeText();
QString MailingListFoundText(qint64 candidates, qint64 archivedJobs);
QString MailingListAllWrittenText(qint64 written, const QString& listPath);
QString MailingListSomeRejectedText(qint64 written, qint64 notWritten, const QString& rejectsPath,
                                    const QString& listPath);

// How a run ended.
enum class MailingListEnd {
    NoFileChosen,  // the file box was cancelled: nothing done
    TooLarge,      // more than 32768 archived jobs: the list file stays empty
    NotProceeded,  // "Found -" answered other than OK: the list file stays empty
    Written,       // both files written and the closing message shown
    Failed,        // a file could not be read or written, and that was told
};

struct MailingListResult {
    MailingListEnd end = MailingListEnd::NoFileChosen;
    QString listPath;
    QString rejectsPath;
    qint64 archivedJobs = 0;
    qint64 candidates = 0;
    MailingListCounts counts;
};

// One run of "MakeList": the archived-job count, the list file chosen (MailList.Loc of
// the local data folder remembers it, MailList.Txt in the install folder the first
// time), the refusal above 32768 archived jobs, the three unique passes over the
// customer database held in memory, the collation, the "Found -" question, the sort by
// the stored 15-character name, then the writing pass and the closing message. Every
// question and message goes through the station's dialogs, the progress through its
// gauge. Both output files are closed on every way out.
MailingListResult MakeMailingList(Station& station);

} // namespace wf
