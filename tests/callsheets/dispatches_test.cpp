/*
 * Checks the two ways a dispatch becomes a call sheet: Alt-I fills the current sheet from an
 * e-mail on the clipboard, and Shift-Ctrl-I reads an export file and adds a sheet for each new
 * dispatch. Both run through a call sheet window over files written for the test. Dialogs are
 * answered from a script, which must be queued before the key is pressed. The e-mail tests look at
 * the window's boxes, while the import tests read back the call sheet file and the unit database.
 * The last test calls the helper functions directly.
 */
#include "callsheet_fixture.h"
#include "quickentry_fixture.h"

#include "callsheets/dispatches.h"
#include "core/dates.h"
#include "core/folders.h"
#include "core/format.h"
#include "files/streets.h"
#include "customers/streets_fixture.h"
#include "jobs/unitdb.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>

#include <map>
#include <vector>

namespace wf {
namespace {

using test::CallsheetStation;
using test::makeCity;
using test::makeStreet;
using test::TestStation;

// The records follow each other with no header or separator, so the file's length is the sum of
// its records.
template <typename Record>
QByteArray dispatchTestBytes(const std::vector<Record>& records)
{
    QByteArray bytes;
    for (const Record& r : records)
        bytes += r.toBytes();
    return bytes;
}

// Call sheet windows over a small area (ELM ST in zip 00110 of Brambleden), with two
// sheets of this desk on file and the templates given.
class DispatchWindow : public ::testing::Test {
protected:
    // The order matters: the street files must exist before the catalogue opens them, and the
    // template and call sheet files before install() brings up the window.
    void open(const QList<QByteArray>& templates)
    {
        ts.writeFile("install/TEST.str",
                     dispatchTestBytes(std::vector<StreetRecord>{makeStreet("ELM ST", "00110", "BD", "101", "A", "1")}));
        ts.writeFile("install/TEST.cty",
                     dispatchTestBytes(std::vector<CityRecord>{makeCity("BD", "BRAMBLEDEN, WF")}));
        ts.writeFile("install/TEST.blk", QByteArray());
        Station& s = ts.station();
        s.MapSetCode = QStringLiteral("TEST");
        // Must follow the change of MapSetCode, because "TEST" is the base name of the street,
        // city and block files written above.
        BuildDataFilePaths(s);
        s.catalogue.OpenStreetListFiles();
        QByteArray qce;
        for (const QByteArray& t : templates)
            qce += t;
        test::writeQceFile(ts, qce);
        test::writeCallsheetFile(ts, test::namedSheets(2));
        cs.install();
        // Sheets 1 and 2 are on file, so 3 is the first free one; w() and box() use it by default.
        cs.use(3);
    }

    frmCallSheet& w(int k = 3) { return cs.w(k); }
    QString box(int i, int k = 3) { return w(k).txtBox[i]->text(); }
    test::ScriptedDialogHost& dialogs() { return ts.dialogs; }

    TestStation ts;
    CallsheetStation cs{ts};
};

// ---- The e-mailed dispatch -----------------------------------------------------------

// A dispatch as the company's e-mail gives it, its lines joined by `lineEnd`; `drop`
// leaves out every line that begins with it.
QString homeWarrantyText(const QString& lineEnd = QStringLiteral("\r\n"), const QString& drop = QString())
{
    // The layout is uneven on purpose: spaces before some colons, several blanks inside the name,
    // a remark after it, two ways of writing a telephone number, and lines before and after that
    // belong to no field.
    QStringList lines{
        QStringLiteral("From: dispatch desk <dispatch@example.invalid>"),
        QStringLiteral("Subject: New service request from American Home Shield, please confirm"),
        QStringLiteral("Contractor copy - keep for your records"),
        QStringLiteral("Dispatch ID   : 4471-0093"),
        QStringLiteral("Service Fee : 75.00 (collect at the door)"),
        QStringLiteral("Customer :"),
        QStringLiteral("JOHN   SMITH (HOMEOWNER)"),
        QStringLiteral("(555) 123-4567"),
        QStringLiteral("555-987-6543"),
        QStringLiteral("Property Address :"),
        QStringLiteral("120 ELM ST"),
        QStringLiteral("BRAMBLEDEN, WF 00110"),
        QStringLiteral("Dispatch Date : 04/14/2026"),
        QStringLiteral("Item 1 : Washer"),
        QStringLiteral("Brand: Whirlpool "),
        QStringLiteral("Symptoms    : not draining"),
        QStringLiteral("Item 2 : Dryer"),
        QStringLiteral("Brand: Bosch"),
        QStringLiteral("Symptoms    : no heat"),
        QStringLiteral("Thank you"),
    };
    // Compares only the beginning of a line, so "Brand" removes the lines of both items.
    if (!drop.isEmpty())
        lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(drop); }),
                    lines.end());
    // The last line gets a line end as well.
    return lines.join(lineEnd) + lineEnd;
}

