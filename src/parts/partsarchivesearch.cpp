/*
 * Walks archived parts requests from newest to oldest and stops at each one to say whether it
 * matches the target. A step takes a request's position from the request log, views its bytes in
 * the request archive and tests a few fields in place; a full decode, with the boxes, follows a
 * match. Boxes are reached the same way, through boxPosition and a second span. The results of a
 * step stay in members until the next call replaces them.
 */
#include "parts/partsarchivesearch.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"

#include <QtEndian>

#include <algorithm>

namespace wf {

namespace pa = partsarchive;

// A span of an archive held in memory, read again (ending just past the entry asked
// for, as a backward walk wants) when an entry lies outside it.
class PartsArchiveSearch::Span {
public:
    static constexpr qint64 SpanBytes = 256 * 1024;

    Span(const Catalogue& files, int number) : files_(files), number_(number), length_(files.lengthOf(number)) {}

    // The bytes from 1-based position p on (up to an entry's most, fewer at the end of
    // the file); a null view for a position outside the file.
    QByteArrayView at(qint64 p)
    {
        if (p < 1 || p > length_)
            return {};
        const qint64 want = std::min<qint64>(pa::MaxEntryBytes, length_ - p + 1);
        // start_ is 0 and bytes_ empty before the first read, so the first request for a valid
        // position lands here. The new span ends with the last byte wanted: for p + want = 900000
        // it starts at 900000 - 262144 = 637856, and entries further back are then served from
        // memory.
        if (p < start_ || p + want > start_ + bytes_.size()) {
            start_ = std::max<qint64>(1, p + want - SpanBytes);
            const qint64 count = std::min<qint64>(SpanBytes, length_ - start_ + 1);
            bytes_ = files_.getBytes(number_, start_, int(count));
            // A read that came back short must not be sliced past its end.
            if (p + want > start_ + bytes_.size())
                return {};
        }
        return QByteArrayView(bytes_).sliced(p - start_, want);
    }

private:
    const Catalogue& files_;
    int number_;
    qint64 length_;
    qint64 start_ = 0;
    QByteArray bytes_;
};

namespace {

constexpr qint64 BoxLogBlock = 64 * 1024;  // box positions read at a time

qint32 int32At(QByteArrayView bytes, qint64 at)
{
    return qFromLittleEndian<qint32>(bytes.data() + at);
}

} // namespace

PartsArchiveSearch::PartsArchiveSearch(const Catalogue& files, int viewMode, const QString& target)
    : files_(files)
    , test_(viewMode, target)
    , viewMode_(viewMode)
    , count_(ArchivedPartsRequestCount(files))
    , boxCount_(ArchivedPartsProcessCount(files))
    , requestArc_(std::make_unique<Span>(files, pa::PrtsRqstArc))
    , boxArc_(std::make_unique<Span>(files, pa::PrtsPrcsArc))
{
    // With an empty log requests_ stays null, which next() takes as Done.
    if (count_ > 0)
        requests_ = std::make_unique<NewestFirstScan>(files, pa::PrtsRqstLog, 1, count_);
}

// Defined here because the header only declares Span and NewestFirstScan, and unique_ptr needs the
// whole type to delete it.
PartsArchiveSearch::~PartsArchiveSearch() = default;

qint64 PartsArchiveSearch::boxPosition(qint64 k)
{
    if (k < 1 || k > boxCount_)
        return 0;
    // For k = 100000 the block covers 34465 to 100000. For k = 500 it starts at 1 and runs up to
    // 65536 or the end of the log.
    if (k < boxLogFirst_ || k >= boxLogFirst_ + qint64(boxLog_.size())) {
        // The boxes of the newer requests come later in the log: a block ending at k.
        boxLogFirst_ = std::max<qint64>(1, k - BoxLogBlock + 1);
        const qint64 last = std::min(boxCount_, boxLogFirst_ + BoxLogBlock - 1);
        boxLog_.clear();
        boxLog_.reserve(size_t(last - boxLogFirst_ + 1));
        for (BlockScan scan(files_, pa::PrtsPrcsLog, boxLogFirst_, last); scan.next();)
            boxLog_.push_back(int32At(scan.record(), 0));
    }
    return boxLog_[size_t(k - boxLogFirst_)];
}

PartsArchiveSearch::Step PartsArchiveSearch::next()
{
    if (!requests_ || !requests_->next())
        return Step::Done;
    number_ = requests_->recordNumber();
    requestDate_ = 0;
    boxes_.clear();
    damage_.clear();
    const qint64 position = int32At(requests_->record(), 0);
    // This view points into requestArc_'s buffer and is used until the decode below. Boxes are
    // read through their own span, so fetching them does not replace these bytes.
    const QByteArrayView bytes = requestArc_->at(position);
    // A position outside the archive gives a null view, whose size 0 also ends up here.
    if (bytes.size() < PartsRequestArchiveEntry::FixedBytes) {
        damage_ = ArchivedPartsRequestDamageText(
            number_, QStringLiteral("the log gives the position %1, where no whole entry stands").arg(position));
        return Step::Damaged;
    }
    requestDate_ = qFromLittleEndian<double>(bytes.data() + 8);
    const auto slot = [&bytes](int k) { return int32At(bytes, 16 + 4 * k); };

    bool matched = false;
    if (viewMode_ == partsview::FindCustomer) {
        const QByteArrayView customer = ArchiveEntryText(bytes, PartsRequestArchiveEntry::FixedBytes, 0);
        if (customer.data() == nullptr) {
            damage_ = ArchivedPartsRequestDamageText(number_, QStringLiteral("its customer's text does not read"));
            return Step::Damaged;
        }
        matched = test_.beginsWithTarget(customer);
    } else if (viewMode_ == partsview::FindInvoice) {
        matched = test_.targetNumber() == double(int32At(bytes, 0));
    } else {
        for (int k = 0; k < PartsRequestRecord::LinkSlots && !matched && slot(k) > 0; ++k) {
            // A box number outside the log becomes position 0, then a null view, and is reported
            // as damage below.
            const QByteArrayView box = boxArc_->at(boxPosition(slot(k)));
            const QByteArrayView partNumber =
                ArchiveEntryText(box, PartsProcessArchiveEntry::FixedBytes, PartsProcessArchiveEntry::PartNumberText);
            if (box.size() < PartsProcessArchiveEntry::FixedBytes || partNumber.data() == nullptr) {
                damage_ = ArchivedPartsProcessDamageText(slot(k), QStringLiteral("its part number does not read"));
                return Step::Damaged;
            }
            matched = test_.beginsWithTarget(partNumber);
        }
    }
    if (!matched)
        return Step::Examined;

    qint64 length = 0;
    const QString failure = DecodePartsRequestArchiveEntry(bytes, request_, length);
    if (!failure.isEmpty()) {
        damage_ = ArchivedPartsRequestDamageText(number_, failure);
        return Step::Damaged;
    }
    // Boxes are decoded only now, so damage in one the test did not touch shows up at this point
    // and turns a match into Damaged.
    for (int k = 0; k < PartsRequestRecord::LinkSlots && request_.ArchivedBoxes[size_t(k)] > 0; ++k) {
        const qint64 boxNumber = request_.ArchivedBoxes[size_t(k)];
        PartsProcessArchiveEntry box;
        const QString boxFailure = DecodePartsProcessArchiveEntry(boxArc_->at(boxPosition(boxNumber)), box, length);
        if (!boxFailure.isEmpty()) {
            damage_ = ArchivedPartsProcessDamageText(boxNumber, boxFailure);
            return Step::Damaged;
        }
        boxes_.append(box);
    }
    return Step::Matched;
}

} // namespace wf
