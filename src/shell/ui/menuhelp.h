#pragma once

#include "platform/dialogs.h"

#include <QString>

namespace wf {

class MainWindow;
class Station;

// One of the help boxes H1 to H32 that menu items show to explain a key or command.
struct MenuHelpBox {
    QString title;
    QString text;
};

// The box by its number, its text word for word from the program's resources (H11 and
// H12 share H10's text); an empty box for a number that has none.
MenuHelpBox MenuHelp(int number);

// Shows the help box modally through the dialog host and returns the answer: OK, or for
// H5 (the auto-archive) Yes, No or Cancel.
Answer ShowMenuHelp(DialogHost& dialogs, int number);

// Gives the shell's own menu items their actions: the items whose
// click only shows help (H1 to H3 one after the other for the customer database).
// Items whose box is followed by a command of another form are left to the code that
// builds that form, which shows the box first with ShowMenuHelp.
void registerShellHelp(MainWindow& window, Station& station);

} // namespace wf
