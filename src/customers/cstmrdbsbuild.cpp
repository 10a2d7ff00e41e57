/*
 * Turns the archived jobs, the current jobs and the advisories into fixed-length customer entries,
 * and sorts these into name, address and telephone indexes beside an index of invoice numbers. An
 * index record names its entry by 1-based position, so the entries and their indexes fit only as
 * one set: they are made whole in memory and then put in place together. The full build reads all
 * jobs, while the update after archiving keeps the entries up to the last archived one and merges
 * the new ones into the old indexes. Both rely on the archived jobs standing first among the
 * entries, and both write the index stamp only after the files are in place.
 */
#include "customers/cstmrdbsbuild.h"

#include "startup/hvcabbreviations.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "files/blacklist.h"
#include "files/cstmrdbsindex.h"
#include "files/jobarchive.h"
#include "files/jobrecord.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/progress.h"
#include "startup/copyupdates.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <exception>

namespace wf {

namespace {

// Widths in bytes as stored in the files. Text is kept in code page 1252, one byte to a character,
// so a character count and a byte count agree once the text is converted.
constexpr int KeyWidth = CustomerIndexEntry::KeyWidth;
constexpr int EntryLength = CustomerDbaseEntry::Length;

// A stored key as the index order compares it: whether it belongs to the tail, then
// its characters in upper case from the first non-blank one to the last, zeros
// after. Compared element by element this is the order of CompareIndexKeys: tail
// keys after the ordered run, a key before the longer keys it begins.
using OrderedKey = std::array<char16_t, KeyWidth + 1>;
// The same of a whole indexed field (15 characters of a name or an address), which
// orders the entries whose 12-character keys are equal.
constexpr int WholeFieldWidth = std::max(CustomerDbaseEntry::NameWidth, CustomerDbaseEntry::AddressWidth);
using WholeFieldKey = std::array<char16_t, WholeFieldWidth + 1>;

// Drops the blanks at both ends and shifts the rest to the front, so " SMITH " and "SMITH" give
// equal keys. The width must not exceed the key's size less one, because element 0 holds the tail
// mark and the characters start at element 1.
template <typename Key>
Key orderedKeyOf(const char* bytes, int width)
{
    // The zeros left behind the last character are lower than those of a longer key, which is what
    // puts "SMITH" before "SMITHS".
    Key key{};
    int first = 0;
    while (first < width && bytes[first] == ' ')
        ++first;
    int end = width;
    while (end > first && bytes[end - 1] == ' ')
        --end;
    // A blank field counts as tail. Testing for it first also keeps bytes[first] from being read
    // past the field when first has reached the width.
    key[0] = first == width || !IsIndexOrderLeadByte(static_cast<unsigned char>(bytes[first])) ? 1 : 0;
    for (int i = first; i < end; ++i)
        key[size_t(1 + i - first)] = IndexOrderUpperOfByte(static_cast<unsigned char>(bytes[i]));
    return key;
}

// The 12-character form, for fields of an entry and for keys already stored in an index alike, so
// that both sort by one rule.
OrderedKey orderedKeyOf(const char* bytes, int width)
{
    return orderedKeyOf<OrderedKey>(bytes, width);
}

// Invoice numbers are ordered as text, not by value: 10, 100 and 11 come in that order, because
// the second digit decides between 100 and 11. A search of the invoice index has to compare in the
// same way.
OrderedKey orderedKeyOfInvoice(qint32 number)
{
    // The longest 32-bit number, -2147483648, takes 11 characters, so it fits both this buffer and
    // a 12-character key and the conversion cannot run out of room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return orderedKeyOf(digits, int(std::min<std::ptrdiff_t>(end - digits, KeyWidth)));
}

// An entry in index order: by its 12-character key, then (for equal keys) by the whole
// field, so "SMITH, JOHN" comes before all of "SMITH, JOHN A", then by its place.
struct KeyedRecord {
    OrderedKey key;
    WholeFieldKey whole;
    qint32 order;  // place among the records sorted, which breaks the last ties
    bool operator<(const KeyedRecord& other) const
    {
        if (key != other.key)
            return key < other.key;
        // The place makes two records of one list differ even when their texts are equal.
        // std::sort does not keep equal elements in order by itself, so without it the same input
        // could give different index files.
        return whole != other.whole ? whole < other.whole : order < other.order;
    }
};

// The files hold numbers with the low byte first whatever the machine, and the target need not be
// aligned.
void putInt32(char* at, qint32 value)
{
    qToLittleEndian<qint32>(value, at);
}

// The index record of entry `pointer` whose stored record begins at `entry`.
void writeIndexRecord(char* out, const char* entry, int indexFileNumber, qint32 pointer)
{
    // The key is copied as it stands in the entry, with its case and leading blanks; folding
    // happens only when keys are compared. A field wider than the key is cut, so a 15-character
    // name keeps its first 12 here. The pointer follows directly after the key.
    const int offset = IndexedFieldOffset(indexFileNumber);
    const int width = IndexedFieldWidth(indexFileNumber);
    // Blanks go in first so that a field shorter than the key is padded instead of leaving stray
    // bytes in the record.
    std::memset(out, ' ', KeyWidth);
    std::memcpy(out, entry + offset, size_t(std::min(width, KeyWidth)));
    putInt32(out + KeyWidth, pointer);
}

// Covers the entries from `first`, counted from 1, to the last whole one: with 103 entries and
// first 101 it gives keys for 101, 102 and 103. When `first` lies one past the end the list is
// empty, which is how a merge with nothing new begins.
std::vector<KeyedRecord> sortedEntryKeys(const QByteArray& entries, qint64 first, int indexFileNumber)
{
    const int offset = IndexedFieldOffset(indexFileNumber);
    const int width = IndexedFieldWidth(indexFileNumber);
    const qint64 count = entries.size() / EntryLength;
    std::vector<KeyedRecord> keys;
    keys.reserve(size_t(std::max<qint64>(0, count - first + 1)));
    for (qint64 k = first; k <= count; ++k) {
        const char* field = entries.constData() + (k - 1) * EntryLength + offset;
        // The order field carries the entry's 1-based number here, and it becomes the pointer in
        // the index record.
        keys.push_back({orderedKeyOf(field, KeyWidth), orderedKeyOf<WholeFieldKey>(field, width), qint32(k)});
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Lays out one 48-byte entry: the name, address and telephone in front, the record number at byte
// 42, the role at 46 and the source at 47. UpdateCustomerDbaseAfterArchive reads the number and
// the source back from these places, so the layout must change in both or not at all.
void appendEntry(QByteArray& entries, const QString& name, const QString& address, const QString& telephone,
                 qint32 recordNumber, char role, char source)
{
    char record[EntryLength];
    // Text longer than its field is cut and shorter text is padded with blanks. The second limit,
    // on the converted bytes, keeps a field from running into the next one.
    const auto put = [&record](int at, const QString& text, int width) {
        const QByteArray bytes = toCp1252(text.left(width));
        std::memset(record + at, ' ', size_t(width));
        std::memcpy(record + at, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), width)));
    };
    put(0, name, CustomerDbaseEntry::NameWidth);
    put(CustomerDbaseEntry::NameWidth, address, CustomerDbaseEntry::AddressWidth);
    put(CustomerDbaseEntry::NameWidth + CustomerDbaseEntry::AddressWidth, telephone,
        CustomerDbaseEntry::TelephoneWidth);
    putInt32(record + 42, recordNumber);
    record[46] = role;
    record[47] = source;
    entries.append(record, EntryLength);
}

// ---- Reading the jobs ---------------------------------------------------------

JobDigestFields digestOf(const ArchivedJobRecord& job)
{
    // The values are matched to the fields by position, and several have the same type, so a
    // changed order would still compile and would put a text in the wrong column.
    return {job.InvoiceNumber, job.CustomerName, job.CustomerAddress, job.CustomerTel1,
            job.LocationName,  job.LocationAddress, job.LocationTel1};
}

JobDigestFields digestOf(const JobRecord& job)
{
    return {job.InvoiceNumber, job.CustomerName, job.CustomerAddress, job.CustomerTel1,
            job.LocationName,  job.LocationAddress, job.LocationTel1};
}

// Files a builder opens for its own reading and closes again; those its caller had
// open stay open.
class OpenedForReading {
public:
    explicit OpenedForReading(Station& station) : station_(station) {}
    OpenedForReading(const OpenedForReading&) = delete;
    OpenedForReading& operator=(const OpenedForReading&) = delete;
    ~OpenedForReading() { closeAll(); }

