#pragma once

#include "core/openforscope.h"
#include "core/records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <array>
#include <optional>

namespace wf {

class Station;

// The funds journal FndsJrnl: one 48-byte record per receipt, deposit, refund, move of
// an application or write-off, only ever appended (a deletion rewrites the kind).
namespace fundsjournal {
constexpr int FndsJrnl = 36;  // the catalogue's number of the shared journal
} // namespace fundsjournal

// FndsJrnl open for one piece of work, shared (a writer holds the write section), and
// closed however it ends unless it was open before.
class FundsJournalOpen : public OpenForScope {
public:
    explicit FundsJournalOpen(Catalogue& files)
        : OpenForScope(files, fundsjournal::FndsJrnl, [&files] { files.OpenFundsJournalFiles(false); },
                       [&files] { files.CloseFundsJournalFiles(); })
    {
    }
};

// The kind letters of an entry, stored in either case.
enum class FundsKind : char {
    Check = 'K',
    Cash = 'C',
    Bankcard = 'B',
    ChecksDeposited = 'D',
    BankcardsTransmitted = 'T',
    CashFiled = 'F',
    Refund = 'R',
    MovedFrom = 'O',
    MovedTo = 'I',
    Uncollectible = 'U',
    Missing = 'M',
    Deleted = 'X',
};

namespace fundsjournal {
// The kind letter of each stored byte, upper and lower case alike (0: none).
inline constexpr std::array<char, 256> KindOfByte = [] {
    std::array<char, 256> table{};
    for (const char k : {'K', 'C', 'B', 'D', 'T', 'F', 'R', 'O', 'I', 'U', 'M', 'X'}) {
        table[static_cast<unsigned char>(k)] = k;
        table[static_cast<unsigned char>(k - 'A' + 'a')] = k;
    }
    return table;
}();
// The kind a stored byte stands for, in either case; nothing for any other byte.
inline std::optional<FundsKind> kindOfByte(char letter)
{
    const char kind = KindOfByte[static_cast<unsigned char>(letter)];
    return kind ? std::optional<FundsKind>(FundsKind(kind)) : std::nullopt;
}
} // namespace fundsjournal

// One entry: when it was made (a stored date value), the invoice (or deposit number),
// the payer's name (or the count of items deposited), the kind letter, the check
// number of a check, the signed amount and the day it was checked off (0 while open).
struct FundsJournalEntry {
    static constexpr int Length = 48;
    static constexpr int NameWidth = 15;

    double DateIn = 0;
    qint32 InvNmbr = 0;
    QString Name;
    QString Kind;
    qint32 CheckNumber = 0;
    Currency Amount;
    double DateOut = 0;

    QByteArray toRecord() const;
    // Reads a record of at least Length bytes; throws FileError 62 on a short one.
    static FundsJournalEntry fromRecord(const QByteArray& record);

    // InvNmbr and the kind of a whole stored record, read in place (what the scans of
    // the whole journal look at before they decode an entry).
    static constexpr int InvNmbrAt = 8;
    static constexpr int KindAt = 27;
    static constexpr int DateOutAt = 40;
    static qint32 invoiceOf(QByteArrayView record);
    // Defined here, as the scans ask them of every record.
    static std::optional<FundsKind> kindOf(QByteArrayView record)
    {
        return fundsjournal::kindOfByte(record.at(KindAt));
    }
    // DateOut of a whole stored record, read in place.
    static double dateOutOf(QByteArrayView record) { return qFromLittleEndian<double>(record.data() + DateOutAt); }
};

// The kind a letter stands for in either case; nothing for any other text.
std::optional<FundsKind> FundsKindOf(const QString& letter);

// Whether the entry's kind is the letter's, letter case ignored.
bool IsFundsKind(const FundsJournalEntry& entry, FundsKind kind);

// "Cash" for C, "Check" for K, "Bankcard" for B (either case), else an empty text.
QString DescribePaymentKind(const QString& letter);

// Appends the entry after the last whole record of FndsJrnl (a torn tail is written
// over), holding the journal locked against the other stations from the count to the
// write; returns its record number. Throws FileError.
qint64 AppendFundsJournalEntry(Station& station, const FundsJournalEntry& entry);

// The number of whole records of FndsJrnl. Throws FileError.
qint64 FundsJournalCount(Station& station);

// The entry at a record number (a blank entry past the end). Throws FileError.
FundsJournalEntry ReadFundsJournalEntry(Station& station, qint64 recordNumber);

// The journal's last whole record with its number, read without the write section
// (record 0 and a blank entry for an empty journal). Throws FileError.
struct NumberedFundsJournalEntry {
    qint64 recordNumber = 0;
    FundsJournalEntry entry;
};
NumberedFundsJournalEntry ReadLastFundsJournalEntry(Station& station);

// A money application moved from one invoice to another: an "O" entry taking the
// amount off the first invoice and an "I" entry putting it on the other, both made at
// the same moment with the same name, check number 0 and open.
struct MoneyApplicationTransfer {
    FundsJournalEntry out;
    FundsJournalEntry in;
};
MoneyApplicationTransfer MakeMoneyApplicationTransfer(double dateIn, qint32 fromInvoice, qint32 toInvoice,
                                                      const QString& name, Currency amount);

// Appends both entries of a transfer one after the other in one write, within one
// hold of the journal's write section, so no other station's entry comes between
// them and no stop leaves one without the other; returns
// the record number of the "O" entry. Throws FileError.
qint64 AppendMoneyApplicationTransfer(Station& station, const MoneyApplicationTransfer& transfer);

// ---- The partition log FndsLog ---------------------------------------------------------

// A counter of FndsLog kept as a 2-byte tag and a 2-byte value: tag 2 holds the value,
// tag 0 a counter never set (which counts 0, its value bytes meaning nothing). Both are
// kept as read, so a log read and written back unchanged is the same bytes.
struct TaggedCount {
    static constexpr qint16 Unset = 0;
    static constexpr qint16 Set = 2;
    // The value stored for a count the two bytes cannot hold.
    static constexpr qint16 Unknown = -1;

    qint16 tag = Unset;
    qint16 value = 0;

    // The count, or -1 when it is not known (a count past 32767, a tag of neither kind):
    // a view that needs it counts the entries before the partition itself.
    qint32 count() const;
    // Stores the count, -1 for one past 32767 or one already unknown.
    void setCount(qint64 count);
    bool operator==(const TaggedCount&) const = default;
};

// FndsLog, 11 records of 4 bytes: the first record of the journal's current area and the
// number of entries of each kind before it.
struct FundsPartitionLog {
    static constexpr int Length = 44;

    qint32 CurrentAreaPartition = 0;  // as stored; partition() is the record it names
    TaggedCount ChecksCnt;            // K
    TaggedCount DpstdCnt;             // D
    TaggedCount BnkcrdCnt;            // B
    TaggedCount TrnsmttdCnt;          // T
    TaggedCount CashCnt;              // C
    qint32 FiledCnt = 0;              // F
    TaggedCount RefundCnt;            // R
    TaggedCount MovedFromCnt;         // O
    qint32 MovedToCnt = 0;            // I
    qint32 WrittenOffCnt = 0;         // U and M

    // The first record of the current area: at least 1 (a new log's 0 is 1).
    qint32 partition() const { return CurrentAreaPartition < 1 ? 1 : CurrentAreaPartition; }

    QByteArray toRecord() const;
    // Reads the log's bytes; the records a short file lacks read as 0, as reads past the
    // end of a random-access file give them.
    static FundsPartitionLog fromRecord(const QByteArray& stored);
};

} // namespace wf
