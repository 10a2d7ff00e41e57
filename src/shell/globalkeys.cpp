/*
 * Decides what a function key or toolbar click does and runs the opener registered for it. Keys go
 * through handleKey, which looks up a row in FindGlobalKeyRow and hands it to runKey; clicks go
 * through ToolbarClickAction, which picks a cell from clickCells and often names a key, so both
 * routes share the openers in keys_. F12 and the technician window cells share techWindow_
 * instead. Openers must be registered first: a row without one leaves the key to the caller, and
 * such a click does nothing.
 */
#include "shell/globalkeys.h"

#include <algorithm>
#include <array>

namespace wf {

namespace {

// Windows virtual key codes. F1 to F12 are consecutive, which fKey and the range test in
// FindGlobalKeyRow rely on.
constexpr int KeyF1 = 112, KeyF2 = 113, KeyF3 = 114, KeyF4 = 115, KeyF5 = 116, KeyF12 = 123;
constexpr int KeyLeft = 37;
constexpr int KeyShift = 16, KeyControl = 17, KeyAlt = 18;
constexpr int ShiftState = 1, CtrlState = 2, AltState = 4;

const QString WipReportName = QStringLiteral("frmWipReport");
const QString WipArchiveName = QStringLiteral("frmWipArcRvw");
const QString ForDatabaseSearch = QStringLiteral("SetForDbsSrch");
const QString ForEmail = QStringLiteral("SetForEmail");

// Captions by button, in the columns base, Shift, Ctrl, Alt; nullptr where a
// layer leaves the caption as it is.
const std::array<std::array<const char*, 4>, ToolbarButtonCount> Captions = {{
    {"ItemFind", nullptr, "Settings", "ViewBckps"},
    {"TimeClock", nullptr, "CS-Archve", "EarningsRts"},
    {"AcntsRcvbl", nullptr, "A/R Dnng", "MailList"},
    {"SalesView", nullptr, nullptr, "PrintClaims"},
    {"DsptchMap", "ZoneSchdlr", "Streets", "Schd-Archv"},
    {"SchdList", nullptr, nullptr, nullptr},
    {"JobsCrrnt", nullptr, "JobsArchvd", "JobRprts"},
    {"PartOrders", nullptr, "PartArchv", "PartRqsts"},
    {"SlsEnter", nullptr, "FundsJrnl", "AppsJrnl"},
    {"Inventory", nullptr, "StockList", nullptr},
    {"PrdcRprts", nullptr, "JobSource", "PrblmCstmr"},
    {"DbaseSrch", nullptr, "E-Mail", "TechWndw"},
}};

// The layer values are 0, 1, 2 and 4, so they cannot index a four-column row directly: Alt would
// land one past its end.
int column(KeyLayer layer)
{
    switch (layer) {
    case KeyLayer::Base: return 0;
    case KeyLayer::Shift: return 1;
    case KeyLayer::Ctrl: return 2;
    case KeyLayer::Alt: return 3;
    }
    return 0;
}

// One cell of the toolbar's click table: the action of a key, the toolbar's own
// action, the technician window with an instruction, or "as any other state".
struct Cell {
    enum Kind { Other, Key, Own, Tech } kind = Other;
    int keyCode = 0;
    int shift = 0;
    const QString* instruction = nullptr;
};
Cell key(int keyCode, int shift) { return {Cell::Key, keyCode, shift, nullptr}; }
Cell own() { return {Cell::Own, 0, 0, nullptr}; }
Cell tech(const QString* instruction) { return {Cell::Tech, 0, 0, instruction}; }
const Cell other{};
// A technician window cell that leaves the instruction as it is.
const QString* const Unchanged = nullptr;

// Counts from 1, so fKey(6) is 112 + 6 - 1 = 117.
int fKey(int n) { return KeyF1 + n - 1; }

// By button, the columns any other state, Shift, Ctrl, Alt.
std::array<Cell, 4> clickCells(int button)
{
    // No cell names Alt-F2, the key whose password runKey asks for. runToolbarClick asks for none,
    // so a cell that named it would have to bring the gate along.
    switch (button) {
    case 1: return {own(), other, key(KeyF1, CtrlState), key(KeyF1, AltState)};
    case 2: return {key(KeyF2, 0), other, key(KeyF2, CtrlState), other};
    case 4: return {key(KeyF4, 0), other, key(KeyF3, AltState), key(KeyF4, AltState)};
    case 5: return {key(KeyF5, 0), key(KeyF5, ShiftState), key(KeyF5, CtrlState), key(KeyF5, AltState)};
    case 6: return {key(fKey(6), 0), other, other, other};
    case 7: return {own(), other, key(fKey(7), CtrlState), key(fKey(7), AltState)};
    case 3:
    case 10: return {key(fKey(button), 0), other, key(fKey(button), CtrlState), other};
    case 11: return {key(fKey(11), 0), other, key(fKey(11), CtrlState), own()};
    case 12: return {tech(&ForDatabaseSearch), other, tech(&ForEmail), tech(Unchanged)};
    default: return {key(fKey(button), 0), other, key(fKey(button), CtrlState), key(fKey(button), AltState)};
    }
}

// A toolbar cell carries layerShift along because toolbar_ is keyed by button and shift. A null
// instruction becomes nullopt, telling the opener to leave the window's instruction alone.
ToolbarClick resolve(const Cell& cell, int layerShift)
{
    switch (cell.kind) {
    case Cell::Key: return {ToolbarClick::Kind::Key, cell.keyCode, cell.shift, std::nullopt};
    case Cell::Own: return {ToolbarClick::Kind::Toolbar, 0, layerShift, std::nullopt};
    case Cell::Tech:
        return {ToolbarClick::Kind::TechWindow, 0, 0,
                cell.instruction ? std::optional<QString>(*cell.instruction) : std::nullopt};
    case Cell::Other: break;
    }
    return {};
}

} // namespace

// Shift is compared as a whole, not bit by bit: 0 gives Base, while Shift with Ctrl (3) gives
// nothing.
std::optional<KeyLayer> LayerOfShift(int Shift)
{
    switch (Shift) {
    case 0: return KeyLayer::Base;
    case ShiftState: return KeyLayer::Shift;
    case CtrlState: return KeyLayer::Ctrl;
    case AltState: return KeyLayer::Alt;
    default: return std::nullopt;
    }
}

QString ToolbarCaption(int button, KeyLayer layer)
{
    if (button < 1 || button > ToolbarButtonCount)
        return QString();
    const char* caption = Captions[button - 1][column(layer)];
    return caption ? QString::fromLatin1(caption) : QString();
}

std::optional<GlobalKeyRow> FindGlobalKeyRow(int keyCode, int Shift)
{
    // Codes 112 to 123. A key without a row is never taken by handleKey, so the exceptions below,
    // such as Ctrl-F4 and Ctrl-F6, stay with the caller.
    const bool functionKey = keyCode >= KeyF1 && keyCode <= KeyF12;
    switch (Shift) {
    case 0:
        if (functionKey)
            return GlobalKeyRow{keyCode, Shift, false};
        break;
    case ShiftState:
        if (keyCode == KeyF5)
            return GlobalKeyRow{keyCode, Shift, false};
        break;
    case CtrlState:
        if (keyCode == KeyLeft || keyCode == KeyCodeP)
            return GlobalKeyRow{keyCode, Shift, false};
        if (functionKey && keyCode != KeyF4 && keyCode != fKey(6))
            return GlobalKeyRow{keyCode, Shift, true};
        break;
    case AltState:
        if (keyCode == KeyCodeX)
            return GlobalKeyRow{keyCode, Shift, false};
        if (functionKey && keyCode != fKey(6))
            return GlobalKeyRow{keyCode, Shift, true};
        break;
    default: break;
    }
    return std::nullopt;
}

qint16 AddAlarmSilence(qint16 seconds)
{
    if (seconds <= 0)
        return 120;
    // The sum is made in int and capped before narrowing: 32700 + 120 = 32820 would not fit in
    // qint16, so 32767 is returned.
    return qint16(std::min(int(seconds) + 120, 32767));
}

ToolbarClick ToolbarClickAction(int button, int Shift)
{
    const std::array<Cell, 4> cells = clickCells(button);
    const std::optional<KeyLayer> layer = LayerOfShift(Shift);
    // A combination of modifiers, or a layer whose cell is Other, falls through to the first
    // column. Shift on button 8 therefore acts as plain F8, with shift state 0 and not 1.
    if (layer && *layer != KeyLayer::Base) {
        const Cell& cell = cells[column(*layer)];
        if (cell.kind != Cell::Other)
            return resolve(cell, Shift);
    }
    return resolve(cells[0], 0);
}

// Registering the same key again replaces both functions. An empty opener takes the key out of
// use, as hasFunctionKey then answers false.
void GlobalKeys::registerFunctionKey(int keyCode, int shift, Opener opener, Opener beforeRestore)
{
    keys_[{keyCode, shift}] = Entry{std::move(opener), std::move(beforeRestore)};
    changed();
}

void GlobalKeys::registerToolbarClick(int button, int shift, Opener opener)
{
    toolbar_[{button, shift}] = std::move(opener);
    changed();
}

void GlobalKeys::setTechWindowOpener(TechWindowOpener opener)
{
    techWindow_ = std::move(opener);
    changed();
}

// No buttonsChanged call here, since buttonHasAction does not consult the gate.
void GlobalKeys::setManagerPasswordGate(std::function<bool(bool allowWhenNoneSet)> gate)
{
    passwordGate_ = std::move(gate);
}

bool GlobalKeys::hasFunctionKey(int keyCode, int shift) const
{
    const auto found = keys_.find({keyCode, shift});
    // The opener is tested as well as the entry, because calling an empty std::function throws.
    return found != keys_.end() && found->second.opener;
}

bool GlobalKeys::keyHasAction(int keyCode, int shift) const
{
    // The alarm silencer is built in and needs no registration. F12 depends on techWindow_ alone,
    // so an entry for it in keys_ has no effect on key presses.
    if (keyCode == KeyLeft && shift == CtrlState)
        return true;
    if (keyCode == KeyF12)
        return bool(techWindow_);
    return hasFunctionKey(keyCode, shift);
}

bool GlobalKeys::buttonHasAction(int button) const
{
    // These four states are enough: a combination resolves to the same cell as 0.
    for (int shift : {0, ShiftState, CtrlState, AltState}) {
        const ToolbarClick click = ToolbarClickAction(button, shift);
        switch (click.kind) {
        case ToolbarClick::Kind::Key:
            if (hasFunctionKey(click.keyCode, click.shift))
                return true;
            break;
        case ToolbarClick::Kind::Toolbar: {
            const auto found = toolbar_.find({button, click.shift});
            if (found != toolbar_.end() && found->second)
                return true;
            break;
        }
        case ToolbarClick::Kind::TechWindow:
            if (techWindow_)
                return true;
            break;
        }
    }
    return false;
}

bool GlobalKeys::handleKey(int& KeyCode, int Shift, bool fromCallsheetWindow)
{
    if (KeyCode == 0)
        return false;
    // Matches a modifier pressed alone. Ctrl pressed while Shift is held arrives with state 3, so
    // it relabels nothing and finds no row below. The match also guarantees that LayerOfShift has
    // a value to dereference.
    const bool modifierDown = (KeyCode == KeyShift && Shift == ShiftState)
        || (KeyCode == KeyControl && Shift == CtrlState) || (KeyCode == KeyAlt && Shift == AltState);
    if (modifierDown) {
        if (fromCallsheetWindow && hooks_.relabel)
            hooks_.relabel(*LayerOfShift(Shift));
        return false;
    }
    const std::optional<GlobalKeyRow> row = FindGlobalKeyRow(KeyCode, Shift);
    if (!row || !keyHasAction(row->keyCode, row->shift))
        return false;
    // The row keeps its own copy of the code, so the caller's variable can be cleared before the
    // opener runs.
    KeyCode = 0;
    runKey(*row);
    return true;
}

// The remaining modifiers are not looked at: releasing Shift while Ctrl is still down also brings
// the base captions back.
void GlobalKeys::handleModifierKeyUp(int& KeyCode)
{
    if (KeyCode != KeyShift && KeyCode != KeyControl && KeyCode != KeyAlt)
        return;
    KeyCode = 0;
    restore();
}

// Expects a row that passed keyHasAction; otherwise keys_.at throws for a missing entry. The order
// is beforeRestore, captions, password, opener, so a refused password on Alt-F2 still leaves the
// toolbar restored.
void GlobalKeys::runKey(const GlobalKeyRow& row)
{
    if (row.keyCode == KeyLeft && row.shift == CtrlState) {
        AlarmSilenceSeconds = AddAlarmSilence(AlarmSilenceSeconds);
        return;
    }
    if (row.keyCode == KeyF12) {
        runTechWindowKey(row.shift);
        return;
    }
    // A copy: the opener may register its key again.
    const Entry entry = keys_.at({row.keyCode, row.shift});
    if (entry.beforeRestore)
        entry.beforeRestore();
    if (row.restoresCaptions)
        restore();
    if (row.keyCode == KeyF2 && row.shift == AltState && !AskManagerPasswordForKey(false))
        return;
    entry.opener();
}

void GlobalKeys::runTechWindowKey(int shift)
{
    // Copied so that the running function survives if it sets a new technician window opener.
    const TechWindowOpener opener = techWindow_;
    if (shift == 0) {
        // The refusal happens after handleKey has cleared the key, so the caller drops the key
        // even though no window opens.
        if (hooks_.isFormShowing && hooks_.isFormShowing(WipReportName)) {
            if (hooks_.tell)
                hooks_.tell(QStringLiteral(
                    "Because of complications in how the TechInterface form interacts with the WipReport form, the "
                    "call to it has been disallowed from this context.  (Please note you can search from within a "
                    "JobRecord, displayed while reporting on it, simply by placing the focus within a name, address "
                    "or telephone number field, then pressing F1)"));
            return;
        }
        // The archive form is shown first and the opener is then told not to give the technician
        // window the focus.
        if (hooks_.isFormShowing && hooks_.isFormShowing(WipArchiveName) && hooks_.showForm)
            hooks_.showForm(WipArchiveName);
        opener(false, ForDatabaseSearch);
        return;
    }
    // Shift-F12 has no row, so only Ctrl and Alt get here. F12 returns early from runKey, so the
    // captions must be restored here.
    restore();
    opener(true, shift == CtrlState ? ForEmail : QString());
}

// Runs the bare opener: no beforeRestore, no caption restoring and no password. An action without
// an opener is silently ignored.
void GlobalKeys::runToolbarClick(int button, int Shift)
{
    const ToolbarClick click = ToolbarClickAction(button, Shift);
    switch (click.kind) {
    case ToolbarClick::Kind::Key:
        if (hasFunctionKey(click.keyCode, click.shift)) {
            const Opener opener = keys_.at({click.keyCode, click.shift}).opener;
            opener();
        }
        break;
    case ToolbarClick::Kind::Toolbar: {
        const auto found = toolbar_.find({button, click.shift});
        if (found != toolbar_.end() && found->second) {
            // Copied because the opener may register this cell again while it runs.
            const Opener opener = found->second;
            opener();
        }
        break;
    }
    case ToolbarClick::Kind::TechWindow:
        if (techWindow_) {
            const TechWindowOpener opener = techWindow_;
            // A click gives the focus in each layer and skips the report-form checks that plain
            // F12 makes.
            opener(true, click.instruction);
        }
        break;
    }
}

// A missing gate refuses without asking.
bool GlobalKeys::AskManagerPasswordForKey(bool allowWhenNoneSet)
{
    return passwordGate_ && passwordGate_(allowWhenNoneSet);
}

void GlobalKeys::restore()
{
    if (hooks_.restoreCaptions)
        hooks_.restoreCaptions();
}

void GlobalKeys::changed()
{
    if (hooks_.buttonsChanged)
        hooks_.buttonsChanged();
}

} // namespace wf
