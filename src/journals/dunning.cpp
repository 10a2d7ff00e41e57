/*
 * Turns open receivables into dunning letters along two routes. The standard route scans ARFile
 * into DunningListEntry values, lets deselected entries drop out, combines the rest by client into
 * mail-merge lines, and can afterwards raise the notice codes in the file. That last step finds
 * its records by the number, invoice and name kept at loading, so those fields must reach it
 * unchanged. The high-volume route collects one client's items with their ages, sums them into
 * brackets for a summary, and prints a notice over the items past a cutoff. Both routes take a
 * balance above 0.50 as open.
 */
#include "journals/dunning.h"

#include "callsheets/highvolume.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/quotedvalues.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/grid.h"
#include "platform/canvas.h"
#include "core/aligned.h"
#include "files/qcefile.h"
#include "platform/clock.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wf {

namespace {

const QString Money = QStringLiteral("Currency");
const QString CountPicture = QStringLiteral("#,##0");
// Inclusive upper ends of the first four age brackets in days; the fifth bracket has no bound here
// and takes whatever these do not.
constexpr int BracketTop[4] = {30, 60, 90, 120};
const QChar ItemJoin(11);  // a line break inside a merge field

// The stored date laid into "00/00/00"; six digits, what nearly every record holds, are
// laid in directly.
QString dateText(const QString& mmddyy)
{
    const QString digits = mmddyy.trimmed();
    if (digits.size() == 6 && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return digits.left(2) + QLatin1Char('/') + digits.mid(2, 2) + QLatin1Char('/') + digits.mid(4, 2);
    return FormatMask(digits, QStringLiteral("00/00/00"));
}

// Takes the noise of a float widened to double off an amount: 100.10 held as a float widens to
// about 100.0999985 and comes back as 100.1.
double fourDecimals(double value)
{
    return std::round(value * 10000) / 10000;
}

// Works on the raw record bytes, so that a scan can drop a settled receivable without decoding the
// whole record.
float storedBalance(QByteArrayView record)
{
    return AccountsReceivableRecord::totalOf(record) - AccountsReceivableRecord::paidOf(record);
}

// Whether an invoice date lies in an earlier calendar month than today; a file's dates
// come in runs, so the last one's answer is kept.
class EarlierMonth {
public:
    // `today` is fixed for the object's life, because the kept answer holds only for that day.
    explicit EarlierMonth(const QDate& today) : today_(today) {}

    bool test(QByteArrayView date)
    {
        // The known_ flag keeps the zero-filled buffer from passing for a remembered date before
        // the first call. The compare reads InvDateWidth bytes, so `date` must be at least that
        // long.
        if (known_ && std::memcmp(last_, date.data(), sizeof last_) == 0)
            return answer_;
        std::memcpy(last_, date.data(), sizeof last_);
        known_ = true;
        const QDate invoiced = StoredMmddyyDate(date, today_.year());
        // Counts calendar months, not days: for January 2024 against December 2023 it is 24289 -
        // 24288 = 1, so an invoice of December 31 is already past due on January 1, while one of
        // January 1 is not on January 31. A date that cannot be read gives false and stays off the
        // list.
        answer_ = invoiced.isValid() &&
                  (today_.year() * 12 + today_.month()) - (invoiced.year() * 12 + invoiced.month()) > 0;
        return answer_;
    }

private:
    QDate today_;
    char last_[AccountsReceivableRecord::InvDateWidth] = {};
    bool known_ = false;
    bool answer_ = false;
};

// The one test behind both IsPastDueForDunning and the list scan. `months` and `names` are handed
// in by reference so that what they hold serves from record to record.
bool pastDue(QByteArrayView record, EarlierMonth& months, HvcPrefixTest& names)
{
    // The name is looked up among the abbreviations last, only for a record that has passed the
    // balance and month tests. A balance of exactly 0.50 does not pass.
    return storedBalance(record) > 0.5f && months.test(record.first(AccountsReceivableRecord::InvDateWidth)) &&
           !names.startsWithAbbreviation(record.sliced(AccountsReceivableRecord::NameAt, AccountsReceivableRecord::NameWidth));
}

DunningListEntry entryOf(qint64 recordNumber, const AccountsReceivableRecord& r)
{
    DunningListEntry e;
    e.recordNumber = recordNumber;
    // Name, address, city and salutation are cleaned for the letter, and the first two also form
    // the key by which MakeDunningData combines invoices.
    e.mergeName = DunningMergeName(r.Name);
    e.address = r.Address.trimmed();
    e.cityLine = r.CityStateZip.trimmed();
    e.salutation = r.Salutation.trimmed();
    e.invoiceNumber = r.InvNmbr;
    e.invoiceDate = dateText(r.InvDate);
    e.total = r.TtlSld;
    e.paid = r.PdToDt;
    e.balance = fourDecimals(double(r.TtlSld - r.PdToDt));
    // An empty code becomes one blank, so the field is one character wide in the list and the data
    // file; NextNoticeCode counts that blank as 0.
    e.noticeCode = r.NoticeCode.isEmpty() ? QStringLiteral(" ") : r.NoticeCode.left(1);
    e.attention = r.Attn.isEmpty() ? QStringLiteral(" ") : r.Attn.left(1);
    // Kept exactly as decoded, untrimmed, since NotchUpNoticeCodes compares it for equality with
    // the name decoded from the file again.
    e.storedName = r.Name;
    return e;
}

// Reads back the text made by dateText: "01/15/24" loses its slashes and is parsed as "011524". An
// unreadable date gives 0 days, and a date after `today` a negative count.
qint64 daysSince(const QString& dateText, const QDate& today)
{
    const QString digits = QString(dateText).remove(QLatin1Char('/'));
    const QDate invoiced = StoredMmddyyDate(digits.toLatin1(), today.year());
    return invoiced.isValid() ? invoiced.daysTo(today) : 0;
}

// One invoice as date, number and balance with tabs between; MakeDunningData joins several of
// these into a single merge field with ItemJoin.
QString itemText(const DunningListEntry& e)
{
    return e.invoiceDate + QLatin1Char('\t') + QString::number(e.invoiceNumber) + QLatin1Char('\t') +
           FormatNumber(e.balance, Money);
}

QString dataLine(const DunningListEntry& head, const QString& items, qint64 days, qint64 quantity, double total)
{
    // The ten values must stay in the order of the column names in DunningFileHeader. Days and
    // quantity go in as bare numbers, the others as quoted text.
    return JoinExportValues({QuotedText(head.mergeName), QuotedText(head.address), QuotedText(head.cityLine),
                             QuotedText(head.salutation), QuotedText(head.attention), QuotedText(items),
                             QString::number(days), QuotedText(head.noticeCode), QString::number(quantity),
                             QuotedText(FormatNumber(total, Money))});
}

} // namespace

QString DunningMergeName(const QString& billingName)
{
    const QString name = GetTextBeforeDoubleBlank(billingName);
    const int comma = name.indexOf(QLatin1Char(','));
    // "Smith, John" has its comma at 5, so the text from 7 on, "John", goes before "Smith". With
    // nothing after the comma the outer trim takes off the joining blank, and a comma in first
    // place leaves the name unturned.
    if (comma >= 1)
        return (name.mid(comma + 2).trimmed() + QLatin1Char(' ') + name.left(comma)).trimmed();
    return name.trimmed();
}

bool IsPastDueForDunning(QByteArrayView record, const QDate& today, const HvcAbbreviationTable& clients)
{
    // Both helpers are built anew for each call, which suits a test of one record;
    // LoadPastDueReceivables keeps one pair for its whole scan instead.
    HvcPrefixTest names(clients);
    EarlierMonth months(today);
    return pastDue(record, months, names);
}

std::vector<DunningListEntry> LoadPastDueReceivables(Station& station)
{
    // Read once, so that a scan running past midnight still ages every record to the same day.
    const QDate today = station.env.clock->today();
    HvcPrefixTest names(station.HvcAbbreviations);
    EarlierMonth months(today);
    std::vector<DunningListEntry> list;
    ARFilesOpen open(station.catalogue);
    if (station.catalogue.recordCount(receivables::ARFile) < 1)
        return list;
    // The tests run on the raw bytes, and only a record that passes is decoded. The record number
    // is stored with the entry because the notch-up later addresses the record by it.
    for (BlockScan scan(station.catalogue, receivables::ARFile); scan.next();)
        if (pastDue(scan.record(), months, names))
            list.push_back(entryOf(scan.recordNumber(), AccountsReceivableRecord::fromRecord(scan.recordBytes())));
    return list;
}

DunningData MakeDunningData(const std::vector<DunningListEntry>& entries, const QDate& today)
{
    // The selected entries of each client (merge name and address, letter case kept), in
    // list order: the first heads the line the others are combined on.
    std::vector<std::vector<size_t>> groups;
    QHash<QPair<QString, QString>, size_t> groupOf;
    // For an entry that heads a client's line, the index of its group; -1 for one that is
    // deselected or was added to an earlier entry's group. With A, B, A all selected, the groups
    // are {0, 2} and {1}, and headOf is {0, 1, -1}.
    std::vector<qint64> headOf(entries.size(), -1);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].selected)
            continue;
        // Both parts must match exactly, so one client name at two addresses gets two letters.
        const QPair<QString, QString> key(entries[i].mergeName, entries[i].address);
        auto found = groupOf.constFind(key);
        if (found == groupOf.constEnd()) {
            groupOf.insert(key, groups.size());
            headOf[i] = qint64(groups.size());
            groups.push_back({i});
        } else {
            groups[*found].push_back(i);
        }
    }

    DunningData data;
    data.lines.reserve(qsizetype(groups.size()) + 1);
    data.lines.append(DunningFileHeader);
    // Walking the entries rather than the hash keeps the lines in list order, since a QHash has no
    // order to rely on.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (headOf[i] < 0)
            continue;
        const std::vector<size_t>& group = groups[size_t(headOf[i])];
        const DunningListEntry& head = entries[i];
        QStringList items;
        double total = 0;
        for (size_t member : group) {
            items.append(itemText(entries[member]));
            total += entries[member].balance;
        }
        // Address, salutation, attention, days and notice code come from the group's first entry
        // alone; the item texts, the quantity and the total cover the whole group.
        data.lines.append(dataLine(head, items.join(ItemJoin), daysSince(head.invoiceDate, today),
                                   qint64(group.size()), total));
        data.clients += 1;
        data.invoices += qint64(group.size());
        data.total += total;
    }
    return data;
}

