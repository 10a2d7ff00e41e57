/*
 * Turns records of the applications journal and of account files into text at print columns, and
 * searches the journal from its newest record back. A line and its head take their columns from
 * the same table, picked by one account flag, so headings and values stay lined up. A search
 * target is parsed once, when constructed, into the forms it could take in a record; the page scan
 * tests each record's stored bytes against them and builds a full record only for a match. A page
 * that ends before record 1 gives the record number to pass as the next start.
 */
#include "journals/applicationsview.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/format.h"
#include "core/numbers.h"
#include "platform/cp1252.h"

#include <cstring>
#include <limits>
#include <span>

namespace wf {

namespace {

QString money(float amount) { return FormatNumber(double(amount), QStringLiteral("Currency")); }

// Takes the ASCII digits alone, not those of other scripts, and refuses an empty text; a target of
// a single minus sign is turned down that way.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

qint32 ApplicationsPageCount(qint64 records) { return DivideRoundingUp(double(records), ApplicationsPageRecords); }

std::pair<qint64, qint64> ApplicationsPageRecordsOf(qint32 page, qint64 records)
{
    // Pages count from 1: page 3 of 95 records starts at 40 * 2 + 1 = 81 and ends at min(120, 95)
    // = 95. Page 1 of no records gives {1, 0}, a last record below the first.
    const qint64 first = qint64(ApplicationsPageRecords) * (page - 1) + 1;
    return {first, std::min<qint64>(qint64(ApplicationsPageRecords) * page, records)};
}

QString ApplicationsJournalHead()
{
    return QStringLiteral("Date    Payer'sName         ChkNmbr     ChkAmnt         InvNmbr    BalDue          "
                          "AppldFrmChk     ActlCrdtd    To/From-EDA");
}

QString EdaAccountHead()
{
    return QStringLiteral("Date    Payer'sName    ChkNmbr     ChkAmnt         InvNmbr    BalDue          "
                          "AppldFrmChk    ActlCrdtd    To/From-EDA   RnngBal");
}

namespace {

// The print columns of a line's fields, from the date on: the journal's, and an account's
// (whose last two are the amount to or from the account and the running balance).
constexpr int JournalColumns[] = {1, 12, 28, 40, 53, 64, 80, 92, 104};
// One entry a field, ten here against the journal's nine. ApplicationLine indexes these tables by
// field, so a field added there needs its column here.
constexpr int AccountColumns[] = {1, 12, 24, 36, 50, 60, 76, 88, 100, 112};

std::span<const int> columnsOf(bool account)
{
    return account ? std::span<const int>(AccountColumns) : std::span<const int>(JournalColumns);
}

} // namespace

QList<std::pair<int, QString>> ApplicationsHeadColumns(bool account)
{
    // Splitting at blanks gives one heading a field only because no heading has a blank inside it;
    // one that did would push all later headings a column on.
    const QStringList headings =
        (account ? EdaAccountHead() : ApplicationsJournalHead()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const std::span<const int> columns = columnsOf(account);
    QList<std::pair<int, QString>> head;
    for (qsizetype i = 0; i < headings.size() && i < qsizetype(columns.size()); ++i)
        head << std::pair{columns[i], headings[i]};
    return head;
}

QString ApplicationsJournalDashes() { return QString(170, QLatin1Char('-')); }
QString EdaAccountDashes() { return QString(180, QLatin1Char('-')); }

QList<std::pair<int, QString>> ApplicationLine(const ApplicationRecord& r, bool account)
{
    // Check number 0 prints as blank, but its empty text stays in the list so that the fields
    // after it keep their columns.
    const QString check = r.ChkNmbr == 0 ? QString() : QString::number(r.ChkNmbr);
    QStringList texts{FormatDate(r.AppDate, QStringLiteral("mm/dd/yy")),
                      r.PayerName.leftJustified(ApplicationRecord::PayerWidth, QLatin1Char(' '), true),
                      check,
                      money(r.ChkAmnt),
                      FormatNumber(r.InvNmbr, QStringLiteral("00000")),
                      money(r.BalDue),
                      money(r.AppldFrmChk),
                      money(r.ActlCrdtd)};
    if (!account) {
        texts << money(r.ToFromEDA);
    } else {
        // An account's line works the amount out from the two before it rather than taking
        // ToFromEDA: 100 applied and 75 credited show 25.
        const double toEda = double(r.AppldFrmChk) - double(r.ActlCrdtd);
        texts << FormatNumber(toEda, QStringLiteral("Currency")) << money(r.RnngBal());
    }
    const std::span<const int> columns = columnsOf(account);
    QList<std::pair<int, QString>> line;
    for (qsizetype i = 0; i < texts.size(); ++i)
        line << std::pair{columns[i], texts[i]};
    return line;
}

QString PlainApplicationAmount(float amount)
{
    QString text;
    // Stops at the first count of decimals whose text reads back as the same Single: .25 fails
    // with none and with one, and passes with two. If none of the ten tries does, the text with
    // nine decimals stays.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        text = QString::number(double(amount), 'f', decimals);
        if (float(text.toDouble()) == amount)
            break;
    }
    // Zeros are cut only behind a point, so that 100 keeps its own.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // The test includes the point, so a plain 0 keeps its digit; -0.25 loses the zero behind its
    // sign and becomes -.25.
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

ApplicationSearchTarget::ApplicationSearchTarget(const QString& target)
    : text_(target)
{
    // An empty target leaves every form unset, and matches() is then false for all records.
    if (target.isEmpty())
        return;
    // A name holds only what CP1252 can store: a target with any other character
    // matches no name.
    const QByteArray bytes = toCp1252(target);
    // A character that CP1252 lacks does not survive the way there and back. The length limit
    // keeps the comparison in matches() inside the name field.
    if (fromCp1252(bytes) == target && bytes.size() <= ApplicationRecord::PayerWidth)
        payer_ = bytes;
    const bool negative = target.startsWith(QLatin1Char('-'));
    if (allDigits(negative ? target.mid(1) : target))
        digits_ = target.toLatin1();
    // The amount's plain text reads back as its Single, so only a target that reads as
    // that Single can be its text.
    bool numeric = !target.contains(QLatin1Char(',')) && !target.contains(QLatin1Char(' '));
    const double value = target.toDouble(&numeric);
    // PlainApplicationAmount writes no exponent, so 1e2, though it reads as a number, cannot be an
    // amount's text.
    if (numeric && !target.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        amount_ = float(value);
    // Ten digits are enough for the largest qint32 and cannot overflow the qint64. The target must
    // also be written as FormatInvoiceNumber writes it: 123 names no invoice if that form is
    // 00123.
    if (allDigits(target) && target.size() <= 10) {
        const qint64 n = target.toLongLong();
        if (n > 0 && n <= std::numeric_limits<qint32>::max() && FormatInvoiceNumber(n) == target)
            invoice_ = qint32(n);
    }
}

bool ApplicationSearchTarget::matches(QByteArrayView r) const
{
    if (!payer_.isEmpty() && std::memcmp(r.data() + ApplicationRecord::PayerAt, payer_.constData(), payer_.size()) == 0)
        return true;
    if (!digits_.isEmpty()) {
        char buffer[16];
        const qint32 check = ApplicationRecord::chkNmbrOf(r);
        // The check number's digits, as text.
        char* end = buffer + sizeof buffer;
        char* p = end;
        // Widened before the sign is turned, since the lowest qint32 has no positive counterpart.
        // The digits are written backwards from the buffer's end, so p ends on the first one; the
        // loop runs at least once, giving 0 its digit.
        qint64 v = check < 0 ? -qint64(check) : qint64(check);
        do {
            *--p = char('0' + v % 10);
            v /= 10;
        } while (v > 0);
        if (check < 0)
            *--p = '-';
        if (end - p >= digits_.size() && std::memcmp(p, digits_.constData(), digits_.size()) == 0)
            return true;
    }
    if (amount_) {
        const float amount = ApplicationRecord::chkAmntOf(r);
        // The quick comparison of Singles goes first and the text decides: a target 125.50 equals
        // 125.5 as a Single but does not match it.
        if (amount == *amount_ && PlainApplicationAmount(amount) == text_)
            return true;
    }
    return invoice_ != 0 && ApplicationRecord::invNmbrOf(r) == invoice_;
}

ApplicationsSearchPage SearchApplicationsPage(const Catalogue& files, const ApplicationSearchTarget& target,
                                              qint64 start, const std::function<bool()>& stopRequested,
                                              const std::function<void(qint64, const ApplicationRecord&)>& onMatch)
{
    ApplicationsSearchPage page;
    // A finished search leaves next at 0; passing that on as the start gives an empty page.
    if (start < 1)
        return page;
    for (NewestFirstScan scan(files, applications::AppsJrnl, 1, start); scan.next();) {
        const qint64 n = scan.recordNumber();
        if (target.matches(scan.record())) {
            onMatch(n, ApplicationRecord::fromRecord(scan.recordBytes()));
            // A fortieth match at record 500 sets next to 499. At record 1 nothing is left, so the
            // page runs out normally with next still 0.
            if (++page.matches == ApplicationsPageRecords && n > 1) {
                page.next = n - 1;
                return page;
            }
        }
        // Asked after the record has been tested and handed over, so going on from next neither
        // repeats nor skips one. A stop at record 1 counts as a finished search.
        if (stopRequested && stopRequested()) {
            page.stopped = n > 1;
            page.next = n > 1 ? n - 1 : 0;
            return page;
        }
    }
    return page;
}

} // namespace wf
