/*
 * Fills call sheets from two outside sources: a home-warranty dispatch on the clipboard and a
 * dispatch export file. Both paths clean and reorder the incoming text, look the street up in the
 * station's street files and write the result box by box, on top of a quick-entry template where
 * another party pays. The clipboard path leaves its one sheet on screen marked as edited. The
 * import path saves each sheet through ShowLastCallsheetPage and reads CallsheetEdited afterwards
 * to learn whether it may go on. CallsheetsLoading is raised while boxes are written and lowered
 * around template insertion and saving.
 */
#include "callsheets/ui/dispatchinsert.h"

#include "callsheets/dispatches.h"
#include "callsheets/quickentries.h"
#include "callsheets/streetinsertion.h"
#include "callsheets/ui/callsheettyping.h"
#include "callsheets/ui/callsheetnavigation.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/quickentryinsert.h"
#include "shell/ui/textbox.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/filechooser.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/datepicker.h"
#include "files/streets.h"
#include "jobs/unitdb.h"
#include "platform/dialogs.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>

#include <optional>

namespace wf {

namespace {

// Ends each note of an import, so that notes added one after another stay on separate lines.
const QString DispatchNotesEnd = QStringLiteral("\r\n");

// The clipboard's text with its lines ending in CR LF, whatever the program that put it
// there used; empty when the clipboard holds no text.
QString clipboardDispatchText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return QString();
    QString text = data->text();
    // The order matters: CR LF pairs must shrink to LF first, or the next step would turn each
    // pair into two line ends. "a\r\nb\rc" becomes "a\nb\rc", then "a\nb\nc", and at last
    // "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Box numbers as used here: 0 to 4 hold the customer's name, address, city line and two
// telephones, 5 to 9 the same for the location, 10 the appliance type, 11 the brand or unit link,
// 12 the appointment and 13 the symptoms. The index is not checked.
void setBox(frmCallSheet& w, int index, const QString& text)
{
    w.txtBox[index]->setText(text);
}

QString boxText(const frmCallSheet& w, int index)
{
    return w.txtBox[index]->text();
}

// The templates of QCEFile, or nothing (told) when the file cannot be read.
std::optional<std::vector<QuickEntryRecord>> readTemplatesForDispatch(Station& station)
{
    // An empty list still counts as read, so the caller can tell a file without templates from one
    // that failed, for which the user has already been told.
    try {
        return ReadQuickEntryTemplates(station);
    } catch (const FileError& e) {
        TellQuickEntriesUnreadable(*station.env.dialogs, e);
        return std::nullopt;
    }
}

// Whether the template that Alt with `number` inserts is on file; told when it is not.
bool hasDispatchTemplate(Station& station, int number)
{
    // When this comes back set, the missing-template message is held back, since an unreadable
    // file does not show that the template is absent. The answer is false either way.
    bool unreadable = false;
    if (ReadQuickEntryOfDigit(station, number, unreadable))
        return true;
    if (!unreadable)
        station.env.dialogs->tell(NoDispatchTemplateText(number));
    return false;
}

// ---- The import ----------------------------------------------------------------------

struct ImportRun {
    // What the dispatches of one import share. All but the street files are references, so the
    // windows and the opened unit database must outlive the run.
    CallsheetWindowSet& windows;
    Station& station;
    DialogHost& dialogs;
    UnitInfoDatabase& units;
    StationStreetFiles streets;

    ImportRun(CallsheetWindowSet& w, UnitInfoDatabase& db)
        : windows(w), station(w.station()), dialogs(*w.station().env.dialogs), units(db), streets(w.station())
    {
    }

    // The window the next dispatch goes into: the one in use, when it shows no sheet
    // yet; nothing (told) otherwise, so no sheet of the file is ever written over.
    frmCallSheet* freeWindow()
    {
        // Only the active window is considered, and it needs both sheet number 0 and a blank box
        // 0. Each save must therefore bring up an empty page before the next dispatch can go in.
        frmCallSheet* w = windows.activeWindow();
        if (w && windows.GetCallsheetNumberOfWindow(w->number()) == 0 && TrimBlanks(boxText(*w, 0)).isEmpty())
            return w;
        dialogs.tell(QStringLiteral("There is no free Callsheet to insert the next dispatch into; the import stops "
                                    "here."));
        return nullptr;
    }

