#pragma once

#include "files/schdlist.h"

#include <QString>

#include <array>
#include <functional>

class QObject;

namespace wf {

class Station;
class StreetFiles;

// The call sheet in use as the checks before a job is made read it: its boxes 0 to
// 13, its number (0 for a sheet not yet in the file) and how many sheets the file
// holds. The setup check writes boxes 2, 7 and 12 back here; the window puts them
// into the call sheet.
struct CreationSheet {
    std::array<QString, 14> Boxes;
    int Number = 0;
    int CallsheetCount = 0;
};

// Another call sheet for the same caller: up to six 12-character comparisons (the
// customer's name, address and telephone unless the name is a high-volume client's;
// the location's when its address holds the grid reference), the first sheet found
// asked about. True to go on.
bool OkayNotADuplicateCallsheet(Station& station, const CreationSheet& sheet);

// A job of JobsCurrent with the sheet's name and address keys and item type. The
// user may go on, view the job (`view` shows it and waits until its window closes;
// false when it could not be shown) or abort. True to go on.
bool OkayNotADuplicateJob(Station& station, const CreationSheet& sheet, QObject* owner,
                          const std::function<bool(qint32 invoiceNumber)>& view, bool& ReviewingDuplicate);

// What the setup check leaves for the creation.
struct SetupOutcome {
    bool ScheduleWanted = true;
    QString ForfeitedAppointment;
    SchdListEntry Schedule;
    // The city box (2 or 7) that the street check rewrote, 0 for none.
    int RewrittenCityBox = 0;
};

// Whether the sheet is set up well enough to become a job, and whether the job gets
// an appointment: the customer name, the grid text in one block only, the address
// line, the grid reference, the street in the street list, the appointment's form,
// its date and the zone. `invoiceShown` is the number box's value.
bool OkayToPrintAsSetup(Station& station, StreetFiles& streets, CreationSheet& sheet, qint32 invoiceShown,
                        QObject* owner, bool DemoRunning, SetupOutcome& outcome);

// The street in the street list or in AddStrts; a missing one may be added to
// AddStrts. The outcome is read from the out values (cityInitials "Abort": cancelled).
// `owner` is the window that GetCity's question belongs to.
void CheckStreetInList(Station& station, StreetFiles& streets, const QString& street, QString& cityInitials,
                       QString& zip, const QString& cityLine, const QString& gridText, bool& declined,
                       QObject* owner);

// Asks for city initials until they name a city of the city list or the user gives up;
// the question about initials the list lacks belongs to the window `owner`.
void GetCity(Station& station, StreetFiles& streets, QString& cityInitials, QObject* owner);
// Asks for a zip until it is five digits or "NONE", or the answer is empty.
void GetZip(Station& station, QString& zip);

// A P.O. number of the customer name among the newest 301 of POList: asked about.
// True to go on.
bool OkayToPrintWithPO(Station& station, const CreationSheet& sheet);

// Saves the default action of the Create Job/Sale window (line 19 of the network
// settings) after the manager password: the file read afresh under its write
// section and only that line replaced, then the settings read back. False when
// refused or not written (told).
bool SaveDefaultInvoiceAction(Station& station, int action);

} // namespace wf
