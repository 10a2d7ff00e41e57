/*
 * Writes small archive and position log files and checks how the two archive readers take an entry
 * from them. A reader goes from an entry number to a position in the log, from there to a byte in
 * the archive, then through the fixed part and the tagged, length-prefixed texts behind it. The
 * table runs a parts request and a box side by side and, after the whole entry, breaks one step of
 * that path per case. The last test picks single texts out of an entry's bytes.
 */
#include "files/partsarchive.h"

#include "core/catalogue.h"
#include "core/records.h"
#include "core/station.h"
#include "support/test_station.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

void writeArchiveFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

QByteArray positionLogOf(std::initializer_list<qint32> positions)
{
    QByteArray log;
    for (const qint32 p : positions) {
        char raw[4];
        // A log entry is a 4-byte little-endian position, and positions count from 1: the
        // whole-entry case stores 1 for an archive whose entry starts at its first byte.
        qToLittleEndian<qint32>(p, raw);
        log.append(raw, 4);
    }
    return log;
}

PartsRequestArchiveEntry archivedRequestSample()
{
    PartsRequestArchiveEntry entry;
    entry.InvNmbr = 34953;
    entry.RqstNmbr = 1;
    entry.RqstQty = 2;
    entry.ArchivedBoxes = {1, 0, 2, 0, 0, 0, 0, 0};
    entry.Tech = QStringLiteral("JB");
    entry.Customer = QStringLiteral("Smithson");
    entry.Description = QStringLiteral("Drain pump");
    return entry;
}

PartsProcessArchiveEntry archivedBoxSample()
{
    PartsProcessArchiveEntry entry;
    entry.InvNmbr = 34953;
    entry.Sold = 12.5f;
    entry.PartNumber = QStringLiteral("WP-22");
    return entry;
}

// Every bound a reader checks, for both readers: the number against the log, the
// position against the archive, the fixed part, each tag and each length against what
// the file holds. A bad entry gives its failure and an empty entry, never a throw.
TEST(PartsArchiveReadersTest, EveryBoundIsCheckedBeforeReading)
{
    const QByteArray request = archivedRequestSample().toBytes();
    const QByteArray box = archivedBoxSample().toBytes();
    // The fixed part comes first, then 6 bytes ahead of each text (a 2-byte tag and a 4-byte
    // length) and the text itself. The request has eight texts, of which "Smithson" and "Drain
    // pump" add 8 and 10, giving 116 bytes; the box has six, with 5 bytes for "WP-22", giving 93.
    // The offsets 50 and 52 in the table rest on these sizes.
    ASSERT_EQ(request.size(), 50 + 8 * 6 + 8 + 10);
    ASSERT_EQ(box.size(), 52 + 6 * 6 + 5);

    // The bytes are taken by value, so each case damages its own copy.
    const auto withTag = [](QByteArray bytes, int at, qint16 tag) {
        qToLittleEndian<qint16>(tag, bytes.data() + at);
        return bytes;
    };
    const auto withLength = [](QByteArray bytes, int at, qint32 length) {
        qToLittleEndian<qint32>(length, bytes.data() + at + 2);
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray requestArc;
        QByteArray boxArc;
        QByteArray log;
        qint64 k;
        const char* failure;  // nullptr: reads whole
    };
    // Position 5000 lies beyond both archives, and 30 bytes is less than either fixed part. A
    // length of 1 << 30 is far more than either entry holds, and -2 shows that a length is checked
    // from below too.
    const std::vector<Case> cases = {
        {"a whole entry", request, box, positionLogOf({1}), 1, nullptr},
        {"number 0", request, box, positionLogOf({1}), 0, "is not in the log"},
        {"number past the log", request, box, positionLogOf({1}), 2, "is not in the log"},
        {"position 0", request, box, positionLogOf({0}), 1, "outside the archive"},
        {"position past the archive", request, box, positionLogOf({5000}), 1, "outside the archive"},
        {"fixed part cut short", request.left(30), box.left(30), positionLogOf({1}), 1, "fixed bytes"},
        {"first text's tag", withTag(request, 50, 4), withTag(box, 52, 4), positionLogOf({1}), 1, "has the tag 4"},
        {"a length past the end", withLength(request, 50, 1 << 30), withLength(box, 52, 1 << 30), positionLogOf({1}), 1,
         "claims"},
        {"a negative length", withLength(request, 50, -2), withLength(box, 52, -2), positionLogOf({1}), 1, "claims"},
        {"a text cut by the end", request.left(request.size() - 13), box.left(box.size() - 7), positionLogOf({1}), 1, "claims"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestStation t;
        Station& s = t.station();
        writeArchiveFile(s.paths.PrtsRqstArcPath, c.requestArc);
        writeArchiveFile(s.paths.PrtsPrcsArcPath, c.boxArc);
        writeArchiveFile(s.paths.PrtsRqstLogPath, c.log);
        writeArchiveFile(s.paths.PrtsPrcsLogPath, c.log);
        s.catalogue.OpenPartsAuxiliaryFiles();
        const auto readRequest = ReadArchivedPartsRequest(s, c.k);
        const auto readBox = ReadArchivedPartsProcess(s, c.k);
        s.catalogue.ClosePartsAuxiliaryFiles();
        if (!c.failure) {
            EXPECT_TRUE(readRequest.ok()) << readRequest.failure.toStdString();
            EXPECT_EQ(readRequest.entry, archivedRequestSample());
            EXPECT_TRUE(readBox.ok()) << readBox.failure.toStdString();
            EXPECT_EQ(readBox.entry, archivedBoxSample());
            continue;
        }
        EXPECT_TRUE(readRequest.failure.contains(QLatin1String(c.failure))) << readRequest.failure.toStdString();
        EXPECT_TRUE(readBox.failure.contains(QLatin1String(c.failure))) << readBox.failure.toStdString();
        // A reader that fails midway must not hand back the fields it had already filled, so the
        // entry is compared with a default one.
        EXPECT_EQ(readRequest.entry, PartsRequestArchiveEntry{});
        EXPECT_EQ(readBox.entry, PartsProcessArchiveEntry{});
    }
}

TEST(PartsArchiveReadersTest, TheTextWalkFindsAPartNumberAndStopsAtABrokenText)
{
    const QByteArray box = archivedBoxSample().toBytes();
    EXPECT_EQ(ArchiveEntryText(box, PartsProcessArchiveEntry::FixedBytes, PartsProcessArchiveEntry::PartNumberText),
              QByteArrayView("WP-22"));
    EXPECT_EQ(ArchiveEntryText(box, PartsProcessArchiveEntry::FixedBytes, 0).size(), 0);
    // A text that is present but empty has a non-null pointer, while a broken or missing one gives
    // a null pointer. Callers have to test data(), not the size, to tell the two apart.
    EXPECT_NE(ArchiveEntryText(box, PartsProcessArchiveEntry::FixedBytes, 0).data(), nullptr);
    EXPECT_EQ(ArchiveEntryText(box.left(box.size() - 10), PartsProcessArchiveEntry::FixedBytes,
                               PartsProcessArchiveEntry::PartNumberText)
                  .data(),
              nullptr);
    // The six texts are numbered from 0, so 6 is one past the last.
    EXPECT_EQ(ArchiveEntryText(box, PartsProcessArchiveEntry::FixedBytes, 6).data(), nullptr);
}

} // namespace
} // namespace wf
