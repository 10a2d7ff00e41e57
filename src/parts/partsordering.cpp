/*
 * Sorts parts requests and their inquiry/order boxes into views, and writes changes to single
 * lines back to the two files that hold them. A request record links up to eight box records by
 * number; a listed line is one such slot, remembered with its invoice and request number.
 * CreatePartsLineList walks the requests and tests them with PartsViewTest. The writing functions
 * find the listed request again under the request file's section before they touch it, because
 * record numbers and links may have changed since the listing. Where both sections are needed, the
 * request file's is taken first.
 */
#include "parts/partsordering.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/cp1252.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <vector>

namespace wf {

namespace {


// CP1252 bytes folded to lower case, for comparisons without regard to case.
const std::array<unsigned char, 256>& foldTable()
{
    // Built once, on first use, and shared by the comparisons below.
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const QChar lower = cp1252Char(uchar(b)).toLower();
            const unsigned char folded = cp1252Byte(lower);
            // A '?' that did not come from a question mark means the lower-case letter has no
            // CP1252 byte. Such a byte folds to itself, so it does not become equal to '?'.
            t[size_t(b)] = folded == '?' && lower != QLatin1Char('?') ? uchar(b) : folded;
        }
        return t;
    }();
    return table;
}

QByteArray folded(QByteArray bytes)
{
    const auto& fold = foldTable();
    for (char& c : bytes)
        c = char(fold[uchar(c)]);
    return bytes;
}

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == ' ')
        ++from;
    while (to > from && text[to - 1] == ' ')
        --to;
    return text.sliced(from, to - from);
}

// Whether the stored text, trimmed, is the (lower-case ASCII) word.
bool isWord(QByteArrayView stored, QByteArrayView word)
{
    // The length is compared after trimming, so "Approved   " is the word "approved" but "Approved
    // by" is not. Only the stored side is folded: the word must be given in lower case.
    const QByteArrayView t = trimmed(stored);
    if (t.size() != word.size())
        return false;
    const auto& fold = foldTable();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (fold[uchar(t[i])] != uchar(word[i]))
            return false;
    return true;
}

// Whether the stored field's first characters are the (folded) target.
bool beginsWith(QByteArrayView stored, const QByteArray& target)
{
    // An empty target matches any field, since no character is left to differ. The stored text is
    // not trimmed, so a leading blank in the field counts as a character.
    if (target.size() > stored.size())
        return false;
    const auto& fold = foldTable();
    for (qsizetype i = 0; i < target.size(); ++i)
        if (fold[uchar(stored[i])] != uchar(target[i]))
            return false;
    return true;
}

bool isBlank(QByteArrayView stored)
{
    return trimmed(stored).isEmpty();
}

// These are compared through isWord, which does not fold them, so they must stay in lower case.
constexpr QByteArrayView Dormant("dormant");
constexpr QByteArrayView Approved("approved");
constexpr QByteArrayView Definite("definite");
constexpr QByteArrayView Tentative("tentative");
constexpr QByteArrayView Declined("declined");

void patchInt16(QByteArray& record, int at, qint16 value)
{
    // Overwrites two bytes in place and leaves the rest of the record as it was read, including
    // fields this code knows nothing about.
    qToLittleEndian<qint16>(value, record.data() + at);
}

void patchLink(QByteArray& record, int slot, qint32 value)
{
    // Slots count from 1 and a link takes 4 bytes, so slot 3 is written at LineLinksAt + 8.
    qToLittleEndian<qint32>(value, record.data() + PartsRequestRecord::LineLinksAt + 4 * (slot - 1));
}

// The listed request found again in the open request file (under its section): at its
// record while that still holds the invoice and request number it was listed with,
// else the first record holding them; 0 when none does.
qint64 findListedRequest(const Catalogue& files, const PartsLine& line, QByteArray& record)
{
    const auto holds = [&line](QByteArrayView bytes) {
        const PartsRequestNumbers n = PartsRequestNumbersOf(bytes);
        return n.invoice == line.invoice && n.request == line.requestNumber;
    };
    // The count is taken afresh because the file may have shrunk or grown since the line was
    // listed.
    const qint64 count = files.recordCount(partsrequest::PrtsRqst);
    if (line.LineRequest >= 1 && line.LineRequest <= count) {
        // The buffer is filled even when the record turns out to hold another request. Callers may
        // use it only when the returned number is not 0.
        record = files.getRecord(partsrequest::PrtsRqst, line.LineRequest);
        if (holds(record))
            return line.LineRequest;
    }
    // The request may now stand at another record, so the whole file is searched before it is
    // given up.
    for (BlockScan scan(files, partsrequest::PrtsRqst, 1, count); scan.next();)
        if (holds(scan.record())) {
            record = scan.recordBytes();
            return scan.recordNumber();
        }
    return 0;
}