QByteArray homeWarrantyTemplate(const char* name)
{
    // The four lines are name, street, city and telephone, and land in boxes 0 to 3 of the sheet.
    return test::templateBytes({QString::fromLatin1(name), QStringLiteral("PO BOX 8800"),
                                QStringLiteral("MEMPHIS, TN 38101"), QStringLiteral("800-555-0100")});
}

TEST_F(DispatchWindow, AltIFillsTheSheetFromTheClipboardWithTheFirstCompanyTemplate)
{
    // The matching template is the second one, so the search has to pass over the first. The third
    // begins with the same name and must not be taken in its place.
    open({test::namedTemplate("ZED'S RENTALS"), homeWarrantyTemplate("AMERICAN HOME SHIELD"),
          test::namedTemplate("AMERICAN HOME SHIELD WEST")});
    // Lines ending in a line feed alone, as programs here put them on the clipboard.
    QGuiApplication::clipboard()->setText(homeWarrantyText(QStringLiteral("\n")));
    cs.press(Qt::Key_I, Qt::AltModifier);

    EXPECT_EQ(dialogs().transcript().size(), 0) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
    // The dispatch number is added to the name that came from the template.
    EXPECT_EQ(box(0), QStringLiteral("AMERICAN HOME SHIELD 4471-0093"));
    EXPECT_EQ(box(1), QStringLiteral("PO BOX 8800"));
    EXPECT_EQ(box(3), QStringLiteral("800-555-0100"));
    const QString location = box(5);
    // The homeowner stands at the left and the fee at the right of a field of exactly 50
    // characters, with blanks between them.
    EXPECT_EQ(location.size(), 50);
    EXPECT_TRUE(location.startsWith(QStringLiteral("SMITH, JOHN "))) << location.toStdString();
    EXPECT_TRUE(location.endsWith(QStringLiteral(" 75.00 DEDUCTIBLE"))) << location.toStdString();
    // The reference in brackets is made from the street record's page 101, letter A and number 1.
    EXPECT_EQ(box(6), QStringLiteral("120 ELM ST [101A1]"));
    EXPECT_EQ(box(7), QStringLiteral("BRAMBLEDEN, WF 00110"));
    EXPECT_EQ(box(8), QStringLiteral("555-123-4567"));
    EXPECT_EQ(box(9), QStringLiteral("555-987-6543"));
    EXPECT_EQ(box(10), QStringLiteral("WASHER/DRYER"));
    // Values of several items are put in capitals and joined by a slash in the order of the
    // e-mail, so the first type, make and symptom belong together.
    EXPECT_EQ(box(11), QStringLiteral("WHIRLPOOL/BOSCH"));
    EXPECT_EQ(box(13), QStringLiteral("NOT DRAINING/NO HEAT"));
    EXPECT_TRUE(cs.set->page.CallsheetEdited);
    // A sheet that was not the current one keeps its contents.
    EXPECT_EQ(box(0, 1), QStringLiteral("SHEET 1"));
}

