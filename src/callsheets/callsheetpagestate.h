#pragma once

#include "files/schdlist.h"

#include <QString>

#include <array>
#include <functional>

namespace wf {

class Station;

// The page of four call sheets this station shows: which window is in use, which
// sheet the first window shows, how many slots the call sheet file has, whether
// the sheet in use holds unsaved edits, whether the program itself is filling the
// windows, and what the page looked like when it was loaded (so that another
// station's writes can be told from this station's own). One per main window.
struct CallsheetPageState {
    static constexpr int WindowCount = 4;
    // Items of a window's snapshot: the fourteen boxes, the more-info text, then the
    // extension boxes of telephones 3, 4, 8 and 9.
    static constexpr int CacheItems = 19;
    static constexpr int MoreInfoItem = 14;
    static constexpr int FirstExtensionItem = 15;

    qint16 ActiveCallsheet = 1;
    // The sheet shown in the first window; 0 asks for the last page.
    int PageFirstSheet = 0;
    int CallsheetCount = 0;
    bool CallsheetEdited = false;
    bool CallsheetsLoading = false;
    // The sheet in use was given back from the edit kept when the program last ended
    // without its server: the kept file goes once the sheet is saved.
    bool KeptCallsheetShown = false;
    // A save of the sheet in use is under way (its questions let other handlers run).
    bool CallsheetSaving = false;
    FileStamp CllShtFlStamp;

    // Index 1 to 4 by window; index 0 is not used.
    std::array<qint16, WindowCount + 1> CallsheetDeskCache{};
    std::array<QString, WindowCount + 1> CallsheetStatusCache;
    std::array<std::array<QString, CacheItems>, WindowCount + 1> CallsheetCache;
};

// The first sheet of the last page: the page that holds slot count + 1, so that
// the last page always has a window for a new call.
int LastPageFirstSheet(int callsheetCount);
// The first sheet of the page a load shows: page 1 for an empty file, the last
// page when 0 was asked for, else the sheet asked for.
int ResolvePageFirstSheet(int requested, int callsheetCount);

// "Call Sheet # " and the number with its leading blank; "Call Sheet # (unassigned)"
// for 0.
QString CallsheetCaption(int sheetNumber);
// The sheet number a window's caption shows: the number after its first 13
// characters, leading blanks ignored; 0 for an unassigned window.
qint16 CallsheetNumberFromCaption(const QString& caption);

// The status options: index 2 to 6 of a window's Options for the codes "1" to "5".
constexpr int FirstStatusOption = 2;
constexpr int LastStatusOption = 6;
// The option index of a status code, or -1 when the code is none of "1" to "5".
int StatusOptionOfCode(const QString& code);
// The status code of a set option index 2 to 6 ("5" for anything past "4").
QString StatusCodeOfOption(int optionIndex);
// The options' own captions, index 0 to 6.
QString OptionCaption(int optionIndex);

// The origin labels of a sheet: the desk's initials, a blank and the time as
// "h:nn am/pm"; the date as "ddd m/d/yy" (US English, whatever the machine's locale).
QString OriginDeskAndTimeText(const QString& originDesk, double originTime);
QString OriginDateText(double originTime);

// Counts the failures of one page load. The first nine are each retried after two
// ticks; from the tenth on, each one asks whether to disregard it, naming the sheet
// being loaded: Yes skips the failing step; anything else fails the load
// (DisregardRepeatedFailure).
class PageLoadFailures {
public:
    explicit PageLoadFailures(Station& station);
    // Runs the step until it succeeds or is skipped; returns false when it was skipped.
    // A step fails by throwing FileError.
    bool run(int sheetNumber, const std::function<void()>& step);
    int failures() const { return failures_; }

private:
    Station& station_;
    int failures_ = 0;
};

} // namespace wf
