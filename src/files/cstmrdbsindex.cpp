#include "files/cstmrdbsindex.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/readview.h"
#include "core/text.h"
#include "platform/cp1252.h"

#include <QtEndian>

#include <algorithm>
#include <charconv>

namespace wf {

namespace {

bool isOrderedLeadCharacter(char16_t u)
{
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// What the comparisons need of each stored byte, worked out once: the character it
// stands for, that character in upper case (the order) and case-folded (the match
// of the typed text).
struct ByteTables {
    std::array<char16_t, 256> character{};
    std::array<char16_t, 256> upper{};
    std::array<char16_t, 256> folded{};

    ByteTables()
    {
        for (int b = 0; b < 256; ++b) {
            const QChar c = cp1252Char(static_cast<unsigned char>(b));
            character[size_t(b)] = c.unicode();
            upper[size_t(b)] = c.toUpper().unicode();
            folded[size_t(b)] = c.toCaseFolded().unicode();
        }
    }
};

const ByteTables& byteTables()
{
    static const ByteTables tables;
    return tables;
}

// The order of two keys, each given by its characters in upper case from its first
// non-blank one on (length of them, trailing blanks not yet dropped) and whether it
// is a key of the tail: the ordered run first, then the characters compared one by
// one, a key before the longer keys it begins.
template <typename UpperA, typename UpperB>
int compareKeys(UpperA a, qsizetype aLength, bool aTail, UpperB b, qsizetype bLength, bool bTail)
{
    if (aTail != bTail)
        return aTail ? 1 : -1;
    while (aLength > 0 && a(aLength - 1) == u' ')
        --aLength;
    while (bLength > 0 && b(bLength - 1) == u' ')
        --bLength;
    const qsizetype common = std::min(aLength, bLength);
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a(i);
        const char16_t y = b(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

// A character in upper case as QChar::toUpper gives it, without the call for ASCII.
char16_t upperOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= 'a' && u <= 'z' ? char16_t(u - ('a' - 'A')) : u;
    return c.toUpper().unicode();
}

qsizetype leadingBlanks(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n] == u' ')
        ++n;
    return n;
}

bool isTailText(QStringView text, qsizetype blanks)
{
    return blanks == text.size() || !isOrderedLeadCharacter(text[blanks].unicode());
}

// A key of a search or of an index record held as the order compares it, in a few
// bytes of its own: no text is made for any key a search probes.
struct OrderKey {
    static constexpr int Room = 16;
    std::array<char16_t, Room> upper{};
    int length = 0;  // characters from the first non-blank one on
    int passed = 0;  // characters as passed, leading blanks included
    bool tail = true;

    // A typed key of at most Room characters.
    static OrderKey ofText(QStringView text)
    {
        OrderKey key;
        const qsizetype blanks = leadingBlanks(text);
        key.passed = int(text.size());
        key.tail = isTailText(text, blanks);
        for (qsizetype i = blanks; i < text.size(); ++i)
            key.upper[size_t(key.length++)] = upperOf(text[i]);
        return key;
    }
    // The stored key of an index record: its first width bytes.
    static OrderKey ofBytes(const char* bytes, int width)
    {
        const ByteTables& tables = byteTables();
        OrderKey key;
        key.passed = width;
        int i = 0;
        while (i < width && bytes[i] == ' ')
            ++i;
        key.tail = i == width || !isOrderedLeadCharacter(tables.character[static_cast<unsigned char>(bytes[i])]);
        for (; i < width; ++i)
            key.upper[size_t(key.length++)] = tables.upper[static_cast<unsigned char>(bytes[i])];
        return key;
    }
    // The decimal digits of an invoice number, as InvoiceIndexKey writes them.
    static OrderKey ofInvoiceNumber(qint32 number)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return ofBytes(digits, int(end - digits));
    }
};

// IsIndexKeyBefore over two held keys.
bool isKeyBefore(const OrderKey& a, const OrderKey& b)
{
    const int n = std::min(a.passed, b.passed);
    if (n == 0)
        return false;
    return compareKeys([&a](qsizetype i) { return a.upper[size_t(i)]; }, std::min(a.length, n), a.tail,
                       [&b](qsizetype i) { return b.upper[size_t(i)]; }, std::min(b.length, n), b.tail)
           < 0;
}

// The typed text a field is matched against, case-folded as a comparison that
// ignores case folds it. A text holding a character outside the basic plane matches
// no stored field, whose characters all lie inside it.
struct FoldedText {
    std::array<char16_t, CustomerDbaseEntry::NameWidth> folded{};
    int length = 0;
    bool matchable = true;