// What reaches the user, and what of the sheet changes, for clipboards that cannot be
// inserted whole.
TEST_F(DispatchWindow, AltIReportsWhatItCannotReadAndChangesNothingWhenItStops)
{
    // The messages are listed in the order they appear. The clipboard is a function because the
    // rows share one clipboard, which may be set only when the row's turn comes.
    struct Case {
        const char* name;
        std::function<void()> clipboard;
        QList<QByteArray> templates;
        QStringList messages;
        bool inserted;
        const char* location;  // how the location name ends
    };
    const QList<QByteArray> company{homeWarrantyTemplate("AMERICAN HOME SHIELD")};
    auto setText = [](const QString& text) { return [text] { QGuiApplication::clipboard()->setText(text); }; };
    // A missing fee, customer or brand is reported and the rest is still inserted. A missing
    // dispatch date, text of another company or a missing template stops the insertion before the
    // sheet is touched.
    const std::vector<Case> cases{
        {"no text", [] { QGuiApplication::clipboard()->clear(); }, company, {NoInsertableDispatchText}, false, ""},
        {"another company", setText(QStringLiteral("Dispatch from Other Warranty Co\r\nItem 1 : Washer\r\n")),
         company, {NoInsertableDispatchText}, false, ""},
        {"no template", setText(homeWarrantyText()), {test::namedTemplate("AMERICAN WIDGETS")},
         {NoHomeWarrantyTemplateText}, false, ""},
        {"no fee line", setText(homeWarrantyText(QStringLiteral("\r\n"), QStringLiteral("Service Fee"))), company,
         {QStringLiteral("Failed to locate Service Fee :")}, true, "SMITH, JOHN"},
        // Looked up three times for the homeowner and once for each of the two items:
        // told at every lookup.
        {"no brand, no customer",
         setText(homeWarrantyText(QStringLiteral("\r\n"), QStringLiteral("Brand")).replace(QStringLiteral("Customer :"),
                                                                                         QStringLiteral("Client"))),
         company,
         {QStringLiteral("Failed to locate Customer :"), QStringLiteral("Failed to locate Customer :"),
          QStringLiteral("Failed to locate Customer :"), QStringLiteral("Failed to locate Brand"),
          QStringLiteral("Failed to locate Brand")},
         true, "75.00 DEDUCTIBLE"},
        {"no dispatch date", setText(homeWarrantyText(QStringLiteral("\r\n"), QStringLiteral("Dispatch Date"))),
         company, {QStringLiteral("cannot be read: there is no \"Dispatch Date\" line")}, false, ""},
    };
    open(company);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeQceFile(ts, c.templates.join());
        // Loading the page again brings in the new templates and drops what the row before left in
        // sheet 3. Without it a refused row would still show the earlier insertion.
        cs.set->LoadCallsheetPage(false);
        cs.use(3);
        // Must come before the answers are queued; it also makes the transcript count only this
        // row's messages.
        dialogs().clear();
        c.clipboard();
        for (const QString& m : c.messages)
            dialogs().answer(Answer::Ok, m);
        cs.press(Qt::Key_I, Qt::AltModifier);
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(dialogs().transcript().size(), c.messages.size()) << dialogs().texts().join('\n').toStdString();
        // Box 0 is filled from the template, so it tells whether the insertion took place at all.
        EXPECT_EQ(!box(0).isEmpty(), c.inserted);
        EXPECT_TRUE(box(5).endsWith(QString::fromLatin1(c.location))) << box(5).toStdString();
        EXPECT_EQ(cs.set->page.CallsheetEdited, c.inserted);
    }
}

TEST_F(DispatchWindow, AltIOnAnotherDesksSheetIsRefusedAndLeavesItAlone)
{
    QList<CallsheetRecord> sheets = test::namedSheets(2);
    sheets.append(test::namedSheet(QStringLiteral("BOB'S CALL"), 2));
    open({homeWarrantyTemplate("AMERICAN HOME SHIELD")});
    // open() has already written two sheets and shown them. The file is written again with a third
    // sheet that belongs to another desk, and the page must be reloaded to show it.
    test::writeCallsheetFile(ts, sheets);
    cs.set->LoadCallsheetPage(false);
    cs.use(3);
    QGuiApplication::clipboard()->setText(homeWarrantyText());
    dialogs().answer(Answer::Ok, QStringLiteral("QuickEntry can only be inserted"));
    cs.press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(box(0), QStringLiteral("BOB'S CALL"));
    EXPECT_TRUE(box(5).isEmpty());
    // The refusal must not mark the page as edited either.
    EXPECT_FALSE(cs.set->page.CallsheetEdited);
}

TEST_F(DispatchWindow, AltIStopsWhenTheTemplateInsertionIsCancelled)
{
    open({homeWarrantyTemplate("AMERICAN HOME SHIELD")});
    // Text already in box 0 conflicts with the template's name, which brings up the question
    // answered below.
    cs.type(3, 0, QStringLiteral("ACME"));
    QGuiApplication::clipboard()->setText(homeWarrantyText());
    // The third option cancels. The e-mail's own values are filled in after the template, so boxes
    // 5 and 10 stay empty and no further message appears.
    dialogs().answerOption(3, QStringLiteral("potential conflict"));
    cs.press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(dialogs().transcript().size(), 1) << dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(box(0), QStringLiteral("ACME"));
    EXPECT_TRUE(box(5).isEmpty());
    EXPECT_TRUE(box(10).isEmpty());
}

// ---- The dispatch export file ----------------------------------------------------------

