#pragma once

#include "core/openforscope.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <QList>

#include <array>

namespace wf {

class Station;

// The parts files: PrtsRqst, one 348-byte record for each part a job needs, and
// PrtsPrcs, one 168-byte inquiry/order box for each approach to a supplier about a
// request.
namespace partsrequest {
constexpr int PrtsRqst = 37;  // the catalogue's number of the shared request file
constexpr int PrtsPrcs = 38;  // the catalogue's number of the shared box file
constexpr qint32 NoInvoice = 99999;  // the invoice number of a request made for no job
} // namespace partsrequest

// Reopens PrtsRqst and PrtsPrcs when this station holds them open and either file at
// its path is no longer the one it holds: the parts purge of another station replaced
// them by rename, and a write through the old handle would land in a file nobody reads.
// Nothing when they are not open. Throws FileError as the opening does.
void ReopenReplacedPartsFiles(Catalogue& files);

// PrtsRqst and PrtsPrcs open for one piece of work, closed however it ends (unless
// they were open before, when they are first reopened if a purge replaced them).
class PartsCatalogOpen : public OpenForScope {
public:
    explicit PartsCatalogOpen(Catalogue& files)
        : OpenForScope(current(files), partsrequest::PrtsRqst, [&files] { files.OpenPartsCatalogFiles(); },
                       [&files] { files.ClosePartsCatalogFiles(); })
    {
    }

private:
    static Catalogue& current(Catalogue& files)
    {
        ReopenReplacedPartsFiles(files);
        return files;
    }
};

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

    // Where the numbers stand in a stored record, for scans that read them alone.
    static constexpr int InvNmbrAt = 2;
    static constexpr int RqstNmbrAt = 6;
    static constexpr int RqstQtyAt = 8;
    // Where the fields the ordering views test stand (PartsRequestTestedOf).
    static constexpr int MarkAt = 0;
    static constexpr int CustomerAt = 20;
    static constexpr int RqstStatusAt = 151;
    static constexpr int LineLinksAt = 316;
};

// The invoice number, request number and count of a stored request, read without
// decoding its texts (the record at least RqstQtyAt + 2 bytes long).
struct PartsRequestNumbers {
    qint32 invoice;
    qint16 request;
    qint16 count;
};
PartsRequestNumbers PartsRequestNumbersOf(QByteArrayView record);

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

// The number of whole records of PrtsRqst and of PrtsPrcs (a torn tail does not
// count). Throws FileError.
qint64 PartsRequestCount(Station& station);
qint64 PartsProcessCount(Station& station);

// ---- The inquiry/order boxes ---------------------------------------------------------

// The instruction to the supplier (field Rqst), as stored. "Ship if I/S" and "Ship or
// b/o" are orders, the others inquiries; "Dormant" sets the box aside.
namespace PartsInstruction {
inline const char* const PriceAndAvailability = "P&A Only";
inline const char* const ShipIfInStock = "Ship if I/S";
inline const char* const ShipOrBackOrder = "Ship or b/o";
inline const char* const WillCall = "Will Call";
inline const char* const Dormant = "Dormant";
} // namespace PartsInstruction

// Whether an instruction counts as an order (else as an inquiry).
bool IsOrderInstruction(const QString& instruction);
// What a new box proposes: "Ship if I/S" for a "Definite" request, else "P&A Only".
QString ProposedInstruction(const QString& requestStatus);

// The contact method (field Method): the first letter of the word shown.
namespace PartsContactMethod {
constexpr char Voice = 'V';
constexpr char Fax = 'F';
constexpr char Lmor = 'L';
constexpr char InPerson = 'I';
} // namespace PartsContactMethod

