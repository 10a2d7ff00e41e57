#pragma once

#include <functional>

class QWidget;

namespace wf {

class CallsheetWindowSet;
class frmCallSheet;

// Shows a window for a call sheet window, modeless, and returns it (nullptr when
// none opened).
using StatusWindowOpener = std::function<QWidget*(frmCallSheet& window)>;

// The hibernation dialog and the job creation window of the status actions. Each
// enables its status option ("&Hibernate", "&Job/Sale") in the four windows; until
// it is given, the option stays disabled.
void SetHibernateDialog(CallsheetWindowSet& windows, StatusWindowOpener open);
void SetJobCreationWindow(CallsheetWindowSet& windows, StatusWindowOpener open);

// The access keys of the status captions (C, H, L, J, D with Alt): selects that
// status of the window's sheet. False for any other key.
bool SelectStatusByAccessKey(frmCallSheet& window, int keyCode);

// Alt-O and a right click on the origin frame: asks for the desk's initials and the
// moment the sheet originated and shows them in the origin labels; the sheet is
// saved with them at its next save.
void ResetCallsheetOrigin(frmCallSheet& window);

// Gives the window set its origin reset.
void InstallCallsheetStatus(CallsheetWindowSet& windows);

} // namespace wf
