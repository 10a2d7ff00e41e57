#include "program/ui/windowlayout.h"

#include "callsheets/ui/callsheetdesk.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "files/stafftables.h"
#include "program/ui/frmmdimenu.h"

#include <QMargins>
#include <QWidget>

namespace wf {

namespace {

constexpr double TwipsPerPixel = 15;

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

WindowPlace FramePlace(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return {pixelsToTwips(frame.x()), pixelsToTwips(frame.y()), pixelsToTwips(frame.width()),
            pixelsToTwips(frame.height())};
}

void SetFramePlace(QWidget& window, const WindowPlace& place)
{
    // The place is the outside of the window system's borders, which are known once
    // the window is shown (before that they count as none).
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins borders(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    window.setGeometry(QRect(twipsToPixels(place.Left), twipsToPixels(place.Top), twipsToPixels(place.Width),
                             twipsToPixels(place.Height))
                           .marginsRemoved(borders));
}

void PlaceStartupWindow(QWidget& startupWindow, int screenWidthPixels)
{
    SetFramePlace(startupWindow, StartupWindowPlace(screenWidthPixels));
}

void ArrangeMainWindows(frmMDIMenu& main, CallsheetWindowSet& callsheets, QSize availableScreen,
                        QWidget* startupWindow)
{
    SetFramePlace(main, startupWindow ? FramePlace(*startupWindow) : StartupWindowPlace(availableScreen.width()));
    callsheets.PlaceCallsheetWindows();
    FillDeskLists(callsheets);
}

} // namespace wf
