#pragma once

class QString;

namespace wf {

class CallsheetWindowSet;
class StreetFiles;
class frmCallSheet;

// The street match list lstStreets of a call sheet window, which hangs under the
// address box being typed and offers the streets of the area's street list that
// begin with what follows the house number.

// Fills and shows the list for the key (hidden when nothing matches), under the
// address box that has the focus.
void FillStreetMatchList(frmCallSheet& w, StreetFiles& files, const QString& streetKey);

// Inserts the selected line into the block the list serves: street and city, or
// with FullAddressRequested the full mailing address. The house number is checked
// against the address blocks first; a declined question or a number that is not
// numeric leaves the sheet as it was.
void lstStreets_Click(frmCallSheet& w, StreetFiles& files);

// True when the list serves the location block (it stands at or below 1500 twips).
bool StreetListServesLocation(const frmCallSheet& w);

// Wires the list's keys and mouse in the four windows and the windows' street hook
// to the station's street files.
void InstallStreetInsertion(CallsheetWindowSet& windows);

} // namespace wf
