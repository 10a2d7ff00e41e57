#include "program/ui/formrequests.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmdialer.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "customers/ui/frmblacklist.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/frmwiparcrvw.h"
#include "jobs/ui/frmwipreview.h"
#include "map/ui/frmmap.h"
#include "schedule/ui/frmschdlist.h"
#include "schedule/ui/frmzonescheduler.h"
#include "startup/ui/frmcopyupdates.h"
#include "shell/ui/mainwindow.h"

namespace wf {

bool ProgramFormRequests::showJob(Station& station, qint32 jobNumber, Form* caller)
{
    return ShowJobByInvoice(main_, station, jobNumber, caller);
}

void ProgramFormRequests::showArchivedJob(Station& station, Form* caller, const QString& whichFile, qint32 record,
                                          bool takeFocus)
{
    WipArcReviewFormOf(main_, station).ShowRequestedItem(caller, whichFile, record, takeFocus);
}

void ProgramFormRequests::unloadArchivedJobPreview()
{
    auto* form = qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
    if (form && form->isVisible() && form->ShowingRequest)
        form->Unload();
}

void ProgramFormRequests::showUnitInfoSheet(Station& station, Form& caller, const QString& context,
                                            qint32 unitNumber)
{
    ShowUnitInfoForRequest(main_, station, caller, context, unitNumber);
}

void ProgramFormRequests::showZoneScheduler(Station& station, QWidget* caller, QWidget* callingBox,
                                            QWidget* targetBox, bool notForInsertion)
{
    ShowZoneSchedulerForRequest(main_, station, caller, callingBox, targetBox, notForInsertion);
}

void ProgramFormRequests::showOnMap(Station& station, QWidget* caller, const QString& name, const QString& address,
                                    QWidget* cityBox, QWidget* appointmentBox)
{
    MapFormOf(main_, station).ShowRequest(caller, name, address, cityBox, appointmentBox);
}

bool ProgramFormRequests::showMoreInfo(Form& caller, const QString& text, const QString& description,
                                       std::function<bool(const QString&)> acceptChange,
                                       std::function<void(const QString&)> returnText)
{
    auto* windows = dynamic_cast<CallsheetWindowSet*>(main_.callsheetPages());
    if (!windows)
        return false;
    frmMoreInfo& notes = MoreInfoFormOf(*windows);
    notes.LoadWithRequest(&caller, text, description);
    notes.AcceptChange = std::move(acceptChange);
    notes.ReturnText = std::move(returnText);
    return true;
}

void ProgramFormRequests::showDialer(Station& station, const QString& number)
{
    ShowDialer(station, dynamic_cast<CallsheetWindowSet*>(main_.callsheetPages()), number);
}

void ProgramFormRequests::showProblemCustomer(Station& station, qint64 record)
{
    BlackListFormOf(main_, station).ShowRequestedItem(record);
}

void ProgramFormRequests::showNewProblemCustomer(Station& station, Form* caller, const QString& name,
                                                 const QString& address, const QString& city, const QString& tel1,
                                                 const QString& tel2)
{
    BlackListFormOf(main_, station).ShowForNew(caller, name, address, city, tel1, tel2, QString());
}

void ProgramFormRequests::scheduleShownJob(Station& station, Form& caller)
{
    if (auto* review = qobject_cast<frmWipReview*>(&caller))
        SchdListFormOf(main_, station).EditOrAddPerOutsideRequest(review, ScheduleRequestJobOf(*review));
}

void ProgramFormRequests::showCopyUpdates(Station& station, MainTimerControl* timers, const QString& mode,
                                          QWidget* parent)
{
    ShowCopyUpdates(station, timers, mode, parent);
}

} // namespace wf