QString DunningFileCreatedTitle(const QString& path)
{
    return QStringLiteral("File created: ") + path;
}

QString DunningFileCreatedQuestion(const DunningData& data)
{
    return QStringLiteral("At the above location, you've created statement/dunning data representing ") +
           QString::number(data.invoices) + QStringLiteral(" invoices, as applicable to ") +
           QString::number(data.clients) +
           QStringLiteral(" different clients (the latter is the quantity of documents you can expect to generate "
                          "therefrom).  The total value of these receivables is ") +
           FormatNumber(data.total, Money) + QStringLiteral(".") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("If you intend to go ahead and send documents based on this data, we should presently "
                          "notch up the NoticeCode value on each item by one.  Is that okay right now?");
}

QString NextNoticeCode(const QString& code)
{
    const QString trimmed = code.trimmed();
    int value = 0;
    // The limit of 128 keeps out digits of other scripts, which isDigit accepts but whose distance
    // from '0' is no digit value. So "3" gives "4", "9" stays "9", and a blank or "12" gives "1".
    if (trimmed.size() == 1 && trimmed[0].isDigit() && trimmed[0].unicode() < 128)
        value = trimmed[0].unicode() - '0';
    return QString::number(value >= 9 ? 9 : value + 1);
}

NotchUpResult NotchUpNoticeCodes(Station& station, const std::vector<DunningListEntry>& entries)
{
    NotchUpResult result;
    for (const DunningListEntry& e : entries) {
        if (!e.selected)
            continue;
        // Section and open files belong to one pass of the loop, so the write section is not held
        // over the whole list. They are taken before the count and the record are read, which ties
        // the checks below to the write that follows them.
        ExclusiveWriteSection section(station, station.paths.ARFilePath);
        ARFilesOpen open(station.catalogue);
        // Record numbers start at 1, and the file may have become shorter since the list was
        // loaded, so the number is checked before it is used to read.
        if (e.recordNumber < 1 || e.recordNumber > station.catalogue.recordCount(receivables::ARFile)) {
            ++result.skipped;
            continue;
        }
        AccountsReceivableRecord record =
            AccountsReceivableRecord::fromRecord(station.catalogue.getRecord(receivables::ARFile, e.recordNumber));
        // A valid number may by now belong to another receivable. Invoice and name must both agree
        // before anything is written.
        if (record.InvNmbr != e.invoiceNumber || record.Name != e.storedName) {
            ++result.skipped;
            continue;
        }
        // Raised from the loaded code, not from the one just read, so a second run over the same
        // entries writes the same digit again. The other fields go back as they were just read,
        // which keeps changes made to them since loading.
        record.NoticeCode = NextNoticeCode(e.noticeCode);
        station.catalogue.putRecord(receivables::ARFile, e.recordNumber, record.toRecord());
        ++result.raised;
    }
    return result;
}

