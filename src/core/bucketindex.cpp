#include "core/bucketindex.h"

#include "core/filelock.h"
#include "core/records.h"

namespace wf {

namespace {

const QString OtherKey = QStringLiteral("ZZZZZ");
constexpr int ZBucket = KeyBuckets::BucketCount;

// The first character of the key once its leading blanks are skipped, or a null
// character for an empty or all-blank key.
QChar firstNonBlank(const QString& key)
{
    for (const QChar c : key)
        if (c != QLatin1Char(' '))
            return c;
    return QChar();
}

} // namespace

int KeyBuckets::bucketOf(const QString& key)
{
    const char16_t c = firstNonBlank(key).toUpper().unicode();
    if (c >= u'0' && c <= u'9')
        return 1 + (c - u'0');
    if (c >= u'A' && c <= u'Z')
        return 11 + (c - u'A');
    return 0;
}

void KeyBuckets::ResetBuckets()
{
    for (Bucket& bucket : buckets_) {
        bucket.keys = SortKeyTable();
        bucket.records = std::vector<qint32>();
    }
    keyCount_ = 0;
    recordsWritten_ = 0;
}

void KeyBuckets::AddKeyToBucket(const QString& key, qint32 recordNumber)
{
    ++keyCount_;
    const int bucket = bucketOf(key);
    Bucket& target = buckets_[size_t((bucket == 0 ? ZBucket : bucket) - 1)];
    target.keys.append(bucket == 0 ? OtherKey : key);
    target.records.push_back(recordNumber);
}

void KeyBuckets::WriteBucketIndex(const QString& label, const QString& outputPath, ProgressGauge* gauge)
{
    recordsWritten_ = 0;
    // The work file is this station's own, so it needs no lock; it is replaced whole,
    // so it holds exactly this build's records. Each bucket is written as soon as it is
    // sorted and then let go, so the keys and the output are never held at once.
    std::size_t next = 0;
    writeFileAtomically(outputPath, [&]() -> QByteArray {
        while (next < buckets_.size() && buckets_[next].keys.size() == 0)
            ++next;
        if (next == buckets_.size())
            return QByteArray();
        Bucket& bucket = buckets_[next++];
        const int n = bucket.keys.size();
        const double base = double(recordsWritten_) / double(keyCount_);
        const double span = double(n) / double(keyCount_);
        const std::vector<qint32> order = OrderKeysWithProgress(bucket.keys, base, span, label, gauge);
        RecordWriter out(n * OutputRecordLength);
        for (int p = 0; p < n; ++p) {
            out.seek(p * OutputRecordLength);
            out.int32(bucket.records[size_t(order[size_t(p)])]);
        }
        bucket = Bucket();
        recordsWritten_ += n;
        return out.data();
    });
}

} // namespace wf
