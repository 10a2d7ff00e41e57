#pragma once

#include "core/stationvalues.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace wf {

// The two-letter initials of a name: the first letter of its first word and the
// first letter of its second word, a blank standing in for a missing second word.
QString InitialsOf(const QString& name);

// A name as a desk is known by: its first two words, one blank between them (one
// word alone, or nothing, as it is). The station list and this station's own name
// are both reduced this way before they are compared.
QString StationNameForComparing(const QString& name);

// One technician entry of line 2 taken apart: first and last name, then optionally
// a desk number and a pager id ("Bob Smith 2 Pager7").
struct TechEntry {
    QString name;
    QString initials;
    qint16 deskNumber = 0;
    QString pagerId;
    bool deskNumberFits = true;  // false when the desk number is too large to keep
};
TechEntry SplitTechEntry(const QString& entry);

// Fills the station list from line 1 and finds `stationName` in it. Returns false
// when the line held more names than the list keeps (the rest are not stored).
// `found` tells whether this station's name is among them; the last match wins.
bool FillStationList(StationList& list, const QString& line, const QString& stationName, bool& found);
// Fills the technician list from line 2. Returns false when an entry could not be
// kept whole (more entries than the list keeps, or a desk number out of range).
bool FillTechList(TechList& list, const QString& line);

// The initials that two or more entries share, each once, in list order (blank
// entries left out): a desk or technician with such initials cannot be told apart.
QStringList DuplicateStationInitials(const StationList& list);
QStringList DuplicateTechInitials(const TechList& list);
QString DuplicateStationInitialsMessage();
QString DuplicateTechInitialsMessage();

// Lookups by two-letter initials, compared as passed, ignoring letter case only.
QString GetStationName(const StationList& list, const QString& initials);
bool IsStationInitials(const StationList& list, const QString& initials);
bool IsTechInitials(const TechList& list, const QString& initials);
QString GetTechName(const TechList& list, const QString& initials);
qint16 GetTechIndex(const TechList& list, const QString& initials);
// The technician's colour on the dispatch map, a number of the 16-colour palette.
qint16 GetTechColor(const TechList& list, const QString& initials);

// The desk captions each call sheet window offers (every desk but this one), or
// nothing when there are no more than two desks and the lists stay as they are.
std::optional<QStringList> OtherDeskCaptions(const StationList& list);

// The office's initials "OF", which no technician may have.
bool IsOfficeInitials(const QString& initials);
// The listed technicians whose initials are the office's "OF" (positions 1 on):
// such a technician can never be told apart from the office.
QList<int> TechniciansNamedOffice(const TechList& techs);
QString OfficeInitialsRefusal();
// What reading the network settings tells when the list holds such a technician.
QString TechnicianNamedOfficeMessage();

} // namespace wf
