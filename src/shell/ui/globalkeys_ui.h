#pragma once

#include "shell/globalkeys.h"

#include <QObject>

class QWidget;

namespace wf {

class Form;
class MainWindow;

// The main window of the widget a key came from: its ancestor, else the one
// among the top-level windows.
MainWindow* MainWindowOf(QWidget* caller);

// The main window's function-key toolbar: the relabelling while Shift, Ctrl or
// Alt is held in a call sheet window, and the buttons' clicks (the key name shown
// while the mouse is down, the action by the modifier held at the release). A
// button is enabled once some modifier state of it has an action registered.
class FKeyToolbar : public QObject {
    Q_OBJECT
public:
    FKeyToolbar(MainWindow& main, GlobalKeys& keys);

    // The key-down of a modifier: the layer's captions, only while the base layer
    // is showing.
    void Relabel(KeyLayer layer);
    // The base captions on the eleven buttons a layer can change.
    void RestoreFKeyCaptions();
    void updateEnabled();

    void cmdF_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void cmdF_MouseUp(int Index, int Button, int Shift, double X, double Y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& main_;
    GlobalKeys& keys_;
};

} // namespace wf
