/*
 * Maintains the parts catalogue, which is the pair StckList and StckAux, and the index StckIndx
 * built from it. RecordStockItem writes one record in place, while deletion and sorting read both
 * files whole, work on the bytes in memory and put them back through ReplaceStockCatalogueFiles,
 * so that the two records with the same number stay together. Recording, deletion and sorting hold
 * exclusive write sections, taken in the order StckList, StckAux, StckIndx. Of these only
 * SortAndIndexStockList rebuilds the index, so it has to run before the index reflects a recorded
 * or deleted item. CarryControllingNumber takes a changed part number over to the units and the
 * journal.
 */
#include "inventory/stockcatalogue.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/fileset.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "core/writeintent.h"
#include "platform/cp1252.h"
#include "inventory/stockuse.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "platform/sound.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace wf {

namespace {

constexpr int ListLength = StockListRecord::Length;
constexpr int AuxLength = StockAuxRecord::Length;

// The index counts from 0 while record numbers count from 1, so callers holding a record number
// subtract 1. The bounds are theirs to check: the index must lie below the number of whole
// records.
StockListRecord itemAt(QByteArrayView list, qint64 index)
{
    return StockListRecord::fromRecord(list.sliced(index * ListLength, ListLength).toByteArray());
}

bool sameNumber(const QString& a, const QString& b)
{
    return TrimBlanks(a).compare(TrimBlanks(b), Qt::CaseInsensitive) == 0;
}

// A field may be filled up with spaces or with zero bytes, and both count as empty.
bool blankByte(char c) { return c == ' ' || c == '\0'; }

// A part number as the byte fields are compared with it: trimmed, letter case
// ignored. An ASCII number is compared byte by byte without decoding the field.
class NumberField {
public:
    // bytes_ is made from number_, and members are initialised in the order they are declared, so
    // number_ must stay declared before bytes_.
    explicit NumberField(const QString& number) : number_(TrimBlanks(number)), bytes_(toCp1252(number_).toUpper())
    {
        for (char c : bytes_)
            ascii_ = ascii_ && (static_cast<unsigned char>(c) < 0x80);
    }
    bool isIn(QByteArrayView field) const
    {
        qsizetype begin = 0;
        while (begin < field.size() && blankByte(field[begin]))
            ++begin;
        const qsizetype n = bytes_.size();
        // An empty number matches nothing, so the blank fields of other items are not taken for a
        // listing of it.
        if (n == 0 || field.size() - begin < n)
            return false;
        if (ascii_) {
            for (qsizetype i = 0; i < n; ++i) {
                char c = field[begin + i];
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
                if (c != bytes_[i])
                    return false;
            }
        }
        // What follows the number must be blank, so "WP10" is found in "wp10  " but not in
        // "WP100".
        for (qsizetype i = n + begin; i < field.size(); ++i)
            if (!blankByte(field[i]))
                return false;
        // A number with a byte above 127 skipped the loop above. It is compared as decoded text,
        // where letter case is also ignored for accented letters.
        return ascii_ || sameNumber(fromCp1252(field.data() + begin, n), number_);
    }

private:
    QString number_;
    QByteArray bytes_;
    bool ascii_ = true;
};

// One stable sort of the keys, its share of the gauge.
std::vector<qint32> orderOf(const std::vector<QString>& keys, double base, double span, const QString& label,
                            ProgressGauge* gauge)
{
    SortKeyTable table;
    table.reserve(int(keys.size()));
    for (const QString& key : keys)
        table.append(key);
    return OrderKeysWithProgress(table, base, span, label, gauge);
}

// The temporary stands in the folder of the live file, so the rename stays on one file system. For
// /data/StckList it is /data/.StckList.new.
QString setTemporaryPath(const QString& livePath)
{
    const QFileInfo live(resolveCaseInsensitive(livePath));
    return live.absolutePath() + QStringLiteral("/.") + live.fileName() + QStringLiteral(".new");
}

void renameOver(const QString& from, const QString& to)
{
    // The error names the target, which is the file the user knows, and not the hidden temporary.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileError(errorNumberFromErrno(errno), to);
}

// The whole records of an open record file, in blocks.
QByteArray wholeRecords(const Catalogue& files, int number)
{
    QByteArray bytes;
    for (BlockScan scan(files, number); scan.next();)
        bytes += scan.record();
    return bytes;
}

void tellFailure(Station& station, const FileError& error)
{
    station.env.dialogs->tell(SortFailedMessage(error, station.paths.StckListPath), Icon::Exclamation,
                              QString::fromLatin1(SortFailedTitle));
}

} // namespace

