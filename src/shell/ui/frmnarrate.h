#pragma once

#include "platform/ui/form.h"

class QLabel;

namespace wf {

class MainWindow;

// The notice bar: a frameless child of the main window holding one label. Setting
// the notice fits the bar to the text with 200 twips round it, centres it on the
// design area and shows it; unloading the bar removes the notice. The reading wait
// of a narration is its caller's.
class frmNarrate : public Form {
    Q_OBJECT
public:
    explicit frmNarrate(MainWindow& main);

    void setNarration(const QString& text);
    QString narration() const;

    QLabel* lblNarrate = nullptr;
};

// The loaded notice bar of the main window, made when there is none.
frmNarrate& NarrateWindow(MainWindow& main);

} // namespace wf