    // The flag is set only after the opening has returned, so a file set that failed to open, or
    // that the caller had open already, is not closed from here.
    void archive()
    {
        if (!station_.catalogue.isOpen(wipfile::WipFileArc)) {
            station_.catalogue.OpenJobsCurrentAuxiliaryFiles();
            archive_ = true;
        }
    }
    void jobsCurrent()
    {
        if (!station_.catalogue.isOpen(wipfile::WipFile)) {
            station_.catalogue.OpenJobsCurrentFile(false);
            current_ = true;
        }
    }
    void closeAll()
    {
        // The destructor runs this too, perhaps while another exception is on its way out, and an
        // exception leaving a destructor would end the program. A FileError from closing is
        // therefore dropped here.
        try {
            if (archive_)
                station_.catalogue.CloseJobsCurrentAuxiliaryFiles();
            if (current_)
                station_.catalogue.CloseJobsCurrentFile();
        } catch (const FileError&) {
        }
        // Clearing the flags lets closeAll be called early and again by the destructor, which then
        // finds nothing to do.
        archive_ = current_ = false;
    }

private:
    Station& station_;
    bool archive_ = false;
    bool current_ = false;
};

// The gauge of a pass over `count` items: set, with pending events let run, only
// when the whole percent changes.
class PassGauge {
public:
    PassGauge(ProgressGauge* gauge, qint64 count) : gauge_(gauge), count_(count) {}
    void at(qint64 n)
    {
        // No gauge or no items means nothing to show; the test on the count also prevents a
        // division by zero.
        if (!gauge_ || count_ <= 0)
            return;
        // Multiplying before dividing keeps the fraction: item 3 of 200 gives 300 / 200, shown as
        // 1, where dividing first would give 0 until the last item.
        const int percent = int(n * 100 / count_);
        if (percent != shown_) {
            shown_ = percent;
            gauge_->setValue(percent);
        }
    }

private:
    ProgressGauge* gauge_;
    qint64 count_;
    // No percentage equals -1, so the first call reaches the gauge even when it works out at 0.
    int shown_ = -1;
};

void caption(ProgressGauge* gauge, const QString& text)
{
    if (gauge)
        gauge->setCaption(text);
}

// Adds entries with source 'A' for the archived jobs `from` to `to`. When `invoices` is given,
// each job scanned goes into it, even one that makes no entry. The sign of an invoice pointer
// tells the file: archived job 7 is stored as -7, slot 7 of the current jobs as 7.
void appendArchivedJobs(Station& station, qint64 from, qint64 to, QByteArray& entries,
                        std::vector<InvoiceIndex>* invoices, PassGauge* gauge)
{
    ScanArchivedJobs(station, from, to, [&](qint64 n, const ArchivedJobRecord& job) {
        if (gauge)
            gauge->at(n);
        const JobDigestFields fields = digestOf(job);
        AppendJobEntries(entries, station.HvcAbbreviations, fields, qint32(n), 'A', LocationEntryRule::GridReference);
        if (invoices)
            invoices->push_back({fields.InvoiceNumber, -qint32(n)});
    });
}

// Every slot of the open JobsCurrent, in slot order.
template <typename Use>
void walkSlots(const Catalogue& files, Use use)
{
    for (BlockScan scan(files, wipfile::WipFile); scan.next();)
        use(scan.recordNumber(), JobRecord::fromRecord(scan.recordBytes()));
}

// Reads the advisories in file order and leaves the file open or closed as it was found. The
// numbers stored in the entries are the record numbers in that file.
void appendAdvisories(Station& station, QByteArray& entries)
{
    Catalogue& files = station.catalogue;
    const bool opened = !files.isOpen(blacklist::FileNumber);
    if (opened)
        files.OpenBlackListFile();
    // The file is closed by hand on both ways out, and the failure is then passed on to the
    // builder, which reports it.
    try {
        for (BlockScan scan(files, blacklist::FileNumber); scan.next();)
            AppendAdvisoryEntry(entries, BlackListRecord::fromRecord(scan.recordBytes()), qint32(scan.recordNumber()));
    } catch (...) {
        if (opened)
            files.close(blacklist::FileNumber);
        throw;
    }
    if (opened)
        files.close(blacklist::FileNumber);
}

// Lists the invoice of each archived job first and then of each current slot. BuildInvoiceIndex
// breaks ties by place in this list, so where an invoice number occurs in both files the archived
// record comes first. Both files must be open and archiveGauge must not be null. beforeSlots runs
// between the two passes, where the caller can change the caption.
std::vector<InvoiceIndex> invoicesOfJobs(Station& station, qint64 archived, PassGauge* archiveGauge,
                                         const std::function<void(qint64)>& beforeSlots)
{
    std::vector<InvoiceIndex> invoices;
    ScanArchivedJobs(station, 1, archived, [&](qint64 n, const ArchivedJobRecord& job) {
        archiveGauge->at(n);
        invoices.push_back({job.InvoiceNumber, -qint32(n)});
    });
    const qint64 slotCount = JobRecordCount(station.catalogue);
    if (beforeSlots)
        beforeSlots(slotCount);
    PassGauge gauge(station.env.progress, slotCount);
    walkSlots(station.catalogue, [&](qint64 slot, const JobRecord& job) {
        gauge.at(slot);
        invoices.push_back({job.InvoiceNumber, qint32(slot)});
    });
    return invoices;
}

// ---- Putting the files in place -----------------------------------------------

QString stampPath(const Station& station)
{
    return resolveCaseInsensitive(station.folders.NetDataFolder + QStringLiteral("DtLstIndxd"));
}

// One file to be installed: where it belongs and its complete new bytes, held in memory until
// installFiles writes them.
struct BuiltFile {
    QString livePath;
    QByteArray content;
};

// Writes each file's content as a working file in the local data folder and puts
// them in place over the live files as one set (CopySet: temporaries beside the live
// files, renamed only when every one arrived). This station's customer-database
// files are closed meanwhile and open again afterwards, whatever happens.
void installFiles(Station& station, const QList<BuiltFile>& files, const InstallHook& beforeInstall)
{
    // Holds the working files written so far. When a later one cannot be written, removeWorking
    // deletes just those already listed.
    QList<CopyItem> items;
    const auto removeWorking = [&items] {
        for (const CopyItem& item : items)
            QFile::remove(item.source);
    };
    try {
        for (const BuiltFile& file : files) {
            // The working file bears the live file's name with ".Bld" added, in the local folder,
            // so a failure while writing it touches no live file.
            const QString working = station.folders.LocalDataFolder + QFileInfo(file.livePath).fileName() +
                                    QStringLiteral(".Bld");
            writeFileAtomically(working, file.content);
            const QString live = resolveCaseInsensitive(file.livePath);
            items.append({working, live, live});
        }
    } catch (...) {
        removeWorking();
        throw;
    }
    Catalogue& catalogue = station.catalogue;
    // Reopening sits in a destructor so that a normal return and a failed CopySet both pass
    // through it. In either case the working files are removed first and the database is opened
    // after that.
    struct Reopen {
        Catalogue& catalogue;
        ~Reopen() { catalogue.OpenCstmrDbaseFiles(); }
    };
    // The station's own handles must be released before the live files are replaced, and the guard
    // is set up only once closing has succeeded.
    catalogue.CloseCstmrDbaseFiles();
    Reopen reopen{catalogue};
    try {
        CopySet(station, items, beforeInstall);
    } catch (...) {
        removeWorking();
        throw;
    }
    removeWorking();
}

// Called after installFiles has returned, so a failed installation leaves the earlier stamp as it
// was.
void writeStamp(Station& station)
{
    WriteIndexStamp(stampPath(station), station.env.clock->now());
}

} // namespace

