#include "callsheets/ui/answeringserviceparser.h"

#include "callsheets/answeringservice.h"
#include "callsheets/callsheetsave.h"
#include "callsheets/ui/callsheetsaving.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/clock.h"

#include <QLabel>

namespace wf {

AnsweringServiceParser::AnsweringServiceParser(CallsheetWindowSet& windows)
    : windows_(windows)
{
    // The page on show is the last one, brought up as the reception window opened:
    // its first free window takes the first message.
    const CallsheetPageState& page = windows_.page;
    for (int k = 1; k <= CallsheetPageState::WindowCount; ++k) {
        if (windows_.GetCallsheetNumberOfWindow(k) == 0) {
            pageFirst_ = page.PageFirstSheet;
            window_ = k;
            windows_.page.ActiveCallsheet = qint16(k);
            return;
        }
    }
    locateFreeWindow();
}

void AnsweringServiceParser::loadPage(int firstSheet)
{
    windows_.page.PageFirstSheet = firstSheet;
    windows_.LoadCallsheetPage(false);
    windows_.ColorAllCallsheetWindows();
}

void AnsweringServiceParser::locateFreeWindow()
{
    CallsheetPageState& page = windows_.page;
    if (page.CallsheetEdited && !windows_.saveEdits()) {
        stopped_ = true;
        return;
    }
    messageOpen_ = false;
    loadPage(0);
    // The last page always has room; another station's sheets may have filled it
    // since, and then the page after it is empty.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 1; k <= CallsheetPageState::WindowCount; ++k) {
            if (windows_.GetCallsheetNumberOfWindow(k) == 0) {
                pageFirst_ = page.PageFirstSheet;
                window_ = k;
                page.ActiveCallsheet = qint16(k);
                return;
            }
        }
        loadPage(page.PageFirstSheet + CallsheetPageState::WindowCount);
    }
    stopped_ = true;
}

bool AnsweringServiceParser::bringTargetUp()
{
    if (stopped_)
        return false;
    CallsheetPageState& page = windows_.page;
    if (page.PageFirstSheet != pageFirst_ || page.ActiveCallsheet != window_) {
        // The user moved to another sheet: that sheet's edit is kept first.
        if (page.CallsheetEdited && !windows_.saveEdits()) {
            stopped_ = true;
            return false;
        }
        if (page.PageFirstSheet != pageFirst_)
            loadPage(pageFirst_);
        page.ActiveCallsheet = qint16(window_);
    }
    // The target became a sheet of its own meanwhile (saved by a page move, or by
    // another station's sheet taking its place): the message goes on in a free window.
    if (windows_.GetCallsheetNumberOfWindow(window_) != 0)
        locateFreeWindow();
    return !stopped_;
}

bool AnsweringServiceParser::saveTarget(bool& written)
{
    written = false;
    if (!WriteFormToFile(windows_)) {
        // The user has been told; the message stays in its window, marked edited.
        stopped_ = true;
        return false;
    }
    messageOpen_ = false;
    written = windows_.GetCallsheetNumberOfWindow(window_) != 0;
    if (!written)
        return true;
    CallsheetPageState& page = windows_.page;
    if (++window_ > CallsheetPageState::WindowCount) {
        window_ = 1;
        pageFirst_ += CallsheetPageState::WindowCount;
        loadPage(pageFirst_);
    }
    page.ActiveCallsheet = qint16(window_);
    return true;
}

void AnsweringServiceParser::ParseAnsweringServiceLine(const QString& line)
{
    Station& station = windows_.station();
    const ServiceLineAction action = ClassifyAnsweringServiceLine(line, station.net.OwnAreaCode);
    if (!bringTargetUp())
        return;
    if (action.kind == ServiceLineAction::Separator) {
        // A separator after an empty window saves nothing and keeps the window.
        bool written = false;
        saveTarget(written);
        return;
    }
    if (action.kind == ServiceLineAction::Ignore)
        return;

    frmCallSheet& w = *windows_.window(window_);
    CallsheetPageState& page = windows_.page;
    page.CallsheetsLoading = true;
    switch (action.kind) {
    case ServiceLineAction::Origin: {
        const ServiceCallOrigin origin = ReadServiceCallOrigin(action.value, *station.env.clock);
        // The save keeps the origin from these values; a moment that cannot be read
        // becomes the moment the line came in.
        w.OriginDesk = AnsweringServiceDesk;
        w.OriginTime = origin.moment ? OriginStampOf(fromStoredDate(*origin.moment))
                                     : OriginStampOf(station.env.clock->now());
        w.OriginStamped = true;
        w.Labels[6]->setText(origin.deskAndTime);
        w.Labels[7]->setText(origin.date);
        break;
    }
    case ServiceLineAction::SetBox:
        w.txtBox[action.box]->setText(action.value);
        break;
    case ServiceLineAction::AppendDescription:
        w.txtBox[ServiceDescriptionBox]->setText(AppendedDescription(w.txtBox[ServiceDescriptionBox]->text(), action.value));
        break;
    case ServiceLineAction::Separator:
    case ServiceLineAction::Ignore:
        break;
    }
    page.CallsheetsLoading = false;
    page.CallsheetEdited = true;
    messageOpen_ = true;
}

void AnsweringServiceParser::FinishMessage()
{
    if (!messageOpen_ || !bringTargetUp() || !messageOpen_)
        return;
    bool written = false;
    saveTarget(written);
}

} // namespace wf
