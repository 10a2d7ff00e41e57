#pragma once

#include "files/stockfiles.h"

#include <QString>

#include <array>

namespace wf {

class Station;

// How many units of a catalogue item must be on hand at a location: the office
// storeroom ("OF"), a technician's truck (his initials) or the whole business ("AL"),
// from the item's minimums and the trucks the Trucks file lists.

// The trucks of the Trucks file as the inventory window keeps them while it is open:
// line 1 names truck types 1 to 3 (type 0 is always "Standard"), each further line is
// one truck "Description, Type #, TechAssigned, LicensePlate #, VIN #". Trucks are
// numbered from 1; position 0 of the truck arrays is not used. The last three texts
// are those of the truck the last lookup found.
struct TruckTable {
    static constexpr int MostTrucks = 15;
    static constexpr int TypeCount = 4;

    std::array<QString, TypeCount> TruckTypeNames;
    qint16 TruckTypeCount = 0;  // the names on line 1; 0 when the file was not read
    qint16 TruckCount = 0;
    std::array<QString, MostTrucks + 1> TruckDescriptions;
    std::array<qint16, MostTrucks + 1> TruckTypes{};
    std::array<QString, MostTrucks + 1> TruckTechs;  // two characters, blank-padded
    std::array<qint16, TypeCount> TrucksPerType{};
    QString TruckDescription;
    QString TruckTypeName;
    QString TruckCaption;  // ", " + description + ", Type " + type name, or empty
};

inline const char* const TrucksFaultTitle =
    "Please correct data in the Trucks form, press Ctrl-F2, then select link there provided";
// The message of a fault in the Trucks file, naming the file.
QString TrucksFaultMessage(const QString& trucksPath);
inline const char* const NoTruckAssignmentMessage =
    "Unable to find a truck assignment for this technician.  Please review the Trucks form, as accessed from within "
    "the StockList form (Ctrl-F10)";
inline const char* const NoIndexesMessage =
    "All functions in this form are designed to work in conjunction with your own 'Catalog of Stocking Parts' and "
    "the Indexes created from it.  Use the 'StockList' form (press Ctrl-F10) to create both the catalog itself and "
    "the needed index set.";
// The truck type a lookup gives when the technician has no truck in the table.
inline const char* const TruckTypeAbort = "Abort";

// Reads the Trucks file into a fresh table (the empty table when there is no file).
// A line the reading refuses is told with its line number, and reading goes on: a
// fourth type name is not kept, a type that is no number counts as a standard truck,
// a type outside 0 to 3 is not counted among the types, a sixteenth truck is not
// kept. A file that cannot be read at all is told once.
TruckTable GetTruckInfo(Station& station);

// Whether the Trucks file is there: a needs run looks once and passes the answer to
// every GetMinRqrd of the run. A file out of reach is looked at again and asked about
// as an open is (Catalogue::lookForFile), never taken for none; No throws OpenFailure.
bool TrucksFileFound(Station& station);

// The truck type of the location's truck into `truckType`, which the caller passes
// empty: the type number as text ("0" to "3"), left as it came for "OF", "AL" and when
// the table lists no trucks, "Abort" (after the message) when the technician has no
// truck in it; a type passed already set is never cleared. Sets the table's
// TruckDescription, TruckTypeName and (but for "Abort") TruckCaption. Returning the
// window to its events menu after "Abort" is the caller's.
// Without `tellMissing` a technician without a truck gives "Abort" without the message
// (a display that goes on with the next technician).
void GetTruckVariablesPerItem(Station& station, TruckTable& trucks, const QString& location, QString& truckType,
                              bool tellMissing = true);

// The units a quantity text stands for: "SU" (any case) 1, else the number it begins
// with (blanks before it skipped, 0 for none) rounded half to even.
qint16 IntrprtStkQty(const QString& text);

// The minimum of the item at the location: "AL" the storeroom's plus, with a Trucks
// file, each type's truck minimum times its trucks, without one the standard truck's
// times the technicians of the roster; "OF" the storeroom's; a truck that of its type
// with a Trucks file (0 or empty the standard truck's, 1 to 3 that type's, anything
// else 0), the standard truck's without one.
qint16 GetMinRqrd(const Station& station, const TruckTable& trucks, const StockListRecord& item,
                  const QString& location, const QString& truckType, bool trucksFileFound);

// Whether the stock catalogue's index is there (more than one record long); otherwise
// tells NoIndexesMessage and gives false. Throws FileError.
bool AreIndexesThere(Station& station);

} // namespace wf
