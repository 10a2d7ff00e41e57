#pragma once

#include "files/callsheetfile.h"
#include "callsheets/callsheetpagestate.h"

#include <QString>

#include <array>

namespace wf {

// Telling another station's writes to the call sheet file from what this station
// shows, apart from the windows.

// What a call sheet window shows of its sheet: the desk and status options, the
// fourteen boxes, the extensions beside telephone boxes 3, 4, 8 and 9, the notes.
struct ShownCallsheet {
    qint16 activeDesk = 0;
    QString status;
    std::array<QString, 14> boxes;
    std::array<QString, 4> extensions;
    QString moreInfo;
};

// The record text that box i (0 to 13) shows; the four telephones are stored joined
// with their extensions.
QString CallsheetRecord::*RecordTextOfBox(int box);
// The index 0 to 3 of the extension beside box i, or -1 for a box without one.
int ExtensionOfBox(int box);

// How many windows of the page show sheets that the file holds: 4 when the file
// reaches past the page, else those of the page it holds (0 when none).
int WindowsToCompare(int newCount, int pageFirstSheet);

// True when the window shows anything other than the record: its desk, its status,
// a text (compared exactly: letter case and blanks count; a telephone as its box and
// extension joined) or its notes.
bool ShownCallsheetDiffers(const ShownCallsheet& shown, const CallsheetRecord& record);

// True when the record is no longer what this station last loaded or wrote into
// window k (its snapshot in the page state): the box in use may hold an edit, so the
// snapshot stands for it. Telephones are joined and trimmed on both sides; a final
// line break of the description, which the record never keeps, is not a difference.
bool CachedCallsheetDiffers(const CallsheetPageState& page, int k, const CallsheetRecord& record);

// The messages of change detection.
extern const QString ConflictTitle;
extern const QString ConflictText;
extern const QString ArchivedTitle;
extern const QString ArchivedEditKeptText;
extern const QString AdvisoryTitle;
QString RefreshAdvisoryText(int errorNumber);

} // namespace wf
