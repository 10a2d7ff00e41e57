/*
 * Drives ChooseAndOpenFile with scripted dialog answers and checks what it leaves behind: a file
 * open on the given number, the chosen path, the append flag and the location file that remembers
 * the last choice. A test prepares the location file, queues its answers in the order the boxes
 * will ask for them, makes the call, then inspects the last file box and the bytes on disk. After
 * a successful call the number stays open, so the test must close it before the next call can use
 * it. A cancelled call must leave the number free and the location file untouched. Two plain tests
 * cover the text conversions alone.
 */
#include "core/filechooser.h"

#include "core/catalogue.h"
#include "core/station.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace wf {
namespace {

using test::TestStation;

constexpr int Number = 7;
// Label and pattern list alternate, split by bars. The first label spells its second pattern
// ".doc" while the list has "*.doc", so a box filter showing "*.doc" in the brackets was built
// from the list and not copied from the label.
const QString Filter = QStringLiteral("Text and Document Files (*.txt; .doc)|*.txt;*.doc|Any files (*.*)|*.*");

struct FileChooserTest : ::testing::Test {
    TestStation ts;
    Station& station = ts.station();
    QString locationFile = ts.localDataFolder() + QStringLiteral("/MailList.Loc");
    QString defaultName = ts.localDataFolder() + QStringLiteral("/MailItems.Doc");
    QString exports = ts.root() + QStringLiteral("/exports");

    // Both are handed to the call and keep their values from one call to the next within a test,
    // so a test that checks the flag sets it first.
    QString chosen;
    bool append = false;

    // The folder has to exist before a test creates files in it, and a remembered folder is only
    // used for the next box if it is there.
    FileChooserTest() { QDir().mkpath(exports); }

    // forInput is a number, not a bool: 0 brings up the save box and opens for output, 1 brings up
    // the open box and opens for reading.
    bool choose(bool appendAllowed, int forInput)
    {
        return ChooseAndOpenFile(station, locationFile, defaultName, Filter, appendAllowed, Number, chosen, append,
                                 forInput);
    }
    bool chooseOutput(bool appendAllowed = false) { return choose(appendAllowed, 0); }