// As findListedRequest, and the line's slot must still link the line's box (be empty
// for a line without a box).
qint64 findListedLine(const Catalogue& files, const PartsLine& line, QByteArray& record)
{
    const qint64 found = findListedRequest(files, line, record);
    if (found == 0)
        return 0;
    const qint32 link = PartsRequestTestedOf(record).links[size_t(std::clamp(line.LineBox, 1, 8) - 1)];
    // If slot 2 was listed with box 57 and now holds 0 or 60, the line is out of date and 0 is
    // returned. A line listed without a box is likewise refused once its slot has been filled.
    // This keeps a write from replacing a link it has not seen.
    const bool stillLinked = line.LineBoxRecord > 0 ? link == line.LineBoxRecord : link <= 0;
    return stillLinked ? found : 0;
}

// Runs a write on the listed request under PrtsRqst's section: found again as
// findListedRequest (or findListedLine when the line's slot must still link its box)
// finds it; Gone, with nothing written, when it is not.
template <typename Write>
PartsLineWrite onListedRequest(Station& station, const PartsLine& line, bool slotMustLink, Write write)
{
    Catalogue& files = station.catalogue;
    // The section is entered before the request is looked up and held until the write returns, so
    // the record number and bytes handed to the write are still current when they are put back.
    ExclusiveWriteSection section(station, station.paths.PrtsRqstPath);
    PartsCatalogOpen open(files);
    QByteArray record;
    const qint64 found =
        slotMustLink ? findListedLine(files, line, record) : findListedRequest(files, line, record);
    if (found == 0)
        return PartsLineWrite::Gone;
    return write(files, found, record);
}

// The boxes a walk of the requests follows their links to: a block scan of PrtsPrcs
// that moves forward as the links ask (boxes are written in the order the requests take
// them), a read of its own for a box behind the scan, and the file's count taken again
// for one past the count the walk began with (a box appended since).
class BoxWalk {
public:
    explicit BoxWalk(const Catalogue& files)
        : files_(files)
        , scan_(files, partsrequest::PrtsPrcs)
        , count_(scan_.last())
    {
    }
    qint64 count() const { return count_; }
    // Whether box n is on file.
    bool holds(qint64 n)
    {
        // Only a number past the known count costs a new count, so links to boxes already known
        // are checked without going to the file.
        if (n > count_)
            count_ = files_.recordCount(partsrequest::PrtsPrcs);
        return n >= 1 && n <= count_;
    }
    // Box n's bytes (n held), valid until the next call.
    QByteArrayView at(qint64 n)
    {
        // For the links 5, 9, 7 the scan moves on to 5 and then 9, and 7 is read alone because the
        // scan does not go back. A box appended after the scan began lies past its last record and
        // is also read alone.
        if (n > scan_.recordNumber() && n <= scan_.last()) {
            while (scan_.recordNumber() < n)
                scan_.next();
            return scan_.record();
        }
        if (n == scan_.recordNumber())
            return scan_.record();
        // The copy is kept in a member because the returned view points into it.
        single_ = files_.getRecord(partsrequest::PrtsPrcs, n);
        return single_;
    }

private:
    const Catalogue& files_;
    BlockScan scan_;
    qint64 count_;
    QByteArray single_;
};

// "Ship if I/S" and "Ship or b/o", compared trimmed and without regard to case, are
// orders; anything else typed is an inquiry.
bool isOrderText(const QString& instruction)
{
    const QString typed = TrimBlanks(instruction);
    return EqualsNoCase(typed, QString::fromLatin1(PartsInstruction::ShipIfInStock)) ||
           EqualsNoCase(typed, QString::fromLatin1(PartsInstruction::ShipOrBackOrder));
}

} // namespace

// ---- The views -------------------------------------------------------------------

QString ViewCaption(int viewMode)
{
    // The position in this table is the view number, so the order must follow the partsview
    // constants.
    static const char* const captions[partsview::Count] = {
        "F I N D   P A R T   N U M B E R",
        "A L L    I T E M S    I N    C U R R E N T    F I L E",
        "I T E M S    N E E D I N G    I N Q U I R Y / O R D E R",
        "W A I T I N G    F O R    I N F O    F R O M    S U P P L I E R",
        "A W A I T I N G    A P P R O V A L    F R O M    C U S T O M E R",
        "O N    O R D E R ,    A W A I T I N G    A R R I V A L",
        "I N    N E E D    O F    P R I C I N G    B Y    M A N A G E R",
        "P A R T    A R R I V E D ,    P R O C E S S    C O M P L E T E",
        "F I N D   C U S T O M E R   N A M E",
        "F I N D   I N V O I C E   N U M B E R",
    };
    return viewMode >= 0 && viewMode < partsview::Count ? QString::fromLatin1(captions[viewMode]) : QString();
}

bool ViewAsksTarget(int viewMode)
{
    return viewMode == partsview::FindPartNumber || viewMode == partsview::FindCustomer ||
           viewMode == partsview::FindInvoice;
}

