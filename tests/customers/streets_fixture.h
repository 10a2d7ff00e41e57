/*
 * Serves street, city, state and block records from byte strings in memory. The street list is
 * held as one ready source and handed out by pointer, while the other files are kept as bytes and
 * wrapped in a new source at each open. Two helpers build the records that tests put in.
 */
#pragma once

#include "files/streets.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace wf::test {

// The area's files held in memory for the street and grid lookups; a file not set is
// missing. Counts the opens, so a test sees which files a lookup touched.
class MemoryStreetFiles : public StreetFiles {
public:
    void setStreetList(const std::vector<StreetRecord>& records) { list_ = bytesOf(records); }
    // Takes the bytes as given, so a test can also hold a list that does not end on a whole
    // record.
    void setStreetListBytes(const QByteArray& bytes) { list_ = bytesOf(bytes, StreetRecord::Length); }
    void closeStreetList() { list_.reset(); }
    template <typename Record>
    void set(StreetFile which, const std::vector<Record>& records)
    {
        QByteArray bytes;
        for (const Record& record : records)
            bytes += record.toBytes();
        files_[which] = bytes;
    }
    void setBytes(StreetFile which, const QByteArray& bytes) { files_[which] = bytes; }

    const RecordSource* streetList() override { return list_ ? &*list_ : nullptr; }
    std::unique_ptr<RecordSource> open(StreetFile which) override
    {
        // Counted before the lookup, so an attempt on a missing file counts too; streetList() is
        // not counted.
        ++opens[which];
        const auto it = files_.find(which);
        if (it == files_.end())
            return nullptr;
        return std::make_unique<RecordBytes>(it->second, lengthOf(which));
    }

    std::map<StreetFile, int> opens;

private:
    // Must agree with the record type given to set(), which is not checked: the bytes are read at
    // this length whatever was put in.
    static int lengthOf(StreetFile which)
    {
        switch (which) {
        case StreetFile::Cities: return CityRecord::Length;
        case StreetFile::States: return StateListRecord::Length;
        case StreetFile::Blocks: return AddressBlockRecord::Length;
        case StreetFile::Additions: break;
        }
        return StreetRecord::Length;
    }
    static std::optional<RecordBytes> bytesOf(const QByteArray& bytes, int length)
    {
        return std::optional<RecordBytes>(std::in_place, bytes, length);
    }
    static std::optional<RecordBytes> bytesOf(const std::vector<StreetRecord>& records)
    {
        QByteArray bytes;
        for (const StreetRecord& record : records)
            bytes += record.toBytes();
        return bytesOf(bytes, StreetRecord::Length);
    }

    std::optional<RecordBytes> list_;
    std::map<StreetFile, QByteArray> files_;
};

inline StreetRecord makeStreet(const QString& name, const QString& zip, const QString& city, const QString& page,
                               const QString& column, const QString& row)
{
    // All six parameters are QStrings, so swapped arguments would still compile and only show in
    // the results.
    return StreetRecord{name, zip, city, page, column, row};
}

inline CityRecord makeCity(const QString& initials, const QString& name)
{
    return CityRecord{initials, QStringLiteral(" "), name, QStringLiteral("\r\n")};
}

} // namespace wf::test
