#pragma once

#include "files/partsrequest.h"

#include <QList>
#include <QString>

#include <optional>

namespace wf {

class ProgramClock;
class Station;

// What the parts ordering window does with PrtsRqst and PrtsPrcs, without widgets: the
// ten views and the line list built over both files (read with block scans, which the
// purge and the bench call too), and the writes of a line: a recorded line, a box added
// or deleted, a request marked for the archive. Every write holds the exclusive write
// section of the file it changes from the read it depends on to the write (PrtsRqst's
// first when both are held), and finds the line's request again by the invoice and
// request number it was listed with.

// ---- The views -------------------------------------------------------------------

namespace partsview {
constexpr int FindPartNumber = 0;
constexpr int AllItems = 1;
constexpr int NeedingInquiry = 2;
constexpr int WaitingForInfo = 3;
constexpr int AwaitingApproval = 4;
constexpr int OnOrder = 5;
constexpr int NeedPricing = 6;
constexpr int Complete = 7;
constexpr int FindCustomer = 8;
constexpr int FindInvoice = 9;
constexpr int Count = 10;
} // namespace partsview

// The caption of a view ("A L L    I T E M S    I N    C U R R E N T    F I L E").
QString ViewCaption(int viewMode);
// Views 0, 8 and 9 ask for a search target first.
bool ViewAsksTarget(int viewMode);
// The view a key chooses: the digit (top row or keypad) or its letter (either case);
// nothing for any other key.
std::optional<int> ViewOfKey(QChar key);

// The values one line is tested on: the request's customer, invoice and status with one
// box's part number, instruction, dates, availability and amounts (money convention: the
// typed-zero marker is not 0 and not above 0). A box-less line has status and box
// fields empty and 0.
struct PartsLineValues {
    QString customer;
    qint32 invoice = 0;
    QString partNumber;
    QString status;
    QString instruction;
    double inqDate = 0;
    float wholesale = 0;
    double confirmed = 0;
    QString availability;
    double received = 0;
    float sold = 0;
};

// A view with its search target, prepared once for a whole list. Texts compare without
// regard to case; instruction, status and availability trimmed; "begins with" compares
// the stored field's first characters with the target as typed (an empty target matches).
class PartsViewTest {
public:
    PartsViewTest(int viewMode, const QString& target);
    // One line of a stored request: its box, or none for the request's box-less line.
    bool passes(const PartsRequestTested& request, const PartsProcessTested* box) const;
    bool passes(const PartsLineValues& values) const;
    int viewMode() const { return view_; }
    // Whether a stored text (CP1252 bytes) begins with the target, case aside; the
    // target's number (its leading number, 0 for none). The archive search uses both.
    bool beginsWithTarget(QByteArrayView stored) const;
    double targetNumber() const { return targetNumber_; }

private:
    int view_;
    QByteArray target_;  // the target in CP1252, folded to lower case
    double targetNumber_;
};

bool LinePassesView(int viewMode, const QString& target, const PartsLineValues& values);

// The purge advice is shown when the file holds more than 20 + 30 requests a technician.
bool PartsPurgeAdvised(qint64 requestCount, int techCount);
QString PartsPurgeAdviceText(qint64 requestCount);
// The message for a request whose record could not be listed whole.
QString PartsCorruptionText(qint64 requestRecord);

// ---- The line list ---------------------------------------------------------------

// One screen line: the request's record, the link slot it shows (1 for a request
// without a box), the box's record (0: none) and whether the line by itself passes the
// view; with the invoice and request number the request was listed with, by which the
// writes find it again.
struct PartsLine {
    qint64 LineRequest = 0;
    int LineBox = 1;
    qint64 LineBoxRecord = 0;
    bool LinePasses = false;
    qint32 invoice = 0;
    qint16 requestNumber = 0;
};

struct PartsLineList {
    QList<PartsLine> lines;
    qint64 requestCount = 0;
    qint64 boxCount = 0;
    // Requests with a link past the end of PrtsPrcs, each told once; their bad links were
    // emptied in the file (while the record still held that request).
    QList<qint64> corruptRequests;
    // Requests view 7 marked for the archive (every line complete, not marked -1).
    QList<qint64> markedForArchive;
};

// Builds the list of a view over the two files, requests in record order whatever
// their mark: a request is listed when one of its lines passes; in view 2 a request with
// any confirmed box is dropped; in view 7 a request whose every line passes is marked
// for the archive (Mark 1) unless marked for deletion. The request file is read before
// the box file, so a link written after its box (as every writer does) is never taken
// for one past the end. Throws FileError.
PartsLineList CreatePartsLineList(Station& station, int viewMode, const QString& target);

// ---- Writes of a line ------------------------------------------------------------

enum class PartsLineWrite {
    Written,
    Gone,        // the listed request (or its slot's box) is no longer on file: nothing written
    NoFirstBox,  // an extra box for a request without a first box: refused
    NoFreeSlot,  // a ninth box: refused
    NoBox,       // deleting on a line without a box: refused
};

// The messages of the refusals.
QString PartsLineGoneText();
QString PartsNoFirstBoxText();
QString PartsNoFreeSlotText();
QString PartsNoBoxText();

// Mark 1 on the line's request. Throws FileError.
PartsLineWrite MarkPartsRequestForArchive(Station& station, const PartsLine& line);
// A blank box for the line's request (its invoice), at the count of PrtsPrcs taken under
// its section, linked in the first free slot of 2 to 8. Throws FileError.
PartsLineWrite AddPartsInquiryBox(Station& station, const PartsLine& line);
// The line's box unlinked from its request and marked -1. Throws FileError.
PartsLineWrite DeletePartsInquiryBox(Station& station, const PartsLine& line);

// The 23 boxes of the edit row as typed.
struct PartsRowTexts {
    QString txtRef, txtAppl, txtMk, txtMdl, txtSrl, txtRqst, txtVndr, txtWhm, txtMthd, txtInqDt, txtCnfrmd,
        txtExpctd, txtRcvd, txtCst, txtSld, txtCstmr, txtDesc, txtInst, txtPrtNmbr, txtAvlblty, txtWhlsl, txtRtl,
        txtNts;
};

// The invoice of a reference: the number before its first "-" ("34953-2-3" is 34953);
// nothing when that text is no whole number from 1 to 999999.
std::optional<qint32> PartsReferenceInvoice(const QString& reference);
// The date a date box holds (a date, with a time or not); nothing for an empty box or a
// text that is no date ("2/30/95", a time alone).
std::optional<double> PartsBoxDate(const QString& text, const ProgramClock& clock);

struct PartsLineRecorded {
    PartsLineWrite outcome = PartsLineWrite::Written;
    qint64 request = 0;
    qint64 boxRecord = 0;  // a new box's record for a line that had none
    PartsRequestRecord requestWritten;
    PartsProcessRecord boxWritten;
    // The box's dates as the file held them before the write (0 for a new box).
    double earlierInqDate = 0;
    double earlierConfirmed = 0;
    double earlierReceived = 0;
};

// Writes the row back: the request's shown fields (its invoice `invoice`, the others
// kept as the file holds them) and the whole box (a new one, appended and linked as the
// request's first box, for a line without one; an existing one keeping its mark). Both
// re-read under the sections. Throws FileError.
PartsLineRecorded RecordPartsLine(Station& station, const PartsLine& line, const PartsRowTexts& row, qint32 invoice);

// The job history note a recording makes (inquiry sent, ordered, confirmed, checked in)
// and the job status it sets; an empty text when the recording completes no step.
struct PartsHistoryNote {
    QString text;
    int status = -1;
};
PartsHistoryNote HistoryNoteOfRecording(const PartsLineRecorded& recorded, const PartsRowTexts& row,
                                        const ProgramClock& clock);

// The values of a recorded line for the view test.
PartsLineValues LineValuesOf(const PartsRequestRecord& request, const PartsProcessRecord& box);

// ---- The rows of lines -----------------------------------------------------------

// The 23 boxes as the edit row shows a listed line: the request's fields and the box's
// (texts trimmed, dates and amounts in their box forms). A line without a box proposes
// "Ship if I/S" for a "Definite" request and "P&A Only" otherwise, its other box fields
// empty. Throws FileError.
PartsRowTexts PartsRowTextsOfLine(Station& station, const PartsLine& line);

// The row with a transmission by fax put in: the vendor, whom, "Fax" and the moment.
PartsRowTexts FaxTransmissionRow(PartsRowTexts row, const QString& vendor, const QString& whom, double moment);

// The lines of one request, as its boxes show it (RequestDisplay): one for each link
// above 0 in slot order, or, without a first box, one box-less line first; all in view.
// None when the record is not on file. Throws FileError.
QList<PartsLine> PartsLinesOfRequest(Station& station, qint64 requestRecord);

} // namespace wf