QString NotchUpSkippedMessage(const NotchUpResult& result)
{
    if (result.skipped == 0)
        return {};
    return QString::number(result.skipped) +
           QStringLiteral(" of the listed receivables changed at another station since the list was loaded (a "
                          "purge may have renumbered the file); their NoticeCode was left as it is.");
}

std::vector<DunningListEntry> LoadHvcList(Station& station)
{
    std::vector<DunningListEntry> list;
    const std::vector<QuickEntryRecord> templates = ReadQuickEntryTemplates(station);
    for (size_t i = 0; i < templates.size(); ++i) {
        if (templates[i].HvcAbbreviation.trimmed().isEmpty())
            continue;
        DunningListEntry e;
        // Taken from the position among all templates, so those skipped for want of an
        // abbreviation still count and the number keeps pointing at the right record.
        e.recordNumber = qint64(i) + 1;
        e.mergeName = GetTextBeforeDoubleBlank(templates[i].CustomerName);
        list.push_back(e);
    }
    return list;
}

bool IsClientReceivableName(const QString& name, const QString& abbreviation)
{
    // The dash ends the abbreviation: "ABC" matches "abc-4711" but not "ABCD-1". A blank
    // abbreviation is turned down, as its prefix would be a lone "-".
    const QString prefix = abbreviation.trimmed() + QLatin1Char('-');
    return !abbreviation.trimmed().isEmpty() && name.startsWith(prefix, Qt::CaseInsensitive);
}

