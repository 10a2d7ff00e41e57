#pragma once

// What each menu item and function key of the main window does on the program as
// built: the form it opens, or that its form is not built yet.

#include <Qt>

namespace wf::test {

// What an item or key does on the program as built.
enum class Does {
    Opens,     // shows the named form
    Helps,     // shows help boxes and nothing else
    Acts,      // an action of a built part that is no form of its own
    NotBuilt,  // its form or routine is not built: greyed, or a key that does nothing
};

struct Reach {
    const char* name;
    Does does;
    const char* form = nullptr;
};

// Every item of the menu bar that has a name, by what it does.
inline const Reach MenuItems[] = {
    {"mnuAbout", Does::Opens, "frmAbout"},
    {"mnuCstmrDbs", Does::Helps},
    {"mnuSettings", Does::Opens, "frmSettings"},
    {"mnuViewBackups", Does::Acts},
    {"mnuAutoArchive", Does::Acts},
    {"mnuClckIn", Does::Opens, "frmTimeClock"},
    {"mnuRdArc", Does::Opens, "frmArchvBrwse"},
    {"mnuRtofErngs", Does::Opens, "frmEarnings"},
    {"mnuRdAcntsRcvbl", Does::Opens, "frmAR_Read"},
    {"mnuMakeDnng", Does::Opens, "frmARDnng"},
    {"mnuMakeMail", Does::Opens, "frmMakeMail"},
    {"mnuRdSls", Does::Opens, "frmSlsRead"},
    {"mnuStreetList", Does::Opens, "frmStreetList"},
    {"mnuQfrms", Does::Opens, "frmQCEList"},
    {"mnuExit", Does::Acts},
    {"mnuMp", Does::Opens, "frmMap"},
    {"mnuSchdList", Does::Opens, "frmSchdList"},
    {"mnuSchdArch", Does::Opens, "frmSchdSrch"},
    {"mnuWIPRvw", Does::Opens, "frmWipReview"},
    {"mnuWIPAchv", Does::Opens, "frmWipArcRvw"},
    {"mnuWipRprt", Does::Opens, "frmWipReport"},
    {"mnuSlsEntr", Does::Opens, "frmSlsEnter"},
    {"mnuFnds", Does::Opens, "frmFunds"},
    {"mnuFndsApplctn", Does::Opens, "frmAppsJrnl"},
    {"mnuFnshdClms", Does::Opens, "frmPrintClaims"},
    {"mnuPrtsOrdr", Does::Opens, "frmPrtsPrcs"},
    {"mnuPrtsRqsts", Does::Opens, "frmPrtsRqst"},
    {"mnuArchvdSpclOrdrs", Does::Opens, "frmPrtsPrcs"},
    {"mnuPrtsRvw", Does::Opens, "frmStockList"},
    {"mnuInvntry", Does::Opens, "frmInvntry"},
    {"mnuRprtSls", Does::Opens, "frmReports"},
    {"mnuCmmsns", Does::Opens, "frmReports"},
    {"mnuWages", Does::Opens, "frmReports"},
    {"mnuARAging", Does::Opens, "frmReports"},
    {"mnuCtrlF11", Does::Opens, "frmJobSource"},
    {"mnuMkDpst", Does::Opens, "frmFunds"},
    {"mnuPgDn", Does::Acts},
    {"mnuRtrnWoUnload", Does::Helps},
    {"mnuCtrlLft", Does::Helps},
    {"mnuRtClck", Does::Helps},
    {"mnuEdtRcrd", Does::Helps},
    {"mnuStatus", Does::Helps},
    {"mnuSwtchDsk", Does::Helps},
    {"mnuMkCrrnt", Does::Helps},
    {"mnuHbrnt", Does::Helps},
    {"mnuDelete", Does::Helps},
    {"mnuPrnt", Does::Helps},
    {"mnuDone", Does::Helps},
    {"mnuMoving", Does::Helps},
    {"mnuEditing", Does::Helps},
    {"mnuMrInfo", Does::Helps},
    {"mnuFlpFlp", Does::Helps},
    {"mnuTelFlpFlp", Does::Helps},
    {"mnuUndo", Does::Helps},
    {"mnuErase", Does::Helps},
    {"mnuOrgnt", Does::Helps},
    {"mnuOthrFnctns", Does::Helps},
    {"mnuAnsSrvc", Does::Opens, "frmCmmnctns"},
    {"mnuARcCllshts", Does::Acts},
    {"mnuQuckFrms", Does::Helps},
    {"mnuMpLct", Does::Helps},
    {"mnuCllshtAutoDial", Does::Helps},
    {"mnuEsc", Does::Helps},
    {"mnuGnrl", Does::Helps},
};

struct KeyReach {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Does does;
    const char* form = nullptr;
};

// Every key of the function-key table but plain F1 (back to the call sheets), Ctrl-P
// (the print menu's), Ctrl-Left (the alarm silencer) and Alt-X (the exit).
inline const KeyReach FunctionKeys[] = {
    {"F2", Qt::Key_F2, Qt::NoModifier, Does::Opens, "frmTimeClock"},
    {"F3", Qt::Key_F3, Qt::NoModifier, Does::Opens, "frmAR_Read"},
    {"F4", Qt::Key_F4, Qt::NoModifier, Does::Opens, "frmSlsRead"},
    {"F5", Qt::Key_F5, Qt::NoModifier, Does::Opens, "frmMap"},
    {"F6", Qt::Key_F6, Qt::NoModifier, Does::Opens, "frmSchdList"},
    {"F7", Qt::Key_F7, Qt::NoModifier, Does::Opens, "frmWipReview"},
    {"F8", Qt::Key_F8, Qt::NoModifier, Does::Opens, "frmPrtsPrcs"},
    {"F9", Qt::Key_F9, Qt::NoModifier, Does::Opens, "frmSlsEnter"},
    {"F10", Qt::Key_F10, Qt::NoModifier, Does::Opens, "frmInvntry"},
    {"F11", Qt::Key_F11, Qt::NoModifier, Does::Opens, "frmReports"},
    {"F12", Qt::Key_F12, Qt::NoModifier, Does::Opens, "frmTechReport"},
    {"Shift-F5", Qt::Key_F5, Qt::ShiftModifier, Does::Opens, "frmZoneScheduler"},
    {"Ctrl-F1", Qt::Key_F1, Qt::ControlModifier, Does::Opens, "frmSettings"},
    {"Ctrl-F2", Qt::Key_F2, Qt::ControlModifier, Does::Opens, "frmArchvBrwse"},
    {"Ctrl-F3", Qt::Key_F3, Qt::ControlModifier, Does::Opens, "frmARDnng"},
    {"Ctrl-F5", Qt::Key_F5, Qt::ControlModifier, Does::Opens, "frmStreetList"},
    {"Ctrl-F7", Qt::Key_F7, Qt::ControlModifier, Does::Opens, "frmWipArcRvw"},
    {"Ctrl-F8", Qt::Key_F8, Qt::ControlModifier, Does::Opens, "frmPrtsPrcs"},
    {"Ctrl-F9", Qt::Key_F9, Qt::ControlModifier, Does::Opens, "frmFunds"},
    {"Ctrl-F10", Qt::Key_F10, Qt::ControlModifier, Does::Opens, "frmStockList"},
    {"Ctrl-F11", Qt::Key_F11, Qt::ControlModifier, Does::Opens, "frmJobSource"},
    {"Ctrl-F12", Qt::Key_F12, Qt::ControlModifier, Does::Opens, "frmTechReport"},
    {"Alt-F1", Qt::Key_F1, Qt::AltModifier, Does::Acts},
    {"Alt-F2", Qt::Key_F2, Qt::AltModifier, Does::Opens, "frmEarnings"},
    {"Alt-F3", Qt::Key_F3, Qt::AltModifier, Does::Opens, "frmMakeMail"},
    {"Alt-F4", Qt::Key_F4, Qt::AltModifier, Does::Opens, "frmPrintClaims"},
    {"Alt-F5", Qt::Key_F5, Qt::AltModifier, Does::Opens, "frmSchdSrch"},
    {"Alt-F7", Qt::Key_F7, Qt::AltModifier, Does::Opens, "frmWipReport"},
    {"Alt-F8", Qt::Key_F8, Qt::AltModifier, Does::Opens, "frmPrtsRqst"},
    {"Alt-F9", Qt::Key_F9, Qt::AltModifier, Does::Opens, "frmAppsJrnl"},
    {"Alt-F10", Qt::Key_F10, Qt::AltModifier, Does::Opens, "frmPartsLookup"},
    {"Alt-F11", Qt::Key_F11, Qt::AltModifier, Does::Opens, "frmBlackList"},
    {"Alt-F12", Qt::Key_F12, Qt::AltModifier, Does::Opens, "frmTechReport"},
};

} // namespace wf::test
