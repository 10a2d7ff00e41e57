#pragma once

#include "core/sorting.h"

#include <QString>

#include <array>
#include <vector>

namespace wf {

class ProgressGauge;

// The index builder: keys with the record numbers they came from are dealt into 36
// buckets by their first character while the caller loads them, then each bucket is
// sorted on its own and the record numbers are written in key order to the work file
// (SortList.Tmp in the local data folder), from which the caller writes its index.
//
// Order of the output: every key that begins with a digit, then the letters in
// alphabetical order; within a bucket the key comparison of the searches (trimmed,
// ignoring case, the first 30 characters), keys that compare equal in the order they
// were added. A key whose first character is neither digit nor letter, and an empty
// or all-blank key, goes into the Z bucket as "ZZZZZ".
class KeyBuckets {
public:
    static constexpr int BucketCount = 36;
    // Bytes of one output record; the first four hold the record number.
    static constexpr int OutputRecordLength = 8;

    // Empties all buckets and starts both counts again at 0.
    void ResetBuckets();
    // Adds a key and its record number to the bucket of its first non-blank character.
    void AddKeyToBucket(const QString& key, qint32 recordNumber);
    // Sorts every non-empty bucket and writes records 1 to BucketKeyCount of the work
    // file at outputPath: record r holds, in its first four bytes (little-endian), the
    // record number of the r-th key in order. The file is replaced as a whole, so it
    // holds exactly those records. One gauge covers the whole run (caption: label,
    // " Sorting is ", the percent, " % done."). Each bucket is written and emptied as
    // soon as it is sorted, so the buckets are empty afterwards. Throws FileError when
    // the file cannot be written. gauge may be nullptr.
    void WriteBucketIndex(const QString& label, const QString& outputPath, ProgressGauge* gauge);

    qint32 BucketKeyCount() const { return keyCount_; }
    qint32 BucketRecordsWritten() const { return recordsWritten_; }

    // The bucket (1 to 36) a key goes into: "0" to "9" are 1 to 10, "A" to "Z" 11 to 36.
    static int bucketOf(const QString& key);

private:
    struct Bucket {
        SortKeyTable keys;
        std::vector<qint32> records;
    };
    std::array<Bucket, BucketCount> buckets_;
    qint32 keyCount_ = 0;
    qint32 recordsWritten_ = 0;
};

} // namespace wf
