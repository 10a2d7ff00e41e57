// The billing details dialog of a billed sale, through its real widgets and keys: the
// boxes as each showing fills them, Okay's checks in their order, the keys, the
// demonstration's own Okay, and the session's entries appended to ARFile.

#include "journals/ui/frmarinput.h"

#include "core/records.h"
#include "core/station.h"
#include "files/qcefile.h"
#include "journals/receivables.h"
#include "platform/keyboardstate.h"
#include "program/ui/frmmdimenu.h"
#include "startup/hvcabbreviations.h"
#include "startup/managerpassword.h"
#include "support/recording_form_requests.h"
#include "support/test_station.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wf {
namespace {

using test::TestStation;

// Fragments of the dialog's messages, not whole texts: a row in the tables below names the
// fragment it expects, and the scripted dialog host is given it together with the answer.
// Rewording a message in the dialog means changing the fragment here too.
const QString FillAll = QStringLiteral("Sorry, you have to fill-in all the boxes.  Please try again.");
const QString CityLine = QStringLiteral("Sorry, you must have a complete city, state and zip");
const QString GridInAddress = QStringLiteral("It looks like you may have street coordinate info in the address line");
const QString PaidNotNumber = QStringLiteral("Sorry, you must have an accurate amount indicated as Paid-to-date.");
const QString NotADate = QStringLiteral("Sorry, the date completed must be a date, such as ");
const QString NotBelowTotal = QStringLiteral("You're showing a PaidToDate amount that's greater than (or the same as)");
// The amount is part of the fragment, so a row can ask for this message only when its receipts
// found are "40"; another figure there would need another text.
const QString PasswordWanted = QStringLiteral("it found a total of $40.00.");
const QString PasswordPrompt = QStringLiteral("Enter your manager/controller password");
// This and the next text are the openings of the instruction label. They are compared with
// startsWith, so what follows them in the label is free to change.
const QString DunningText = QStringLiteral("Assure items are in a form suitable for formal dunning letter use");
const QString HvcText = QStringLiteral("Since this is designated as a HighVolumeCompany");

JobRecord job(const QString& name, const QString& address, const QString& city)
{
    // Fields not set here keep the record's defaults. The invoice number is the same for every job
    // built this way, and it comes back in the expected records and in the request text "job
    // 20417".
    JobRecord j;
    j.InvoiceNumber = 20417;
    j.Status = Completed;
    j.CustomerName = name;
    j.CustomerAddress = address;
    j.CustomerCity = city;
    return j;
}

// A receivable at the offsets of its stored layout.
QByteArray stored(const QString& invDate, qint32 invoice, float total, float paid, const QString& name,
                  const QString& address, const QString& city, const QString& salute, const char* attn,
                  const QString& tech, float merch, float parts, float call, float labor)
{
    // The seeks restate the layout independently of the program's own record code. The date takes
    // 0 to 5, the invoice and two amounts 6 to 17, three texts of 30 run from 18, the salutation
    // of 18 starts at 108, the four short characters at 126, and four singles from 130 end at 146.
    // A field moved in the program then shows as a byte difference.
    RecordWriter w(AccountsReceivableRecord::Length);
    w.seek(0), w.fixedText(invDate, 6);
    w.seek(6), w.int32(invoice).single(total).single(paid);
    w.seek(18), w.fixedText(name, 30);
    w.seek(48), w.fixedText(address, 30);
    w.seek(78), w.fixedText(city, 30);
    w.seek(108), w.fixedText(salute, 18);
    // The character at 127 is "0" in every record built here, between the attention letter at 126
    // and the two letters of the technician at 128.
    w.seek(126), w.fixedText(QString::fromLatin1(attn), 1).fixedText(QStringLiteral("0"), 1).fixedText(tech, 2);
    w.seek(130), w.single(merch).single(parts).single(call).single(labor);
    return w.data();
}

// The dialog's controls by name, for tables of where the focus goes.
using Pick = QWidget* (*)(frmARInput&);
// Plain functions rather than widget pointers, because the tables are built before the dialog is
// shown; a row is resolved against the live form when it runs. In the table of Okay's checks a
// null Pick means that the focus is not looked at.
QWidget* nameBox(frmARInput& f) { return f.txtCstmrNm; }
QWidget* addressBox(frmARInput& f) { return f.txtCstmrAddrs; }
QWidget* cityBox(frmARInput& f) { return f.txtCstmrCty; }
QWidget* saluteBox(frmARInput& f) { return f.txtSalute; }
QWidget* paidBox(frmARInput& f) { return f.txtPaid; }
QWidget* dateBox(frmARInput& f) { return f.txtCmpltnDt; }
QWidget* okay(frmARInput& f) { return f.cmdOK; }
QWidget* cancel(frmARInput& f) { return f.cmdCancel; }

// One dialog is built for each test and shown as often as the test likes. A test calls request()
// to set what the sales entry would hand over, then show() with the work to do inside. Entries
// gathered by Okay stay in the form's session from one showing to the next.
class ARInputDialog : public ::testing::Test {
protected:
    ARInputDialog()
    {
        // Tuesday 15 December 2026: the completion date proposed is Monday's.
        t.clock.setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        auto owned = std::make_unique<test::RecordingFormRequests>();
        // The bare pointer is taken before ownership moves to the main window. It is good for as
        // long as that window lives, so nothing may read it after the destructor has reset main.
        requests = owned.get();
        main->setFormRequests(std::move(owned));
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // The client must be in the quick entry file before the abbreviations are loaded from it;
        // the other way round the station would not know HWG, and the client rows would be treated
        // as a person's sale.
        QuickEntryRecord client;
        client.CustomerName = QStringLiteral("Homestead Warranty Group");
        client.HvcAbbreviation = QStringLiteral("HWG");
        PutQuickEntryRecord(s, 0, client);
        LoadHvcAbbreviations(s);
        form = std::make_unique<frmARInput>(*main, s);
        ProgramKeyboardState().setUpperCaseEntry(true);
    }
    ~ARInputDialog() override
    {
        // The dialog holds a reference to the main window, so it goes first. Deletions the windows
        // have put off are then carried out at once, while the station they were built on still
        // exists.
        form.reset();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The request of a sale of 100.00 on the job, the receipts found given as text.
    void request(const JobRecord& j, const QString& cust, const QString& found = QStringLiteral("0"))
    {
        // Sets everything a showing reads, so that a row does not depend on the one before it.
        // Call it before show(), since the boxes are filled at the showing.
        frmARInput& f = *form;
        f.Tech = QStringLiteral("RM");
        f.Cust = cust;
        f.Inv = j.InvoiceNumber;
        // The components make up the total exactly: 18.40 + 59.00 + 22.60 = 100.00. No merchandise
        // is given, which is why the expected records hold 0 there.
        f.Parts = Currency::fromDouble(18.40);
        f.SCall = Currency::fromDouble(59.00);
        f.Labor = Currency::fromDouble(22.60);
        f.Total = Currency::fromDouble(100.00);
        f.Pay = 2;
        // Starts from an empty found job, so that archived texts set by an earlier row cannot stay
        // behind. The positive pointer marks a current job; the archived row replaces it by the
        // negative invoice number.
        f.SaleJob = FoundJob{};
        f.SaleJob.Pointer = 1;
        f.SaleJob.Current = j;
        f.lblPaid->setText(found);
    }
    // Shows the dialog as the sales entry does; `inDialog` works in it once it shows.
    void show(const std::function<void(frmARInput&)>& inDialog)
    {
        // ShowModal does not return until the dialog hides, so the work is queued first and runs
        // inside the dialog's own event loop. The flag proves that it ran: without it, a dialog
        // that closed by itself would let a test pass having checked nothing.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            if (!form->isVisible()) {
                ADD_FAILURE() << "the dialog is not showing";
                return;
            }
            // The keys go where the keyboard is once the dialog is the active window.
            ran = true;
            inDialog(*form);
            // A dialog left showing would keep ShowModal from returning and hang the run. Hiding
            // it here turns that into a failure which the test can report.
            if (form->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                form->Hide();
            }
        });
        form->ShowModal();
        EXPECT_TRUE(ran);
        // A scripted answer still waiting means that an expected message did not come up.
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
    // Where the dialog's keyboard is: the control that has the focus within it (the
    // offscreen platform activates a window only the first time it shows, and the
    // sales entry shows this one again for every billed line).
    QWidget* focus() const { return form->focusWidget(); }
    void press(Qt::Key key)
    {
        // A failed ASSERT leaves this helper only, not the calling test; it is there so that no
        // key is sent to a null widget.
        ASSERT_NE(focus(), nullptr);
        QTest::keyClick(focus(), key);
    }
    static void type(QLineEdit* box, const QString& text)
    {
        // Works through key events rather than setText, so the box's own key handling takes part.
        // The old text is selected and deleted first, and with an empty text the box is simply
        // left blank.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // The boxes of a person's sale that pass every check.
    static void fillPassing(frmARInput& f)
    {
        // A starting point that a table row then spoils in one or two places. The completion date
        // is left as the showing proposed it. Paid gets a "0" because with nothing found the box
        // starts empty, and an empty box is refused as not being a number.
        type(f.txtCstmrNm, QStringLiteral("Levesque, Marie"));
        type(f.txtCstmrAddrs, QStringLiteral("1402 W Alder St"));
        type(f.txtCstmrCty, QStringLiteral("Pinwarren, OR 97401"));
        type(f.txtSalute, QStringLiteral("Marie"));
        type(f.txtPaid, QStringLiteral("0"));
    }

    // The declaration order matters: the station reference is taken from t, and the windows
    // declared after it are destroyed before it.
    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    test::RecordingFormRequests* requests = nullptr;
    std::unique_ptr<frmARInput> form;
};

// The same form is shown for one row after another, so each row also proves that nothing of the
// previous sale is left in the boxes. The comparisons are made while the dialog is up, and Escape
// then cancels it.
TEST_F(ARInputDialog, EachShowingFillsTheBoxesFromTheJobAndTheClient)
{
    // Three kinds of addition must stay off the bill: the remark after the name, the bracketed
    // grid in the address and the note behind the zip. What is left is "Levesque, Marie", "1402 W
    // Alder St" and "Pinwarren, OR 97401".
    const JobRecord person = job(QStringLiteral("LEVESQUE, MARIE  (SISTER PAYS)"),
                                 QStringLiteral("1402 W ALDER ST [103D5]"),
                                 QStringLiteral("PINWARREN, OR 97401   NEAR THE MILL"));
    const JobRecord tagged = job(QStringLiteral("OKONJO, RUTH"), QStringLiteral("8 W ALDER ST [103D5]"),
                                 QStringLiteral("PINWARREN, OR 97401 [Z2]"));
    const JobRecord twoWords = job(QStringLiteral("BRANDT, OTTO"), QStringLiteral("3 MILL RD"),
                                   QStringLiteral("SAINT JOHNS, OR 97203"));
    const JobRecord noComma = job(QStringLiteral("BRANDT, OTTO"), QStringLiteral("3 MILL RD"),
                                  QStringLiteral("SAINT JOHNS OR 97203"));
    // The text behind "#" is the P.O. number. The name box is built from the customer text and
    // that number, so "HWG-LINDQVIST" with "#P4471" becomes "HWG-Lindqvist [P4471]".
    const JobRecord client = job(QStringLiteral("Homestead Warranty Group #P4471"),
                                 QStringLiteral("PO BOX 880 [101A1]"), QStringLiteral("SALEM, OR 97301"));
    // A row holds the job, the customer text and receipts handed over, then what the boxes must
    // show. The expected focus is the first place still needing input: the salutation for a
    // person, the paid box for a client with nothing found, and Okay for a client with 40 found,
    // whose boxes are complete.
    const struct Case {
        const char* name;
        JobRecord job;
        QString cust, found;
        bool archived;
        QString nameBox, address, city, salute, paid, instruction;
        Pick focus;
    } cases[] = {
        {"a person", person, QStringLiteral("LEVESQUE"), QStringLiteral("0"), false,
         QStringLiteral("Levesque, Marie"), QStringLiteral("1402 W Alder St"), QStringLiteral("Pinwarren, OR 97401"),
         QString(), QString(), DunningText, saluteBox},
        {"a person's archived job, something paid", person, QStringLiteral("LEVESQUE"), QStringLiteral("12.5"), true,
         QStringLiteral("Levesque, Marie"), QStringLiteral("1402 W Alder St"), QStringLiteral("Pinwarren, OR 97401"),
         QString(), QStringLiteral("12.5"), DunningText,
         saluteBox},
        {"a person whose city line holds the street insertion's zone tag: the bill goes without it", tagged,
         QStringLiteral("OKONJO"), QStringLiteral("0"), false, QStringLiteral("Okonjo, Ruth"),
         QStringLiteral("8 W Alder St"), QStringLiteral("Pinwarren, OR 97401"), QString(), QString(), DunningText,
         saluteBox},
        // The state's letters after the comma are an abbreviation and keep their capitals.
        {"a city of two words", twoWords, QStringLiteral("BRANDT"), QStringLiteral("0"), false,
         QStringLiteral("Brandt, Otto"), QStringLiteral("3 Mill Rd"), QStringLiteral("Saint Johns, OR 97203"), QString(),
         QString(), DunningText, saluteBox},
        // Without a comma nothing tells the state from the city: all of it in proper case.
        {"a city line without its comma", noComma, QStringLiteral("BRANDT"), QStringLiteral("0"), false,
         QStringLiteral("Brandt, Otto"), QStringLiteral("3 Mill Rd"), QStringLiteral("Saint Johns Or 97203"), QString(),
         QString(), DunningText, saluteBox},
        {"a client with a P.O., nothing paid", client, QStringLiteral("HWG-LINDQVIST"), QStringLiteral("0"), false,
         QStringLiteral("HWG-Lindqvist [P4471]"), QStringLiteral("Po Box 880"), QStringLiteral("Salem, OR 97301"),
         QStringLiteral("Accounting"), QString(), HvcText,
         paidBox},
        {"a client with a P.O., 40 paid", client, QStringLiteral("hwg-lindqvist"), QStringLiteral("40"), false,
         QStringLiteral("hwg-Lindqvist [P4471]"), QStringLiteral("Po Box 880"), QStringLiteral("Salem, OR 97301"),
         QStringLiteral("Accounting"), QStringLiteral("40"), HvcText,
         okay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        request(c.job, c.cust, c.found);
        // The archived row moves the job's texts to the archived record and empties the current
        // one. The pointer becomes -20417. If the dialog read the current job in spite of the
        // sign, the boxes would come up blank.
        if (c.archived) {
            form->SaleJob.Pointer = -c.job.InvoiceNumber;
            form->SaleJob.Current = JobRecord{};
            for (int i = 0; i < 3; ++i)
                jobTextOf(form->SaleJob.Archived, i) = jobTextOf(c.job, i);
        }
        // A salutation from an earlier sale must not survive: a person's row expects the box
        // blank, a client's row "Accounting".
        form->txtSalute->setText(QStringLiteral("left from before"));
        show([&](frmARInput& f) {
            EXPECT_EQ(f.caption(), QStringLiteral("Info for Accounts Receivable File"));
            EXPECT_TRUE(f.isModal());
            EXPECT_FALSE(ProgramKeyboardState().UpperCaseEntry()) << "upper-case entry is off while it shows";
            EXPECT_EQ(f.txtCstmrNm->text(), c.nameBox);
            EXPECT_EQ(f.txtCstmrAddrs->text(), c.address);
            EXPECT_EQ(f.txtCstmrCty->text(), c.city);
            EXPECT_EQ(f.txtSalute->text(), c.salute);
            EXPECT_EQ(f.txtPaid->text(), c.paid);
            EXPECT_EQ(f.txtCmpltnDt->text(), QStringLiteral("12/14/26"));
            EXPECT_TRUE(f.Label5->text().startsWith(c.instruction)) << f.Label5->text().toStdString();
            // Checked before any key is sent, since a key may itself move the focus.
            EXPECT_EQ(focus(), c.focus(f));
            press(Qt::Key_Escape);
        });
        EXPECT_FALSE(form->ArInputConfirmed);
        EXPECT_TRUE(ProgramKeyboardState().UpperCaseEntry()) << "upper-case entry is back once it hides";
    }
    // Seven cancelled showings have gathered nothing and asked for no other window.
    EXPECT_TRUE(form->ArSession.entries.isEmpty());
    EXPECT_TRUE(requests->requests.isEmpty());
}

// A client's job whose name ends in "#" wants a P.O. number nobody gave: the dialog
// says so, hides and shows the job for correction, and the line is refused.
TEST_F(ARInputDialog, AClientsJobWithoutItsPoNumberIsShownForCorrectionAndRefused)
{
    // The name ends in "#" with nothing behind it, which is the whole difference from the client
    // rows of the other tests.
    request(job(QStringLiteral("HOMESTEAD WARRANTY GROUP  #"), QStringLiteral("PO BOX 880"),
                QStringLiteral("SALEM, OR 97301")),
            QStringLiteral("HWG-LINDQVIST"));
    // Set beforehand, so that the false checked below comes from this refusal and not from the
    // field's initial value.
    form->ArInputConfirmed = true;
    t.dialogs.answer(Answer::Ok, QStringLiteral("It appears the billing on this item is setup to require a P.O. #"));
    // Called directly and not through show(), because the dialog hides itself before any work
    // could be done in it, and show() would report that as a failure.
    form->ShowModal();
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(t.dialogs.transcript().size(), 1);
    EXPECT_EQ(t.dialogs.transcript().first().title, QStringLiteral("P.O. # missing from JobRecord"));
    EXPECT_EQ(t.dialogs.transcript().first().icon, Icon::Information);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->ArInputConfirmed);
    EXPECT_EQ(requests->requests, QStringList{QStringLiteral("job 20417")});
    // The request carries the dialog itself along with the job, and it is the one widget in the
    // list.
    EXPECT_EQ(requests->widgets.first(), QList<const QWidget*>{form.get()});
}

// Okay refuses in the order of its checks, each with its message, the focus where the
// fault is and the dialog open; the rows that pass gather their entry.
TEST_F(ARInputDialog, OkayChecksInOrderAndAsksThePasswordForMoreThanWasFound)
{
    // The password is saved in mixed case and the rows that give it type "kettle drum", so the
    // comparison has to disregard case. Saving alone is not enough here: the station is made to
    // load it as well.
    ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle Drum")), PasswordSave::Saved);
    LoadManagerPassword(s);
    const JobRecord person = job(QStringLiteral("LEVESQUE, MARIE"), QStringLiteral("1402 W ALDER ST"),
                                 QStringLiteral("PINWARREN, OR 97401"));
    const JobRecord tagged = job(QStringLiteral("OKONJO, RUTH"), QStringLiteral("8 W ALDER ST [103D5]"),
                                 QStringLiteral("PINWARREN, OR 97401 [Z2]"));
    const JobRecord client = job(QStringLiteral("Homestead Warranty Group #P4471"), QStringLiteral("PO BOX 880"),
                                 QStringLiteral("SALEM, OR 97301"));
    // What the password step does in a row. Refused stands for a prompt that was cancelled with an
    // empty text.
    enum Password { NotAsked, Given, Refused };
    // A row with two faults pins down the order: the blank date is reported before the bad city,
    // and the bad city before the grid. The limit of 131,072 is 2 to the 17th: a single holds 24
    // significant bits, so from there on its steps are 1/64, about 0.016, and cents can no longer
    // be told apart. The row at the limit passes and the one a cent beyond it is refused.
    const struct Case {
        const char* name;
        bool hvc;
        // The receipts found decide whether the password is wanted. Paid 30 or 40 with 40 found
        // passes, 60 asks. Paid 100 equals the total: with 100 found it is refused, but with 40
        // found the password question comes instead, and a right answer lets it through.
        QString found;
        std::function<void(frmARInput&)> edit;
        QString message;  // empty: gathered
        Pick focus;
        Password password;
    } cases[] = {
        {"salutation blank", false, "0", [](frmARInput& f) { type(f.txtSalute, QStringLiteral("  ")); }, FillAll,
         nullptr, NotAsked},
        {"date blank before a bad city", false, "0",
         [](frmARInput& f) {
             // Both boxes are at fault, and the message for blank boxes must win.
             type(f.txtCmpltnDt, QString());
             type(f.txtCstmrCty, QStringLiteral("Pinwarren OR 97401"));
         },
         FillAll, nullptr, NotAsked},
        {"no comma in the city line", false, "0",
         [](frmARInput& f) { type(f.txtCstmrCty, QStringLiteral("Pinwarren OR 97401")); }, CityLine,
         cityBox, NotAsked},
        {"a bad city before a grid", false, "0",
         [](frmARInput& f) {
             // This city line has its comma but no state, and "[" is the tenth character of the
             // address, as "12 Elm St" takes nine. Both would be refused alone; the city is
             // reported.
             type(f.txtCstmrCty, QStringLiteral("Pinwarren, 97401"));
             type(f.txtCstmrAddrs, QStringLiteral("12 Elm St[4B]"));
         },
         CityLine, cityBox, NotAsked},
        {"[ at the tenth character", false, "0",
         [](frmARInput& f) { type(f.txtCstmrAddrs, QStringLiteral("12 Elm St[4B]")); }, GridInAddress,
         addressBox, NotAsked},
        {"[ at the ninth character", false, "0",
         [](frmARInput& f) { type(f.txtCstmrAddrs, QStringLiteral("12 Elm S[t 4")); }, QString(), nullptr,
         NotAsked},
        {"paid not a number", false, "0", [](frmARInput& f) { type(f.txtPaid, QStringLiteral("ten")); },
         PaidNotNumber, paidBox, NotAsked},
        {"paid beyond what the file holds to the cent", false, "0",
         [](frmARInput& f) { type(f.txtPaid, QStringLiteral("-131072.01")); },
         QStringLiteral("the file keeps amounts to the cent only up to 131,072.00"), paidBox, NotAsked},
        {"paid as far as the file holds to the cent", false, "0",
         [](frmARInput& f) { type(f.txtPaid, QStringLiteral("-131072")); }, QString(), nullptr, NotAsked},
        {"completed not a date", false, "0", [](frmARInput& f) { type(f.txtCmpltnDt, QStringLiteral("monday")); },
         NotADate, dateBox, NotAsked},
        {"paid the whole total, as found", false, "100", [](frmARInput& f) { type(f.txtPaid, QStringLiteral("100")); },
         NotBelowTotal, paidBox, NotAsked},
        {"40 of 40 found", false, "40", [](frmARInput& f) { type(f.txtPaid, QStringLiteral("40")); }, QString(),
         nullptr, NotAsked},
        {"30 of 40 found", false, "40", [](frmARInput& f) { type(f.txtPaid, QStringLiteral("30")); }, QString(),
         nullptr, NotAsked},
        {"60 of 40 found, password given", false, "40",
         [](frmARInput& f) { type(f.txtPaid, QStringLiteral("60")); }, QString(), nullptr, Given},
        {"100 of 40 found, password given", false, "40",
         [](frmARInput& f) { type(f.txtPaid, QStringLiteral("100")); }, QString(), nullptr, Given},
        {"60 of 40 found, password refused", false, "40",
         [](frmARInput& f) { type(f.txtPaid, QStringLiteral("60")); }, QString(), paidBox, Refused},
        {"a client skips the box checks", true, "0",
         [](frmARInput& f) {
             // The blank city and the grid would each stop a person's sale. The paid amount is
             // still typed, because the next row shows that a client's empty paid box is refused.
             type(f.txtCstmrCty, QString());
             type(f.txtCstmrAddrs, QStringLiteral("12 Elm St[4B]"));
             type(f.txtPaid, QStringLiteral("0"));
         },
         QString(), nullptr, NotAsked},
        {"a client's paid box must still be a number", true, "0", [](frmARInput&) {}, PaidNotNumber,
         paidBox, NotAsked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The customer text is the same for both kinds of row; they differ in the job, and in the
        // name that fillPassing types over for a person.
        request(c.hvc ? client : person, QStringLiteral("HWG-LINDQVIST"), c.found);
        // The rows share one session, so a gathered row is recognised by one entry more than
        // before and not by a fixed count.
        const qsizetype before = form->ArSession.entries.size();
        t.dialogs.clear();
        // The dialogs are scripted in the order they appear: first the message naming the total
        // found, then the prompt for the password.
        if (c.password != NotAsked) {
            t.dialogs.answer(Answer::Ok, PasswordWanted);
            t.dialogs.expect(DialogKind::Custom, PasswordPrompt,
                             c.password == Given ? DialogReply{0, QStringLiteral("kettle drum"), true}
                                                 : DialogReply{0, QString(), false});
        }
        if (!c.message.isEmpty())
            t.dialogs.answer(Answer::Ok, c.message);
        show([&](frmARInput& f) {
            if (!c.hvc)
                fillPassing(f);
            // Comes after the passing values, so that the row's own edit is what stands when Okay
            // is pressed. For a client the boxes stay as the showing filled them.
            c.edit(f);
            f.cmdOK->setFocus();
            press(Qt::Key_Return);
            // A refused password has no message of its own in the table, so an empty message alone
            // does not mean that the entry was gathered.
            const bool gathered = c.message.isEmpty() && c.password != Refused;
            EXPECT_EQ(f.isVisible(), !gathered);
            if (c.focus)
                EXPECT_EQ(focus(), c.focus(f));
            // After a refusal the dialog is still open and has to be cancelled, or show() would
            // count it as left open.
            if (f.isVisible())
                press(Qt::Key_Escape);
        });
        const bool gathered = c.message.isEmpty() && c.password != Refused;
        EXPECT_EQ(form->ArSession.entries.size(), before + (gathered ? 1 : 0));
        EXPECT_EQ(form->ArInputConfirmed, gathered);
    }
}

// Three billed lines of one session, confirmed with real keys, appended at the save in
// the order they were typed, byte for byte as the layout has them; a client's name
// with its P.O. longer than the name's 30 places is cut to them.
TEST_F(ARInputDialog, ThreeBilledLinesRecordInTypedOrderAsTheLayoutHasThem)
{
    // The first line is a person with nothing paid, the second a business whose receipts were
    // found, the third a client with a long P.O. number. An empty paid text means that the box is
    // left as the showing filled it.
    const struct Line {
        JobRecord job;
        QString cust, found, paid;
    } lines[] = {
        {job(QStringLiteral("LEVESQUE, MARIE"), QStringLiteral("1402 W ALDER ST"), QStringLiteral("X, OR 97401")),
         QStringLiteral("LEVESQUE"), QStringLiteral("0"), QStringLiteral("0")},
        {job(QStringLiteral("BORK REFRIGERATION"), QStringLiteral("9 MILL RD"), QStringLiteral("SALEM, OR 97301")),
         QStringLiteral("BORK"), QStringLiteral("25"), QString()},
        {job(QStringLiteral("Homestead Warranty Group #P4471-220"), QStringLiteral("PO BOX 880"),
             QStringLiteral("SALEM, OR 97301")),
         QStringLiteral("HWG-LINDQVIST-ABERNAT"), QStringLiteral("0"), QStringLiteral("0")},
    };
    for (const Line& line : lines) {
        request(line.job, line.cust, line.found);
        show([&](frmARInput& f) {
            // The showing fills the salutation for a client and leaves it blank for the others, so
            // this tells the two ways through the dialog apart.
            if (!f.txtSalute->text().isEmpty()) {
                // The client: Enter from the paid box goes to Okay, which confirms.
                type(f.txtPaid, line.paid);
                // The first Enter moves from the paid box to Okay, the second presses Okay. Both
                // go to whichever control has the focus at that moment.
                press(Qt::Key_Return);
                press(Qt::Key_Return);
                return;
            }
            QTest::keyClicks(f.txtSalute, QStringLiteral("Accounts Payable"));
            press(Qt::Key_Return);
            // If this fails, the lambda returns early with the dialog still up, and show() then
            // hides it and reports it.
            ASSERT_EQ(focus(), f.txtPaid);
            // The second line types nothing here, so its box keeps the 25 found, and 25 is what
            // the record must hold.
            if (!line.paid.isEmpty())
                type(f.txtPaid, line.paid);
            press(Qt::Key_Return);
            ASSERT_EQ(focus(), f.cmdOK);
            press(Qt::Key_Return);
        });
        EXPECT_TRUE(form->ArInputConfirmed) << line.cust.toStdString();
    }
    ASSERT_TRUE(form->RecordEntries());
    // The third name is "HWG-Lindqvist-abernat [P4471-220]", 33 characters long. The 30 places
    // keep it up to "[P4471-2", without the closing bracket. The date in each record is the
    // completion date 12/14/26 without its slashes, not the fixed day of the clock.
    const QByteArray expected =
        stored(QStringLiteral("121426"), 20417, 100, 0, QStringLiteral("Levesque, Marie"),
               QStringLiteral("1402 W Alder St"), QStringLiteral("X, OR 97401"), QStringLiteral("Accounts Payable"),
               "N", QStringLiteral("RM"), 0, 18.40f, 59, 22.60f) +
        stored(QStringLiteral("121426"), 20417, 100, 25, QStringLiteral("Bork Refrigeration"),
               QStringLiteral("9 Mill Rd"), QStringLiteral("Salem, OR 97301"), QStringLiteral("Accounts Payable"), "Y",
               QStringLiteral("RM"), 0, 18.40f, 59, 22.60f) +
        stored(QStringLiteral("121426"), 20417, 100, 0, QStringLiteral("HWG-Lindqvist-abernat [P4471-2"),
               QStringLiteral("Po Box 880"), QStringLiteral("Salem, OR 97301"), QStringLiteral("Accounting"), "Y",
               QStringLiteral("RM"), 0, 18.40f, 59, 22.60f);
    EXPECT_EQ(t.readFile(s.paths.ARFilePath), expected);
    // Saving again writes nothing twice.
    ASSERT_TRUE(form->RecordEntries());
    // Three, not six: the second RecordEntries succeeded and added nothing.
    EXPECT_EQ(ReceivableCount(s), 3);
}

// One showing serves the whole table, and the boxes are checked for their reaction to keys, not
// for their contents. The typing test that follows uses the same showing.
TEST_F(ARInputDialog, EnterAndTheArrowsMoveBetweenTheBoxesAndAFullBoxIsTypedOver)
{
    request(job(QStringLiteral("LEVESQUE, MARIE"), QStringLiteral("1402 W ALDER ST"),
                QStringLiteral("PINWARREN, OR 97401")),
            QStringLiteral("LEVESQUE"), QStringLiteral("40"));
    // Left and Right leave a box only from its end on that side: Right with the caret at the
    // start, or Left with it at the end, stays in the box. Down from the salutation goes to the
    // date and not to the paid box, which is reached by Right or Enter.
    const struct Move {
        Pick from;
        Qt::Key key;
        bool atStart;  // the caret before the first character, else after the last
        Pick to;
    } moves[] = {
        {nameBox, Qt::Key_Return, false, addressBox},
        {addressBox, Qt::Key_Return, false, cityBox},
        {cityBox, Qt::Key_Return, false, saluteBox},
        {saluteBox, Qt::Key_Return, false, paidBox},
        {paidBox, Qt::Key_Return, false, okay},
        {dateBox, Qt::Key_Return, false, okay},
        {nameBox, Qt::Key_Down, false, addressBox},
        {cityBox, Qt::Key_Down, false, saluteBox},
        {saluteBox, Qt::Key_Down, false, dateBox},
        {paidBox, Qt::Key_Down, false, dateBox},
        {nameBox, Qt::Key_Up, false, nameBox},
        {addressBox, Qt::Key_Up, false, nameBox},
        {saluteBox, Qt::Key_Up, false, cityBox},
        {paidBox, Qt::Key_Up, false, cityBox},
        {dateBox, Qt::Key_Up, false, saluteBox},
        {nameBox, Qt::Key_Right, false, cancel},
        {nameBox, Qt::Key_Right, true, nameBox},
        {addressBox, Qt::Key_Right, false, okay},
        {saluteBox, Qt::Key_Right, false, paidBox},
        {paidBox, Qt::Key_Right, false, okay},
        {paidBox, Qt::Key_Left, true, saluteBox},
        {paidBox, Qt::Key_Left, false, paidBox},
        {okay, Qt::Key_Up, false, okay},
        {okay, Qt::Key_Left, false, okay},
    };
    show([&](frmARInput& f) {
        for (const Move& m : moves) {
            QWidget* from = m.from(f);
            from->setFocus();
            // Buttons have no caret, so the position is set only where the control is a line edit.
            if (auto* line = qobject_cast<QLineEdit*>(from))
                line->setCursorPosition(m.atStart ? 0 : int(line->text().size()));
            press(m.key);
            EXPECT_EQ(focus(), m.to(f)) << from->objectName().toStdString() << " key " << m.key;
            // None of these keys may close the dialog. No row presses Enter on Okay, as that would
            // run its checks.
            EXPECT_TRUE(f.isVisible());
        }
        // A full box is typed over from the caret on; at its end the key does nothing.
        const QString full = QStringLiteral("Levesque-Abernathy, Marie Anne");
        // The test depends on the name filling its 30 places exactly; a changed name of another
        // length stops here rather than misleading below.
        ASSERT_EQ(full.size(), 30);
        f.txtCstmrNm->setText(full);
        f.txtCstmrNm->setFocus();
        // Position 9 is just behind "Levesque-". The two letters typed there replace "Ab" instead
        // of pushing the rest along, so the length stays 30 and the caret ends at 11.
        f.txtCstmrNm->setCursorPosition(9);
        QTest::keyClicks(f.txtCstmrNm, QStringLiteral("XY"));
        EXPECT_EQ(f.txtCstmrNm->text(), QStringLiteral("Levesque-XYernathy, Marie Anne"));
        EXPECT_EQ(f.txtCstmrNm->cursorPosition(), 11);
        f.txtCstmrNm->setCursorPosition(30);
        QTest::keyClicks(f.txtCstmrNm, QStringLiteral("Z"));
        EXPECT_EQ(f.txtCstmrNm->text(), QStringLiteral("Levesque-XYernathy, Marie Anne"));
        press(Qt::Key_Escape);
    });
    EXPECT_FALSE(form->ArInputConfirmed);

    // The close box answers as Cancel does, and the dialog stays for the session.
    form->ArInputConfirmed = true;
    // The flag was set to true first, so the close box must have cleared it. The form must not be
    // unloaded either, since the next line shows it again.
    show([&](frmARInput& f) { f.close(); });
    EXPECT_FALSE(form->ArInputConfirmed);
    EXPECT_FALSE(form->isUnloaded());
    show([&](frmARInput& f) { f.cmdCancel->click(); });
    EXPECT_FALSE(form->ArInputConfirmed);
    EXPECT_TRUE(form->ArSession.entries.isEmpty());
}

// In the demonstration the dialog confirms what it filled by itself, on the fifth tick
// after filling.
TEST_F(ARInputDialog, TheDemonstrationConfirmsOnTheFifthTick)
{
    main->values.DemoRunning = true;
    // A client with 20 found fills every box Okay looks at, so the dialog can confirm without a
    // key being pressed.
    request(job(QStringLiteral("Homestead Warranty Group #P4471"), QStringLiteral("PO BOX 880"),
                QStringLiteral("SALEM, OR 97301")),
            QStringLiteral("HWG-LINDQVIST"), QStringLiteral("20"));
    // Ticks may have passed while the windows were set up, so the five are counted from here.
    const qint64 start = t.ticks.elapsedTicks();
    QList<bool> showingAtTick;
    // Runs on each tick while ShowModal waits. The fifth value is still true because the hook sees
    // that tick before the dialog confirms.
    t.ticks.onTick = [&](qint64) { showingAtTick.append(form->isVisible() && !form->ArInputConfirmed); };
    form->ShowModal();
    // The hook refers to a local list, so it is taken off before the test goes on.
    t.ticks.onTick = nullptr;
    EXPECT_EQ(showingAtTick, (QList<bool>{true, true, true, true, true}));
    EXPECT_EQ(t.ticks.elapsedTicks() - start, 5);
    EXPECT_TRUE(form->ArInputConfirmed);
    ASSERT_EQ(form->ArSession.entries.size(), 1);
    EXPECT_EQ(form->ArSession.entries.first().Name, QStringLiteral("HWG-Lindqvist [P4471]"));
    EXPECT_EQ(form->ArSession.entries.first().PdToDt, 20.0f);
}

// The placement is settled in the constructor when an owner is passed as the third argument, so
// the dialog is checked here without being shown.
TEST(ARInputPlacement, SitsBelowAndRightOfTheSalesEntryWindow)
{
    TestStation t;
    frmMDIMenu main(t.env, t.installFolder());
    Form salesEntry;
    // Left is 1200 and top is 600, and the dialog is expected 700 further right and 1800 further
    // down, at 1900 and 2400.
    salesEntry.setTwipsGeometry(1200, 600, 9000, 6000);
    const frmARInput f(main, t.station(), &salesEntry);
    // Within the pixel that twips are rounded to.
    EXPECT_NEAR(f.Left(), 1200 + 700, 15);
    EXPECT_NEAR(f.Top(), 600 + 1800, 15);
}

} // namespace
} // namespace wf