std::optional<int> ViewOfKey(QChar key)
{
    // A digit names its view directly; a letter does so by its place in the string below. 'Q' or
    // 'q' is at index 2 and gives view 2, the same as the key '2'.
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        return key.unicode() - '0';
    static const QString letters = QStringLiteral("MAQWCOPDNI");
    const qsizetype at = letters.indexOf(key.toUpper());
    return at >= 0 ? std::optional<int>(int(at)) : std::nullopt;
}

// The target is folded and its number read once here, so testing a line costs no conversion of the
// target. beginsWith relies on the target being folded already.
PartsViewTest::PartsViewTest(int viewMode, const QString& target)
    : view_(viewMode)
    , target_(folded(toCp1252(target)))
    , targetNumber_(LeadingNumberValue(target))
{
}

bool PartsViewTest::beginsWithTarget(QByteArrayView stored) const
{
    return beginsWith(stored, target_);
}

bool PartsViewTest::passes(const PartsRequestTested& request, const PartsProcessTested* box) const
{
    // A request without a box is tested against a default box and a blank status. Its own status
    // is left out on purpose of the test, so a request marked Declined does not count as complete
    // by that word while it has no box.
    static const PartsProcessTested noBox;
    const PartsProcessTested& b = box ? *box : noBox;
    const QByteArrayView status = box ? request.status : QByteArrayView();
    const bool dormant = isWord(b.instruction, Dormant);
    const bool availabilityBlank = isBlank(b.availability);
    switch (view_) {
    case partsview::FindPartNumber:
        return beginsWith(b.partNumber, target_);
    case partsview::AllItems:
        return true;
    // Passes a box with no inquiry date, or one that has been answered, has an approved or
    // definite customer and still lacks a confirmed order. With an inquiry date, availability
    // filled in, confirmed 0 and status "Approved" it passes; with "Tentative" it does not.
    case partsview::NeedingInquiry:
        return !dormant && (b.inqDate == 0 || (b.confirmed == 0 && !availabilityBlank &&
                                               (isWord(status, Approved) || isWord(status, Definite))));
    case partsview::WaitingForInfo:
        return !dormant && b.inqDate > 0 && availabilityBlank && b.confirmed == 0;
    // This view and the second half of NeedPricing take the same answered, tentative boxes and
    // part them by the selling price: above 0 it waits for the customer, while 0 with a wholesale
    // price waits for pricing.
    case partsview::AwaitingApproval:
        return !dormant && isWord(status, Tentative) && b.inqDate > 0 && b.confirmed == 0 && !availabilityBlank &&
               b.sold > 0;
    // A box with a confirmed date but no inquiry date passes both here and in NeedingInquiry;
    // CreatePartsLineList drops its request from the latter.
    case partsview::OnOrder:
        return !dormant && b.confirmed > 0 && b.received == 0;
    case partsview::NeedPricing:
        return !dormant && b.sold == 0 && b.wholesale > 0 &&
               (b.received > 0 ||
                (isWord(status, Tentative) && b.inqDate > 0 && b.confirmed == 0 && !availabilityBlank));
    // An arrived part needs a selling price as well. With a received date and sold 0 it is not
    // complete, and it falls under NeedPricing if it has a wholesale price.
    case partsview::Complete:
        return dormant || isWord(status, Declined) || (b.received != 0 && b.sold != 0);
    case partsview::FindCustomer:
        return beginsWith(request.customer, target_);
    case partsview::FindInvoice:
        return targetNumber_ == double(request.invoice);
    default:
        return false;
    }
}

bool PartsViewTest::passes(const PartsLineValues& values) const
{
    // As stored: cut and padded to the fields' widths.
    const QByteArray customer =
        toCp1252(values.customer).leftJustified(PartsRequestRecord::CustomerWidth, ' ', true);
    // Status, instruction and availability need no padding, because their tests trim blanks.
    // Customer and part number are compared from the first character without trimming, so their
    // width matters: the target "SMITH " with its trailing blank matches a padded "SMITH".
    const QByteArray status = toCp1252(values.status);
    const QByteArray instruction = toCp1252(values.instruction);
    const QByteArray partNumber =
        toCp1252(values.partNumber).leftJustified(PartsProcessRecord::PartNumberWidth, ' ', true);
    const QByteArray availability = toCp1252(values.availability);
    PartsRequestTested request;
    request.invoice = values.invoice;
    request.customer = customer;
    request.status = status;
    PartsProcessTested box;
    box.instruction = instruction;
    box.partNumber = partNumber;
    box.availability = availability;
    box.inqDate = values.inqDate;
    box.wholesale = values.wholesale;
    box.confirmed = values.confirmed;
    box.received = values.received;
    box.sold = values.sold;
    // A box is passed even if its values are blank, so here the status takes part in the test,
    // unlike for a request walked without a box.
    return passes(request, &box);
}

bool LinePassesView(int viewMode, const QString& target, const PartsLineValues& values)
{
    return PartsViewTest(viewMode, target).passes(values);
}

bool PartsPurgeAdvised(qint64 requestCount, int techCount)
{
    // With 3 technicians the limit is 20 + 90 = 110, so the advice starts at 111 requests.
    return requestCount > 20 + 30 * qint64(techCount);
}

