/*
 * Reads the installation ini, the local settings and the network settings into the Station, and
 * writes the two settings files back. A file is first split into SettingsLines, then a LineCursor
 * hands its lines in fixed order to small steps that convert and store them; meaning depends on
 * position alone, so the readers and the text builders must keep the same order. GetLocalValues
 * comes before GetNetValues, which looks for the local station name in the network list. Missing
 * essentials end the program or lead to the settings form, while a single bad line is told and
 * passed over.
 */
#include "startup/settings.h"

#include "core/fileio.h"
#include "startup/hvcabbreviations.h"
#include "startup/managerpassword.h"

#include "core/asking.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "files/installation.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "files/installation.h"
#include "startup/techlogin.h"
#include "startup/folders.h"
#include "files/stafftables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <functional>
#include <limits>

namespace wf {

namespace {

// Lines that every version of each settings file has; the later ones may be missing
// in a file from an older installation.
constexpr int LocalLinesAlwaysThere = 4;
// Matches the ten steps that readNetLines runs unconditionally, from the station list to
// SourceSurveyOn. A shorter file is treated by GetNetValues as cut off.
constexpr int NetLinesAlwaysThere = 10;
// How long a reader waits before it reads a short or unreadable file once more: the
// time a station takes to finish writing the file.
constexpr int RereadTicks = 5;

// The lines of a settings file. A file that other stations write (NetSttng) counts
// only lines ended by a line end: a last line without one is the part of the file
// still being written. A file only this station writes, whole and by rename
// (LclSttng), cannot be met half written: its unended last line is a line.
struct SettingsLines {
    bool opened = false;
    // Set while opened is false, which covers a file that opened but failed during reading as
    // well.
    int openError = 0;
    QStringList lines;
    bool complete = false;  // every line counted, and at least the lines always there
};

enum class UnendedLastLine { Dropped, Read };

// Splits the whole content at CR, LF or CRLF. The text is decoded as code page 1252, the encoding
// joinLines writes.
SettingsLines readLinesOnce(const QString& path, int linesAlwaysThere,
                            UnendedLastLine unended = UnendedLastLine::Dropped)
{
    SettingsLines result;
    QFile file(withForwardSlashes(path));
    if (!openForReading(file)) {
        result.openError = file.exists() ? err::PermissionDenied : err::FileNotFound;
        return result;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.openError = err::DeviceIoError;
        return result;
    }
    result.opened = true;
    const bool lastLineEnded = content.isEmpty() || content.endsWith('\n') || content.endsWith('\r');
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype end = pos;
        while (end < content.size() && content.at(end) != '\r' && content.at(end) != '\n')
            ++end;
        // With Dropped, the bytes after the last line end are left out: "a\r\nb" gives one line,
        // "a". With Read it gives two.
        if (end == content.size() && unended == UnendedLastLine::Dropped)
            break;
        result.lines.append(fromCp1252(content.constData() + pos, end - pos));
        if (end == content.size())
            break;
        pos = end + 1;
        // A CR and the LF right after it end one line together; taken singly they would put an
        // empty line after each real one and shift all later values.
        if (content.at(end) == '\r' && pos < content.size() && content.at(pos) == '\n')
            ++pos;
    }
    // Having enough lines is not sufficient for a file read with Dropped: 18 ended lines and a
    // torn 19th still count as incomplete, which makes readSettingsLines try again. An empty file
    // fails by its line count.
    result.complete = (lastLineEnded || unended == UnendedLastLine::Read) && result.lines.size() >= linesAlwaysThere;
    return result;
}

// Reads a settings file; one that is short or cannot be read is read once more after
// a short wait, since another writer may be in the middle of replacing it.
SettingsLines readSettingsLines(Station& station, const QString& path, int linesAlwaysThere,
                                UnendedLastLine unended = UnendedLastLine::Dropped)
{
    SettingsLines first = readLinesOnce(path, linesAlwaysThere, unended);
    if (first.opened && first.complete)
        return first;
    station.wait.WaitTicks(RereadTicks);
    // The second result is returned as it is, complete or not, so callers still have to look at
    // opened and at the number of lines.
    return readLinesOnce(path, linesAlwaysThere, unended);
}

// Hands out the lines of a file one by one, with the error number of a line that is
// not there.
class LineCursor {
public:
    explicit LineCursor(const SettingsLines& file)
        : file_(file)
    {
    }
    bool ended() const { return !file_.opened || next_ >= file_.lines.size(); }
    // 0 and the line, or the error number of a line that cannot be read.
    int read(QString& line)
    {
        if (!file_.opened)
            return file_.openError;
        if (next_ >= file_.lines.size())
            return err::InputPastEndOfFile;
        line = file_.lines.at(next_++);
        return 0;
    }

private:
    // Held by reference: the SettingsLines must outlive the cursor, so do not construct one from a
    // temporary.
    const SettingsLines& file_;
    qsizetype next_ = 0;
};

// The numeric value of a line, blanks ignored; error 13 when it holds no number.
int readNumber(const QString& line, double& value)
{
    const std::optional<double> number = ConvertToNumber(line);
    if (!number)
        return err::TypeMismatch;
    value = *number;
    return 0;
}

// A whole number of a 16-bit field, rounded half to even; error 6 when it overflows.
int readWholeNumber(const QString& line, qint16& value)
{
    double number = 0;
    if (const int error = readNumber(line, number))
        return error;
    // Rounding comes before the range test: 32767.4 becomes 32767 and fits, while 32767.5 becomes
    // 32768 and overflows. The test comes before the cast, because converting a double that does
    // not fit the integer type is undefined. On an error the value stays untouched.
    const double rounded = std::nearbyint(number);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return err::Overflow;
    value = qint16(rounded);
    return 0;
}

// Any number other than 0 counts as on, so both 1 and -1 do.
int readCheck(const QString& line, bool& value)
{
    double number = 0;
    if (const int error = readNumber(line, number))
        return error;
    value = number != 0;
    return 0;
}

// "True" or "False", or a number (0 is False); error 13 otherwise.
int readBoolean(const QString& line, bool& value)
{
    const QString text = TrimBlanks(line);
    if (EqualsNoCase(text, QStringLiteral("True")) || EqualsNoCase(text, QStringLiteral("False"))) {
        value = EqualsNoCase(text, QStringLiteral("True"));
        return 0;
    }
    return readCheck(text, value);
}

[[noreturn]] void tellAndEnd(Station& station, const QString& text)
{
    station.env.dialogs->tell(text);
    station.env.ending->endProgram();
}

// ---- The ini ----------------------------------------------------------------------

void readInstallationIni(Station& station)
{
    // The messages show this plain path; the file itself is opened under the name findInFolder
    // gives.
    const QString shownPath = station.folders.InstallFolder + QLatin1String(InstallationIniName);
    const QString path = findInFolder(station.folders.InstallFolder, QLatin1String(InstallationIniName));
    if (!fileExists(path))
        tellAndEnd(station, QStringLiteral("Unable to find your '") + shownPath +
                                QStringLiteral("' file, which is essential to operation.  Please take steps to "
                                               "correct."));
    const SettingsLines ini = readLinesOnce(path, 2);
    int error = ini.opened ? 0 : ini.openError;
    if (ini.opened && ini.lines.size() < 2)
        error = err::InputPastEndOfFile;
    if (error)
        tellAndEnd(station, QStringLiteral("Encountered Error # %1 while attempting to read your '").arg(error) +
                                shownPath + QStringLiteral("' file.  Please repair the file, then try again."));
    station.ini.BusinessName = ini.lines.at(0);
    station.MapSetCode = ini.lines.at(1);
}

// ---- The local settings -------------------------------------------------------------

void reportLocalLineProblem(Station& station, int error)
{
    // Only tells. The reading goes on with the next line, so one bad value does not cost the
    // others.
    station.env.dialogs->tell(QStringLiteral("Encountered Error # %1 while reading data from your '").arg(error) +
                              station.paths.LclSttngPath +
                              QStringLiteral("' file.  This may or may not be fatal, but we suggest going to your "
                                             "Settings form, reviewing the local settings found there, and perhaps "
                                             "re-saving to assure the file is in order."));
}

void readLocalSettings(Station& station)
{
    LocalSettings& v = station.local;
    const SettingsLines file =
        readSettingsLines(station, station.paths.LclSttngPath, LocalLinesAlwaysThere, UnendedLastLine::Read);
    LineCursor cursor(file);
    // Each line is read, converted and stored by its step; a failing line is told and
    // keeps the value it had.
    const auto step = [&](const std::function<int(const QString&)>& store) {
        // The cursor moves on even when store fails, so each later line still meets its own step.
        QString line;
        int error = cursor.read(line);
        if (!error)
            error = store(line);
        if (error)
            reportLocalLineProblem(station, error);
    };
    const auto check = [](bool& value) { return [&value](const QString& line) { return readCheck(line, value); }; };
    const auto skip = [](const QString&) { return 0; };

    step([&](const QString& line) {
        // The line is written as the form shows the drive, and only its first word is the drive
        // itself; "d: data" gives "D:".
        station.ServerDrive = GetFirstWord(line).toUpper();
        return 0;
    });
    // Steps with skip use up a line whose content is not wanted. Removing one would shift every
    // value after it.
    step(skip);
    step([&](const QString& line) {
        v.StationName = line;
        return 0;
    });
    step(check(v.AutoCstmrDbaseSearch));

    const std::function<int(const QString&)> later[] = {
        check(v.FullAddressInsertions),
        check(v.ShowMiniMap),
        check(v.ShowRangeLines),
        check(v.WipAlertsHere),
        skip,
        check(v.WipAlertSupervisor),
        [&](const QString& line) {
            v.ModemComPort = line;
            return 0;
        },
        check(v.TechModeAtStartup),
        [&](const QString& line) { return readWholeNumber(line, v.CallsheetDropDownLists); },
        check(v.ShowMileageEstimates),
        skip,
        check(v.CallsheetChimes),
        check(v.NightlyArchive),
        check(v.FullMonthInAppointments),
    };
    for (const auto& store : later) {
        // A file that ends early is no error here: the remaining settings keep the values they had
        // and nothing is told.
        if (cursor.ended())
            break;
        step(store);
    }
}

// A station line "John Smith 2" names desk 2; any other line keeps its words.
void splitDeskNumber(Station& station)
{
    LocalSettings& v = station.local;
    // Reset first, so that a name without a number does not keep the desk of an earlier reading.
    v.StationDeskNumber = 0;
    const QString third = GetNthWord(v.StationName, 3);
    if (CountWords(v.StationName) != 3 || !IsWholeNumber(third))
        return;
    qint16 desk = 0;
    // "John Smith 40000" passes as a whole number but not as a 16-bit one: the error is told, the
    // desk stays 0 and the name keeps all three words.
    if (const int error = readWholeNumber(third, desk)) {
        reportLocalLineProblem(station, error);
        return;
    }
    v.StationDeskNumber = desk;
    v.StationName = TrimBlanks(RemoveLastWord(v.StationName));
}

// The choice offered when the server drive cannot be used: false when the user goes
// to the settings form; quitting ends the program.
bool offerSettingsForUnreadyDrive(Station& station, const QString& drive)
{
    station.ServerDrive = QStringLiteral("NOT VALID");
    const int option = AskMultipleChoice(
        *station.env.dialogs,
        QStringLiteral("Windows is reporting that your designated fileserver drive, '") + drive +
            QStringLiteral("', is not presently accessible.   Do you wish to:|&Quit presently, and take steps to make "
                           "that drive available; or|&Go to the Settings Form, and from there specify a different "
                           "drive as server?"),
        nullptr, 2, QStringLiteral("Setup Problem"), false);
    // Anything but the second choice ends the program, whatever value a dismissed question gives.
    if (option != 2)
        station.env.ending->endProgram();
    if (station.showSettingsFormNoWait)
        station.showSettingsFormNoWait();
    return false;
}

// ---- The network settings -----------------------------------------------------------

// Reads lines 1 to 19 into the tables and values; false when any step failed.
bool readNetLines(Station& station, const SettingsLines& file, bool& found)
{
    // Values are stored straight into the station, so a failing line leaves the value read before,
    // mixed with the new ones around it.
    NetSettings& v = station.net;
    LineCursor cursor(file);
    // Starts from the completeness of the file, so a torn last line is reported even when all the
    // lines before it convert.
    bool ok = file.complete;
    const auto step = [&](const std::function<bool(const QString&)>& store) {
        QString line;
        // ok stands last on purpose. Placed first, one failure would short-circuit the rest, and
        // later lines would be neither consumed nor stored.
        ok = !cursor.read(line) && store(line) && ok;
    };
    const auto text = [](QString& value) {
        return [&value](const QString& line) {
            value = line;
            return true;
        };
    };
    const auto check = [](bool& value) { return [&value](const QString& line) { return !readCheck(line, value); }; };
    const auto whole = [](qint16& value) {
        return [&value](const QString& line) { return !readWholeNumber(line, value); };
    };

    step([&](const QString& line) {
        return FillStationList(station.stations, line, station.local.StationName, found);
    });
    step([&](const QString& line) { return FillTechList(station.techs, line); });
    step(text(v.BusinessAddress));
    step(text(v.BusinessCityState));
    step([&](const QString& line) {
        v.BusinessTelephone = line;
        // The first three characters after the blanks are removed; a number that begins with 212
        // gives "212".
        v.OwnAreaCode = TrimBlanks(line).left(3);
        return true;
    });
    step(text(v.BusinessTelephone2));
    step(text(v.AccountNumber));
    step([&](const QString& line) { return !readNumber(line, v.PartsTaxRate); });
    step([&](const QString& line) {
        // readNumber fills a double, while the labor rate is kept as a float, hence the step
        // through a local value.
        double rate = 0;
        if (readNumber(line, rate))
            return false;
        v.LaborTaxRate = float(rate);
        return true;
    });
    step(check(v.SourceSurveyOn));

    const std::function<bool(const QString&)> later[] = {
        [&](const QString& line) {
            // Cleared first, since the network settings can be read repeatedly and the codes would
            // pile up. The count is the commas plus one: "212, 315" has one comma and gives two
            // codes.
            v.Non1AreaCodes.clear();
            const int count = CountCommas(line) + 1;
            for (int i = 1; i <= count; ++i)
                v.Non1AreaCodes.append(PadToLength(GetCommaItem(line, i), 3));
            return true;
        },
        check(v.Departmentalize),
        whole(v.TenDigitDialing),
        check(v.AllowDivergentSalesTax),
        [&](const QString& line) {
            // No learning step chosen leaves the line empty: unrestricted.
            if (TrimBlanks(line).isEmpty()) {
                v.LearningStepLevel = 0;
                return true;
            }
            return !readWholeNumber(line, v.LearningStepLevel);
        },
        check(v.ImmediatePostActionReports),
        check(v.NoSalesFunction),
        [&](const QString& line) { return !readBoolean(line, v.DisableAutoSort); },
        whole(v.DefaultInvoiceAction),
    };
    for (const auto& store : later) {
        // Lines missing at the end leave ok as it is; only a line that is there and does not
        // convert makes a later step fail.
        if (cursor.ended())
            break;
        step(store);
    }
    return ok;
}

// The three checks are independent, so one reading can bring up to three messages. None of them
// changes the lists.
void reportDuplicateInitials(Station& station)
{
    if (!DuplicateStationInitials(station.stations).isEmpty())
        station.env.dialogs->tell(DuplicateStationInitialsMessage());
    if (!DuplicateTechInitials(station.techs).isEmpty())
        station.env.dialogs->tell(DuplicateTechInitialsMessage());
    if (!TechniciansNamedOffice(station.techs).isEmpty())
        station.env.dialogs->tell(TechnicianNamedOfficeMessage());
}

} // namespace