// Callers that go on to write take the sections of both files first, so that the two images belong
// to the same state of the catalogue.
StockCatalogueFiles ReadStockCatalogueFiles(Catalogue& files)
{
    StockListFilesOpen open(files);
    return {wholeRecords(files, stockfiles::StckList), wholeRecords(files, stockfiles::StckAux)};
}

// The temporaries are renamed only once the list of renames is on the disk, so a kill
// between the two renames is finished by the next OpenStockListFiles. A failure before
// the first rename leaves both files as they were; a failure of the second puts the
// first back from `old`.
void ReplaceStockCatalogueFiles(Station& station, const StockCatalogueFiles& now, const StockCatalogueFiles& old)
{
    const QString listPath = resolveCaseInsensitive(station.paths.StckListPath);
    const QString auxPath = resolveCaseInsensitive(station.paths.StckAuxPath);
    const QString folder = QFileInfo(listPath).absolutePath();
    const QString setName = QLatin1String(StockListSetName);
    const QString listTemporary = setTemporaryPath(listPath);
    const QString auxTemporary = setTemporaryPath(auxPath);
    try {
        // Each temporary is itself written whole and synced before it is named here.
        writeFileAtomically(listTemporary, now.list);
        writeFileAtomically(auxTemporary, now.aux);
        settleWriteIntent(listPath);
        settleWriteIntent(auxPath);
        WriteFileSetJournal(folder, {{listTemporary, listPath}, {auxTemporary, auxPath}}, setName);
    } catch (const FileError&) {
        // Nothing live has been replaced yet, so removing the temporaries is enough. One that was
        // not written yet is simply not there to remove.
        QFile::remove(listTemporary);
        QFile::remove(auxTemporary);
        throw;
    }
    try {
        renameOver(listTemporary, listPath);
    } catch (const FileError&) {
        // The list of renames goes before the temporaries. The other way round, a kill in between
        // would leave a list naming files that no longer exist.
        RemoveFileSetJournal(folder, setName);
        QFile::remove(listTemporary);
        QFile::remove(auxTemporary);
        throw;
    }
    try {
        renameOver(auxTemporary, auxPath);
    } catch (const FileError&) {
        // StckList is already the new file here and StckAux still the old one. The list of renames
        // goes first, or the next opening could finish the second rename after the old list has
        // been put back.
        RemoveFileSetJournal(folder, setName);
        try {
            writeFileAtomically(listPath, old.list);
        } catch (const FileError&) {
            // Nothing more can be put back here; the sort and the deletion keep a local copy.
        }
        QFile::remove(auxTemporary);
        // The inner handler has ended by now, so this passes on the error of the failed rename and
        // not one from putting the list back.
        throw;
    }
    // Removed only after both renames; until then it is what lets an interrupted pair be
    // completed.
    RemoveFileSetJournal(folder, setName);
}

QString NumberTakenMessage(const QString& number)
{
    return QStringLiteral("You already have a StockList entry that lists '") + number +
           QStringLiteral("' as its controlling PartNumber.  Perhaps you're trying to make another entry for the same "
                          "item, which certainly should not be needed.  Regardless, you cannot have two items under "
                          "the same controlling number.");
}

QString OrphanWarningMessage(qint64 units)
{
    return QStringLiteral("Deleting this item, at present, is probably a very bad idea.  A quick check shows you "
                          "presently have -%1- such item(s) in your InventoryList.  Without a description here in the "
                          "StockList to reference them (it), any such item(s) would essentially be orphaned (i.e., no "
                          "way to reference their (its) existence).  If you wish to proceed, you must use the password "
                          "(you might consider using up such item(s), or at least removing them (it) from your "
                          "inventory first).")
        .arg(units);
}

