#include "program/ui/windowlayout.h"

#include "callsheets/ui/callsheetdesk.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "files/stafftables.h"
#include "program/ui/frmmdimenu.h"

#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace wf {

namespace {

constexpr double TwipsPerPixel = 15;
constexpr int DesignWidthPixels = 1024;

QMargins bordersOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// Puts the main window's frame on the free area again whenever the borders the
// window system draws around it change: before it is shown there are none, and
// once framed its title bar would otherwise stand above the screen.
class MainWindowPlacer : public QObject {
public:
    MainWindowPlacer(QWidget& window, const QRect& available)
        : QObject(&window)
        , window_(&window)
        , available_(available)
    {
        window.installEventFilter(this);
    }

    void setAvailable(const QRect& available) { available_ = available; }

    void place()
    {
        borders_ = bordersOf(*window_);
        window_->setGeometry(MainWindowFrame(available_, borders_).marginsRemoved(borders_));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (watched == window_ && window_->isVisible() && bordersOf(*window_) != borders_)
                place();
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
    QRect available_;
    QMargins borders_;
};

} // namespace

WindowPlace StartupWindowPlace(int screenWidthPixels)
{
    WindowPlace place{0, 0, StartupWindowWidth, StartupWindowHeight};
    if (screenWidthPixels < 1025) {
        place.Top = -60;
        place.Left = -90;
    } else {
        place.Left = screenWidthPixels * TwipsPerPixel - 15525;
    }
    return place;
}

void SetFramePlace(QWidget& window, const WindowPlace& place)
{
    // The place is the outside of the window system's borders, which are known once
    // the window is shown (before that they count as none).
    window.setGeometry(QRect(twipsToPixels(place.Left), twipsToPixels(place.Top), twipsToPixels(place.Width),
                             twipsToPixels(place.Height))
                           .marginsRemoved(bordersOf(window)));
}

QRect MainWindowFrame(const QRect& available, const QMargins& borders)
{
    const int sides = borders.left() + borders.right();
    const int height = twipsToPixels(StartupWindowHeight);
    // Spanning the free width rather than standing at its right edge leaves no bare strip
    // beside the window where nothing of the program shows.
    if (available.width() - sides >= DesignWidthPixels)
        return QRect(available.left(), available.top(), available.width(), height);
    return QRect(available.left() - borders.left(), available.top(), DesignWidthPixels + sides, height);
}

void PlaceMainWindow(QWidget& main, const QRect& availableScreen)
{
    MainWindowPlacer* placer = nullptr;
    for (QObject* child : main.children())
        if (auto* found = dynamic_cast<MainWindowPlacer*>(child))
            placer = found;
    if (!placer)
        placer = new MainWindowPlacer(main, availableScreen);
    placer->setAvailable(availableScreen);
    placer->place();
}

void PlaceStartupWindow(QWidget& startupWindow, int screenWidthPixels)
{
    SetFramePlace(startupWindow, StartupWindowPlace(screenWidthPixels));
}

void ArrangeMainWindows(frmMDIMenu& main, CallsheetWindowSet& callsheets, const QRect& availableScreen)
{
    PlaceMainWindow(main, availableScreen);
    callsheets.PlaceCallsheetWindows();
    FillDeskLists(callsheets);
}

} // namespace wf
