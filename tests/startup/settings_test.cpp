/*
 * Settings text is put into a test station's folders, read by GetLocalValues and GetNetValues, and
 * checked through the fields, staff tables and dialogs that result. The local read comes first,
 * because it supplies the server drive and the station name that the network read works with.
 * Tests cut, change or remove parts of two whole fixtures to reach the failure paths. Dialog
 * answers are scripted before the call that needs them, callbacks stand in for the settings form,
 * and waiting shows as elapsed ticks. Where the program would end, the call throws ProgramEnded.
 * The write side is checked by comparing its bytes with the fixtures.
 */
#include "startup/settings.h"

#include "core/station.h"
#include "files/stafftables.h"
#include "core/records.h"
#include "startup/conversions.h"
#include "startup/hvcabbreviations.h"
#include "startup/managerpassword.h"
#include "startup/settingssave.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

// The local settings of a station at desk 2, every line as the settings form writes it.
const QByteArray LocalFixture = "f: [SERVER]\r\n"
                                "c:\r\n"
                                "John Smith 2\r\n"
                                " 1 \r\n"
                                " 0 \r\n"
                                " 1 \r\n"
                                " 1 \r\n"
                                " 0 \r\n"
                                "Graphic\r\n"
                                " 1 \r\n"
                                "2\r\n"
                                " 0 \r\n"
                                " 1 \r\n"
                                " 1 \r\n"
                                "Graphic\r\n"
                                " 0 \r\n"
                                " 1 \r\n"
                                " 0 \r\n";

// Nineteen lines, read by position, so a line added or dropped shifts the meaning of those after
// it. The first ten make the shortest file read without a message. "5566" is longer than an area
// code on purpose: it is read as 556.
const QByteArray NetFixture = "John Smith, Ann Lee, Carl Dunn\r\n"
                              "Bob Baker, Tom Reed 2, Sue Hall 1 Pager7\r\n"
                              "12 Main St\r\n"
                              "Mapleton, ST 12345\r\n"
                              "555-123-4567\r\n"
                              "555-123-9999\r\n"
                              "0012345678\r\n"
                              " .08 \r\n"
                              " .0775 \r\n"
                              " 1 \r\n"
                              "555, 5566\r\n"
                              " 0 \r\n"
                              " 1 \r\n"
                              " 0 \r\n"
                              " 3 \r\n"
                              " 1 \r\n"
                              " 0 \r\n"
                              "True\r\n"
                              " 2 \r\n";

// The first n lines of a settings text.
QByteArray firstLines(const QByteArray& text, int n)
{
    // After each pass pos stands just past a CR LF, so the result keeps its last line end. n must
    // not exceed the number of line ends in the text: a failed search gives -1, which would set
    // pos to 1 and start the search over near the beginning.
    qsizetype pos = 0;
    for (int i = 0; i < n; ++i)
        pos = text.indexOf("\r\n", pos) + 2;
    return text.left(pos);
}

// t must stay declared above s, since members are initialised in that order and s refers to the
// station inside t. The two counters separate a form that blocks the reading from one that is
// merely offered.
struct SettingsTest : ::testing::Test {
    TestStation t;
    Station& s = t.station();
    int settingsFormShown = 0;    // shown, waiting until it closes
    int settingsFormOffered = 0;  // shown without waiting

    SettingsTest()
    {
        for (const char* name : {"install/TEST.map", "install/TEST.str", "install/TEST.cty"})
            t.writeFile(QString::fromLatin1(name), "x");
        // Both callbacks only count, so a test that leaves them in place can assert that no form
        // was opened. A test whose reading needs the form to produce a file assigns its own
        // callback.
        s.showSettingsForm = [this] { ++settingsFormShown; };
        s.showSettingsFormNoWait = [this] { ++settingsFormOffered; };
    }
    void writeLocal(const QByteArray& bytes) { t.writeFile(QStringLiteral("local/LclData/LclSttng"), bytes); }
    void writeNet(const QByteArray& bytes) { t.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), bytes); }
    QString netPath() const { return t.netDataFolder() + QStringLiteral("/NetSttng"); }
    // The local fixture read, over this network file.
    void prepare(const QByteArray& net)
    {
        // Stops short of GetNetValues so that the caller can script its dialogs or remove the file
        // first. A failed ASSERT leaves only this helper, not the test that called it.
        writeLocal(LocalFixture);
        writeNet(net);
        ASSERT_TRUE(GetLocalValues(s));
    }
    // The text comes in by value, so the shared fixture stays as it was. Every occurrence of from
    // is replaced, so it has to be distinct enough to match just the intended entry.
    static QByteArray changed(QByteArray text, const char* from, const char* to) { return text.replace(from, to); }
    void readBoth()
    {
        // If the local read returns false, the ASSERT leaves before GetNetValues, which would
        // otherwise work without a valid drive and station name.
        ASSERT_TRUE(GetLocalValues(s));
        GetNetValues(s);
    }
};

