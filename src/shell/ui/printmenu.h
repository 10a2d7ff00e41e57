#pragma once

#include <QImage>

namespace wf {

class Form;
class MainWindow;
class Station;

// A form that keeps what it draws in a persistent image (its text and lines held
// there and repainted from it) offers that image to Ctrl-P's print.
class PersistentDrawing {
public:
    virtual ~PersistentDrawing() = default;
    virtual QImage persistentImage() const = 0;
};

// The clipboard picture counts as a capture of the whole screen from 1024 x 768
// pixels up.
bool IsWholeScreenCapture(const QImage& picture);

// Ctrl-P on any screen: a whole-screen capture on the clipboard is printed across the
// page ("PrintWholeScreen") and the clipboard cleared; otherwise the active form's
// persistent drawing is put on the clipboard and printed ("PrintTextFromForm");
// otherwise the form prints its window contents as one page ("PrintFormImage", the
// copies locked). A failure is told and ends the print. `activeForm` may be null:
// then only a screen capture prints.
void PrintFormOrScreen(Station& station, Form* activeForm);

// Registers Ctrl-P with the main window's function-key dispatcher: the form that has
// the focus is printed as soon as the key has been handled.
void InstallPrintMenu(MainWindow& main, Station& station);

} // namespace wf