// ---- Entries ---------------------------------------------------------------------

bool HoldsGridReference(const QString& address)
{
    // The bracket counts only from the fifth character on: "Oak [12B]" has it at index 4 and
    // qualifies, while "[12B] Oak" does not. An address too short to reach that place gives false.
    return address.indexOf(QLatin1Char('['), 4) >= 0;
}

// The comma counts from index 2: "Al,B" qualifies and "A,B" does not.
bool HoldsCommaFromThird(const QString& name)
{
    return name.indexOf(QLatin1Char(','), 2) >= 0;
}

// Returns how many entries were added, from 0 to 2. The customer and the location are judged
// apart, so a high volume client's job may still give a location entry. Both entries carry the
// same record number and differ in role, 'C' or 'L'.
int AppendJobEntries(QByteArray& entries, const HvcAbbreviationTable& clients, const JobDigestFields& job,
                     qint32 recordNumber, char source, LocationEntryRule rule)
{
    const bool current = source == 'C';
    // Only current jobs have their telephone numbers trimmed; an archived one goes in with its
    // leading blanks. Sorting ignores those blanks, but the stored bytes differ.
    const auto telephone = [current](const QString& text) { return current ? TrimBlanks(text) : text; };
    int made = 0;
    if (!TrimBlanks(job.CustomerName).isEmpty() && !IsHighVolumeClient(clients, job.CustomerName)) {
        appendEntry(entries, job.CustomerName, job.CustomerAddress, telephone(job.CustomerTel1), recordNumber, 'C',
                    source);
        ++made;
    }
    // A grid reference in the address is required under either rule. The stricter rule also wants
    // a comma in the location's name.
    const bool location = HoldsGridReference(job.LocationAddress) &&
                          (rule == LocationEntryRule::GridReference || HoldsCommaFromThird(job.LocationName));
    if (location) {
        appendEntry(entries, job.LocationName, job.LocationAddress, telephone(job.LocationTel1), recordNumber, 'L',
                    source);
        ++made;
    }
    return made;
}