// Tests that the drive is mounted and its root can be read. An empty drive passes; whether the
// data folders are on it is checked later, by AreEssentialPathsThere.
bool IsServerDriveReady(const Station& station, const QString& drive)
{
    const QString root = mountedPath(station, drive);
    if (root.isEmpty())
        return false;
    const QFileInfo info(root);
    if (!info.isDir() || !info.isReadable())
        return false;
    QDir dir(root);
    dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return dir.exists() && dir.isReadable();
}

// Returns true when the name is blank and the user has been told. Unlike a missing line, which
// readInstallationIni treats as fatal, a blank one lets the program run on.
bool TellWhenNoBusinessNamed(Station& station)
{
    if (!TrimBlanks(station.ini.BusinessName).isEmpty())
        return false;
    station.env.dialogs->tell(QStringLiteral("The installation file '") + station.folders.InstallFolder +
                              QLatin1String(InstallationIniName) +
                              QStringLiteral("' names no business: its first line is the business name shown on "
                                             "every window and printout."));
    return true;
}

// True means that everything was found. False leaves the local values loaded but
// EssentialPathsFound off, either because the drive is not ready and the user goes to the settings
// form, or because an essential path is missing.
bool GetLocalValues(Station& station)
{
    // All three flags go off before anything can fail, so a reading that breaks off does not leave
    // the success of an earlier one standing.
    station.local.LocalValuesLoaded = false;
    station.net.NetValuesLoaded = false;
    station.EssentialPathsFound = false;

    readInstallationIni(station);
    FindLocalDataFolder(station);
    for (;;) {
        if (!folderExists(station.folders.LocalDataFolder))
            tellAndEnd(station, QStringLiteral("Unable to find the '") + station.folders.LocalDataFolder +
                                    QStringLiteral("' path, which the system expects as currently configured.  "
                                                   "Please adjust your installation to assure the needed folder "
                                                   "structure can be found."));
        if (fileExists(station.paths.LclSttngPath))
            break;
        const Answer answer = station.env.dialogs->message(
            QStringLiteral("Unable to find the needed '") + station.paths.LclSttngPath +
                QStringLiteral("' file.  Would you like to go to the Settings form to create one?"),
            Buttons::YesNoCancel);
        // Besides a No or Cancel, having no settings form to show ends the program, because the
        // loop could not get any further.
        if (answer != Answer::Yes || !station.showSettingsForm)
            station.env.ending->endProgram();
        station.showSettingsForm();
        // Looked up again because the form may just have created the file; the loop then repeats
        // both checks, and asks again if it is still missing.
        station.paths.LclSttngPath = findInFolder(station.folders.LocalDataFolder, QStringLiteral("LclSttng"));
    }

    readLocalSettings(station);
    // Set even when single lines failed, since those were told and kept their former values.
    station.local.LocalValuesLoaded = true;
    splitDeskNumber(station);

    // A copy, not a reference: offerSettingsForUnreadyDrive overwrites station.ServerDrive before
    // it builds its message, which has to name the drive that failed.
    const QString drive = station.ServerDrive;
    if (!IsServerDriveReady(station, drive))
        return offerSettingsForUnreadyDrive(station, drive);

    try {
        SetDataFolders(station);
        BuildDataFilePaths(station);
    } catch (const FileError& e) {
        tellAndEnd(station, QStringLiteral("Encountered Error # %1 while in the 'GetLocalValues' procedure.  Please "
                                           "consult Harnwick.")
                                .arg(e.number()));
    }
    if (!AreEssentialPathsThere(station))
        return false;
    station.EssentialPathsFound = true;
    return true;
}