    explicit FoldedText(QStringView text)
    {
        length = int(std::min<qsizetype>(text.size(), qsizetype(folded.size())));
        for (int i = 0; i < length; ++i) {
            const QChar c = text[i];
            matchable = matchable && !c.isSurrogate();
            folded[size_t(i)] = c.toCaseFolded().unicode();
        }
    }
    // Whether the stored field of width bytes begins with the text, ignoring case.
    bool begins(const char* field, int width) const
    {
        if (!matchable || length > width)
            return false;
        const ByteTables& tables = byteTables();
        for (int i = 0; i < length; ++i)
            if (tables.folded[static_cast<unsigned char>(field[i])] != folded[size_t(i)])
                return false;
        return true;
    }
};

// The key of record n of a view of an index.
OrderKey keyOfRecord(const ReadView& index, int indexFileNumber, qint64 n)
{
    const char* record = index.recordData(n);
    if (indexFileNumber == cstmrdbs::InvNdx)
        return OrderKey::ofInvoiceNumber(qFromLittleEndian<qint32>(record));
    return OrderKey::ofBytes(record, CustomerIndexEntry::KeyWidth);
}

// An index's records must hold a whole key and pointer, as a decoded record would.
void checkIndexRecords(const ReadView& index)
{
    if (index.recordCount() > 0 && index.recordLength() < CustomerIndexEntry::Length)
        throw FileError(err::InputPastEndOfFile);
}

// The two binary searches of FindIndexRange over a view of the index.
IndexRange findRange(const ReadView& index, int indexFileNumber, QStringView target)
{
    checkIndexRecords(index);
    const QStringView typed = target.left(CustomerIndexEntry::KeyWidth);
    const OrderKey key = OrderKey::ofText(typed);
    const qint64 n = index.recordCount();
    IndexRange range;

    // Both children of each probe are asked of memory while it is compared.
    const auto prefetch = [&](qint64 low, qint64 high) {
        if (high - low >= 2)
            __builtin_prefetch(index.recordData(low + (high - low) / 2));
    };

    // The last record the target is not before. The records probed on the way that
    // stand before the target bound the second search from below: in an index in
    // order its answer lies above every one of them.
    qint64 before = 0;
    qint64 low = 0;
    qint64 high = n + 1;
    while (high - low >= 2) {
        const qint64 middle = low + (high - low) / 2;
        prefetch(low, middle);
        prefetch(middle, high);
        const OrderKey probed = keyOfRecord(index, indexFileNumber, middle);
        if (isKeyBefore(key, probed)) {
            high = middle;
        } else {
            low = middle;
            if (isKeyBefore(probed, key))
                before = middle;
        }
    }
    range.last = low;
    if (range.last == 0)
        return range;

    // The first record from there on that does not stand before the target.
    low = before;
    high = range.last;
    while (high - low >= 2) {
        const qint64 middle = low + (high - low) / 2;
        prefetch(low, middle);
        prefetch(middle, high);
        if (isKeyBefore(keyOfRecord(index, indexFileNumber, middle), key))
            low = middle;
        else
            high = middle;
    }
    range.first = high;

    range.count = range.last - range.first + 1;
    if (range.count == 1) {
        // A lone record is where the searches meet even when no key begins with the
        // target; only a key that does begin with it counts.
        const char* record = index.recordData(range.first);
        bool begins;
        if (indexFileNumber == cstmrdbs::InvNdx) {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, qFromLittleEndian<qint32>(record)).ptr;
            begins = FoldedText(typed).begins(digits, int(end - digits));
        } else {
            begins = FoldedText(typed).begins(record, CustomerIndexEntry::KeyWidth);
        }
        if (!begins)
            range.count = 0;
    }
    return range;
}

