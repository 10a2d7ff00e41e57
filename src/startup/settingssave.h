#pragma once

#include "startup/settings.h"

#include <functional>

#include <QString>
#include <QStringList>

class QObject;

namespace wf {

class DialogHost;
class Station;

// ---- Reading the files as the settings form shows them ------------------------------

// The lines of a settings file as stored (CP1252, without line ends). `opened` is
// false when the file is missing or unreadable.
QStringList ReadSettingsFileLines(const QString& path, bool& opened);

// The next invoice number to issue: record 1 of InvLog, or 0 when there is no InvLog.
qint32 ReadNextInvoiceNumber(Station& station);
// The invoice number of the last job record of WipFile (the highest in use), or 0
// when there are no job records.
qint32 HighestJobInvoiceNumber(Station& station);

// ---- Checks ----------------------------------------------------------------------

// Whether a station name is first and last name, optionally followed by a desk
// number ("John Smith 2"); shows the matching message when it is not. With
// warnIfUsingFocusDesignate a name with a desk number shows the advisory that the
// number has no effect in the station list.
bool IsNameInCorrectFormat(DialogHost& dialogs, const QString& name, bool warnIfUsingFocusDesignate);

// The initials of a list entry as the duplicate check compares them: the first
// character and the first character of the second word, two characters; a blank
// entry counts as its position followed by "B".
QString EntryInitials(const QString& entry, int position);
// Shows the clash message of the first list whose entries share initials and
// returns true; false when every entry of both lists is told apart.
bool HasDuplicateInitials(DialogHost& dialogs, const QStringList& stationNames, const QStringList& techEntries);

// A tax-rate box: its text is acceptable, not a number, or a rate above 1 (a
// percentage where a fraction is wanted).
enum class TaxRateCheck { Acceptable, NotNumeric, AboveOne };
TaxRateCheck CheckTaxRate(const QString& text);
QString TaxRateMessage(TaxRateCheck check);

// What a change of the next-invoice-number box means for the save button.
enum class InvoiceNumberCheck {
    TooLarge,    // above 999999: save disabled, message
    VeryLarge,   // above 500000: the advice only, the save button left as it was
    NotNumeric,  // save disabled, message
    Accepted,    // not below the number at focus: save enabled
    Lowered,     // below the number at focus: save disabled, warning when jobs exist
};
InvoiceNumberCheck CheckInvoiceNumber(const QString& text, qint32 numberAtFocus);
QString InvoiceNumberMessage(InvoiceNumberCheck check);

// ---- Saving -----------------------------------------------------------------------

// The local values as the green section holds them.
struct LocalFormValues {
    QString driveAsShown;   // "f: [server]"
    QString stationName;    // as typed, with an optional desk number
    LocalSettings values;
};

// Writes LclSttng. A write that fails is told to the user with the file's name
// and gives false; the old file stays as it was.
bool WriteLocalValues(Station& station, const LocalFormValues& values);

// The network values as the purple section holds them.
struct NetFormValues {
    NetSettingsEntries entries;
    NetSettings values;
    bool invoiceNumberEdited = false;
    QString invoiceNumberText;
};

enum class NetSaveResult {
    Refused,      // a check or a question stopped it: no file was written
    WriteFailed,  // a file could not be written: told to the user, by name
    Saved,
};

// Saves the network values: every check and question first (local settings in
// place, clashing initials, list lengths, the manager password when a network
// settings file exists, the voice telephone's area code, an edited invoice number
// against the highest job), then NetSttng, then record 1 of InvLog under its
// exclusive write section. `owner` is the window the questions belong to. The
// password is asked at every save: a password given earlier counts for nothing.
// An edited next invoice number below 1 is refused with the checks.
// `checksPassed` runs once the checks have passed, before anything is written.
NetSaveResult SaveNetValues(Station& station, const NetFormValues& form, QObject* owner,
                            const std::function<void()>& checksPassed = {});
// The refusal of a next invoice number of 0.
QString NextInvoiceNumberZeroRefusal();

// ---- Other stations' changes -----------------------------------------------------

// Run by the main window's one-second timer: when NetSttng's modification time or
// size differs from what this station last saw, records the new stamp and reads
// the network settings again, and when the technicians changed has the windows
// showing them reload them (Station::technicianValuesSaved). Returns true when it
// re-read them. A missing file skips the tick.
bool RereadNetValuesWhenChanged(Station& station);
// Records NetSttng's present time and size as seen by this station.
void StampNetSettings(Station& station);

} // namespace wf