// Needs the local values, because the station name from LclSttng is looked for in the list read
// here. When the file is missing nothing has been changed yet, so after the throw the station
// stands as before.
void GetNetValues(Station& station)
{
    const QString path = station.paths.NetSttngPath;
    if (!fileExists(path)) {
        const QString text = QStringLiteral("Your '") + path +
                             QStringLiteral("' file seems to be missing or inaccessible.  Please take steps to "
                                            "correct.");
        if (!station.catalogue.mainWindowUp())
            tellAndEnd(station, text);
        // Once the main window is up the server away a while fails this reading only:
        // the values read before stand.
        if (!station.catalogue.unattended())
            station.env.dialogs->tell(text);
        throw OpenFailure(err::FileNotFound, path, text);
    }

    bool found = false;
    // Stays false for a cut-short file, so the closing message is told although no line was
    // stored.
    bool ok = false;
    const SettingsLines file = readSettingsLines(station, path, NetLinesAlwaysThere);
    // A file cut off before its tenth line is one still being written (or torn): the
    // values held stand, and it says nothing about whether this station is listed.
    const bool cutShort = file.opened && file.lines.size() < NetLinesAlwaysThere;
    if (!cutShort) {
        ok = readNetLines(station, file, found);
        reportDuplicateInitials(station);
    }
    // The quick entries' client abbreviations and the manager password are files of
    // their own, read at every reading, also of a cut-short file: a password left
    // unread would let every protected operation pass unasked.
    LoadHvcAbbreviations(station);
    LoadManagerPassword(station);
    // Reached only when both loaders above came through. Either may throw FileError, and the flag
    // then keeps its earlier value.
    station.net.NetValuesLoaded = true;

    if (!cutShort && !found) {
        const QString& name = station.local.StationName;
        const Answer answer = station.env.dialogs->message(
            QStringLiteral("We have a small problem in terms of agreement between two items in your Settings form.  "
                           "The name you've specified for this station '(") +
                name +
                QStringLiteral(")' is not found in the List of StationNames.  Please, either change the local name to "
                               "one that is in the List, or add '") +
                name + QStringLiteral("' to the List."),
            Buttons::OkCancel, Icon::None, QStringLiteral("Local name not in list of names"));
        if (answer != Answer::Ok)
            station.env.ending->endProgram();
        if (station.showSettingsForm) {
            station.showSettingsForm();
            // The local values are read first, because the user may have changed the station name
            // instead of the list. The nested reading asks again as long as the two do not agree.
            GetLocalValues(station);
            GetNetValues(station);
        }
    }
    if (!ok)
        station.env.dialogs->tell(QStringLiteral("Encountered one or more errors while inputting your NetWide "
                                                 "settings.  Some values may not be as intended.  Check in your "
                                                 "Settings form."));
}