// The money of a box (Wholesale, Retail, Cost, Sold): 0 is a blank box, the typed-zero
// marker a box holding a zero or a text without a leading number, anything else the
// amount typed. The marker is the 4-byte float nearest -0.01, compared as such.
namespace partsmoney {
constexpr float TypedZero = -0.01f;
} // namespace partsmoney
// From the box's text to the stored value: blank is 0; the amount the text begins with
// ("$" and thousands groups of three digits read, "1,250" is 1250; any other comma ends
// the number, "12,50" is 12) when it is not 0; otherwise the typed-zero marker.
float PseudoVal(const QString& text);
// From the stored value to the box's text: blank, "0.00" for the marker, otherwise two
// decimals with a negative amount in parentheses.
QString PseudoUnVal(float value);

// One box: its mark (0 live, -1 deleted), the invoice of its request, the instruction,
// who was asked, how and when, the part number, availability, the supplier's prices,
// the dates confirmed, expected and received, the cost, the price to the customer and
// notes (a text in square brackets goes on the fax sheet). The part number is stored
// trimmed and in upper case by the windows that take it; the record keeps what it reads.
struct PartsProcessRecord {
    static constexpr int Length = 168;
    static constexpr int RqstWidth = 11;
    static constexpr int VendorWidth = 8;
    static constexpr int WhomWidth = 6;
    static constexpr int MethodWidth = 1;
    static constexpr int PartNumberWidth = 16;
    static constexpr int AvailabilityWidth = 10;
    static constexpr int NotesWidth = 62;

    qint16 Mark = 0;
    qint32 InvNmbr = 0;
    QString Rqst;
    QString Vendor;
    double InqDate = 0;
    QString Whom;
    QString Method;
    QString PartNumber;
    QString Availability;
    float Wholesale = 0;
    float Retail = 0;
    double Confirmed = 0;
    double Expected = 0;
    double Received = 0;
    float Cost = 0;
    float Sold = 0;
    QString Notes;

    QByteArray toRecord() const;
    // Reads a record of at least Length bytes; throws FileError 62 on a short one.
    static PartsProcessRecord fromRecord(const QByteArray& record);

    // Where the fields the ordering views test stand (PartsProcessTestedOf).
    static constexpr int MarkAt = 0;
    static constexpr int RqstAt = 6;
    static constexpr int InqDateAt = 25;
    static constexpr int PartNumberAt = 40;
    static constexpr int AvailabilityAt = 56;
    static constexpr int WholesaleAt = 66;
    static constexpr int ConfirmedAt = 74;
    static constexpr int ReceivedAt = 90;
    static constexpr int SoldAt = 102;
};

// The fields of a stored request and of a stored box that the parts ordering views
// test, read from the record's bytes without decoding it: the texts as their stored
// CP1252 bytes (blank-padded), the numbers as stored. Valid while the record's bytes
// are. The record is at least Length bytes long.
struct PartsRequestTested {
    qint16 mark = 0;
    qint32 invoice = 0;
    qint16 requestNumber = 0;
    QByteArrayView customer;
    QByteArrayView status;
    std::array<qint32, PartsRequestRecord::LinkSlots> links{};
};
PartsRequestTested PartsRequestTestedOf(QByteArrayView record);

struct PartsProcessTested {
    QByteArrayView instruction;
    QByteArrayView partNumber;
    QByteArrayView availability;
    double inqDate = 0;
    float wholesale = 0;
    double confirmed = 0;
    double received = 0;
    float sold = 0;
};
PartsProcessTested PartsProcessTestedOf(QByteArrayView record);

// The link slot (1 to 8) a new box of the request takes: slot 1 while it is empty,
// otherwise the first empty one of 2 to 8; 0 when all eight hold boxes.
int FirstFreeLinkSlot(const PartsRequestRecord& request);

// A box's reference: the invoice (at least five digits), the request number and the
// slot joined by "-" ("34953-2-3").
QString PartsBoxReference(qint32 invoice, int requestNumber, int slot);

// Appends the box after the last whole record of PrtsPrcs under the file's exclusive
// write section (the count taken under it); returns its record number. Throws FileError.
qint64 AppendPartsProcess(Station& station, const PartsProcessRecord& box);

// The box at a record number (a blank record past the end). Throws FileError.
PartsProcessRecord ReadPartsProcess(Station& station, qint64 recordNumber);

} // namespace wf
