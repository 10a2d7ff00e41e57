#pragma once

#include "files/callsheetfile.h"

#include <QDate>
#include <QString>

#include <array>

namespace wf {

// What a call sheet window holds when it is saved: its boxes, the extensions of
// its four telephones, the notes, the wake-up setting, the desk and status it
// shows, the survey mark and its origin stamp.
struct CallsheetWindowContent {
    static constexpr int BoxCount = 14;
    std::array<QString, BoxCount> boxes;
    // The extensions beside telephone boxes 3, 4, 8 and 9, in that order.
    std::array<QString, 4> extensions;
    QString moreInfo;
    QString hibOpt;
    double hibTime = 0;  // 0: no wake-up time set
    qint16 activeDesk = 0;
    QString status;
    bool surveyed = false;
    QString originDesk;
    double originTime = 0;
};

// A window is blank when its fourteen boxes are empty after trimming blanks and
// it has no notes; the extensions do not count.
bool IsCallsheetContentBlank(const CallsheetWindowContent& content);

// The description as stored: one final line break (a carriage return and line
// feed pair, or the line feed a box holds) is dropped.
QString WithoutFinalLineBreak(const QString& text);

// The record of a window; `now` (a stored date) stands in for the wake-up time of
// a sheet that has none.
CallsheetRecord BuildCallsheetRecord(const CallsheetWindowContent& content, double now);

// The origin moment of a new sheet: now, to the minute the origin label shows.
double OriginStampOf(const QDateTime& now);

// The learning tip after the fourth sheet of the first page: window 4 saved
// while the file holds four sheets, in the calendar month of the installation
// marker InstllDt of the install folder.
bool LearningTipDue(int callsheetCount, int activeCallsheet, const QString& installFolder, const QDate& today);
// The advice to archive: a count that is a multiple of 8 and over 50 a station.
bool TooManyCallsheetsDue(int callsheetCount, int stationCount);

extern const QString LearningTipTitle;
extern const QString LearningTipText;
extern const QString TooManyCallsheetsTitle;
extern const QString TooManyCallsheetsText;
extern const QString DiscardedCallsheetName;

} // namespace wf
