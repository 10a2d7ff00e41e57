/*
 * Runs the job source survey through the user interface. A full appointment typed into box 12
 * opens the ad list box, keys or clicks answer its questions, and a finished set of answers is
 * appended to JobSourc as a fixed-length record. Each fixture test calls install first, then sends
 * its keys to whatever widget holds the keyboard, so a step depends on where the one before it
 * left the focus. The last two tests call the append and encode functions directly, without a
 * window.
 */
#include "callsheet_fixture.h"

#include "callsheets/jobsourcequestions.h"
#include "callsheets/ui/adlist.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// Both ads are shorter than the 43-character list line, so they carry trailing blanks in the list
// and in the record.
const QString FirstAd = QStringLiteral("Yellow Pages, main book, half page");
const QString SecondAd = QStringLiteral("Valley Weekly, appliance column");

// A JobSourc record built field by field from its layout: desk 2, "mmddyy" 6, three
// answers of 1, the ad text blank-padded to 45.
QByteArray answerRecord(const char* answers, const QString& ad = QString())
{
    // Desk and date are constants, so a record matches only while install sets the initials to AL
    // and the station's date is 15 April 2026. The parts add up to 2 + 6 + 3 + 45 = 56 bytes.
    // leftJustified pads but does not cut, so an ad over 45 characters would make the expected
    // record too long.
    QByteArray r = QByteArray("AL") + "041526" + answers;
    r += ad.toLatin1().leftJustified(45, ' ');
    return r;
}

// AdList as a text file of 43-character lines.
QByteArray adListBytes(const QStringList& ads)
{
    QByteArray bytes;
    // Each ad takes 45 bytes in the file, 43 of text and 2 for the line end.
    for (const QString& ad : ads)
        bytes += ad.toLatin1().leftJustified(43, ' ') + "\r\n";
    return bytes;
}

class JobSourceTest : public ::testing::Test {
protected:
    // cs is built from ts, so ts has to be declared first; it is also destroyed last.
    TestStation ts;
    CallsheetStation cs{ts};

    frmCallSheet& w() { return cs.w(1); }
    AdListBox& box() { return *w().cboAdList; }
    Station& station() { return ts.station(); }

