#pragma once

#include <QByteArray>
#include <QString>

namespace wf {

class Station;

// Whether this station hides the lookup's list prices (HideList in the local data
// folder) and its costs (HideCost); either one also hides the third amount. Only the
// markers' existence counts: each station has its own pair.
struct LookupHideFlags {
    bool HideListOn = false;
    bool HideCostOn = false;
};

// What a marker is created holding: "HEY" in quotes and CR LF. It is never read.
inline const QByteArray LookupMarkerContent = QByteArrayLiteral("\"HEY\"\r\n");

// The marker is there, of any content, found ignoring letter case.
bool LookupMarkerExists(const QString& path);
// The flags as the two markers stand.
LookupHideFlags ReadLookupHideFlags(const Station& station);

// A box of the About box applied on its unloading: ticked with no marker creates the
// marker and sets the flag; unticked with a marker removes it and clears the flag;
// anything else changes nothing. A marker that cannot be made or removed is told with
// its name, and the flag stays as the marker is.
void ApplyLookupMarker(Station& station, const QString& path, bool ticked, bool& flag);

} // namespace wf
