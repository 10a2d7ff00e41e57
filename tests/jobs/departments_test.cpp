/*
 * Tests how jobs are assigned to departments and how the department list is kept, over two files
 * of fixed-length records: assignments of 12 bytes (invoice number and code) and list names of 24
 * bytes. A test writes the bytes itself or lets the program write them, runs a look-up, a save or
 * an action of the department box, and compares the result and the file. The tests share one
 * station through the fixture. Password prompts and messages have to be scripted before the action
 * that raises them, and a closing check that no scripted answer is left over proves that each was
 * really asked.
 */
#include "core/catalogue.h"
#include "core/records.h"
#include "core/station.h"
#include "jobs/departmentbox.h"
#include "jobs/jobcreation.h"
#include "startup/managerpassword.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

// Has to match the text of the password dialog, since the scripted replies are tied to it.
const QString Prompt = QStringLiteral("Enter your manager/controller password");

// One assignment record: the invoice number as an int32, then the code in exactly 8 characters,
// cut when longer and filled with blanks when shorter. "PARTS" gets three blanks, which gives 4 +
// 8 = 12 bytes.
QByteArray assignment(qint32 invoice, const QByteArray& code)
{
    RecordWriter w;
    w.int32(invoice);
    return w.data() + code.left(8) + QByteArray(std::max<qsizetype>(0, 8 - code.size()), ' ');
}

// One record of the department list, the name filled with blanks to 24 characters. The name must
// not be longer than that, for nothing is cut here.
QByteArray listRecord(const QByteArray& name)
{
    return name + QByteArray(24 - name.size(), ' ');
}

// A list name as the program hands it back: the blanks of the record are kept, so expected names
// have to carry them too.
QString stored(const char* name)
{
    return QString::fromLatin1(listRecord(name));
}

class Departments : public ::testing::Test {
protected:
    TestStation t;
    Station& station = t.station();

    // Replaces the whole file. A failed open ends this helper alone; the calling test goes on with
    // the failure recorded.
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // Opens the department files for this one look-up and closes them again, so that a test can
    // rewrite the files in between and the next look-up reads the new bytes.
    QString lookUp(qint32 invoice, bool fullName = false)
    {
        station.catalogue.OpenDepartmentFiles();
        const QString found = GetDepartmentForInvoice(station, invoice, fullName);
        station.catalogue.CloseDepartmentFiles();
        return found;
    }
    // Saving writes the password; the load after it brings it into the station, where the password
    // prompts of the box compare against it.
    void setPassword()
    {
        ASSERT_EQ(SaveManagerPassword(station, QStringLiteral("Kettle")), PasswordSave::Saved);
        LoadManagerPassword(station);
    }
    // Scripts one password prompt. A wrong entry is followed by a message that needs its own
    // answer, so it queues two dialogs where a right one queues one.
    void answerPassword(const QString& entry, bool right)
    {
        t.dialogs.expect(DialogKind::Custom, Prompt, DialogReply{0, entry, true});
        if (!right)
            t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
    }
    QByteArray deptList() { return t.readFile(station.paths.DeptListPath); }
};

