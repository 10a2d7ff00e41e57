#pragma once

#include <QDate>
#include <QString>

class QWidget;

namespace wf {

class Form;
class Station;

// What a form asks of the forms of another subsystem. A form never opens another
// subsystem's form itself: it asks the main window's requests, which the program
// answers with the real forms and a test with the real forms or a recorder.
class FormRequests {
public:
    virtual ~FormRequests() = default;

    // Shows job N for the caller: a current job in the JobsCurrent window, an archived
    // one through the archive. False, with nothing shown or said, when it is found nowhere.
    virtual bool showJob(Station& station, qint32 jobNumber, Form* caller) = 0;
    // Shows one record of the jobs files ("W" in progress, "A" archived) in the archive
    // review window as a preview for the caller.
    virtual void showArchivedJob(Station& station, Form* caller, const QString& whichFile, qint32 record,
                                 bool takeFocus) = 0;
    // Closes the archive review window when it shows such a preview (one the user
    // opened stays).
    virtual void unloadArchivedJobPreview() = 0;
    // Shows the unit information sheet for the caller in its context ("Callsheet",
    // "WipRecord", ...) with the unit the caller is linked to (0: none).
    virtual void showUnitInfoSheet(Station& station, Form& caller, const QString& context, qint32 unitNumber) = 0;
    // Shows the zone scheduler for the zone in the calling box; the chosen day goes
    // into the target box unless it is not for insertion.
    virtual void showZoneScheduler(Station& station, QWidget* caller, QWidget* callingBox, QWidget* targetBox,
                                   bool notForInsertion) = 0;
    // Shows the name and address on the dispatch map for the caller, with its city and
    // appointment boxes.
    virtual void showOnMap(Station& station, QWidget* caller, const QString& name, const QString& address,
                           QWidget* cityBox, QWidget* appointmentBox) = 0;
};

} // namespace wf