QString PartsPurgeAdviceText(qint64 requestCount)
{
    return QStringLiteral("You now have ") + QString::number(requestCount) +
           QStringLiteral(" items in your PartsRequest file.  Certainly a good number must be old requests that have "
                          "now been completed.  May we suggest you run the 'Purge' routine from your PartsRequest "
                          "form to move these old items our of the current file and into the archive.");
}

QString PartsCorruptionText(qint64 requestRecord)
{
    return QStringLiteral("There is a corruption in PartsRequest record # ") + QString::number(requestRecord) +
           QStringLiteral(".  The portion that triggered this message has been dealt with, but other problems likely "
                          "exist.  You should check the record (use Alt-F8 then locate page to the record indicated).");
}

// ---- The line list ---------------------------------------------------------------

PartsLineList CreatePartsLineList(Station& station, int viewMode, const QString& target)
{
    // Works in two passes. The first reads the requests and their boxes, builds the lines and
    // notes what should be corrected or marked; the second takes the write section, and only when
    // something was noted. An ordinary listing therefore keeps no other station from writing.
    Catalogue& files = station.catalogue;
    PartsLineList list;
    const PartsViewTest view(viewMode, target);
    struct Repair {
        qint64 record;
        PartsRequestNumbers numbers;
        std::array<bool, PartsRequestRecord::LinkSlots> bad;
    };
    std::vector<Repair> repairs;
    std::vector<std::pair<qint64, PartsRequestNumbers>> toMark;
    {
        // The requests are walked before their boxes are read: a link written after its
        // box, as every writer does, is never taken for one past the end.
        PartsCatalogOpen open(files);
        BlockScan requests(files, partsrequest::PrtsRqst);
        BoxWalk boxes(files);
        list.requestCount = requests.last();
        // A guess at the size that spares most regrowth; the list may end up shorter, since
        // requests that do not pass are taken out again.
        list.lines.reserve(qsizetype(list.requestCount + boxes.count()));
        while (requests.next()) {
            const qint64 r = requests.recordNumber();
            const QByteArrayView record = requests.record();
            const PartsRequestTested request = PartsRequestTestedOf(record);
            // A copy, so that a bad link can be treated as empty for this listing while the file
            // is still unchanged.
            std::array<qint32, PartsRequestRecord::LinkSlots> links = request.links;
            Repair repair{r, PartsRequestNumbersOf(record), {}};
            bool corrupt = false;
            // A link of 0 or less is an empty slot and not an error. Only a positive number past
            // the end of the box file is corrupt.
            for (int slot = 0; slot < PartsRequestRecord::LinkSlots; ++slot)
                if (links[size_t(slot)] > 0 && !boxes.holds(links[size_t(slot)])) {
                    repair.bad[size_t(slot)] = true;
                    links[size_t(slot)] = 0;
                    corrupt = true;
                }
            // Reported in corruptRequests even if the second pass then finds nothing left to
            // repair, or if the request does not pass the view.
            if (corrupt) {
                list.corruptRequests.append(r);
                repairs.push_back(repair);
            }

            bool any = false;
            bool all = true;
            bool confirmed = false;
            // Remembers where this request's lines begin, so that they can be removed together if
            // the request is not listed.
            const qsizetype first = list.lines.size();
            const auto addLine = [&](int slot, qint64 boxRecord, bool passes) {
                list.lines.append({r, slot, boxRecord, passes, repair.numbers.invoice, repair.numbers.request});
                any = any || passes;
                all = all && passes;
            };
            // An empty first slot, also one emptied just above as corrupt, gives the request a
            // single line in slot 1 with box record 0. At least one line is thus added in either
            // branch, so `all` is not true for want of lines.
            if (links[0] <= 0) {
                addLine(1, 0, view.passes(request, nullptr));
            } else {
                for (int slot = 1; slot <= PartsRequestRecord::LinkSlots; ++slot) {
                    const qint32 link = links[size_t(slot - 1)];
                    if (link <= 0)
                        continue;
                    const PartsProcessTested box = PartsProcessTestedOf(boxes.at(link));
                    confirmed = confirmed || box.confirmed != 0;
                    addLine(slot, link, view.passes(request, &box));
                }
            }
            // One passing line brings in all lines of the request: with three boxes of which one
            // passes, three lines stay and one of them has its pass flag set. In the
            // NeedingInquiry view a single confirmed box keeps the whole request out, even if
            // another of its boxes passes.
            const bool listed = any && !(viewMode == partsview::NeedingInquiry && confirmed);
            if (!listed) {
                list.lines.resize(first);
                continue;
            }
            // Only a request whose lines are all complete is marked, and only from the Complete
            // view. A mark of 1 or -1 is already set and must not be overwritten.
            if (all && viewMode == partsview::Complete && request.mark != -1 && request.mark != 1)
                toMark.emplace_back(r, repair.numbers);
        }
        list.boxCount = boxes.count();
    }

    // The writes, each re-reading its record under the section: a record that holds
    // another request by then is left alone.
    if (!repairs.empty() || !toMark.empty()) {
        ExclusiveWriteSection section(station, station.paths.PrtsRqstPath);
        PartsCatalogOpen open(files);
        // Both counts are taken again under the section, as the files may have changed since the
        // walk.
        const qint64 count = files.recordCount(partsrequest::PrtsRqst);
        const qint64 boxCount = files.recordCount(partsrequest::PrtsPrcs);
        const auto stillHolds = [&](qint64 record, PartsRequestNumbers numbers, QByteArray& bytes) {
            // The file may have become shorter, and a record past its end must not be read.
            if (record > count)
                return false;
            bytes = files.getRecord(partsrequest::PrtsRqst, record);
            const PartsRequestNumbers now = PartsRequestNumbersOf(bytes);
            return now.invoice == numbers.invoice && now.request == numbers.request;
        };
        QByteArray bytes;
        for (const Repair& repair : repairs) {
            if (!stillHolds(repair.record, repair.numbers, bytes))
                continue;
            const PartsRequestTested now = PartsRequestTestedOf(bytes);
            bool changed = false;
            // A slot is cleared only if it was bad during the walk and still points past the end.
            // If link 120 was met with 118 boxes on file and there are 121 by now, it is valid and
            // stays.
            for (int slot = 1; slot <= PartsRequestRecord::LinkSlots; ++slot)
                if (repair.bad[size_t(slot - 1)] && now.links[size_t(slot - 1)] > boxCount) {
                    patchLink(bytes, slot, 0);
                    changed = true;
                }
            if (changed)
                files.putRecord(partsrequest::PrtsRqst, repair.record, bytes);
        }
        // Runs after the repairs and reads each record again through stillHolds, since one request
        // can be in both lists. Writing bytes from before the repair would bring the bad link
        // back.
        for (const auto& [record, numbers] : toMark) {
            if (!stillHolds(record, numbers, bytes))
                continue;
            const qint16 mark = PartsRequestTestedOf(bytes).mark;
            if (mark == -1 || mark == 1)
                continue;
            patchInt16(bytes, PartsRequestRecord::MarkAt, 1);
            files.putRecord(partsrequest::PrtsRqst, record, bytes);
            list.markedForArchive.append(record);
        }
    }
    return list;
}