TEST_F(SettingsTest, AStationReadsWhoAndWhereItIs)
{
    writeLocal(LocalFixture);
    writeNet(NetFixture);
    // Cleared so that finding TEST afterwards proves that the reading itself sets the code.
    s.MapSetCode.clear();
    ASSERT_TRUE(GetLocalValues(s));
    EXPECT_EQ(s.ini.BusinessName, QStringLiteral("Test Appliance Service"));
    EXPECT_EQ(s.MapSetCode, QStringLiteral("TEST"));
    // The drive line "f: [SERVER]" is cut down to its letter and colon, in upper case. Code that
    // compares drives has to expect "F:" and not the text of the file.
    EXPECT_EQ(s.ServerDrive, QStringLiteral("F:"));
    const LocalSettings& v = s.local;
    // One line, "John Smith 2", feeds two fields: the name without its number, and desk 2.
    EXPECT_EQ(v.StationName, QStringLiteral("John Smith"));
    EXPECT_EQ(v.StationDeskNumber, 2);
    EXPECT_TRUE(v.AutoCstmrDbaseSearch);
    EXPECT_FALSE(v.FullAddressInsertions);
    EXPECT_TRUE(v.ShowMiniMap);
    EXPECT_TRUE(v.ShowRangeLines);
    EXPECT_FALSE(v.WipAlertsHere);
    EXPECT_TRUE(v.WipAlertSupervisor);
    EXPECT_EQ(v.ModemComPort, QStringLiteral("2"));
    EXPECT_FALSE(v.TechModeAtStartup);
    EXPECT_EQ(v.CallsheetDropDownLists, 1);
    EXPECT_TRUE(v.ShowMileageEstimates);
    EXPECT_FALSE(v.CallsheetChimes);
    EXPECT_TRUE(v.NightlyArchive);
    EXPECT_FALSE(v.FullMonthInAppointments);
    EXPECT_TRUE(v.LocalValuesLoaded);
    EXPECT_TRUE(s.EssentialPathsFound);
    EXPECT_EQ(s.paths.NetSttngPath, netPath());
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(SettingsTest, TheNetworkSettingsFillTheStaffTablesAndValues)
{
    writeLocal(LocalFixture);
    writeNet(NetFixture);
    readBoth();
    EXPECT_EQ(s.stations.StationCount, 3);
    // StationNumber is the station's place in the list counted from one, and John Smith comes
    // first. The count of 3 is the number of comma-separated names.
    EXPECT_EQ(s.stations.StationNumber, 1);
    EXPECT_EQ(s.stations.StationInitials, QStringLiteral("JS"));
    EXPECT_EQ(s.stations.OwnDeskCaption, QStringLiteral("John's"));
    EXPECT_EQ(s.techs.TechCount, 3);
    // Initials are matched without regard to case: "tr" finds Tom Reed.
    EXPECT_EQ(GetTechName(s.techs, QStringLiteral("tr")), QStringLiteral("Tom Reed"));
    // The tech tables are indexed from one. Tom Reed is the second entry, so his desk 2 stands at
    // index 2, and Sue Hall's "Pager7" stands at index 3.
    EXPECT_EQ(s.techs.TechDeskNumbers[2], 2);
    EXPECT_EQ(s.techs.TechPagerIds[3], QStringLiteral("Pager7"));
    EXPECT_EQ(GetTechColor(s.techs, QStringLiteral("SH")), 2);
    EXPECT_EQ(GetStationName(s.stations, QStringLiteral("AL")), QStringLiteral("Ann Lee"));

    const NetSettings& v = s.net;
    EXPECT_EQ(v.BusinessAddress, QStringLiteral("12 Main St"));
    EXPECT_EQ(v.BusinessCityState, QStringLiteral("Mapleton, ST 12345"));
    EXPECT_EQ(v.BusinessTelephone, QStringLiteral("555-123-4567"));
    EXPECT_EQ(v.OwnAreaCode, QStringLiteral("555"));
    EXPECT_EQ(v.BusinessTelephone2, QStringLiteral("555-123-9999"));
    EXPECT_EQ(v.AccountNumber, QStringLiteral("0012345678"));
    EXPECT_DOUBLE_EQ(v.PartsTaxRate, 0.08);
    // The labor rate is compared as a float because it is held in single precision. The nearest
    // float to 0.0775 is not the nearest double, so a double comparison would fail.
    EXPECT_FLOAT_EQ(v.LaborTaxRate, 0.0775f);
    EXPECT_TRUE(v.SourceSurveyOn);
    // Each code is cut to three digits: "555, 5566" gives 555 and 556.
    EXPECT_EQ(v.Non1AreaCodes, (QStringList{QStringLiteral("555"), QStringLiteral("556")}));
    EXPECT_FALSE(v.Departmentalize);
    EXPECT_EQ(v.TenDigitDialing, 1);
    EXPECT_FALSE(v.AllowDivergentSalesTax);
    EXPECT_EQ(v.LearningStepLevel, 3);
    EXPECT_TRUE(v.ImmediatePostActionReports);
    EXPECT_FALSE(v.NoSalesFunction);
    EXPECT_TRUE(v.DisableAutoSort);
    EXPECT_EQ(v.DefaultInvoiceAction, 2);
    EXPECT_TRUE(v.NetValuesLoaded);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// Reading and writing must be exact inverses, since other stations read the same network file. The
// entries are partly typed in lower case, and the writers must restore the capitals: "sue hall 1
// pager7" becomes "Sue Hall 1 Pager7".
TEST_F(SettingsTest, WrittenSettingsReadBackByteForByte)
{
    writeLocal(LocalFixture);
    QByteArray net = NetFixture;
    net.replace("555, 5566", "555, 556");  // the form writes the codes as they stand
    writeNet(net);
    readBoth();

    EXPECT_EQ(LocalSettingsText(QStringLiteral("f: [SERVER]"), QStringLiteral("john smith 2"), s.local), LocalFixture);
    WriteLocalSettings(s, QStringLiteral("f: [SERVER]"), QStringLiteral("John Smith 2"), s.local);
    EXPECT_EQ(t.readFile(s.paths.LclSttngPath), LocalFixture);

    NetSettingsEntries entries;
    entries.stationNames = QStringList{QStringLiteral("john smith"), QStringLiteral("Ann Lee"), QStringLiteral("Carl Dunn")};
    entries.techEntries = QStringList{QStringLiteral("Bob Baker"), QStringLiteral("Tom Reed 2"), QStringLiteral("sue hall 1 pager7")};
    entries.non1AreaCodes = QStringList{QStringLiteral("555"), QStringLiteral("556")};
    entries.learningStep = 3;
    WriteNetSettings(s, entries, s.net);
    EXPECT_EQ(t.readFile(netPath()), net);
    // Writing also records a stamp for the file in s.net, which lets this station recognise its
    // own save later.
    EXPECT_TRUE(s.net.NetSttngStamp.isValid());

    // An unset learning step is written as an empty line, not left out, so the lines after it keep
    // their positions. Read back, the empty line gives 0 and raises no message, unlike text that
    // is not a number.
    entries.learningStep.reset();
    QByteArray noStep = net;
    // The line ends on both sides belong to the search text, so that only a line consisting of " 3
    // " can match.
    noStep.replace("\r\n 3 \r\n", "\r\n\r\n");
    EXPECT_EQ(NetSettingsText(entries, s.net), noStep);
    writeNet(noStep);
    GetNetValues(s);
    EXPECT_EQ(s.net.LearningStepLevel, 0);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// A number that is not negative gets a space where the minus sign would stand, and each number
// ends in a space. The zero before a decimal point is dropped: 0.08 gives " .08 " and -0.5 gives
// "-.5 ". The byte-for-byte comparison of whole files depends on this form.
TEST_F(SettingsTest, PrintedNumbersLookAsTheSettingsFilesHoldThem)
{
    const struct {
        double value;
        bool single;
        const char* text;
    } cases[] = {{1, false, " 1 "},       {0, false, " 0 "},       {0.08, false, " .08 "},
                 {0.0775, true, " .0775 "}, {-0.5, false, "-.5 "},  {12.25, false, " 12.25 "}};
    for (const auto& c : cases)
        EXPECT_EQ(PrintedNumber(c.value, c.single), QString::fromLatin1(c.text)) << c.value;
}

// Four local lines and ten network lines are enough for a complete file. Fields whose lines are
// absent are left alone, so whatever they held before the reading survives.
TEST_F(SettingsTest, OlderShorterFilesKeepTheLaterValuesWithoutAMessage)
{
    writeLocal(firstLines(LocalFixture, 4));
    writeNet(firstLines(NetFixture, 10));
    s.local.NightlyArchive = true;
    // 5 and 777 differ from the fixture's 2 and 555, 556, so finding them afterwards shows that
    // these fields were not touched.
    s.net.DefaultInvoiceAction = 5;
    s.net.Non1AreaCodes = QStringList{QStringLiteral("777")};
    readBoth();
    EXPECT_TRUE(s.local.AutoCstmrDbaseSearch);
    EXPECT_TRUE(s.local.NightlyArchive);
    EXPECT_EQ(s.net.DefaultInvoiceAction, 5);
    EXPECT_EQ(s.net.Non1AreaCodes, QStringList{QStringLiteral("777")});
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
    EXPECT_EQ(t.ticks.elapsedTicks(), 0);  // complete files are read once
}

TEST_F(SettingsTest, TheLastLocalLineTypedWithoutALineEndIsRead)
{
    // Only this station writes its local settings, whole: a last line without its
    // line end is a line, not a file still being written.
    QByteArray local = LocalFixture;
    // The five bytes are space, 0, space, CR and LF. The new ending holds a 1, so the field can
    // only become true if the unended line is really used.
    local.replace(local.size() - 5, 5, " 1 ");  // line 18 on, without CR LF
    writeLocal(local);
    writeNet(NetFixture);
    s.local.FullMonthInAppointments = false;
    ASSERT_TRUE(GetLocalValues(s));
    EXPECT_TRUE(s.local.FullMonthInAppointments);
    EXPECT_TRUE(s.local.NightlyArchive);
    EXPECT_EQ(t.ticks.elapsedTicks(), 0) << "a whole file is not read again";
    EXPECT_EQ(t.dialogs.transcript().size(), 0);

    // A station line as the fourth and last, unended, is read too.
    writeLocal(firstLines(LocalFixture, 3) + " 0 ");
    s.local.AutoCstmrDbaseSearch = true;
    ASSERT_TRUE(GetLocalValues(s));
    EXPECT_FALSE(s.local.AutoCstmrDbaseSearch);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// Three lines leave out the first required switch. The reader waits and tries again, reports error
// 62 once the retries bring nothing, and still returns true. Fields read before the gap, such as
// the station name, keep their new values.
TEST_F(SettingsTest, ALocalFileOneLineShortIsReadAgainAndThenReported)
{
    writeLocal(firstLines(LocalFixture, 3));
    writeNet(NetFixture);
    s.local.AutoCstmrDbaseSearch = false;
    // The answer is scripted before the call and matched by its text. pending() at the end shows
    // that the dialog really appeared, since an answer nobody asked for would still be waiting.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered Error # 62 while reading data from your '") +
                                     s.paths.LclSttngPath + QLatin1Char('\''));
    ASSERT_TRUE(GetLocalValues(s));
    EXPECT_FALSE(s.local.AutoCstmrDbaseSearch);
    EXPECT_EQ(s.local.StationName, QStringLiteral("John Smith"));
    EXPECT_GT(t.ticks.elapsedTicks(), 0);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(SettingsTest, AFileBeingReplacedIsReadWholeOnTheSecondTry)
{
    writeLocal(LocalFixture);
    // The last line " 2 " loses its final space, CR and LF. In the network file an unended last
    // line means that another station may still be writing, so it leads to a second try, where the
    // local file would be accepted.
    writeNet(NetFixture.left(NetFixture.size() - 3));
    ASSERT_TRUE(GetLocalValues(s));
    // Runs while the reader waits between tries, so the whole file appears after the first look
    // and before the second.
    t.ticks.onTick = [&](qint64) { writeNet(NetFixture); };
    GetNetValues(s);
    EXPECT_EQ(s.net.DefaultInvoiceAction, 2);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// With fewer than ten whole lines nothing from the file may reach the tables. Otherwise a torn
// name list could lack this station's name, and the user would be sent to the settings form over a
// file that is merely being written.
TEST_F(SettingsTest, AHalfWrittenNetworkFileKeepsTheValuesAndDoesNotAskForTheSettingsForm)
{
    writeLocal(LocalFixture);
    writeNet(NetFixture);
    readBoth();
    // The cuts are "John Smith, Ann Lee," inside the first line, nine whole lines with a tenth
    // begun, and an empty file. Taking over the first would leave two stations in place of three.
    const QByteArray torn[] = {NetFixture.left(20), firstLines(NetFixture, 9) + " .0", QByteArray()};
    for (const QByteArray& bytes : torn) {
        SCOPED_TRACE(bytes.toStdString());
        writeNet(bytes);
        // Scripted on each pass, because each torn file has to raise its own message.
        t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered one or more errors while inputting your NetWide"));
        GetNetValues(s);
        EXPECT_EQ(settingsFormShown, 0);
        EXPECT_EQ(s.stations.StationCount, 3);
        EXPECT_EQ(s.stations.StationNumber, 1);
        EXPECT_EQ(s.techs.TechCount, 3);
        EXPECT_EQ(s.net.BusinessAddress, QStringLiteral("12 Main St"));
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
}

TEST_F(SettingsTest, AStartUpReadOfACutShortNetworkFileStillLoadsThePasswordAndTheClients)
{
    // The password and the quick entries are files of their own beside NetSttng.
    t.writeFile(QStringLiteral("server/Wf/Netdata/DateLog"),
                BuildDateLog({46000.5}, MakeManagerPasswordVerifier(QStringLiteral("Secret"), 1000)));
    // One full-length quick entry record: the name from offset 0 in 50 characters and the
    // abbreviation from offset 300 in 3. padTo fills the rest, so that the file holds a whole
    // record.
    RecordWriter client(QuickEntryRecordLength);
    client.seek(0), client.fixedText(QStringLiteral("Acme Home Warranty Co"), 50);
    client.seek(300), client.fixedText(QStringLiteral("AHW"), 3);
    client.padTo(QuickEntryRecordLength);
    t.writeFile(QStringLiteral("server/Wf/Netdata/QCEFile"), client.data());
    writeLocal(LocalFixture);
    // Six lines are fewer than the required ten, so the network values are rejected while the
    // files beside them must still be loaded.
    const QByteArray cutShort = firstLines(NetFixture, 6);
    writeNet(cutShort);
    // Checked beforehand, so that a password found after GetNetValues can only come from the
    // DateLog file.
    ASSERT_TRUE(s.ManagerPassword.isUnset());
    ASSERT_TRUE(GetLocalValues(s));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered one or more errors while inputting your NetWide"));
    GetNetValues(s);
    EXPECT_FALSE(s.ManagerPassword.isUnset());
    EXPECT_TRUE(IsHvcAbbreviation(s.HvcAbbreviations, QStringLiteral("AHW")));
    EXPECT_EQ(settingsFormShown, 0);

    // So a network save asks for it, and a wrong answer saves nothing.
    NetFormValues form;
    form.entries.stationNames = QStringList{QStringLiteral("John Smith")};
    form.values = s.net;
    form.values.BusinessAddress = QStringLiteral("99 Elm St");
    t.dialogs.expect(DialogKind::Custom, QString(), DialogReply{0, QStringLiteral("guess"), true})
        .answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    EXPECT_EQ(SaveNetValues(s, form, nullptr), NetSaveResult::Refused);
    EXPECT_EQ(t.readFile(netPath()), cutShort);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(SettingsTest, ATailCutOffAfterTheTenthLineKeepsTheLinesThatArrivedWhole)
{
    writeLocal(LocalFixture);
    writeNet(firstLines(NetFixture, 12) + " 1");
    // 7 differs from the 1 in the unended line, which shows that the fragment was not taken for
    // the value.
    s.net.TenDigitDialing = 7;
    ASSERT_TRUE(GetLocalValues(s));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered one or more errors while inputting your NetWide"));
    GetNetValues(s);
    EXPECT_EQ(s.net.Non1AreaCodes.size(), 2);
    EXPECT_EQ(s.net.TenDigitDialing, 7);
    EXPECT_EQ(s.stations.StationNumber, 1);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Choice 2, also the default button, offers the form and makes the read return false. Choices 1
// and 0 end the program. The local values count as loaded in the first case, since only the drive
// is at fault, while EssentialPathsFound stays false.
TEST_F(SettingsTest, AnUnreadyServerDriveOffersTheSetupProblemChoice)
{
    QByteArray local = LocalFixture;
    local.replace("f: [SERVER]", "g: [OTHER]");
    writeLocal(local);

    t.dialogs.answerOption(2, QStringLiteral("your designated fileserver drive, 'G:', is not presently accessible."));
    EXPECT_FALSE(GetLocalValues(s));
    EXPECT_EQ(s.ServerDrive, QStringLiteral("NOT VALID"));
    // The form is shown without waiting for it, and the reading returns at once.
    EXPECT_EQ(settingsFormOffered, 1);
    EXPECT_EQ(settingsFormShown, 0);
    EXPECT_FALSE(s.EssentialPathsFound);
    EXPECT_TRUE(s.local.LocalValuesLoaded);
    const DialogRequest& asked = t.dialogs.transcript().last();
    EXPECT_EQ(asked.title, QStringLiteral("Setup Problem"));
    EXPECT_EQ(asked.defaultButton, 2);

    for (int option : {1, 0}) {
        SCOPED_TRACE(option);
        t.dialogs.answerOption(option, QStringLiteral("fileserver drive, 'G:'"));
        EXPECT_THROW(GetLocalValues(s), ProgramEnded);
    }
    EXPECT_EQ(settingsFormOffered, 1);
}

// A drive is ready only if it is mounted and its folder exists: H: is mounted on a folder that is
// not there, and Q: is not mounted. The letter may be given in lower case.
TEST_F(SettingsTest, AMountedButMissingDriveFolderIsNotReady)
{
    StationConfig config = t.stationConfig();
    config.driveMounts.insert(QStringLiteral("H:"), t.root() + QStringLiteral("/gone"));
    Station other(t.env, config);
    EXPECT_FALSE(IsServerDriveReady(other, QStringLiteral("H:")));
    EXPECT_FALSE(IsServerDriveReady(other, QStringLiteral("Q:")));
    EXPECT_TRUE(IsServerDriveReady(other, QStringLiteral("f:")));
}

// No local file is written here either. Only the message about the ini file is scripted, so the
// reading has to stop at that point.
TEST_F(SettingsTest, WithoutTheIniTheProgramEndsBeforeLookingForLocalData)
{
    QFile::remove(t.installFolder() + QStringLiteral("/wrenfeld.ini"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Unable to find your '") + t.installFolder() +
                                     QStringLiteral("/wrenfeld.ini' file, which is essential to operation."));
    EXPECT_THROW(GetLocalValues(s), ProgramEnded);
}

// A short ini ends the program, whereas a short local file with the same error number lets the
// reading go on.
TEST_F(SettingsTest, AnIniOfOneLineEndsTheProgramWithItsReadError)
{
    t.writeFile(QStringLiteral("install/wrenfeld.ini"), "Test Appliance Service\r\n");
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered Error # 62 while attempting to read your '"));
    EXPECT_THROW(GetLocalValues(s), ProgramEnded);
}

TEST_F(SettingsTest, AMissingLocalFileOffersTheSettingsFormUntilOneIsWritten)
{
    writeNet(NetFixture);
    // Stands in for a user who fills in the form. The reader looks again once the callback
    // returns, so the file has to be written before then.
    s.showSettingsForm = [&] { writeLocal(LocalFixture); };
    t.dialogs.answer(Answer::Yes, QStringLiteral("Would you like to go to the Settings form to create one?"));
    EXPECT_TRUE(GetLocalValues(s));
    EXPECT_EQ(s.local.StationDeskNumber, 2);

    QFile::remove(s.paths.LclSttngPath);
    t.dialogs.answer(Answer::No, QStringLiteral("Unable to find the needed '"));
    EXPECT_THROW(GetLocalValues(s), ProgramEnded);
}

// The third word is a desk number only if it is numeric. "Jr" and the "Smith" of "Mary Ann Smith"
// stay part of the name, with desk 0. All cases use the same station, so the desk 2 of the second
// case must be cleared by the third.
TEST_F(SettingsTest, StationLinesSplitOffADeskNumberOnlyAfterTwoWords)
{
    const struct {
        const char* line;
        const char* name;
        qint16 desk;
    } cases[] = {{"John Smith", "John Smith", 0},
                 {"John Smith 2", "John Smith", 2},
                 {"Mary Ann Smith", "Mary Ann Smith", 0},
                 {"John Smith Jr", "John Smith Jr", 0}};
    writeNet(NetFixture);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QByteArray local = LocalFixture;
        local.replace("John Smith 2", c.line);
        writeLocal(local);
        ASSERT_TRUE(GetLocalValues(s));
        EXPECT_EQ(s.local.StationName, QString::fromLatin1(c.name));
        EXPECT_EQ(s.local.StationDeskNumber, c.desk);
    }
}

// Initials come from the first two words, so Mary Ann Smith is MA and not MS. The whole three-word
// name is what has to match the list.
TEST_F(SettingsTest, AThreeWordStationNameIsFoundInTheStationList)
{
    QByteArray local = LocalFixture;
    local.replace("John Smith 2", "Mary Ann Smith");
    writeLocal(local);
    QByteArray net = NetFixture;
    net.replace("John Smith, ", "Mary Ann Smith, ");
    writeNet(net);
    readBoth();
    EXPECT_EQ(s.stations.StationNumber, 1);
    EXPECT_EQ(s.stations.StationInitials, QStringLiteral("MA"));
    EXPECT_EQ(settingsFormShown, 0);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// Cancel ends the program. Ok opens the form, waits for it and reads the file again, so the count
// rises from the two names of the changed list to three.
TEST_F(SettingsTest, AStationMissingFromTheListIsSentToTheSettingsForm)
{
    prepare(changed(NetFixture, "John Smith, ", ""));

    t.dialogs.answer(Answer::Cancel, QStringLiteral("The name you've specified for this station '(John Smith)' is not "
                                                    "found in the List of StationNames."));
    EXPECT_THROW(GetNetValues(s), ProgramEnded);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("Local name not in list of names"));

    s.showSettingsForm = [&] {
        ++settingsFormShown;
        writeNet(NetFixture);
    };
    t.dialogs.answer(Answer::Ok, QStringLiteral("'(John Smith)' is not found"));
    GetNetValues(s);
    EXPECT_EQ(settingsFormShown, 1);
    EXPECT_EQ(s.stations.StationNumber, 1);
    EXPECT_EQ(s.stations.StationCount, 3);
}

// Bob Baker and Bill Brown both give BB. The reader only reports this and keeps all four techs.
TEST_F(SettingsTest, DuplicateInitialsAreReportedWhenRead)
{
    prepare(changed(NetFixture, "Bob Baker, ", "Bob Baker, Bill Brown, "));
    t.dialogs.answer(Answer::Ok, QStringLiteral("within your 'List of Tech Names,' that produce the same initials."));
    GetNetValues(s);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(s.techs.TechCount, 4);
}

TEST_F(SettingsTest, AMissingNetworkFileEndsTheProgram)
{
    // The network file exists during the local read and is removed before GetNetValues, so its
    // content does not matter.
    prepare("x");
    QFile::remove(netPath());
    t.dialogs.answer(Answer::Ok, QStringLiteral("Your '") + netPath() +
                                     QStringLiteral("' file seems to be missing or inaccessible."));
    EXPECT_THROW(GetNetValues(s), ProgramEnded);
}

// A bad value costs only its own field, and the lines after it are still read. Two entries are
// spoiled, "eight" and "maybe", but a single message is scripted for both.
TEST_F(SettingsTest, AValueThatCannotBeConvertedKeepsWhatItHeldAndIsReportedOnce)
{
    s.net.PartsTaxRate = 0.05;
    prepare(changed(changed(NetFixture, " .08 ", "eight"), "True", "maybe"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Encountered one or more errors"));
    GetNetValues(s);
    EXPECT_DOUBLE_EQ(s.net.PartsTaxRate, 0.05);
    EXPECT_FLOAT_EQ(s.net.LaborTaxRate, 0.0775f);
    EXPECT_EQ(s.net.DefaultInvoiceAction, 2);
}

// Outer spaces are removed before counting: ten characters give six stars and 5678. A number of
// just four characters is masked completely, since showing its last four would show all of it.
TEST(MaskedBankAccount, ShowsOnlyTheLastFourCharacters)
{
    EXPECT_EQ(MaskedBankAccount(QStringLiteral(" 0012345678 ")), QStringLiteral("******5678"));
    EXPECT_EQ(MaskedBankAccount(QStringLiteral("1234")), QStringLiteral("****"));
    EXPECT_EQ(MaskedBankAccount(QString()), QString());
}

} // namespace
} // namespace wf
