/*
 * Works out and applies the outer places, in twips, of the startup window and the main window, and
 * fills the desk lists of the call sheet windows. Places are read and set by the window frame,
 * borders included, so the main window can take over the startup window's spot. ArrangeMainWindows
 * places the main window, then the call sheet windows, and last refills their desk lists.
 */
#include "startup/ui/windowlayout.h"

#include "callsheets/callsheetpagestate.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/station.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "shell/ui/frmmdimenu.h"
#include "files/stafftables.h"

#include <QListWidget>
#include <QMargins>
#include <QWidget>

namespace wf {

namespace {

constexpr double TwipsPerPixel = 15;
constexpr double DeskListRowHeight = 180;

} // namespace

WindowPlace StartupWindowPlace(int screenWidthPixels)
{
    WindowPlace place{0, 0, StartupWindowWidth, StartupWindowHeight};
    if (screenWidthPixels < 1025) {
        place.Top = -60;
        place.Left = -90;
    } else {
        // Keeps the left edge 15525 twips from the screen's right edge: a width of 1920 pixels
        // gives 1920 * 15 - 15525 = 13275.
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
    // setGeometry takes the client area, so the borders must come off the wanted outside: with the
    // frame at x 100 and the client at x 104, the left margin is 4.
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

void FillDeskLists(CallsheetWindowSet& callsheets)
{
    const StationList& stations = callsheets.station().stations;
    const std::optional<QStringList> captions = OtherDeskCaptions(stations);
    // Without captions the lists keep what they show.
    if (!captions)
        return;
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k) {
        frmCallSheet* window = callsheets.window(k);
        if (!window)
            continue;
        QListWidget* list = window->lstSlctDsk;
        // Clearing first makes a refill replace the old captions; three stations give a height of
        // 540 twips.
        list->clear();
        list->resize(list->width(), twipsToPixels(DeskListRowHeight * stations.StationCount));
        list->addItems(*captions);
    }
}

} // namespace wf