// ---- Writing ---------------------------------------------------------------------------

QString PrintedNumber(double value, bool singlePrecision)
{
    // Works on the absolute value, with the sign put in front at the end. A float of 0.07 shown
    // with 15 digits would read .0700000002980232, so single values are limited to 7.
    QString digits = QString::number(std::abs(value), 'g', singlePrecision ? 7 : 15).toUpper();
    // Drops the zero before the decimal point: 0.0825 is written as " .0825 " and -0.5 as "-.5 ".
    // A plain 0 has no point and stays " 0 ".
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits + QLatin1Char(' ');
}

// Gives " 1 " or " 0 ", which readCheck turns back into the same value.
QString PrintedCheck(bool on)
{
    return PrintedNumber(on ? 1 : 0);
}

namespace {

// The last line gets its line end too. Without it a reader of the network file would drop that
// line and call the file incomplete.
QByteArray joinLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += toCp1252(line) + "\r\n";
    return bytes;
}

// An empty list gives an empty text, which still takes up its line and keeps the following ones in
// position.
QString joinProperCase(const QStringList& entries)
{
    QStringList proper;
    for (const QString& entry : entries)
        proper.append(ProperCase(entry));
    return proper.join(QStringLiteral(", "));
}

} // namespace

// The station name comes separately, and v.StationName is not used, because splitDeskNumber may
// have taken the desk number off it. The constant lines fill the positions that readLocalSettings
// skips.
QByteArray LocalSettingsText(const QString& driveAsShown, const QString& stationName, const LocalSettings& v)
{
    const QString graphic = QStringLiteral("Graphic");
    return joinLines({
        driveAsShown,
        QStringLiteral("c:"),
        ProperCase(stationName),
        PrintedCheck(v.AutoCstmrDbaseSearch),
        PrintedCheck(v.FullAddressInsertions),
        PrintedCheck(v.ShowMiniMap),
        PrintedCheck(v.ShowRangeLines),
        PrintedCheck(v.WipAlertsHere),
        graphic,
        PrintedCheck(v.WipAlertSupervisor),
        v.ModemComPort,
        PrintedCheck(v.TechModeAtStartup),
        PrintedNumber(v.CallsheetDropDownLists),
        PrintedCheck(v.ShowMileageEstimates),
        graphic,
        PrintedCheck(v.CallsheetChimes),
        PrintedCheck(v.NightlyArchive),
        PrintedCheck(v.FullMonthInAppointments),
    });
}