// Without an assignment file the look-up gives an empty text. Then numbers are tried in mixed
// order: present ones, one in a gap (102), one below the first (99) and one above the last (104).
TEST_F(Departments, TheLookUpFindsTheFirstRecordOfAnInvoice)
{
    EXPECT_EQ(lookUp(100), QString());

    write(station.paths.DeptAsndPath, assignment(100, "PARTS") + assignment(101, "SERVICE") + assignment(103, "SALES"));
    const struct {
        qint32 invoice;
        QString code;
    } cases[] = {{101, "SERVICE "}, {102, ""}, {99, ""}, {103, "SALES   "}, {100, "PARTS   "}, {104, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(lookUp(c.invoice), c.code) << c.invoice;

    // Two records under one number: the earlier one is the answer. The second file puts the pair
    // at places 4 and 5 of six, so the rule is also tried with the pair away from the start of the
    // file.
    write(station.paths.DeptAsndPath, assignment(7, "FIRST") + assignment(7, "SECOND") + assignment(8, "OTHER"));
    EXPECT_EQ(lookUp(7), QStringLiteral("FIRST   "));
    write(station.paths.DeptAsndPath, assignment(1, "A") + assignment(2, "B") + assignment(3, "C") +
                                          assignment(5, "FOURTH") + assignment(5, "FIFTH") + assignment(6, "D"));
    EXPECT_EQ(lookUp(5), QStringLiteral("FOURTH  "));
}

// With the full name asked for, code "SERVICE " gives the last matching list entry in its 24
// characters, not the "service" before it. A code the list lacks comes back as the code itself,
// and an invoice without an assignment still gives an empty text.
TEST_F(Departments, TheFullNameIsTheLastListEntryOfTheCode)
{
    write(station.paths.DeptAsndPath, assignment(200, "SERVICE ") + assignment(201, "UNLISTED"));
    write(station.paths.DeptListPath, listRecord("PARTS COUNTER") + listRecord("service") + listRecord("SERVICE"));
    EXPECT_EQ(lookUp(200, true), stored("SERVICE"));
    EXPECT_EQ(lookUp(201, true), QStringLiteral("UNLISTED"));
    EXPECT_EQ(lookUp(202, true), QString());
}

// A new job's number is held by no other job, so an assignment already under it is a
// leftover (of a job renumbered by a station stopped half-way): the new one replaces
// it rather than standing behind it, where the look-up would never reach it.
TEST_F(Departments, AssignmentsStayInInvoiceOrderAndReplaceALeftoverOfTheirNumber)
{
    NewJob job;
    // 101 arrives after 103 and must be put before it; the second 103 replaces "SALES". "SERVICE
    // DEPARTMENT" is stored as its first eight characters, "SERVICE ".
    for (const auto& [invoice, dept] : {std::pair{100, "SERVICE DEPARTMENT"}, {103, "SALES"}, {101, "PARTS"},
                                         {103, "REPEAT"}}) {
        job.InvNmbr = QString::number(invoice);
        job.Dept = QString::fromLatin1(dept);
        RecordDepartmentAssignment(station, job);
    }
    EXPECT_EQ(t.readFile(station.paths.DeptAsndPath),
              assignment(100, "SERVICE ") + assignment(101, "PARTS") + assignment(103, "REPEAT"));
    EXPECT_EQ(lookUp(103), QStringLiteral("REPEAT  "));

    // Two leftovers under 102: both go, and one new record stands in their place between 100 and
    // 104.
    write(station.paths.DeptAsndPath, assignment(100, "A") + assignment(102, "OLD") + assignment(102, "OLDER") +
                                          assignment(104, "B"));
    job.InvNmbr = QStringLiteral("102");
    job.Dept = QStringLiteral("NEW");
    RecordDepartmentAssignment(station, job);
    EXPECT_EQ(t.readFile(station.paths.DeptAsndPath), assignment(100, "A") + assignment(102, "NEW") + assignment(104, "B"));
}

TEST_F(Departments, TheListIsSavedWholeWithoutBlankEntries)
{
    // The blank entry is dropped and the 30-character name is cut to its first 24, so the file
    // holds two records and reads back as the same two names. The box cuts typed text at the same
    // length.
    ASSERT_TRUE(SaveDepartmentList(station, {stored("SERVICE"), QStringLiteral("   "),
                                             QStringLiteral("A NAME LONGER THAN TWENTY-FOUR")}));
    EXPECT_EQ(deptList(), listRecord("SERVICE") + "A NAME LONGER THAN TWENT");
    EXPECT_EQ(ReadDepartmentList(station), (QStringList{stored("SERVICE"), QStringLiteral("A NAME LONGER THAN TWENT")}));
    EXPECT_EQ(CutDepartmentBoxText(QString(30, QLatin1Char('x'))), QString(24, QLatin1Char('x')));
    EXPECT_EQ(CutDepartmentBoxText(QString(24, QLatin1Char('x'))), QString(24, QLatin1Char('x')));
}

TEST_F(Departments, EnterAddsANewNameOnlyWithThePassword)
{
    setPassword();
    write(station.paths.DeptListPath, listRecord("APPLIANCES") + listRecord("SERVICE"));
    // The text equals a list entry with its blanks, letter case aside, so Enter has nothing to add
    // and no dialog comes up.
    DepartmentBox box{ReadDepartmentList(station), stored("service"), -1};
    bool skip = false;
    EXPECT_EQ(DepartmentBoxEnter(station, box, skip), DepartmentEnter::PressOkay);

    // "APPLIANCE REPAIR" shares "APPLIANC" with a listed name. The other two are listed names
    // without the filling blanks, which count as new names and clash as well. The clash is told
    // before a password is asked for, and `skip` stays unset.
    for (const char* clash : {"APPLIANCE REPAIR", "Appliances", "SERVICE"}) {
        box.Text = QString::fromLatin1(clash);
        t.dialogs.answer(Answer::Ok, QStringLiteral("you are not allowed to have more than one department with "
                                                    "the same eight leading characters"));
        EXPECT_EQ(DepartmentBoxEnter(station, box, skip), DepartmentEnter::SameLeadingEight) << clash;
    }
    EXPECT_FALSE(skip);

    box.Text = QStringLiteral("PARTS");
    // A wrong password sets `skip` and leaves both the file and the list held by the box as they
    // were.
    answerPassword(QStringLiteral("guess"), false);
    EXPECT_EQ(DepartmentBoxEnter(station, box, skip), DepartmentEnter::Refused);
    EXPECT_TRUE(skip);
    EXPECT_EQ(deptList(), listRecord("APPLIANCES") + listRecord("SERVICE"));
    EXPECT_EQ(box.List.size(), 2);

    // The password saved as "Kettle" is accepted in lower case, and the new name goes to the end
    // of the list.
    answerPassword(QStringLiteral("kettle"), true);
    EXPECT_EQ(DepartmentBoxEnter(station, box, skip), DepartmentEnter::Added);
    EXPECT_EQ(deptList(), listRecord("APPLIANCES") + listRecord("SERVICE") + listRecord("PARTS"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(Departments, DeleteRemovesTheSelectedNameOnlyWithThePassword)
{
    setPassword();
    const QByteArray five = listRecord("ONE") + listRecord("TWO") + listRecord("THREE") + listRecord("FOUR") +
                            listRecord("FIVE");
    write(station.paths.DeptListPath, five);
    // The selection counts from 0, so 2 stands for "THREE".
    DepartmentBox box{ReadDepartmentList(station), QString(), 2};

    answerPassword(QStringLiteral("guess"), false);
    EXPECT_FALSE(DepartmentBoxDelete(station, box));
    EXPECT_EQ(deptList(), five);

    answerPassword(QStringLiteral("Kettle"), true);
    EXPECT_TRUE(DepartmentBoxDelete(station, box));
    EXPECT_EQ(deptList(), listRecord("ONE") + listRecord("TWO") + listRecord("FOUR") + listRecord("FIVE"));

    // No name has been selected anew since the deletion. The password is still asked for, as the
    // used-up answer shows, but nothing more is removed and the four records stay.
    answerPassword(QStringLiteral("Kettle"), true);
    EXPECT_FALSE(DepartmentBoxDelete(station, box));
    EXPECT_EQ(deptList().size(), 4 * 24);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

} // namespace
