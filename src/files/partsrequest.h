#pragma once

#include <QByteArray>
#include <QString>

#include <QList>

#include <array>

namespace wf {

class Station;

// The parts request file PrtsRqst: one 348-byte record for each part a job needs.
namespace partsrequest {
constexpr int PrtsRqst = 37;  // the catalogue's number of the shared request file
constexpr qint32 NoInvoice = 99999;  // the invoice number of a request made for no job
} // namespace partsrequest

// The request statuses as stored.
namespace PartsRequestStatus {
inline const char* const Tentative = "Tentative";
inline const char* const Definite = "Definite";
inline const char* const Approved = "Approved";
inline const char* const Declined = "Declined";
} // namespace PartsRequestStatus

// One request: its mark (-1 for deletion, 0 current, 1 for archive), the invoice, its
// number n among the m requests of the invoice, the day asked (a stored date value),
// who asked, the appliance and the part, the status, notes and the record numbers in
// PrtsPrcs of its up to eight inquiry/order boxes (0 or less: an empty slot).
struct PartsRequestRecord {
    static constexpr int Length = 348;
    static constexpr int TechWidth = 2;
    static constexpr int CustomerWidth = 15;
    static constexpr int ItemTypeWidth = 12;
    static constexpr int MakeWidth = 12;
    static constexpr int ModelWidth = 14;
    static constexpr int SerialWidth = 14;
    static constexpr int DescriptionWidth = 64;
    static constexpr int RqstStatusWidth = 11;
    static constexpr int NotesWidth = 154;
    static constexpr int LinkSlots = 8;

    qint16 Mark = 0;
    qint32 InvNmbr = 0;
    qint16 RqstNmbr = 0;
    qint16 RqstQty = 0;
    double RqstDate = 0;
    QString Tech;
    QString Customer;
    QString ItemType;
    QString Make;
    QString Model;
    QString Serial;
    QString Description;
    QString RqstStatus;
    QString Notes;
    std::array<qint32, LinkSlots> LineLinks{};

    QByteArray toRecord() const;
    // Reads a record of at least Length bytes; throws FileError 62 on a short one.
    static PartsRequestRecord fromRecord(const QByteArray& record);
};

// Appends the request after the last whole record of PrtsRqst (a torn tail is written
// over), the count taken under the file's exclusive write section; returns its record
// number. Throws FileError.
qint64 AppendPartsRequest(Station& station, const PartsRequestRecord& request);

// The request at a record number (a blank record past the end). Throws FileError.
PartsRequestRecord ReadPartsRequest(Station& station, qint64 recordNumber);

// A request written as one of a set (the requests one report makes), at its record number.
struct WrittenPartsRequest {
    qint64 record = 0;
    PartsRequestRecord request;
};

// Whether the request found at a record is still the one written there: the same
// invoice, number in its set, date and technician.
bool IsSameRequest(const PartsRequestRecord& found, const PartsRequestRecord& written);

// Adds one part to a set of requests under PrtsRqst's write section: `units` copies of
// the request (one record a unit, each numbered as the request is) after the last whole
// record, then every earlier request of the set given the request's count (RqstQty), so
// the whole set reads n of that count. An earlier request is read again at its record
// number and changed only while that record still holds it (IsSameRequest): a record
// of another job or another set is never written. `set` gains the new records and
// keeps the counts as written. Throws FileError.
void AppendPartsRequestToSet(Station& station, const PartsRequestRecord& request, int units,
                             QList<WrittenPartsRequest>& set);

} // namespace wf