// ---- Writes of a line ------------------------------------------------------------

QString PartsLineGoneText()
{
    return QStringLiteral("This item is no longer on file as it was listed (another station has changed, removed or "
                          "renumbered it).  Nothing has been written; the list will be shown again.");
}

QString PartsNoFirstBoxText()
{
    return QStringLiteral("Sorry, you cannot create an extra Inquiry/Order Box until saving the first one.");
}

QString PartsNoFreeSlotText()
{
    return QStringLiteral("Sorry, this request already holds eight Inquiry/Order Boxes, which is as many as a request "
                          "can hold.  Nothing has been added.");
}

QString PartsNoBoxText()
{
    return QStringLiteral("Sorry, this delete feature is meant to remove an inquiry item (rather than the parent "
                          "request), and there is no inquiry item active on this line.  If you wish to delete the "
                          "request, go to the request form itself.");
}

// The mark concerns the whole request, so the line's slot need not link the same box any more; it
// is enough that the request is found.
PartsLineWrite MarkPartsRequestForArchive(Station& station, const PartsLine& line)
{
    return onListedRequest(station, line, false, [](Catalogue& files, qint64 found, QByteArray& record) {
        patchInt16(record, PartsRequestRecord::MarkAt, 1);
        files.putRecord(partsrequest::PrtsRqst, found, record);
        return PartsLineWrite::Written;
    });
}

// Adds a blank box to the request of the line and links it in the first free slot after the first.
// The slot of the line must still link the box it was listed with, otherwise the answer is Gone.
PartsLineWrite AddPartsInquiryBox(Station& station, const PartsLine& line)
{
    return onListedRequest(station, line, true, [&station](Catalogue& files, qint64 found, QByteArray& record) {
        const PartsRequestTested request = PartsRequestTestedOf(record);
        if (request.links[0] <= 0)
            return PartsLineWrite::NoFirstBox;
        int slot = 0;
        // Gaps are used again: with the links 5, 0, 9 the new box goes into slot 2, not slot 4.
        for (int s = 2; s <= PartsRequestRecord::LinkSlots && slot == 0; ++s)
            if (request.links[size_t(s - 1)] <= 0)
                slot = s;
        if (slot == 0)
            return PartsLineWrite::NoFreeSlot;
        // The box first, then its link: a stop between leaves an unlinked box, which the
        // purge drops, never a link to a record that is not there.
        qint64 boxRecord = 0;
        {
            // The new number is the count plus one, so counting and writing must happen under one
            // hold of the box file's section; otherwise two stations could take the same number
            // and one box would replace the other.
            ExclusiveWriteSection boxes(station, station.paths.PrtsPrcsPath);
            PartsProcessRecord box;
            box.InvNmbr = request.invoice;
            boxRecord = files.recordCount(partsrequest::PrtsPrcs) + 1;
            files.putRecord(partsrequest::PrtsPrcs, boxRecord, box.toRecord());
        }
        patchLink(record, slot, qint32(boxRecord));
        files.putRecord(partsrequest::PrtsRqst, found, record);
        return PartsLineWrite::Written;
    });
}

