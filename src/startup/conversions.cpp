/*
 * Recognises data files kept in an older record layout and rewrites them in the present one. The
 * layout is judged from a file's length and first bytes. CheckScheduleListFormat judges both
 * schedule files and passes on to the conversion only when both are old or empty and the user
 * agrees. A conversion closes the file, locks it, saves a copy, builds the new content in memory
 * and only then replaces the file. The two schedule files are put back together on a file error
 * and the program ends; the quick entries file stands alone, and its failure is told and returns.
 */
#include "startup/conversions.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/progress.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace wf {

namespace {

const QString UpgradeAlertTitle = QStringLiteral("-----UPGRADE ALERT-----");
const QString TwoLines = QStringLiteral("\r\n\r\n");

// How many bytes of a schedule file the layout test looks at: two old records, or
// one present record and a half.
constexpr int ScheduleHeadLength = 2 * oldformat::ScheduleRecordLength;

// True when no byte in [from, to) of the record is a control character: the texts
// of a record never hold one, the binary numbers of the other layout nearly always
// do where they fall on those texts.
bool isTextOnly(const QByteArray& record, int from, int to)
{
    // The caller must keep the range within the record; nothing here checks it.
    for (int i = from; i < to; ++i) {
        // The cast matters where char is signed: bytes from 0x80 up, such as accented letters,
        // would be negative and be taken for control characters.
        if (static_cast<unsigned char>(record.at(i)) < 0x20)
            return false;
    }
    return true;
}

// The first one or two 60-byte records have text where the old layout has its texts.
bool readsAsOldRecords(const QByteArray& head)
{
    // A head of 60 to 119 bytes gives one record to look at, 120 or more give two; below 60 there
    // is no evidence and the answer is no.
    const int records = std::min<int>(2, int(head.size() / oldformat::ScheduleRecordLength));
    if (records == 0)
        return false;
    for (int r = 0; r < records; ++r) {
        const int start = r * oldformat::ScheduleRecordLength;
        // Skips the first 4 bytes of each record, the binary invoice number, which may rightly
        // hold control bytes; bytes 4 to 59 must all be text.
        if (!isTextOnly(head, start + 4, start + oldformat::ScheduleRecordLength))
            return false;
    }
    return true;
}

// The first 96-byte record has text in its texts and small numbers in its zone,
// department and job count. Read over an old file those numbers fall on the next
// record's invoice number and name, which give values of 8192 and more.
bool readsAsPresentRecord(const QByteArray& head)
{
    if (head.size() < SchdListEntry::Length)
        return false;
    // Offset of the three 16-bit numbers, bytes 61 to 66, which follow the texts in bytes 4 to 60.
    constexpr int countsAt = 61;
    if (!isTextOnly(head, 4, countsAt))
        return false;
    RecordReader reader(head.left(SchdListEntry::Length));
    reader.seek(countsAt);
    for (int i = 0; i < 3; ++i) {
        // Accepts -999 to 999. Text read as a number lands far outside: two blanks are 0x2020,
        // which is 8224.
        if (std::abs(int(reader.int16())) >= 1000)
            return false;
    }
    return true;
}

// The first bytes of an open schedule file, read as its first two records in one
// call (what lies past the end of the file is left off).
QByteArray scheduleHead(const Catalogue& files, int number)
{
    QByteArray head;
    for (BlockScan scan(files, number, 1, 2); scan.next();)
        head.append(scan.record());
    // Cut to the file's own length so that a file of one old record yields at most 60 bytes, and
    // the tests never judge bytes the file does not hold.
    return head.left(int(std::min<qint64>(ScheduleHeadLength, files.lengthOf(number))));
}

// Copies a shared file to its saved copy, never over an existing one; returns what
// was copied.
QByteArray saveCopy(const QString& from, const QString& to)
{
    // An existing copy may be the only one left of the old data, so this stops the conversion with
    // an error before anything is read or written.
    if (fileExists(to))
        throw FileError(err::FileAlreadyExists, to);
    QByteArray bytes = readWholeFile(from);
    writeFileAtomically(to, bytes);
    return bytes;
}

// Tries the removal once and does not report a failure; a file that cannot be removed stays where
// it is.
void removeFile(const QString& path)
{
    QFile::remove(resolveCaseInsensitive(path));
}

// The new content of a converted file: each whole old record converted in turn.
// `progress`, when given, hears the whole percent done before each record.
template <typename Convert>
QByteArray convertRecords(const QByteArray& old, int oldLength, const QString& targetPath,
                          const ConversionStep& step, Convert convert,
                          const std::function<void(int)>& progress = {})
{
    // Whole records only: bytes after the last full one are left out of the result. With a count
    // of 0 the loop does not start, so the percent is never divided by 0.
    const qint64 count = old.size() / oldLength;
    QByteArray converted;
    // No percent is -1, so the first one worked out is reported even when it is 0.
    int shown = -1;
    for (qint64 i = 1; i <= count; ++i) {
        if (progress) {
            const int percent = int(i * 100 / count);
            // Reports only when the whole percent changes: of 250 records, numbers 1 and 2 both
            // give 0 and are told once, number 3 gives 1.
            if (percent != shown) {
                progress(percent);
                shown = percent;
            }
        }
        // Called with the record's number counted from 1. If it throws, the content built so far
        // is lost and the target is untouched, since the callers replace the file only after this
        // returns.
        if (step)
            step(targetPath, i);
        // Record 3 of a 60-byte layout starts at byte 120.
        converted += convert(old.mid((i - 1) * oldLength, oldLength));
    }
    return converted;
}

QString failureText(const FileError& error)
{
    return QStringLiteral("Error ") + QString::number(error.number()) + QStringLiteral(" (") + error.description() +
           QStringLiteral(") while working on '") + error.fileName() + QStringLiteral("'.");
}

// Callers lean on this not returning: there is no return after most calls, and coming back from a
// function so marked is undefined behaviour.
[[noreturn]] void endProgram(Station& station)
{
    station.env.ending->endProgram();
}

// A shared file being converted: where it is, what it held and whether the
// converted content has replaced it yet.
struct ConvertedFile {
    QString path;
    QString savedCopy;
    // The whole old content, kept in memory so that putting back does not depend on reading the
    // saved copy.
    QByteArray original;
    // True only for a copy made by this run; an older one found in its place must not be deleted.
    bool copied = false;
    bool replaced = false;
};

// Puts back every file already replaced and removes the saved copies made; false
// when something could not be put back (the saved copies are then kept).
bool putBack(std::vector<ConvertedFile>& files)
{
    // A failure is remembered but does not stop the loop, so one file that cannot be written does
    // not keep the other from being put back.
    bool allBack = true;
    for (ConvertedFile& file : files) {
        // A file whose replacement was never reached or did not succeed needs no restoring.
        if (!file.replaced)
            continue;
        try {
            writeFileAtomically(file.path, file.original);
            file.replaced = false;
        } catch (const FileError&) {
            allBack = false;
        }
    }
    // The copies go only when both files hold their old content again. Removing them also clears
    // the way for a later try, which refuses to start over an existing copy.
    if (allBack) {
        for (const ConvertedFile& file : files) {
            if (file.copied)
                removeFile(file.savedCopy);
        }
    }
    return allBack;
}

void showScheduleConversionDone(Station& station, const QString& savedList, const QString& savedArchive)
{
    DialogHost& dialogs = *station.env.dialogs;
    dialogs.tell(QStringLiteral("Should you need to restore them for any reason, your two old-style ScheduleList files "
                                "have been saved at:") +
                     TwoLines + savedList + QStringLiteral("\r\n") + savedArchive + TwoLines +
                     QStringLiteral("Simply bear in mind these old format files will work only in Wrenfield Versions "
                                    "3.8 and earlier; the new format (just created) works in 3.9 and above."),
                 Icon::None, QStringLiteral("Conversion completed successfully"));
    dialogs.tell(QStringLiteral("NOW, YOU MUST BE CERTAIN ALL OTHER STATIONS IN YOUR NETWORK ARE IMMEDIATELY UPDATED "
                                "TO VERSION 3.9 OR ABOVE!") +
                     TwoLines +
                     QStringLiteral("You must also be certain no one runs from an older version with this newly "
                                    "converted data, for if any did, they'd likely corrupt your new ScheduleList "
                                    "files."),
                 Icon::None, QStringLiteral("-----REMAINING TASK-----"));
}

// Asks three times, and any answer but OK, OK and Yes ends the program. It has to come before the
// files are closed, copied or locked, so that backing out leaves everything as it was.
void confirmScheduleConversion(Station& station)
{
    DialogHost& dialogs = *station.env.dialogs;
    const QString caution =
        QStringLiteral("It is imperative that you presently shut down all other instances of Wrenfield that are running "
                       "in your network.  They are, presumably, configured for the old format of ScheduleList, and if "
                       "any were to save data in that format after the conversion, would corrupt the new file.") +
        TwoLines +
        QStringLiteral("Please note also: it will be imperative afterwards that each other computer in your network be "
                       "updated to this new version before being allowed to run again.") +
        TwoLines + QStringLiteral("IF YOU ARE NOT READY TO COMMENCE SUCH A PROCESS AT THIS TIME, DO NOT PROCEED!");
    if (dialogs.message(caution, Buttons::OkCancel, Icon::None,
                        QStringLiteral("CAUTION: DO NOT PROCEED UNTIL READING THIS!")) != Answer::Ok)
        endProgram(station);
    if (dialogs.message(QStringLiteral("Please, either cancel now, or verify immediately that Wrenfield is turned off "
                                       "at all other computers."),
                        Buttons::OkCancel, Icon::None, QStringLiteral("SECOND CAUTIONARY")) != Answer::Ok)
        endProgram(station);
    if (dialogs.message(QStringLiteral("Okay to proceed?"), Buttons::YesNo, Icon::None,
                        QStringLiteral("Final confirmation?")) != Answer::Yes)
        endProgram(station);
}

} // namespace