QString DuplicateNumberMessage(const QString& storedKey)
{
    return QStringLiteral("You have multiple items listed under PartNumber '") +
           storedKey.leftJustified(StockListIndexRecord::KeyWidth, QLatin1Char(' '), true) +
           QStringLiteral("'.  You must remove or change as necessary to assure there is a single, unique listing in "
                          "the StockList under each controlling PartNumber (i.e., first of available three).  "
                          "Otherwise, your various inventory reports will not be reliable.");
}

QString SortFailedMessage(const FileError& error, const QString& stockListPath)
{
    const QString advice =
        error.number() == err::PathFileAccessError
            ? QStringLiteral("This is probably because your '") + stockListPath +
                  QStringLiteral("' file is set to 'read-only'-type file attribute.  Use WindowsExplorer to locate the "
                                 "file, right-click on it, then select 'Properties' to see if in fact that is its "
                                 "attribute setting.  If so, change its setting to 'Archive'.")
            : QStringLiteral("Please consult with Harnwick.");
    // The number and the description are filled in before the advice is added, so a percent sign
    // in the path inside the advice is not taken for a place marker.
    QString text = QStringLiteral("Encountered error # %1 (%2) while attempting to sort your parts list and make "
                                  "indexes.  ")
                       .arg(error.number())
                       .arg(error.description()) +
                   advice;
    if (!error.fileName().isEmpty())
        text += QStringLiteral("  (File: '") + error.fileName() + QStringLiteral("')");
    return text;
}

QString StockListBackupPath(const Station& station)
{
    // The name is appended directly, so LocalDataFolder has to end with a separator. The same
    // holds for the StckAux copy.
    return station.folders.LocalDataFolder + QStringLiteral("StckList.Bak");
}

QString StockAuxBackupPath(const Station& station)
{
    return station.folders.LocalDataFolder + QStringLiteral("StckAux.Bak");
}

std::vector<qint32> StockCatalogueOrder(QByteArrayView list, qint64 n, ProgressGauge* gauge)
{
    // Limited to the whole records present, so a count larger than the file cannot make itemAt
    // read past its end.
    n = std::min<qint64>(n, list.size() / ListLength);
    std::vector<StockListRecord> items;
    items.reserve(size_t(n));
    for (qint64 i = 0; i < n; ++i)
        items.push_back(itemAt(list, i));
    std::vector<qint32> order(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i)
        order[size_t(i)] = qint32(i);
    const QString label = QStringLiteral("Main List");
    // The keys are taken in the order reached so far, and the sort returns positions in that
    // order, which are translated back to records. With order 2, 0, 1 and sorted positions 1, 2,
    // 0, the new order is 0, 1, 2.
    const auto pass = [&](QString StockListRecord::*field, double base) {
        std::vector<QString> keys;
        keys.reserve(order.size());
        for (qint32 r : order)
            keys.push_back(items[size_t(r)].*field);
        const std::vector<qint32> by = orderOf(keys, base, 1.0 / 3, label, gauge);
        std::vector<qint32> next;
        next.reserve(order.size());
        for (qint32 p : by)
            next.push_back(order[size_t(p)]);
        order = std::move(next);
    };
    // The sorts are stable, so the last one weighs most: items end up by Tp, within that by
    // Description, and within that by Mk. Changing the order of the passes changes the order of
    // the catalogue. Each pass takes a third of the gauge.
    pass(&StockListRecord::Mk, 0);
    pass(&StockListRecord::Description, 1.0 / 3);
    pass(&StockListRecord::Tp, 2.0 / 3);
    return order;
}

