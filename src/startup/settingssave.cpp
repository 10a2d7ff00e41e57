/*
 * Checks what the settings form holds, saves the local and network settings, and notices when the
 * network settings file changes on disk. The small checks return a result or an enum value, and
 * their companion functions turn that into the text for the user. SaveNetValues runs its refusals
 * first, then asks for the manager password, and only then writes the settings file, followed by
 * the invoice log when the number was edited. It needs the local settings loaded beforehand. The
 * time and size kept in station.net link saving with rereading: StampNetSettings records them and
 * RereadNetValuesWhenChanged compares against them.
 */
#include "startup/settingssave.h"

#include "core/fileio.h"
#include "files/stafftables.h"
#include "startup/techlogin.h"

#include "core/asking.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/passwordgate.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "startup/folders.h"
#include "files/jobrecord.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace wf {

namespace {

// The file number given to getRecord and putRecord while the invoice log is open. It has to agree
// with the number under which OpenInvoiceLogFile opens that file.
constexpr int InvLogNumber = 4;
// Both limits are inclusive: SaveNetValues accepts a list of exactly 10 stations or 30 technicians
// and refuses the next one.
constexpr int MaxStationEntries = 10;
constexpr int MaxTechEntries = 30;

const QString GoofedTitle = QStringLiteral("Oops, you goofed . . .");

// Whether a shared file the settings act on is there; a file out of reach is never taken
// for one that is not. With the main window up it is looked for as an open procedure looks
// (retried, then the user asked; OpenFailure when not tried again); before it (the settings
// form of a new installation) one look, and a file out of reach throws FileError with the
// look's error: that one operation fails, nothing ends.
bool settingsFileThere(Station& station, const QString& path, const QString& what)
{
    if (station.catalogue.mainWindowUp())
        return station.catalogue.lookForFile(path, what);
    return FileIsThere(path);
}

// Takes any FileError from a look, a read or a write during saving, so each save step can hand its
// failure here and then return its own failure result.
void tellWriteFailure(Station& station, const QString& path, const FileError& error)
{
    // A file the user was asked about, and chose not to try again, was told by that question.
    if (dynamic_cast<const OpenFailure*>(&error))
        return;
    // The word "further" matters: when the invoice log fails, the network settings have already
    // been written and stay written.
    station.env.dialogs->tell(QStringLiteral("Unable to write '") + path + QStringLiteral("': error # ") +
                                  QString::number(error.number()) + QStringLiteral(" (") + error.description() +
                                  QStringLiteral(").  Nothing further was saved, and your entries are still in the "
                                                 "Settings form."),
                              Icon::Exclamation);
}

// Text that is not a number counts as 0, the same as a typed 0. A caller that must tell the two
// apart has to test IsNumeric itself, as CheckTaxRate and CheckInvoiceNumber do.
double numericValue(const QString& text)
{
    return ConvertToNumber(text).value_or(0);
}

QString countedMessage(const QString& kind, qsizetype count, int limit)
{
    const QString max = QString::number(limit);
    return QStringLiteral("As presently configured, the system allocates memory space for no more than ") + max +
           QLatin1Char(' ') + kind + QStringLiteral(".  You presently have ") + QString::number(count) +
           QStringLiteral(" in your list.  For now, please reduce the quantity to ") + max +
           QStringLiteral(" or less.  If you need more spaces, consult Harnwick for a revision.");
}

// The invoice number's warning and its confirmation; true when the person insists
// on recording a number that does not follow the highest job.
bool confirmOutOfSequenceNumber(Station& station, const QString& typed, qint32 highest, QObject* owner)
{
    // The question and its two answers travel in one string, parted by "|", so rewording must keep
    // the bars and the order of the answers. The suggested number is worked out in 64 bits, so
    // adding 1 to the largest qint32 cannot overflow.
    const QString text =
        QStringLiteral("The InvoiceNumber that you've specified as NextToBeUsed, # '") + typed +
        QStringLiteral("', does not sequentially follow the most recent InvoiceNumber as found already existing in "
                       "the JobsCurrent file (# '") +
        QString::number(highest) +
        QStringLiteral("').  Perhaps someone created one or more new JobRecords while you had the Settings form open "
                       "(thereby using what you did have listed as the NextToBeUsed number), or perhaps something "
                       "otherwise anomolous has occurred.  At any rate, it is not likely appropriate to proceed with "
                       "recording of this number.  In particular, so that you may avoid creating jobs with duplicate "
                       "InvoiceNumbers, may we suggest that you return to the form and specify a more appropriate "
                       "NextToBeUsed number (such as '") +
        QString::number(qint64(highest) + 1) +
        QStringLiteral("', for example).|Okay|No, I want to proceed with recording of this out-of-sequence number, "
                       "as presently setup") +
        QString(15, QLatin1Char(' '));
    // Only the second answer, to proceed, leads on. Any other result counts as going back to the
    // form.
    if (AskMultipleChoice(*station.env.dialogs, text, owner, 0, QStringLiteral("WARNING!")) != 2)
        return false;
    // A second question has to be answered with Yes as well; No and Cancel both stop the save.
    return station.env.dialogs->message(
               QStringLiteral("This is not a situation where you should proceed unless you know precisely the "
                              "circumstances, and why you're proceeding where ordinarily it would be highly "
                              "inappropriate.  Are you sure you want to proceed with creation of this job, in spite of "
                              "having pulled an out-of-sequence, possibly duplicate invoice number?"),
               Buttons::YesNoCancel, Icon::None, QStringLiteral("PLEASE BE CERTAIN!"), 1) == Answer::Yes;
}

// Advice only: it returns nothing, and SaveNetValues goes on whatever the number looks like.
void warnAboutAreaCode(Station& station, const QString& telephone)
{
    const QString trimmed = TrimBlanks(telephone);
    // Fewer than eight characters, such as "5551234", are let through without a look at the first
    // three. With "Tel 555 1234" the first three are "Tel", which is not numeric, so the warning
    // appears.
    if (telephone.size() < 8 || IsNumeric(trimmed.left(3)))
        return;
    station.env.dialogs->tell(
        QStringLiteral("In checking the Telephone Number (voice) that you've entered (and are about to record), it "
                       "appears you might want to make a change.  Wrenfield allows up to two area codes on which the "
                       "1- prefix will not be added during auto-dial.  One is the area code in your Telephone Number "
                       "(voice) field (the other you enter explicitly in the space provided).  To deduce this first "
                       "code, Wrenfield simply looks at the first three digits provided.  In this case, it's finding "
                       "'") +
        trimmed.left(3) +
        QStringLiteral("', which doesn't seem to be a proper area code.  You might want to change whatever you've "
                       "entered to make a proper area code appear."));
}

// Stores the next invoice number as record 1 of the log, the same record and the same 32-bit
// layout that ReadNextInvoiceNumber reads. A change to one must be made in the other.
void writeInvoiceLog(Station& station, qint32 number)
{
    const QString& path = station.paths.InvLogPath;
    // Declared before the file is opened, so it is destroyed last: the log is already closed when
    // the section ends, on the normal path and after an exception alike.
    ExclusiveWriteSection section(station, path);
    Catalogue& files = station.catalogue;
    files.OpenInvoiceLogFile();
    // The catalogue's file is not closed by a destructor here, so a failing write has to close it
    // by hand before the exception goes on to the caller.
    try {
        RecordWriter record;
        record.int32(number);
        files.putRecord(InvLogNumber, 1, record.data());
    } catch (...) {
        files.CloseInvoiceLogFile();
        throw;
    }
    files.CloseInvoiceLogFile();
}

} // namespace