const char* separatorFor(char source)
{
    switch (source) {
    case 'A':
        return "    ";
    case 'C':
        return "****";
    default:
        return "####";
    }
}

// The list line of a CstmrDbs record: Name, separator, Address, separator, Telephone,
// each field as stored.
QString matchLine(const char* entry)
{
    const ByteTables& tables = byteTables();
    const char* separator = separatorFor(entry[CustomerDbaseEntry::Length - 1]);
    constexpr int Width = CustomerDbaseEntry::NameWidth + CustomerDbaseEntry::AddressWidth
                          + CustomerDbaseEntry::TelephoneWidth + 8;
    QString line(Width, Qt::Uninitialized);
    QChar* out = line.data();
    const auto put = [&](const char* bytes, int count) {
        for (int i = 0; i < count; ++i)
            *out++ = QChar(tables.character[static_cast<unsigned char>(bytes[i])]);
    };
    put(entry, CustomerDbaseEntry::NameWidth);
    put(separator, 4);
    put(entry + CustomerDbaseEntry::NameWidth, CustomerDbaseEntry::AddressWidth);
    put(separator, 4);
    put(entry + CustomerDbaseEntry::NameWidth + CustomerDbaseEntry::AddressWidth, CustomerDbaseEntry::TelephoneWidth);
    return line;
}

} // namespace

bool IsTailKey(const QString& key)
{
    return isTailText(key, leadingBlanks(key));
}

int CompareIndexKeys(const QString& a, const QString& b)
{
    const qsizetype aBlanks = leadingBlanks(a);
    const qsizetype bBlanks = leadingBlanks(b);
    return compareKeys([&](qsizetype i) { return upperOf(a[aBlanks + i]); }, a.size() - aBlanks,
                       isTailText(a, aBlanks),
                       [&](qsizetype i) { return upperOf(b[bBlanks + i]); }, b.size() - bBlanks,
                       isTailText(b, bBlanks));
}

char16_t IndexOrderUpperOfByte(unsigned char byte)
{
    return byteTables().upper[byte];
}

bool IsIndexOrderLeadByte(unsigned char byte)
{
    return isOrderedLeadCharacter(byteTables().character[byte]);
}

bool IsIndexKeyBefore(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    if (n == 0)
        return false;
    // A key is placed by its trimmed text, so its leading blanks do not count against
    // the length compared; a blank key stays blank and so stays in the tail.
    const qsizetype aBlanks = leadingBlanks(a);
    const qsizetype bBlanks = leadingBlanks(b);
    return compareKeys([&](qsizetype i) { return upperOf(a[aBlanks + i]); },
                       std::min(a.size() - aBlanks, n), isTailText(a, aBlanks),
                       [&](qsizetype i) { return upperOf(b[bBlanks + i]); },
                       std::min(b.size() - bBlanks, n), isTailText(b, bBlanks))
           < 0;
}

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
    const std::shared_ptr<const ReadView> index = files.readView(cstmrdbs::InvNdx);
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, invoiceNumber).ptr;
    std::array<char16_t, sizeof digits> key{};
    std::copy(digits, end, key.begin());
    const IndexRange range = findRange(*index, cstmrdbs::InvNdx, QStringView(key.data(), end - digits));
    // The run holds the number itself and the longer numbers it begins (12345 and
    // 123450 to 123459), so it is walked for the exact number.
    for (qint64 r = range.first; range.count > 0 && r <= range.last; ++r) {
        const char* record = index->recordData(r);
        const InvoiceIndex entry{qFromLittleEndian<qint32>(record), qFromLittleEndian<qint32>(record + 4)};
        if (entry.InvoiceNumber != invoiceNumber)
            continue;
        const bool current = entry.Pointer > 0 && entry.Pointer <= jobsCurrentCount;
        const bool archived = entry.Pointer < 0 && -qint64(entry.Pointer) <= archivedJobCount;
        if (current || archived)
            return InvoiceIndexHit{r, entry};
    }
    return std::nullopt;
}