StockCatalogueFiles SortStockCatalogue(QByteArrayView list, QByteArrayView aux, qint64 n, ProgressGauge* gauge)
{
    const std::vector<qint32> order = StockCatalogueOrder(list, n, gauge);
    const qint64 sorted = qint64(order.size());
    const qint64 auxCount = aux.size() / AuxLength;
    StockCatalogueFiles out;
    out.list.reserve(list.size());
    for (qint32 r : order)
        out.list += list.sliced(qint64(r) * ListLength, ListLength);
    // Records beyond the sorted count follow unchanged, and an incomplete record at the end is
    // dropped. With 12 records and 10 sorted, the last two stay at 11 and 12.
    out.list += list.sliced(sorted * ListLength, list.size() / ListLength * ListLength - sorted * ListLength);
    const QByteArray blank = StockAuxRecord().toRecord();
    // StckAux may be shorter than the list. An item without a record there gets a blank one, so
    // that the records after it keep the number of their item.
    for (qint32 r : order)
        out.aux += r < auxCount ? aux.sliced(qint64(r) * AuxLength, AuxLength).toByteArray() : blank;
    // The output holds exactly as many records as were sorted by now, so the remaining ones land
    // on their old numbers, just as in the list.
    if (auxCount > sorted)
        out.aux += aux.sliced(sorted * AuxLength, (auxCount - sorted) * AuxLength);
    return out;
}

StockIndexBuild BuildStockIndex(QByteArrayView list, ProgressGauge* gauge)
{
    const qint64 n = list.size() / ListLength;
    struct Entry {
        QString key;
        QString text;
        char kind;
        qint16 record;
    };
    std::vector<Entry> entries;
    // An item gives four entries at most: three part numbers and its description.
    entries.reserve(size_t(4 * n));
    for (qint64 i = 0; i < n; ++i) {
        const StockListRecord item = itemAt(list, i);
        const QString description = item.Description.leftJustified(StockListRecord::DescriptionWidth, QLatin1Char(' '));
        const QString shown = description.left(StockListIndexRecord::TextWidth);
        // The index holds the record number in 16 bits. SortAndIndexStockList refuses a catalogue
        // of more than MostStockItems before it comes here.
        const qint16 record = qint16(i + 1);
        // Becomes true once the item has its controlling entry. With a blank Oem, Ind "A1" and
        // Othr "B2", A1 is entered as 'Y' and B2 as 'N'.
        bool first = false;
        for (const QString* number : {&item.Oem, &item.Ind, &item.Othr}) {
            if (TrimBlanks(*number).isEmpty())
                continue;
            entries.push_back({*number, shown, first ? 'N' : 'Y', record});
            first = true;
        }
        const QString previous = entries.empty() ? QString() : entries.back().key;
        // The description entry has the description as its key. Its text is characters 17 to 22 of
        // the description followed by the number entered just before, cut to the width of the
        // field.
        entries.push_back({description,
                           (description.mid(16, 6) + previous.leftJustified(StockListIndexRecord::KeyWidth))
                               .left(StockListIndexRecord::TextWidth),
                           'S', record});
    }
    std::vector<QString> keys;
    keys.reserve(entries.size());
    for (const Entry& e : entries)
        keys.push_back(e.key);
    const std::vector<qint32> order = orderOf(keys, 0, 1, QStringLiteral("Index"), gauge);

    StockIndexBuild build;
    build.index.reserve(qsizetype(entries.size()) * StockListIndexRecord::Length);
    QString lastControlling;
    bool anyControlling = false;
    for (qint32 j : order) {
        const Entry& e = entries[size_t(j)];
        StockListIndexRecord record;
        // Cut only now, after the sort, so that entries were ordered by their whole text and not
        // just by the part that is stored.
        record.Key = e.key.left(StockListIndexRecord::KeyWidth);
        record.Text = e.text;
        record.Kind = QString(QLatin1Char(e.kind));
        record.StockRecord = e.record;
        build.index += record.toRecord();
        // Only controlling numbers have to be unique. The other kinds are skipped without touching
        // lastControlling, so one standing between two equal controlling numbers does not hide the
        // pair.
        if (e.kind != 'Y')
            continue;
        const QString stored = record.Key.leftJustified(StockListIndexRecord::KeyWidth, QLatin1Char(' '), true);
        // Identical keys are neighbours after the sort, so comparing with the one before is
        // enough. Three alike are reported twice.
        if (anyControlling && stored.compare(lastControlling, Qt::CaseInsensitive) == 0)
            build.duplicates << stored;
        lastControlling = stored;
        anyControlling = true;
    }
    return build;
}

