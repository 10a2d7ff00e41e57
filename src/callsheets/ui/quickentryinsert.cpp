/*
 * Writes a stored quick entry into the active call sheet, by template number. InsertQuickEntry
 * checks the target, reads the record, compares it with the text already in the boxes, asks how to
 * merge if they clash, and only then writes all boxes at once. Every early return therefore leaves
 * the sheet as it was. InstallQuickEntries connects this to the call sheets' action and the list
 * window to its menu item.
 */
#include "callsheets/ui/quickentryinsert.h"

#include "callsheets/insertkind.h"
#include "callsheets/quickentries.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmqcelist.h"
#include "shell/ui/textbox.h"
#include "core/asking.h"
#include "core/errors.h"
#include "core/station.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "shell/ui/mainwindow.h"

#include <optional>

namespace wf {

namespace {

constexpr int TenthTemplate = 10;

const QString ConflictQuestion = QStringLiteral(
    "There is potential conflict between this insertion and existing text.  How do you wish to resolve it?"
    "|&Line-based (complete lines inserted wherever there's text in QuickEntry)"
    "|&Woven insertion (leaves all existing text except where directly written over by new)"
    "|&Cancel Insertion");
const QString NotEditableText = QStringLiteral(
    "Sorry, a QuickEntry can only be inserted into a Current Callsheet on your own desk.");

} // namespace

void TellQuickEntriesUnreadable(DialogHost& dialogs, const FileError& e)
{
    dialogs.tell(QStringLiteral("Your QuickEntries file could not be read: error # ") + QString::number(e.number()) +
                 QStringLiteral(", ") + e.description() + QLatin1Char('.'));
}

// Digit 0 means template 10; other numbers are used as they are, so the list can pass 12. The flag
// separates a failed read, already told to the user, from a record that does not exist.
std::optional<QuickEntryRecord> ReadQuickEntryOfDigit(Station& station, int number, bool& unreadable)
{
    unreadable = false;
    try {
        return ReadQuickEntry(station, number == 0 ? TenthTemplate : number);
    } catch (const FileError& e) {
        TellQuickEntriesUnreadable(*station.env.dialogs, e);
        unreadable = true;
        return std::nullopt;
    }
}

bool InsertQuickEntry(CallsheetWindowSet& windows, int number)
{
    frmCallSheet* w = windows.activeWindow();
    if (!w)
        return false;
    Station& station = windows.station();
    DialogHost& dialogs = *station.env.dialogs;
    if (!windows.IsCallsheetEditable(w->number())) {
        dialogs.tell(NotEditableText);
        return false;
    }
    bool unreadable = false;
    const std::optional<QuickEntryRecord> record = ReadQuickEntryOfDigit(station, number, unreadable);
    if (unreadable)
        return false;
    if (!record) {
        Sound::Beep();
        return false;
    }

    std::array<QString, QuickEntryRecord::BlockTextCount> boxes;
    for (int i = 0; i < QuickEntryRecord::BlockTextCount; ++i)
        boxes[size_t(i)] = w->txtBox[i]->text();
    const auto fields = record->blockTexts();
    bool conflict = false;
    // One clashing box is enough to ask, and the answer then holds for the whole entry.
    for (int i = 0; i < QuickEntryRecord::BlockTextCount; ++i)
        conflict = conflict || QuickEntryBoxConflicts(i, fields[size_t(i)], boxes[size_t(i)]);

    QuickEntryMerge merge = QuickEntryMerge::NoConflict;
    if (conflict) {
        // Set only while the question is open and taken back before the answer is looked at, so
        // that cancelling clears it too.
        w->GoneToListDbase = true;
        const qint16 choice = AskMultipleChoice(dialogs, ConflictQuestion, w, 2);
        w->GoneToListDbase = false;
        // Cancel and any unexpected answer end here, before a box is written.
        if (choice != 1 && choice != 2)
            return false;
        merge = choice == 1 ? QuickEntryMerge::LineBased : QuickEntryMerge::Woven;
    }
    const auto merged = MergeQuickEntry(dialogs, *record, boxes, merge);

    CallsheetPageState& page = windows.page;
    // Marks the writes as made by code, which keeps the appointment box from opening its lists or
    // picker on focus. CallsheetEdited is set afterwards by hand to record the change.
    page.CallsheetsLoading = true;
    for (int i = 0; i < QuickEntryRecord::BlockTextCount; ++i)
        w->txtBox[i]->setText(merged[size_t(i)]);
    page.CallsheetsLoading = false;
    page.CallsheetEdited = true;
    return true;
}

void InstallQuickEntries(CallsheetWindowSet& windows)
{
    windows.actions.InsertQuickEntry = [&windows](frmCallSheet&, int number) { InsertQuickEntry(windows, number); };
    windows.main().setMenuAction(QStringLiteral("mnuQfrms"), [&windows] { ShowQuickEntryList(windows); });
}

} // namespace wf