int HvcAgeBracket(qint64 age)
{
    // The first bound not below the age wins: 30 gives 0, 31 gives 1, 120 gives 3 and 121 falls
    // through to 4. Without the test for negative ages, -1 would land in bracket 0.
    if (age >= 0)
        for (int i = 0; i < 4; ++i)
            if (age <= BracketTop[i])
                return i;
    return 4;
}

std::vector<HvcItem> LoadClientItems(Station& station, const QString& abbreviation, const QDate& today)
{
    std::vector<HvcItem> items;
    ARFilesOpen open(station.catalogue);
    if (station.catalogue.recordCount(receivables::ARFile) < 1)
        return items;
    for (BlockScan scan(station.catalogue, receivables::ARFile); scan.next();) {
        // Written as a negated comparison, so a balance that is not a number is skipped too.
        // Unlike the standard list there is no month test, and an invoice dated today is included.
        if (!(storedBalance(scan.record()) > 0.5f))
            continue;
        AccountsReceivableRecord record = AccountsReceivableRecord::fromRecord(scan.recordBytes());
        if (!IsClientReceivableName(record.Name, abbreviation))
            continue;
        const QDate invoiced = StoredMmddyyDate(scan.record().first(6), today.year());
        // A date that is no date ages with the oldest.
        const qint64 age = invoiced.isValid() ? invoiced.daysTo(today) : -1;
        // The record is moved from here, so whatever is needed of it must be read before this
        // line.
        items.push_back({scan.recordNumber(), std::move(record), age});
    }
    return items;
}

HvcAging AgeClientItems(const std::vector<HvcItem>& items)
{
    HvcAging a;
    for (const HvcItem& item : items) {
        const double balance = double(item.record.TtlSld - item.record.PdToDt);
        ++a.count;
        a.total += double(item.record.TtlSld);
        a.paid += double(item.record.PdToDt);
        // Takes in the -1 of items without a valid date, and HvcAgingSummary divides this sum by
        // the count of all items.
        a.ageSum += item.age;
        const int bracket = HvcAgeBracket(item.age);
        ++a.bucketCount[size_t(bracket)];
        a.bucketValue[size_t(bracket)] += balance;
    }
    return a;
}

