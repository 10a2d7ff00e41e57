#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace wf {

class Catalogue;

// A walk over the records of an open record file (or a run of them) that reads
// many records with each call to the system and hands them over one at a time:
//
//     for (BlockScan scan(files, number); scan.next();)
//         use(scan.recordNumber(), scan.record());
//
// The errors and bounds are those of Catalogue::getRecord: FileError 52 for a free
// number, 54 for a file not opened for records, 63 for a first record below 1, the
// system's error when a read fails. Without a last record the walk ends at the last
// whole record of the file as it is when the walk begins; records asked for past
// the end of the file read as zero bytes, as single reads give them.
class BlockScan {
public:
    // Bytes asked of the system at each read (whole records, at least one).
    static constexpr qint64 BlockBytes = 256 * 1024;

    BlockScan(const Catalogue& files, int number, qint64 first = 1, qint64 last = -1);

    // Moves to the next record; false when the walk is done.
    bool next();
    qint64 recordNumber() const { return current_; }
    // The record's bytes, valid until the next call of next().
    QByteArrayView record() const { return QByteArrayView(buffer_.data() + offset_, length_); }
    // The same as a record value of its own.
    QByteArray recordBytes() const { return record().toByteArray(); }
    qint64 last() const { return last_; }
    int recordLength() const { return length_; }

private:
    void fill();

    const Catalogue& files_;
    int number_;
    int fd_;
    int length_;
    qint64 last_;
    qint64 current_;
    qint64 bufferFirst_ = 0;  // record number of the buffer's first record
    qint64 bufferCount_ = 0;  // records in the buffer
    qint64 offset_ = 0;
    std::vector<char> buffer_;
};

// The same walk from the newest record back to the oldest, for searches that want
// the most recent entries of a journal first and mostly stop early:
//
//     for (NewestFirstScan scan(files, number); scan.next();)
//         if (matches(scan.record())) break;
//
// Without a newest record the walk begins at the last whole record of the file as
// it is when the walk begins; it ends after `first`. Blocks are read whole, each
// ending where the previous one began, so a search that stops early reads at most
// one block past its answer. Errors as for BlockScan.
class NewestFirstScan {
public:
    static constexpr qint64 BlockBytes = BlockScan::BlockBytes;

    NewestFirstScan(const Catalogue& files, int number, qint64 first = 1, qint64 newest = -1);

    bool next();
    qint64 recordNumber() const { return current_; }
    QByteArrayView record() const { return QByteArrayView(buffer_.data() + offset_, length_); }
    QByteArray recordBytes() const { return record().toByteArray(); }
    qint64 first() const { return first_; }
    qint64 newest() const { return newest_; }
    int recordLength() const { return length_; }

private:
    void fill();

    const Catalogue& files_;
    int number_;
    int fd_;
    int length_;
    qint64 first_;
    qint64 newest_;
    qint64 current_;
    qint64 bufferFirst_ = 0;  // record number of the buffer's first (oldest) record
    qint64 offset_ = 0;
    std::vector<char> buffer_;
};

} // namespace wf
