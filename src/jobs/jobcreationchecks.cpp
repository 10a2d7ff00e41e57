/*
 * Asks the questions that stand between a filled call sheet and the job made from it, about
 * look-alike sheets and jobs, the sheet's setup and a reused P.O. number. The checks return true
 * to go on and false to stop, and a file error caught in them also ends as false. The setup check
 * does the most: it turns the boxes into a schedule entry, sends the street through the street
 * list questions and writes changed boxes back to the sheet copy. No state is kept here between
 * calls; results travel in the return values, the sheet, the outcome and the reference parameters.
 * Saving the default invoice action stands apart from these checks and rewrites one line of the
 * network settings.
 */
#include "jobs/jobcreationchecks.h"

#include "files/callsheetfile.h"
#include "startup/hvcabbreviations.h"
#include "core/asking.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/grid.h"
#include "customers/streetmaintenance.h"
#include "files/streets.h"
#include "jobs/jobcreation.h"
#include "files/jobrecord.h"
#include "files/ponumber.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "startup/settings.h"
#include "files/zonelist.h"

namespace wf {

namespace {

// These phrases fill the %2 place of the duplicate call sheet message. The comparison table there
// holds them by reference, which works because they live at namespace scope.
const QString DuplicateSameName = QStringLiteral("substantially the same NAME");
const QString DuplicateSameAddress = QStringLiteral("substantially the same ADDRESS");
const QString DuplicateSameTelephone = QStringLiteral("the same TELEPHONE NUMBER");

// The location block holds the service address: a "[" from its sixth character on.
bool locationIsServiceAddress(const QString& locationAddress)
{
    // The search starts at index 5, so "12 Oak St [4-B-7]" counts with its bracket at index 10,
    // while a line that is only "[4-B-7]" does not. An empty line gives -1 and so false.
    return locationAddress.indexOf(QLatin1Char('['), 5) >= 0;
}

// A key of the duplicate job check: the text followed by ten blanks, cut to 12.
QString duplicateJobKey(const QString& text)
{
    // "Smith" becomes "Smith" and seven blanks. Even empty text yields ten blanks, so a key made
    // here is never empty, and OkayNotADuplicateJob can read an empty key as "no block was
    // chosen".
    return (text + QString(10, QLatin1Char(' '))).left(12);
}

// What the setup check's error message names as the point reached.
struct SetupCheckFailure {
    // Thrown by the setup check itself for a condition it finds in the sheet's text. It is no
    // FileError, so it needs its own handler, which reports it in the same form.
    int number = 0;
    QString description;
};

// A check that could not be made because a file failed: told with the error, unless the
// user has just been asked about that file and chose not to try again.
void tellCheckNotMade(Station& station, const QString& procedure, const FileError& error)
{
    // The pointer form of the cast gives null for other kinds of error instead of throwing, and
    // those go on to the message. Both callers return false after this call, told or not.
    if (dynamic_cast<const OpenFailure*>(&error))
        return;
    // Description and procedure go in through one arg call, so a percent sign and digit inside the
    // error text are not taken for another placeholder.
    station.env.dialogs->tell(QStringLiteral("Encountered Error # %1 (%2) in the '%3' procedure.")
                                  .arg(error.number())
                                  .arg(error.description(), procedure));
}

} // namespace

// Compares box by box and lets the first hit decide: once a sheet is found, the user's answer is
// the result and the remaining boxes are not looked up.
bool OkayNotADuplicateCallsheet(Station& station, const CreationSheet& sheet)
{
    const auto& b = sheet.Boxes;
    struct Comparison {
        int box;
        bool made;
        const QString& wording;
    };
    // A high-volume client's name, address and telephone recur on many sheets, so comparing them
    // would raise the warning without meaning anything.
    const bool customer = !IsHighVolumeClient(station.HvcAbbreviations, b[0]);
    const bool location = locationIsServiceAddress(b[6]);
    // The order of the rows is the order of the search, customer before location. Both blocks are
    // compared when both flags are true, unlike the job check, which picks one.
    const Comparison comparisons[] = {
        {0, customer, DuplicateSameName}, {1, customer, DuplicateSameAddress}, {3, customer, DuplicateSameTelephone},
        {5, location, DuplicateSameName}, {6, location, DuplicateSameAddress}, {8, location, DuplicateSameTelephone},
    };
    for (const Comparison& c : comparisons) {
        // An empty box is skipped, as its empty key would identify nobody.
        if (!c.made || b[c.box].isEmpty())
            continue;
        // Only the first twelve characters are compared, hence "substantially" in the wording.
        // Zero means no sheet was found.
        const int found = SearchCallsheetFile(station, b[c.box].left(12), sheet.Number, sheet.CallsheetCount);
        if (found == 0)
            continue;
        const Answer answer = station.env.dialogs->message(
            QStringLiteral("Existing Callsheet # %1 has %2 as the present item.  Please consider if you should be "
                           "printing from that Callsheet instead.  If you have fully considered, do you wish to "
                           "print from this callsheet now?")
                .arg(found)
                .arg(c.wording),
            Buttons::YesNoCancel, Icon::None, QStringLiteral("Duplicate Callsheet Warning"));
        // No and Cancel both stop the creation.
        return answer == Answer::Yes;
    }
    return true;
}

// Builds one name key and one address key from the sheet, then looks for the first job that
// matches both and the item type as well. The invoice number of that job is what `view` receives.
bool OkayNotADuplicateJob(Station& station, const CreationSheet& sheet, QObject* owner,
                          const std::function<bool(qint32 invoiceNumber)>& view, bool& ReviewingDuplicate)
{
    const auto& b = sheet.Boxes;
    QString nameKey;
    QString addressKey;
    // The location block wins when it holds the service address, otherwise the customer block is
    // used. A high-volume client without a service address in the location block leaves both keys
    // empty, and the check passes without reading the file.
    if (locationIsServiceAddress(b[6])) {
        nameKey = duplicateJobKey(b[5]);
        addressKey = duplicateJobKey(b[6]);
    } else if (!IsHighVolumeClient(station.HvcAbbreviations, b[0])) {
        nameKey = duplicateJobKey(b[0]);
        addressKey = duplicateJobKey(b[1]);
    }
    if (nameKey.isEmpty())
        return true;
    const QString type = TrimBlanks(b[10]);
    qint32 similar = 0;
    try {
        // When the file is not found there is nothing to compare, so the creation goes on. That
        // differs from a file that fails while being read, which stops it.
        if (!station.catalogue.lookForFile(station.paths.WipFilePath, QStringLiteral("JobsCurrent file.")))
            return true;
        // Declared before the scan and therefore destroyed after it, whether the loop runs out,
        // breaks or throws. Keep this order when changing the block.
        JobsCurrentReadOpen open(station.catalogue);
        for (BlockScan scan(station.catalogue, wipfile::WipFile); scan.next();) {
            const JobRecord job = JobRecord::fromRecord(scan.record().toByteArray());
            // Each key may match either block of the job, and the two need not match the same one:
            // a name found in the job's customer block and an address found in its location block
            // still count together.
            const bool name = EqualsNoCase(nameKey, job.CustomerName.left(12))
                              || EqualsNoCase(nameKey, job.LocationName.left(12));
            const bool address = EqualsNoCase(addressKey, job.CustomerAddress.left(12))
                                 || EqualsNoCase(addressKey, job.LocationAddress.left(12));
            // All three must agree, so the same customer at the same address with another item
            // type is no duplicate. The scan ends at the first match.
            if (name && address && EqualsNoCase(type, TrimBlanks(job.ItemType))) {
                similar = job.InvoiceNumber;
                break;
            }
        }
    } catch (const FileError& error) {
        // A JobsCurrent that cannot be read is no proof of no duplicate: this creation stops.
        tellCheckNotMade(station, QStringLiteral("OkayNotADuplicateJob"), error);
        return false;
    }
    // Zero stands for "no match", so the question is asked only about a job with a non-zero
    // invoice number.
    if (similar == 0)
        return true;
    const int choice = AskMultipleChoice(
        *station.env.dialogs,
        QStringLiteral("There's an existing job, sufficiently similar to make it appear you may be doing a duplicate.  "
                       "Do you wish to:|&Proceed regardless;|&View and evaluate the item; or|just &Abort this job "
                       "creation (no review needed)?"),
        owner, 2, QStringLiteral("Duplicate Job Warning"));
    // The options count from 1 in the order of the text. Proceed is 1, View is 2, and any other
    // result stops the creation like Abort.
    if (choice == 1)
        return true;
    if (choice != 2)
        return false;
    // Set before the view is called, so it already reads true while the job is on screen. It stays
    // true when the job could not be shown.
    ReviewingDuplicate = true;
    // The empty function is tested first, since calling one would throw. The result is true either
    // way, so a caller tells viewing from plain proceeding by ReviewingDuplicate.
    if (!view || !view(similar))
        station.env.dialogs->tell(QStringLiteral("Sorry, cannot show"));
    return true;
}

namespace {

// The continue-or-return question of the setup check: true for "Continue as is".
bool continueWithoutAppointment(Station& station, QObject* owner, const QString& text, const QString& caption)
{
    // Only option 2 gives up the appointment. Return, or a result that names neither option,
    // counts as going back to the call sheet.
    return AskMultipleChoice(*station.env.dialogs,
                             text + QStringLiteral("  Do you wish to:|&Return to the Callsheet to correct; or|&Continue "
                                                   "as is, while forfeiting insertion of an appointment to your "
                                                   "ScheduleList."),
                             owner, 1, caption)
           == 2;
}

QString setupCaption(const QString& text)
{
    return QStringLiteral("''") + text + QStringLiteral("''");
}

// A third appointment word that is neither "!" nor a time or a time window, or a
// bare hour without minutes.
bool appointmentFormValid(const QString& appointment)
{
    // Tests the shape of the words only, not whether the date exists: "25 THUR 3:30" has a number,
    // a word that starts with a letter and a time with a colon. IsAppointmentReference judges the
    // date later.
    if (CountWords(appointment) < 3)
        return false;
    const QString first = GetFirstWord(appointment);
    const QString second = GetSecondWord(appointment);
    const QString third = GetThirdWord(appointment);
    // The slash is looked for from the second character, so "12/25" passes while "/25" does not.
    if (first.indexOf(QLatin1Char('/'), 1) < 0 && !IsNumeric(first))
        return false;
    if (!StartsWithLetter(second))
        return false;
    // An exclamation mark anywhere in the third word accepts it without a time test.
    if (third.contains(QLatin1Char('!')))
        return true;
    // This answer is final: a time of day without a colon is refused here and does not get a
    // second chance as a time window.
    if (IsTimeOfDay(third))
        return third.indexOf(QLatin1Char(':'), 1) >= 0;
    return IsTimeWindow(third);
}

// The street name must match first; after that the zip or the city initials alone is enough. With
// `anyCity` set, a record whose city is "---" matches whatever the sheet's city and zip are.
bool streetRecordMatches(const StreetRecord& r, const QString& street, const QString& zip, const QString& initials,
                         bool anyCity)
{
    if (!EqualsNoCase(TrimBlanks(r.StreetName), street))
        return false;
    const QString city = TrimBlanks(r.City);
    return r.Zip == zip || EqualsNoCase(city, TrimBlanks(initials)) || (anyCity && r.City == QLatin1String("---"));
}

bool setupStreetListed(StreetFiles& streets, const QString& street, const QString& zip, const QString& initials)
{
    // The name range narrows the list to the records worth reading, and an empty range, with its
    // end before its start, runs the loop no times. Record numbers start at 1.
    if (const RecordSource* list = streets.streetList()) {
        const StreetNameRange range = FindStreetNameRange(*list, street);
        for (qint64 n = range.first; n <= range.last; ++n)
            if (streetRecordMatches(StreetRecord::fromBytes(list->record(n)), street, zip, initials, true))
                return true;
    }
    // Additions are appended and wait to be sorted, so they are read from end to end instead of by
    // range. The "---" record is not accepted as a match here.
    if (const std::unique_ptr<RecordSource> added = streets.open(StreetFile::Additions)) {
        for (qint64 n = 1; n <= added->recordCount(); ++n)
            if (streetRecordMatches(StreetRecord::fromBytes(added->record(n)), street, zip, initials, false))
                return true;
    }
    return false;
}

} // namespace

// Returns at once when the initials already name a city. Otherwise the answer is handed back in
// `cityInitials`, where empty means the user gave up.
void GetCity(Station& station, StreetFiles& streets, QString& cityInitials, QObject* owner)
{
    DialogHost& dialogs = *station.env.dialogs;
    while (GetCityNameForInitials(streets, cityInitials).isEmpty()) {
        const std::optional<QString> answer = dialogs.inputBox(
            QStringLiteral("Please enter the city initials appropriate to this street (if you do not know, consult the "
                           "appendix in your manual for acceptable abbreviations within your CityList)."));
        // A cancelled box and an empty answer are treated alike: the initials are cleared and the
        // questions end.
        cityInitials = answer.value_or(QString());
        if (cityInitials.isEmpty())
            return;
        if (!GetCityNameForInitials(streets, cityInitials).isEmpty())
            return;
        const int choice = AskMultipleChoice(
            dialogs,
            QStringLiteral("This is no listing in your CityList for a city by these initials.\r\n\r\n(Hint: If you want to "
                           "add the city, do it from the StreetList form)\r\n\r\nFor the present, do you wish to:|&Try "
                           "the entry again, endeavoring this time to specify initials that are in the list; or|&Enter "
                           "as is, forfeiting any present chance for entry of this item into your master StreetList."),
            owner, 0, cityInitials + QStringLiteral(": unrecognized City data"), true);
        // Option 2 keeps the unlisted initials as typed. Any other result goes round the loop and
        // asks again.
        if (choice == 2)
            return;
    }
}

// Asks nothing when the zip is already valid. "1234" is asked for again, "none" in any case ends
// the loop, and a blank or cancelled answer leaves a blank zip that CheckStreetInList reads as
// giving up.
void GetZip(Station& station, QString& zip)
{
    while (!EqualsNoCase(zip, QStringLiteral("NONE")) && !IsFiveDigitZip(zip)) {
        const std::optional<QString> answer = station.env.dialogs->inputBox(
            QStringLiteral("Enter the zip code (type 'NONE' if no zip code is applicable)."));
        zip = answer.value_or(QString());
        if (TrimBlanks(zip).isEmpty())
            return;
    }
}

// Leaves the out values alone when the street is listed. Otherwise they carry the result: "Abort"
// in the initials stops the creation, `declined` marks a refusal to add, and other changes are
// corrections the setup check may write to the sheet.
void CheckStreetInList(Station& station, StreetFiles& streets, const QString& street, QString& cityInitials,
                       QString& zip, const QString& cityLine, const QString& gridText, bool& declined,
                       QObject* owner)
{
    if (setupStreetListed(streets, street, zip, cityInitials))
        return;
    DialogHost& dialogs = *station.env.dialogs;
    const Answer answer = dialogs.message(
        QStringLiteral("The above StreetName combo is not in your existing list.  Do you wish to add it?"),
        Buttons::YesNoCancel, Icon::None, setupCaption(street + QStringLiteral(", ") + cityInitials + QLatin1Char(' ') + zip));
    if (answer == Answer::Cancel) {
        // OkayToPrintAsSetup compares this word exactly, capital included, so both places must
        // change together.
        cityInitials = QStringLiteral("Abort");
        return;
    }
    if (answer == Answer::No) {
        // The street stays unlisted but the creation continues. Empty initials are filled from the
        // start of the city line, "Denver" giving "Den", and serve as the appointment's city,
        // while `declined` keeps these stand-by values out of the city box.
        declined = true;
        if (cityInitials.isEmpty())
            cityInitials = cityLine.left(3);
        if (zip.isEmpty())
            zip = QStringLiteral("None");
        return;
    }
    // Tested only once the user wants the street added, so a leftover bracket does not hold up a
    // street that is already listed or was declined.
    if (gridText.contains(QLatin1Char('['))) {
        dialogs.tell(QStringLiteral("You've got extra brackets in your reference.  These are not allowed.  Please correct."));
        cityInitials = QStringLiteral("Abort");
        return;
    }
    GetCity(station, streets, cityInitials, owner);
    // Giving up on the initials skips the zip question, and giving up on the zip returns as well;
    // in both cases nothing is appended.
    if (TrimBlanks(cityInitials).isEmpty())
        return;
    GetZip(station, zip);
    if (TrimBlanks(zip).isEmpty())
        return;
    // "None" was needed to tell "no zip applies" from an abandoned question. From here on it is an
    // empty zip, both in the addition and for the caller.
    if (EqualsNoCase(zip, QStringLiteral("None")))
        zip.clear();
    QString page, middle, last;
    // This report is built without a dialog host. The setup check has already split the same text
    // with a reporting one and found a page in it.
    GridReport quiet;
    SplitGridReference(gridText, station.map.GridFormat, page, middle, last, quiet);
    AppendStreetAddition(station, MakeStreetAddition(street, zip, TrimBlanks(cityInitials), page, middle, last));
    // The count is taken after the append, so it includes the street just added.
    dialogs.tell(
        QStringLiteral("There are now %1 street names in the list of items pending addition to your master street "
                       "list.  None of these will be available for actual use until they are sorted into the master "
                       "list, using a utility for that purpose that is provided in the StreetsForm (accessed from "
                       "within the 'File' section of the MainMenu).  This must be done, incidentally, from whichever "
                       "drive is designated as the FileServer.  Be sure to do this as often as you want your added "
                       "streets to become available for general use.")
            .arg(PendingStreetAdditions(station)));
}

// Walks the checks in a fixed order. A step either stops with false, gives up the appointment and
// returns true, or falls through to the next. `outcome.Schedule` is filled along the way and is
// complete only when the last step is reached, so a true result alone does not mean there is an
// appointment.
bool OkayToPrintAsSetup(Station& station, StreetFiles& streets, CreationSheet& sheet, qint32 invoiceShown,
                        QObject* owner, bool DemoRunning, SetupOutcome& outcome)
{
    DialogHost& dialogs = *station.env.dialogs;
    auto& b = sheet.Boxes;
    // Declared outside the try block so that the handlers can name the step reached. A new step
    // needs its own value set before it begins, or an error in it is reported under the step
    // before.
    QString point = QStringLiteral("1");
    // Keeps the appointment text in the outcome before clearing its box. It returns true so that a
    // check can end with it in one statement. The text passed in is a separate trimmed copy, so
    // clearing box 12 does not touch it.
    const auto forfeit = [&](const QString& appointment) {
        outcome.ScheduleWanted = false;
        outcome.ForfeitedAppointment = TrimBlanks(appointment);
        b[12].clear();
        return true;
    };
    try {
        outcome.ScheduleWanted = true;
        const QString appointment = TrimBlanks(b[12]);
        // A demo run may go on without a customer name.
        if (!DemoRunning && TrimBlanks(b[0]).isEmpty()) {
            dialogs.tell(QStringLiteral("Hey, at the very least you must have a customer name before printing an invoice."),
                         Icon::None, QStringLiteral("@#$%^&*"));
            return false;
        }
        GridReport report(dialogs);
        // The extracted text also serves as the mark of which block is the service location; empty
        // means that block has no grid reference.
        const QString customerGrid = ExtractGridReference(TrimBlanks(b[1]), report);
        const QString locationGrid = ExtractGridReference(TrimBlanks(b[6]), report);
        point = QStringLiteral("2");
        const QString improper = QStringLiteral("Warning: Improper Callsheet setup");
        if (!customerGrid.isEmpty() && !locationGrid.isEmpty()) {
            dialogs.tell(QStringLiteral("You have grid coordinates in both the Customer-Info and Location-Info sections of "
                                        "the Callsheet.  This must be in error.  Grid coordinates should only be inserted "
                                        "in connection with the address where you actually intend to do service.\r\n\r\n"
                                        "[Hint:  You can, in the Callsheet, specify a mailing-address-only type of street "
                                        "insertion (so no grid reference is included) by selecting the street with either "
                                        "a SHIFT-Enter on the keyboard or RIGHT-Click of the mouse.]"),
                         Icon::Exclamation, improper);
            return false;
        }
        const bool customerBlock = !customerGrid.isEmpty();
        const bool locationBlock = !locationGrid.isEmpty();
        if ((customerBlock || locationBlock) && appointment.isEmpty()) {
            if (dialogs.message(QStringLiteral("Are you certain no appointment is wanted at this time?"),
                                Buttons::YesNoCancel, Icon::Question, QStringLiteral("Caution: Please verify intent"))
                != Answer::Yes)
                return false;
            // Confirming that no appointment is wanted turns scheduling off, which also makes the
            // check end at step 4, before the address, street and zone are examined.
            outcome.ScheduleWanted = false;
        }
        if (!customerBlock && !locationBlock) {
            if (!appointment.isEmpty()) {
                dialogs.tell(
                    QStringLiteral("You have no grid coordinates for a service location, and yet have text in the Date & "
                                   "Time box of the Callsheet.  This must be in error, for if you intend to fill an "
                                   "appointment, there should be grid coordinates (after the street name, on the "
                                   "Callsheet) defining a geographic position for the job.  Please correct.\r\n\r\n"
                                   "[Hint: if you don't need coordinates to an actual paper map, use the NativeGrid "
                                   "method.  Do this by hitting F5 to view the DispatchMap, then simply click in an empty "
                                   "area at the job's approximate location.  Finally, return to Callsheet, position the "
                                   "cursur just after the location's street name, then press Ctrl-V to insert the "
                                   "NativeGrid-type reference.]"),
                    Icon::Exclamation, improper);
                return false;
            }
            // A sheet with neither grid reference nor appointment is accepted as a job without a
            // service visit, and `cityBox` stays 0.
            outcome.ScheduleWanted = false;
        }
        point = QStringLiteral("3");
        // A reference into the outcome, so the fields set from here on remain there even when a
        // later check stops or the appointment is given up.
        SchdListEntry& s = outcome.Schedule;
        QString addressLine, cityLine, grid;
        int cityBox = 0;
        if (customerBlock) {
            s.Name = GetSurname(b[0]).left(SchdListEntry::NameWidth);
            s.Telephone = TrimBlanks(b[3]);
            addressLine = b[1];
            cityLine = b[2];
            grid = customerGrid;
            cityBox = 2;
        } else if (locationBlock) {
            // Joins customer and location into one name: an abbreviation "ACE" and the surname
            // "Smith" give "ACE/Smith". The customer comes first, so the cut to the field's width
            // takes from the surname's end.
            s.Name = (AbbreviateCustomerName(station.HvcAbbreviations, b[0]) + QLatin1Char('/') + GetSurname(b[5]))
                         .left(SchdListEntry::NameWidth);
            s.Telephone = TrimBlanks(b[8]);
            addressLine = b[6];
            cityLine = b[7];
            grid = locationGrid;
            cityBox = 7;
        }
        GridReport cityReport(dialogs);
        // The zone stands in brackets on the city line, so the grid extraction is reused for it.
        // Dropping the letter in either case turns "Z4" into "4", ready for the number conversion
        // at step 11.
        const QString zoneText = ReplaceAll(ReplaceAll(ExtractGridReference(cityLine, cityReport), QStringLiteral("Z"),
                                                       QString()),
                                            QStringLiteral("z"), QString());
        point = QStringLiteral("4");
        // Everything below concerns the appointment alone. On this return the schedule entry holds
        // the name and telephone at most.
        if (station.net.LearningStepLevel == 1 || !outcome.ScheduleWanted)
            return true;
        // The line still includes its bracketed grid reference, which counts as a word: "12
        // [4-B-7]" has two and is questioned, "12 Oak [4-B-7]" has three and passes.
        if (CountWords(addressLine) <= 2) {
            if (!continueWithoutAppointment(station, owner,
                                            QStringLiteral("The above-indicated address line, as pulled from the Callsheet, "
                                                           "does not appear to be correct (we expect a number and street "
                                                           "name, at least)."),
                                            setupCaption(addressLine)))
                return false;
            return forfeit(appointment);
        }
        point = QStringLiteral("5");
        const int bracket = addressLine.indexOf(QLatin1Char('['), 2);
        // The street name is cut off at this bracket, so without one there is nothing to cut. The
        // throw ends in the handler below, which tells the user the step and returns false.
        if (bracket < 0)
            throw SetupCheckFailure{5, QStringLiteral("Invalid procedure call or argument")};
        // The house number goes with the first blank and the grid with the bracket: "12 Oak St
        // [4-B-7]" leaves "Oak St".
        const QString street = TrimBlanks(GetTextAfterFirstBlank(addressLine.left(bracket)));
        QString initials, zip;
        if (!cityLine.isEmpty()) {
            point = QStringLiteral("5.2");
            initials = TrimBlanks(GetCityInitials(streets, cityLine));
            point = QStringLiteral("5.3");
            zip = GetZipFromCityLine(cityLine);
        }
        point = QStringLiteral("6");
        QString page, middle, last;
        GridReport splitReport(dialogs);
        SplitGridReference(grid, station.map.GridFormat, page, middle, last, splitReport);
        // An empty page is the sign that the reference could not be split.
        if (page.isEmpty()) {
            if (!continueWithoutAppointment(station, owner,
                                            QStringLiteral("The above-indicated GridReference, as pulled from the "
                                                           "Callsheet, is not in a useable format."),
                                            setupCaption(grid)))
                return false;
            return forfeit(appointment);
        }
        point = QStringLiteral("7");
        // The street check works on copies, so that the values read from the sheet remain for the
        // comparison that decides whether the city box is rewritten.
        QString foundInitials = initials;
        QString foundZip = zip;
        bool declined = false;
        CheckStreetInList(station, streets, street, foundInitials, foundZip, cityLine, grid, declined, owner);
        if (foundInitials == QLatin1String("Abort"))
            return false;
        // The box is touched only when the street check changed something and the user did not
        // decline. With full insertions on, a city name of "Denver, CO" and the zip "80202" give
        // "Denver, CO 80202". The box number goes to the outcome so the caller knows which one to
        // copy.
        if (!declined && (foundZip != zip || foundInitials != initials)) {
            const QString cityName = GetCityNameForInitials(streets, foundInitials);
            b[cityBox] = station.local.FullAddressInsertions
                             ? TrimBlanks(cityName) + QLatin1Char(' ') + foundZip
                             : GetCommaItem(cityName, 1);
            outcome.RewrittenCityBox = cityBox;
        }
        initials = foundInitials;
        zip = foundZip;
        point = QStringLiteral("8");
        // The form comes before the two date checks, so that those receive text known to have a
        // date word, a day word and a time word.
        if (!appointmentFormValid(appointment)) {
            if (!continueWithoutAppointment(
                    station, owner,
                    QStringLiteral("The above-indicated AppointmentReference, as pulled from the Callsheet, is not in a "
                                   "valid format.  So that you know, the system expects three 'words' to form the "
                                   "appointment reference.  First, it expects a number (or number combination) that "
                                   "refers to the calendar date (i.e., '25' or '12/25').  Second, it expects the first "
                                   "letter or more of the day-of-week (i.e., 'THUR').  Third and finally, it expects a "
                                   "time or time-frame for the appointment (i.e.,  '3:30' or '2-5').  Thus, for example, "
                                   "a correct appointment reference might look like '25 THUR 2-5').  "),
                    setupCaption(appointment)))
                return false;
            return forfeit(appointment);
        }
        point = QStringLiteral("9");
        // True from this call stops the creation without a further message here.
        if (ConfirmDistantDate(appointment, *station.env.clock, dialogs))
            return false;
        point = QStringLiteral("10");
        // Text of the right form can still fail here, as when the weekday does not belong to the
        // date.
        if (!IsAppointmentReference(appointment, *station.env.clock)) {
            if (!continueWithoutAppointment(
                    station, owner,
                    QStringLiteral("The above-indicated AppointmentReference, as pulled from the Callsheet, is lacking in "
                                   "some particular aspect of validity.  Perhaps, for example, the indicated day-of-week "
                                   "does not match with the calendar date that the system is deducing on the basis of '")
                        + GetFirstWord(appointment) + QStringLiteral("'."),
                    setupCaption(appointment)))
                return false;
            return forfeit(appointment);
        }
        point = QStringLiteral("11");
        // A missing or unreadable zone becomes 0, which lies below the lowest valid zone and is
        // caught by the range test.
        const double zone = ConvertToNumber(TrimBlanks(zoneText)).value_or(0);
        // Without a planned count the zone is not tested at all. With six zones planned, 1 and 6
        // pass while 0 and 7 stop the creation.
        if (const std::optional<int> planned = PlannedZoneCount(station)) {
            const int zones = *planned;
            if (zones < 1) {
                // Without planned zone loads no zone can be in range: the setup is told
                // once and the appointment goes in without the zone test.
                dialogs.tell(QStringLiteral("The ZoneList file is present, but the ZoneLoads file holds no zones, so the "
                                            "ZoneNumber of this appointment was not checked.  Please complete the zone "
                                            "setup."),
                             Icon::None, QStringLiteral("Missing valid ZoneNumber"));
            } else if (zone < 1 || zone > zones) {
                dialogs.tell(QStringLiteral("Unable to pull a valid ZoneNumber from the Callsheet.  It should be in "
                                            "brackets, at the end of the the City/State/Zip line for the service "
                                            "location.  Any number between 1 and %1 will do.")
                                 .arg(zones),
                             Icon::None, QStringLiteral("Missing valid ZoneNumber"));
                return false;
            }
        }
        point = QStringLiteral("12");
        s.InvoiceNumber = invoiceShown;
        point = QStringLiteral("13");
        s.City = initials.left(SchdListEntry::CityWidth);
        // Blanks are collapsed before the cut, so that spare ones do not use up the field's width:
        // "25  THUR 2-5" is stored as "25 THUR 2-5".
        s.AppointmentText = CollapseBlanks(appointment).left(SchdListEntry::AppointmentWidth);
        s.GridPage = page;
        s.GridColumn = middle;
        s.GridRow = last;
        s.Status = QStringLiteral(" ");
        // The conversion drops a fraction, so 2.5 is stored as zone 2.
        s.Zone = qint16(zone);
        s.JobCount = 1;
        return true;
    } catch (const OpenFailure&) {
        // The user was asked about the file and chose not to try again: that was the word.
        return false;
    } catch (const SetupCheckFailure& failure) {
        dialogs.tell(QStringLiteral("Encountered Error # %1 (%2) at point %3 in the 'OkayToPrintAsSetup' procedure.")
                         .arg(failure.number)
                         .arg(failure.description, point));
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("Encountered Error # %1 (%2) at point %3 in the 'OkayToPrintAsSetup' procedure.")
                         .arg(error.number())
                         .arg(error.description(), point));
    }
    // Reached only from the two handlers that report an error; the other paths have returned by
    // then. Changes already made to the sheet and the outcome are not undone.
    return false;
}