// Joins the two old fields into one: "503" and "555-1234" become "503-555-1234". An area code that
// is not numeric is dropped, and the number stands alone without a leading hyphen.
QString MergeOldTelephone(const QString& areaCode, const QString& number)
{
    const auto withoutBlanks = [](QString text) { return text.remove(QLatin1Char(' ')); };
    const QString digits = withoutBlanks(number);
    if (IsNumeric(areaCode))
        return withoutBlanks(areaCode) + QLatin1Char('-') + digits;
    return digits;
}

// Reads the fields one after another, so the order of the calls is the old layout itself; moving
// or dropping one shifts all that follow.
SchdListEntry ConvertOldScheduleRecord(const QByteArray& oldRecord)
{
    RecordReader reader(oldRecord);
    SchdListEntry entry;
    entry.InvoiceNumber = reader.int32();
    entry.Name = reader.fixedText(SchdListEntry::NameWidth);
    // Read into variables first: C++ does not fix the order in which arguments are evaluated, so
    // two reads inside the call could swap area code and number.
    const QString areaCode = reader.fixedText(3);
    const QString number = reader.fixedText(8);
    entry.Telephone = MergeOldTelephone(areaCode, number);
    entry.City = reader.fixedText(SchdListEntry::CityWidth);
    entry.AppointmentText = reader.fixedText(SchdListEntry::AppointmentWidth);
    entry.Tech = reader.fixedText(SchdListEntry::TechWidth);
    entry.DefiniteOrTentative = reader.fixedText(1);
    entry.GridPage = reader.fixedText(SchdListEntry::GridPageWidth);
    entry.GridColumn = reader.fixedText(SchdListEntry::GridColumnWidth);
    entry.GridRow = reader.fixedText(SchdListEntry::GridRowWidth);
    entry.Status = reader.fixedText(1);
    // The old layout has no fields for these, so they get fixed values: no zone, no department,
    // one job, and blanks as filler.
    entry.Zone = 0;
    entry.Department = 0;
    entry.JobCount = 1;
    entry.Spare = QByteArray(SchdListEntry::SpareWidth, ' ');
    return entry;
}