// Returns an empty list both for a file that could not be opened and for an empty file; only
// `opened` tells them apart. An empty path counts as not opened.
QStringList ReadSettingsFileLines(const QString& path, bool& opened)
{
    QFile file(withForwardSlashes(path));
    opened = !path.isEmpty() && openForReading(file);
    if (!opened)
        return {};
    QString text = fromCp1252(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A line end after the last line makes split add one empty piece, which is dropped:
    // "a\r\nb\r\n" gives "a" and "b". Only one piece goes, so a real blank line at the end is
    // kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Gives 0 when there is no invoice log, which is why SaveNetValues refuses to store a 0 as a real
// number. Errors in looking, opening or reading are passed on as exceptions, not turned into 0.
qint32 ReadNextInvoiceNumber(Station& station)
{
    if (!settingsFileThere(station, station.paths.InvLogPath, QStringLiteral("InvoiceLog file for input.")))
        return 0;
    Catalogue& files = station.catalogue;
    files.OpenInvoiceLogFile();
    qint32 number = 0;
    try {
        RecordReader record(files.getRecord(InvLogNumber, 1));
        number = record.int32();
    } catch (...) {
        files.CloseInvoiceLogFile();
        throw;
    }
    files.CloseInvoiceLogFile();
    return number;
}

// Reads only the last job record and takes its number as the highest, without searching the file.
// That holds as long as jobs are added at the end with rising numbers. No file or no records gives
// 0.
qint32 HighestJobInvoiceNumber(Station& station)
{
    if (!settingsFileThere(station, station.paths.WipFilePath, QStringLiteral("JobsCurrent file.")))
        return 0;
    Catalogue& files = station.catalogue;
    files.OpenJobsCurrentFile(false);
    qint32 highest = 0;
    try {
        const qint64 count = JobRecordCount(files);
        if (count >= 1)
            highest = ReadJobRecord(files, count).InvoiceNumber;
    } catch (...) {
        files.CloseJobsCurrentFile();
        throw;
    }
    files.CloseJobsCurrentFile();
    return highest;
}

// Accepts two words, or three when the third is a whole number: "John Smith" and "John Smith 2"
// pass, while "Smith, John" and "John Q Smith" do not. Every refusal tells the user why before
// returning false.
bool IsNameInCorrectFormat(DialogHost& dialogs, const QString& name, bool warnIfUsingFocusDesignate)
{
    if (name.contains(QLatin1Char(','))) {
        dialogs.tell(QStringLiteral("The expectation here is that you'll use first-then-last name (as in 'John "
                                    "Smith'), natural order, no commas.  Please try again."),
                     Icon::Information, GoofedTitle);
        return false;
    }
    const int words = CountWords(name);
    if (words == 2)
        return true;
    if (words == 3) {
        if (IsWholeNumber(GetNthWord(name, 3))) {
            // The advisory does not refuse the name; the function returns true with or without it.
            if (warnIfUsingFocusDesignate)
                dialogs.tell(
                    QStringLiteral("While you may, for the purpose of your own convenience in keeping track of the "
                                   "matter, indicate an office person's assigned area of dispatch focus here, please "
                                   "note that the designation here has no operational effect within Wrenfield.  To be "
                                   "operational, the focus designation needs to be appended as part of the "
                                   "StationName assignment within the 'Local Settings' section."),
                    Icon::Information, QStringLiteral("Advisory"));
            return true;
        }
        dialogs.tell(QStringLiteral("You are expected to enter just the first-then-last name (as in 'John Smith'), "
                                    "but may use a single digit thereafter to denote a focus area  (as in 'John Smith "
                                    "2')"),
                     Icon::Information, GoofedTitle);
        return false;
    }
    dialogs.tell(QStringLiteral("You must enter first-then-last name (as in 'John Smith')"), Icon::Information,
                 GoofedTitle);
    return false;
}

// The first letters of the first two words, so "Bob Smith 2 Pager7" gives "BS". A blank entry gets
// its position and a "B" instead, such as "3B", so several blank entries do not clash with each
// other.
QString EntryInitials(const QString& entry, int position)
{
    if (TrimBlanks(entry).isEmpty())
        return QString::number(position) + QLatin1Char('B');
    const QString second = GetNthWord(entry, 2);
    return PadToLength(entry.left(1) + second.left(1), 2);
}

// Each list is checked on its own, so a station and a technician may share initials. Case is
// ignored: "bob smith" and "Bill Sands" both give "BS" and clash. The station list comes first,
// and at most one message is shown.
bool HasDuplicateInitials(DialogHost& dialogs, const QStringList& stationNames, const QStringList& techEntries)
{
    const auto clashes = [](const QStringList& entries) {
        QStringList seen;
        for (int i = 0; i < entries.size(); ++i) {
            const QString initials = EntryInitials(entries[i], i).toUpper();
            if (seen.contains(initials))
                return true;
            seen.append(initials);
        }
        return false;
    };
    if (clashes(stationNames)) {
        dialogs.tell(DuplicateStationInitialsMessage());
        return true;
    }
    if (clashes(techEntries)) {
        dialogs.tell(DuplicateTechInitialsMessage());
        return true;
    }
    return false;
}

// The rate is a fraction: ".0775" is acceptable and "7.75" is AboveOne, while exactly 1 still
// passes. A blank or a lone "." is acceptable too and counts as 0, so a half-typed rate is not
// refused.
TaxRateCheck CheckTaxRate(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    if (!trimmed.isEmpty() && trimmed != QStringLiteral(".") && !IsNumeric(trimmed))
        return TaxRateCheck::NotNumeric;
    if (numericValue(trimmed) > 1)
        return TaxRateCheck::AboveOne;
    return TaxRateCheck::Acceptable;
}

QString TaxRateMessage(TaxRateCheck check)
{
    switch (check) {
    case TaxRateCheck::NotNumeric:
        return QStringLiteral("Please only include numeric values in this box, and not any other characters.");
    case TaxRateCheck::AboveOne:
        return QStringLiteral("Please use the fractional percentage that is the tax rate (i.e., if the rate were 7.75 "
                              "percent, you should enter '.0775')");
    case TaxRateCheck::Acceptable:
        break;
    }
    return {};
}

// The order of the tests decides the answer. 600000 is VeryLarge even when it is also below
// numberAtFocus, and text that is not numeric keeps the value 0, so it gets past both size tests
// to NotNumeric. With numberAtFocus at 1000, 1001 is Accepted, while 999 or a blank is Lowered.
InvoiceNumberCheck CheckInvoiceNumber(const QString& text, qint32 numberAtFocus)
{
    const bool numeric = IsNumeric(text);
    const double value = numeric ? numericValue(text) : 0;
    if (value > 999999)
        return InvoiceNumberCheck::TooLarge;
    if (value > 500000)
        return InvoiceNumberCheck::VeryLarge;
    if (!TrimBlanks(text).isEmpty() && !numeric)
        return InvoiceNumberCheck::NotNumeric;
    if (value >= numberAtFocus)
        return InvoiceNumberCheck::Accepted;
    return InvoiceNumberCheck::Lowered;
}

// Accepted gives an empty string, so a caller can tell from the text whether there is anything to
// show.
QString InvoiceNumberMessage(InvoiceNumberCheck check)
{
    switch (check) {
    case InvoiceNumberCheck::TooLarge:
        return QStringLiteral("Only values less than 999,999 are recognized here");
    case InvoiceNumberCheck::VeryLarge:
        return QStringLiteral("Please note the system does not allow for InvoiceNumbers having more than six digits "
                              "(meaning that with the number you've selected, a substantial portion of useable "
                              "numbers are already left behind).  Please consider whether you really want to start "
                              "with such a large number.");
    case InvoiceNumberCheck::NotNumeric:
        return QStringLiteral("Only numeric values are allowed here");
    case InvoiceNumberCheck::Lowered:
        return QStringLiteral("Normally you should not change the InvoiceNumber to a value less than a number under "
                              "which any previous job has already been created.  This could result in multiple jobs "
                              "being written under the same invoice number, and may temporarily degrade certain "
                              "aspects of program performance.");
    case InvoiceNumberCheck::Accepted:
        break;
    }
    return {};
}

// False covers both a refused save and a failed write; a failed write is told to the user here or
// by the earlier question. Exceptions other than FileError pass through.
bool WriteLocalValues(Station& station, const LocalFormValues& form)
{
    if (SaveRefusedInBackupView(station))
        return false;
    // A new installation may have no path for the local settings yet, and the write below needs
    // one.
    if (station.paths.LclSttngPath.isEmpty())
        FindLocalDataFolder(station);
    try {
        WriteLocalSettings(station, form.driveAsShown, form.stationName, form.values);
    } catch (const FileError& error) {
        tellWriteFailure(station, station.paths.LclSttngPath, error);
        return false;
    }
    return true;
}

QString NextInvoiceNumberZeroRefusal()
{
    return QStringLiteral("The next invoice number cannot be 0: the first job needs a number above 0.  Please type "
                          "the number the next job is to have (such as 1001) in the box for the next invoice number.");
}

// Nothing is written until every check has passed and the user has answered every question, so
// Refused always means the files are as they were. WriteFailed can come after the network settings
// were saved, when only the invoice log failed.
NetSaveResult SaveNetValues(Station& station, const NetFormValues& form, QObject* owner,
                            const std::function<void()>& checksPassed)
{
    DialogHost& dialogs = *station.env.dialogs;
    if (SaveRefusedInBackupView(station))
        return NetSaveResult::Refused;
    if (!station.local.LocalValuesLoaded) {
        dialogs.tell(QStringLiteral("You must create and save Local Settings, before attempting to save Network "
                                    "Values."));
        return NetSaveResult::Refused;
    }
    const NetSettingsEntries& entries = form.entries;
    if (HasDuplicateInitials(dialogs, entries.stationNames, entries.techEntries))
        return NetSaveResult::Refused;
    for (int i = 0; i < entries.techEntries.size(); ++i)
        if (IsOfficeInitials(EntryInitials(entries.techEntries[i], i))) {
            dialogs.tell(OfficeInitialsRefusal());
            return NetSaveResult::Refused;
        }
    if (entries.stationNames.size() > MaxStationEntries) {
        dialogs.tell(countedMessage(QStringLiteral("office/station names"), entries.stationNames.size(),
                                    MaxStationEntries));
        return NetSaveResult::Refused;
    }
    if (entries.techEntries.size() > MaxTechEntries) {
        dialogs.tell(countedMessage(QStringLiteral("technicians"), entries.techEntries.size(), MaxTechEntries));
        return NetSaveResult::Refused;
    }
    // A next number of 0 would be stored as if no number had been set, and the first
    // job would then be refused for want of one.
    if (form.invoiceNumberEdited && std::nearbyint(numericValue(form.invoiceNumberText)) < 1) {
        dialogs.tell(NextInvoiceNumberZeroRefusal());
        return NetSaveResult::Refused;
    }
    // The network settings are protected once they exist; the first ones of a new
    // installation are written before any password can have been set.
    // Settings out of reach are not taken for a new installation's missing ones.
    bool settingsExist = false;
    // An error here ends the save before the password step. Treating it as "no file" would let
    // existing settings be overwritten without the manager password.
    try {
        settingsExist = settingsFileThere(station, station.paths.NetSttngPath, QStringLiteral("NetSettings file."));
    } catch (const FileError& error) {
        tellWriteFailure(station, station.paths.NetSttngPath, error);
        return NetSaveResult::WriteFailed;
    }
    if (settingsExist && !AskManagerPassword(station, true))
        return NetSaveResult::Refused;
    warnAboutAreaCode(station, form.values.BusinessTelephone);
    // Runs after the password but before the invoice number question and the writes. The caller
    // must not take it as a sign of success, since Refused or WriteFailed can still follow.
    if (checksPassed)
        checksPassed();

    qint32 invoiceNumber = 0;
    if (form.invoiceNumberEdited) {
        invoiceNumber = qint32(std::nearbyint(numericValue(form.invoiceNumberText)));
        qint32 highest = 0;
        // The highest job is read now, not when the form was opened, because another station may
        // have created jobs in the meantime.
        try {
            highest = HighestJobInvoiceNumber(station);
        } catch (const FileError& error) {
            tellWriteFailure(station, station.paths.WipFilePath, error);
            return NetSaveResult::WriteFailed;
        }
        // With the highest job at 1000, 1001 is saved without a question, while 1000 or less needs
        // both confirmations. When there are no jobs, highest is 0 and nothing is asked.
        if (highest > 0 && numericValue(form.invoiceNumberText) <= highest &&
            !confirmOutOfSequenceNumber(station, form.invoiceNumberText, highest, owner))
            return NetSaveResult::Refused;
    }

    // The stamp is taken right after the write, so that the next RereadNetValuesWhenChanged does
    // not take this station's own save for a change made elsewhere.
    try {
        WriteNetSettings(station, entries, form.values);
        StampNetSettings(station);
    } catch (const FileError& error) {
        tellWriteFailure(station, station.paths.NetSttngPath, error);
        return NetSaveResult::WriteFailed;
    }
    // An unedited number is left alone. Writing it back could undo a number that another station
    // has moved on since the form was opened.
    if (form.invoiceNumberEdited) {
        try {
            writeInvoiceLog(station, invoiceNumber);
        } catch (const FileError& error) {
            tellWriteFailure(station, station.paths.InvLogPath, error);
            return NetSaveResult::WriteFailed;
        }
    }
    return NetSaveResult::Saved;
}

// Records time and size together, because the reread check compares both. Call it after the file
// is written; any earlier, it would record the old file.
void StampNetSettings(Station& station)
{
    const QFileInfo info(withForwardSlashes(station.paths.NetSttngPath));
    station.net.NetSttngStamp = info.lastModified();
    station.net.NetSttngSize = info.size();
}

bool RereadNetValuesWhenChanged(Station& station)
{
    // An empty path or a file that cannot be seen returns false and keeps the values and stamp in
    // memory, so a lost connection does not wipe the settings in use.
    QFileInfo info(withForwardSlashes(station.paths.NetSttngPath));
    info.refresh();
    if (station.paths.NetSttngPath.isEmpty() || !info.exists())
        return false;
    // Size is compared as well as time, so two saves within one tick of the file clock are still
    // noticed when their lengths differ.
    if (info.lastModified() == station.net.NetSttngStamp && info.size() == station.net.NetSttngSize)
        return false;
    // The stamp is taken before the reading. If the file changes again while it is read, the stamp
    // is already out of date and the next call reads it once more.
    station.net.NetSttngStamp = info.lastModified();
    station.net.NetSttngSize = info.size();
    // This has to be a copy: GetNetValues refills station.techs in place, and a reference would
    // compare the new list with itself.
    const TechList before = station.techs;
    GetNetValues(station);
    // The windows showing the technicians take another station's change of them as
    // they take this station's own save.
    const TechList& after = station.techs;
    const bool techniciansChanged = before.TechCount != after.TechCount || before.TechNames != after.TechNames
                                    || before.TechInitials != after.TechInitials
                                    || before.TechDeskNumbers != after.TechDeskNumbers;
    // The windows are told only when a technician's name, initials, desk number or the count
    // differs. A change elsewhere in the settings still returns true, so the caller learns of it
    // without this call.
    if (techniciansChanged && station.technicianValuesSaved)
        station.technicianValuesSaved();
    return true;
}

} // namespace wf
