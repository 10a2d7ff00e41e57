#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace wf {

class RecordReader;
class RecordWriter;
class Station;

// The call sheet file CllShtFl in the net-data folder: a row of 2192-byte slots,
// one call sheet per slot, the sheet's number being its slot number. A record is
// written from the start of its slot and ends where its last text ends; whatever
// lies in the slot after that is left over and never read.
namespace callsheetfile {
constexpr int FileNumber = 1;        // the catalogue's number for CllShtFl
constexpr int SlotLength = 2192;     // bytes of one slot
constexpr int FixedLength = 23;      // the seven fixed fields
constexpr int TextCount = 15;
constexpr int EmptyRecordLength = FixedLength + 2 * TextCount;  // 53: every text empty
constexpr int MaxTextLength = SlotLength - EmptyRecordLength;   // 2139
constexpr int MaxSlots = 32767;      // sheet numbers are 16-bit in the windows
} // namespace callsheetfile

// One call sheet as its slot holds it. The fixed-width fields are kept as text
// and written cut or blank-padded to their width; the two dates are the stored
// date serials (days since 30 December 1899), so a record rewrites exactly as read.
struct CallsheetRecord {
    QString HibernateOption;  // 1 character; "0" when no wake-up time is set
    double WakeUpDate = 0;
    qint16 ActiveDesk = 0;    // the desk's position in the station list; 0 for none
    QString Status;           // 1 character: "1" to "5"
    QString Surveyed;         // 1 character: "1" answered, "0" not
    QString OriginDesk;       // 2 characters: initials of the desk of the first save
    double OriginTime = 0;

    QString CustomerName;
    QString CustomerAddress;
    QString CustomerCity;
    QString CustomerTel1;
    QString CustomerTel2;
    QString LocationName;
    QString LocationAddress;
    QString LocationCity;
    QString LocationTel1;
    QString LocationTel2;
    QString Appointment;
    QString ItemType;
    QString Make;
    QString Description;
    QString MoreInfo;

    // The 15 texts in stored order.
    static const std::array<QString CallsheetRecord::*, callsheetfile::TextCount> Texts;

    bool operator==(const CallsheetRecord&) const = default;
};

// The record's bytes as they go into its slot (CP1252 texts, each after its 2-byte
// length). May be longer than a slot: the writer refuses such a record.
QByteArray EncodeCallsheetRecord(const CallsheetRecord& record);

// Reads a record from the bytes of one slot (at most SlotLength are looked at).
// Returns an empty text when the record is whole; otherwise says what is damaged
// (a length that is negative, larger than a slot allows or runs past the slot's
// bytes) and leaves the fields from the damaged one on empty.
QString DecodeCallsheetRecord(const QByteArray& slotBytes, CallsheetRecord& record);

// Reads the 15 texts, each after its 2-byte length, into the record; an empty text
// when they are whole, else what is damaged (a length that is negative, longer than
// a slot allows or running past the end of the container: "slot", "record").
QString DecodeCallsheetTexts(RecordReader& reader, CallsheetRecord& record, const QString& container);
// Writes the 15 texts as DecodeCallsheetTexts reads them.
void EncodeCallsheetTexts(RecordWriter& writer, const CallsheetRecord& record);

// The number of slots of a file of that length: the length / 2192, rounded up.
int CountCallsheetSlots(qint64 length);

// The 1-based byte position of slot n.
qint64 CallsheetSlotPosition(int n);

// A sheet read from the file. `failure` is empty when the slot read whole; when
// the user chose to go on after a failing or damaged slot it says what failed, and
// the fields from that point on are empty.
struct CallsheetReadResult {
    CallsheetRecord record;
    QString failure;
    bool whole() const { return failure.isEmpty(); }
};

// Slot n of the open call sheet file. A failure (the read itself or a damaged
// slot) is tried again up to nine times, one tick apart, after re-opening the file
// in the form its caller holds it in (locked or not, the lock kept across the
// re-open); the tenth asks whether to disregard it (see DisregardRepeatedFailure):
// Yes returns what could be read.
CallsheetReadResult ReadCallsheetRecord(Station& station, int n);

// Asks `question` (whether to disregard a failure that repeated) and answers true for
// Yes. Once the main window is up anything else fails only the operation that met the
// failure, by throwing OpenFailure (the typing stays on screen), and unattended work
// throws it without asking; during start-up No or Cancel ends the program, as an open
// that fails there does.
bool DisregardRepeatedFailure(Station& station, const QString& question, const QString& path);

// Writes the record into slot n of the open call sheet file, or, when n is 0,
// appends it as a new sheet and sets n to its number (the caller's count of slots
// becomes n). The write holds the file exclusively: the caller's locked open, or a
// write section of its own. A record longer than a slot is refused with a message
// before anything is written. A lost connection (errors 52 and 75) is retried up
// to three times after re-opening the file locked; any other failure is told to
// the user. Returns false when the sheet was not recorded; n is then as passed.
bool WriteCllshtInfo(Station& station, int& n, const CallsheetRecord& record);

// Scans the call sheet file backwards from the sheet before startSheet, wrapping
// round from the last sheet (callsheetCount), for a sheet whose name, address or
// telephone texts begin with the target (letter case ignored); the start sheet
// itself is not examined. Opens the file for the scan and closes it again. Returns
// the sheet's number, 0 when none matches. Asks nothing: after a failing sheet it
// waits a tick; a lost file (errors 52 and 75, or one without a number) is opened
// again and the scan starts over, another failure passes that sheet over; at the
// fourth failure it gives up with 0.
int SearchCallsheetFile(Station& station, const QString& target, int startSheet, int callsheetCount);

// The sentence a call sheet write-failure message ends with: the file's name.
QString CallsheetFileNamed(const QString& path);

// The stored form of a telephone with an extension: the telephone without its
// trailing blanks, "|" and the trimmed extension; the telephone alone (trailing
// blanks removed, leading ones kept) when the extension is blank.
QString JoinTelephoneAndExtension(const QString& telephone, const QString& extension);

} // namespace wf
