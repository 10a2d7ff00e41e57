/*
 * Builds model and part records by hand as raw bytes and checks that the record classes read the
 * right values out of them and give the same bytes back. The builders do not use the classes' own
 * writing code, so an offset that is wrong in both reading and writing still shows up. The second
 * test lays such bytes under a ReadView and fetches records and keys by number.
 */
#include "files/lookupfiles.h"

#include "core/errors.h"
#include "core/readview.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace wf {
namespace {

QByteArray padded(const QByteArray& text, int width)
{
    // The last argument makes leftJustified cut a longer text as well as pad a short one, so the
    // fields behind it keep their offsets.
    return text.leftJustified(width, ' ', true);
}

template <typename T>
QByteArray littleEndian(T value)
{
    QByteArray bytes(int(sizeof(T)), '\0');
    // The byte order is fixed here rather than taken from the machine, so the expected bytes are
    // the same on a big-endian host.
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A model written out byte by byte as the file lays it out: the key with a CP1252
// letter above 127, type 3, brand 7, the fiche, and 38 part links 101 to 138.
QByteArray modelBytes()
{
    // The literal is split after \xc9 because a hex escape takes in all the hex digits that follow
    // it, and 70A would be read as part of the number.
    QByteArray bytes = padded("GX-\xc9" "70A", 26) + littleEndian<qint16>(3) + littleEndian<qint16>(7) +
                       padded("F-118", 10);
    for (qint32 link = 101; link <= 138; ++link)
        bytes += littleEndian(link);
    return bytes;
}

// A part: number, description with the euro sign (0x80), make 5, cost 12.3456, list
// price 1,999.99, a negative third amount, more information, substitutes 9 and 12,
// and the reserved tail.
QByteArray partBytes()
{
    return padded("WP-3310", 16) + padded("Pump \x80 housing", 20) + littleEndian<qint16>(5) +
           littleEndian<qint64>(123456) + littleEndian<qint64>(19999900) + littleEndian<qint64>(-25000) +
           padded("also fits the X-20 series", 42) + littleEndian<qint32>(9) + littleEndian<qint32>(12) +
           QByteArray(16, ' ');
}

TEST(LookupRecordLayoutTest, RecordsWrittenByHandReadFieldByFieldAndWriteBackByteExact)
{
    const QByteArray modelStored = modelBytes();
    ASSERT_EQ(modelStored.size(), LookupModelRecord::Length);
    const LookupModelRecord model = LookupModelRecord::fromRecord(modelStored);
    // Texts come back at full width with their trailing blanks, so code that compares keys must
    // pad or trim first.
    EXPECT_EQ(model.ModelKey, QStringLiteral("GX-\u00c970A").leftJustified(26));
    EXPECT_EQ(model.TypeIndex, 3);
    EXPECT_EQ(model.BrandIndex, 7);
    EXPECT_EQ(model.FicheRef, QStringLiteral("F-118     "));
    for (int i = 0; i < LookupModelRecord::PartLinks; ++i)
        EXPECT_EQ(model.PartRecords[size_t(i)], 101 + i) << "link " << i + 1;
    EXPECT_EQ(model.toRecord(), modelStored);

    const QByteArray partStored = partBytes();
    ASSERT_EQ(partStored.size(), LookupPartRecord::Length);
    const LookupPartRecord part = LookupPartRecord::fromRecord(partStored);
    EXPECT_EQ(part.PartNumber, QStringLiteral("WP-3310         "));
    EXPECT_EQ(part.Description, QStringLiteral("Pump \u20ac housing      "));
    EXPECT_EQ(part.MakeIndex, 5);
    EXPECT_EQ(part.Cost.units, 123456);
    EXPECT_DOUBLE_EQ(part.Cost.toDouble(), 12.3456);
    EXPECT_EQ(part.ListPrice.units, 19999900);
    EXPECT_EQ(part.ThirdPrice.units, -25000);
    EXPECT_EQ(part.MoreInfo.trimmed(), QStringLiteral("also fits the X-20 series"));
    EXPECT_EQ(part.SubstituteRecord1, 9);
    EXPECT_EQ(part.SubstituteRecord2, 12);
    EXPECT_EQ(part.toRecord(), partStored);
}

TEST(LookupRecordLayoutTest, KeysReadFromTheRecordHeadAndRecordNumbersOutsideTheViewAreRefused)
{
    // AB- replaces three bytes with three, so the second record still starts exactly one record
    // length in.
    const ReadView models(modelBytes() + modelBytes().replace(0, 3, "AB-"), LookupModelRecord::Length, {});
    EXPECT_EQ(LookupModelKeyAt(models, 2), QStringLiteral("AB-\u00c970A").leftJustified(26));
    EXPECT_EQ(LookupModelAt(models, 1).PartRecords.back(), 138);
    const ReadView parts(partBytes(), LookupPartRecord::Length, {});
    EXPECT_EQ(LookupPartNumberAt(parts, 1), QStringLiteral("WP-3310").leftJustified(16));
    // Records are numbered from 1 and this view holds one, so 0 and 2 are the nearest numbers
    // outside on either side.
    for (const qint64 outside : {qint64(0), qint64(-1), qint64(2)}) {
        try {
            LookupPartNumberAt(parts, outside);
            ADD_FAILURE() << "record " << outside << " was read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.number(), err::BadRecordNumber);
        }
    }
}

} // namespace
} // namespace wf