// Role 'X' and source 'B' set an advisory apart from the job entries, and the update after
// archiving therefore does not take it for an archived one.
void AppendAdvisoryEntry(QByteArray& entries, const BlackListRecord& advisory, qint32 number)
{
    appendEntry(entries, advisory.Nm, advisory.Addrs, advisory.Tel1, number, 'X', 'B');
}

// ---- Indexes ---------------------------------------------------------------------

int CompareStoredIndexKeys(const QByteArray& a, const QByteArray& b)
{
    // Takes the key bytes alone, without the pointer, and at most KeyWidth of them. Blanks at
    // either end do not count, so "SMITH" and " SMITH " compare as 0.
    const OrderedKey x = orderedKeyOf(a.constData(), int(a.size()));
    const OrderedKey y = orderedKeyOf(b.constData(), int(b.size()));
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Gives one record to each entry, including entries whose field is blank; those sort into the
// tail. Duplicate keys are all kept.
QByteArray BuildCustomerIndex(const QByteArray& entries, int indexFileNumber)
{
    const std::vector<KeyedRecord> keys = sortedEntryKeys(entries, 1, indexFileNumber);
    QByteArray index(qsizetype(keys.size()) * CustomerIndexEntry::Length, Qt::Uninitialized);
    char* out = index.data();
    for (const KeyedRecord& k : keys) {
        // Entry numbers start at 1 and bytes at 0: entry 3 begins at byte 2 * 48 = 96.
        writeIndexRecord(out, entries.constData() + qint64(k.order - 1) * EntryLength, indexFileNumber, k.order);
        out += CustomerIndexEntry::Length;
    }
    return index;
}

// Sorts by the digits as text but stores the number itself in binary, followed by the pointer. A
// repeated invoice number keeps one record for each job.
QByteArray BuildInvoiceIndex(const std::vector<InvoiceIndex>& jobs)
{
    std::vector<KeyedRecord> keys;
    keys.reserve(jobs.size());
    // Here the order is the 0-based place in `jobs`, unlike the 1-based entry numbers of the
    // customer indexes. The whole-field key stays empty, so equal numbers fall through to that
    // place.
    for (size_t i = 0; i < jobs.size(); ++i)
        keys.push_back({orderedKeyOfInvoice(jobs[i].InvoiceNumber), {}, qint32(i)});
    std::sort(keys.begin(), keys.end());
    QByteArray index(qsizetype(keys.size()) * InvoiceIndex::Length, '\0');
    char* out = index.data();
    for (const KeyedRecord& k : keys) {
        putInt32(out, jobs[size_t(k.order)].InvoiceNumber);
        putInt32(out + 4, jobs[size_t(k.order)].Pointer);
        out += InvoiceIndex::Length;
    }
    return index;
}

// Merges two sorted runs in one pass instead of sorting everything again. The old index must be in
// index order and entries 1 to q must be unchanged. With q 100, an old index of 130 records and
// 135 entries now, the 30 old records pointing past 100 are dropped and 35 new ones are merged in,
// which gives 135.
QByteArray MergeIntoCustomerIndex(const QByteArray& oldIndex, const QByteArray& entries, qint64 q,
                                  int indexFileNumber)
{
    const std::vector<KeyedRecord> fresh = sortedEntryKeys(entries, q + 1, indexFileNumber);
    const qint64 total = entries.size() / EntryLength;
    QByteArray index(qsizetype(total) * CustomerIndexEntry::Length, Qt::Uninitialized);
    char* out = index.data();
    char* const end = out + index.size();
    const char* old = oldIndex.constData();
    // The end is rounded down to whole records, so an incomplete last record is not read.
    const char* const oldEnd = old + (oldIndex.size() / CustomerIndexEntry::Length) * CustomerIndexEntry::Length;
    // The old records kept: those naming entries 1 to q, all of which are unchanged.
    const auto nextOld = [&]() {
        while (old < oldEnd) {
            const qint32 pointer = qFromLittleEndian<qint32>(old + KeyWidth);
            if (pointer >= 1 && pointer <= q)
                return;
            old += CustomerIndexEntry::Length;
        }
    };
    nextOld();
    auto next = fresh.begin();
    // The old record's key is kept between rounds, since several new records may go in before it.
    // It is worked out again only after that old record has been taken.
    OrderedKey oldKey{};
    bool oldKeyRead = false;
    // The bound on `out` matters when an old index names a kept entry twice: there would then be
    // more records than entries, and copying them all would run past the buffer.
    while (out < end && (old < oldEnd || next != fresh.end())) {
        if (old < oldEnd && !oldKeyRead) {
            oldKey = orderedKeyOf(old, KeyWidth);
            oldKeyRead = true;
        }
        // The comparison is strict, so on equal keys the old record goes first; its entry number
        // is the lower one. Only the 12-character key is compared, because an old index record
        // holds no more of the field.
        const bool takeNew = next != fresh.end() && (old >= oldEnd || next->key < oldKey);
        if (takeNew) {
            writeIndexRecord(out, entries.constData() + qint64(next->order - 1) * EntryLength, indexFileNumber,
                             next->order);
            ++next;
        } else {
            std::memcpy(out, old, CustomerIndexEntry::Length);
            old += CustomerIndexEntry::Length;
            oldKeyRead = false;
            nextOld();
        }
        out += CustomerIndexEntry::Length;
    }
    // An old index that named fewer of the kept entries than there are leaves no
    // record unwritten: the index holds exactly the records written.
    index.truncate(out - index.constData());
    return index;
}

// ---- The builders ----------------------------------------------------------------

namespace {

// The order name, address, telephone is relied on by position: in the arrays of finished indexes,
// in the update's labels, and in the set read from disk, where the indexes follow the entries.
const std::array<int, 3> CustomerIndexes = {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx, cstmrdbs::CmbTlNdx};

struct IndexCaptions {
    const char* loading;
    const char* sorting;
    const char* writing;
};

// An index number that is none of the three customer indexes gets the invoice captions; the
// builders pass InvNdx for that case.
IndexCaptions captionsOf(int indexFileNumber)
{
    switch (indexFileNumber) {
    case cstmrdbs::CmbNmNdx:
        return {"Loading Names, while pre-sorting", "Name", "Writing sorted Names into the NameIndex"};
    case cstmrdbs::CmbAdNdx:
        return {"Loading Addresses, while pre-sorting", "Address", "Writing sorted Addresses into the AddressIndex"};
    case cstmrdbs::CmbTlNdx:
        return {"Loading Tel #s, while pre-sorting", "Tel #", "Writing sorted Tel #s into the Tel #Index"};
    default:
        return {"Loading Invoice #s, while pre-sorting", "Invoice #",
                "Writing sorted Invoice #s into the Invoice # Index"};
    }
}

// The captions of one index's stages around the work of making it.
template <typename Make>
QByteArray withIndexCaptions(ProgressGauge* gauge, int indexFileNumber, Make make)
{
    const IndexCaptions c = captionsOf(indexFileNumber);
    caption(gauge, QString::fromLatin1(c.loading));
    caption(gauge, QString::fromLatin1(c.sorting) + QStringLiteral(" Sorting is 0 % done."));
    // The work inside reports no progress of its own, so the 0 % caption stands until it returns.
    QByteArray made = make();
    caption(gauge, QString::fromLatin1(c.sorting) + QStringLiteral(" Sorting is 100 % done."));
    caption(gauge, QString::fromLatin1(c.writing));
    if (gauge)
        gauge->setValue(100);
    return made;
}

// The five byte arrays have the same type and are told apart by position alone, so two swapped
// arguments would compile and put one index under another's name. The entries come first as an
// argument but fourth in the list.
QList<BuiltFile> fiveFiles(const Station& station, QByteArray entries, QByteArray names, QByteArray addresses,
                           QByteArray telephones, QByteArray invoices)
{
    return {{station.paths.CmbNmNdxPath, std::move(names)},
            {station.paths.CmbAdNdxPath, std::move(addresses)},
            {station.paths.CmbTlNdxPath, std::move(telephones)},
            {station.paths.CstmrDbsPath, std::move(entries)},
            {station.paths.InvNdxPath, std::move(invoices)}};
}

// Rethrows the held exception to find its type, so the pointer must not be null. A FileError gives
// its own description, other standard exceptions their what() text, and anything else is reported
// as a device I/O error.
QString failureDescription(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const FileError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return errorDescription(err::DeviceIoError);
    }
}

// Hides the gauge when the work ends, however it ends.
struct GaugeShown {
    ProgressGauge* gauge;
    GaugeShown(ProgressGauge* g, const QString& title) : gauge(g)
    {
        if (gauge)
            gauge->show(title);
    }
    ~GaugeShown()
    {
        if (gauge)
            gauge->hide();
    }
};

// InvNdx over the archived jobs and the slotCount of JobsCurrent as they stand, with its
// progress window.
QByteArray buildInvNmbrIndex(Station& station)
{
    ProgressGauge* gauge = station.env.progress;
    OpenedForReading reading(station);
    reading.archive();
    reading.jobsCurrent();
    const qint64 archived = ArchivedJobCount(station.catalogue);
    GaugeShown shown(gauge,
                     QStringLiteral("Writing to new InvoiceIndex from %1 records in JobsArchived file").arg(archived));
    // This gauge and the one inside invoicesOfJobs drive the same window one after the other, each
    // running from 0 to 100 over its own file.
    PassGauge archiveGauge(gauge, archived);
    const std::vector<InvoiceIndex> invoices = invoicesOfJobs(station, archived, &archiveGauge, [gauge](qint64 slotCount) {
        caption(gauge, QStringLiteral("Writing to new InvoiceIndex from %1 records in WipCurrent").arg(slotCount));
    });
    return withIndexCaptions(gauge, cstmrdbs::InvNdx, [&] { return BuildInvoiceIndex(invoices); });
}

QString makeIndexQuestion()
{
    return QStringLiteral(
        "This procedure will make a new CustomerDbase List and its associated indexes from scratch, thus writing "
        "over any pre-existing data.  If the previous list and indexes have somehow become corrupted, this is the "
        "procedure to use.  It takes much longer, however, than a mere update process (which is performed as part "
        "of the 'Archive' routine from the JobsCurrent form).  Indeed, depending on the size of your record and "
        "computer speed, the process here may take many minutes.  Do you wish to proceed?");
}

} // namespace

