/*
 * Turns a job picked from the customer match list into texts for the boxes of a call sheet.
 * ReadMatchedJob fetches the job, BlockNamedBy settles which of its two blocks the line meant, and
 * CustomerDataSetOf takes that block out as five texts. DataSetConflicts compares these with what
 * the boxes hold, and MergeDataSet then returns the new texts in the mode the caller chose,
 * leaving it to the caller to show them. The recall functions work on names alone and read no
 * file.
 */
#include "callsheets/customerinsertion.h"

#include "callsheets/insertkind.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobarchive.h"
#include "files/jobrecord.h"
#include "files/ponumber.h"
#include "platform/dialogs.h"

#include <optional>

namespace wf {

namespace {

constexpr int MatchNameWidth = 15;
constexpr int RecallNameWidth = 50;
constexpr int ShownNotesLimit = 200;
constexpr int ShownNotesCut = 195;
constexpr int DeductibleTail = 14;

QString matchName(const QString& text)
{
    return TrimBlanks(text.left(MatchNameWidth));
}

// The message promises that nothing has been inserted, so a caller that gets Failed must leave the
// boxes as they were.
void tellJobReadFailure(Station& station, const FileError& e)
{
    station.env.dialogs->tell(QStringLiteral("The earlier job could not be read from your JobsCurrent file: error # ")
                              + QString::number(e.number()) + QStringLiteral(", ") + e.description()
                              + QStringLiteral(".  Nothing has been inserted."));
}

MatchedJobRead readCurrentJob(Station& station, qint32 slot, MatchedJob& job)
{
    Catalogue& files = station.catalogue;
    const bool openedHere = !files.isOpen(wipfile::WipFile);
    if (openedHere)
        files.OpenJobsCurrentFile(false);
    MatchedJobRead outcome = MatchedJobRead::Missing;
    try {
        // Slots count from 1. A slot outside the present record count leaves the outcome at
        // Missing, and no message is shown for it.
        if (slot >= 1 && slot <= JobRecordCount(files)) {
            // The whole record is read before the job is touched, so a read that throws leaves the
            // job's texts empty.
            const JobRecord record = ReadJobRecord(files, slot);
            job.InvoiceNumber = record.InvoiceNumber;
            for (int i = 0; i < 16; ++i)
                job.Texts[size_t(i)] = record.text(i);
            outcome = MatchedJobRead::Read;
        }
    } catch (const FileError& e) {
        tellJobReadFailure(station, e);
        outcome = MatchedJobRead::Failed;
    }
    // Only a file opened here is closed here. An error on closing is dropped because the outcome
    // of the read is already settled.
    if (openedHere) {
        try {
            files.CloseJobsCurrentFile();
        } catch (const FileError&) {
        }
    }
    return outcome;
}

MatchedJobRead readArchivedJob(Station& station, qint32 number, MatchedJob& job)
{
    Catalogue& files = station.catalogue;
    const bool openedHere = !files.isOpen(wipfile::WipFileLog);
    if (openedHere)
        files.OpenJobsCurrentAuxiliaryFiles();
    // The reader gets this copy of the number; a 0 in it afterwards counts as a failure below,
    // even when a record came back.
    qint32 k = number;
    const std::optional<ArchivedJobRecord> record = ReadArchivedJobRecord(station, k);
    if (openedHere) {
        try {
            files.CloseJobsCurrentAuxiliaryFiles();
        } catch (const FileError&) {
        }
    }
    // The reader has told why it failed; no part of an earlier read stands in.
    if (!record || k == 0)
        return MatchedJobRead::Failed;
    job.InvoiceNumber = record->InvoiceNumber;
    for (int i = 0; i < 16; ++i)
        job.Texts[size_t(i)] = record->text(i);
    return MatchedJobRead::Read;
}

} // namespace

MatchedJobRead ReadMatchedJob(Station& station, char source, qint32 recordNumber, MatchedJob& job)
{
    // Clearing first keeps the texts of an earlier read from showing through when this one ends in
    // Missing or Failed.
    job = MatchedJob{};
    job.Source = source;
    job.RecordNumber = recordNumber;
    if (source == 'C')
        return readCurrentJob(station, recordNumber, job);
    if (source == 'A')
        return readArchivedJob(station, recordNumber, job);
    return MatchedJobRead::Missing;
}

JobBlock BlockNamedBy(const MatchedJob& job, const QString& lineText)
{
    // The customer block is tried first, so when both names share their first 15 characters the
    // line counts as the customer's.
    const QString name = matchName(lineText);
    if (EqualsNoCase(matchName(job.CustomerName()), name))
        return JobBlock::Customer;
    if (EqualsNoCase(matchName(job.LocationName()), name))
        return JobBlock::Location;
    return JobBlock::Neither;
}

std::array<QString, 5> CustomerDataSetOf(const MatchedJob& job, JobBlock block)
{
    // Texts 0 to 4 are the customer block, 5 to 9 the location block. Neither would be treated as
    // the customer block, so it has to be sorted out before this call.
    const int first = block == JobBlock::Location ? 5 : 0;
    std::array<QString, 5> set;
    for (int i = 0; i < 3; ++i)
        set[size_t(i)] = TrimBlanks(job.Texts[size_t(first + i)]);
    // An archived job's telephones come in as a current job's do, without a lead
    // blank the box would keep in front of the number.
    for (int i = 3; i < 5; ++i)
        set[size_t(i)] = RTrimBlanks(job.Texts[size_t(first + i)]);
    return set;
}

QString ExtraNotesForQuestion(const QString& notes)
{
    if (notes.size() > ShownNotesLimit)
        return notes.left(ShownNotesCut) + QStringLiteral(" . . .");
    return notes;
}

bool InsertionTextConflicts(const QString& boxText, const QString& newText)
{
    // A box holding "ACME" accepts "Acme Rentals", which only continues it; a box holding "ACME
    // RENTALS" conflicts with "ACME".
    return !boxText.isEmpty() && !newText.startsWith(boxText, Qt::CaseInsensitive);
}

bool DataSetConflicts(const DataSetTexts& boxes, const DataSetTexts& inserted, bool nameAndTelephonesOnly)
{
    for (int i = 0; i < 5; ++i) {
        if (nameAndTelephonesOnly && (i == 1 || i == 2))
            continue;
        if (InsertionTextConflicts(boxes.Block[size_t(i)], inserted.Block[size_t(i)]))
            return true;
    }
    return InsertionTextConflicts(boxes.Type, inserted.Type) || InsertionTextConflicts(boxes.Make, inserted.Make);
}

DataSetTexts MergeDataSet(DialogHost& dialogs, const DataSetTexts& boxes, const DataSetTexts& inserted,
                          DataSetMerge merge, bool customerBlock, bool nameAndTelephonesOnly)
{
    const bool writeOver = merge == DataSetMerge::WriteOver;
    const qint16 wordsKind = writeOver ? insertkinds::WriteOver : insertkinds::Woven;
    const qint16 linesKind = writeOver ? insertkinds::WriteOver : insertkinds::LineBased;
    // Starting from the boxes' own texts means that whatever is skipped below comes back
    // unchanged.
    DataSetTexts result = boxes;
    for (int i = 0; i < 5; ++i) {
        if (nameAndTelephonesOnly && (i == 1 || i == 2))
            continue;
        result.Block[size_t(i)] = InsertKind(dialogs, inserted.Block[size_t(i)], boxes.Block[size_t(i)],
                                             i < 3 ? wordsKind : linesKind);
    }
    QString& name = result.Block[0];
    // Tested on the merged name, not the inserted one. "$75 DEDUCTIBLE" is 14 characters, so a
    // 50-character name ending in it keeps its first 36, less trailing blanks. The lower bound of
    // 0 covers a name shorter than 14 characters, which becomes empty.
    if (customerBlock && EqualsNoCase(GetLastWord(name), QStringLiteral("DEDUCTIBLE")))
        name = RTrimBlanks(name.left(qMax<qsizetype>(0, name.size() - DeductibleTail)));
    if (!inserted.Type.isEmpty())
        result.Type = InsertKind(dialogs, inserted.Type, boxes.Type, linesKind);
    if (!inserted.Make.isEmpty())
        result.Make = InsertKind(dialogs, inserted.Make, boxes.Make, linesKind);
    return result;
}

QString NextRecallReference(const QString& reference)
{
    const qsizetype n = reference.size();
    // "4711-2" becomes "4711-3", and "4711-9" becomes "4711-10". A last character that is no digit
    // counts as 0, so "4711-A" becomes "4711-1".
    if (n >= 2 && reference.at(n - 2) == QLatin1Char('-')) {
        const QChar last = reference.at(n - 1);
        const int value = last.isDigit() ? last.digitValue() : 0;
        return reference.left(n - 1) + QString::number(value + 1);
    }
    return reference + QStringLiteral("-2");
}

QString RecallCustomerName(const QString& name)
{
    const QString reference = TrimBlanks(ExtractPoNumber(name));
    if (reference.isEmpty())
        return name;
    // For reference "4711" the right part is "RECALL # 4711-2", 15 of the 50 characters, which
    // leaves 35 for the name and the blanks between.
    QString left = GetTextBeforeDoubleBlank(name);
    QString right = QStringLiteral("RECALL # ") + NextRecallReference(reference);
    return JoinToWidth(left, right, RecallNameWidth);
}

} // namespace wf
