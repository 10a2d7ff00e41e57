#pragma once

namespace wf {

class CallsheetWindowSet;

// Alt-I: the home-warranty dispatch copied from an e-mail to the clipboard goes into the
// call sheet in use: the company's quick-entry template as the customer with the
// dispatch id, the homeowner as the location with the deductible, the items' types,
// brands and symptoms. Nothing changes when the clipboard holds no such dispatch, when
// its layout cannot be read, when the company has no template or when the template's
// insertion is refused or cancelled.
void InsertFromEmail(CallsheetWindowSet& windows);

// Shift-Ctrl-I: a dispatch export file chosen by the user becomes one new call sheet per
// dispatch (each saved before the next line), with the unit recorded in the unit
// database when its type, make, model and serial are known; in-warranty and contract
// work take the paying client from the templates that Alt-4 and Alt-3 insert, and the
// import stops before any sheet when one of them is needed and missing. Bad lines are
// reported and passed over. At the end the file is renamed to ".imp" when the user agrees.
void ImportDispatchFile(CallsheetWindowSet& windows);

} // namespace wf
