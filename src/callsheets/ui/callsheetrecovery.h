#pragma once

namespace wf {

class CallsheetWindowSet;

// Gives back the call sheet edit kept when the program last ended without its server:
// into a free window of this desk's page (the last page when the one shown has none),
// as an unsaved edit, the clerk told in one line; the kept file goes once the sheet is
// saved. A kept file that is damaged or not this desk's is told of and set aside, never
// shown. Nothing is done while a sheet holds an unsaved edit. True when a sheet was
// given back.
bool RestoreKeptCallsheet(CallsheetWindowSet& windows);

} // namespace wf