// Takes the P.O. number out of the customer name and looks for it among the newest entries of the
// list. A name without one, or a list that is not found, passes.
bool OkayToPrintWithPO(Station& station, const CreationSheet& sheet)
{
    const QString& path = station.paths.POListPath;
    const QString po = TrimBlanks(ExtractPoNumber(sheet.Boxes[0]));
    if (po.isEmpty())
        return true;
    bool found = false;
    try {
        if (!station.catalogue.lookForFile(path, QStringLiteral("POList file.")))
            return true;
        const QByteArray bytes = readWholeFile(path);
        // The division drops an incomplete record at the end. An empty file gives n = 0 and a
        // lowest of 1, so the loop does not run.
        const qint64 n = bytes.size() / jobcreation::POListLength;
        // With 301 entries kept and 1000 in the file, the lowest is 700, and records 700 to 1000
        // are exactly 301. The max keeps a shorter file from going below record 1.
        const qint64 lowest = std::max<qint64>(1, n - (jobcreation::KeptPoEntries - 1));
        for (qint64 r = n; r >= lowest; --r) {
            // Records count from 1 but bytes from 0, hence r - 1. Entries have a fixed length, so
            // their padding is trimmed before the comparison.
            const QString entry =
                fromCp1252(bytes.mid(qsizetype((r - 1) * jobcreation::POListLength), jobcreation::POListLength));
            if (EqualsNoCase(TrimBlanks(entry), po)) {
                found = true;
                break;
            }
        }
    } catch (const FileError& error) {
        // The check was not made: this creation stops, and the user knows why.
        tellCheckNotMade(station, QStringLiteral("OkayToPrintWithPO"), error);
        return false;
    }
    if (!found)
        return true;
    // Only Yes goes on with a number already used; No and Cancel stop.
    Sound::Beep();
    return station.env.dialogs->message(
               QStringLiteral("A quick check reveals you've already used this P.O. # on another job.  Usually, you should "
                              "not be creating more than one invoice/work order on the same P.O.  Please be positively "
                              "certain this is what you want before proceeding."),
               Buttons::YesNoCancel, Icon::None, QStringLiteral("-----ARE YOU SURE-----"), 1)
           == Answer::Yes;
}