QByteArray ConvertOldQuickEntryRecord(const QByteArray& oldRecord)
{
    // A short record would put the added fields too far forward, so it is refused instead of being
    // padded.
    if (oldRecord.size() < oldformat::QuickEntryRecordLength)
        throw FileError(err::InputPastEndOfFile);
    constexpr int identifierWidth = 12;
    constexpr int tailWidth = 167;
    RecordWriter writer;
    // The old record is kept byte for byte at the front and the new fields follow it empty: two
    // blank identifiers, a zero flag, two zero amounts and a blank tail.
    writer.bytes(oldRecord.left(oldformat::QuickEntryRecordLength))
        .fixedText(QString(), identifierWidth)
        .fixedText(QString(), identifierWidth)
        .int16(0)
        .currency(Currency{})
        .currency(Currency{})
        .fixedText(QString(), tailWidth);
    return writer.data();
}

ScheduleFileFormat ClassifyScheduleFile(qint64 length, const QByteArray& head)
{
    if (length == 0)
        return ScheduleFileFormat::Empty;
    // Length alone settles most cases: 192 bytes fit only 96-byte records, 180 only 60-byte ones,
    // and 480 fit both, as 5 present or 8 old records.
    const bool fitsPresent = length % SchdListEntry::Length == 0;
    const bool fitsOld = length % oldformat::ScheduleRecordLength == 0;
    // When both fit, the content decides. Old needs both signs, text where the old layout has it
    // and a first record that fails as a present one; in any doubt the file counts as present and
    // is not converted.
    if (fitsPresent && fitsOld)
        return readsAsOldRecords(head) && !readsAsPresentRecord(head) ? ScheduleFileFormat::Old
                                                                       : ScheduleFileFormat::Present;
    if (fitsPresent)
        return ScheduleFileFormat::Present;
    // A length that fits only old records is not enough: without text in the right places the file
    // is Unknown, and so is one that fits neither length.
    if (fitsOld && readsAsOldRecords(head))
        return ScheduleFileFormat::Old;
    return ScheduleFileFormat::Unknown;
}

