#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace wf {

class FileError;
class Station;
struct TechList;

// The Trucks file as the Trucks form keeps it: the names of truck types 1 to 3 (type 0
// is always "Standard" and not stored) and one listing a truck, "Description, Type #,
// TechAssigned, LicensePlate #, VIN #", each kept as typed. What the inventory makes of
// the file is inventory/minimums.h.

struct TruckListContent {
    static constexpr int NamedTypes = 3;
    // The most listings: the inventory keeps no more trucks than this.
    static constexpr int MostListings = 15;

    std::array<QString, NamedTypes> typeNames;  // types 1 to 3
    QStringList listings;
};

// The file as the form finds it: missing, read (line 1 into the three names, comma
// items 1 to 3 trimmed; every further line, unchanged, a listing) or there but not
// readable, with the error that refused it.
struct TruckListRead {
    enum Result { Missing, Read, Unreadable } result = Missing;
    TruckListContent content;
    int errorNumber = 0;
    QString errorDescription;
};
TruckListRead ReadTruckList(Station& station);
// The end of the message that asks whether to try again while Trucks is out of reach
// (Catalogue::lookForFile): "... error while attempting to open your Trucks file."
inline const char* const TrucksFileText = "Trucks file.";

// The refusal of a listing, tried in this order: a first item of no more than three
// characters, a second item that is not a whole number from 0 to 3 (as the inventory
// reads the type), a third item that is no listed technician's initials.
enum class TruckListingCheck { Accepted, NoDescription, BadType, UnknownTech };
TruckListingCheck CheckTruckListing(const TechList& techs, const QString& entry);
// The message of a refusal (empty for Accepted).
QString TruckListingRefusal(TruckListingCheck check);

inline const char* const TooManyTrucksMessage =
    "No more than 15 trucks can be listed: the inventory functions keep 15 trucks at most.";
inline const char* const NoTypesCautionTitle = "Caution: No truck types yet described";
inline const char* const NoTypesCaution =
    "There is no purpose in listing a description of each truck, if you are not going to indicate particular kinds "
    "of specialized trucks that will require different inventory than the standard.  If this is the case (i.e., all "
    "your trucks will use the same inventory), we suggest you leave this form entirely empty and unused.";
inline const char* const FewTrucksCautionTitle = "CAUTION: Concern whether you're using this form properly";
// The caution of fewer listings than technicians.
QString FewTrucksCaution(int techCount, int listings);
// The report of a Trucks file that is there but cannot be read, naming it.
QString TruckListUnreadableMessage(const QString& path, const TruckListRead& read);

// Line 1: the Type 1 name as typed, then ", " and each further name up to the last
// one that is not blank, a blank name in between written empty (so a Type 3 name
// with Type 2 blank stays the third item), then one blank.
QString TruckTypeLine(const std::array<QString, TruckListContent::NamedTypes>& typeNames);
// The whole file: the type line and one listing a line, each ended by CR LF, CP1252.
QByteArray TrucksFileContent(const TruckListContent& content);

// What closing the form does with the file: with listings, or with no listing but a
// type named, the file is replaced whole under its write section; with neither it
// is removed (nothing when it is not there). Throws FileError naming the file.
enum class TruckListSave { Written, Removed };
TruckListSave SaveTruckList(Station& station, const TruckListContent& content);

} // namespace wf
