#pragma once

#include "platform/ui/form.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <functional>

class QCalendarWidget;

namespace wf {

class ProgramClock;
class Station;

// ---- The text written for a picked day ---------------------------------------------

// A picked day as an appointment box takes it, upper-cased: "m/d ddd" (4/19 WED) when
// fullMonth is on or the day lies more than 24 days after today, else "d ddd" (19 WED).
// The short form is written only when reading it back gives the same day: a day long past
// would otherwise be read as another month's day of that weekday.
QString PickedDateText(const QDate& day, bool fullMonth, const ProgramClock& clock);

// What the appointment box holds after a day is picked: the date text and a blank, then a
// time window the box held as its only word and a blank, then the default time frame.
QString PickedAppointmentText(const QString& dateText, const QString& oldText, const QString& defaultTimeFrame);

// The text of a box an appointment goes into (a line or a plain-text box; empty for any
// other widget), and writing it: the box's own change handler runs and the caret goes
// after the text.
QString BoxText(const QWidget* box);
void WriteBoxText(QWidget* box, const QString& text);

// ---- The picker --------------------------------------------------------------------

// What the picker reads of the forms that ask for it.
struct DatePickerLinks {
    // The schedule's default time frame; none means an empty frame.
    std::function<QString()> defaultTimeFrame;
    // Switched on while the picker hides, so that the call sheet windows' focus and
    // change handlers leave the events of that moment alone.
    std::function<void(bool)> setCallsheetsLoading;
    // The call sheet window in use, whose box 13 takes the focus on Tab from a call
    // sheet's appointment box; none means the window that holds the requesting box.
    std::function<QWidget*()> activeCallsheetWindow;
};

// The small month calendar that opens right above an appointment box and writes the
// day clicked into it, ready for the time frame to be typed behind it.
class frmDatePicker : public Form {
    Q_OBJECT
public:
    frmDatePicker(Station& station, DatePickerLinks links = {}, QWidget* parent = nullptr);

    // The loaded picker (kept hidden after a Tab) or a new one.
    static frmDatePicker& ForRequest(Station& station, DatePickerLinks links = {});

    // Places the calendar over the box (a one-line box or a plain-text box), shows today
    // and waits, modally, until a day has been written into the box or the picker has
    // been put away.
    void ShowForRequest(QWidget* CallingSource);

    QCalendarWidget* MonthView1 = nullptr;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MonthView1_DateClick(const QDate& DateClicked);
    void MonthView1_KeyDown(int& KeyCode, int Shift);
    // Hides the picker and lets pending events run with CallsheetsLoading on.
    void HideQuietly();
    void setCallsheetsLoading(bool on);
    void focusBoxAfterTab();

    Station& station_;
    DatePickerLinks links_;
    QPointer<QWidget> requestingBox_;
};

} // namespace wf