    QString exportFile(const QString& name) const { return exports + QLatin1Char('/') + name; }
    // A file that cannot be opened gives "<missing>", so a failed comparison tells an absent file
    // from an empty one.
    QByteArray content(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void write(const QString& path, const QByteArray& bytes) const
    {
        QFile file(path);
        // A failed assertion here leaves only this helper; the calling test runs on with the file
        // unwritten.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The file box shown last.
    DialogRequest lastBox() const
    {
        // Searches from the newest entry back and passes over message boxes, since a question
        // about replacing a file may have come after the file box. With no file box shown, the
        // caller gets a default request, whose fields then fail the comparison.
        for (auto it = ts.dialogs.transcript().crbegin(); it != ts.dialogs.transcript().crend(); ++it)
            if (it->kind == DialogKind::OpenFile || it->kind == DialogKind::SaveFile)
                return *it;
        return {};
    }
    // Writes a line on the chosen file's number and closes it, as a caller does.
    void finish(const QString& line)
    {
        // The line reaches the file with CR LF behind it. Closing comes before the tests read the
        // file back, and it frees the number for the next round of a loop.
        station.catalogue.printLine(Number, line);
        station.catalogue.close(Number);
    }
};

TEST(FileBoxFilter, PairsBecomeTheBoxFilter)
{
    // A bracketed list in the label is replaced by the real patterns, and a label without one gets
    // them added. In the last case the semicolon in the label stays, while the blank entry between
    // "*.a" and "*.b" is dropped.
    const struct {
        QString pairs;
        QString filter;
    } cases[] = {
        {Filter, QStringLiteral("Text and Document Files (*.txt *.doc);;Any files (*.*)")},
        {QStringLiteral("Text and Data Files (*.txt; .csv)|*.txt;*.csv|Any files (*.*)|*.*"),
         QStringLiteral("Text and Data Files (*.txt *.csv);;Any files (*.*)")},
        {QStringLiteral("Claim files|*.clm"), QStringLiteral("Claim files (*.clm)")},
        {QStringLiteral("Odd ; list|*.a; ;*.b"), QStringLiteral("Odd ; list (*.a *.b)")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileBoxFilter(c.pairs), c.filter) << c.pairs.toStdString();
}

TEST(RememberedName, FirstFieldOfTheLine)
{
    // Quotes protect a comma inside the name, and what follows the closing quote is ignored.
    // Without quotes the name ends at the first comma. Blanks around the quoted name are dropped,
    // and a quote that is never closed takes the rest of the line.
    const struct {
        QString line;
        QString name;
    } cases[] = {
        {QStringLiteral("\"/srv/exports/List.txt\""), QStringLiteral("/srv/exports/List.txt")},
        {QStringLiteral("\"C:\\wf\\LclData\\List, old.txt\",7"), QStringLiteral("C:\\wf\\LclData\\List, old.txt")},
        {QStringLiteral("  \"/a/b.doc\"  "), QStringLiteral("/a/b.doc")},
        {QStringLiteral("/plain/name.txt, second"), QStringLiteral("/plain/name.txt")},
        {QStringLiteral("\"/never/closed.txt"), QStringLiteral("/never/closed.txt")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RememberedName(c.line), c.name) << c.line.toStdString();
    // What LocationLine writes must be readable by RememberedName, or a choice would be lost
    // between two exports.
    EXPECT_EQ(RememberedName(LocationLine(QStringLiteral("/x/y.txt"))), QStringLiteral("/x/y.txt"));
}

TEST_F(FileChooserTest, FirstUseRemembersTheChoiceAndReopensThere)
{
    const QString target = exportFile(QStringLiteral("Mailing.txt"));
    ts.dialogs.answerFile(DialogKind::SaveFile, target);
    ASSERT_TRUE(chooseOutput());
    EXPECT_EQ(lastBox().preset, defaultName);
    EXPECT_EQ(lastBox().folder, ts.localDataFolder()) << "the default name's folder";
    EXPECT_EQ(lastBox().filter, QStringLiteral("Text and Document Files (*.txt *.doc);;Any files (*.*)"));
    EXPECT_EQ(chosen, target);
    // Checked before anything is written to the target: the choice is remembered by the call
    // itself, not when the caller closes the file.
    EXPECT_EQ(content(locationFile), "\"" + target.toUtf8() + "\"\r\n");
    finish(QStringLiteral("first"));
    EXPECT_EQ(content(target), "first\r\n");

    // The next export of this kind opens in the folder chosen last.
    const QString next = exportFile(QStringLiteral("Second.txt"));
    ts.dialogs.answerFile(DialogKind::SaveFile, next);
    ASSERT_TRUE(chooseOutput());
    EXPECT_EQ(lastBox().preset, target);
    EXPECT_EQ(lastBox().folder, exports);
    // Closed without writing a line; the location file must name the second choice all the same.
    station.catalogue.close(Number);
    EXPECT_EQ(content(locationFile), "\"" + next.toUtf8() + "\"\r\n");
}

TEST_F(FileChooserTest, AGoneOrUnusableFolderFallsBackToTheDefault)
{
    // Three remembered names that give no usable folder: one in a folder that does not exist, one
    // with no folder part, and an empty one.
    const QByteArray remembered[] = {
        "\"" + ts.root().toUtf8() + "/removed/List.txt\"\r\n",
        "\"List.txt\"\r\n",
        "\"\"\r\n",
    };
    for (const QByteArray& line : remembered) {
        SCOPED_TRACE(line.toStdString());
        write(locationFile, line);
        // An empty path stands for a cancelled file box in the script.
        ts.dialogs.answerFile(DialogKind::SaveFile, QString());
        EXPECT_FALSE(chooseOutput());
        EXPECT_EQ(lastBox().preset, defaultName);
        EXPECT_EQ(lastBox().folder, station.folders.LocalDataFolder);
        EXPECT_EQ(content(locationFile), line) << "a cancelled box leaves the location file alone";
        EXPECT_FALSE(station.catalogue.isOpen(Number));
    }
}

TEST_F(FileChooserTest, ReplacingAnExistingFileAsksFirst)
{
    const QString existing = exportFile(QStringLiteral("Old.txt"));
    const QString other = exportFile(QStringLiteral("Other.txt"));
    const QString question = QStringLiteral("' already exists.  Do you wish to replace it");
    const struct {
        const char* what;
        // Answers to the replace question in turn. For "No, then another file" the full script is:
        // choose the existing file, answer No, choose the other file.
        std::vector<std::optional<Answer>> answers;  // nothing: the file box shown again is cancelled
        bool opened;
        QString file;  // the file opened and rewritten
    } cases[] = {
        {"Yes empties and rewrites it", {Answer::Yes}, true, existing},
        {"Cancel leaves everything", {Answer::Cancel}, false, {}},
        {"No shows the box again; cancelling it gives up", {Answer::No, std::nullopt}, false, {}},
        {"No, then another file", {Answer::No}, true, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(existing, "kept line\r\n");
        write(locationFile, "\"" + existing.toUtf8() + "\"\r\n");
        // The other file must be absent, or choosing it would raise a replace question that the
        // script has no answer for.
        QFile::remove(other);
        ts.dialogs.clear();
        ts.dialogs.answerFile(DialogKind::SaveFile, existing);
        for (const auto& answer : c.answers) {
            if (answer)
                ts.dialogs.answer(*answer, QLatin1Char('\'') + existing + question);
            else
                ts.dialogs.answerFile(DialogKind::SaveFile, QString());
        }
        // Queued after the answers because this second file box only appears once No has been
        // given.
        if (c.file == other)
            ts.dialogs.answerFile(DialogKind::SaveFile, other);

        ASSERT_EQ(chooseOutput(), c.opened);
        // Nothing may be left in the script: a leftover answer would mean that a question or a box
        // was never shown.
        EXPECT_EQ(ts.dialogs.pending(), 0);
        EXPECT_EQ(lastBox().preset, existing) << "a box shown again starts where the first did";
        if (c.opened) {
            finish(QStringLiteral("new line"));
            EXPECT_EQ(content(c.file), "new line\r\n");
            EXPECT_EQ(content(locationFile), "\"" + c.file.toUtf8() + "\"\r\n");
        } else {
            EXPECT_FALSE(station.catalogue.isOpen(Number));
            EXPECT_EQ(content(existing), "kept line\r\n");
            EXPECT_EQ(content(locationFile), "\"" + existing.toUtf8() + "\"\r\n");
        }
    }
}

TEST_F(FileChooserTest, AppendingIsOfferedWhereAllowed)
{
    const QString existing = exportFile(QStringLiteral("Records.txt"));
    const struct {
        const char* what;
        // Options count from 1 in the order they stand in the question after the first bar; 0 is
        // Escape.
        int option;
        bool opened;
        bool appendOut;  // the flag after the call; it starts opposite to what an answer would set
        QByteArray content;
    } cases[] = {
        {"add to the file", 1, true, true, "kept line\r\nnew line\r\n"},
        {"replace the file", 2, true, false, "new line\r\n"},
        {"Escape", 0, false, false, "kept line\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(existing, "kept line\r\n");
        // Removed for each round, so that its presence afterwards shows whether this call
        // remembered a choice.
        QFile::remove(locationFile);
        ts.dialogs.clear();
        ts.dialogs.answerFile(DialogKind::SaveFile, existing);
        ts.dialogs.answerOption(c.option, QStringLiteral("The file '") + existing +
                                              QStringLiteral("' already exists.  Do you wish to replace it or simply "
                                                             "append the current record?|&Add current record to "
                                                             "existing file|&Replace existing file"));
        append = c.option == 1 ? false : true;
        const bool before = append;
        ASSERT_EQ(chooseOutput(true), c.opened);
        // appendOut is compared only when a file was opened. For Escape the flag starts as true
        // and must still be true, which is what the saved copy checks.
        if (c.opened) {
            EXPECT_EQ(append, c.appendOut);
            finish(QStringLiteral("new line"));
            EXPECT_TRUE(QFile::exists(locationFile));
        } else {
            EXPECT_EQ(append, before) << "the flag is not set when nothing was chosen";
            EXPECT_FALSE(QFile::exists(locationFile));
            EXPECT_FALSE(station.catalogue.isOpen(Number));
        }
        EXPECT_EQ(content(existing), c.content);
    }

    // A file that is not there yet is written from the start without a question.
    const QString fresh = exportFile(QStringLiteral("Fresh.txt"));
    ts.dialogs.answerFile(DialogKind::SaveFile, fresh);
    // Set to true so that a call clearing the flag would be noticed; appending to a file that does
    // not exist gives the same content as a fresh start.
    append = true;
    ASSERT_TRUE(chooseOutput(true));
    EXPECT_TRUE(append) << "no question, no change to the flag";
    finish(QStringLiteral("only"));
    EXPECT_EQ(content(fresh), "only\r\n");
}

TEST_F(FileChooserTest, InputOpensTheChosenFileForReading)
{
    const QString source = exportFile(QStringLiteral("Incoming.csv"));
    write(source, "first,line\r\nsecond\r\n");
    write(locationFile, "\"" + defaultName.toUtf8() + "\"\r\n");
    ts.dialogs.answerFile(DialogKind::OpenFile, source);
    // The choice is remembered for input too, and the source keeps its bytes because it is opened
    // without being emptied.
    ASSERT_TRUE(choose(false, 1));
    EXPECT_EQ(lastBox().kind, DialogKind::OpenFile);
    EXPECT_EQ(station.catalogue.lineInput(Number), QStringLiteral("first,line"));
    station.catalogue.close(Number);
    EXPECT_EQ(content(source), "first,line\r\nsecond\r\n");
    EXPECT_EQ(content(locationFile), "\"" + source.toUtf8() + "\"\r\n");
}

TEST_F(FileChooserTest, ANameTheFileSystemRefusesBringsTheBoxBack)
{
    const QString good = exportFile(QStringLiteral("Good.txt"));
    // A name without a folder is refused. The script has no message box between the two file
    // boxes, and the second box starts from the default name again, not from the refused one.
    ts.dialogs.answerFile(DialogKind::SaveFile, QStringLiteral("relative.txt"));
    ts.dialogs.answerFile(DialogKind::SaveFile, good);
    ASSERT_TRUE(chooseOutput());
    EXPECT_EQ(chosen, good);
    EXPECT_EQ(lastBox().preset, defaultName);
    finish(QStringLiteral("x"));
    EXPECT_EQ(content(good), "x\r\n");
}

TEST_F(FileChooserTest, AReportedFailureLeavesTheNumberFree)
{
    const QString folderAsFile = exportFile(QStringLiteral("AFolder"));
    QDir().mkpath(folderAsFile);
    const struct {
        const char* what;
        QByteArray location;  // empty: no location file
        std::optional<QString> choice;
        // Only part of the message has to be given; the second case leaves out the error number.
        // The step and TargetFile tell how far the call got: at step 1 no name has been read, at
        // step 5 TargetFile is still the remembered name, not the folder just chosen.
        QString message;
    } cases[] = {
        {"an empty location file", QByteArray(), std::nullopt,
         QStringLiteral("Encountered error # 62 (Input past end of file) while at step 1, and attempting to setup "
                        "the Windows 'Open File' dialog box (using TargetFile of '')")},
        {"a folder chosen as the file", "\"" + defaultName.toUtf8() + "\"\r\n", folderAsFile,
         QStringLiteral("while at step 5, and attempting to setup the Windows 'Open File' dialog box (using "
                        "TargetFile of '") +
             defaultName + QStringLiteral("').")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty array still creates the file, with no bytes in it, so reading its first line
        // runs past the end and gives error 62.
        write(locationFile, c.location);
        ts.dialogs.clear();
        // The first case queues no file answer because the call fails before it gets to the box.
        if (c.choice)
            ts.dialogs.answerFile(DialogKind::SaveFile, *c.choice);
        ts.dialogs.answer(Answer::Ok, c.message);
        EXPECT_FALSE(chooseOutput());
        EXPECT_FALSE(station.catalogue.isOpen(Number));
    }
}

TEST_F(FileChooserTest, ANumberTheCallerHeldOpenIsNotClosed)
{
    const QString held = exportFile(QStringLiteral("Held.txt"));
    write(locationFile, "\"" + held.toUtf8() + "\"\r\n");
    station.catalogue.openInPlace(Number, held, Access::TextWrite);
    // The number is already in use, hence error 55. Cleaning up after the failure must close only
    // what the call opened itself: the number has to stay open on the caller's own path.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Encountered error # 55"));
    EXPECT_FALSE(chooseOutput());
    EXPECT_TRUE(station.catalogue.isOpen(Number));
    EXPECT_EQ(station.catalogue.pathOf(Number), held);
    station.catalogue.close(Number);
}

} // namespace
} // namespace wf
