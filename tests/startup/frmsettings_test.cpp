/*
 * These tests work the settings form as a user would, by clicks and keys, and compare the local
 * and network settings files on disk before and after. The fixture writes both files, reads them
 * into the station and installs the form; a test opens it, changes controls, and saves or leaves.
 * A refused save must leave the file and the open form as they were, while a successful one closes
 * the form. Replies to messages are queued before the action that raises them. Later tests add the
 * main window, its timers and a second station, which change how the form opens, closes and reads
 * its values again.
 */
#include "startup/ui/frmsettings.h"

#include "core/passwordverifier.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "files/stafftables.h"
#include "startup/managerpassword.h"
#include "startup/settingssave.h"
#include "program/ui/frmmdimenu.h"
#include "platform/ui/keys.h"
#include "shell/ui/maintimercontrol.h"
#include "platform/ui/form.h"
#include "support/caption_fit.h"
#include "support/qt_printers.h"
#include "support/failing_server.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

const QByteArray LocalFile = "f: [server]\r\nc:\r\nJohn Smith\r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\nGraphic\r\n 1 \r\n"
                             "2\r\n 0 \r\n 1 \r\n 1 \r\nGraphic\r\n 0 \r\n 1 \r\n 0 \r\n";
const QByteArray NetFile = "John Smith, Ann Lee\r\nBob Baker, Tom Reed 2\r\n12 Main St\r\nMapleton, ST 12345\r\n"
                           "555-123-4567\r\n555-123-9999\r\n0012345678\r\n .08 \r\n .0775 \r\n 1 \r\n555\r\n 0 \r\n"
                           " 1 \r\n 0 \r\n 3 \r\n 1 \r\n 0 \r\nTrue\r\n 2 \r\n";

// The n-th line (from 1) of a settings file.
QByteArray lineOf(const QByteArray& text, int n)
{
    // Splitting at LF leaves the CR on the line, and trimmed removes it together with the padding,
    // so " 1 " compares as "1". A line number past the end gives an empty result, not an error.
    return text.split('\n').value(n - 1).trimmed();
}

// The reference s is bound to the station inside t, so t has to be declared before it.
struct SettingsFormTest : ::testing::Test {
    TestStation t;
    Station& s = t.station();
    QPointer<frmSettings> form;

    SettingsFormTest()
    {
        // All files are in place before anything is read. The checks in this constructor are of
        // the EXPECT kind, because the ASSERT macros return from the function and cannot be used
        // in a constructor.
        for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty"})
            t.writeFile(QString::fromLatin1(name), "x");
        t.writeFile(QStringLiteral("local/LclData/LclSttng"), LocalFile);
        t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), NetFile);
        EXPECT_TRUE(GetLocalValues(s));
        GetNetValues(s);
        installSettingsForm(s);
    }
    ~SettingsFormTest() override
    {
        // The pointer is null when the form has already been deleted, and deleting null does
        // nothing.
        delete form.data();
    }
    void open()
    {
        // NoWait returns with the form showing, so the test can go on to drive it. The wait for
        // exposure makes sure that clicks and focus reach a window that is really on the screen.
        form = ShowSettingsForm(s, SettingsFormWait::NoWait);
        ASSERT_TRUE(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    }
    template <typename T>
    T* control(const char* name) const
    {
        T* found = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Clicks eight pixels from the left edge at half height, which hits the square of a check box;
    // the middle of a wide one may lie beyond its text.
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2)); }
    // Types at the cursor and keeps what is there, so callers that want to replace a text select
    // it first.
    void typeInto(QWidget* widget, const QString& text)
    {
        widget->setFocus();
        QTest::keyClicks(widget, text);
    }
    // Escape in the control that has the focus, which the form sees first.
    void escape() { QTest::keyClick(form->cmdCancel, Qt::Key_Escape); }
    // Types over `count` characters of a text box from `position`.
    void typeOver(QLineEdit* box, int position, int count, const QString& text)
    {
        // Typing replaces the selection. On "01000", position 1, count 1 and text "0" give
        // "00000", so the number keeps its length.
        box->setFocus();
        box->setSelection(position, count);
        QTest::keyClicks(box, text);
    }
    // A closed form may be deleted already or still exist as unloaded; both count as closed.
    bool closed() const { return !form || form->isUnloaded(); }
    QByteArray local() const { return t.readFile(s.paths.LclSttngPath); }
    QByteArray net() const { return t.readFile(s.paths.NetSttngPath); }
};

