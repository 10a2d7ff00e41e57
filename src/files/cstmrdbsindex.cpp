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
#include <cstring>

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
    std::array<bool, 256> lead{};  // a key beginning with it stands in the ordered run

    ByteTables()
    {
        for (int b = 0; b < 256; ++b) {
            const QChar c = cp1252Char(static_cast<unsigned char>(b));
            character[size_t(b)] = c.unicode();
            upper[size_t(b)] = c.toUpper().unicode();
            folded[size_t(b)] = c.toCaseFolded().unicode();
            lead[size_t(b)] = isOrderedLeadCharacter(c.unicode());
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

// A stored key (an index record's Key, or the digits of an invoice number) seen as
// the order places it: its bytes from the first non-blank one on, and whether it
// stands in the tail.
struct StoredKey {
    const char* bytes;
    int length;  // bytes from the first non-blank one on
    bool tail;

    const ByteTables& tables = byteTables();

    StoredKey(const char* key, int width)
    {
        int blanks = 0;
        while (blanks < width && key[blanks] == ' ')
            ++blanks;
        bytes = key + blanks;
        length = width - blanks;
        tail = length == 0 || !tables.lead[static_cast<unsigned char>(*bytes)];
    }
    char16_t upper(qsizetype i) const { return tables.upper[static_cast<unsigned char>(bytes[i])]; }
};

// The order of two whole stored keys, the one the builders sort by.
int compareStoredKeys(const StoredKey& a, const StoredKey& b)
{
    return compareKeys([&a](qsizetype i) { return a.upper(i); }, a.length, a.tail,
                       [&b](qsizetype i) { return b.upper(i); }, b.length, b.tail);
}

// The key a search probes with, made once per search in the form the order compares:
// each probed record's key is then compared with it byte by byte where it lies,
// without being decoded or copied.
struct ProbeKey {
    static constexpr int Room = 16;
    static constexpr int KeyWidth = CustomerIndexEntry::KeyWidth;
    const ByteTables& tables = byteTables();
    std::array<char16_t, Room> upper{};
    // The byte of each character of upper that stands for it in upper case, or
    // NoByte: a stored byte equal to it needs no look at the tables.
    std::array<int, Room> asByte{};
    int length = 0;  // characters from the first non-blank one on
    int passed = 0;  // characters as passed, leading blanks included
    bool tail = true;
    // Against a key of the customer indexes: the length both are cut to, and this
    // key's characters within it, trailing blanks dropped.
    int indexCut = 0;
    int indexLength = 0;
    // The first eight of asByte as one word, when all eight are bytes: a stored key
    // that begins with them is passed over them in one comparison.
    bool hasLeadWord = false;
    quint64 leadWord = 0;

    static constexpr int NoByte = -1;

    // A typed key of at most Room characters.
    explicit ProbeKey(QStringView text)
    {
        const qsizetype blanks = leadingBlanks(text);
        passed = int(text.size());
        tail = isTailText(text, blanks);
        for (qsizetype i = blanks; i < text.size(); ++i) {
            const char16_t u = upperOf(text[i]);
            asByte[size_t(length)] = u < 0x80 && tables.upper[u] == u ? int(u) : NoByte;
            upper[size_t(length++)] = u;
        }
        indexCut = std::min(passed, KeyWidth);
        indexLength = std::min(length, indexCut);
        while (indexLength > 0 && upper[size_t(indexLength - 1)] == u' ')
            --indexLength;
        hasLeadWord = indexLength >= 8;
        for (int i = 0; i < 8 && hasLeadWord; ++i) {
            hasLeadWord = asByte[size_t(i)] != NoByte;
            leadWord |= quint64(asByte[size_t(i)] & 0xFF) << (8 * i);
        }
    }
    // The key rule between a stored key of width bytes and this key, both cut to the
    // shorter of the two lengths as passed: below 0 when the stored key sorts before
    // this one, above 0 when this one sorts before it, 0 when neither does.
    int orderOf(const char* key, int width) const
    {
        const int n = std::min(passed, width);
        if (n == 0)
            return 0;
        const StoredKey stored(key, width);
        return compareKeys([&stored](qsizetype i) { return stored.upper(i); }, std::min(stored.length, n),
                           stored.tail, [this](qsizetype i) { return upper[size_t(i)]; }, std::min(length, n), tail);
    }
    // orderOf for the 12-byte key of a customer index record, the comparison a
    // search makes at every probe: the cut and this key's part were worked out once.
    int orderOfIndexKey(const char* key) const
    {
        if (indexCut == 0)
            return 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(key);
        int blanks = 0;
        while (blanks < KeyWidth && bytes[blanks] == ' ')
            ++blanks;
        const bool storedTail = blanks == KeyWidth || !tables.lead[bytes[blanks]];
        if (storedTail != tail)
            return storedTail ? 1 : -1;
        bytes += blanks;
        int storedLength = std::min(KeyWidth - blanks, indexCut);
        while (storedLength > 0 && bytes[storedLength - 1] == ' ')
            --storedLength;
        const int common = std::min(storedLength, indexLength);
        int i = 0;
        if (hasLeadWord && common >= 8) {
            quint64 word;
            std::memcpy(&word, bytes, 8);
            if (qFromLittleEndian(word) == leadWord)
                i = 8;
        }
        for (; i < common; ++i) {
            if (bytes[i] == asByte[size_t(i)])
                continue;
            const char16_t a = tables.upper[bytes[i]];
            const char16_t b = upper[size_t(i)];
            if (a != b)
                return a < b ? -1 : 1;
        }
        return storedLength < indexLength ? -1 : (storedLength > indexLength ? 1 : 0);
    }
};

// The decimal digits of an invoice number as InvoiceIndexKey writes them; their count.
int invoiceDigits(const char* record, char (&digits)[16])
{
    return int(std::to_chars(digits, digits + sizeof digits, qFromLittleEndian<qint32>(record)).ptr - digits);
}

// The typed text a field is matched against, case-folded as a comparison that
// ignores case folds it. A text holding a character outside the basic plane matches
// no stored field, whose characters all lie inside it.
struct FoldedText {
    const ByteTables& tables = byteTables();
    std::array<char16_t, CustomerDbaseEntry::NameWidth> folded{};
    // When every folded character is ASCII: the text's bytes in lower case, zero past
    // its end, so that fields are compared eight bytes at a time.
    std::array<unsigned char, 16> lowerBytes{};
    int length = 0;
    bool matchable = true;
    bool ascii = true;

    explicit FoldedText(QStringView text)
    {
        length = int(std::min<qsizetype>(text.size(), qsizetype(folded.size())));
        for (int i = 0; i < length; ++i) {
            const QChar c = text[i];
            const char16_t u = c.unicode();
            matchable = matchable && !c.isSurrogate();
            // ASCII folds to its lower case, without a look at the character tables.
            folded[size_t(i)] = u < 0x80 ? (u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u)
                                         : c.toCaseFolded().unicode();
            ascii = ascii && folded[size_t(i)] < 0x80;
            lowerBytes[size_t(i)] = static_cast<unsigned char>(folded[size_t(i)]);
        }
    }
    // Whether the stored field of width bytes begins with the text, ignoring case.
    bool begins(const char* field, int width) const
    {
        if (!matchable || length > width)
            return false;
        if (!ascii || width < 8)
            return beginsAt(field, 0, length);
        // Two blocks of eight bytes cover up to 16 characters (overlapping when fewer);
        // a shorter text is compared in one block, the bytes past it masked off.
        if (length < 8)
            return blockMatches(field, 0, length);
        return blockMatches(field, 0, 8) && blockMatches(field, length - 8, 8);
    }

private:
    // Characters from..to of the text against the same bytes of the field, by the
    // tables.
    bool beginsAt(const char* field, int from, int to) const
    {
        for (int i = from; i < to; ++i)
            if (tables.folded[static_cast<unsigned char>(field[i])] != folded[size_t(i)])
                return false;
        return true;
    }
    // The count (1 to 8) characters from `at` against eight bytes of the field read at
    // once: ASCII letters of the field lowered in the word, any other byte of 128 or
    // more sent to the tables.
    bool blockMatches(const char* field, int at, int count) const
    {
        constexpr quint64 High = 0x8080808080808080ull;
        quint64 stored;
        quint64 typed;
        std::memcpy(&stored, field + at, 8);
        std::memcpy(&typed, lowerBytes.data() + at, 8);
        const quint64 mask = count == 8 ? ~quint64(0) : (quint64(1) << (8 * count)) - 1;
        stored = qFromLittleEndian(stored) & mask;
        typed = qFromLittleEndian(typed) & mask;
        if (stored & High)
            return beginsAt(field, at, at + count);
        // Per byte, below 128: the high bit of the first sum is set from 'A' on, of
        // the second from past 'Z' on; no sum carries into the next byte.
        const quint64 fromA = stored + 0x3F3F3F3F3F3F3F3Full;
        const quint64 pastZ = stored + 0x2525252525252525ull;
        const quint64 capitals = fromA & ~pastZ & High;
        return (stored | (capitals >> 2)) == typed;
    }
};

// The key rule between the key of record n of a view of an index and the probe key.
int orderAt(const ReadView& index, bool invoices, qint64 n, const ProbeKey& key)
{
    const char* record = index.recordData(n);
    if (invoices) {
        char digits[16];
        return key.orderOf(digits, invoiceDigits(record, digits));
    }
    return key.orderOfIndexKey(record);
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
    const ProbeKey key(typed);
    const bool invoices = indexFileNumber == cstmrdbs::InvNdx;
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
        const int order = orderAt(index, invoices, middle, key);
        if (order > 0) {
            high = middle;
        } else {
            low = middle;
            if (order < 0)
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
        if (orderAt(index, invoices, middle, key) < 0)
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
        if (invoices) {
            char digits[16];
            begins = FoldedText(typed).begins(digits, invoiceDigits(record, digits));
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

// The list line of a CstmrDbs entry: Name, separator, Address, separator, Telephone,
// each field as stored, made straight from the entry's bytes.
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
    return FindInvoiceIndex(*files.readView(cstmrdbs::InvNdx), invoiceNumber, jobsCurrentCount, archivedJobCount);
}

std::optional<InvoiceIndexHit> FindInvoiceIndex(const ReadView& index, qint32 invoiceNumber,
                                                qint64 jobsCurrentCount, qint64 archivedJobCount)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, invoiceNumber).ptr;
    std::array<char16_t, sizeof digits> key{};
    std::copy(digits, end, key.begin());
    const IndexRange range = findRange(index, cstmrdbs::InvNdx, QStringView(key.data(), end - digits));
    // The run holds the number itself and the longer numbers it begins (12345 and
    // 123450 to 123459), so it is walked for the exact number.
    for (qint64 r = range.first; range.count > 0 && r <= range.last; ++r) {
        const char* record = index.recordData(r);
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
    // The previous record's key, held in bytes of its own while the scan moves on.
    std::array<char, CustomerIndexEntry::KeyWidth> previous{};
    int previousWidth = 0;
    char digits[16];
    for (BlockScan scan(files, indexFileNumber); scan.next();) {
        if (scan.recordLength() < CustomerIndexEntry::Length)
            throw FileError(err::InputPastEndOfFile);
        const char* record = scan.record().data();
        const char* key = record;
        int width = CustomerIndexEntry::KeyWidth;
        if (indexFileNumber == cstmrdbs::InvNdx) {
            width = invoiceDigits(record, digits);
            key = digits;
        }
        if (scan.recordNumber() > 1
            && compareStoredKeys(StoredKey(previous.data(), previousWidth), StoredKey(key, width)) > 0)
            return scan.recordNumber();
        std::copy(key, key + width, previous.begin());
        previousWidth = width;
    }
    return 0;
}

QString TooManyMatchesLine()
{
    return QStringLiteral("   Too many matches to fit all in list");
}

QString CustomerMatchList::line(int k) const
{
    return k < entryLines_ ? matchLine(entries_[size_t(k)].data()) : TooManyMatchesLine();
}

QStringList CustomerMatchList::lines() const
{
    QStringList all;
    all.reserve(size());
    for (int k = 0; k < size(); ++k)
        all.append(line(k));
    return all;
}

void FillCustomerMatchList(CustomerMatchList& list, CustomerMatchMemory& memory, const Catalogue& files,
                           int indexFileNumber, const QString& target)
{
    list.clear();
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

    int line = 0;
    for (int c = 0; c < candidateCount; ++c) {
        const char* entry = candidates[size_t(c)];
        // The index matched at most 12 characters; the field honours all 15 typed.
        if (!typed.begins(entry + fieldOffset, fieldWidth))
            continue;
        std::memcpy(list.entries_[size_t(line)].data(), entry, CustomerDbaseEntry::Length);
        memory.CstmrDbaseMatches[size_t(line)] = qFromLittleEndian<qint32>(entry + CustomerDbaseEntry::Length - 6);
        memory.CstmrDbaseMatchKinds[size_t(line)] = entry[CustomerDbaseEntry::Length - 1];
        ++line;
    }
    list.entryLines_ = line;

    if (walkEnd < range.last) {
        list.overflows_ = true;
        memory.CstmrDbaseMatches[size_t(line)] = 0;
        memory.CstmrDbaseMatchKinds[size_t(line)] = 'N';
    }
}

void FillCustomerMatchList(QStringList& listBox, CustomerMatchMemory& memory, const Catalogue& files,
                           int indexFileNumber, const QString& target)
{
    CustomerMatchList found;
    FillCustomerMatchList(found, memory, files, indexFileNumber, target);
    listBox = found.lines();
}

} // namespace wf
