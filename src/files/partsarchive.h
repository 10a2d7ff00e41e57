#pragma once

#include "core/archivetext.h"
#include "files/partsrequest.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

namespace wf {

class Catalogue;
class Station;

// The parts archive: PrtsRqst.Arc and PrtsPrcs.Arc, the archived requests and boxes one
// after the other as byte streams, each found through its position log, PrtsRqst.Log and
// PrtsPrcs.Log (record k: the 1-based byte position at which entry k begins). The
// archive number of an entry is its record number in the log; entries are only ever
// appended. OpenPartsAuxiliaryFiles opens the four with the purge's working copies
// PrtsRqst.Tmp and PrtsPrcs.Tmp of the local data folder.
namespace partsarchive {
constexpr int PrtsRqstTmp = 23;
constexpr int PrtsPrcsTmp = 24;
constexpr int PrtsRqstArc = 25;
constexpr int PrtsPrcsArc = 26;
constexpr int PrtsRqstLog = 27;
constexpr int PrtsPrcsLog = 28;
constexpr int LogRecordLength = 4;
// The longest entry a reader takes; the purge writes none longer than 400 bytes.
constexpr int MaxEntryBytes = 16 * 1024;
} // namespace partsarchive

// The auxiliary files open for one piece of work, closed however it ends (unless they
// were open before).
class PartsAuxiliaryOpen : public OpenForScope {
public:
    explicit PartsAuxiliaryOpen(Catalogue& files)
        : OpenForScope(files, partsarchive::PrtsRqstLog, [&files] { files.OpenPartsAuxiliaryFiles(); },
                       [&files] { files.ClosePartsAuxiliaryFiles(); })
    {
    }
};

// One archived request: the numbers and date of the request, the archive numbers of
// the boxes that were its slots 1 to 8 (0 or less: an empty slot), the 2 characters of
// Tech as stored, then eight counted texts (ArchiveText), trimmed. 50 bytes plus the
// texts. Mark is not archived.
struct PartsRequestArchiveEntry {
    static constexpr int FixedBytes = 50;
    static constexpr int TextCount = 8;

    qint32 InvNmbr = 0;
    qint16 RqstNmbr = 0;
    qint16 RqstQty = 0;
    double RqstDate = 0;
    std::array<qint32, PartsRequestRecord::LinkSlots> ArchivedBoxes{};
    QString Tech;
    QString Customer;
    QString ItemType;
    QString Make;
    QString Model;
    QString Serial;
    QString Description;
    QString RqstStatus;
    QString Notes;

    // The texts by position, 0 (Customer) to 7 (Notes).
    QString& text(int index);
    const QString& text(int index) const;

    // The entry of a request whose boxes were archived under `archivedBoxes`.
    static PartsRequestArchiveEntry of(const PartsRequestRecord& request,
                                       const std::array<qint32, PartsRequestRecord::LinkSlots>& archivedBoxes);
    QByteArray toBytes() const;
    bool operator==(const PartsRequestArchiveEntry&) const = default;
};

// One archived box: its invoice, dates and amounts, then six counted texts. 52 bytes
// plus the texts. Mark and Availability are not archived.
struct PartsProcessArchiveEntry {
    static constexpr int FixedBytes = 52;
    static constexpr int TextCount = 6;
    static constexpr int PartNumberText = 4;  // the position of PartNumber among the texts

    qint32 InvNmbr = 0;
    double InqDate = 0;
    float Wholesale = 0;
    float Retail = 0;
    double Confirmed = 0;
    double Expected = 0;
    double Received = 0;
    float Cost = 0;
    float Sold = 0;
    QString Rqst;
    QString Vendor;
    QString Whom;
    QString Method;
    QString PartNumber;
    QString Notes;

    // The texts by position, 0 (Rqst) to 5 (Notes).
    QString& text(int index);
    const QString& text(int index) const;

    static PartsProcessArchiveEntry of(const PartsProcessRecord& box);
    QByteArray toBytes() const;
    bool operator==(const PartsProcessArchiveEntry&) const = default;
};

// Decodes an entry from the bytes it begins (more may follow). Returns what is wrong
// (the fixed part cut short, a text without its tag, a length past the bytes given),
// empty when it reads whole; `length` is then the bytes it takes.
QString DecodePartsRequestArchiveEntry(QByteArrayView bytes, PartsRequestArchiveEntry& entry, qint64& length);
QString DecodePartsProcessArchiveEntry(QByteArrayView bytes, PartsProcessArchiveEntry& entry, qint64& length);

// Where the counted texts of an entry begin in `bytes`, walked to text `index` without
// decoding: its bytes, or a null view when a tag or length does not hold.
QByteArrayView ArchiveEntryText(QByteArrayView bytes, int fixedBytes, int index);

// The numbers of archived requests and boxes: the lengths of the logs / 4 (open).
qint64 ArchivedPartsRequestCount(const Catalogue& files);
qint64 ArchivedPartsProcessCount(const Catalogue& files);

// What a reader gives: the entry, or what is wrong with it (a number outside the log,
// a position outside the archive, a damaged entry) and nothing of the entry.
template <typename Entry>
struct ArchivedPartsRead {
    Entry entry;
    qint64 position = 0;
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};

// Read archived request or box k with the auxiliary files open (the caller opens and
// closes them): record k of the log gives the position, and the number, the position,
// each tag and each length are checked against the files' sizes before anything is
// read for them. Never throws.
ArchivedPartsRead<PartsRequestArchiveEntry> ReadArchivedPartsRequest(Station& station, qint64 k);
ArchivedPartsRead<PartsProcessArchiveEntry> ReadArchivedPartsProcess(Station& station, qint64 k);

// The message of an entry that cannot be read, with its number; the page and the search
// tell it and pass the entry over.
QString ArchivedPartsRequestDamageText(qint64 k, const QString& failure);
QString ArchivedPartsProcessDamageText(qint64 k, const QString& failure);

} // namespace wf