// One export line: the fields given by number, every other one empty, all quoted.
QString exportLine(const std::map<int, QString>& fields, int count = DispatchFieldCount)
{
    QStringList parts;
    // Fields are numbered from 1, as in the tests' maps. A number above count is left out, which
    // is how a short line is made.
    for (int n = 1; n <= count; ++n) {
        const auto it = fields.find(n);
        parts << (it == fields.end() ? QString() : it->second);
    }
    // For fields 1 = A and 3 = B with a count of 3 this gives "A","","B". Quotes inside a value
    // are not doubled.
    return QLatin1Char('"') + parts.join(QStringLiteral("\",\"")) + QLatin1Char('"');
}

QString usDate(const QDate& d)
{
    // Month and day always have two digits, so 1 April 2026 gives 04/01/2026 whatever the system's
    // locale.
    return QStringLiteral("%1/%2/%3").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.year());
}

class DispatchImport : public DispatchWindow {
protected:
    void SetUp() override
    {
        // The paying clients are the templates of Alt-3 (contract) and Alt-4 (in
        // warranty), whatever their names.
        open({test::namedTemplate("ZED'S RENTALS"), test::namedTemplate("ACME PARTS"),
              test::templateBytes({QStringLiteral("CLAIMS CONTRACT DESK"), QStringLiteral("PO BOX 77"),
                                   QStringLiteral("ATLANTA, GA 30301")}),
              test::templateBytes({QStringLiteral("CLAIMS WARRANTY DESK"), QStringLiteral("PO BOX 1"),
                                   QStringLiteral("DALLAS, TX 75201")})});
        // The dot in the folder's name matters: a change of extension that searched the whole path
        // for a dot could cut the folder instead of the file name.
        folder = ts.root() + QStringLiteral("/exports.2026");
        QDir().mkpath(folder);
    }

    // Dates in the tests are counted from the station's clock, so that ages such as 364 days hold
    // on whatever day they run.
    QDate today() const { return ts.clock.today(); }

    QString writeExport(const QString& name, const QStringList& lines)
    {
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        // A fatal assertion cannot be used in a function that returns a value, so this one only
        // records the failure.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        return path;
    }

