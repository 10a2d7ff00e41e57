/*
 * Walks the records of an open file forwards or backwards, reading a block at a time into one
 * reused buffer. Each next() moves the current record number by one, calls fill() when that record
 * lies outside the buffer, and sets the offset that record() reads from. Both scans hold the
 * file's descriptor and a reference to the catalogue, so the file must stay open under its number
 * while a scan is in use.
 */
#include "core/blockscan.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/fileio.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace wf {

BlockScan::BlockScan(const Catalogue& files, int number, qint64 first, qint64 last)
    : files_(files)
    , number_(number)
{
    const Catalogue::OpenFile& file = files.bound(number, Access::Records, Access::Records);
    if (first < 1)
        throw FileError(err::BadRecordNumber, file.path);
    fd_ = file.fd;
    length_ = file.recordLength;
    last_ = last < 0 ? files.recordCount(number) : last;
    // Starting one before the first record, with an empty buffer, makes the first next() land on
    // `first` and fill.
    current_ = first - 1;
    bufferFirst_ = first;
    // For 100-byte records this is 262144 / 100 = 2621; a record longer than a block still gets
    // room for one.
    const qint64 perBlock = std::max<qint64>(1, BlockBytes / length_);
    buffer_.resize(size_t(perBlock * length_));
}

bool BlockScan::next()
{
    if (current_ >= last_)
        return false;
    ++current_;
    if (current_ >= bufferFirst_ + bufferCount_)
        fill();
    offset_ = (current_ - bufferFirst_) * length_;
    return true;
}

void BlockScan::fill()
{
    const qint64 perBlock = qint64(buffer_.size()) / length_;
    bufferFirst_ = current_;
    bufferCount_ = std::min(perBlock, last_ - current_ + 1);
    const qint64 want = bufferCount_ * length_;
    const off_t offset = off_t((current_ - 1) * length_);
    const qint64 done = readAllAt(fd_, buffer_.data(), want, offset, files_.pathOf(number_));
    // The buffer still holds the previous block, so whatever the read did not reach is cleared
    // rather than handed over as stale records.
    std::memset(buffer_.data() + done, 0, size_t(want - done));
}

NewestFirstScan::NewestFirstScan(const Catalogue& files, int number, qint64 first, qint64 newest)
    : files_(files)
    , number_(number)
{
    const Catalogue::OpenFile& file = files.bound(number, Access::Records, Access::Records);
    if (first < 1)
        throw FileError(err::BadRecordNumber, file.path);
    fd_ = file.fd;
    length_ = file.recordLength;
    first_ = first;
    newest_ = newest < 0 ? files.recordCount(number) : newest;
    current_ = newest_ + 1;
    // The first next() steps below this number, which forces the first fill.
    bufferFirst_ = current_;
    const qint64 perBlock = std::max<qint64>(1, BlockBytes / length_);
    buffer_.resize(size_t(perBlock * length_));
}

bool NewestFirstScan::next()
{
    if (current_ <= first_)
        return false;
    --current_;
    if (current_ < bufferFirst_)
        fill();
    offset_ = (current_ - bufferFirst_) * length_;
    return true;
}

void NewestFirstScan::fill()
{
    // The block ends at the current record and reaches back as far as it holds.
    const qint64 perBlock = qint64(buffer_.size()) / length_;
    // With 2621 records to a block and 5000 the newest, the first block starts at 2380; the next
    // would start at -241 and is held at `first`.
    bufferFirst_ = std::max(first_, current_ - perBlock + 1);
    const qint64 count = current_ - bufferFirst_ + 1;
    const qint64 want = count * length_;
    const off_t offset = off_t((bufferFirst_ - 1) * length_);
    const qint64 done = readAllAt(fd_, buffer_.data(), want, offset, files_.pathOf(number_));
    std::memset(buffer_.data() + done, 0, size_t(want - done));
}

} // namespace wf