QString HvcAgingSummary(const HvcAging& a)
{
    // `i` is the index given by HvcAgeBracket, so the labels below must follow the order of
    // BracketTop.
    const auto bucket = [&a](const char* label, int i) {
        return QString::fromLatin1(label) + FormatNumber(double(a.bucketCount[size_t(i)]), CountPicture) +
               QStringLiteral(" items, valued at ") + FormatNumber(a.bucketValue[size_t(i)], Money);
    };
    const QString blanks39(39, QLatin1Char(' '));
    // A client without open items gets an average of 0 instead of a division by zero.
    const double average = a.count ? double(a.ageSum) / double(a.count) : 0;
    const QStringList lines = {
        QStringLiteral("You currently show the following as due from this company:"),
        QString(),
        bucket("Zero to 30 days . . . ", 0),
        bucket("31 to 60 days . . . . . ", 1),
        bucket("61 to 90 days . . . . . ", 2),
        bucket("91 to 120 days . . . . ", 3),
        bucket("Over 120 days . . . . ", 4),
        QString(95, QLatin1Char('-')),
        QStringLiteral("Total receivables . . ") + FormatNumber(double(a.count), CountPicture) +
            QStringLiteral(" items, originally invoiced at ") + FormatNumber(a.total, Money),
        blanks39 + QStringLiteral("less partials paid, totalling ") + FormatNumber(a.paid, Money),
        blanks39 + QString(57, QLatin1Char('-')),
        QString(43, QLatin1Char(' ')) + QStringLiteral("makes current value of ") + FormatNumber(a.total - a.paid, Money),
        QString(),
        QStringLiteral("Average Age . . . . . . . . . . . . . ") + FormatNumber(average, QStringLiteral("#,###")) +
            QStringLiteral(" days"),
        QString(),
        QStringLiteral("Do you wish to print a dunning letter?"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

std::vector<HvcItem> ItemsOlderThan(const std::vector<HvcItem>& items, double cutoff)
{
    std::vector<HvcItem> older;
    // Strictly older: at a cutoff of 30 an age of 30 stays out and 31 goes in. Items without a
    // valid date carry -1, so a cutoff of 0 or more leaves them out.
    for (const HvcItem& item : items)
        if (double(item.age) > cutoff)
            older.push_back(item);
    return older;
}

HvcNoticeWording NoticeWording(qint64 count)
{
    // Any count but 1, zero included, takes the plural. The strings carry their own leading blanks
    // where the letter needs them, as in " item".
    if (count == 1)
        return {QStringLiteral(" item"), QStringLiteral("is"), QStringLiteral("A copy is"), QStringLiteral("this item"),
                QStringLiteral("it")};
    return {QStringLiteral(" items"), QStringLiteral("are"), QStringLiteral("Copies are"),
            QStringLiteral("these items"), QStringLiteral("them")};
}

QString HvcCutoffText(double cutoff)
{
    // Format 'f' keeps a large cutoff out of exponent form, and the shortest precision gives just
    // the digits needed to read the same double back.
    return QString::number(cutoff, 'f', QLocale::FloatingPointShortest);
}

void PrintHvcNotice(Canvas& first, const std::function<Canvas&()>& nextJob, const HvcNoticeClient& client,
                    const std::vector<HvcItem>& items, const QString& cutoffText, const QDate& today,
                    GridReport& report)
{
    // A pointer, because the canvas changes at each sheet break. The lambdas below capture this
    // variable by reference and so print on the current canvas without being made again.
    Canvas* canvas = &first;
    double total = 0, paid = 0;
    // Summed before anything is printed, since the letter states the totals above the list of
    // items.
    for (const HvcItem& item : items) {
        total += double(item.record.TtlSld);
        paid += double(item.record.PdToDt);
    }
    const HvcNoticeWording w = NoticeWording(qint64(items.size()));
    const auto line = [&canvas](const QString& text) { canvas->print(text, true); };
    // The left origin is asked of the current canvas at each call, so positions hold after a
    // change of job as well. `end` is false for all but the last piece of a row, which keeps the
    // columns on one line.
    const auto at = [&canvas](const QString& text, int x, const char* align, bool end) {
        PrintAligned(*canvas, text, int(canvas->leftOrigin()) + x, QString::fromLatin1(align), end);
    };
    for (int i = 0; i < 10; ++i)
        line(QString());
    at(FormatDate(today, QStringLiteral("mmmm dd, yyyy")), 4200, "l", true);
    line(QString());
    line(QStringLiteral("Claims Department"));
    line(ProperCase(client.shortName));
    line(ProperCase(GetTextBeforeDoubleBlank(client.address)));
    line(ProperCase(GetTextBeforeDoubleBlank(client.cityLine)));
    line(QString());
    line(QStringLiteral("Dear Sir or Madam:"));
    line(QString());
    line(QStringLiteral("We currently have ") + FormatNumber(double(items.size()), CountPicture) + w.item +
         QStringLiteral(" outstanding from your company that ") + w.isAre + QStringLiteral(" more than ") +
         cutoffText + QStringLiteral(" days past due."));
    line(QStringLiteral("past due, with a total value of ") + FormatNumber(total - paid, Money) + QStringLiteral(" (") +
         FormatNumber(total, Money) + QStringLiteral(" as originally invoiced less ") + FormatNumber(paid, Money) +
         QStringLiteral(" paid to date)."));
    line(w.copies + QStringLiteral(" enclosed.  If you would kindly review ") + w.these +
         QStringLiteral(", taking whatever steps are necessary"));
    line(QStringLiteral("to resolve ") + w.them +
         QStringLiteral(" promptly, we'd appreciate it very much.  If there is any problem at all in "));
    line(QStringLiteral("accomplishing this in the next week or so, please let us know as soon as possible."));
    line(QString());
    line(QString());
    at(QStringLiteral("LIST OF PAST DUE ITEMS"), 3700, "l", true);
    line(QString());
    at(QStringLiteral("YOUR P.O."), 0, "l", false);
    at(QStringLiteral("OUR INVOICE"), 1600, "l", false);
    at(QStringLiteral("BILLED DATE"), 3400, "l", false);
    at(QStringLiteral("INVOICE AMOUNT"), 5200, "l", false);
    at(QStringLiteral("PAID TO DATE"), 7300, "l", false);
    at(QStringLiteral("BALANCE DUE"), 9100, "l", true);
    canvas->line(canvas->leftOrigin(), canvas->currentY(), canvas->pageWidth() - 900, canvas->currentY(), 0);
    line(QString());

    // Line count of the sheet, entered as 30 for the letter and headings above. Items on the first
    // sheet count 31 to 57, so it takes 27 of them and the 28th calls for a new job.
    int counter = 30;
    for (const HvcItem& item : items) {
        if (++counter > 57) {
            canvas = &nextJob();
            line(QString());
            line(QString());
            // Stands for the item about to be printed, with no further increment in this pass.
            // Later sheets therefore count 2 to 57 and take 56 items each, without repeating the
            // headings.
            counter = 2;
        }
        const AccountsReceivableRecord& r = item.record;
        at(ExtractGridReference(r.Name, report), 0, "l", false);
        at(QString::number(r.InvNmbr), 1950, "l", false);
        at(dateText(r.InvDate), 3600, "l", false);
        // The three amounts are placed with "r" so that they line up at one edge, which is why
        // their positions differ from those of the headings.
        at(FormatNumber(double(r.TtlSld), Money), 6600, "r", false);
        at(FormatNumber(double(r.PdToDt), Money), 8400, "r", false);
        at(FormatNumber(double(r.TtlSld - r.PdToDt), Money), 10200, "r", true);
    }
    // Keeps the closing's five lines together: 23 items bring the counter to 53 and the closing
    // stays on the sheet, while 24 bring it to 54 and it moves to a new one. The last job is not
    // ended here; that is left to the caller.
    if (counter > 53)
        canvas = &nextJob();
    line(QString());
    line(QString());
    line(QStringLiteral("Thanking you in advance for your attention to this matter."));
    line(QString());
    at(QStringLiteral("Sincerely,"), 4350, "l", true);
}

} // namespace wf
