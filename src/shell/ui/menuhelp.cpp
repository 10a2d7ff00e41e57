/*
 * Shows numbered help boxes whose titles come from a table and whose texts come from embedded
 * resources. MenuHelp builds a box, ShowMenuHelp puts it on the dialog host, and registerShellHelp
 * ties menu items to box numbers.
 */
#include "shell/ui/menuhelp.h"

#include "shell/ui/mainwindow.h"

#include <QFile>

#include <initializer_list>

// The resource file lives in this static library; registering it by hand keeps the
// linker from dropping it.
static void initMenuHelpResource()
{
    // The macro declares the resource's initialiser at the point of use, so it has to stand
    // outside every namespace; inside wf the linker would look for a wf function that does not
    // exist.
    Q_INIT_RESOURCE(menuhelp);
}

namespace wf {

namespace {

const QString ProgramTitle = QStringLiteral("Wrenfield");

// The title of every box; an empty entry shows the program's title.
const char* const Titles[33] = {
    nullptr,
    "",
    "",
    "",
    "Use 'Alt-F1' to access the function  w/o seeing this message",
    "Invoke Auto-Archive?",
    "",
    "Alarm Silencer, for CallSheet that is past due for attention (Ctrl-LeftCursor)",
    "AutoDial (Rt-MouseButton)",
    "",
    "CONTROLLING CALLSHEET STATUS",
    "MOVING AROUND WITHIN AND AMONG CALLSHEETS",
    "EDITING A CALLSHEET'S CONTENTS",
    "SwitchDesk (Alt-S)",
    "Make Current (Alt-C)",
    "Hibernate (Alt-H)",
    "Callsheet deLete (Alt-L)",
    "Job/Sale (Alt-J)",
    "Otherwise Done (Alt-D)",
    "MoreInfo (Alt-M)",
    "FlipFlop (Alt-F)",
    "Telephone FlipFlop (Alt-T)",
    "Undo Edits (Alt-U)",
    "Erase CallSheet (Alt-E)",
    "Reset Origin Info (Alt-O)",
    "OTHER CALLSHEET FUNCTIONS",
    "Receive Messages From Answering Service (Alt-R)",
    "Archive CallSheets (Alt-A)",
    "QuickEntries (Alt-Q)",
    "Locate prospective item on Map (Right-Click on address line)",
    "Auto-dialing from a Callsheet",
    "Invoke immediate Callsheet save (Esc)",
    "",
};

// The one box that asks a question; ShowMenuHelp adds the question to its text and offers Yes, No
// and Cancel.
constexpr int AutoArchiveBox = 5;

// The menu items that show one box and do nothing else, with the box they show.
const struct {
    const char* item;
    int box;
} HelpOnlyItems[] = {
    {"mnuRtrnWoUnload", 6}, {"mnuCtrlLft", 7},    {"mnuRtClck", 8},          {"mnuEdtRcrd", 9},
    {"mnuStatus", 10},      {"mnuMoving", 11},    {"mnuEditing", 12},        {"mnuSwtchDsk", 13},
    {"mnuMkCrrnt", 14},     {"mnuHbrnt", 15},     {"mnuDelete", 16},         {"mnuPrnt", 17},
    {"mnuDone", 18},        {"mnuMrInfo", 19},    {"mnuFlpFlp", 20},         {"mnuTelFlpFlp", 21},
    {"mnuUndo", 22},        {"mnuErase", 23},     {"mnuOrgnt", 24},          {"mnuOthrFnctns", 25},
    {"mnuQuckFrms", 28},    {"mnuMpLct", 29},     {"mnuCllshtAutoDial", 30}, {"mnuEsc", 31},
    {"mnuGnrl", 32},
};

} // namespace

MenuHelpBox MenuHelp(int number)
{
    // Keeps the index inside Titles, whose entry 0 is a null placeholder so that box numbers index
    // it directly.
    if (number < 1 || number > 32)
        return {};
    initMenuHelpResource();
    // Boxes 11 and 12 have titles of their own but read resource H10; box 13 reads H13.
    const int textOf = (number == 11 || number == 12) ? 10 : number;
    QFile file(QStringLiteral(":/menuhelp/H%1").arg(textOf));
    MenuHelpBox box;
    // When the resource cannot be opened the text stays empty and the box still gets its title.
    if (file.open(QIODevice::ReadOnly))
        box.text = QString::fromLatin1(file.readAll());
    const QString title = QString::fromLatin1(Titles[number]);
    // Box 6 has an empty entry and so is titled Wrenfield, while box 5 keeps "Invoke
    // Auto-Archive?".
    box.title = title.isEmpty() ? ProgramTitle : title;
    return box;
}

Answer ShowMenuHelp(DialogHost& dialogs, int number)
{
    const MenuHelpBox box = MenuHelp(number);
    if (number == AutoArchiveBox)
        return dialogs.message(box.text + QStringLiteral("\r\n\r\nDo you wish to proceed with the process?"),
                               Buttons::YesNoCancel, Icon::None, box.title);
    return dialogs.message(box.text, Buttons::Ok, Icon::None, box.title);
}

void registerShellHelp(MainWindow& window, Station&)
{
    // The menu actions keep this reference, so the dialog host must outlive the window's menus.
    DialogHost& dialogs = *window.env().dialogs;
    window.setMenuAction(QStringLiteral("mnuCstmrDbs"), [&dialogs] {
        // Each box is modal, so the next appears once the one before it is answered; the answers
        // are not used.
        for (int box : {1, 2, 3})
            ShowMenuHelp(dialogs, box);
    });
    for (const auto& entry : HelpOnlyItems) {
        const int box = entry.box;
        window.setMenuAction(QString::fromLatin1(entry.item), [&dialogs, box] { ShowMenuHelp(dialogs, box); });
    }
}

} // namespace wf
