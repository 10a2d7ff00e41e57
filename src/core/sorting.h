#pragma once

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

namespace wf {

class ProgressGauge;

// Every key the sorts see is a text of exactly this many characters.
constexpr int SortKeyWidth = 30;

// The key and order arrays of the sorts, positions 0 to n; position 0 is not used.
// A caller sizes them, puts its keys into positions 1 to count, calls a sort and then
// walks SortRecordNumbers: position p holds the number j (1 to count) of the key that
// belongs at position p in ascending order.
struct SortArrays {
    std::vector<QString> SortKeys;
    std::vector<qint32> SortRecordNumbers;

    // Sizes both arrays to positions 0 to count, discarding what they held.
    void resize(int count);
    // Puts a key at a position, cut to its first 30 characters or padded with blanks to 30.
    void setKey(int position, const QString& key);
    // Shrinks both arrays to position 0 alone, releasing their memory.
    void release();
};

// Sorts keys 1 to count of the arrays by the text comparison of the key searches
// (CompareCharByChar: trimmed, ignoring case, a key before the longer keys that begin
// with it); keys that compare equal keep the order of their numbers. base and span are
// this sort's share of one gauge, so several sorts in a row show one percentage; the
// gauge's value and its caption (label, " Sorting is ", the percent, " % done.") change
// only when the whole percent changes, and pending events run at each change. A count
// beyond the sized arrays throws FileError 9 (subscript out of range) before anything
// is written. gauge may be nullptr.
void SortKeysWithProgress(SortArrays& arrays, int count, double base, double span, const QString& label,
                          ProgressGauge* gauge);
// The same ordering the keys by the number written at their start (a key that does not
// begin with a number counts as 0).
void SortNumbersWithProgress(SortArrays& arrays, int count, double base, double span, const QString& label,
                             ProgressGauge* gauge);

// The value the numeric sort gives a key: blanks skipped, an optional sign, digits with
// one decimal point and an optional exponent, reading stopping at the first character
// that cannot continue the number; 0 when the text does not begin with a number.
double LeadingNumberValue(const QString& text);

// Keys held as the text comparison sees them: the first 30 characters, trimmed of
// blanks, each character in upper case. Two keys order as CompareCharByChar orders the
// keys they came from, by a plain comparison of these forms. The first four characters
// of each key are packed in one number, so most comparisons compare two numbers; the
// rest stand in blocks of a fixed size that are never moved, so a growing table
// copies nothing and holds little more than its keys.
class SortKeyTable {
public:
    void clear();
    void reserve(int count);
    void append(const QString& key);
    int size() const { return int(lengths_.size()); }
    bool less(int a, int b) const
    {
        const quint64 leadA = leads_[size_t(a)];
        const quint64 leadB = leads_[size_t(b)];
        if (leadA != leadB)
            return leadA < leadB;
        const int order = rest(a).compare(rest(b));
        if (order != 0)
            return order < 0;
        return lengths_[size_t(a)] < lengths_[size_t(b)];
    }

private:
    static constexpr int LeadChars = 4;
    static constexpr int BlockBits = 14;
    static constexpr quint32 BlockChars = 1u << BlockBits;

    // The characters after the first four.
    std::u16string_view rest(int index) const
    {
        const int length = lengths_[size_t(index)];
        if (length <= LeadChars)
            return {};
        const quint32 start = starts_[size_t(index)];
        return std::u16string_view(blocks_[start >> BlockBits].get() + (start & (BlockChars - 1)),
                                   size_t(length - LeadChars));
    }

    std::vector<quint64> leads_;  // the first four characters, the first highest, 0 for none
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    quint32 used_ = BlockChars;  // characters taken in the last block
    std::vector<quint32> starts_;  // block number and place in it
    std::vector<quint8> lengths_;
};

// The sort behind SortKeysWithProgress: the indexes 0 to size-1 of the table in key
// order, equal keys in index order, with the same progress reports. The work runs in
// O(n log n), so a set of keys that all share one first character stays fast.
std::vector<qint32> OrderKeysWithProgress(const SortKeyTable& keys, double base, double span, const QString& label,
                                          ProgressGauge* gauge);

} // namespace wf