bool QuickEntriesLookOld(qint64 length, const QByteArray& head)
{
    // Where a present record keeps its substitute flag and rates, binary numbers that
    // nearly always hold a control byte, an old file holds its second record's name.
    constexpr int numbersAt = 327;
    // Covers 18 bytes from 327 on: a 16-bit flag and two 8-byte amounts, 2 + 8 + 8, as
    // ConvertOldQuickEntryRecord writes them after its two identifiers.
    constexpr int numbersEnd = 345;
    if (head.size() >= numbersEnd)
        return isTextOnly(head, numbersAt, numbersEnd);
    // The head is too short to show those numbers, so only the length is left to judge by; an
    // empty file leaves no remainder and is not called old.
    return length % QuickEntryRecordLength != 0;
}

void CheckScheduleListFormat(Station& station, const ConversionStep& step)
{
    if (station.DemoMode)
        return;
    Catalogue& files = station.catalogue;
    files.OpenScheduleListFile(false);
    files.OpenScheduleListAuxiliaryFiles();
    ScheduleFileFormat list = ScheduleFileFormat::Unknown;
    ScheduleFileFormat archive = ScheduleFileFormat::Unknown;
    // Covers the reading of lengths and heads, so that an error there closes both files before it
    // goes on to the caller.
    try {
        list = ClassifyScheduleFile(files.lengthOf(schdlist::SchdList), scheduleHead(files, schdlist::SchdList));
        archive = ClassifyScheduleFile(files.lengthOf(schdlist::SchdListArc),
                                       scheduleHead(files, schdlist::SchdListArc));
    } catch (const FileError&) {
        files.CloseScheduleListFile();
        files.CloseScheduleListAuxiliaryFiles();
        throw;
    }
    // Closed before any question is asked, as the judgement is already made and the boxes may
    // stand open for long.
    files.CloseScheduleListFile();
    files.CloseScheduleListAuxiliaryFiles();

    // An empty file fits either layout, so it never stands in the way: old beside empty is
    // converted, present beside empty is accepted.
    const auto present = [](ScheduleFileFormat f) {
        return f == ScheduleFileFormat::Empty || f == ScheduleFileFormat::Present;
    };
    const auto old = [](ScheduleFileFormat f) {
        return f == ScheduleFileFormat::Empty || f == ScheduleFileFormat::Old;
    };
    DialogHost& dialogs = *station.env.dialogs;
    // Tested before the old case, because two empty files pass both tests and need no conversion.
    if (present(list) && present(archive))
        return;
    if (old(list) && old(archive)) {
        const Answer answer = dialogs.message(
            QStringLiteral("This version of Wrenfield uses a new format for the ScheduleList file (as compared to all "
                           "pre Ver 3.9 editions).  The format was changed to allow added data as connected to each "
                           "appointment.  Wrenfield has detected files in the old format.  These will need to be "
                           "converted to the new format if they are to be useable in this version.  Would you consent "
                           "to allowing Wrenfield to do that for you now?"),
            Buttons::YesNoCancel, Icon::None, UpgradeAlertTitle);
        // No and Cancel are treated alike: both lead to the message below and the end of the
        // program.
        if (answer == Answer::Yes) {
            ConvertScheduleListFiles(station, step);
            return;
        }
        dialogs.tell(QStringLiteral("Cannot properly run your system without the conversion.  You must either re-load "
                                    "an earlier version, or allow the file conversion process to take place."));
        endProgram(station);
    }
    // Reached by an unknown layout or by one old file beside a present one. Nothing is converted,
    // and after the message the caller goes on.
    dialogs.tell(QStringLiteral("While checking to see if you need conversion to a new format, Wrenfield detected what "
                                "appears to be some corruption in your SchdeuleList files.  Please consult Harnwick."));
}

