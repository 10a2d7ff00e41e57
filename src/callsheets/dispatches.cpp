/*
 * Reads dispatches from two sources, an e-mailed home-warranty text and an export file of quoted
 * rows, and prepares their fields for call sheets. For the e-mail, HomeWarrantyLayoutProblem
 * belongs before ReadHomeWarrantyDispatch, which walks the same item lines but does not report one
 * that lacks its colon. For the export, ReadDispatchExport turns rows into fields or a problem,
 * DispatchNumbersOnFile collects the numbers the call sheet file holds, and CountDispatches sets
 * the rows against them before InsertionReadyText words the result. Dispatch numbers are compared
 * in upper case on both sides.
 */
#include "callsheets/dispatches.h"

#include "files/callsheetfile.h"
#include "callsheets/personnames.h"
#include "callsheets/quickentries.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QFileInfo>
#include <QSet>

#include <utility>

namespace wf {

namespace {

// The e-mail searches know only this line end; in a text with bare line feeds itemPartStart finds
// no item part.
const QString DispatchCrLf = QStringLiteral("\r\n");
const QString DispatchDelimiter = QStringLiteral("\",\"");
const QString ItemLabel = QStringLiteral("Item ");
const QString DispatchDateLabel = QStringLiteral("Dispatch Date");
// "Dispatch Date" counts only from the 100th character on: the header above it
// holds the same words.
constexpr qsizetype DispatchDateSearchStart = 99;

// The widest text each field may hold: the width of the box it goes to, less the
// words put before it there.
constexpr std::pair<int, int> DispatchFieldWidths[] = {
    {1, 18}, {2, 16}, {8, 42}, {9, 34}, {11, 16}, {12, 50}, {13, 50}, {14, 38},
    {15, 38}, {16, 38}, {17, 38}, {19, 12}, {20, 12}, {30, 100},
};

// The first entry found anywhere in the description wins, so order matters: "DISHWASHER" contains
// "WASHER" and has to stand before it, or dishwashers would come out as washers.
const std::pair<const char*, const char*> ApplianceTypes[] = {
    {"DISHWASHER", "DW"},   {"WASHER", "WASHER"}, {"DRYER", "DRYER"},         {"REFRIG", "REFRIG"},
    {"RANGE", "RANGE"},     {"OVEN", "OVEN"},     {"COOKTOP", "COOKTOP"},     {"DEHUM", "DEHUM"},
    {"COMPACTOR", "COMPACTOR"}, {"ROOM AIR CONDITIONER", "RAC"}, {"ICEMAKER", "ICEMAKER"},
};

// Where the item part of the dispatch text begins: behind the line end of the
// "Dispatch Date" line; -1 when there is none.
qsizetype itemPartStart(const QString& text)
{
    if (text.size() <= DispatchDateSearchStart)
        return -1;
    const qsizetype at = text.indexOf(DispatchDateLabel, DispatchDateSearchStart, Qt::CaseInsensitive);
    if (at < 0)
        return -1;
    const qsizetype end = text.indexOf(DispatchCrLf, at);
    return end < 0 ? -1 : end + DispatchCrLf.size();
}

bool startsWithNoCase(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

QString JoinKeepingRight(const QString& left, const QString& right, int width)
{
    QString l = TrimBlanks(left);
    QString r = TrimBlanks(right);
    // The left text gives way so that the right one survives with a blank before it. With width 50
    // and a right text of 14 characters, a left text of 36 or more is cut to 35: 35 + 14 = 49,
    // leaving one blank. When the right text alone fills the width, the left one is dropped.
    if (!l.isEmpty() && l.size() + r.size() >= width)
        l = TrimBlanks(l.left(std::max<qsizetype>(0, width - r.size() - 1)));
    if (r.size() > width)
        r = r.left(width);
    if (l.size() + r.size() > width)
        l.clear();
    return JoinToWidth(l, r, width);
}

// ---- The e-mailed home-warranty dispatch ---------------------------------------------

bool IsHomeWarrantyDispatch(const QString& text)
{
    return text.contains(HomeWarrantyCompany, Qt::CaseInsensitive);
}

QString ReadHomeWarrantyFee(const QString& text, DialogHost& dialogs)
{
    // Only the first word is kept, so words after the amount do not get into the fee.
    return GetFirstWord(GetValueAfterLabel(text, QStringLiteral("Service Fee :"), dialogs));
}

QString HomeWarrantyLayoutProblem(const QString& text)
{
    // Must be the same starting point that ReadHomeWarrantyDispatch uses, or the check would cover
    // other lines than the reader does.
    const qsizetype start = itemPartStart(text);
    if (start < 0)
        return QStringLiteral("there is no \"Dispatch Date\" line ending in a line break below the header");
    QString items = text.mid(start);
    for (;;) {
        const qsizetype at = items.indexOf(ItemLabel, 0, Qt::CaseInsensitive);
        if (at < 0)
            return QString();
        const qsizetype colon = items.indexOf(QLatin1Char(':'), at);
        if (colon < 0)
            return QString();
        const qsizetype end = items.indexOf(DispatchCrLf, at);
        // The colon is searched for without regard to line ends, so one beyond the line end
        // belongs to a later line. The reader would then take the wrong text as the appliance
        // type.
        if (end >= 0 && colon > end)
            return QStringLiteral("the line \"") + TrimBlanks(items.mid(at, end - at)) +
                   QStringLiteral("\" has no colon");
        if (end < 0)
            return QString();
        // Going on behind the line end shortens the text in every round, which is what ends the
        // loop.
        items = items.mid(end + DispatchCrLf.size());
    }
}

namespace {

// The label lookups of one dispatch text: every lookup of a label that is missing tells it.
class HomeWarrantyLabels {
public:
    explicit HomeWarrantyLabels(DialogHost& dialogs) : dialogs_(dialogs) {}

    QString valueAfter(const QString& text, const QString& label)
    {
        // A missing label costs a message and an empty text, and reading goes on, so one absent
        // line does not lose the rest of the dispatch.
        return found(text, label) ? GetValueAfterLabel(text, label, dialogs_) : QString();
    }
    QString lineBelow(const QString& text, const QString& label, int n)
    {
        return found(text, label) ? GetLineBelowLabel(text, label, n, dialogs_) : QString();
    }

private:
    bool found(const QString& text, const QString& label)
    {
        if (text.contains(label, Qt::CaseInsensitive))
            return true;
        dialogs_.tell(QStringLiteral("Failed to locate ") + label);
        return false;
    }

    DialogHost& dialogs_;
};

} // namespace

HomeWarrantyDispatch ReadHomeWarrantyDispatch(const QString& text, DialogHost& dialogs)
{
    HomeWarrantyLabels labels(dialogs);
    HomeWarrantyDispatch d;
    d.dispatchId = labels.valueAfter(text, QStringLiteral("Dispatch ID   :"));
    const QString customer = QStringLiteral("Customer :");
    // Taking out a remark in parentheses can leave two blanks in the middle of the name. They are
    // reduced to one before the name is reordered, and the replacement is repeated because one
    // pass over a longer run may leave another pair.
    QString name = RemoveParenthesized(labels.lineBelow(text, customer, 1));
    while (name.contains(QStringLiteral("  ")))
        name = ReplaceAll(name, QStringLiteral("  "), QStringLiteral(" "));
    d.homeowner = TrimBlanks(ReorderPersonName(TrimBlanks(name)));
    const QString property = QStringLiteral("Property Address :");
    d.address = labels.lineBelow(text, property, 1);
    d.cityLine = labels.lineBelow(text, property, 2);
    d.telephone1 = HomeWarrantyTelephone(labels.lineBelow(text, customer, 2));
    d.telephone2 = HomeWarrantyTelephone(labels.lineBelow(text, customer, 3));

    const qsizetype start = itemPartStart(text);
    // Without an item part the customer, address and telephones read so far are still returned,
    // with an empty item list.
    if (start < 0)
        return d;
    QString items = text.mid(start);
    for (;;) {
        const qsizetype at = items.indexOf(ItemLabel, 0, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype colon = items.indexOf(QLatin1Char(':'), at);
        if (colon < 0)
            break;
        const qsizetype end = items.indexOf(DispatchCrLf, at);
        HomeWarrantyItem item;
        // The type lies between the colon and the line end: "Item 1: DRYER" gives "DRYER". An item
        // on the last line, with no line end, takes the rest of the text.
        item.type = TrimBlanks(end < 0 ? items.mid(colon + 1) : items.mid(colon + 1, end - colon - 1));
        // Brand and symptoms stand on later lines, so the lookups need the text beyond this line.
        // Starting at this item's label keeps them from finding the values of an earlier item
        // again.
        const QString fromItem = items.mid(at);
        item.brand = labels.valueAfter(fromItem, QStringLiteral("Brand"));
        item.symptoms = labels.valueAfter(fromItem, QStringLiteral("Symptoms    :"));
        d.items.push_back(item);
        if (end < 0)
            break;
        items = items.mid(end + DispatchCrLf.size());
    }
    return d;
}

QString HomeWarrantyTelephone(const QString& line)
{
    // "(303) 555-1234" becomes "303-555-1234", the form that PrepareDialNumber expects.
    return ReplaceAll(ReplaceAll(line, QStringLiteral("("), QString()), QStringLiteral(") "), QStringLiteral("-"));
}

QString HomeWarrantyLocationName(const QString& homeowner, const QString& fee)
{
    // Without a fee the name stays free of the label. With one, "$75" puts "$75 DEDUCTIBLE" at the
    // right edge of 50 characters; the last word is what MergeDataSet looks for when it takes the
    // amount off a customer name.
    if (TrimBlanks(fee).isEmpty())
        return TrimBlanks(homeowner);
    return JoinKeepingRight(homeowner, TrimBlanks(fee) + QStringLiteral(" DEDUCTIBLE"), 50);
}

// ---- The dispatch export file ---------------------------------------------------------

bool DispatchExportLine::isDispatch() const
{
    // Blank lines and lines with a problem have empty fields, so neither counts as a dispatch.
    return !TrimBlanks(field(1)).isEmpty();
}

QString DispatchExportLine::dispatchNumber() const
{
    return TrimBlanks(field(1));
}

std::vector<DispatchExportLine> ReadDispatchExport(const QByteArray& content, const QString& fileName)
{
    QStringList texts;
    TextFileLines file(content, fileName);
    while (!file.atEnd())
        texts << file.readLine();
    return ReadDispatchExport(texts, fileName);
}

std::vector<DispatchExportLine> ReadDispatchExport(const QStringList& texts, const QString& fileName)
{
    // Every input line yields exactly one entry, blank and bad ones included, so entry i always
    // describes line i + 1 of the file.
    std::vector<DispatchExportLine> lines;
    const QString shownName = QFileInfo(fileName).fileName();
    for (int i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        DispatchExportLine line;
        line.lineNumber = i + 1;
        // Clearing the fields along with setting the problem keeps a half-read row from being
        // inserted.
        auto bad = [&](const QString& what) {
            line.fields = {};
            line.problem = DescribeLineProblem(shownName, line.lineNumber, what);
        };
        const QString trimmed = TrimBlanks(text);
        if (trimmed.isEmpty()) {
            lines.push_back(line);
            continue;
        }
        // The length test is needed because a single quote mark both starts and ends with a quote.
        if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('"')) || !trimmed.endsWith(QLatin1Char('"'))) {
            bad(QStringLiteral("the line is not a row of fields in double quotes"));
            lines.push_back(line);
            continue;
        }
        // One delimiter stands between two fields, so "A","B" counts as 2. A row with fewer fields
        // than the full count is accepted, and the fields it lacks stay empty; one with more is
        // refused, as its fields could not be placed.
        const int count = int(trimmed.count(DispatchDelimiter)) + 1;
        if (count > DispatchFieldCount) {
            bad(QStringLiteral("%1 fields where %2 are wanted").arg(count).arg(DispatchFieldCount));
            lines.push_back(line);
            continue;
        }
        const DelimitedLine cut = SplitDelimitedLine(trimmed, DispatchDelimiter, true, count);
        for (int i = 0; i < count && i < cut.fields.size(); ++i)
            line.fields[size_t(i)] = cut.fields[i];
        // Only the first problem found is kept: a quote mark left inside a field, then a field
        // that is too wide, then the splitter's own complaint. A field of 19 characters in place 1
        // refuses the row instead of being cut to 18; blanks around the text do not count towards
        // the width.
        QString what;
        for (int n = 1; n <= DispatchFieldCount && what.isEmpty(); ++n)
            if (line.field(n).contains(QLatin1Char('"')))
                what = QStringLiteral("field %1 has unbalanced quotes").arg(n);
        for (const auto& [n, width] : DispatchFieldWidths)
            if (what.isEmpty() && TrimBlanks(line.field(n)).size() > width)
                what = QStringLiteral("field %1 is longer than %2 characters").arg(n).arg(width);
        if (!cut.ok && what.isEmpty())
            what = cut.problem;
        if (!what.isEmpty())
            bad(what);
        lines.push_back(line);
    }
    return lines;
}

QString ApplianceTypeAbbreviation(const QString& description)
{
    for (const auto& [text, type] : ApplianceTypes)
        if (description.contains(QLatin1String(text), Qt::CaseInsensitive))
            return QLatin1String(type);
    return QString();
}

QString TimeFrameFromAmPm(const QString& period)
{
    const QString p = TrimBlanks(period);
    if (p.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("8-12");
    if (p.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("12-6");
    if (p.compare(QLatin1String("All Day"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("!");
    return QString();
}

QString JoinUnitAddress(const QString& line1, const QString& line2, const QString& grid)
{
    // A unit on the second line moves in behind the house number: "123 Main St", "Apt 4" and grid
    // "B5" give "123-4 MAIN ST B5". Any other second line goes to the end, behind the grid.
    const QString first2 = GetFirstWord(line2);
    QString result;
    if (first2.compare(QLatin1String("UNIT"), Qt::CaseInsensitive) == 0 ||
        first2.compare(QLatin1String("APT"), Qt::CaseInsensitive) == 0 ||
        first2.compare(QLatin1String("SUITE"), Qt::CaseInsensitive) == 0)
        result = GetFirstWord(line1) + QLatin1Char('-') + GetTextAfterFirstBlank(line2) + QLatin1Char(' ') +
                 GetTextAfterFirstBlank(line1) + QLatin1Char(' ') + grid;
    else
        result = TrimBlanks(line1) + QLatin1Char(' ') + grid + QLatin1Char(' ') + TrimBlanks(line2);
    return TrimBlanks(result).toUpper();
}

QString ImportedFileName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot counts only behind the last slash, so one in a folder name is not taken for an
    // extension. "export.txt" becomes "export.imp", while "data.d/export" becomes
    // "data.d/export.imp".
    if (dot > slash)
        return path.left(dot + 1) + QStringLiteral("imp");
    return path + QStringLiteral(".imp");
}

QString FreeImportedFileName(const QString& path)
{
    const QString name = ImportedFileName(path);
    if (!QFileInfo::exists(name))
        return name;
    // Both forms of the name end in ".imp", so cutting 4 characters leaves the stem. Numbering
    // starts at 2, as in "export (2).imp".
    const QString stem = name.left(name.size() - 4);
    for (int n = 2;; ++n) {
        const QString next = stem + QStringLiteral(" (%1).imp").arg(n);
        if (!QFileInfo::exists(next))
            return next;
    }
}

DispatchCoverage CoverageOf(const DispatchExportLine& line, const ProgramClock& clock)
{
    // A purchase less than 365 days old settles the matter before the coverage text is read: 364
    // days ago is in warranty, 365 is not. An unreadable or missing date leaves the decision to
    // the text, and a text that is not recognised means the consumer pays.
    const QDate purchased = ParseDateText(TrimBlanks(line.field(5)), clock);
    if (purchased.isValid() && purchased.daysTo(clock.today()) < 365)
        return DispatchCoverage::InWarranty;
    const QString coverage = TrimBlanks(line.field(10));
    if (coverage.compare(QLatin1String("In Warranty"), Qt::CaseInsensitive) == 0)
        return DispatchCoverage::InWarranty;
    if (coverage.compare(QLatin1String("Contract"), Qt::CaseInsensitive) == 0)
        return DispatchCoverage::Contract;
    return DispatchCoverage::ConsumerPaid;
}

QStringList DispatchNumbersOfNames(const QString& customerName, const QString& locationName)
{
    QStringList numbers;
    const QString customer = TrimBlanks(customerName);
    // The last occurrence is taken, and everything behind it is the number. In the location name,
    // by contrast, the prefix counts only at the very beginning. A sheet can therefore yield none,
    // one or two numbers.
    const qsizetype at = customer.lastIndexOf(DispatchReferencePrefix, -1, Qt::CaseInsensitive);
    if (at >= 0) {
        const QString number = TrimBlanks(customer.mid(at + DispatchReferencePrefix.size()));
        if (!number.isEmpty())
            numbers << number;
    }
    const QString location = TrimBlanks(locationName);
    if (startsWithNoCase(location, DispatchedByPrefix)) {
        const QString number = TrimBlanks(location.mid(DispatchedByPrefix.size()));
        if (!number.isEmpty())
            numbers << number;
    }
    return numbers;
}

QSet<QString> DispatchNumbersOnFile(Station& station)
{
    constexpr int SlotsPerRead = 64;
    QSet<QString> numbers;
    Catalogue& files = station.catalogue;
    files.OpenCallsheetFile(false);
    try {
        const int slotCount = CountCallsheetSlots(files.lengthOf(callsheetfile::FileNumber));
        // Slots count from 1, so the reads begin at slots 1, 65, 129 and so on. The inner loop
        // goes by the bytes that came back, since the last block may hold fewer than 64 slots.
        for (int first = 1; first <= slotCount; first += SlotsPerRead) {
            const QByteArray block = files.getBytes(callsheetfile::FileNumber, CallsheetSlotPosition(first),
                                                    SlotsPerRead * callsheetfile::SlotLength);
            for (qsizetype at = 0; at < block.size(); at += callsheetfile::SlotLength) {
                CallsheetRecord r;
                DecodeCallsheetRecord(block.mid(at, callsheetfile::SlotLength), r);
                for (const QString& n : DispatchNumbersOfNames(r.CustomerName, r.LocationName))
                    numbers.insert(n.toUpper());
            }
        }
    } catch (const FileError&) {
        // What could not be read holds no number; the sheets read so far still count.
    }
    // Reached after a failed read as well, so the file is closed on both paths.
    files.CloseCallsheetFile();
    return numbers;
}

QString AlreadyOnFileText(const QStringList& numbers)
{
    return QStringLiteral("These dispatches are already in your Callsheet file and are not inserted again: # ") +
           numbers.join(QStringLiteral(", # "));
}

QString NoDispatchTemplateText(int number)
{
    const QString work = number == InWarrantyTemplateNumber ? QStringLiteral("in-warranty") : QStringLiteral("contract");
    // The first argument fills both places marked %1, the second the one marked %2. Any number
    // other than the in-warranty one is described as contract.
    return QStringLiteral("Unable to find QuickEntry %1 (Alt-%1), which %2 dispatches are inserted with.  Please create "
                          "it in your QuickEntries form [Alt-Q].")
        .arg(number)
        .arg(work);
}

qint64 FindDispatchTemplate(const std::vector<QuickEntryRecord>& templates, const QString& namePrefix)
{
    // The result counts from 1, which leaves 0 free to mean that no template matches. With several
    // matches the first one is used.
    for (size_t i = 0; i < templates.size(); ++i)
        if (startsWithNoCase(TrimBlanks(templates[i].CustomerName), namePrefix))
            return qint64(i) + 1;
    return 0;
}

DispatchCount CountDispatches(const std::vector<DispatchExportLine>& lines, const QSet<QString>& onFile,
                              const ProgramClock& clock)
{
    DispatchCount count;
    // Starting from the numbers on file and adding to them below means that a number repeated
    // within the export is also reported as already on file. The report keeps the number's own
    // letter case.
    QSet<QString> seen = onFile;
    for (const DispatchExportLine& line : lines) {
        if (!line.problem.isEmpty()) {
            count.problems << line.problem;
            continue;
        }
        const QDate dispatched = ParseDateText(TrimBlanks(line.field(22)), clock);
        if (dispatched.isValid()) {
            if (!count.earliest || dispatched < *count.earliest)
                count.earliest = dispatched;
            if (!count.latest || dispatched > *count.latest)
                count.latest = dispatched;
        }
        if (!line.isDispatch())
            continue;
        const QString number = line.dispatchNumber().toUpper();
        if (seen.contains(number)) {
            count.alreadyOnFile << line.dispatchNumber();
            continue;
        }
        seen.insert(number);
        ++count.newDispatches;
        const DispatchCoverage coverage = CoverageOf(line, clock);
        // Reached only for new dispatches, so a template is not asked for on account of dispatches
        // that will not be inserted.
        count.needsInWarranty = count.needsInWarranty || coverage == DispatchCoverage::InWarranty;
        count.needsContract = count.needsContract || coverage == DispatchCoverage::Contract;
    }
    return count;
}

QString InsertionReadyText(const DispatchCount& count)
{
    // Both ends of the range are unset when no line had a readable date, and the sentence then
    // says so.
    auto shown = [](const std::optional<QDate>& day) {
        return day ? FormatShortDate(toStoredDate(*day)) : QStringLiteral("(no date given)");
    };
    return QStringLiteral("Ready to insert ") + QString::number(count.newDispatches) +
           QStringLiteral(" item(s), with dispatch dates ranging from ") + shown(count.earliest) +
           QStringLiteral(" to ") + shown(count.latest) + QLatin1Char('.');
}

QString ImportedMoreInfo(const QString& notes, const QString& dispatchDate)
{
    return PrefixInBrackets(notes, TrimBlanks(dispatchDate) + QStringLiteral(": call taken by ServiceBench"));
}

} // namespace wf