// Gives the number of the first record that lists the part number in one of its three fields, or
// 0. Records count from 1, so an except of 0 leaves none out.
qint64 ItemListingNumber(QByteArrayView list, qint64 except, const QString& number)
{
    const qint64 n = list.size() / ListLength;
    const NumberField wanted(number);
    for (qint64 i = 0; i < n; ++i) {
        if (i + 1 == except)
            continue;
        const QByteArrayView record = list.sliced(i * ListLength, ListLength);
        // The three number fields stand side by side at the start of the record and are compared
        // as bytes, which spares decoding each item of the catalogue.
        if (wanted.isIn(record.first(StockListRecord::OemWidth)) ||
            wanted.isIn(record.sliced(StockListRecord::OemWidth, StockListRecord::IndWidth)) ||
            wanted.isIn(record.sliced(StockListRecord::OemWidth + StockListRecord::IndWidth, StockListRecord::OthrWidth)))
            return i + 1;
    }
    return 0;
}

StockCatalogueFiles WithoutStockItem(QByteArrayView list, QByteArrayView aux, qint64 record)
{
    const auto without = [record](QByteArrayView bytes, int length) {
        // The count is taken for each file on its own. Deleting record 8 from a list of 10 with
        // only 5 auxiliary records shortens the list and leaves the auxiliary records as they are.
        const qint64 count = bytes.size() / length;
        QByteArray out = bytes.first(count * length).toByteArray();
        if (record >= 1 && record <= count)
            out.remove((record - 1) * length, length);
        return out;
    };
    return {without(list, ListLength), without(aux, AuxLength)};
}

StockEntryOutcome RecordStockItem(Station& station, qint64 editRecord, const StockListRecord* asLoaded,
                                  const StockListRecord& typed)
{
    StockEntryOutcome outcome;
    DialogHost& dialogs = *station.env.dialogs;
    const QString controlling = TrimBlanks(ControllingPartNumber(typed));
    if (controlling.isEmpty()) {
        Sound::Beep();
        dialogs.tell(QString::fromLatin1(NoPartNumberMessage), Icon::None, QString::fromLatin1(NoPartNumberTitle));
        outcome.result = StockEntryOutcome::NoPartNumber;
        return outcome;
    }
    Catalogue& files = station.catalogue;
    {
        // From the check to the write no other station records: a new item's number
        // is checked against every item standing then, those just added included.
        ExclusiveWriteSection section(station, station.paths.StckListPath);
        StockListFilesOpen open(files);
        const QByteArray list = wholeRecords(files, stockfiles::StckList);
        const qint64 count = list.size() / ListLength;
        // A new item goes one past the last record standing now, not where the row
        // counted it: another station may have added an item there since, which the
        // new one would overwrite (and its number would escape the check).
        const qint64 record = asLoaded ? editRecord : count + 1;
        // The range is tested first because itemAt does not check it. The comparison covers the
        // whole record, so it also notices that another item has moved to this number after a
        // deletion or a sort.
        if (asLoaded && (editRecord < 1 || editRecord > count ||
                         itemAt(list, editRecord - 1).toRecord() != asLoaded->toRecord())) {
            outcome.result = StockEntryOutcome::ChangedMeanwhile;
        } else if (ItemListingNumber(list, asLoaded ? editRecord : 0, controlling) == 0) {
            // A new item starts blank: a record past the end reads as zero bytes.
            StockListRecord item = record <= count ? ReadStockListRecord(files, record) : StockListRecord();
            // A mark other than exactly "T" is written back as empty, and the next line does the
            // same for "O".
            item.TruckMark = item.TruckMark == QLatin1String("T") ? QStringLiteral("T") : QString();
            item.OtherMark = item.OtherMark == QLatin1String("O") ? QStringLiteral("O") : QString();
            item.Oem = TrimBlanks(typed.Oem);
            item.Ind = TrimBlanks(typed.Ind);
            item.Othr = TrimBlanks(typed.Othr);
            item.Mk = TrimBlanks(typed.Mk);
            item.Tp = TrimBlanks(typed.Tp);
            item.Description = TrimBlanks(typed.Description);
            item.Retail = TrimBlanks(typed.Retail);
            item.Dscnt = TrimBlanks(typed.Dscnt);
            item.Trk = TrimBlanks(typed.Trk);
            item.Sto = TrimBlanks(typed.Sto);
            files.putRecord(stockfiles::StckList, record, item.toRecord());
            outcome.record = record;
            return outcome;
        }
    }
    // The messages wait until the section has ended, so that other stations are not held up while
    // one stands on the screen.
    if (outcome.result == StockEntryOutcome::ChangedMeanwhile) {
        dialogs.tell(QString::fromLatin1(EntryChangedMeanwhileMessage));
        return outcome;
    }
    Sound::Beep();
    dialogs.tell(NumberTakenMessage(controlling), Icon::None, QString::fromLatin1(NumberTakenTitle));
    outcome.result = StockEntryOutcome::NumberTaken;
    return outcome;
}