// Returns false when the answer is not Yes or the build fails, and true once this station's files
// are installed and stamped. The live files are not touched while entries and indexes are being
// made. After a Yes, steps.building is called at the start and steps.built after success or a
// reported failure, but not when the program is ending.
bool MakeNewCstmrDbaseIndex(Station& station, const CstmrDbaseCopyWindows& windows, const InstallHook& beforeInstall,
                            const MakeIndexSteps& steps)
{
    DialogHost& dialogs = *station.env.dialogs;
    if (dialogs.message(makeIndexQuestion(), Buttons::YesNoCancel, Icon::None,
                        QStringLiteral("-----WARNING-----")) != Answer::Yes)
        return false;
    // Callers may leave a step empty, and calling an empty std::function would throw.
    const auto step = [](const std::function<void()>& call) {
        if (call)
            call();
    };
    step(steps.building);

    ProgressGauge* gauge = station.env.progress;
    try {
        QByteArray entries;
        std::vector<InvoiceIndex> invoices;
        QList<BuiltFile> files;
        {
            // This scope ends before the installation, so the gauge is hidden and the reading
            // files are closed by the time live files are replaced.
            OpenedForReading reading(station);
            reading.archive();
            reading.jobsCurrent();
            const qint64 archived = ArchivedJobCount(station.catalogue);
            const qint64 slotCount = JobRecordCount(station.catalogue);
            GaugeShown shown(gauge, QStringLiteral("Writing to new CstmrDbase from %1 records in JobsArchived file")
                                        .arg(archived));
            PassGauge archiveGauge(gauge, archived);
            // The archived jobs have to come first. The update after archiving keeps everything up
            // to the last 'A' entry and makes the rest anew, so a current job or advisory placed
            // among them would be kept as if it were archived.
            appendArchivedJobs(station, 1, archived, entries, &invoices, &archiveGauge);

            caption(gauge, QStringLiteral("Writing to new CstmrDbase from %1 records in WipCurrent").arg(slotCount));
            PassGauge slotGauge(gauge, slotCount);
            walkSlots(station.catalogue, [&](qint64 slot, const JobRecord& job) {
                slotGauge.at(slot);
                const JobDigestFields fields = digestOf(job);
                AppendJobEntries(entries, station.HvcAbbreviations, fields, qint32(slot), 'C',
                                 LocationEntryRule::GridReference);
                invoices.push_back({fields.InvoiceNumber, qint32(slot)});
            });
            // The jobs have all been read by now, so the files are released before the advisories
            // are read and the sorting begins.
            reading.closeAll();
            appendAdvisories(station, entries);

            QByteArray indexes[3];
            for (size_t i = 0; i < CustomerIndexes.size(); ++i)
                indexes[i] = withIndexCaptions(gauge, CustomerIndexes[i],
                                               [&] { return BuildCustomerIndex(entries, CustomerIndexes[i]); });
            // The invoices were gathered during the same two passes as the entries, so the jobs
            // need not be read a second time.
            QByteArray invoiceIndex =
                withIndexCaptions(gauge, cstmrdbs::InvNdx, [&] { return BuildInvoiceIndex(invoices); });
            files = fiveFiles(station, std::move(entries), std::move(indexes[0]), std::move(indexes[1]),
                              std::move(indexes[2]), std::move(invoiceIndex));
        }
        installFiles(station, files, beforeInstall);
        writeStamp(station);
    } catch (const ProgramEnded&) {
        // The program is on its way out, so this passes on with no message and no reopening of
        // files.
        throw;
    } catch (...) {
        step(steps.built);
        dialogs.tell(QStringLiteral("Encountered a '") + failureDescription(std::current_exception()) +
                         QStringLiteral("' while making the new CstmrDbase indexes.  Your previous CstmrDbase "
                                        "files have been left as they were."),
                     Icon::Exclamation);
        if (!station.catalogue.isOpen(cstmrdbs::CstmrDbs))
            station.catalogue.OpenCstmrDbaseFiles();
        return false;
    }
    step(steps.built);

    // The other stations are served only after this one has its new files. How that copying goes
    // does not change the result, which speaks for this station alone.
    if (station.stations.StationCount > 1) {
        QString successes;
        QString failures;
        QString errorLog;
        CopyCstmrDbaseToStations(station, successes, failures, errorLog, true, windows);
    }
    return true;
}

