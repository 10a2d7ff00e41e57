#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace wf {

class ProgramClock;

// The rules of a call sheet's desk and status options, apart from the widgets.

// What an option shows while the mouse button is held on it: its access key.
QString OptionHint(int optionIndex);
// True when a point (twips from the option's top left) lies less than 50 twips
// from any edge of an option of that size: the pressed option gives its hint up.
bool NearOptionEdge(double x, double y, double width, double height);

// Where "Another's" sends a sheet with this many stations in the office.
enum class DeskTransfer {
    NoOneElse,       // one station: nobody to give it to
    OtherDesk,       // two: straight to the other desk
    ChooseFromList,  // three or more: the desk list
};
DeskTransfer DeskTransferFor(int stationCount);
// With two stations, the desk that is not this one.
int OtherDeskOfTwo(int stationNumber);

// Learning steps 1 and 2 let a sheet in and out of Job/Sale without warnings.
bool LearningStepSkipsJobSaleGuards(int learningStepLevel);
// The printed-to-invoice warning is asked before leaving Job/Sale: when the sheet
// was in Job/Sale before this selection or when its window was activated.
bool JobSaleWarningNeeded(int learningStepLevel, bool wasJobSale, bool jobSaleOnActivate);
// deLete asks first when the customer telephone is a telephone number and the sheet
// is no WipAlert notice.
bool DeleteNeedsQuestion(const QString& customerTelephone, const QString& customerName);

// The origin reset: initials are exactly two characters; the moment offered is now
// as "h:nn am/pm m/d/yy"; an answer is read as a date, with or without a time, the
// time before or after the date. Nothing when it is not a date.
bool IsOriginInitials(const QString& answer);
QString OfferedOriginMoment(const QDateTime& now);
std::optional<QDateTime> ReadOriginMoment(const QString& answer, const ProgramClock& clock);

extern const QString OneStationOnlyText;
extern const QString OneStationOnlyTitle;
extern const QString DeleteQuestionText;
extern const QString DeleteQuestionTitle;
extern const QString JobSaleAgainText;
extern const QString JobSaleAgainTitle;
extern const QString JobSaleReturnText;
extern const QString LeaveJobSaleWarningText;
extern const QString LeaveJobSaleWarningTitle;
extern const QString OriginInitialsPrompt;
extern const QString OriginMomentPrompt;
extern const QString OriginResetTitle;

} // namespace wf
