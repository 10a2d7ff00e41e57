// The technicians' revenue and the quality of service of the business reports
// window's performance choice, both drawn on the report picture.

#include "reports/ui/frmreports.h"

#include "core/errors.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "journals/journalfiles.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "reports/qualityofservice.h"
#include "reports/revenuereport.h"
#include "reports/ui/imagesurface.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

namespace wf {

namespace {

constexpr int RevenueMargin = 930;
constexpr int ServiceMargin = 570;

} // namespace

// Enables the two choices and ties each click to its handler, so neither handler can run from a
// click before this has been called.
void frmReports::connectRevenueAndService()
{
    for (QRadioButton* o : {optRevenue, optQOS})
        o->setEnabled(true);
    on(optRevenue).click = [this] { optRevenue_Click(); };
    on(optQOS).click = [this] { optQOS_Click(); };
}

// Runs the report at once only when the date boxes are showing and both hold valid dates.
// Otherwise it sets WaitingForProduce and returns, leaving the report to be produced later.
void frmReports::optRevenue_Click()
{
    StartReportPicture();
    if (txtStrtDt->isHidden()) {
        txtCmTch->hide();
        ShowDatePrompt();
        WaitingForProduce = true;
        return;
    }
    if (!bothDatesValid()) {
        // The boxes are shown but cannot be used yet: the report waits as it does for
        // the first date.
        WaitingForProduce = true;
        // Setting the focus alters no text, so the change handler is called directly to bring the
        // window in line with what the box already holds.
        txtStrtDt->setFocus(Qt::OtherFocusReason);
        txtStrtDt_Change();
        return;
    }
    RevenueReport();
}

// Reads both dates again from the boxes, gathers the figures and then draws them. A date that
// cannot be read ends it before the picture is started afresh, and a journal that cannot be read
// ends it with a message and no drawing.
void frmReports::RevenueReport()
{
    const ProgramClock& clock = *station_.env.clock;
    const std::optional<double> start = ReadDateText(TrimBlanks(txtStrtDt->text()), clock);
    const std::optional<double> end = ReadDateText(TrimBlanks(txtEndDt->text()), clock);
    if (!start || !end)
        return;
    StartReportPicture();
    picture_->setFontBold(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RevenueReportData data;
    try {
        data = GatherRevenue(station_, fromStoredDate(*start).date(), fromStoredDate(*end).date(), SalesJournalCount,
                             techInitials());
    } catch (const FileError& error) {
        // Qt stacks override cursors, so each way out must restore once. Doing it before the
        // message keeps the wait cursor off the dialog.
        QApplication::restoreOverrideCursor();
        TellJournalReadFailure(station_, station_.paths.SlsJrnlPath, error);
        return;
    }
    QApplication::restoreOverrideCursor();
    DrawRevenueReport(*picture_, data, PanelLeft, extendingPicture(RevenueMargin));
    // Painting on the kept image does not repaint the widget by itself, hence the update.
    pictureView_->update();
    const QString notice = SalesWalkNotice(data.findings);
    if (!notice.isEmpty())
        station_.env.dialogs->tell(notice, Icon::Information);
}

// Stops without drawing when startArchiveAnalysis yields no count; otherwise that count sets the
// extent passed to the scoring.
void frmReports::optQOS_Click()
{
    const std::optional<qint64> count = startArchiveAnalysis(QualityOfServiceQuestion());
    if (!count)
        return;
    const HvcAbbreviationTable& table = station_.HvcAbbreviations;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QualityOfService analysis = ScoreQualityOfService(station_, table, *count);
    QApplication::restoreOverrideCursor();
    // Only the first QuickEntryCount codes go to the drawing; entries of the list beyond that
    // count are left out.
    const QStringList clients = table.QuickEntryCodes.mid(0, table.QuickEntryCount);
    DrawQualityOfServiceReport(*picture_, analysis, clients, PanelLeft, extendingPicture(ServiceMargin));
    pictureView_->update();
}

double frmReports::FndAmntSld(const QString& text) const
{
    // The wf:: is needed: without it the member's own name hides the free function and the call
    // would recurse without end.
    return wf::FndAmntSld(text);
}

} // namespace wf
