#pragma once

#include "platform/ui/form.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace wf {

class Station;
struct LookupHideFlags;

// The About box of the parts lookup data: the lookup's title with the program's
// version, the publisher, the status of the data files, and the two boxes that hide
// list prices and costs on this station. Each box is ticked as its marker stands when
// the box loads; unloading applies each to its marker and to the lookup window's
// flag. OK (or Escape) unloads it.
class frmAboutGL : public Form {
    Q_OBJECT
public:
    frmAboutGL(Station& station, LookupHideFlags& flags, QWidget* parent = nullptr);

    // Centres the box on the design area and fills its texts and boxes.
    void Form_Load();

    QLabel* lblTitle;
    QLabel* lblPublisher;
    QLabel* lblHeading;
    QLabel* lblStatus;
    ControlArray<QCheckBox> chkHide;  // 0: "Hide List$" (HideList), 1: "Hide Cost$" (HideCost)
    QPushButton* cmdOK;

protected:
    void Form_Unload(int& Cancel) override;

private:
    void cmdOK_Click();

    Station& station_;
    LookupHideFlags& flags_;
};

// Loads the box as a window of `owner` (the lookup window, which keeps the flags and
// outlives it), places it at the owner's centre and shows it, not modal; the box
// unloads itself.
frmAboutGL* ShowAboutGL(Station& station, LookupHideFlags& flags, QWidget& owner);

} // namespace wf
