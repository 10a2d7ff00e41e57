/*
 * Answers questions about the funds journal by scanning its records through the station's
 * catalogue, and reads and replaces the partition log as a plain file. Each journal query holds a
 * FundsJournalOpen while it scans and tests raw record bytes first, so a whole entry is decoded
 * only where its amount and name are needed. The log's writer takes no lock itself but demands
 * that the caller already holds the journal's write section.
 */
#include "journals/fundsjournal.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/station.h"

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <limits>
#include <stdexcept>

namespace wf {

namespace {

const QString JournalName = QStringLiteral("FndsJrnl");
const QString LogName = QStringLiteral("FndsLog");

} // namespace

QString FundsKindText(const QString& kind, qint32 checkNumber)
{
    // Tested in this order, as every view of the window has always tested them.
    static const struct {
        FundsKind kind;
        const char* text;
    } texts[] = {{FundsKind::Deleted, "Delete"},
                 {FundsKind::Uncollectible, "Uncollectible"},
                 {FundsKind::Missing, "Missing"},
                 {FundsKind::Check, nullptr},
                 {FundsKind::Cash, nullptr},
                 {FundsKind::Bankcard, nullptr},
                 {FundsKind::ChecksDeposited, "checks deposited"},
                 {FundsKind::BankcardsTransmitted, "bnkcrds trnsmttd"},
                 {FundsKind::CashFiled, "cash items filed"},
                 {FundsKind::Refund, "Refund given"},
                 {FundsKind::MovedFrom, "MoveAppFrom"},
                 {FundsKind::MovedTo, "MoveAppTo"}};
    // An unknown letter gives no value, which equals none of the table's kinds, so the loop runs
    // out and the text is empty.
    const std::optional<FundsKind> found = FundsKindOf(kind);
    for (const auto& t : texts) {
        if (found != t.kind)
            continue;
        if (t.text)
            return QString::fromLatin1(t.text);
        const QString payment = DescribePaymentKind(kind);
        return t.kind == FundsKind::Check ? payment + QStringLiteral(" # ") + QString::number(checkNumber) : payment;
    }
    return {};
}

InvoiceFunds SumFundsForInvoice(Station& station, qint32 invoiceNumber, qint64 newest)
{
    Catalogue& files = station.catalogue;
    FundsJournalOpen open(files);
    InvoiceFunds funds;
    const qint64 count = files.recordCount(fundsjournal::FndsJrnl);
    if (count == 0)
        return funds;
    // Both ends of the range are read, hence one record more than `newest`: with 500 records and a
    // `newest` of 100 the scan covers 400 to 500. A negative value counts as 0 and leaves just the
    // last record.
    const qint64 low = std::max<qint64>(1, count - std::max<qint64>(0, newest));
    for (NewestFirstScan scan(files, fundsjournal::FndsJrnl, low, count); scan.next();) {
        const QByteArrayView r = scan.record();
        if (FundsJournalEntry::invoiceOf(r) != invoiceNumber || FundsJournalEntry::kindOf(r) == FundsKind::Deleted)
            continue;
        const FundsJournalEntry entry = FundsJournalEntry::fromRecord(scan.recordBytes());
        if (__builtin_add_overflow(funds.total.units, entry.Amount.units, &funds.total.units))
            throw FileError(err::Overflow, JournalName);
        // Overwritten at each match; as the scan runs backwards, the oldest entry's name is the
        // one that stays.
        funds.name = entry.Name.trimmed();
    }
    return funds;
}

InvoiceFunds SumFundsForInvoice(Station& station, const QString& invoiceNumber, qint64 newest)
{
    const QString digits = invoiceNumber.trimmed();
    bool number = !digits.isEmpty();
    // toLongLong would also take a sign, so each character is checked first: "00123" becomes 123,
    // while "-5" matches nothing.
    for (const QChar c : digits)
        number = number && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qint64 value = number ? digits.toLongLong(&number) : 0;
    // Must come before the narrowing below, which could otherwise turn 4294967297 into invoice 1.
    if (!number || value > std::numeric_limits<qint32>::max())
        return {};
    return SumFundsForInvoice(station, qint32(value), newest);
}

qint32 NextDepositNumber(Station& station, FundsKind kind)
{
    Catalogue& files = station.catalogue;
    FundsJournalOpen open(files);
    for (NewestFirstScan scan(files, fundsjournal::FndsJrnl); scan.next();) {
        if (FundsJournalEntry::kindOf(scan.record()) != kind)
            continue;
        // A deposit entry carries its own number in the invoice field: after a newest one of 41
        // the answer is 42. Nothing reserves that number, so it holds only until another entry of
        // the kind is added.
        const qint32 last = FundsJournalEntry::invoiceOf(scan.record());
        if (last == std::numeric_limits<qint32>::max())
            throw FileError(err::Overflow, JournalName);
        return last + 1;
    }
    return 1;
}

FundsPartitionLog ReadFundsPartitionLog(Station& station)
{
    const QByteArray path = QFile::encodeName(station.paths.FndsLogPath);
    // Opened for reading and writing, as the log always was, so a missing log is made
    // empty; read only where the folder allows no more. Never waits on anything but a
    // regular file.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            return {};  // a log that cannot be made here reads as a new one
    }
    if (fd < 0)
        throw FileError(errorNumberFromErrno(errno), LogName);
    const auto close = qScopeGuard([fd] { ::close(fd); });
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw FileError(errorNumberFromErrno(errno), LogName);
    // A directory or a pipe can get past the opens above, so the type is checked before a byte is
    // read.
    if (!S_ISREG(st.st_mode))
        throw FileError(err::PathFileAccessError, LogName);
    QByteArray bytes(FundsPartitionLog::Length, '\0');
    qsizetype got = 0;
    // pread may return fewer bytes than asked or be interrupted, so it is repeated until the
    // record is full or the file ends.
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(errorNumberFromErrno(errno), LogName);
        if (n == 0)
            break;
        got += n;
    }
    // Cut to what was read, so that the decoder can tell a short or empty log by its length.
    bytes.truncate(got);
    return FundsPartitionLog::fromRecord(bytes);
}

void WriteFundsPartitionLog(Station& station, const ExclusiveWriteSection& fundsJournal, const FundsPartitionLog& log)
{
    if (!fundsJournal.held() || fundsJournal.path() != station.paths.FndsJrnlPath)
        throw std::logic_error("FndsLog is written only under FndsJrnl's write section");
    replaceFileAtomically(station, station.paths.FndsLogPath, log.toRecord());
}

qint64 CountFundsEntriesBefore(Station& station, qint64 partition, const QList<FundsKind>& kinds)
{
    Catalogue& files = station.catalogue;
    FundsJournalOpen open(files);
    // The record at `partition` itself is left out: partition 101 counts records 1 to 100, or 1 to
    // 80 when the journal holds 80, and partition 1 counts none.
    const qint64 last = std::min(partition - 1, files.recordCount(fundsjournal::FndsJrnl));
    qint64 counted = 0;
    if (last < 1)
        return counted;
    for (BlockScan scan(files, fundsjournal::FndsJrnl, 1, last); scan.next();) {
        const std::optional<FundsKind> kind = FundsJournalEntry::kindOf(scan.record());
        // A kind listed twice would be counted twice, so the list must hold no repeats.
        for (const FundsKind k : kinds)
            counted += kind == k ? 1 : 0;
    }
    return counted;
}

} // namespace wf