void ConvertScheduleListFiles(Station& station, const ConversionStep& step)
{
    DialogHost& dialogs = *station.env.dialogs;
    const QString savedList = station.folders.LocalDataFolder + QStringLiteral("SchdList.old");
    const QString savedArchive = station.folders.LocalDataFolder + QStringLiteral("SchdArc.old");
    // Only the list's copy is looked for here. A leftover archive copy is met later by saveCopy,
    // whose error undoes the run: the list's new copy is removed, the leftover one stays.
    if (fileExists(savedList)) {
        dialogs.tell(QStringLiteral("It appears you've run this SchdList/Conversion process once already.  It should "
                                    "not be run again.  Please consult Harnwick for immediate assistance."),
                     Icon::Exclamation, QStringLiteral("Conversion Failure!"));
        endProgram(station);
    }
    confirmScheduleConversion(station);

    ProgressGauge* gauge = station.env.progress;
    if (gauge)
        gauge->show(QStringLiteral("Converting SchduleList Files to New Format"));

    Catalogue& files = station.catalogue;
    // This station's own handles are closed before the write sections are taken on the same files.
    files.CloseScheduleListFile();
    files.CloseScheduleListAuxiliaryFiles();

    // The order counts: list first, archive second, matching the sections by index and the gauge
    // test on the second file.
    std::vector<ConvertedFile> converted{{station.paths.SchdListPath, savedList, {}, false, false},
                                         {station.paths.SchdListArcPath, savedArchive, {}, false, false}};
    // Both files stay locked from the copies to the last replacement, and while a
    // failed conversion is put back.
    std::optional<ExclusiveWriteSection> sections[2];
    try {
        sections[0].emplace(station, station.paths.SchdListPath);
        sections[1].emplace(station, station.paths.SchdListArcPath);
        // Both files are copied before either is replaced, so a copy that fails leaves both
        // originals untouched.
        for (ConvertedFile& file : converted) {
            file.original = saveCopy(file.path, file.savedCopy);
            file.copied = true;
        }
        const auto toPresent = [](const QByteArray& old) { return ConvertOldScheduleRecord(old).toRecord(); };
        for (std::size_t f = 0; f < converted.size(); ++f) {
            ConvertedFile& file = converted[f];
            std::function<void(int)> progress;
            // The gauge moves only with the archive's records; the list is converted without it.
            if (f == 1 && gauge)
                progress = [gauge](int percent) { gauge->setValue(percent); };
            const QByteArray content = convertRecords(file.original, oldformat::ScheduleRecordLength, file.path,
                                                      step, toPresent, progress);
            sections[f]->replaceWith(content);
            // Marked only once the replacement has returned, so putBack restores just the files
            // that really changed.
            file.replaced = true;
        }
    } catch (const FileError& error) {
        const bool allBack = putBack(converted);
        if (gauge)
            gauge->hide();
        QString text = QStringLiteral("The conversion of your ScheduleList files could not be completed.  ") +
                       failureText(error) + TwoLines;
        // Says where the saved copies are only when something was not put back, as otherwise they
        // have been removed.
        if (allBack)
            text += QStringLiteral("Your ScheduleList files have been left as they were before the conversion.");
        else
            text += QStringLiteral("Your ScheduleList files could not all be put back.  The old files are saved "
                                   "at:") +
                    TwoLines + savedList + QStringLiteral("\r\n") + savedArchive;
        text += TwoLines + QStringLiteral("Wrenfield cannot run on the old format and will now end.");
        dialogs.tell(text, Icon::Critical, QStringLiteral("Conversion Failure!"));
        endProgram(station);
    }
    if (gauge)
        gauge->hide();
    showScheduleConversionDone(station, savedList, savedArchive);
}