// Replaces the file only; station.local stays as it is until the settings are read again. The
// replacing in one piece is what lets readLocalSettings accept a last line without a line end.
void WriteLocalSettings(Station& station, const QString& driveAsShown, const QString& stationName,
                        const LocalSettings& values)
{
    replaceFileAtomically(station, station.paths.LclSttngPath, LocalSettingsText(driveAsShown, stationName, values));
}

// Builds the 19 lines in the order readNetLines takes them. With no learning step chosen its line
// is left empty, which reads back as level 0.
QByteArray NetSettingsText(const NetSettingsEntries& entries, const NetSettings& v)
{
    return joinLines({
        joinProperCase(entries.stationNames),
        joinProperCase(entries.techEntries),
        v.BusinessAddress,
        v.BusinessCityState,
        v.BusinessTelephone,
        v.BusinessTelephone2,
        v.AccountNumber,
        PrintedNumber(v.PartsTaxRate),
        PrintedNumber(v.LaborTaxRate, true),
        PrintedCheck(v.SourceSurveyOn),
        entries.non1AreaCodes.join(QStringLiteral(", ")),
        PrintedCheck(v.Departmentalize),
        PrintedNumber(v.TenDigitDialing),
        PrintedCheck(v.AllowDivergentSalesTax),
        entries.learningStep ? PrintedNumber(*entries.learningStep) : QString(),
        PrintedCheck(v.ImmediatePostActionReports),
        PrintedCheck(v.NoSalesFunction),
        v.DisableAutoSort ? QStringLiteral("True") : QStringLiteral("False"),
        PrintedNumber(v.DefaultInvoiceAction),
    });
}

void WriteNetSettings(Station& station, const NetSettingsEntries& entries, const NetSettings& values)
{
    const QString& path = station.paths.NetSttngPath;
    replaceFileAtomically(station, path, NetSettingsText(entries, values));
    // Taken after the replacing, since that gives the file a new modification time; a stamp taken
    // earlier would belong to the former file.
    station.net.NetSttngStamp = QFileInfo(withForwardSlashes(path)).lastModified();
}

// Keeps the length and shows the last four characters: "123456789" becomes "*****6789". An account
// of four characters or fewer is starred completely, as those four would be all of it.
QString MaskedBankAccount(const QString& account)
{
    const QString trimmed = TrimBlanks(account);
    constexpr int shown = 4;
    if (trimmed.size() <= shown)
        return QString(trimmed.size(), QLatin1Char('*'));
    return QString(trimmed.size() - shown, QLatin1Char('*')) + trimmed.right(shown);
}

} // namespace wf