// Clears the slot in the request and marks the box record with -1. The box record itself stays in
// the file, so the numbers that other requests link to do not shift.
PartsLineWrite DeletePartsInquiryBox(Station& station, const PartsLine& line)
{
    if (line.LineBoxRecord <= 0)
        return PartsLineWrite::NoBox;
    // The link first, then the box's mark: a stop between leaves an unlinked live box.
    return onListedRequest(station, line, true, [&](Catalogue& files, qint64 found, QByteArray& record) {
        patchLink(record, line.LineBox, 0);
        files.putRecord(partsrequest::PrtsRqst, found, record);
        // Taken inside the request file's section, in the same order as when a box is added or
        // recorded. Taking the two in opposite orders could leave two stations waiting for each
        // other.
        ExclusiveWriteSection boxes(station, station.paths.PrtsPrcsPath);
        // If the box file is now too short to hold the box, there is nothing to mark; the link has
        // been cleared all the same.
        if (line.LineBoxRecord <= files.recordCount(partsrequest::PrtsPrcs)) {
            QByteArray box = files.getRecord(partsrequest::PrtsPrcs, line.LineBoxRecord);
            patchInt16(box, PartsProcessRecord::MarkAt, -1);
            files.putRecord(partsrequest::PrtsPrcs, line.LineBoxRecord, box);
        }
        return PartsLineWrite::Written;
    });
}

std::optional<qint32> PartsReferenceInvoice(const QString& reference)
{
    // Only what stands before the first dash counts: "1234-2" and "1234" both give 1234. A
    // reference of "0-1" gives nothing, as does a number of seven digits, which exceeds 999999.
    const qsizetype dash = reference.indexOf(QLatin1Char('-'));
    const QString before = TrimBlanks(dash < 0 ? reference : reference.left(dash));
    if (!IsWholeNumber(before))
        return std::nullopt;
    const double value = LeadingNumberValue(before);
    if (value < 1 || value > 999999)
        return std::nullopt;
    return qint32(value);
}

std::optional<double> PartsBoxDate(const QString& text, const ProgramClock& clock)
{
    const QString typed = TrimBlanks(text);
    if (typed.isEmpty())
        return std::nullopt;
    const std::optional<double> value = ReadDateText(typed, clock);
    // Callers store 0 where no date is given, so a value below 1 is not accepted as a date.
    if (!value || *value < 1)
        return std::nullopt;
    return value;
}

