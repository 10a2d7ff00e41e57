#include "program/ui/formrequests.h"

#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/frmwiparcrvw.h"
#include "jobs/ui/frmwipreview.h"
#include "map/ui/frmmap.h"
#include "schedule/ui/frmzonescheduler.h"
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

} // namespace wf