CarryOutcome CarryControllingNumber(Station& station, const QString& oldNumber, const QString& newNumber)
{
    CarryOutcome outcome;
    Catalogue& files = station.catalogue;
    const QString old = TrimBlanks(oldNumber);
    // Without an old number there is nothing to look for, and returning here avoids taking the two
    // sections.
    if (old.isEmpty())
        return outcome;
    const NumberField oldField(old);
    const auto isOld = [&oldField](QByteArrayView field) { return oldField.isIn(field); };
    // IList's section before IJrnl's, as every writer of the two takes them.
    ExclusiveWriteSection listSection(station, station.paths.IListPath);
    ExclusiveWriteSection journalSection(station, station.paths.IJrnlPath);
    InventoryFilesOpen open(files);
    // The record numbers are collected first and the writes follow, so neither scan runs over a
    // file while it is being changed.
    std::vector<qint64> units, movements;
    for (BlockScan scan(files, stockfiles::IList); scan.next();)
        if (isOld(scan.record().sliced(InventoryListRecord::PartNumberOffset, InventoryListRecord::PartNumberWidth)))
            units.push_back(scan.recordNumber());
    for (BlockScan scan(files, stockfiles::IJrnl); scan.next();)
        if (isOld(scan.record().first(InventoryJournalRecord::PartNumberWidth)))
            movements.push_back(scan.recordNumber());
    // A rewritten record no longer matches the old number unless the new one is the same, so after
    // a failure partway another call picks up those still left. Its counts then cover only these.
    for (qint64 r : units) {
        InventoryListRecord unit = ReadInventoryUnit(files, r);
        unit.PartNumber = TrimBlanks(newNumber);
        files.putRecord(stockfiles::IList, r, unit.toRecord());
    }
    for (qint64 r : movements) {
        InventoryJournalRecord movement = InventoryJournalRecord::fromRecord(files.getRecord(stockfiles::IJrnl, r));
        movement.PartNumber = TrimBlanks(newNumber);
        files.putRecord(stockfiles::IJrnl, r, movement.toRecord());
    }
    outcome.units = qint64(units.size());
    outcome.movements = qint64(movements.size());
    return outcome;
}

qint64 CountUnitsBeginning(Station& station, const QString& text)
{
    if (TrimBlanks(text).isEmpty())
        return 0;
    InventoryFilesOpen open(station.catalogue);
    // The text is searched as a beginning, without ExactPartKey, so "WP10" also counts units of
    // "WP100".
    return FindInventoryListRange(station.catalogue, TrimBlanks(text)).count;
}