QString CstmrDbaseUpdateFailureText(const QString& error)
{
    return QStringLiteral("Encountered a '") + error +
           QStringLiteral("' while attempting to update your CstmrDbase indexes.  If this happens repeatedly, please "
                          "try to note the precise circumstances, and inform Harnwick.  In the meantime, in order to "
                          "bring your indexes up-to-date, we suggest you run the 'MakeNewIndex' feature as found in "
                          "the JobsArchived form (Ctrl-F7).");
}

// Brings the files up to date without reading the old archived jobs into entries again. If the
// last 'A' entry is number 100 and stands for archived job 57, entries 1 to 100 stay, jobs 58
// onward are added, and then all current jobs and advisories. errorFlag is set to true on failure
// and otherwise left alone, so the caller must clear it beforehand.
void UpdateCustomerDbaseAfterArchive(Station& station, bool& errorFlag,
                                     const std::function<void(const QString&)>& inform,
                                     const InstallHook& beforeInstall)
{
    const auto say = [&inform](const QString& text) {
        if (inform)
            inform(text);
    };
    try {
        say(QStringLiteral("Now revising the CustomerDbase and its associated Indexes."));
        station.wait.WaitTicks(1);

        Catalogue& catalogue = station.catalogue;
        // The old files as one set: a copy from another station may replace them
        // meanwhile, and entries of one set merged with indexes of another would
        // name the wrong entries.
        const QList<CstmrDbaseFileRead> old = ReadCstmrDbaseSet(station);
        const QByteArray& oldEntries = old[0].bytes;
        const qint64 e0 = oldEntries.size() / EntryLength;

        // The last archived entry: Q its position, R the last archived job represented.
        qint64 q = 0;
        qint32 r = 0;
        // Searches backwards because the archived entries are at the front, with the current jobs
        // and advisories behind them. When there is no archived entry, q and r stay 0 and
        // everything is made from job 1.
        for (qint64 k = e0; k >= 1; --k) {
            const char* entry = oldEntries.constData() + (k - 1) * EntryLength;
            if (entry[EntryLength - 1] == 'A') {
                q = k;
                // This is the last archived job that made an entry, not the last one read. A later
                // job that made none is looked at again at each update and does no harm, having
                // nothing to duplicate.
                r = qFromLittleEndian<qint32>(entry + 42);
                break;
            }
        }

        // Entries of current jobs and advisories are dropped, since their records may have changed
        // since the last run. The kept ones hold their positions, which is why the old index
        // pointers up to q still fit.
        QByteArray entries = oldEntries.left(q * EntryLength);
        {
            OpenedForReading reading(station);
            reading.archive();
            const qint64 archived = ArchivedJobCount(catalogue);
            // No invoices are gathered here because this pass starts after job r, and the invoice
            // index needs them all.
            appendArchivedJobs(station, qint64(r) + 1, archived, entries, nullptr, nullptr);
            reading.jobsCurrent();
            walkSlots(catalogue, [&](qint64 slot, const JobRecord& job) {
                // Current jobs are held to the stricter rule here: a location also needs the comma
                // in its name, which the archived jobs above do not.
                AppendJobEntries(entries, station.HvcAbbreviations, digestOf(job), qint32(slot), 'C',
                                 LocationEntryRule::GridReferenceAndComma);
            });
        }
        appendAdvisories(station, entries);

        // Counts the entries that follow the kept ones. With none, the update ends before anything
        // is merged, installed or stamped.
        const qint64 n = entries.size() / EntryLength - q;
        if (n == 0)
            return;

        QByteArray merged[3];
        const char* labels[3] = {"Updating the 'Name' Index", "Updating the 'Address' Index",
                                 "Updating the 'Telephone #' Index"};
        for (size_t i = 0; i < CustomerIndexes.size(); ++i) {
            say(QString::fromLatin1(labels[i]));
            // Element 0 of the old set holds the entries, so index i is found at i + 1. The
            // entries must stay whole until all three merges are done; they are moved away only at
            // the installation.
            merged[i] = MergeIntoCustomerIndex(old[qsizetype(i) + 1].bytes, entries, q, CustomerIndexes[i]);
        }
        say(QStringLiteral("Updating the 'Invoice #' Index"));
        // The invoice index is made anew from all jobs, not merged. It opens the job files for
        // itself, as those opened above were closed at the end of their block.
        const QByteArray invoiceIndex = buildInvNmbrIndex(station);
        installFiles(station,
                     fiveFiles(station, std::move(entries), std::move(merged[0]), std::move(merged[1]),
                               std::move(merged[2]), std::move(invoiceIndex)),
                     beforeInstall);
        writeStamp(station);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        // The failure ends here: the caller learns of it through the flag and the user through the
        // message, and only the ending of the program is passed on.
        errorFlag = true;
        station.env.dialogs->tell(CstmrDbaseUpdateFailureText(failureDescription(std::current_exception())));
        if (!station.catalogue.isOpen(cstmrdbs::CstmrDbs))
            station.catalogue.OpenCstmrDbaseFiles();
    }
}

// Replaces the invoice index alone. The entries, the customer indexes and the stamp stay as they
// are, and a failure goes to the caller without a message from here.
void UpdateInvNmbrIndex(Station& station)
{
    installFiles(station, {{station.paths.InvNdxPath, buildInvNmbrIndex(station)}}, {});
}

} // namespace wf
