#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>
#include <utility>

class QWidget;

namespace wf {

// The program-wide function keys. Every screen form calls HandleGlobalKeys first
// from its key-down handler, with the Windows key code and the 1 Shift / 2 Ctrl /
// 4 Alt mask. A key the dispatcher takes has KeyCode set to 0 before its action
// runs, and the call answers true: the caller then drops the key. The Shift, Ctrl
// and Alt keys themselves relabel the main window's toolbar (in a call sheet
// window) and keep their code; every other key is left as it was. `caller` is the
// form (or any widget of it) the key came from; it leads to the main window.
bool HandleGlobalKeys(QWidget* caller, int& KeyCode, int Shift);

// The call sheet window's key-up: releasing Shift, Ctrl or Alt sets KeyCode to 0
// and puts the toolbar's base captions back; other keys are left alone.
void HandleModifierKeyUp(QWidget* caller, int& KeyCode, int Shift);

// The toolbar's four layers; the values are the shift states that select them.
enum class KeyLayer { Base = 0, Shift = 1, Ctrl = 2, Alt = 4 };

constexpr int ToolbarButtonCount = 12;
// The key codes of Ctrl-P and Alt-X.
constexpr int KeyCodeP = 80;
constexpr int KeyCodeX = 88;

// The layer a shift state selects: Shift, Ctrl or Alt alone; nothing for no
// modifier or for a combination.
std::optional<KeyLayer> LayerOfShift(int Shift);

// The caption of toolbar button 1 .. 12 in a layer; empty where the layer leaves
// the button's caption as it is.
QString ToolbarCaption(int button, KeyLayer layer);

// One line of the dispatcher's key table.
struct GlobalKeyRow {
    int keyCode;
    int shift;
    // The toolbar gets its base captions before the key's form opens.
    bool restoresCaptions;
};
// The line of the key table for a key and shift state, if it has one.
std::optional<GlobalKeyRow> FindGlobalKeyRow(int keyCode, int Shift);

// The alarm silencer: 120 seconds from nothing, else 120 more, held at the
// largest count the 16-bit counter keeps.
qint16 AddAlarmSilence(qint16 seconds);

// What a click on a toolbar button does, by the modifier held at the release:
// either the action of a key of the key table, or an action of the toolbar's own
// (a cell where the toolbar and the keys differ).
struct ToolbarClick {
    enum class Kind { Key, Toolbar, TechWindow };
    Kind kind;
    int keyCode = 0;  // Key: the key whose action runs
    int shift = 0;    // Key: its shift state; Toolbar: the cell's layer (0 for any other state)
    // TechWindow: the instruction set on the technician window, none to leave it.
    std::optional<QString> instruction;
};
ToolbarClick ToolbarClickAction(int button, int Shift);

// The function-key dispatcher the main window owns. Each subsystem registers the
// openers of its forms for their keys; a key of the table with nothing registered
// does nothing and is not taken. The dispatcher adds what the table gives every
// key: clearing KeyCode, restoring the toolbar for the Ctrl and Alt function keys,
// the manager password before the earnings rates (Alt-F2), the technician window's
// instructions and its refusal while post-dispatch reporting is showing (F12),
// and the alarm silencer (Ctrl-Left).
class GlobalKeys {
public:
    using Opener = std::function<void()>;
    // Shows the technician window, gives it the focus when asked and then sets its
    // instruction (none: left as it is).
    using TechWindowOpener = std::function<void(bool giveFocus, std::optional<QString> instruction)>;

    // What the dispatcher needs of the main window.
    struct Hooks {
        std::function<void()> restoreCaptions;            // the eleven buttons a layer changes
        std::function<void(KeyLayer layer)> relabel;      // the relabelling of a key-down of a modifier
        std::function<bool(const QString& formName)> isFormShowing;
        std::function<void(const QString& formName)> showForm;
        std::function<void(const QString& text)> tell;     // a message box with OK
        std::function<void()> buttonsChanged;             // registrations changed what the buttons can do
    };
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The opener of a key of the table. `beforeRestore` runs before the toolbar's
    // captions are restored (Ctrl-F2 shrinks the call sheet window's match list
    // first); the toolbar's clicks run only the opener.
    void registerFunctionKey(int keyCode, int shift, Opener opener, Opener beforeRestore = {});
    // The toolbar's own action of a cell where it differs from the keys (the plain
    // F1, F7 and the Alt-F11 buttons); shift 0 for "any other state".
    void registerToolbarClick(int button, int shift, Opener opener);
    void setTechWindowOpener(TechWindowOpener opener);
    // The manager-password gate asked before the earnings rates; without one the
    // guarded keys are refused.
    void setManagerPasswordGate(std::function<bool(bool allowWhenNoneSet)> gate);

    bool hasFunctionKey(int keyCode, int shift) const;
    // Whether a click on the button does anything in some modifier state.
    bool buttonHasAction(int button) const;

    // The key-down of any screen form; fromCallsheetWindow when the active form is
    // a call sheet window (only there do the modifiers relabel the toolbar).
    bool handleKey(int& KeyCode, int Shift, bool fromCallsheetWindow);
    // The key-up of a call sheet window.
    void handleModifierKeyUp(int& KeyCode);
    // The action of a toolbar click released with that shift state.
    void runToolbarClick(int button, int Shift);

    // Asks the manager password (false without a gate).
    bool AskManagerPasswordForKey(bool allowWhenNoneSet);

    // Seconds the one-second timer's chimes and mail beep stay silent; that timer
    // counts it down.
    qint16 AlarmSilenceSeconds = 0;

private:
    struct Entry {
        Opener opener;
        Opener beforeRestore;
    };
    bool keyHasAction(int keyCode, int shift) const;
    void runKey(const GlobalKeyRow& row);
    void runTechWindowKey(int shift);
    void restore();
    void changed();

    std::map<std::pair<int, int>, Entry> keys_;
    std::map<std::pair<int, int>, Opener> toolbar_;
    TechWindowOpener techWindow_;
    std::function<bool(bool)> passwordGate_;
    Hooks hooks_;
};

} // namespace wf