void ConvertQuickEntriesFile(Station& station, const ConversionStep& step)
{
    DialogHost& dialogs = *station.env.dialogs;
    const QString saved = station.folders.LocalDataFolder + QStringLiteral("qcefile.old");
    // A repeated call is harmless to the file: it is told and left, unlike the schedule
    // conversion, which ends the program here.
    if (fileExists(saved)) {
        dialogs.tell(QStringLiteral("It looks like you've already done a conversion.  If wanting to do it again, you "
                                    "should remove (or move to a different place) the file '") +
                     saved + QStringLiteral(".'"));
        return;
    }
    station.catalogue.CloseQuickEntriesFile();

    const QString path = station.paths.QCEFilePath;
    // Declared outside the try so that the handler can tell a copy made by this run from one that
    // was there before.
    bool copied = false;
    try {
        ExclusiveWriteSection section(station, path);
        const QByteArray old = saveCopy(path, saved);
        copied = true;
        // The last thing that can fail: up to here the shared file is only read, which is why the
        // handler has nothing to restore.
        section.replaceWith(
            convertRecords(old, oldformat::QuickEntryRecordLength, path, step, ConvertOldQuickEntryRecord));
    } catch (const FileError& error) {
        // Without this the leftover copy would make the next try stop at the check above, as
        // though the conversion had been done.
        if (copied)
            removeFile(saved);
        dialogs.tell(QStringLiteral("The conversion of your QuickEntries file could not be completed.  ") +
                         failureText(error) + TwoLines +
                         QStringLiteral("Your QuickEntries file has been left as it was before the conversion."),
                     Icon::Critical, QStringLiteral("Conversion Failure!"));
        return;
    }
    dialogs.tell(QStringLiteral("Your old QuickEntries file has been saved as '") + saved + QStringLiteral(".'"));
    dialogs.tell(QStringLiteral("BE CERTAIN ALL OTHER STATIONS IN YOUR NETWORK ARE UPDATED WITH THIS CURRENT VERSION "
                                "OF WRENFIELD!  If any were to use the QuickEntries file with an old version, it could "
                                "not properly read the new file."),
                 Icon::None, QStringLiteral("-----WARNING-----"));
}

} // namespace wf