qint64 FindIndexOrderFault(const Catalogue& files, int indexFileNumber)
{
    OrderKey previous;
    for (BlockScan scan(files, indexFileNumber); scan.next();) {
        if (scan.recordLength() < CustomerIndexEntry::Length)
            throw FileError(err::InputPastEndOfFile);
        const char* record = scan.record().data();
        const OrderKey key = indexFileNumber == cstmrdbs::InvNdx
                                 ? OrderKey::ofInvoiceNumber(qFromLittleEndian<qint32>(record))
                                 : OrderKey::ofBytes(record, CustomerIndexEntry::KeyWidth);
        if (scan.recordNumber() > 1
            && compareKeys([&](qsizetype i) { return previous.upper[size_t(i)]; }, previous.length, previous.tail,
                           [&](qsizetype i) { return key.upper[size_t(i)]; }, key.length, key.tail)
                   > 0)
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
    listBox.clear();
    const int fieldWidth = IndexedFieldWidth(indexFileNumber);
    if (fieldWidth == 0)
        return;
    const QStringView searchText = QStringView(target).left(CustomerDbaseEntry::NameWidth);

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
    // Records too short for an entry hold none.
    const qint64 entryCount = entries->recordLength() >= CustomerDbaseEntry::Length ? entries->recordCount() : 0;
    const FoldedText typed(searchText);
    const int fieldOffset = IndexedFieldOffset(indexFileNumber);

    const qint64 walkEnd = range.count > MaxMatchLines ? range.first + (MaxMatchLines - 1) : range.last;
    // The candidates' entries lie anywhere in CstmrDbs: all are asked of memory at
    // once, so their fetches overlap instead of following one another.
    std::array<const char*, MaxMatchLines> candidates;
    int candidateCount = 0;
    for (qint64 r = range.first; r <= walkEnd; ++r) {
        const qint32 pointer = qFromLittleEndian<qint32>(index->recordData(r) + CustomerIndexEntry::KeyWidth);
        // A damaged index may point anywhere; only an entry of CstmrDbs is read.
        if (pointer < 1 || pointer > entryCount)
            continue;
        const char* entry = entries->recordData(pointer);
        __builtin_prefetch(entry);
        __builtin_prefetch(entry + CustomerDbaseEntry::Length - 1);
        candidates[size_t(candidateCount++)] = entry;
    }

    listBox.reserve(MaxMatchLines + 1);
    int line = 0;
    for (int c = 0; c < candidateCount; ++c) {
        const char* entry = candidates[size_t(c)];
        // The index matched at most 12 characters; the field honours all 15 typed.
        if (!typed.begins(entry + fieldOffset, fieldWidth))
            continue;
        listBox.append(matchLine(entry));
        memory.CstmrDbaseMatches[size_t(line)] = qFromLittleEndian<qint32>(entry + CustomerDbaseEntry::Length - 6);
        memory.CstmrDbaseMatchKinds[size_t(line)] = entry[CustomerDbaseEntry::Length - 1];
        ++line;
    }

    if (walkEnd < range.last) {
        listBox.append(TooManyMatchesLine());
        memory.CstmrDbaseMatches[size_t(line)] = 0;
        memory.CstmrDbaseMatchKinds[size_t(line)] = 'N';
    }
}

} // namespace wf
