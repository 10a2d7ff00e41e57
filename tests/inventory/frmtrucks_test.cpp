#include "inventory/ui/frmtrucks.h"

#include "catalogue_window_fixture.h"
#include "core/filelock.h"
#include "inventory/minimums.h"
#include "platform/dialogs.h"
#include "platform/keyboardstate.h"
#include "support/outage_at_look.h"
#include "support/tab_walk.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace wf {
namespace trucks_form_test {

using namespace test;

const QString Example = QStringLiteral("99 Ford Van, 0, GR, 3R81090, Z1234566811155");

// The roster John Smith (JS), Ann Bell (AB) and Gail Ross (GR): three technicians.
class TrucksForm : public CatalogueWindowTest {
protected:
    TrucksForm() { FillTechList(s.techs, QStringLiteral("John Smith, Ann Bell, Gail Ross")); }
    frmTrucks* trucks() const { return loaded<frmTrucks>("frmTrucks"); }
    // The catalogue window's button.
    frmTrucks& describeTrucks()
    {
        frmStockList& w = ctrlF10();
        EXPECT_TRUE(w.cmdTrucks->isEnabled());
        click(w.cmdTrucks);
        EXPECT_NE(trucks(), nullptr);
        return *trucks();
    }
    void writeTrucks(const QByteArray& bytes) { WriteRecords(s.paths.TrucksPath, {bytes}); }
    void focusOn(QWidget* box)
    {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

// The example and the same listing without plate and VIN, initials in lower case,
// go into the list; the other entries are each refused by their check, and stay.
// Two listings for three technicians: the caution, and the file written all the same,
// read back by the inventory and by the form.
TEST_F(TrucksForm, ListingsAreCheckedAndTheFileIsWrittenAsTheInventoryReadsIt)
{
    frmTrucks& f = describeTrucks();
    EXPECT_EQ(f.caption(), QStringLiteral("Trucks"));
    EXPECT_EQ(f.txtType[0]->text(), QStringLiteral("Standard"));
    EXPECT_FALSE(f.txtType[0]->isEnabled());
    EXPECT_FALSE(f.txtType[2]->isEnabled());
    EXPECT_FALSE(ProgramKeyboardState().UpperCaseEntry());
    focusOn(f.txtType[1]);
    type(QStringLiteral("Refrigeration"));
    EXPECT_TRUE(f.txtType[2]->isEnabled());
    EXPECT_FALSE(f.txtType[3]->isEnabled());
    focusOn(f.cboTrucks_Text);

    struct Entry {
        QString text;
        const char* refusal;  // nullptr: accepted
    };
    const Entry entries[] = {
        {Example, nullptr},
        {QStringLiteral("99 Ford Van, 0, gr"), nullptr},
        {QStringLiteral("Van, 0, GR"), "brief description of the truck"},
        {QStringLiteral("99 Ford Van, 4, GR"), "Must have a number (0, 1, 2 or 3)"},
        {QStringLiteral("99 Ford Van, -1, GR"), "Must have a number (0, 1, 2 or 3)"},
        {QStringLiteral("99 Ford Van, 1.5, GR"), "Must have a number (0, 1, 2 or 3)"},
        {QStringLiteral("99 Ford Van, two, GR"), "Must have a number (0, 1, 2 or 3)"},
        {QStringLiteral("99 Ford Van, 1, ZZ"), "Must have initials listed for a tech"},
    };
    for (const Entry& e : entries) {
        if (e.refusal)
            t.dialogs.answer(Answer::Ok, QString::fromLatin1(e.refusal));
        type(e.text);
        key(Qt::Key_Return);
        EXPECT_EQ(t.dialogs.pending(), 0) << qPrintable(e.text);
        EXPECT_EQ(f.cboTrucks_Text->text(), e.refusal ? e.text : QString()) << qPrintable(e.text);
        f.cboTrucks_Text->clear();
    }
    ASSERT_EQ(f.listings(), (QStringList{Example, QStringLiteral("99 Ford Van, 0, gr")}));

    t.dialogs.answer(Answer::Ok, QStringLiteral("you have 3 Techs listed in your roster, you've provided listings "
                                                "for only 2 truck(s)"));
    key(Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("CAUTION: Concern whether you're using this form "
                                                                  "properly"));
    EXPECT_EQ(trucks(), nullptr);
    EXPECT_EQ(ReadBytes(s.paths.TrucksPath),
              QByteArray("Refrigeration \r\n99 Ford Van, 0, GR, 3R81090, Z1234566811155\r\n99 Ford Van, 0, gr\r\n"));
    TruckTable table = GetTruckInfo(s);
    EXPECT_EQ(table.TruckTypeNames[1], QStringLiteral("Refrigeration"));
    EXPECT_EQ(table.TruckCount, 2);
    EXPECT_EQ(table.TrucksPerType[0], 2);
    EXPECT_EQ(table.TruckTechs[2], QStringLiteral("gr"));

    // Opened again: the names and listings as written, the list first to type into.
    frmTrucks& again = describeTrucks();
    EXPECT_EQ(again.txtType[1]->text(), QStringLiteral("Refrigeration"));
    EXPECT_TRUE(again.txtType[2]->isEnabled());
    EXPECT_TRUE(again.txtType[3]->isEnabled());
    EXPECT_EQ(again.listings().size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), again.cboTrucks_Text);
}

// A Type 3 name left while Type 2 is emptied keeps its place in the file (its box
// disabled), a comma cannot be typed into a name, and a type box takes the focus
// with the caret after its text.
// Tab goes from the type boxes to the truck list; once Type 1 holds a name the truck list
// comes first, the form opening on its entry line.
TEST_F(TrucksForm, TheTruckListComesFirstInTheTabOrderOnceTypesAreNamed)
{
    struct Case {
        const char* name;
        QByteArray file;  // none: no Trucks file
        const char* first;
        QStringList after;
    };
    const Case cases[] = {
        {"no file", QByteArray(), "txtType_1", {"cboTrucks_Text", "cboTrucks_List"}},
        {"types named", "Refrigeration, Laundry \r\n99 Ford Van, 1, GR\r\n", "cboTrucks_Text",
         {"txtType_1", "txtType_2", "txtType_3", "cboTrucks_List"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(s.paths.TrucksPath);
        if (!c.file.isEmpty())
            writeTrucks(c.file);
        frmTrucks& f = describeTrucks();
        f.setFocus();
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.first));
        EXPECT_EQ(TabWalk(&f, 10), c.after);
        f.Unload();
        QApplication::processEvents();
        main->activateWindow();
        key(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TrucksForm, TypeNamesKeepTheirPlacesAndHoldNoComma)
{
    writeTrucks("Reefer, Laundry, Dryer \r\n");
    frmTrucks& f = describeTrucks();
    focusOn(f.txtType[1]);
    EXPECT_EQ(f.txtType[1]->cursorPosition(), 6);
    EXPECT_FALSE(f.txtType[1]->hasSelectedText());
    type(QStringLiteral(",s"));
    EXPECT_EQ(f.txtType[1]->text(), QStringLiteral("Reefers"));
    focusOn(f.txtType[2]);
    f.txtType[2]->selectAll();
    key(Qt::Key_Delete);
    EXPECT_FALSE(f.txtType[3]->isEnabled());
    key(Qt::Key_Escape);
    EXPECT_EQ(ReadBytes(s.paths.TrucksPath), QByteArray("Reefers, , Dryer \r\n"));
    const TruckTable table = GetTruckInfo(s);
    EXPECT_EQ(table.TruckTypeNames[2], QString());
    EXPECT_EQ(table.TruckTypeNames[3], QStringLiteral("Dryer"));
}

// Delete removes the selected listing; with no listing and no type named the file goes.
TEST_F(TrucksForm, DeletingTheLastListingAndNamesRemovesTheFile)
{
    writeTrucks("Reefer \r\nOld reefer, 1, JS\r\n");
    frmTrucks& f = describeTrucks();
    ASSERT_EQ(f.listings().size(), 1);
    QTest::mouseClick(f.cboTrucks_List->viewport(), Qt::LeftButton, Qt::NoModifier,
                      f.cboTrucks_List->visualItemRect(f.cboTrucks_List->item(0)).center());
    QApplication::processEvents();
    key(Qt::Key_Delete);
    EXPECT_TRUE(f.listings().isEmpty());
    focusOn(f.txtType[1]);
    f.txtType[1]->selectAll();
    key(Qt::Key_Delete);
    EXPECT_FALSE(f.txtType[2]->isEnabled());
    key(Qt::Key_Escape);
    EXPECT_EQ(trucks(), nullptr);
    EXPECT_FALSE(QFile::exists(s.paths.TrucksPath));
}

// Typing a listing before any type is named brings the caution; a sixteenth listing
// is refused, the inventory keeping 15.
TEST_F(TrucksForm, ListingsWithoutTypesAreCautionedAndASixteenthIsRefused)
{
    QByteArray file = "\r\n";
    for (int i = 1; i <= 15; ++i)
        file += "Van number " + QByteArray::number(i) + ", 0, JS\r\n";
    writeTrucks(file);
    frmTrucks& f = describeTrucks();
    ASSERT_EQ(f.listings().size(), 15);
    focusOn(f.cboTrucks_Text);
    t.dialogs.answer(Answer::Ok, QStringLiteral("There is no purpose in listing a description of each truck"));
    type(QStringLiteral("V"));
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Caution: No truck types yet described"));
    EXPECT_EQ(t.dialogs.transcript().last().icon, Icon::Information);
    // The caution comes with every change of the line.
    const QString rest = QStringLiteral("an 16, 0, AB");
    for (int i = 0; i < rest.size(); ++i)
        t.dialogs.answer(Answer::Ok, QStringLiteral("There is no purpose"));
    type(rest);
    t.dialogs.answer(Answer::Ok, QStringLiteral("No more than 15 trucks"));
    key(Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(f.listings().size(), 15);
}

// A write refused (another station holds the file) is told with the file's name and
// keeps the form with its entries; the next Esc writes.
TEST_F(TrucksForm, AFailedWriteKeepsTheFormAndItsEntries)
{
    frmTrucks& f = describeTrucks();
    focusOn(f.txtType[1]);
    type(QStringLiteral("Reefer"));
    TestStation other(t);
    std::optional<ExclusiveWriteSection> held = ExclusiveWriteSection::tryTake(other.station(), s.paths.TrucksPath);
    ASSERT_TRUE(held.has_value());
    t.dialogs.answer(Answer::Ok, QStringLiteral("Trucks"));
    key(Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.dialogs.lastText().startsWith(QLatin1String("Unable to write")));
    ASSERT_EQ(trucks(), &f);
    EXPECT_EQ(f.txtType[1]->text(), QStringLiteral("Reefer"));
    EXPECT_FALSE(QFile::exists(s.paths.TrucksPath));
    held.reset();
    key(Qt::Key_Escape);
    EXPECT_EQ(trucks(), nullptr);
    EXPECT_EQ(ReadBytes(s.paths.TrucksPath), QByteArray("Reefer \r\n"));
}

// A Trucks file that cannot be read (here one too large to read whole) is told with
// its name and left as it is when the form closes.
TEST_F(TrucksForm, AnUnreadableFileIsToldAndLeftAlone)
{
    {
        QFile big(s.paths.TrucksPath);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(qint64(300) << 20));
    }
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to read"));
    frmTrucks& f = describeTrucks();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(t.dialogs.lastText().contains(QStringLiteral("Trucks")));
    EXPECT_TRUE(f.unreadableFile());
    key(Qt::Key_Escape);
    EXPECT_EQ(trucks(), nullptr);
    EXPECT_EQ(QFileInfo(s.paths.TrucksPath).size(), qint64(300) << 20);
}

const QByteArray ThreeTrucks = "Reefer \r\nVan one, 0, JS\r\nVan two, 1, AB\r\nVan three, 0, GR\r\n";

// A folder stands in Trucks' place (the file out of reach) while the clerk opens the
// stock catalogue and its Trucks button; the station's next look finds the file back:
// the form shows the three trucks, and Escape writes them as they were.
TEST_F(TrucksForm, AFormOpenedWhileTrucksIsAMomentOutOfReachWaitsForTheFile)
{
    writeTrucks(ThreeTrucks);
    const QString aside = s.paths.TrucksPath + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(s.paths.TrucksPath, aside));
    ASSERT_TRUE(QDir().mkpath(s.paths.TrucksPath));
    s.catalogue.setMainWindowUp();
    t.ticks.onTick = [&](qint64) {
        if (QDir().rmdir(s.paths.TrucksPath))
            QFile::rename(aside, s.paths.TrucksPath);
    };
    frmTrucks& f = describeTrucks();
    t.ticks.onTick = nullptr;
    EXPECT_EQ(f.listings().size(), 3);
    EXPECT_EQ(f.txtType[1]->text(), QStringLiteral("Reefer"));
    key(Qt::Key_Escape);
    EXPECT_EQ(trucks(), nullptr);
    EXPECT_EQ(ReadBytes(s.paths.TrucksPath), ThreeTrucks);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

// The server stops answering as the form looks for Trucks and answers again when the
// clerk is asked: after No the form is told unreadable and its Escape leaves the file
// alone; after Yes it shows the trucks.
TEST_F(TrucksForm, AFormOpenedWithTrucksOutOfReachNeverClosesOverIt)
{
    writeTrucks(ThreeTrucks);
    s.catalogue.setMainWindowUp();
    t.dialogs.answer(Answer::No, QStringLiteral("Trucks file.  Do you wish to try again?"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to read"));
    {
        OutageAtTheLook outage(t.netDataFolder(), s.paths.TrucksPath, t.dialogs);
        frmTrucks& f = describeTrucks();
        EXPECT_TRUE(outage.wentDown());
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_TRUE(f.unreadableFile());
        key(Qt::Key_Escape);
        EXPECT_EQ(trucks(), nullptr);
    }
    EXPECT_EQ(ReadBytes(s.paths.TrucksPath), ThreeTrucks);

    t.dialogs.answer(Answer::Yes, QStringLiteral("Trucks file.  Do you wish to try again?"));
    {
        OutageAtTheLook outage(t.netDataFolder(), s.paths.TrucksPath, t.dialogs);
        frmTrucks& f = describeTrucks();
        EXPECT_EQ(t.dialogs.pending(), 0);
        EXPECT_FALSE(f.unreadableFile());
        EXPECT_EQ(f.listings().size(), 3);
        key(Qt::Key_Escape);
    }
    EXPECT_EQ(ReadBytes(s.paths.TrucksPath), ThreeTrucks);
}

// The inventory's own reading of Trucks asks the same way: the trucks are counted once
// the server answers, and a clerk's No gives no trucks this time without a second word.
TEST_F(TrucksForm, TheInventoryNeverCountsNoTrucksWhileTrucksIsOutOfReach)
{
    writeTrucks(ThreeTrucks);
    s.catalogue.setMainWindowUp();
    t.dialogs.answer(Answer::Yes, QStringLiteral("Trucks file.  Do you wish to try again?"));
    {
        OutageAtTheLook outage(t.netDataFolder(), s.paths.TrucksPath, t.dialogs);
        EXPECT_TRUE(TrucksFileFound(s));
        EXPECT_TRUE(outage.wentDown());
    }
    t.dialogs.answer(Answer::Yes, QStringLiteral("Trucks file.  Do you wish to try again?"));
    {
        OutageAtTheLook outage(t.netDataFolder(), s.paths.TrucksPath, t.dialogs);
        EXPECT_EQ(GetTruckInfo(s).TruckCount, 3);
    }
    t.dialogs.answer(Answer::No, QStringLiteral("Trucks file.  Do you wish to try again?"));
    {
        OutageAtTheLook outage(t.netDataFolder(), s.paths.TrucksPath, t.dialogs);
        EXPECT_EQ(GetTruckInfo(s).TruckCount, 0);
    }
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().size(), 3);
}

} // namespace trucks_form_test
} // namespace wf