// Writes the row's texts into the request and its box, creating the box if the line has none. The
// result carries the dates the box held before, which HistoryNoteOfRecording needs to tell what is
// new, and both records as written.
PartsLineRecorded RecordPartsLine(Station& station, const PartsLine& line, const PartsRowTexts& row, qint32 invoice)
{
    Catalogue& files = station.catalogue;
    const ProgramClock& clock = *station.env.clock;
    PartsLineRecorded recorded;
    ExclusiveWriteSection section(station, station.paths.PrtsRqstPath);
    PartsCatalogOpen open(files);
    QByteArray record;
    const qint64 found = findListedLine(files, line, record);
    if (found == 0) {
        recorded.outcome = PartsLineWrite::Gone;
        return recorded;
    }
    recorded.request = found;
    // Held from before the earlier box is read until both records are written, so the count that
    // numbers a new box cannot go stale in between.
    ExclusiveWriteSection boxes(station, station.paths.PrtsPrcsPath);

    // Starts from the record on file, so that what the row does not show, such as the links and
    // the mark, is kept.
    PartsRequestRecord request = PartsRequestRecord::fromRecord(record);
    request.InvNmbr = invoice;
    request.ItemType = TrimBlanks(row.txtAppl);
    request.Make = TrimBlanks(row.txtMk);
    request.Model = TrimBlanks(row.txtMdl);
    request.Serial = TrimBlanks(row.txtSrl);
    request.Customer = TrimBlanks(row.txtCstmr);
    request.Description = TrimBlanks(row.txtDesc);
    request.RqstStatus = TrimBlanks(row.txtInst);

    // Starts blank, unlike the request: the row supplies the fields, and the mark alone is carried
    // over from the earlier box. A field later added to the box record must be carried over here
    // too, or recording a line would reset it.
    PartsProcessRecord box;
    qint64 boxRecord = line.LineBoxRecord;
    if (boxRecord > 0 && boxRecord <= files.recordCount(partsrequest::PrtsPrcs)) {
        const PartsProcessRecord earlier = PartsProcessRecord::fromRecord(files.getRecord(partsrequest::PrtsPrcs, boxRecord));
        box.Mark = earlier.Mark;
        recorded.earlierInqDate = earlier.InqDate;
        recorded.earlierConfirmed = earlier.Confirmed;
        recorded.earlierReceived = earlier.Received;
    } else if (boxRecord <= 0) {
        boxRecord = files.recordCount(partsrequest::PrtsPrcs) + 1;
        request.LineLinks[0] = qint32(boxRecord);
    }
    box.Rqst = TrimBlanks(row.txtRqst);
    box.InvNmbr = invoice;
    box.Vendor = TrimBlanks(row.txtVndr);
    box.Whom = TrimBlanks(row.txtWhm);
    // An empty or unreadable date is stored as 0, which the views take as not done yet. Clearing a
    // date in the row therefore moves the line back to an earlier view.
    box.InqDate = PartsBoxDate(row.txtInqDt, clock).value_or(0);
    // Only the first letter is kept, so "Fax" is stored as "F"; PartsRowTextsOfLine turns it back
    // into a name.
    box.Method = TrimBlanks(row.txtMthd).left(1);
    box.PartNumber = TrimBlanks(row.txtPrtNmbr).toUpper();
    box.Availability = TrimBlanks(row.txtAvlblty);
    box.Wholesale = PseudoVal(row.txtWhlsl);
    box.Retail = PseudoVal(row.txtRtl);
    box.Cost = PseudoVal(row.txtCst);
    box.Sold = PseudoVal(row.txtSld);
    box.Confirmed = PartsBoxDate(row.txtCnfrmd, clock).value_or(0);
    box.Expected = PartsBoxDate(row.txtExpctd, clock).value_or(0);
    box.Received = PartsBoxDate(row.txtRcvd, clock).value_or(0);
    box.Notes = TrimBlanks(row.txtNts);

    // The box before the request that links it: a stop between leaves at most an
    // unlinked box.
    files.putRecord(partsrequest::PrtsPrcs, boxRecord, box.toRecord());
    files.putRecord(partsrequest::PrtsRqst, found, request.toRecord());
    recorded.boxRecord = boxRecord;
    // As the file now holds them (texts cut to their fields).
    recorded.requestWritten = PartsRequestRecord::fromRecord(request.toRecord());
    recorded.boxWritten = PartsProcessRecord::fromRecord(box.toRecord());
    return recorded;
}

// Compares the dates before the recording with those in the row and describes the first step found
// to be new: inquiry or order, then confirmation, then arrival. One recording gives at most one
// note, even if several dates were filled in together.
PartsHistoryNote HistoryNoteOfRecording(const PartsLineRecorded& recorded, const PartsRowTexts& row,
                                        const ProgramClock& clock)
{
    const bool inquiry = PartsBoxDate(row.txtInqDt, clock).has_value();
    const bool confirmed = PartsBoxDate(row.txtCnfrmd, clock).has_value();
    const bool expected = PartsBoxDate(row.txtExpctd, clock).has_value();
    const bool received = PartsBoxDate(row.txtRcvd, clock).has_value();
    const QString description = TrimBlanks(row.txtDesc);
    const QString vendor = TrimBlanks(row.txtVndr);
    const QString partNumber = TrimBlanks(recorded.boxWritten.PartNumber);
    // An inquiry date entered together with a confirmed date is passed over here, so that the
    // confirmation is noted instead.
    if (recorded.earlierInqDate == 0 && inquiry && !confirmed) {
        if (!isOrderText(row.txtRqst))
            return {QStringLiteral("snt inqry re ") + description, 5};
        QString text = QStringLiteral("ordrd a ") + description;
        // With the description "belt", the part number "AB12" and "3/9" as the expected date, the
        // text becomes "ordrd a belt, expctng a AB12 by 3/9". If either of the last two is
        // missing, it ends after "belt".
        if (!TrimBlanks(row.txtPrtNmbr).isEmpty() && expected)
            text += QStringLiteral(", expctng a ") + TrimBlanks(row.txtPrtNmbr) + QStringLiteral(" by ") + row.txtExpctd;
        return {text, 5};
    }
    if (recorded.earlierConfirmed == 0 && confirmed) {
        QString text = QStringLiteral("cnfrmrd ") + partNumber + QLatin1Char(' ') + description +
                       QStringLiteral(" order w/") + vendor;
        // A missing part number leaves two blanks in a row, as in "cnfrmrd  belt"; they are
        // reduced to one.
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
        if (expected)
            text += QStringLiteral(", expctng ") + row.txtExpctd;
        return {text, 5};
    }
    if (recorded.earlierReceived == 0 && received)
        return {QStringLiteral("chckd in ") + partNumber + QLatin1Char(' ') + description, 1};
    return {};
}

