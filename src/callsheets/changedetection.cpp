/*
 * Tells whether a call sheet record differs from what a window shows or from the snapshot taken
 * when the page was loaded, and holds the messages that go with such changes. BoxTexts ties box
 * numbers to record fields, and both comparisons walk it after checking desk and status. Window
 * and record can hold the same text in different forms, so telephones are joined with their
 * extensions and line breaks evened out first; otherwise a sheet nobody changed could look
 * changed.
 */
#include "callsheets/changedetection.h"

#include "callsheets/callsheetsave.h"
#include "core/text.h"

namespace wf {

namespace {

using R = CallsheetRecord;

// Pointers to members in the order of the window's boxes, so the index is the box number. Items 10
// to 12 run type, make, appointment and must match the box numbers in BuildCallsheetRecord, or a
// field would be compared with the wrong box.
const std::array<QString R::*, 14> BoxTexts = {
    &R::CustomerName, &R::CustomerAddress, &R::CustomerCity, &R::CustomerTel1, &R::CustomerTel2,
    &R::LocationName, &R::LocationAddress, &R::LocationCity, &R::LocationTel1, &R::LocationTel2,
    &R::ItemType,     &R::Make,            &R::Appointment,  &R::Description,
};

constexpr int DescriptionBox = 13;

// A box holds a line break as a line feed; the record as a carriage return and line feed.
QString asBoxHoldsIt(const QString& text)
{
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

QString CallsheetRecord::*RecordTextOfBox(int box)
{
    // Outside 0 to 13 the result is a null member pointer, which a caller must test for before
    // applying it to a record.
    return box >= 0 && box < int(BoxTexts.size()) ? BoxTexts[box] : nullptr;
}

int ExtensionOfBox(int box)
{
    // The result is a place in the extensions array: box 8, the first location telephone, goes
    // with extensions[2].
    switch (box) {
    case 3: return 0;
    case 4: return 1;
    case 8: return 2;
    case 9: return 3;
    default: return -1;
    }
}

int WindowsToCompare(int newCount, int pageFirstSheet)
{
    // With the page at 5, a count of 10 is over 8 and gives all four windows; a count of 6 gives 6
    // + 1 - 5 = 2, for sheets 5 and 6. If the file has shrunk to 2 slots the sum is -2, which qMax
    // turns into 0.
    if (newCount > pageFirstSheet + CallsheetPageState::WindowCount - 1)
        return CallsheetPageState::WindowCount;
    return qMax(0, newCount + 1 - pageFirstSheet);
}

bool ShownCallsheetDiffers(const ShownCallsheet& shown, const CallsheetRecord& record)
{
    if (shown.activeDesk != record.ActiveDesk || shown.status != record.Status)
        return true;
    for (int box = 0; box < int(BoxTexts.size()); ++box) {
        const int extension = ExtensionOfBox(box);
        // Joined as BuildCallsheetRecord does it, since the record has one text for number and
        // extension together.
        const QString text = extension < 0 ? shown.boxes[box]
                                           : JoinTelephoneAndExtension(shown.boxes[box], shown.extensions[extension]);
        if (asBoxHoldsIt(text) != asBoxHoldsIt(record.*BoxTexts[box]))
            return true;
    }
    return asBoxHoldsIt(shown.moreInfo) != asBoxHoldsIt(record.MoreInfo);
}

bool CachedCallsheetDiffers(const CallsheetPageState& page, int k, const CallsheetRecord& record)
{
    if (page.CallsheetDeskCache[k] != record.ActiveDesk || page.CallsheetStatusCache[k] != record.Status)
        return true;
    const auto& cache = page.CallsheetCache[k];
    for (int box = 0; box < int(BoxTexts.size()); ++box) {
        const int extension = ExtensionOfBox(box);
        const QString stored = record.*BoxTexts[box];
        // The description is compared without its final line break, because BuildCallsheetRecord
        // drops it from the record. The boxes that are neither telephone nor description must
        // match exactly, blanks included.
        bool same = false;
        // The snapshot keeps the extensions behind the boxes: box 8 has extension 2 and so item 15
        // + 2 = 17. Both sides are trimmed, so outer blanks alone are no change.
        if (extension >= 0)
            same = TrimBlanks(JoinTelephoneAndExtension(
                       cache[box], cache[CallsheetPageState::FirstExtensionItem + extension]))
                   == TrimBlanks(stored);
        else if (box == DescriptionBox)
            same = asBoxHoldsIt(WithoutFinalLineBreak(cache[box])) == asBoxHoldsIt(stored);
        else
            same = cache[box] == stored;
        if (!same)
            return true;
    }
    // The notes have their line breaks evened out but keep a final one, as BuildCallsheetRecord
    // does not drop it from MoreInfo.
    return asBoxHoldsIt(cache[CallsheetPageState::MoreInfoItem]) != asBoxHoldsIt(record.MoreInfo);
}

const QString ConflictTitle = QStringLiteral("SORRY");
const QString ConflictText = QStringLiteral(
    "Though it should not happen, someone else has just recorded edits in the same Callsheet as the one you are "
    "presently editing (the reason it shouldn't happen is because each Callsheet is assigned to a unique desk, and "
    "ordinarily it should only be the person at that desk who's doing the editing on such a Callsheet).  At any "
    "rate, the system has no choice but to load this Callsheet with the data as saved by the other user.");
const QString ArchivedTitle = QStringLiteral("-----SORRY-----");
const QString ArchivedEditKeptText = QStringLiteral(
    "Another user has just archived the CallSheet file.  The record you were editing, therefore, may now reside in "
    "a different location on the purged file, and your edits cannot be saved into it.  They have not been lost: "
    "they are now in the unassigned Callsheet of the last page, as a new Callsheet not yet saved.  Please compare "
    "it with the archived record before you save it (or empty it if it is no longer wanted).  To avoid such "
    "difficulty in the future, you might suggest to whomever performed the archive that they should in the future "
    "wait until other users are not actively using their CallSheets.");
const QString AdvisoryTitle = QStringLiteral("Advisory");

QString RefreshAdvisoryText(int errorNumber)
{
    // The number stands between hyphens: 75 gives "Encountered a -75- error".
    return QStringLiteral("Encountered a -") + QString::number(errorNumber) +
           QStringLiteral("- error while in the 'UpDateCllshtDsply' procedure.  There may be Callsheet changes, as "
                          "made by another station, that are not yet displaying on yours (any page change should "
                          "fix it, though).");
}

} // namespace wf
