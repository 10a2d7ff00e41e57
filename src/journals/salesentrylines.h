#pragma once

#include "core/records.h"
#include "files/jobrecord.h"

#include <QList>
#include <QString>

#include <optional>

class QObject;

namespace wf {

class Station;

// The checks of one typed line of the sales entry window: what the line makes of the
// current item, the questions and refusals through the station's dialog host, and the
// comparisons with the job, the schedule, the funds journal, the session's other lines
// and the receivables. The window calls CheckEntryLine with the line and fills
// SalesEntryWindowSide for what only it can do (its progress label, the stop request,
// the receivables browser and the receivables input window).

// The current item: one SalesJournal entry's fields and the working fields of a check.
struct SalesEntryItem {
    QString date;          // "mmddyy", today when the line was checked
    QString technician;
    QString customerName;  // not yet cut to the stored width
    QString invoice;       // as typed
    Currency merchandise, parts, serviceCall, labour, total;
    qint16 payCode = 0;
    qint32 receivableRecord = 0;  // the ARFile record of an abbreviated pay code 3 entry
    QString zipCode;              // 5 characters from a current job, else empty
    bool archivedJob = false;
    FoundJob job;                 // the job the check found (Pointer 0: none)
};

// One position of the session table as the check compares it.
struct PendingSalesLine {
    QString invoice;
    qint16 payCode = 0;
};

// What the check is given: the typed line, whether it changes a pending position (and
// which, an index into `pending`), whether it comes from a driving window (remote entry),
// and the session's pending positions.
struct SalesEntryLineRequest {
    QString line;
    bool editingEntry = false;
    int editedPosition = -1;
    bool remoteEntry = false;
    QList<PendingSalesLine> pending;
};

// The receivable the browser showed for an invoice, as its boxes hold it.
struct ShownReceivableBoxes {
    QString recordNumber, invoice, name, tech;
    QString merchandise, parts, serviceCall, labour, total, paidToDate;
};

// The billing request handed to the receivables input window for a pay code 2 line.
struct ReceivableRequest {
    QString tech, cust;
    qint32 inv = 0;
    Currency merch, parts, sCall, labor, total;
    qint16 pay = 2;
    Currency paid;  // the receipts already journaled for the invoice
    FoundJob job;   // the sale's job as the check found it
};

// What the window does for the check.
class SalesEntryWindowSide {
public:
    virtual ~SalesEntryWindowSide() = default;
    // The window the questions are centred over.
    virtual QObject* owner() { return nullptr; }
    // Redraws the session list, which puts the pending line back into the entry box.
    virtual void redrawList() {}
    virtual void focusEntryBox() {}
    // The entry box and the Save button while the receipts search runs.
    virtual void setEntryEnabled(bool) {}
    // The receipts search's progress label: shown with the text, hidden for an empty one.
    virtual void showSearchProgress(const QString&) {}
    // Lets pending window events run; false once the user asked the search to stop.
    virtual bool letEventsRun() { return true; }
    // The receivables browser given the invoice: the boxes it then shows, or nothing
    // when it told the user the invoice is not on file.
    virtual std::optional<ShownReceivableBoxes> lookUpReceivable(qint32 invoice) = 0;
    virtual void hideReceivable() {}
    // The receivables input window shown modally for the request: true when left with OK.
    virtual bool gatherReceivable(const ReceivableRequest& request) = 0;
};

// The outcome: the current item and whether it may be stored.
struct SalesEntryCheck {
    bool accepted = false;
    SalesEntryItem item;
};

// Checks a typed line: its form, the abbreviated pay code 3 entry, the discount entry,
// the full entry's parsing and checks, then the checks against the job, the receipts,
// the session and the receivables. Every message goes through station.env.dialogs.
SalesEntryCheck CheckEntryLine(Station& station, SalesEntryWindowSide& window, const SalesEntryLineRequest& request);

// The job's zip code from its customer and location lines, or an empty text.
QString GetJobZipCode(const QString& customerAddress, const QString& customerCity, const QString& locationAddress,
                      const QString& locationCity);

// Whether SchdList holds a line of the invoice waiting for its report. Opens SchdList
// unlocked (unless open) and closes it. Throws FileError.
bool IsAppmntOutstndng(Station& station, qint32 invoice);

// The receipts search of a pay code 1 line: the 250 newest funds records, then, while
// the receipts fall short of the total, further back with the progress text shown
// every 500 records and the window's events let run about every 50 ms; deleted
// entries do not count.
struct ReceiptsSearch {
    Currency receipts;
    bool stopped = false;       // the user stopped it
    bool reachedFirst = false;  // record 1 was read
    QString lastDate;           // "mm/dd/yy" of the record last read; empty when none
};
ReceiptsSearch SearchReceiptsForInvoice(Station& station, SalesEntryWindowSide& window, qint32 invoice,
                                        Currency total);

// The texts of the checks.
inline const QString NotEnoughItemsText = QStringLiteral("Sorry, you've not entered enough items.");
inline const QString TooManyItemsText = QStringLiteral("Sorry, you've entered too many items.");
inline const QString EntryProblemText = QStringLiteral(
    "Sorry, there's a problem with your entry, probably because you've entered characters where a number should "
    "be.  Please correct your entry and try again.");
inline const QString InvalidPayCodeText = QStringLiteral("Sorry, you've entered an invalid PayCode Number.");
inline const QString InvalidInvoiceText = QStringLiteral("Sorry, you've not entered a valid Invoice Number.");
inline const QString UnbalancedTitle = QStringLiteral("Unbalanced entries -- correction required");
inline const QString MoreThanTotalText =
    QStringLiteral("The constituent amounts, even without tax, add up to MORE THAN the indicated total");
inline const QString LessThanTotalText =
    QStringLiteral("The constituent amounts, with calculated tax also figured in, add up to LESS THAN the indicated total");
inline const QString UnknownTechText = QStringLiteral(
    "You've entered a Tech Code for which there is currently no technician on file.  If you're certain this is "
    "really what you want, press 'OK.'  Otherwise, you may press or hit 'Cancel,' then revise your entry.");

} // namespace wf