PartsLineValues LineValuesOf(const PartsRequestRecord& request, const PartsProcessRecord& box)
{
    // Gathers the tested fields of both records, so that a line just recorded can be put to
    // LinePassesView without reading the files again.
    PartsLineValues values;
    values.customer = request.Customer;
    values.invoice = request.InvNmbr;
    values.status = request.RqstStatus;
    values.partNumber = box.PartNumber;
    values.instruction = box.Rqst;
    values.inqDate = box.InqDate;
    values.wholesale = box.Wholesale;
    values.confirmed = box.Confirmed;
    values.availability = box.Availability;
    values.received = box.Received;
    values.sold = box.Sold;
    return values;
}

// ---- The rows of lines -----------------------------------------------------------

PartsRowTexts PartsRowTextsOfLine(Station& station, const PartsLine& line)
{
    Catalogue& files = station.catalogue;
    PartsCatalogOpen open(files);
    const PartsRequestRecord request =
        PartsRequestRecord::fromRecord(files.getRecord(partsrequest::PrtsRqst, line.LineRequest));
    PartsRowTexts row;
    row.txtRef = PartsBoxReference(request.InvNmbr, request.RqstNmbr, line.LineBox);
    row.txtAppl = TrimBlanks(request.ItemType);
    row.txtMk = TrimBlanks(request.Make);
    row.txtMdl = TrimBlanks(request.Model);
    row.txtSrl = TrimBlanks(request.Serial);
    row.txtCstmr = TrimBlanks(request.Customer);
    row.txtDesc = TrimBlanks(request.Description);
    row.txtInst = TrimBlanks(request.RqstStatus);
    // Without a box the instruction is only proposed from the request's status: "Definite" in any
    // letter case gives the shipping order, anything else the question about price and
    // availability. The remaining box texts stay empty, and nothing is stored until the row is
    // recorded.
    if (line.LineBoxRecord <= 0) {
        row.txtRqst = QString::fromLatin1(EqualsNoCase(row.txtInst, QStringLiteral("Definite"))
                                              ? PartsInstruction::ShipIfInStock
                                              : PartsInstruction::PriceAndAvailability);
        return row;
    }
    const PartsProcessRecord box =
        PartsProcessRecord::fromRecord(files.getRecord(partsrequest::PrtsPrcs, line.LineBoxRecord));
    row.txtRqst = TrimBlanks(box.Rqst);
    row.txtVndr = TrimBlanks(box.Vendor);
    row.txtWhm = TrimBlanks(box.Whom);
    row.txtPrtNmbr = TrimBlanks(box.PartNumber);
    row.txtAvlblty = TrimBlanks(box.Availability);
    row.txtNts = TrimBlanks(box.Notes);
    row.txtMthd = GetContactModeName(box.Method);
    // The inquiry is shown with its time of day, the other three dates without.
    row.txtInqDt = FormatShortDateTime(box.InqDate);
    row.txtCnfrmd = FormatShortDate(box.Confirmed);
    row.txtExpctd = FormatShortDate(box.Expected);
    row.txtRcvd = FormatShortDate(box.Received);
    row.txtCst = PseudoUnVal(box.Cost);
    row.txtSld = PseudoUnVal(box.Sold);
    row.txtWhlsl = PseudoUnVal(box.Wholesale);
    row.txtRtl = PseudoUnVal(box.Retail);
    return row;
}

// Works on its own copy of the row and replaces just the four texts that describe the contact. The
// moment is turned into text because RecordPartsLine reads the date from the row's text.
PartsRowTexts FaxTransmissionRow(PartsRowTexts row, const QString& vendor, const QString& whom, double moment)
{
    row.txtVndr = vendor;
    row.txtWhm = whom;
    row.txtMthd = QStringLiteral("Fax");
    row.txtInqDt = FormatShortDateTime(moment);
    return row;
}

QList<PartsLine> PartsLinesOfRequest(Station& station, qint64 requestRecord)
{
    Catalogue& files = station.catalogue;
    PartsCatalogOpen open(files);
    QList<PartsLine> lines;
    // A record number outside the file gives an empty list, not an error.
    if (requestRecord < 1 || requestRecord > files.recordCount(partsrequest::PrtsRqst))
        return lines;
    const PartsRequestRecord request =
        PartsRequestRecord::fromRecord(files.getRecord(partsrequest::PrtsRqst, requestRecord));
    for (int k = 1; k <= int(request.LineLinks.size()); ++k) {
        const qint32 link = request.LineLinks[size_t(k - 1)];
        // Slot 1 gets a line even when it is empty, so a request without boxes still yields one.
        // The links 5, 0, 9 give lines for slots 1 and 3. The links 0, 0, 9 do too, the first
        // without a box, whereas CreatePartsLineList would list slot 1 alone.
        if (link <= 0 && k > 1)
            continue;
        PartsLine line;
        line.LineRequest = requestRecord;
        line.LineBox = k;
        // A negative link counts as no box and is given as 0.
        line.LineBoxRecord = std::max<qint64>(0, link);
        // No view is applied here, so the lines are all set as passing.
        line.LinePasses = true;
        line.invoice = request.InvNmbr;
        line.requestNumber = request.RqstNmbr;
        lines.append(line);
    }
    return lines;
}

} // namespace wf