bool SaveDefaultInvoiceAction(Station& station, int action)
{
    if (!AskManagerPassword(station, true))
        return false;
    const QString& path = station.paths.NetSttngPath;
    try {
        // The section is opened before the file is read and lasts until the replacement is
        // written. Reading earlier could put back old lines over a change another station had just
        // made.
        ExclusiveWriteSection section(station, path);
        QList<QByteArray> lines = readWholeFile(path).split('\n');
        // The line break at the end of the file leaves an empty last piece after the split. Unless
        // it is removed, each save would add a blank line, since the write below ends with a break
        // of its own.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        // Carriage returns are stripped because the join puts them back; otherwise they would
        // double.
        for (QByteArray& line : lines)
            if (line.endsWith('\r'))
                line.chop(1);
        // A shorter file is filled up with empty lines, so that index 18, the nineteenth line,
        // exists before it is assigned.
        while (lines.size() < 19)
            lines.append(QByteArray());
        lines[18] = toCp1252(PrintedNumber(action));
        section.replaceWith(lines.join("\r\n") + "\r\n");
    } catch (const FileError& error) {
        TellRecordWriteFailure(station, path, error);
        return false;
    }
    // Done after the try block, when the write section has ended, so that the settings in memory
    // follow what was just written.
    GetNetValues(station);
    return true;
}

} // namespace wf