    void pressImport()
    {
        // The import is finished when this returns. An answer still pending then means that an
        // expected dialog did not appear.
        cs.press(Qt::Key_I, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(dialogs().pending(), 0) << dialogs().texts().join('\n').toStdString();
    }

    // Reads the sheet from the file, not from the window, so it shows what was stored.
    CallsheetRecord sheet(int n) { return test::readSlot(ts.station(), n); }
    int sheetCount()
    {
        return CountCallsheetSlots(QFileInfo(ts.station().paths.CllShtFlPath).size());
    }

    QString folder;
};

TEST_F(DispatchImport, ShiftCtrlIMakesASheetPerDispatchWithItsUnitAndRenamesTheFile)
{
    const QString dispatched = usDate(today().addDays(-3));
    const QString path = writeExport(
        QStringLiteral("sb.txt"),
        {
            // In warranty by its purchase date 364 days ago, whatever field 10 says;
            // an apartment on a street of the list; a unit with a make holding a quote.
            exportLine({{1, "D1001"}, {2, "O'Keefe"}, {3, "WTW5000"}, {4, "DISHWASHER, BUILT-IN"},
                        {5, usDate(today().addDays(-364))}, {10, "Consumer"}, {12, "Smith"}, {13, "John"},
                        {14, "120 Elm St"}, {15, "APT 4"}, {16, "Brambleden"}, {17, "WF"}, {18, "00110-1234"},
                        {19, "5551234567"}, {20, "5559876543"}, {22, dispatched}, {23, usDate(today().addDays(2))},
                        {24, "All Day"}, {30, "not draining"}, {33, "SER-1"}}),
            // 365 days old: paid by the consumer; a street not in the list; a washer and
            // dryer pair; a model without a serial; a recall.
            exportLine({{1, "D1002"}, {2, "Whirlpool"}, {3, "M2"}, {4, "WASHER/DRYER PAIR"},
                        {5, usDate(today().addDays(-365))}, {6, "R9"}, {10, "Consumer"}, {11, "Credit"},
                        {12, "Doe"}, {13, "Jane"}, {14, "9 Nowhere Ln"}, {16, "Riverton"}, {17, "WF"},
                        {18, "00199"}, {22, usDate(today().addDays(-5))}, {23, usDate(today().addDays(40))},
                        {24, "PM"}, {27, "north side"}, {30, "leaks"}}),
            // Not a dispatch: field 1 blank.
            exportLine({{2, "Header"}, {12, "nobody"}}),
            // Contract work on an appliance the table does not know: no unit.
            exportLine({{1, "D1003"}, {2, "GE"}, {3, "JES1"}, {4, "MICROWAVE"}, {8, "C77"}, {9, "12/31/2026"},
                        {10, "Contract"}, {11, "N/A"}, {12, "Brown"}, {14, "5 Elm St"}, {16, "Brambleden"},
                        {17, "WF"}, {18, "00110"}, {21, "Gate code 12"}, {22, dispatched},
                        {23, usDate(today())}, {24, "AM"}, {33, "GE-9"}}),
        });
    // The range covers the dispatches to be inserted: the second is 5 days old, the other two 3
    // days. The line without a dispatch number counts neither here nor among the 3 items.
    const QString earliest = FormatShortDate(toStoredDate(today().addDays(-5)));
    const QString latest = FormatShortDate(toStoredDate(today().addDays(-3)));
    dialogs()
        .answerFile(DialogKind::OpenFile, path)
        .answer(Answer::Ok, QStringLiteral("Ready to insert 3 item(s), with dispatch dates ranging from ") + earliest +
                                QStringLiteral(" to ") + latest + QLatin1Char('.'))
        .answer(Answer::Ok, QStringLiteral("Will now change the extension on ") + path);
    pressImport();

    // Two sheets were on file and three are added. The test stops here on a wrong count, because
    // the slots read below would not exist.
    ASSERT_EQ(sheetCount(), 5);
    const CallsheetRecord warranty = sheet(3);
    // The name is kept at the left and the dispatch number at the right end of the 50 characters.
    // A second import recognises the dispatch by this number.
    EXPECT_EQ(warranty.CustomerName, JoinKeepingRight(QStringLiteral("CLAIMS WARRANTY DESK"), QStringLiteral("Dsptch# D1001"), 50));
    EXPECT_EQ(warranty.CustomerAddress, QStringLiteral("PO BOX 1"));
    EXPECT_EQ(warranty.LocationName, QStringLiteral("SMITH, JOHN"));
    // The apartment number is joined to the house number, giving 120-4. The street is found
    // although the export has mixed case and a zip code with four more digits.
    EXPECT_EQ(warranty.LocationAddress, QStringLiteral("120-4 ELM ST [101A1]"));
    EXPECT_EQ(warranty.LocationCity, QStringLiteral("BRAMBLEDEN, WF 00110"));
    EXPECT_EQ(warranty.LocationTel1, QStringLiteral("555-123-4567"));
    // The comma in "DISHWASHER, BUILT-IN" lies inside quotes and does not split the field.
    EXPECT_EQ(warranty.ItemType, QStringLiteral("DW"));
    // Model, serial and a known appliance type are all there, so the unit goes into the database
    // and its number takes the place of the make.
    EXPECT_TRUE(warranty.Make.startsWith(QStringLiteral("[UIS # "))) << warranty.Make.toStdString();
    EXPECT_TRUE(warranty.Appointment.endsWith(QStringLiteral(" !"))) << warranty.Appointment.toStdString();
    EXPECT_EQ(warranty.Description, QStringLiteral("NOT DRAINING"));
    EXPECT_EQ(warranty.MoreInfo, dispatched + QStringLiteral(": call taken by ServiceBench"));

    const CallsheetRecord paid = sheet(4);
    // When the consumer pays, the homeowner and the address fill the customer fields. The location
    // fields then carry the dispatch number and the way of payment.
    EXPECT_EQ(paid.CustomerName, QStringLiteral("DOE, JANE"));
    EXPECT_EQ(paid.CustomerAddress, QStringLiteral("9 NOWHERE LN"));
    EXPECT_TRUE(paid.CustomerCity.startsWith(QStringLiteral("RIVERTON, WF 00199    "))) << paid.CustomerCity.toStdString();
    // The street has no map reference, so a piece of field 27, "north side", stands at the right
    // edge instead. The field remains 38 characters wide.
    EXPECT_TRUE(paid.CustomerCity.endsWith(QStringLiteral(" [north]"))) << paid.CustomerCity.toStdString();
    EXPECT_EQ(paid.CustomerCity.size(), 38);
    EXPECT_EQ(paid.LocationName, QStringLiteral("Dispatched by ServiceBench as # D1002"));
    EXPECT_EQ(paid.LocationAddress, QStringLiteral("Customer will pay via CreditCard"));
    // For a washer and dryer pair the washer decides the type.
    EXPECT_EQ(paid.ItemType, QStringLiteral("WASHER"));
    EXPECT_EQ(paid.Make, QStringLiteral("WHIRLPOOL"));
    // Forty days out: the month form, so that it cannot be read as another month's day.
    const QDate far = today().addDays(40);
    EXPECT_EQ(paid.Appointment, QStringLiteral("%1/%2 %3 12-6").arg(far.month()).arg(far.day())
                                    .arg(FormatDate(far, QStringLiteral("ddd")).toUpper()));
    // Without a serial no unit is stored. The model and purchase date go into a bracketed request
    // to confirm them, followed by the recall, and the line about the call comes after the
    // bracket.
    EXPECT_EQ(paid.MoreInfo, QStringLiteral("[Please cnfrm Mdl M2, PrchsDt ") + usDate(today().addDays(-365)) +
                                 QStringLiteral(", obtain Serial\r\nThis is under Recall # R9\r\n]") +
                                 usDate(today().addDays(-5)) + QStringLiteral(": call taken by ServiceBench"));

    const CallsheetRecord contract = sheet(5);
    EXPECT_EQ(contract.CustomerName, JoinKeepingRight(QStringLiteral("CLAIMS CONTRACT DESK"),
                                                      QStringLiteral("Dsptch# D1003"), 50));
    // The template's city shares its field with the contract's end date, and the homeowner's name
    // below shares its own with the contract number.
    EXPECT_EQ(contract.CustomerCity, JoinKeepingRight(QStringLiteral("ATLANTA, GA 30301"),
                                                      QStringLiteral("Exp 12/31/2026"), 38));
    EXPECT_EQ(contract.LocationName, JoinKeepingRight(QStringLiteral("BROWN"), QStringLiteral("Cntrct# C77"), 50));
    EXPECT_EQ(contract.LocationAddress, QStringLiteral("5 ELM ST [101A1]"));
    EXPECT_EQ(contract.ItemType, QString());
    // With no unit stored, the make is written as text.
    EXPECT_EQ(contract.Make, QStringLiteral("GE"));
    EXPECT_TRUE(contract.Appointment.endsWith(QStringLiteral(" 8-12"))) << contract.Appointment.toStdString();
    // A model the unit database did not take: the office is asked to confirm it.
    EXPECT_EQ(contract.MoreInfo, QStringLiteral("[Please cnfrm Mdl JES1, PrchsDt , obtain Serial\r\nGate code 12\r\n]") +
                                     dispatched +
                                     QStringLiteral(": call taken by ServiceBench"));

    UnitInfoDatabase units(ts.station());
    ASSERT_TRUE(units.OpenUnitInfoDatabase());
    // Only the first dispatch adds a unit: the second has no serial and the third an appliance
    // type that is not known.
    EXPECT_EQ(units.unitCount(), 1);
    const auto unit = units.findUnitBySerial(QStringLiteral("SER-1"));
    ASSERT_TRUE(unit.has_value());
    EXPECT_EQ(unit->ModelNumber, QStringLiteral("WTW5000"));
    // The make keeps its apostrophe and its mixed case in the database.
    EXPECT_EQ(units.listDescription(UnitList::Makes, unit->MakeID), QStringLiteral("O'Keefe"));
    // The number on the sheet is the key of the stored unit and leads back to it.
    EXPECT_EQ(warranty.Make, QStringLiteral("[UIS # %1]").arg(unit->unitID));
    units.CloseUnitInfoDatabase();

    // The file keeps its folder, whose name holds a dot, and takes ".imp".
    const QString imported = folder + QStringLiteral("/sb.imp");
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(QFileInfo::exists(imported));

    // Imported again: every dispatch is on file already; nothing is inserted or renamed.
    dialogs().clear();
    // The numbers are recognised from the sheets on file: D1001 and D1003 stand in customer names,
    // D1002 in a location name. The message is the only one, so neither the insertion nor the
    // renaming is announced.
    dialogs()
        .answerFile(DialogKind::OpenFile, imported)
        .answer(Answer::Ok, QStringLiteral("already in your Callsheet file and are not inserted again: # D1001, "
                                           "# D1002, # D1003"));
    pressImport();
    EXPECT_EQ(sheetCount(), 5);
    EXPECT_TRUE(QFileInfo::exists(imported));
}

TEST_F(DispatchImport, BadAndShortLinesAreReportedOrEmptiedAndAnEarlierImpIsKept)
{
    // The first line has a field of 60 characters where 50 are allowed, and the second a stray
    // quote inside a field. Both are skipped, and the two lines after them are still inserted.
    const QString path = writeExport(
        QStringLiteral("day2.csv"),
        {
            exportLine({{1, "E1"}, {12, "Long"}, {13, QString(60, QLatin1Char('X'))}, {14, "1 Elm St"}}),
            QStringLiteral("\"E2\",\"GE\",\"broken\"quote\",\"x\""),
            exportLine({{1, "E3"}, {12, "Ames"}, {14, "77 Oak Rd"}, {18, "00110"}, {22, "04/01/2026"}}),
            // Thirteen fields: the line before it leaves nothing behind in the rest.
            exportLine({{1, "E4"}, {12, "Short"}}, 13),
        });
    // Takes the name the export would get, so that the import has to choose another one.
    ts.writeFile(QStringLiteral("exports.2026/day2.imp"), "earlier import\r\n");
    // The answers follow the order of the dialogs: file choice, bad lines, range, change of
    // extension, new name. The dispatch without a date has no part in the range, so both ends are
    // 4/1/26.
    dialogs()
        .answerFile(DialogKind::OpenFile, path)
        .answer(Answer::Ok, QStringLiteral("day2.csv, line 1: field 13 is longer than 50 characters"))
        .answer(Answer::Ok, QStringLiteral("Ready to insert 2 item(s), with dispatch dates ranging from 4/1/26 to "
                                           "4/1/26."))
        .answer(Answer::Ok, QStringLiteral("Will now change the extension"))
        .answer(Answer::Ok, QStringLiteral("renamed to ") + folder + QStringLiteral("/day2 (2).imp"));
    pressImport();
    // Text 0 belongs to the file dialog, so text 1 is the report, and it names both bad lines in
    // one message.
    EXPECT_TRUE(dialogs().texts().at(1).contains(QStringLiteral("day2.csv, line 2: field 3 has unbalanced quotes")))
        << dialogs().texts().at(1).toStdString();

    ASSERT_EQ(sheetCount(), 4);
    EXPECT_EQ(sheet(3).CustomerName, QStringLiteral("AMES"));
    // The line before had a street and a dispatch date. Neither may turn up on this sheet, whose
    // own line ends at field 13.
    const CallsheetRecord shortLine = sheet(4);
    EXPECT_EQ(shortLine.CustomerName, QStringLiteral("SHORT"));
    EXPECT_EQ(shortLine.CustomerAddress, QString());
    EXPECT_EQ(shortLine.Appointment, QString());
    EXPECT_EQ(shortLine.LocationName, QStringLiteral("Dispatched by ServiceBench as # E4"));
    // The earlier file keeps its contents, and the new one takes " (2)" before the extension.
    EXPECT_EQ(ts.readFile(folder + QStringLiteral("/day2.imp")), QByteArray("earlier import\r\n"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/day2 (2).imp")));
}

TEST_F(DispatchImport, StopsBeforeInsertingWhenNothingCanBeInsertedOrTheClientHasNoTemplate)
{
    // An empty template list means that the templates already on file stay in use.
    struct Case {
        const char* name;
        QStringList lines;
        QList<QByteArray> templates;
        QString message;
    };
    // Templates are chosen by position and not by name: the third one serves contract work even
    // though it is called a warranty desk. With the fourth missing, F1 alone could be inserted,
    // but the whole file is held back.
    const std::vector<Case> cases{
        {"only blank dispatch numbers", {exportLine({{12, "Nobody"}}), QString()}, {},
         QStringLiteral("No dispatches were found in this file")},
        // Three templates: the contract one is there, the in-warranty one is not.
        {"template 4 missing",
         {exportLine({{1, "F1"}, {10, "Contract"}, {12, "Eve"}}),
          exportLine({{1, "F2"}, {10, "In Warranty"}, {12, "Fay"}})},
         {test::namedTemplate("A"), test::namedTemplate("B"), test::namedTemplate("CLAIMS WARRANTY DESK")},
         NoDispatchTemplateText(InWarrantyTemplateNumber)},
        {"template 3 missing", {exportLine({{1, "F3"}, {10, "Contract"}, {12, "Gil"}})},
         {test::namedTemplate("CLAIMS CONTRACT DESK"), test::namedTemplate("CLAIMS WARRANTY DESK")},
         NoDispatchTemplateText(ContractTemplateNumber)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.templates.isEmpty())
            test::writeQceFile(ts, c.templates.join());
        // The same name can be used for each row, because an import that stops does not rename the
        // file and opening it for writing empties it.
        const QString path = writeExport(QStringLiteral("stop.txt"), c.lines);
        dialogs().clear();
        dialogs().answerFile(DialogKind::OpenFile, path).answer(Answer::Ok, c.message);
        pressImport();
        // Only the two sheets written by open() are there.
        EXPECT_EQ(sheetCount(), 2);
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

TEST_F(DispatchImport, AnUnavailableUnitDatabaseStopsTheImportBeforeAnySheet)
{
    const QString path = writeExport(QStringLiteral("units.txt"), {exportLine({{1, "G1"}, {12, "Gray"}})});
    Station& s = ts.station();
    const QString netData = s.folders.NetDataFolder;
    // The call sheet file's path was built earlier and does not change with this, so only the unit
    // database becomes unreachable.
    s.folders.NetDataFolder = ts.root() + QStringLiteral("/no/such/folder/");
    // The database's folder cannot be reached: asked as an open asks, once the main window is up.
    s.catalogue.setMainWindowUp();
    dialogs()
        .answerFile(DialogKind::OpenFile, path)
        .answer(Answer::No, QStringLiteral("UnitInfo database.  Do you wish to try again?"))
        .answer(Answer::Ok, UnitDatabaseUnavailableText);
    pressImport();
    // Put back so that what runs afterwards finds a folder that exists.
    s.folders.NetDataFolder = netData;
    EXPECT_EQ(sheetCount(), 2);
    // The export keeps its name and can be imported later.
    EXPECT_TRUE(QFileInfo::exists(path));
}

// ---- The pieces ---------------------------------------------------------------------------

TEST(DispatchPieces, TablesOfTypesTimeFramesAndNames)
{
    // Some texts hold several known words, so the order of the search counts: "Dishwasher"
    // contains "washer" but gives DW, and "washer and dryer" gives WASHER. An unknown appliance
    // gives an empty text.
    const std::pair<const char*, const char*> types[] = {
        {"Portable Dishwasher", "DW"}, {"washer and dryer", "WASHER"}, {"Gas Dryer", "DRYER"},
        {"REFRIGERATOR", "REFRIG"}, {"Room Air Conditioner", "RAC"}, {"Microwave", ""},
    };
    for (const auto& [text, type] : types)
        EXPECT_EQ(ApplianceTypeAbbreviation(QLatin1String(text)), QLatin1String(type)) << text;

    // Blanks around the period and its case do not matter, and an unknown period gives no time
    // frame.
    const std::pair<const char*, const char*> frames[] = {{" am ", "8-12"}, {"PM", "12-6"}, {"all day", "!"},
                                                         {"Evening", ""}};
    for (const auto& [period, frame] : frames)
        EXPECT_EQ(TimeFrameFromAmPm(QLatin1String(period)), QLatin1String(frame)) << period;

    // Only the last dot of the file name itself counts, so "a.b.csv" becomes "a.b.imp". A name
    // without an extension gets one, and backslashes separate folders too.
    const std::pair<const char*, const char*> names[] = {
        {"/data/exports.2026/sb.txt", "/data/exports.2026/sb.imp"},
        {"/data/exports.2026/sb", "/data/exports.2026/sb.imp"},
        {"C:\\dl.v2\\a.b.csv", "C:\\dl.v2\\a.b.imp"},
    };
    for (const auto& [path, imported] : names)
        EXPECT_EQ(ImportedFileName(QLatin1String(path)), QLatin1String(imported)) << path;

    // A unit with a number is joined to the house number, so Suite 200 gives 12-200. "Rear" has no
    // number and goes to the end, behind the map reference.
    EXPECT_EQ(JoinUnitAddress(QStringLiteral("12 Oak Rd"), QStringLiteral("Suite 200"), QStringLiteral("[7B2]")),
              QStringLiteral("12-200 OAK RD [7B2]"));
    EXPECT_EQ(JoinUnitAddress(QStringLiteral("12 Oak Rd"), QStringLiteral("Rear"), QStringLiteral("[7B2]")),
              QStringLiteral("12 OAK RD [7B2] REAR"));
    EXPECT_EQ(HomeWarrantyTelephone(QStringLiteral("(555) 123-4567")), QStringLiteral("555-123-4567"));
    // The deductible survives a long name: the name is cut first.
    const QString long50 = HomeWarrantyLocationName(QString(48, QLatin1Char('N')), QStringLiteral("100.00"));
    // The ending " 100.00 DEDUCTIBLE" takes 18 of the 50 characters, so 32 of the 48 letters
    // remain.
    EXPECT_EQ(long50.size(), 50);
    EXPECT_TRUE(long50.endsWith(QStringLiteral("N 100.00 DEDUCTIBLE")));
    // Both forms are read, the customer name's number first and then the location name's.
    EXPECT_EQ(DispatchNumbersOfNames(JoinKeepingRight(QStringLiteral("CLAIMS WARRANTY DESK"), QStringLiteral("Dsptch# 7"), 50),
                                     QStringLiteral("Dispatched by ServiceBench as # 8")),
              (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
}

} // namespace
} // namespace wf