    // A new call in window 1, the survey on.
    void install(const QStringList& ads = {FirstAd, SecondAd})
    {
        // Files, survey switch and initials are set before cs.install(), so the windows start with
        // them in place. An empty ads list writes no ad file at all, which the missing-list test
        // relies on.
        test::writeCallsheetFile(ts, {});
        if (!ads.isEmpty())
            ts.writeFile(QDir(ts.root()).relativeFilePath(station().paths.AdListPath), adListBytes(ads));
        station().net.SourceSurveyOn = true;
        station().stations.StationInitials = QStringLiteral("AL");
        cs.install();
        cs.use(1);
    }
    // Types a full appointment into box 12; the last character makes it full.
    void typeAppointment(const QString& text = QStringLiteral("4/16 THU !"))
    {
        // keyClicks adds to what the box holds, so a test that types a second appointment clears
        // box 12 first. The waiting ticks pass before this method returns, which lets callers
        // compare the tick count around it.
        w().txtBox[12]->setFocus();
        QTest::keyClicks(w().txtBox[12], text);
        QApplication::processEvents();
    }
    void key(Qt::Key k)
    {
        // The focus widget is looked up at each call, so the key follows the keyboard from box 12
        // to the survey box and back.
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    void typeKeys(const QString& text)
    {
        // The widget is looked up once for the whole text. "15" can answer two questions in a row
        // because both are asked in the same edit field.
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
    QStringList lines() const
    {
        // The box is reached through cs.w(1) because the w() and box() helpers are not const.
        QStringList shown;
        for (int i = 0; i < cs.w(1).cboAdList->list->count(); ++i)
            shown << cs.w(1).cboAdList->list->item(i)->text();
        return shown;
    }
    QByteArray jobSourc() const
    {
        // A file that cannot be opened reads as empty, so isEmpty() holds both for a file that was
        // not created and for one without records.
        QFile file(ts.netDataFolder() + QStringLiteral("/JobSourc"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void clickLine(int row)
    {
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list itself. Rows count from 0.
        QListWidget* list = box().list;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QApplication::processEvents();
    }
};

TEST_F(JobSourceTest, AFullAppointmentAsksTheFirstQuestionAfterSevenTicks)
{
    install();
    const qint64 before = ts.ticks.elapsedTicks();
    typeAppointment();
    // The count is exact: a longer or shorter wait fails, and so would typing that used up ticks
    // of its own.
    EXPECT_EQ(ts.ticks.elapsedTicks() - before, 7);
    ASSERT_TRUE(box().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box().edit);
    EXPECT_EQ(box().text(), QStringLiteral("Is this job . . ."));
    // The question stands in the edit field itself, with the cursor in front of it. A typed
    // character replaces the question instead of joining it.
    EXPECT_EQ(box().edit->cursorPosition(), 0);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("1. completely new and original; or"),
                                    QStringLiteral("2. a continuation of another job; or"),
                                    QStringLiteral("3. possibly a recall.")}));
}

// Three separate reasons keep the box closed: the text stops being full during the wait, the sheet
// is already marked surveyed, or the survey is switched off.
TEST_F(JobSourceTest, NoQuestionsWhenTheAppointmentIsNoLongerFullOrTheSheetIsSurveyed)
{
    install();
    // The appointment is changed while the box waits.
    ts.ticks.onTick = [this](qint64) {
        ts.ticks.onTick = nullptr;
        // Without the closing " !" the appointment is not full, so the box has to be read again
        // after the wait.
        w().txtBox[12]->setText(QStringLiteral("4/16 THU"));
    };
    typeAppointment();
    EXPECT_FALSE(box().isVisible());

    w().txtBox[12]->clear();
    w().chkSrvd->setChecked(true);
    const qint64 before = ts.ticks.elapsedTicks();
    typeAppointment(QStringLiteral("4/17 FRI !"));
    EXPECT_FALSE(box().isVisible());
    // On a surveyed sheet the wait is not even begun, so no tick passes.
    EXPECT_EQ(ts.ticks.elapsedTicks(), before);

    // The mark is taken off again so that the switch alone can hold the questions back.
    w().chkSrvd->setChecked(false);
    station().net.SourceSurveyOn = false;
    w().txtBox[12]->clear();
    typeAppointment();
    EXPECT_FALSE(box().isVisible());
}

TEST_F(JobSourceTest, TypingTwoOnTheFirstQuestionRecordsAContinuationAtOnce)
{
    install();
    typeAppointment();
    typeKeys(QStringLiteral("4"));
    // Not an answer: the digit stays and nothing is selected.
    EXPECT_EQ(box().text(), QStringLiteral("4"));
    EXPECT_TRUE(box().isVisible());
    EXPECT_TRUE(jobSourc().isEmpty());
    // The refused 4 is still in the field and has to go before the 2 is typed.
    key(Qt::Key_Backspace);
    typeKeys(QStringLiteral("2"));
    // "2" gives C and ends the survey; the two questions that were not asked are recorded as 0.
    EXPECT_EQ(jobSourc(), answerRecord("C00"));
    EXPECT_FALSE(box().isVisible());
    EXPECT_TRUE(w().chkSrvd->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w().txtBox[12]);
    // The surveyed mark goes into the sheet with its save.
    ASSERT_TRUE(cs.set->saveEdits());
    EXPECT_EQ(test::readSlot(station(), 1).Surveyed, QStringLiteral("1"));
}

TEST_F(JobSourceTest, NewThenYellowPagesThenAnAdPickedWithTheMouse)
{
    install();
    typeAppointment();
    typeKeys(QStringLiteral("1"));
    EXPECT_EQ(box().text(), QStringLiteral("Why did this customer select us?"));
    typeKeys(QStringLiteral("5"));
    EXPECT_EQ(box().text(), QStringLiteral("Which ad attracted the customer?"));
    EXPECT_EQ(lines(), (QStringList{FirstAd.leftJustified(43), SecondAd.leftJustified(43), UnknownAdLine,
                                    OtherAdsLine}));
    // Row 1 is SecondAd. Its line is 43 characters long, and the record adds two blanks to fill
    // the 45 of the ad field. The answers read N for new, 5 for Yellow Pages and 0 for the
    // telephone question that was skipped.
    clickLine(1);
    EXPECT_EQ(jobSourc(), answerRecord("N50", SecondAd.leftJustified(43)));
    EXPECT_TRUE(w().chkSrvd->isChecked());
    EXPECT_FALSE(box().isVisible());
}

TEST_F(JobSourceTest, AnAdAnswerIsNotCarriedIntoTheNextCall)
{
    install();
    typeAppointment();
    typeKeys(QStringLiteral("15"));
    clickLine(0);
    // The first survey set this mark, and left standing it would stop the second one.
    w().chkSrvd->setChecked(false);
    w().txtBox[12]->clear();
    typeAppointment(QStringLiteral("4/17 FRI !"));
    // Referred by a friend, number from a business card.
    typeKeys(QStringLiteral("112"));
    // Skips the first 56-byte record. The second must have a blank ad field; FirstAd would show up
    // here if the earlier answer had been kept.
    EXPECT_EQ(jobSourc().mid(56), answerRecord("N12"));
}

TEST_F(JobSourceTest, DownAloneAnswersNothingAndEnterThenTakesTheLine)
{
    install();
    typeAppointment();
    key(Qt::Key_Down);
    EXPECT_EQ(box().list->currentRow(), 0);
    // The field now begins with "1" just as if it had been typed. The unchanged step shows that
    // moving through the list is not taken as an answer.
    EXPECT_EQ(box().text(), QStringLiteral("1. completely new and original; or"));
    EXPECT_EQ(box().AdListStep, RcllOrNew);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(box().AdListStep, RcllOrNew);
    // Two more Downs went from row 0 to row 2, the recall line, so Enter records R.
    key(Qt::Key_Return);
    EXPECT_EQ(jobSourc(), answerRecord("R00"));
}

TEST_F(JobSourceTest, NineOnWhyGoesOnToTheTelephoneQuestion)
{
    install();
    typeAppointment();
    typeKeys(QStringLiteral("19"));
    EXPECT_EQ(box().text(), QStringLiteral("How was our telephone number found?"));
    EXPECT_EQ(box().list->count(), 9);
    // Yellow Pages leads to the ads; "Unknown" is an answer like an ad.
    typeKeys(QStringLiteral("8"));
    EXPECT_EQ(box().AdListStep, WhichAd);
    // Two ads fill rows 0 and 1, so row 2 is the "Unknown" line. The answers were 1, 9 and 8,
    // hence N98.
    clickLine(2);
    EXPECT_EQ(jobSourc(), answerRecord("N98", UnknownAdLine));
}

TEST_F(JobSourceTest, TheAdQuestionRefusesOtherAdsAndEmptyEnterAndTakesATypedAd)
{
    install();
    typeAppointment();
    typeKeys(QStringLiteral("15"));
    // Enter before anything is typed only beeps.
    key(Qt::Key_Return);
    EXPECT_TRUE(box().isVisible());
    // A reply is queued before the step that raises its message; pending() at 0 further down shows
    // that both were used.
    ts.dialogs.answer(Answer::Ok, QStringLiteral("The 'Other ads' entry is not intended for selection."));
    clickLine(3);
    EXPECT_TRUE(box().text().isEmpty());
    ts.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, you must enter either an item from the list"));
    // The first Enter found the question still in the field and only beeped. After the refused
    // pick the field is empty, and the same key brings a message.
    key(Qt::Key_Return);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_TRUE(jobSourc().isEmpty());
    typeKeys(QStringLiteral("church bulletin"));
    key(Qt::Key_Return);
    // Call sheets are typed in capitals.
    EXPECT_EQ(jobSourc(), answerRecord("N50", QStringLiteral("CHURCH BULLETIN")));
}

TEST_F(JobSourceTest, EscapeGoesBackToTheFirstQuestionThenClosesWithoutRecording)
{
    install();
    typeAppointment();
    typeKeys(QStringLiteral("11"));
    EXPECT_EQ(box().AdListStep, WhereNmbr);
    // Escape on the third question passes over the second and returns to the first.
    key(Qt::Key_Escape);
    EXPECT_EQ(box().AdListStep, RcllOrNew);
    EXPECT_EQ(box().text(), QStringLiteral("Is this job . . ."));
    key(Qt::Key_Escape);
    EXPECT_FALSE(box().isVisible());
    EXPECT_FALSE(w().chkSrvd->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w().txtBox[12]);
    EXPECT_TRUE(jobSourc().isEmpty());
    // Another full appointment asks again.
    w().txtBox[12]->clear();
    typeAppointment(QStringLiteral("4/17 FRI !"));
    EXPECT_TRUE(box().isVisible());
    EXPECT_EQ(box().AdListStep, RcllOrNew);
}

TEST_F(JobSourceTest, AMissingAdListIsCreatedEmptyAndOffersTheTwoFixedLines)
{
    install({});
    typeAppointment();
    typeKeys(QStringLiteral("15"));
    EXPECT_EQ(lines(), (QStringList{UnknownAdLine, OtherAdsLine}));
    QFileInfo adList(station().paths.AdListPath);
    EXPECT_TRUE(adList.exists());
    // The file stays at zero bytes, so the two fixed lines come from the program and not from the
    // list file.
    EXPECT_EQ(adList.size(), 0);
}

TEST_F(JobSourceTest, AFailedAppendIsToldAndTheSheetStaysUnsurveyed)
{
    install();
    // Something that is no file stands where the answers go.
    ASSERT_TRUE(QDir().mkpath(ts.netDataFolder() + QStringLiteral("/JobSourc")));
    typeAppointment();
    ts.dialogs.answer(Answer::Ok, QStringLiteral("JobSourc"));
    // "3" would normally finish the survey at once with R00. The folder in the file's place makes
    // the append fail, and then neither the mark is set nor the box closed.
    typeKeys(QStringLiteral("3"));
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_FALSE(w().chkSrvd->isChecked());
    EXPECT_TRUE(box().isVisible());
}

TEST(JobSourceAnswers, TwoStationsAppendingAtOnceBothKeepTheirAnswers)
{
    TestStation first;
    // Building the second station from the first makes both append to the same JobSourc file.
    TestStation second(first);
    const QString path = first.station().paths.JobSourcPath;
    JobSourceAnswer mine{QStringLiteral("AL"), QStringLiteral("041526"), QStringLiteral("N"),
                         QStringLiteral("3"), QStringLiteral("0"), QString()};
    JobSourceAnswer theirs = mine;
    theirs.Desk = QStringLiteral("BO");
    theirs.Answer1 = QStringLiteral("R");

    // The first station is between its length read and its write when the second one
    // starts; it writes its record while the second one waits for the file.
    std::optional<ExclusiveWriteSection> held(std::in_place, first.station(), path);
    second.ticks.onTick = [&](qint64) {
        // The hook is called on later ticks too; once the section is released there is nothing
        // left to do.
        if (!held)
            return;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeJobSourceAnswer(mine));
        file.close();
        // Releasing the section lets the waiting append go on. It has to take the file's length
        // after this point: a length of 0 read earlier would put its record over the first one.
        held.reset();
    };
    AppendJobSourceAnswer(second.station(), theirs);
    EXPECT_FALSE(held.has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // AL wrote while holding the file and BO after it, so the order is fixed and the file holds
    // 112 bytes.
    EXPECT_EQ(file.readAll(), QByteArray("AL041526N30") + QByteArray(45, ' ') + QByteArray("BO041526R30") +
                                  QByteArray(45, ' '));
}

TEST(JobSourceAnswers, TheRecordIsFiftySixBytesWithTheAdCutToItsField)
{
    // The ad has 60 characters and its field 45, so 15 are cut: 2 + 6 + 1 + 1 + 1 + 45 = 56.
    JobSourceAnswer a{QStringLiteral("AL"), QStringLiteral("041526"), QStringLiteral("N"), QStringLiteral("5"),
                      QStringLiteral("0"), QString(60, QLatin1Char('x'))};
    const QByteArray r = EncodeJobSourceAnswer(a);
    EXPECT_EQ(r.size(), JobSourceAnswerLength);
    EXPECT_EQ(r, QByteArray("AL041526N50") + QByteArray(45, 'x'));
    // Month and day keep their leading zeros, otherwise the date would not fill its six bytes.
    EXPECT_EQ(JobSourceDate(QDate(2026, 1, 5)), QStringLiteral("010526"));
}

} // namespace
} // namespace wf