TEST_F(SettingsFormTest, TheControlsShowTheFilesAndExitWithoutChangesAsksNothing)
{
    open();
    EXPECT_EQ(form->cboStationNm->currentText(), QStringLiteral("John Smith"));
    EXPECT_EQ(form->selSrvrDrv->currentText(), QStringLiteral("f: [server]"));
    EXPECT_TRUE(form->chkDbaseSrch->isChecked());
    EXPECT_FALSE(form->chkFullAddrs->isChecked());
    EXPECT_TRUE(form->optCom[2]->isChecked());
    EXPECT_EQ(form->cboOffcNms->entries(), QStringList({"John Smith", "Ann Lee"}));
    EXPECT_EQ(form->cboTechNms->entries(), QStringList({"Bob Baker", "Tom Reed 2"}));
    EXPECT_EQ(form->txtAccntNmbr->text(), QStringLiteral("0012345678"));  // no password set
    EXPECT_TRUE(form->optSteps[3]->isChecked());
    EXPECT_FALSE(form->cmdSaveLclValues->isEnabled());
    EXPECT_FALSE(form->cmdSaveNetValues->isEnabled());

    // No reply is queued and the transcript must stay empty: with nothing changed, Escape closes
    // the form without a question.
    escape();
    EXPECT_TRUE(closed());
    EXPECT_EQ(local(), LocalFile);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(SettingsFormTest, ALocalChangeIsSavedOnExitAfterTheQuestion)
{
    open();
    ASSERT_TRUE(form->chkWipSentry->isChecked());
    click(form->chkWipAlerts);
    EXPECT_TRUE(form->chkWipAlerts->isChecked());
    EXPECT_FALSE(form->chkWipSentry->isChecked());  // the two exclude each other
    click(form->chkFullAddrs);
    EXPECT_TRUE(form->cmdSaveLclValues->isEnabled());

    t.dialogs.answer(Answer::Yes, QStringLiteral("Do you want to save your changes?"));
    click(form->cmdCancel);
    EXPECT_TRUE(closed());
    const QByteArray saved = local();
    // The file is written whole again with as many lines as before, so that the numbered lines
    // keep their meaning.
    EXPECT_EQ(saved.count("\r\n"), 18);
    EXPECT_EQ(lineOf(saved, 5), QByteArray("1"));
    EXPECT_EQ(lineOf(saved, 8), QByteArray("1"));
    EXPECT_EQ(lineOf(saved, 10), QByteArray("0"));
    EXPECT_TRUE(s.local.FullAddressInsertions);  // read again
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(SettingsFormTest, AStationNameWithACommaIsNotSaved)
{
    open();
    QLineEdit* name = form->cboStationNm->lineEdit();
    name->selectAll();
    // The network file separates station names by commas, so "Smith, John" would be read from it
    // as two stations.
    typeInto(name, QStringLiteral("Smith, John"));
    EXPECT_TRUE(form->cmdSaveLclValues->isEnabled());
    t.dialogs.answer(Answer::Ok, QStringLiteral("no commas"));
    click(form->cmdSaveLclValues);
    EXPECT_FALSE(closed());
    EXPECT_EQ(local(), LocalFile);
    // The refused name is still in the box and can still be saved once corrected.
    EXPECT_TRUE(form->cmdSaveLclValues->isEnabled());
}

TEST_F(SettingsFormTest, AStationAddedByTypingIsSavedAndSeenByAnotherStation)
{
    // Built from t, so that both stations work on the same network files while each has its own
    // local folder.
    TestStation secondT(t);
    Station& second = secondT.station();
    for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty"})
        secondT.writeFile(QString::fromLatin1(name), "x");
    // The second station is given the other listed name, so the two do not claim the same entry.
    secondT.writeFile(QStringLiteral("local/LclData/LclSttng"), QByteArray(LocalFile).replace("John Smith", "Ann Lee"));
    ASSERT_TRUE(GetLocalValues(second));
    GetNetValues(second);
    // Notes the state of the network file as it is now; the later check for a change compares with
    // this. Without it the test would not show that the save is what caused the second reading.
    StampNetSettings(second);

    open();
    // Return adds the name to the list just as typed, in small letters. The save turns it into
    // "Carl Dunn".
    typeInto(form->cboOffcNms->edit, QStringLiteral("carl dunn"));
    QTest::keyClick(form->cboOffcNms->edit, Qt::Key_Return);
    EXPECT_EQ(form->cboOffcNms->entries().value(2), QStringLiteral("carl dunn"));
    form->txtAddrs->selectAll();
    typeInto(form->txtAddrs, QStringLiteral("99 Elm St"));
    ASSERT_TRUE(form->cmdSaveNetValues->isEnabled());

    click(form->cmdSaveNetValues);
    EXPECT_TRUE(closed());
    EXPECT_EQ(lineOf(net(), 1), QByteArray("John Smith, Ann Lee, Carl Dunn"));
    EXPECT_EQ(lineOf(net(), 3), QByteArray("99 Elm St"));
    EXPECT_EQ(lineOf(net(), 18), QByteArray("True"));  // kept as the program holds it

    // The second station notices the save by itself and reads three stations and the new address.
    EXPECT_TRUE(RereadNetValuesWhenChanged(second));
    EXPECT_EQ(second.stations.StationCount, 3);
    EXPECT_EQ(second.net.BusinessAddress, QStringLiteral("99 Elm St"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(SettingsFormTest, InBackupViewBothSavesAreRefusedUntilTheReturn)
{
    Station& s = t.station();
    open();
    form->txtAddrs->selectAll();
    typeInto(form->txtAddrs, QStringLiteral("99 Elm St"));
    ASSERT_TRUE(form->cmdSaveNetValues->isEnabled());

    s.BackupViewMode = true;
    t.dialogs.answer(Answer::Ok, QStringLiteral("Backup view is on"));
    click(form->cmdSaveNetValues);
    t.dialogs.answer(Answer::Ok, QStringLiteral("Backup view is on"));
    // Called directly, because no local control has been changed and the button for the local save
    // is therefore disabled. It needs a reply of its own, as it is refused with the same message.
    EXPECT_FALSE(WriteLocalValues(s, LocalFormValues{}));
    EXPECT_EQ(net(), NetFile);
    EXPECT_EQ(local(), LocalFile);
    EXPECT_FALSE(closed());

    s.BackupViewMode = false;
    // The address typed before the refusal is still in the form, so the same click now saves it.
    click(form->cmdSaveNetValues);
    EXPECT_TRUE(closed());
    EXPECT_EQ(lineOf(net(), 3), QByteArray("99 Elm St"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(SettingsFormTest, RefusedNetworkValuesLeaveTheFileAndTheFormAsTheyWere)
{
    open();
    // Bill Brown shares the initials BB with Bob Baker.
    typeInto(form->cboTechNms->edit, QStringLiteral("Bill Brown"));
    QTest::keyClick(form->cboTechNms->edit, Qt::Key_Return);
    ASSERT_EQ(form->cboTechNms->entries().size(), 3);
    // Technicians are told apart by their initials, so two with BB cannot stand in one list.
    t.dialogs.answer(Answer::Ok, QStringLiteral("List of Tech Names"));
    click(form->cmdSaveNetValues);
    EXPECT_FALSE(closed());
    EXPECT_EQ(net(), NetFile);
    EXPECT_TRUE(form->cmdSaveNetValues->isEnabled());

    // A rate typed as a percentage is refused at its first key beyond 1.
    form->txtPrtsTax->selectAll();
    // Every key of "7.75" leaves a value above 1: 7, 7., 7.7 and 7.75. That makes four messages
    // and four replies.
    for (int key = 0; key < 4; ++key)
        t.dialogs.answer(Answer::Ok, QStringLiteral("fractional percentage"));
    typeInto(form->txtPrtsTax, QStringLiteral("7.75"));
    EXPECT_FALSE(form->cmdSaveNetValues->isEnabled());
    form->txtPrtsTax->selectAll();
    // No stage of typing .0775 goes above 1, so no message comes and the save is enabled again.
    typeInto(form->txtPrtsTax, QStringLiteral(".0775"));
    EXPECT_TRUE(form->cmdSaveNetValues->isEnabled());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(SettingsFormTest, TheDivergentTaxBoxSavesZeroRates)
{
    open();
    click(form->chkBadSalesTax);
    EXPECT_FALSE(form->txtPrtsTax->isEnabled());
    EXPECT_TRUE(form->txtLbrTax->text().isEmpty());
    click(form->cmdSaveNetValues);
    EXPECT_TRUE(closed());
    EXPECT_EQ(lineOf(net(), 8), QByteArray("0"));
    EXPECT_EQ(lineOf(net(), 9), QByteArray("0"));
    EXPECT_EQ(lineOf(net(), 14), QByteArray("1"));
}

TEST_F(SettingsFormTest, AnInvoiceNumberAtTheHighestJobIsKeptOutOfInvLogOnOkay)
{
    // The number is stored in four bytes, lowest first: 0xE8 is 232 and 0x03 counts 256 each, so
    // 232 + 768 = 1000. The length is given because the text contains zero bytes.
    t.writeFile(QStringLiteral("server/Wf/Netdata/InvLog"), QByteArray("\xE8\x03\0\0", 4));  // 1000
    JobRecord job;
    // The job file already uses 1000, the very number that the log offers next, so saving it would
    // give two jobs the same invoice number.
    job.InvoiceNumber = 1000;
    t.writeFile(QStringLiteral("server/Wf/Netdata/WipFile"), job.toRecord());
    open();
    EXPECT_EQ(form->txtInvNmbr->text(), QStringLiteral("01000"));
    // Lowered below the number it had: warned, and the save disabled.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Normally you should not change the InvoiceNumber"));
    // Turns 01000 into 00000, which is below the number the box started with.
    typeOver(form->txtInvNmbr, 1, 1, QStringLiteral("0"));
    EXPECT_FALSE(form->cmdSaveNetValues->isEnabled());
    // Back at the highest job's number, which the save then questions.
    typeOver(form->txtInvNmbr, 1, 1, QStringLiteral("1"));
    ASSERT_TRUE(form->cmdSaveNetValues->isEnabled());

    // The save asks before it writes the number. With option 1 the form stays open, and neither
    // the log nor the network file is touched.
    t.dialogs.answerOption(1, QStringLiteral("does not sequentially follow"));
    click(form->cmdSaveNetValues);
    EXPECT_FALSE(closed());
    EXPECT_EQ(ReadNextInvoiceNumber(s), 1000);
    EXPECT_EQ(net(), NetFile);
    EXPECT_TRUE(form->cmdSaveNetValues->isEnabled());
    // The caption must be back to its normal text, since the button showed a saving in progress
    // when the question came.
    EXPECT_EQ(form->cmdSaveNetValues->text(), QStringLiteral(" Save Net Values"));

    // Turns 01000 into 01001, one above the highest job, which follows in sequence and is saved
    // without a question.
    typeOver(form->txtInvNmbr, 4, 1, QStringLiteral("1"));
    click(form->cmdSaveNetValues);
    EXPECT_TRUE(closed());
    EXPECT_EQ(ReadNextInvoiceNumber(s), 1001);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(SettingsFormTest, ANextInvoiceNumberOfZeroIsRefusedAtTheSave)
{
    // A first installation: no invoice log yet, the box empty.
    open();
    ASSERT_TRUE(form->txtInvNmbr->text().isEmpty());
    // Three ways to type a number that is not above 0 as a whole number; 0.4 has no whole part.
    // The typing itself is let through and the button stays enabled, so the refusal comes at the
    // save.
    for (const QString& typed : {QStringLiteral("0"), QStringLiteral("00000"), QStringLiteral("0.4")}) {
        form->txtInvNmbr->selectAll();
        typeInto(form->txtInvNmbr, typed);
        ASSERT_TRUE(form->cmdSaveNetValues->isEnabled()) << typed.toStdString();
        t.dialogs.answer(Answer::Ok, QStringLiteral("the first job needs a number above 0"));
        click(form->cmdSaveNetValues);
        EXPECT_FALSE(closed()) << typed.toStdString();
        // No log may be created by a refused number, or the station would no longer count as a
        // first installation.
        EXPECT_FALSE(QFile::exists(s.paths.InvLogPath)) << typed.toStdString();
        EXPECT_EQ(net(), NetFile) << typed.toStdString();
        EXPECT_TRUE(form->cmdSaveNetValues->isEnabled());
        EXPECT_EQ(t.dialogs.pending(), 0) << typed.toStdString();
    }
    form->txtInvNmbr->selectAll();
    // Any positive number can begin the count when there is no log and no job; no question is
    // queued here.
    typeInto(form->txtInvNmbr, QStringLiteral("2001"));
    click(form->cmdSaveNetValues);
    EXPECT_TRUE(closed());
    EXPECT_EQ(ReadNextInvoiceNumber(s), 2001);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(SettingsFormTest, TheNetSaveButtonSaysSavingOnlyOnceTheChecksHavePassed)
{
    // The messages have to appear as real windows, so that the callbacks set below can look at the
    // button while one is open.
    t.dialogs.setShownAsWindows(true);
    open();
    // Bill Brown shares the initials BB with Bob Baker: refused before anything is saved.
    typeInto(form->cboTechNms->edit, QStringLiteral("Bill Brown"));
    QTest::keyClick(form->cboTechNms->edit, Qt::Key_Return);
    QString captionAtRefusal;
    t.dialogs.whileNextShown([&] { captionAtRefusal = form->cmdSaveNetValues->text(); });
    t.dialogs.answer(Answer::Ok, QStringLiteral("List of Tech Names"));
    click(form->cmdSaveNetValues);
    EXPECT_FALSE(closed());
    // An empty caption would mean that the callback had not run, and the check after it would then
    // prove nothing.
    EXPECT_FALSE(captionAtRefusal.isEmpty());
    EXPECT_FALSE(captionAtRefusal.contains(QStringLiteral("Saving"))) << captionAtRefusal.toStdString();

    // The next number refused the same way.
    form->cboTechNms->setEntries({QStringLiteral("Bob Baker"), QStringLiteral("Tom Reed 2")});
    form->txtInvNmbr->selectAll();
    typeInto(form->txtInvNmbr, QStringLiteral("0"));
    captionAtRefusal.clear();
    t.dialogs.whileNextShown([&] { captionAtRefusal = form->cmdSaveNetValues->text(); });
    t.dialogs.answer(Answer::Ok, QStringLiteral("the first job needs a number above 0"));
    click(form->cmdSaveNetValues);
    EXPECT_FALSE(captionAtRefusal.isEmpty());
    EXPECT_FALSE(captionAtRefusal.contains(QStringLiteral("Saving"))) << captionAtRefusal.toStdString();
    EXPECT_EQ(net(), NetFile);

    // Past the checks the saving is under way: the question about an out-of-sequence
    // number is asked while the button says so.
    JobRecord job;
    // With a job at 3000 the number 2500 is positive and passes the check, but it does not follow
    // the highest job, so the question comes up during the saving.
    job.InvoiceNumber = 3000;
    t.writeFile(QStringLiteral("server/Wf/Netdata/WipFile"), job.toRecord());
    form->txtInvNmbr->selectAll();
    typeInto(form->txtInvNmbr, QStringLiteral("2500"));
    QString captionAtQuestion;
    t.dialogs.whileNextShown([&] { captionAtQuestion = form->cmdSaveNetValues->text(); });
    t.dialogs.answerOption(1, QStringLiteral("does not sequentially follow"));
    click(form->cmdSaveNetValues);
    EXPECT_EQ(captionAtQuestion, QStringLiteral(" Saving Network Values"));
    // Leaving the question without saving puts the normal caption back.
    EXPECT_EQ(form->cmdSaveNetValues->text(), QStringLiteral(" Save Net Values"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Every text of the form stands whole in the program's own font: the label above the
// station name box ran a line longer than its room and was cut where the box begins.
TEST_F(SettingsFormTest, EveryTextFitsItsControlInTheProgramsFont)
{
    const QFont before = QApplication::font();
    // Set before the form is opened, so that its controls are laid out and measured in this font.
    QApplication::setFont(DesignSystemFont());
    open();
    const QList<test::CaptionMisfit> misfits = test::CaptionMisfits(form.data(), QStringLiteral("frmSettings"));
    for (const test::CaptionMisfit& misfit : misfits)
        ADD_FAILURE() << test::DescribeMisfit(misfit).toStdString();
    // The labels above the server drive and station name boxes show their lines centred:
    // all of them must stand inside, or the first and the last are cut at the edges (the
    // one above the station name box was cut where the box begins).
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (!label->text().startsWith(QStringLiteral("Name of  person using this station")) &&
            !label->text().startsWith(QStringLiteral("Drive Designation")))
            continue;
        const QFontMetrics fm(label->font());
        const QRect room = label->contentsRect();
        // The wrapping follows the label's own width. The height of 100000 is just room enough not
        // to limit the result, so need holds the height that the wrapped lines really take.
        const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text());
        EXPECT_LE(need.height(), room.height()) << label->text().toStdString();
        // Label and boxes may have different parents, so their positions are all converted to the
        // form's coordinates before they are compared.
        const QRect area(label->mapTo(form.data(), QPoint(0, 0)), label->size());
        for (QWidget* box : {static_cast<QWidget*>(form->cboStationNm), static_cast<QWidget*>(form->selSrvrDrv)})
            EXPECT_FALSE(area.intersects(QRect(box->mapTo(form.data(), QPoint(0, 0)), box->size())))
                << label->text().toStdString();
    }
    // The font belongs to the whole application and would otherwise carry over into the tests that
    // follow.
    QApplication::setFont(before);
}

TEST_F(SettingsFormTest, WithAPasswordTheAccountIsMaskedUntilItIsGiven)
{
    s.ManagerPassword = MakeManagerPasswordVerifier(QStringLiteral("Secret"), 1000);
    open();
    // Of the ten characters the last four stay readable and the six before them become stars:
    // 0012345678 shows as ******5678.
    EXPECT_EQ(form->txtAccntNmbr->text(), QStringLiteral("******5678"));
    EXPECT_TRUE(form->txtAccntNmbr->isReadOnly());
    // The password was set as "Secret" and is given as "secret": case does not matter. The click
    // on the masked box is what asks for it.
    t.dialogs.expect(DialogKind::Custom, QString(), DialogReply{0, QStringLiteral("secret"), true});
    click(form->txtAccntNmbr);
    EXPECT_EQ(form->txtAccntNmbr->text(), QStringLiteral("0012345678"));
    EXPECT_FALSE(form->txtAccntNmbr->isReadOnly());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(SettingsFormTest, ClosingWithoutANetworkSettingsFileEndsTheProgram)
{
    QFile::remove(s.paths.NetSttngPath);
    // The file is gone and the values count as not loaded, so the program has no network settings
    // to run on.
    s.net.NetValuesLoaded = false;
    open();
    // Closing the window directly ends the program without a question, while Escape asks first and
    // ends it on Cancel. ProgramEnded stands for the ending, which lets the test go on afterwards.
    EXPECT_THROW(form->close(), ProgramEnded);
    EXPECT_EQ(t.ending.endings(), 1);

    t.dialogs.answer(Answer::Cancel, QStringLiteral("You need to save valid information"));
    EXPECT_THROW(escape(), ProgramEnded);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Once the main window is up closing the form ends nothing: with the file out of reach it
// is not taken for missing, and with the file truly missing Cancel leaves the form.
TEST_F(SettingsFormTest, OnceTheMainWindowIsUpClosingTheFormEndsNothing)
{
    s.catalogue.setMainWindowUp();
    open();
    {
        // The file exists but every access fails as on a lost network drive. Escape must then
        // close the form without the message about missing information. The outage is confined to
        // this block.
        test::FailingServer server(t.serverRoot(), ESTALE);
        server.down = true;
        EXPECT_NO_THROW(escape());
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
    EXPECT_EQ(t.ending.endings(), 0);

    // Now the file is really missing, so the question does come. Cancel keeps the form on screen,
    // and closing it afterwards must not end the program either.
    QFile::remove(s.paths.NetSttngPath);
    s.net.NetValuesLoaded = false;
    open();
    t.dialogs.answer(Answer::Cancel, QStringLiteral("You need to save valid information"));
    EXPECT_NO_THROW(escape());
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible()) << "Cancel left the form";
    EXPECT_NO_THROW(form->close());
    EXPECT_EQ(t.ending.endings(), 0);
}

TEST_F(SettingsFormTest, EveryNetworkSaveAsksForThePasswordAlsoAfterItShowedTheAccount)
{
    // The password comes from the file this time. GetNetValues has to find it there, because the
    // save is going to read it again and a value set just in memory would not do.
    t.writeFile(QStringLiteral("server/Wf/Netdata/DateLog"),
                BuildDateLog({46000.5}, MakeManagerPasswordVerifier(QStringLiteral("Secret"), 1000)));
    GetNetValues(s);
    ASSERT_FALSE(s.ManagerPassword.isUnset());
    const auto password = [](const char* entry) { return DialogReply{0, QString::fromLatin1(entry), true}; };
    open();
    t.dialogs.expect(DialogKind::Custom, QString(), password("secret"));
    click(form->txtAccntNmbr);
    ASSERT_EQ(form->txtAccntNmbr->text(), QStringLiteral("0012345678"));
    form->txtAddrs->selectAll();
    typeInto(form->txtAddrs, QStringLiteral("99 Elm St"));

    // The password given for the account counts for nothing at the save.
    t.dialogs.expect(DialogKind::Custom, QString(), password("wrong"))
        .answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    click(form->cmdSaveNetValues);
    EXPECT_FALSE(closed());
    EXPECT_EQ(net(), NetFile);

    t.dialogs.expect(DialogKind::Custom, QString(), password("secret"));
    click(form->cmdSaveNetValues);
    EXPECT_TRUE(closed());
    EXPECT_EQ(lineOf(net(), 3), QByteArray("99 Elm St"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The main window's timers as a test sees them switched.
struct RecordingTimers : MainTimerControl {
    // All timers start as off; a test switches on those it needs.
    bool on[TimerCount] = {};
    void setEnabled(Id timer, bool enabled) override { on[timer] = enabled; }
    bool isEnabled(Id timer) const override { return on[timer]; }
    void EnableMainTimers(bool enabled) override
    {
        // Switching the main timers together covers these three; the others keep their state.
        for (Id timer : {Timer1, Timer2, Timer4})
            on[timer] = enabled;
    }
    void ShowStreetInsertionNotice(const QString&) override {}
    QString endedWith;
    // Notes the opening words and returns. The ProgramEnded that the test waits for is therefore
    // thrown by the code that called this.
    void EndKeepingEdits(const QString& opening, const QString&) override { endedWith = opening; }
};

// Once the main window is up, Cancel at the form's "exit Wrenfield" questions ends the
// program only as the Network Advisory's No does: with the call sheet being typed kept and
// the clerk told what is kept and lost.
TEST_F(SettingsFormTest, CancelToExitOnceTheMainWindowIsUpKeepsWhatTheAdvisoryKeeps)
{
    RecordingTimers timers;
    SetMainTimersOf(s, &timers);
    s.catalogue.setMainWindowUp();
    QFile::remove(s.paths.NetSttngPath);
    t.dialogs.answer(Answer::Cancel, QStringLiteral("Unable to find a usable 'NetSettings' file"));
    // The question comes while the form is still opening, so the exception leaves open before the
    // fixture's pointer is set.
    EXPECT_THROW(open(), ProgramEnded);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(timers.endedWith, QStringLiteral("Wrenfield ends now, as you chose."));
    // The station keeps a pointer to the local timers object, so it is cleared before that object
    // goes out of scope.
    SetMainTimersOf(s, nullptr);
    delete Form::findLoaded(QStringLiteral("frmSettings")); // the ending stopped its opening

}

TEST_F(SettingsFormTest, TheOneSecondTimerStaysOffUntilTheSettingsAreReadAgain)
{
    RecordingTimers timers;
    // On, as in a running program, so that the test can see it go off and come back.
    timers.on[MainTimerControl::Timer1] = true;
    SetMainTimersOf(s, &timers);
    open();
    click(form->chkFullAddrs);
    // Another station has meanwhile listed two technicians with the same initials,
    // which the reading after the save reports: the timer is off while it reads.
    t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"),
                QByteArray(NetFile).replace("Bob Baker, Tom Reed 2", "Bob Baker, Bill Brown"));
    // One entry for each message. The comparison with a single false below proves both that the
    // timer was off and that there was exactly one message.
    std::vector<bool> timerOnAtMessage;
    t.dialogs.setFallback([&](const DialogRequest& request) {
        EXPECT_TRUE(request.text.contains(QStringLiteral("List of Tech Names"))) << request.text.toStdString();
        timerOnAtMessage.push_back(timers.on[MainTimerControl::Timer1]);
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    bool timerOnAfterwards = false;
    // This hook runs after the values have been read again, and by then the timer must be on.
    s.technicianValuesSaved = [&] { timerOnAfterwards = timers.on[MainTimerControl::Timer1]; };

    click(form->cmdSaveLclValues);

    EXPECT_TRUE(closed());
    EXPECT_EQ(timerOnAtMessage, std::vector<bool>{false});
    EXPECT_TRUE(timerOnAfterwards);
    EXPECT_TRUE(timers.on[MainTimerControl::Timer1]);
    SetMainTimersOf(s, nullptr);
}

// This station missing from the station list, after a save that led there from the
// open form: the form makes way for a fresh one, shown modally; what is saved there
// is read, and the question is not asked again.
struct MissingStationCase {
    const char* name;
    std::function<void(SettingsFormTest&)> save;  // in the form that is open
    QString missing;                               // the station the fresh form adds
};

class SettingsFormMissingStation : public SettingsFormTest,
                                   public ::testing::WithParamInterface<MissingStationCase> {};

TEST_P(SettingsFormMissingStation, TheQuestionLeadsToAFreshFormAndIsAskedOnce)
{
    const MissingStationCase& c = GetParam();
    open();
    QPointer<frmSettings> first = form;
    QPointer<frmSettings> fresh;
    bool freshWasModal = false;
    // With an interval of 0 the timer fires whenever the event loop is free. It is needed because
    // the fresh form is modal and is opened inside the save, which does not return before that
    // form has closed.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        frmSettings* shown = LoadedSettingsForm(s);
        // Waits for a form that is loaded, visible and not the first one, and acts on it once.
        if (fresh || !shown || shown == first.data() || !shown->isVisible())
            return;
        // Set before the typing and clicking, so that a timer event during those steps finds it
        // filled and returns.
        fresh = shown;
        freshWasModal = shown->isModal();
        // Adds the missing station to the list in the fresh form and saves it, which settles the
        // question and lets the waiting save return.
        typeInto(shown->cboOffcNms->edit, c.missing);
        QTest::keyClick(shown->cboOffcNms->edit, Qt::Key_Return);
        click(shown->cmdSaveNetValues);
    });
    watch.start();
    t.dialogs.answer(Answer::Ok, QStringLiteral("is not found in the List of StationNames"));

    c.save(*this);

    EXPECT_TRUE(fresh) << "no fresh settings form was shown";
    EXPECT_TRUE(freshWasModal);
    EXPECT_TRUE(!first || first->isUnloaded());
    EXPECT_EQ(LoadedSettingsForm(s), nullptr);
    EXPECT_EQ(t.dialogs.texts().filter(QStringLiteral("is not found in the List")).size(), 1);
    // The initials must lead back to this station's own name, which shows that the list saved in
    // the fresh form has been read.
    EXPECT_EQ(GetStationName(s.stations, s.stations.StationInitials), s.local.StationName);
    EXPECT_TRUE(lineOf(net(), 1).contains(c.missing.toLatin1()));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SettingsFormMissingStation,
    ::testing::Values(
        // The green section names a station the purple list does not hold yet.
        MissingStationCase{"ALocalSaveNamingANewStation",
                           [](SettingsFormTest& f) {
                               // Carl Dunn is entered as this station's name, but the network list
                               // has just John Smith and Ann Lee.
                               QLineEdit* name = f.form->cboStationNm->lineEdit();
                               name->selectAll();
                               f.typeInto(name, QStringLiteral("Carl Dunn"));
                               f.click(f.form->cmdSaveLclValues);
                           },
                           QStringLiteral("Carl Dunn")},
        // The purple list loses this station's own entry.
        MissingStationCase{"ANetworkSaveWithoutThisStation",
                           [](SettingsFormTest& f) {
                               QListWidget* list = f.form->cboOffcNms->list;
                               // The click goes to the viewport, because the rectangle of an item
                               // is given in its coordinates. Item 0 is John Smith, and Delete in
                               // the edit box then removes that entry.
                               QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                                 list->visualItemRect(list->item(0)).center());
                               QTest::keyClick(f.form->cboOffcNms->edit, Qt::Key_Delete);
                               ASSERT_EQ(f.form->cboOffcNms->entries(), QStringList({"Ann Lee"}));
                               f.click(f.form->cmdSaveNetValues);
                           },
                           QStringLiteral("John Smith")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFormTest, TheHookThatDoesNotWaitReturnsWithTheFormShowing)
{
    s.showSettingsFormNoWait();
    // The hook returns nothing, so the form is looked up; it must be visible already and not
    // modal.
    form = LoadedSettingsForm(s);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(s.isSettingsFormShowing());
    // Asked again while it shows: the same form, brought forward.
    s.showSettingsFormNoWait();
    EXPECT_EQ(LoadedSettingsForm(s), form.data());
    escape();
    EXPECT_TRUE(closed());
    EXPECT_FALSE(s.isSettingsFormShowing());
}

TEST_F(SettingsFormTest, TheHookWaitsUntilTheFormHasClosed)
{
    bool closedBeforeReturn = false;
    // Scheduled before the hook is called, since the hook blocks: the form can be found and closed
    // just from within its event loop.
    QTimer::singleShot(0, [&] {
        form = LoadedSettingsForm(s);
        ASSERT_TRUE(form);
        EXPECT_TRUE(s.isSettingsFormShowing());
        escape();
    });
    s.showSettingsForm();
    // Read directly after the return, with no events handled in between, so a form that closed
    // later would not be counted.
    closedBeforeReturn = closed();
    EXPECT_TRUE(closedBeforeReturn);
    EXPECT_FALSE(s.isSettingsFormShowing());
}

TEST_F(SettingsFormTest, CtrlF1AndTheSettingsItemShowTheForm)
{
    frmMDIMenu main(t.env, t.installFolder());
    QAction* item = main.menuItem(QStringLiteral("mnuSettings"));
    ASSERT_NE(item, nullptr);
    // The menu item stays disabled until InstallSettingsMenu connects it.
    EXPECT_FALSE(item->isEnabled());
    InstallSettingsMenu(main, s);
    EXPECT_TRUE(item->isEnabled());

    int code = vk::F1;
    main.globalKeys().handleKey(code, CtrlMask, true);
    // The key code is passed by reference, and 0 means that the key has been used up and nothing
    // else should act on it.
    EXPECT_EQ(code, 0);
    form = LoadedSettingsForm(s);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    escape();
    // The form has to be closed before the menu is tried, or the second half would find the one
    // opened by the key.
    ASSERT_TRUE(closed());

    item->trigger();
    form = LoadedSettingsForm(s);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    escape();
    EXPECT_TRUE(closed());
}

// Setting a technician's code tells and asks over the main window; once each message is
// answered (the window system then hands the activation to the main window, as here),
// the settings form is the active window again: with no manager password, with no
// technician chosen, and once the code has been set.
TEST_F(SettingsFormTest, AfterTheTechnicianCodeMessagesTheFormIsInFrontAgain)
{
    frmMDIMenu main(t.env, t.installFolder());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    open();
    QStringList told;
    // Answers every message of all three cases and moves the activation to the main window each
    // time, so the form has to come forward again after each one.
    t.dialogs.setFallback([&](const DialogRequest& request) -> DialogReply {
        told << request.text;
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        // The custom dialogs ask for a text: the manager's password gets "Kettle" and the other
        // one, for the technician's code, gets "4821".
        if (request.kind == DialogKind::Custom)
            return DialogReply{0, request.text.startsWith(QStringLiteral("Enter your manager")) ? QStringLiteral("Kettle")
                                                                                                 : QStringLiteral("4821"),
                               true};
        return DialogReply{int(Answer::Ok), QString(), true};
    });
    const struct {
        const char* what;
        bool password;
        int technician;  // the row chosen in the technicians' list, -1 for none
        const char* lastTold;
    } cases[] = {
        {"no manager password", false, 0, "You need a password to use this feature"},
        {"no technician chosen", true, -1, "Please first click on the technician"},
        {"the code set", true, 0, "The log-in code of Bob Baker has been set."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because the first runs without a password and the other two with
        // one.
        s.ManagerPassword = c.password ? MakeManagerPasswordVerifier(QStringLiteral("Kettle"), 1000)
                                       : ManagerPasswordVerifier::unset();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.data()));
        form->cboTechNms->list->setCurrentRow(c.technician);
        // Emptied for each case, so that the last message looked at below belongs to this click.
        told.clear();
        form->cmdTechCode->click();
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.last().startsWith(QString::fromLatin1(c.lastTold))) << told.last().toStdString();
        // The window system changes the active window with a delay, so the form is given up to a
        // second to come back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.data(); }, 1000))
            << "the settings form is behind the main window";
    }
}

} // namespace
} // namespace wf
