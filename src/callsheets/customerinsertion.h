#pragma once

#include <QString>

#include <array>

namespace wf {

class DialogHost;
class Station;

// The job a line of the customer match list names: slot RecordNumber of JobsCurrent
// (Source 'C') or archived job RecordNumber (Source 'A'), with its 16 texts from
// CustomerName to History as the record holds them (a current job's blank padded,
// an archived job's trimmed).
struct MatchedJob {
    char Source = 'C';
    qint32 RecordNumber = 0;
    qint32 InvoiceNumber = 0;
    std::array<QString, 16> Texts;

    const QString& CustomerName() const { return Texts[0]; }
    const QString& LocationName() const { return Texts[5]; }
    const QString& MoreInfo() const { return Texts[14]; }
};

// How reading a matched job went.
enum class MatchedJobRead {
    Read,     // the job is in `job`
    Missing,  // no job stands at that number now (a slot past the end of JobsCurrent)
    Failed,   // the read failed; the user has been told
};

// Reads the one job of a match-list line, opening its files for the read and closing
// them again (files this station already had open stay open). 'C' reads the slot of
// JobsCurrent, 'A' the archived job through ReadArchivedJobRecord, whose own message
// tells a failure; any other source is Missing.
MatchedJobRead ReadMatchedJob(Station& station, char source, qint32 recordNumber, MatchedJob& job);

// Which block of a job a match-list line stands for: its first 15 characters are the
// name of the job's customer block or of its location block (both compared trimmed,
// cut to 15 characters, ignoring case). Neither: the customer database no longer
// matches the job files, so the line must not be used.
enum class JobBlock { Customer, Location, Neither };
JobBlock BlockNamedBy(const MatchedJob& job, const QString& lineText);

// The five texts of a block (name, address, city, telephone 1, telephone 2) as they
// are inserted: name, address and city trimmed, the telephones right-trimmed (a
// current job's and an archived job's alike).
std::array<QString, 5> CustomerDataSetOf(const MatchedJob& job, JobBlock block);

// The extra notes as the question shows them: cut to 195 characters followed by
// " . . ." when longer than 200 characters, whole otherwise.
QString ExtraNotesForQuestion(const QString& notes);

// What an insertion writes into, or finds in, one block and the type and make boxes.
struct DataSetTexts {
    std::array<QString, 5> Block;  // name, address, city, telephone 1, telephone 2
    QString Type;
    QString Make;
};

// Whether a box's text stands in the way of a new text: it is not empty and not the
// beginning of the new text (letter case ignored).
bool InsertionTextConflicts(const QString& boxText, const QString& newText);
// Whether any box conflicts: the name, the address and city unless only the name and
// telephones are inserted, both telephones, and the type and make boxes.
bool DataSetConflicts(const DataSetTexts& boxes, const DataSetTexts& inserted, bool nameAndTelephonesOnly);

// How the boxes are merged with the data set: every text written over, or (after a
// conflict, when the user chose to leave existing text) name, address and city woven
// and the telephones, type and make line-based.
enum class DataSetMerge { WriteOver, LeaveExisting };

// The boxes' texts after the insertion. Address and city stay as they are when only
// the name and telephones are inserted; type and make when the data set has none.
// Into the customer block a name whose last word is DEDUCTIBLE loses its last 14
// characters (the deductible amount the dispatch carried).
DataSetTexts MergeDataSet(DialogHost& dialogs, const DataSetTexts& boxes, const DataSetTexts& inserted,
                          DataSetMerge merge, bool customerBlock, bool nameAndTelephonesOnly);

// The reference of a recall from the P.O. or dispatch reference of the earlier job: a
// reference whose second-to-last character is "-" counts on by one ("-2" becomes
// "-3"), any other gets "-2".
QString NextRecallReference(const QString& reference);
// The customer name of a recall: the name before its first double blank with
// "RECALL # " and the next reference right-aligned in 50 characters. A name that
// carries no reference is kept as it is.
QString RecallCustomerName(const QString& name);

} // namespace wf
