#pragma once

namespace wf {

class CallsheetWindowSet;

// Moving through the call sheets four at a time and window by window. Every
// move first saves the window in use when it has unsaved edits; a save that
// fails stops the move, so the edit stays on screen. A refused move beeps and
// changes nothing; the operations that can refuse return false then.
bool ShowNextCallsheetPage(CallsheetWindowSet& windows);
bool ShowPreviousCallsheetPage(CallsheetWindowSet& windows);
void ShowFirstCallsheetPage(CallsheetWindowSet& windows);
void ShowLastCallsheetPage(CallsheetWindowSet& windows);
void ShowNextPageWithEditableCallsheet(CallsheetWindowSet& windows);
void ShowPreviousPageWithEditableCallsheet(CallsheetWindowSet& windows);
bool GoToNextCallsheet(CallsheetWindowSet& windows);
bool GoToPreviousCallsheet(CallsheetWindowSet& windows);
void GoToNextEditableCallsheet(CallsheetWindowSet& windows);
void GoToPreviousEditableCallsheet(CallsheetWindowSet& windows);

// The page and step keys of a call sheet window: PgDn, PgUp and their Ctrl and
// Alt forms, Ctrl and Alt with Enter and Backspace. Sets KeyCode to 0 when the
// key was one of them.
void HandleCallsheetPageKeys(CallsheetWindowSet& windows, int& KeyCode, int Shift);

} // namespace wf