StockDeletion DeleteStockCatalogueItem(Station& station, qint64 record, const StockListRecord& asShown)
{
    Catalogue& files = station.catalogue;
    try {
        // The sections are taken in the same order as in SortAndIndexStockList, so two stations
        // cannot each hold the file the other waits for.
        ExclusiveWriteSection listSection(station, station.paths.StckListPath);
        ExclusiveWriteSection auxSection(station, station.paths.StckAuxPath);
        const StockCatalogueFiles old = ReadStockCatalogueFiles(files);
        const qint64 count = old.list.size() / ListLength;
        // The number alone is not enough: after a sort or deletion elsewhere it may stand for
        // another item, so the stored record must equal the one shown.
        if (record < 1 || record > count || itemAt(old.list, record - 1).toRecord() != asShown.toRecord()) {
            station.env.dialogs->tell(QString::fromLatin1(ItemChangedMeanwhileMessage));
            return StockDeletion::ChangedMeanwhile;
        }
        // Both copies are written before the live files are touched. If one cannot be written, the
        // error ends the deletion with the catalogue unchanged.
        writeFileAtomically(StockListBackupPath(station), old.list);
        writeFileAtomically(StockAuxBackupPath(station), old.aux);
        // Items behind the deleted one move up by one number in both files. StckIndx is not
        // rewritten here and holds the earlier numbers until the next sort.
        ReplaceStockCatalogueFiles(station, WithoutStockItem(old.list, old.aux, record), old);
        return StockDeletion::Deleted;
    } catch (const FileError& error) {
        TellRecordWriteFailure(station, error.fileName(), error);
        return StockDeletion::Failed;
    }
}

StockSortOutcome SortAndIndexStockList(Station& station, qint64 itemCount)
{
    StockSortOutcome outcome;
    DialogHost& dialogs = *station.env.dialogs;
    if (itemCount < 2) {
        dialogs.tell(QString::fromLatin1(NothingToSortCatalogueMessage));
        return outcome;
    }
    ProgressGauge* gauge = station.env.progress;
    bool gaugeShown = false;
    // The first caption opens the gauge; later ones change its text and set it back to 0 for the
    // next stage. gaugeShown also tells the ends of the function whether there is a gauge to hide.
    const auto caption = [&](const QString& text) {
        if (!gauge)
            return;
        if (!gaugeShown)
            gauge->show(text);
        else {
            gauge->setCaption(text);
            gauge->setValue(0);
        }
        gaugeShown = true;
    };
    Catalogue& files = station.catalogue;
    try {
        ExclusiveWriteSection listSection(station, station.paths.StckListPath);
        ExclusiveWriteSection auxSection(station, station.paths.StckAuxPath);
        const StockCatalogueFiles old = ReadStockCatalogueFiles(files);
        // Checked before the first write, so a catalogue too large for the index is refused with
        // its files untouched.
        if (old.list.size() / ListLength > MostStockItems)
            throw FileError(err::Overflow, station.paths.StckIndxPath);
        // The unsorted files are kept as copies before the replacement, in case putting the old
        // list back fails there.
        writeFileAtomically(station.paths.StckListTmpPath, old.list);
        writeFileAtomically(station.paths.StckAuxTmpPath, old.aux);
        caption(QStringLiteral("Main List"));
        const StockCatalogueFiles sorted = SortStockCatalogue(old.list, old.aux, itemCount, gauge);
        caption(QStringLiteral("Now re-writing the sorted file"));
        ReplaceStockCatalogueFiles(station, sorted, old);
        caption(QStringLiteral("Will now create a new index"));
        // Built from the sorted list, because the index must hold the new record numbers. If this
        // or the write below fails, the catalogue is already sorted and only the index is still
        // the earlier one; sorting again rebuilds it.
        const StockIndexBuild index = BuildStockIndex(sorted.list, gauge);
        ExclusiveWriteSection indexSection(station, station.paths.StckIndxPath);
        indexSection.replaceWith(index.index);
        outcome.duplicates = index.duplicates;
    } catch (const FileError& error) {
        // Hidden before the message, so that the gauge does not stay up behind it. The sections
        // have already ended when the handler runs.
        if (gauge && gaugeShown)
            gauge->hide();
        tellFailure(station, error);
        outcome.result = StockSortOutcome::Failed;
        return outcome;
    }
    if (gauge && gaugeShown)
        gauge->hide();
    // Duplicates do not undo the sort: the files are written and the result is Done, and the user
    // is told of each one after the sections have ended.
    for (const QString& key : outcome.duplicates) {
        Sound::Beep();
        dialogs.tell(DuplicateNumberMessage(key), Icon::None, QString::fromLatin1(DuplicateNumberTitle));
    }
    outcome.result = StockSortOutcome::Done;
    return outcome;
}

} // namespace wf
