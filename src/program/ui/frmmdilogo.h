#pragma once

#include "platform/ui/form.h"

class QLabel;

namespace wf {

class frmMDIMenu;

// What a key pressed in the logo window does.
enum class LogoKey {
    Refuse,          // Ctrl or Alt held alone, or Escape: the technician-mode refusal
    Unlock,          // the station's unlock chord: Shift with its letter
    ShowTechWindow,  // any other key without modifiers: the technician window's log-in
    Nothing          // any other combination
};
LogoKey ClassifyLogoKey(int KeyCode, int Shift, int unlockKeyCode);

// The full-size logo window of technician mode: a borderless child of the main
// window over the call sheets, holding the logo picture and framed in grey, that
// passes any plain key on to the technician window's log-in.
class frmMDILogo : public Form {
    Q_OBJECT
public:
    explicit frmMDILogo(frmMDIMenu& main);

    QLabel* Image1 = nullptr;

    void Form_Activate() override;
    // Forgets the frames drawn (the technician window is over them).
    void Cls();

protected:
    void Form_Unload(int& Cancel) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);
    void centreImage();

    frmMDIMenu& main_;
};

} // namespace wf
