#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace wf {

class Station;

// A list of names the lookup records point into by number, each entry a text of the
// list's fixed width. Entry 0 is blank; so is every entry the list's file did not
// fill, and every number outside the list.
class LookupNameList {
public:
    explicit LookupNameList(int width, qsizetype entries = 2);

    int width() const { return width_; }
    // The entries 0 to size() - 1.
    qsizetype size() const { return qsizetype(entries_.size()); }
    // Entry `index`, `width()` characters.
    QString entry(qint64 index) const;
    // Entry `index` without its blanks.
    QString name(qint64 index) const;
    void set(qint64 index, const QString& text);

private:
    int width_;
    std::vector<QString> entries_;
};

constexpr int BrandEntryWidth = 24;
constexpr int TypeEntryWidth = 16;

// The brand list of a Brands file of n lines (its length / 24, whole lines): entries
// 0 to n + 1, entries 1 to n lines 1 to n, each cut to its first 22 characters.
LookupNameList BrandListOf(const QByteArray& file);
// The type list of a Types file of n lines: entries 0 to n + 1, entries 1 to n - 1
// the first comma-delimited field of lines 1 to n - 1 (the quotes round it dropped),
// cut to 16 characters; the last line is not read.
LookupNameList TypeListOf(const QByteArray& file);

// The lists from Brands and Types in the install folder, found ignoring letter case;
// a file that is missing or cannot be read gives an empty list.
LookupNameList ReadBrandList(Station& station);
LookupNameList ReadTypeList(Station& station);

} // namespace wf
