/*
 * Looks up customers and invoices through the sorted index files. Two binary searches find the run
 * of records whose keys match the start of the target; the invoice lookup then walks that run for
 * the exact number, and the match list follows its pointers into CstmrDbs. Both depend on the
 * files being sorted as CompareIndexKeys orders them, which FindIndexOrderFault can check.
 */
#include "customers/customersearch.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/text.h"

#include <algorithm>

namespace wf {

namespace {

// Only unaccented letters and the digits 0 to 9 count, so a key starting with "É" belongs to the
// tail.
bool isOrderedLeadCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// The key of one index record as the order compares it.
QString indexKeyOf(int indexFileNumber, const QByteArray& record)
{
    if (indexFileNumber == cstmrdbs::InvNdx)
        return InvoiceIndexKey(InvoiceIndex::fromRecord(record).InvoiceNumber);
    return CustomerIndexEntry::fromRecord(record).Key;
}

QString readIndexKey(const ReadView& index, int indexFileNumber, qint64 recordNumber)
{
    return indexKeyOf(indexFileNumber, index.record(recordNumber));
}

// The two binary searches of FindIndexRange over a view of the index.
IndexRange findRange(const ReadView& index, int indexFileNumber, const QString& target)
{
    const QString key = target.left(CustomerIndexEntry::KeyWidth);
    const qint64 n = index.recordCount();
    IndexRange range;

    // Finds the last record that the target is not before. 0 and n + 1 are bounds that are never
    // read. For SMITH in ADAM, SMITH, SMITHSON, SMYTHE, TAYLOR: middle 3 raises low to 3, middle 4
    // lowers high to 4, so last is 3.
    qint64 low = 0;
    qint64 high = n + 1;
    while (high - low >= 2) {
        const qint64 middle = low + (high - low) / 2;
        if (IsIndexKeyBefore(key, readIndexKey(index, indexFileNumber, middle)))
            high = middle;
        else
            low = middle;
    }
    range.last = low;
    // The index is empty or the target comes before every key.
    if (range.last == 0)
        return range;

    // Finds the first record that is not before the target. In the same example middle 1 raises
    // low to 1 and middle 2 lowers high to 2, so the run is 2 to 3. The record at `last` is not
    // read here, which is why a run of one needs the check below.
    low = 0;
    high = range.last;
    while (high - low >= 2) {
        const qint64 middle = low + (high - low) / 2;
        if (IsIndexKeyBefore(readIndexKey(index, indexFileNumber, middle), key))
            low = middle;
        else
            high = middle;
    }
    range.first = high;

    range.count = range.last - range.first + 1;
    if (range.count == 1) {
        // A lone record is where the searches meet even when no key begins with the
        // target; only a key that does begin with it counts.
        const QString found = readIndexKey(index, indexFileNumber, range.first);
        if (!EqualsNoCase(found.left(key.size()), key))
            range.count = 0;
    }
    return range;
}

// Marks in the list where an entry comes from: blanks for archived jobs, asterisks for current
// ones, number signs for any other source.
QString separatorFor(char source)
{
    switch (source) {
    case 'A':
        return QStringLiteral("    ");
    case 'C':
        return QStringLiteral("****");
    default:
        return QStringLiteral("####");
    }
}

QString matchLine(const CustomerDbaseEntry& entry)
{
    const QString separator = separatorFor(entry.Source);
    return PadToLength(entry.Name, CustomerDbaseEntry::NameWidth) + separator
           + PadToLength(entry.Address, CustomerDbaseEntry::AddressWidth) + separator
           + PadToLength(entry.Telephone, CustomerDbaseEntry::TelephoneWidth);
}

} // namespace

// Keys that are blank, or whose first nonblank character is no digit or letter, form the tail of
// the order. "  7 OAK" is not in it; " #12" is.
bool IsTailKey(const QString& key)
{
    const QString trimmed = LTrimBlanks(key);
    return trimmed.isEmpty() || !isOrderedLeadCharacter(trimmed.at(0));
}

// Tail keys go after all others whatever their characters, so "(NEW) CO" follows "ZZZ".
int CompareIndexKeys(const QString& a, const QString& b)
{
    const bool aTail = IsTailKey(a);
    const bool bTail = IsTailKey(b);
    if (aTail != bTail)
        return aTail ? 1 : -1;
    return CompareCharByChar(a, b, false);
}

// Compares over the shorter length only, so "SMI" and "SMITH" are not before each other. This is
// what lets a partial target match a run of keys. An empty target is before nothing and so yields
// the whole index.
bool IsIndexKeyBefore(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    if (n == 0)
        return false;
    // A key is placed by its trimmed text, so its leading blanks do not count against
    // the length compared; a blank key stays blank and so stays in the tail.
    return CompareIndexKeys(LTrimBlanks(a).left(n), LTrimBlanks(b).left(n)) < 0;
}

// Plain digits without padding, so numbers are ordered as text: 100 comes before 99.
QString InvoiceIndexKey(qint32 invoiceNumber)
{
    return QString::number(invoiceNumber);
}

IndexRange FindIndexRange(const Catalogue& files, int indexFileNumber, const QString& target)
{
    return findRange(*files.readView(indexFileNumber), indexFileNumber, target);
}

std::optional<InvoiceIndexHit> FindInvoiceIndex(const Catalogue& files, qint32 invoiceNumber,
                                                qint64 jobsCurrentCount, qint64 archivedJobCount)
{
    // One view serves both the search and the walk, so the record numbers found stay valid for it.
    const std::shared_ptr<const ReadView> index = files.readView(cstmrdbs::InvNdx);
    const IndexRange range = findRange(*index, cstmrdbs::InvNdx, InvoiceIndexKey(invoiceNumber));
    // The run holds the number itself and the longer numbers it begins (12345 and
    // 123450 to 123459), so it is walked for the exact number.
    for (qint64 r = range.first; range.count > 0 && r <= range.last; ++r) {
        const InvoiceIndex entry = InvoiceIndex::fromRecord(index->record(r));
        // Shorter numbers can be in the run too, such as 123 when 12345 is sought, because keys
        // are compared over the shorter length.
        if (entry.InvoiceNumber != invoiceNumber)
            continue;
        // A positive pointer is a current slot, a negative one an archived job, and 0 is neither.
        // With 5 archived jobs, -7 is passed over. The widening before the minus keeps the lowest
        // 32-bit value from overflowing.
        const bool current = entry.Pointer > 0 && entry.Pointer <= jobsCurrentCount;
        const bool archived = entry.Pointer < 0 && -qint64(entry.Pointer) <= archivedJobCount;
        if (current || archived)
            return InvoiceIndexHit{r, entry};
    }
    return std::nullopt;
}

// Returns the number of the first record whose key belongs before its predecessor's, or 0 when the
// order holds.
qint64 FindIndexOrderFault(const Catalogue& files, int indexFileNumber)
{
    QString previous;
    for (BlockScan scan(files, indexFileNumber); scan.next();) {
        const QString key = indexKeyOf(indexFileNumber, QByteArray::fromRawData(scan.record().data(), scan.recordLength()));
        // The first record is exempt: the still empty `previous` counts as a tail key and would
        // rank after any ordinary key.
        if (scan.recordNumber() > 1 && CompareIndexKeys(previous, key) > 0)
            return scan.recordNumber();
        previous = key;
    }
    return 0;
}

QString TooManyMatchesLine()
{
    return QStringLiteral("   Too many matches to fit all in list");
}

void FillCustomerMatchList(QStringList& listBox, CustomerMatchMemory& memory, const Catalogue& files,
                           int indexFileNumber, const QString& target)
{
    // Cleared first, so every early return leaves an empty list.
    listBox.clear();
    const int fieldWidth = IndexedFieldWidth(indexFileNumber);
    if (fieldWidth == 0)
        return;
    const QString searchText = target.left(CustomerDbaseEntry::NameWidth);

    IndexRange range;
    std::shared_ptr<const ReadView> index;
    std::shared_ptr<const ReadView> entries;
    try {
        index = files.readView(indexFileNumber);
        range = findRange(*index, indexFileNumber, searchText);
        if (range.count == 0)
            return;
        entries = files.readView(cstmrdbs::CstmrDbs);
    } catch (const FileError&) {
        return;
    }
    const qint64 entryCount = entries->recordCount();

    // Limits the records visited, not the lines shown: were MaxMatchLines 100, a run from 11 to
    // 300 would be walked to 110.
    const qint64 walkEnd = range.count > MaxMatchLines ? range.first + (MaxMatchLines - 1) : range.last;
    // Counts only the lines added, so skipped records leave no gap and `memory` stays in step with
    // the list rows.
    int line = 0;
    for (qint64 r = range.first; r <= walkEnd; ++r) {
        try {
            const CustomerIndexEntry pointer = CustomerIndexEntry::fromRecord(index->record(r));
            // A damaged index may point anywhere; only an entry of CstmrDbs is read.
            if (pointer.Pointer < 1 || pointer.Pointer > entryCount)
                continue;
            const CustomerDbaseEntry entry = CustomerDbaseEntry::fromRecord(entries->record(pointer.Pointer));
            // The index matched at most 12 characters; the field honours all 15 typed.
            if (!EqualsNoCase(IndexedField(entry, indexFileNumber).left(searchText.size()), searchText))
                continue;
            listBox.append(matchLine(entry));
            memory.CstmrDbaseMatches[line] = entry.RecordNumber;
            memory.CstmrDbaseMatchKinds[line] = entry.Source;
            ++line;
        } catch (const FileError&) {
            // A record that cannot be read costs only its own line.
            continue;
        }
    }

    // Depends on the length of the run, so the line appears even if some visited records were
    // skipped. It can take position MaxMatchLines, so the `memory` arrays need one element more
    // than that. Pointer 0 and kind 'N' mark a row without an entry.
    if (walkEnd < range.last) {
        listBox.append(TooManyMatchesLine());
        memory.CstmrDbaseMatches[line] = 0;
        memory.CstmrDbaseMatchKinds[line] = 'N';
    }
}

} // namespace wf