    // Inserts one dispatch and saves it as a new sheet; false when the import must stop.
    bool insert(const DispatchExportLine& line)
    {
        frmCallSheet* w = freeWindow();
        if (!w)
            return false;
        const auto f = [&line](int n) -> const QString& { return line.field(n); };
        CallsheetPageState& page = windows.page;
        // Each return below must leave this flag lowered; that is why it is dropped before the
        // template insertion, which can end the method early.
        page.CallsheetsLoading = true;

        // "Smith" and "Ann" give "SMITH, ANN"; a blank second field adds no comma.
        QString name = TrimBlanks(f(12)).toUpper();
        if (!TrimBlanks(f(13)).isEmpty())
            name = name + QStringLiteral(", ") + TrimBlanks(f(13)).toUpper();

        // Five characters drop a ZIP extension, so "12345-6789" is looked up as "12345".
        const QString zip = TrimBlanks(f(18)).left(5);
        const QString street = GetTextAfterFirstBlank(f(14)).toUpper();
        const StreetCityAndGrid found = FindStreetCityAndGrid(streets, street, zip, windows.actions.ZoneForZip);
        QString address;
        QString cityLine;
        // A grid text means the street was found, and the city and zone then come from the street
        // files. Otherwise the file's own address, city and state are used, with the first word of
        // field 27 in brackets as the right-hand part; only the left part is put in capitals.
        if (!found.GridText.isEmpty()) {
            address = JoinUnitAddress(f(14), f(15), found.GridText);
            cityLine = TrimBlanks(found.CityName + QLatin1Char(' ') + zip) + found.ZoneSuffix;
        } else {
            address = TrimBlanks(f(14)).toUpper();
            if (!TrimBlanks(f(15)).isEmpty())
                address += QStringLiteral(", ") + TrimBlanks(f(15)).toUpper();
            cityLine = JoinKeepingRight((TrimBlanks(f(16)) + QStringLiteral(", ") + TrimBlanks(f(17)) +
                                        QLatin1Char(' ') + zip).toUpper(),
                                       QLatin1Char('[') + GetFirstWord(f(27)) + QLatin1Char(']'), 38);
        }

        QString payment = TrimBlanks(f(11));
        if (payment.compare(QLatin1String("Credit"), Qt::CaseInsensitive) == 0)
            payment = QStringLiteral("CreditCard");
        const QString tel1 = FormatTelephoneDashes(TrimBlanks(f(19)));
        const QString tel2 = FormatTelephoneDashes(TrimBlanks(f(20)));
        const QString reference = DispatchReferencePrefix + line.dispatchNumber();

        const DispatchCoverage coverage = CoverageOf(line, *station.env.clock);
        // The payer decides the layout. A paying consumer is the customer, in boxes 0 to 4. For
        // warranty and contract work the template supplies the customer, and the consumer moves to
        // the location block, boxes 5 to 9.
        if (coverage == DispatchCoverage::ConsumerPaid) {
            setBox(*w, 0, name);
            setBox(*w, 1, address);
            setBox(*w, 2, cityLine);
            setBox(*w, 3, tel1);
            setBox(*w, 4, tel2);
            setBox(*w, 5, DispatchedByPrefix + line.dispatchNumber());
            if (!payment.isEmpty() && payment.compare(QLatin1String("N/A"), Qt::CaseInsensitive) != 0)
                setBox(*w, 6, QStringLiteral("Customer will pay via ") + payment);
        } else {
            const bool contract = coverage == DispatchCoverage::Contract;
            // The template is inserted with the flag lowered, and the flag goes up again for the
            // writes that follow. A refused insertion stops the whole import; sheets saved before
            // it remain.
            page.CallsheetsLoading = false;
            if (!InsertQuickEntry(windows, contract ? ContractTemplateNumber : InWarrantyTemplateNumber))
                return false;
            page.CallsheetsLoading = true;
            // Only the part of the template's name before a double blank is kept, which makes room
            // for the dispatch reference on the right. The limits passed are 50 for the name boxes
            // and 38 for the city lines.
            setBox(*w, 0, JoinKeepingRight(GetTextBeforeDoubleBlank(boxText(*w, 0)), reference, 50));
            if (contract) {
                setBox(*w, 2, JoinKeepingRight(boxText(*w, 2), QStringLiteral("Exp ") + TrimBlanks(f(9)), 38));
                setBox(*w, 5, JoinKeepingRight(name, QStringLiteral("Cntrct# ") + TrimBlanks(f(8)), 50));
            } else {
                setBox(*w, 5, name);
            }
            setBox(*w, 6, address);
            setBox(*w, 7, cityLine);
            setBox(*w, 8, tel1);
            setBox(*w, 9, tel2);
        }

        const QString type = ApplianceTypeAbbreviation(f(4));
        setBox(*w, 10, type);
        setBox(*w, 11, TrimBlanks(f(2)).toUpper());
        // A date that cannot be read leaves box 12 untouched.
        const QDate day = ParseDateText(TrimBlanks(f(23)), *station.env.clock);
        if (day.isValid())
            setBox(*w, 12, (PickedDateText(day, false, *station.env.clock) + QLatin1Char(' ') +
                            TimeFrameFromAmPm(f(24))).toUpper());
        setBox(*w, 13, TrimBlanks(f(30)).toUpper());

        QString notes;
        const QString model = TrimBlanks(f(3));
        const QString serial = TrimBlanks(f(33));
        // A unit is recorded only when type, brand, model and serial are all present. If one is
        // missing but the model is known, a note asks for confirmation instead; without a model
        // neither happens.
        if (!type.isEmpty() && !TrimBlanks(f(2)).isEmpty() && !model.isEmpty() && !serial.isEmpty()) {
            try {
                const AddedUnit unit = units.AddUnitInfoEntry(0, type, TrimBlanks(f(2)), model, serial, QString(),
                                                              QString(), TrimBlanks(f(5)));
                // The link replaces the brand written to box 11 above. With an empty link, or
                // after a failure, the brand stays and the sheet is still completed.
                if (!unit.uisLink.isEmpty())
                    setBox(*w, 11, unit.uisLink);
            } catch (const std::exception& e) {
                dialogs.tell(QStringLiteral("The unit of dispatch # ") + line.dispatchNumber() +
                             QStringLiteral(" could not be recorded in the UnitInfo Database: ") +
                             QString::fromUtf8(e.what()));
            }
        } else if (!model.isEmpty()) {
            notes = QStringLiteral("Please cnfrm Mdl ") + model + QStringLiteral(", PrchsDt ") + TrimBlanks(f(5)) +
                    QStringLiteral(", obtain Serial") + DispatchNotesEnd;
        }
        if (!TrimBlanks(f(6)).isEmpty())
            notes += QStringLiteral("This is under Recall # ") + TrimBlanks(f(6)) + DispatchNotesEnd;
        if (!TrimBlanks(f(7)).isEmpty())
            notes += QStringLiteral("Use Authorization # ") + TrimBlanks(f(7)) + DispatchNotesEnd;
        if (!TrimBlanks(f(21)).isEmpty())
            notes += TrimBlanks(f(21)) + DispatchNotesEnd;
        if (!TrimBlanks(f(29)).isEmpty())
            notes += TrimBlanks(f(29)) + DispatchNotesEnd;
        w->strMoreInfo = ImportedMoreInfo(notes, f(22));
        w->cmdMoreInfo->setText(QStringLiteral("Yes"));

        page.CallsheetsLoading = false;
        // Must be set before the call below, which saves the sheet. The same flag is then the
        // result: cleared means saved, still set means the import has to stop.
        page.CallsheetEdited = true;
        ShowLastCallsheetPage(windows);
        // A save that failed leaves the sheet on screen with its edits: stop there.
        return !page.CallsheetEdited;
    }
};

// The lines of the chosen file, read through its open number; false (told) on a failure.
bool readChosenLines(Station& station, int number, const QString& path, QStringList& lines)
{
    Catalogue& files = station.catalogue;
    // The file number is closed on success and on failure alike, so the caller must not use it
    // again. After a failure the list may hold the lines read so far, and the caller drops it.
    try {
        while (!files.atEnd(number))
            lines << files.lineInput(number);
        files.close(number);
        return true;
    } catch (const FileError& e) {
        files.close(number);
        station.env.dialogs->tell(QStringLiteral("The file ") + path + QStringLiteral(" could not be read: ") +
                                  e.description());
        return false;
    }
}

void renameImportedFile(DialogHost& dialogs, const QString& path)
{
    if (dialogs.message(QStringLiteral("Will now change the extension on ") + path +
                            QStringLiteral(" to '.imp', to indicate it's been contents have successfully been "
                                           "imported"),
                        Buttons::OkCancel, Icon::None, QStringLiteral("Importing done")) != Answer::Ok)
        return;
    // The wanted name and the free one differ when an earlier import took the first. QFile::rename
    // does not overwrite an existing file, so a target taken in the meantime ends in the failure
    // message.
    const QString wanted = ImportedFileName(path);
    const QString target = FreeImportedFileName(path);
    if (!QFile::rename(path, target)) {
        dialogs.tell(QStringLiteral("Unable to rename ") + path + QStringLiteral(" to ") + target +
                     QStringLiteral(".  Please rename it yourself, so that it is not imported again."));
        return;
    }
    if (target != wanted)
        dialogs.tell(wanted + QStringLiteral(" already exists from an earlier import, so the file was renamed to ") +
                     target + QStringLiteral(" instead."));
}

} // namespace

void InsertFromEmail(CallsheetWindowSet& windows)
{
    Station& station = windows.station();
    DialogHost& dialogs = *station.env.dialogs;
    const QString text = clipboardDispatchText();
    // The checks on text, layout and template all come before InsertQuickEntry, so each can return
    // with the sheet unchanged.
    if (!IsHomeWarrantyDispatch(text)) {
        dialogs.tell(NoInsertableDispatchText);
        return;
    }
    const QString problem = HomeWarrantyLayoutProblem(text);
    if (!problem.isEmpty()) {
        dialogs.tell(QStringLiteral("The dispatch in the Windows clipboard cannot be read: ") + problem +
                     QStringLiteral(".  Nothing was inserted."));
        return;
    }
    const QString fee = ReadHomeWarrantyFee(text, dialogs);
    const auto templates = readTemplatesForDispatch(station);
    if (!templates)
        return;
    // Zero stands for no match, so it must not reach InsertQuickEntry.
    const qint64 number = FindDispatchTemplate(*templates, HomeWarrantyTemplatePrefix);
    if (number == 0) {
        dialogs.tell(NoHomeWarrantyTemplateText);
        return;
    }
    if (!InsertQuickEntry(windows, int(number)))
        return;
    // Fetched after the insertion, so the boxes are written in the window that is active by then.
    frmCallSheet* w = windows.activeWindow();
    if (!w)
        return;

    const HomeWarrantyDispatch dispatch = ReadHomeWarrantyDispatch(text, dialogs);
    CallsheetPageState& page = windows.page;
    page.CallsheetsLoading = true;
    // The dispatch id is added to the template's customer name, while boxes 5 to 9 are
    // overwritten.
    setBox(*w, 0, TrimBlanks(boxText(*w, 0)) + QLatin1Char(' ') + dispatch.dispatchId);
    setBox(*w, 5, HomeWarrantyLocationName(dispatch.homeowner, fee));
    setBox(*w, 6, dispatch.address);
    setBox(*w, 7, dispatch.cityLine);
    setBox(*w, 8, dispatch.telephone1);
    setBox(*w, 9, dispatch.telephone2);

    // The ZIP is read back from the box just filled, and without one the street lookup is skipped.
    // For "120 Main St" the street sought is "MAIN ST"; a match rewrites box 6 with its grid and
    // leaves the city line alone.
    const QString zip = GetZipFromCityLine(boxText(*w, 7));
    if (!zip.isEmpty()) {
        StationStreetFiles streets(station);
        const QString address = TrimBlanks(boxText(*w, 6));
        const QString street = GetTextAfterFirstBlank(address).toUpper();
        const StreetCityAndGrid found = FindStreetCityAndGrid(streets, street, zip, windows.actions.ZoneForZip);
        if (!found.CityName.isEmpty())
            setBox(*w, 6, StreetAddressWithGrid(GetFirstWord(address), GetTextAfterFirstBlank(address),
                                                GetTextInBrackets(found.GridText)));
    }
    // Items are appended in turn, so several appliances share boxes 10, 11 and 13 in the same
    // order.
    for (const HomeWarrantyItem& item : dispatch.items) {
        AppendUpperCaseEntry(*w->txtBox[10], item.type);
        AppendUpperCaseEntry(*w->txtBox[11], item.brand);
        AppendUpperCaseEntry(*w->txtBox[13], item.symptoms);
    }
    page.CallsheetsLoading = false;
    // Nothing is saved here; the flag marks the sheet as having edits still to be saved.
    page.CallsheetEdited = true;
}

void frmCallSheet::InsertFromEmail()
{
    // The qualifier is needed: inside the member, the plain name would find the member itself,
    // which takes no argument.
    wf::InsertFromEmail(windows_);
}

void ImportDispatchFile(CallsheetWindowSet& windows)
{
    Station& station = windows.station();
    DialogHost& dialogs = *station.env.dialogs;
    const QString local = station.folders.LocalDataFolder;
    const int number = station.catalogue.FreeFile();
    QString chosen;
    bool append = false;
    if (!ChooseAndOpenFile(station, local + DispatchLocationFileName, local + QStringLiteral("Dispatch.txt"),
                           DispatchFileFilter, false, number, chosen, append, 1))
        return;
    QStringList texts;
    if (!readChosenLines(station, number, chosen, texts))
        return;

    // Once the database is open, each way out of this function has to close it.
    UnitInfoDatabase units(station);
    if (!units.OpenUnitInfoDatabase()) {
        dialogs.tell(UnitDatabaseUnavailableText);
        return;
    }
    // Saves pending edits before the numbers on file are collected and before the first dispatch
    // needs an empty page. If the edits are still there, the save failed and nothing is imported.
    ShowLastCallsheetPage(windows);
    if (windows.page.CallsheetEdited) {
        units.CloseUnitInfoDatabase();
        return;
    }

    const std::vector<DispatchExportLine> lines = ReadDispatchExport(texts, chosen);
    QSet<QString> onFile = DispatchNumbersOnFile(station);
    const DispatchCount count = CountDispatches(lines, onFile, *station.env.clock);
    if (!count.problems.isEmpty())
        dialogs.tell(QStringLiteral("These lines of the file cannot be read and are passed over:\r\n") +
                     count.problems.join(QStringLiteral("\r\n")));
    if (!count.alreadyOnFile.isEmpty())
        dialogs.tell(AlreadyOnFileText(count.alreadyOnFile));
    // The "no dispatches" message appears only when neither message above has already explained
    // the empty result.
    if (count.newDispatches == 0) {
        if (count.problems.isEmpty() && count.alreadyOnFile.isEmpty())
            dialogs.message(QStringLiteral("No dispatches were found in this file"), Buttons::Ok, Icon::Information,
                            QStringLiteral("SORRY"));
        units.CloseUnitInfoDatabase();
        return;
    }
    // Checked before the first sheet, and only for the kinds of work the file contains, so that a
    // missing template does not stop the import halfway.
    if ((count.needsInWarranty && !hasDispatchTemplate(station, InWarrantyTemplateNumber)) ||
        (count.needsContract && !hasDispatchTemplate(station, ContractTemplateNumber))) {
        units.CloseUnitInfoDatabase();
        return;
    }

    ImportRun run(windows, units);
    if (dialogs.message(InsertionReadyText(count), Buttons::OkCancel, Icon::None,
                        QStringLiteral("INSERTION READY")) != Answer::Ok) {
        units.CloseUnitInfoDatabase();
        return;
    }

    bool finished = true;
    for (const DispatchExportLine& line : lines) {
        if (!line.problem.isEmpty() || !line.isDispatch() || onFile.contains(line.dispatchNumber().toUpper()))
            continue;
        if (!run.insert(line)) {
            finished = false;
            break;
        }
        // Adding each saved number makes a repeat within the same file pass as already on file:
        // after "A12", a later "a12" is skipped, as both are compared in capitals.
        onFile.insert(line.dispatchNumber().toUpper());
    }
    units.CloseUnitInfoDatabase();
    // An import that stopped early keeps the file's name, since some of its dispatches have not
    // been inserted.
    if (finished)
        renameImportedFile(dialogs, chosen);
}

} // namespace wf
