/*
 * Runs the logo window that covers the main window's child area in technician mode. Its first
 * activation loads the picture and switches the mode on; unloading switches it off and takes the
 * technician window along. Keys go through ClassifyLogoKey, which decides between refusing,
 * leaving the mode and opening the technician window. Painting and mouse clicks both depend on
 * whether the technician window is showing.
 */
#include "program/ui/frmmdilogo.h"

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "program/mdimenu.h"
#include "program/ui/frmmdimenu.h"

#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace wf {

namespace {

// Both forms are looked up by object name, so these strings must match the names the forms give
// themselves.
const QString TechReportName = QStringLiteral("frmTechReport");
const QString WipReportName = QStringLiteral("frmWipReport");
// The system's window background.
constexpr qint64 WindowBackground = 0x80000005LL;

// A form that is loaded but hidden counts as not showing, so the callers neither give it the focus
// nor hold back the frames for it.
Form* showingForm(const QString& name)
{
    Form* form = Form::findLoaded(name);
    return form && form->isVisible() ? form : nullptr;
}

} // namespace

// The order of the tests matters: plain Escape is refused before the last test would treat it as
// an ordinary key. The masks are compared for equality, so Ctrl with Shift matches none of the
// cases and gives Nothing, while plain A gives ShowTechWindow.
LogoKey ClassifyLogoKey(int KeyCode, int Shift, int unlockKeyCode)
{
    if (Shift == CtrlMask || Shift == AltMask || (Shift == 0 && KeyCode == vk::Escape))
        return LogoKey::Refuse;
    if (Shift == ShiftMask && KeyCode == unlockKeyCode)
        return LogoKey::Unlock;
    if (Shift == 0)
        return LogoKey::ShowTechWindow;
    return LogoKey::Nothing;
}

frmMDILogo::frmMDILogo(frmMDIMenu& main)
    : main_(main)
{
    setObjectName(QStringLiteral("frmMDILogo"));
    // Tells Qt not to clear the background first, which works because paintEvent draws an image
    // over the whole window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // Clicks over the picture are the window's.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    QMdiSubWindow* frame = main.mdiArea()->addSubWindow(this, Qt::FramelessWindowHint);
    frame->setSystemMenu(nullptr);
    // Unloading the form does not remove the MDI frame by itself, so the frame is told to go once
    // control is back in the event loop.
    connect(this, &Form::unloaded, frame, &QObject::deleteLater);
    Form_Load();
}

void frmMDILogo::Form_Load()
{
    // The demonstration leaves 300 twips more height for the logo than normal running (310 held
    // back instead of 610).
    const double height = Form::DesignHeight - (main_.values.DemoRunning ? 310 : 610);
    setTwipsGeometry(0, 0, Form::DesignWidth, height);
    centreImage();
}

void frmMDILogo::Form_Activate()
{
    // The mode flag doubles as a "picture loaded" mark. It is set below, so a later activation in
    // the same mode neither reloads the file nor repeats the message about a missing one.
    if (!main_.ZeriDudideMode()) {
        const QString path = main_.values.LogoPicturePath;
        QPixmap picture;
        if (QFileInfo::exists(path) && picture.load(path)) {
            Image1->setPixmap(picture);
            Image1->resize(picture.size());
            centreImage();
        } else {
            main_.env().dialogs->tell(QStringLiteral("Missing '") + path
                                      + QStringLiteral("'.  Without this file, you'll have no Wrenfield logo."));
        }
    }
    main_.setZeriDudideMode(true);
    main_.setWindowTitle(main_.values.DemoRunning
                             ? QStringLiteral("Wrenfield Demo")
                             : QStringLiteral("Wrenfield, ZeriDudide Mode  (press any key to log-in)"));
}

// Clearing KeyCode marks the key as handled. A combination classed as Nothing keeps its code and
// passes on unchanged.
void frmMDILogo::Form_KeyDown(int& KeyCode, int Shift)
{
    switch (ClassifyLogoKey(KeyCode, Shift, main_.values.TechModeUnlockKey)) {
    case LogoKey::Refuse:
        KeyCode = 0;
        main_.ShowTechModeRefusal();
        break;
    case LogoKey::Unlock:
        KeyCode = 0;
        main_.LeaveZeriDudideMode();
        break;
    case LogoKey::ShowTechWindow:
        KeyCode = 0;
        main_.showTechReport();
        Cls();
        main_.setWindowTitle(QStringLiteral("Wrenfield, ZeriDudide Mode"));
        break;
    case LogoKey::Nothing: break;
    }
}

void frmMDILogo::Cls()
{
    update();
}

void frmMDILogo::paintEvent(QPaintEvent*)
{
    // The frames are drawn afresh on every paint, and not while the technician
    // window stands over the logo.
    ImageCanvas surface(int(pixelsToTwips(width())), int(pixelsToTwips(height())), WindowBackground);
    if (!showingForm(TechReportName))
        DrawLogoFrames(surface, surface.pageWidth(), surface.pageHeight());
    surface.endDoc();
    QPainter painter(this);
    painter.drawImage(0, 0, surface.image());
}

void frmMDILogo::mouseReleaseEvent(QMouseEvent* event)
{
    Form::mouseReleaseEvent(event);
    // The second form is served last, so when both are showing the keyboard ends up in the second
    // one.
    if (Form* tech = showingForm(TechReportName))
        tech->setFocus();
    if (Form* wip = showingForm(WipReportName))
        wip->setFocus();
}

void frmMDILogo::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    centreImage();
}

void frmMDILogo::centreImage()
{
    // A 200-pixel picture in a 640-pixel window starts at 220. A picture larger than the window
    // gets a negative start and is cropped evenly on both sides.
    Image1->move((width() - Image1->width()) / 2, (height() - Image1->height()) / 2);
}

void frmMDILogo::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    // The flag goes first, so the main window is already out of technician mode when the
    // technician form unloads.
    main_.setZeriDudideMode(false);
    if (Form* tech = Form::findLoaded(TechReportName))
        tech->Unload();
}

} // namespace wf
