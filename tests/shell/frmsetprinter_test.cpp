/*
 * Runs the printer dialog through GetPrinter and checks three results: the returned choice, the
 * current printer with its copies, and the bytes of the printers file that remembers a printer for
 * each context. The fixture queues a test's clicks and keys before calling GetPrinter, because
 * that call returns only when the dialog has closed. TestStation supplies the data folder, the
 * list of printers and the replies to message boxes; a reply has to be queued before the step that
 * raises its message. Okay returns a printer name or PrintToFile, while Cancel and Escape return
 * Abort and leave the file as it was.
 */
#include "shell/ui/frmsetprinter.h"

#include "core/station.h"
#include "platform/ui/printing.h"
#include "shell/printercontext.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace wf {
namespace {

using test::TestStation;

// The two printers the station starts with: Laser is the current one and first in the list, Labels
// comes after it.
const QString Laser = QStringLiteral("Office Laser");
const QString Labels = QStringLiteral("Label Printer");

// One line of the printers file as its layout gives it: three quoted fields, commas
// between, CR LF at the end.
QByteArray line(const char* context, const char* printer, const char* copies)
{
    // The fields go in as given, so a caller whose name contains quotes must pass them already
    // doubled. The QByteArray at the start makes the plus signs join text instead of adding to a
    // pointer.
    return QByteArray("\"") + context + "\",\"" + printer + "\",\"" + copies + "\"\r\n";
}

// GoogleTest builds a new fixture for each test, so files and printer settings do not carry over.
// The station must stay the first member, since members are initialised in order and the two after
// it are taken from it.
struct PrinterDialogTest : ::testing::Test {
    TestStation t;
    Station& s = t.station();
    QString path = t.localDataFolder() + QStringLiteral("/printers");

    // Replaces the whole file, as WriteOnly truncates it. The QFile closes at the end of the
    // function, so the bytes are on disk before a dialog reads them. A failed ASSERT leaves only
    // this helper, and the test itself runs on.
    void writePrinters(const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray printersFile() const { return t.readFile(path); }

    // Calls GetPrinter and runs `steps` on the dialog while it is shown; the steps
    // must close it (Okay or Cancel).
    QString choose(const QString& context, bool offerToFile, bool disableQuantity,
                   const std::function<void(frmSetPrinter&)>& steps, const QString& title = QString())
    {
        // The zero timer fires once the dialog's own event loop is running, which is the only time
        // the steps can reach it, as GetPrinter blocks until the dialog closes.
        QTimer::singleShot(0, [steps] {
            auto* form = qobject_cast<frmSetPrinter*>(Form::findLoaded(QStringLiteral("frmSetPrinter")));
            if (!form || !form->isVisible()) {
                ADD_FAILURE() << "the printer dialog is not showing";
                return;
            }
            steps(*form);
            // A dialog left open would keep GetPrinter from returning, so it is reported and
            // cancelled, and the test fails instead of hanging.
            if (form->isVisible()) {
                ADD_FAILURE() << "the printer dialog was left open";
                QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
            }
        });
        return GetPrinter(s, context, title, offerToFile, disableQuantity);
    }
    // Accepts whatever the dialog offers, for tests in which only the context and the file matter.
    QString okay(const QString& context, bool offerToFile = false, bool disableQuantity = false)
    {
        return choose(context, offerToFile, disableQuantity,
                      [](frmSetPrinter& f) { QTest::mouseClick(f.cmdOK, Qt::LeftButton); });
    }
};

// One Down key moves the printer box to the following entry, so from Laser it lands on Labels in
// the starting list.
void pickNextPrinter(frmSetPrinter& f)
{
    QTest::keyClick(f.cboPrinters, Qt::Key_Down);
}

// The button's upper half counts up and its lower half down, so the click goes to the middle of
// one half: on a button 40 high, y is 10 for up and 30 for down.
void spin(frmSetPrinter& f, bool up)
{
    const QSize size = f.SpinButton1->size();
    QTest::mouseClick(f.SpinButton1, Qt::LeftButton, {}, QPoint(size.width() / 2, up ? size.height() / 4 : size.height() * 3 / 4));
}

TEST_F(PrinterDialogTest, WithNoFileTheCurrentPrinterAndOneCopyAreOfferedAndOkayWritesOneRecord)
{
    const QString choice = choose(QStringLiteral("PrintDeposit"), false, false, [](frmSetPrinter& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("Ready to Print . . ."));
        EXPECT_EQ(f.Width(), 4920);
        EXPECT_EQ(f.Height(), 2085);
        EXPECT_EQ(f.cboPrinters->count(), 2);
        EXPECT_EQ(f.cboPrinters->currentText(), Laser);
        EXPECT_EQ(f.txtQuantity->text(), QStringLiteral("1"));
        EXPECT_TRUE(f.txtQuantity->isEnabled());
        EXPECT_FALSE(f.optToFile->isVisible());
        EXPECT_TRUE(f.lblResult->isVisible());
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(choice, Laser);
    EXPECT_EQ(printersFile(), line("PrintDeposit", "Office Laser", "1"));
    // A missing printers file is the normal first state and raises no message.
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

// Escape cancels even though it is sent to the Okay button. Abort is an ordinary returned string,
// so a caller has to compare for it before taking the result as a printer name.
TEST_F(PrinterDialogTest, TheTitlePromptBecomesTheCaptionAndEscapeCancels)
{
    const QString choice = choose(
        QStringLiteral("PrintStockList"), false, false,
        [](frmSetPrinter& f) {
            EXPECT_EQ(f.caption(), QStringLiteral("Print the stock list"));
            QTest::keyClick(f.cmdOK, Qt::Key_Escape);
        },
        QStringLiteral("Print the stock list"));
    EXPECT_EQ(choice, QStringLiteral("Abort"));
    EXPECT_FALSE(QFile::exists(path));
}

// Okay is the dialog's default button: Enter presses it wherever the keyboard is in
// the dialog, as shown, in the copies box or in the printer box; on Cancel, which has
// the focus then, Enter presses Cancel.
TEST_F(PrinterDialogTest, EnterPressesOkayUnlessCancelHasTheFocus)
{
    // An empty name leaves the focus where the dialog put it when it opened; the others are looked
    // up as child widgets by object name.
    const struct {
        const char* focus;
        QString expected;
    } cases[] = {{"", Laser}, {"txtQuantity", Laser}, {"cboPrinters", Laser}, {"cmdOK", Laser},
                 {"cmdCancel", QStringLiteral("Abort")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        // Without this, the file written in an earlier round would still exist in the Cancel round
        // and hide whether that round wrote one.
        QFile::remove(path);
        const QString choice = choose(QStringLiteral("PrintJobListFromMap"), true, false, [&c](frmSetPrinter& f) {
            if (*c.focus)
                f.findChild<QWidget*>(QString::fromLatin1(c.focus))->setFocus();
            QApplication::processEvents();
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
            QTest::keyClick(target, Qt::Key_Return);
        });
        EXPECT_EQ(choice, c.expected);
        EXPECT_EQ(QFile::exists(path), c.expected == Laser);
    }
}

// GetPrinter returns only the name. The number of copies travels through the printing service,
// which applies it to the next document started, here 3.
TEST_F(PrinterDialogTest, OkaySetsUpTheCurrentPrinterWithTheCopiesForTheNextDocument)
{
    const QString choice = choose(QStringLiteral("PrintDeposit"), false, false, [](frmSetPrinter& f) {
        pickNextPrinter(f);
        EXPECT_EQ(f.cboPrinters->currentText(), Labels);
        // Emptied first so that the typed 3 is the whole text and does not join the number already
        // offered.
        f.txtQuantity->clear();
        QTest::keyClicks(f.txtQuantity, QStringLiteral("3"));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(choice, Labels);
    EXPECT_EQ(t.printing.currentPrinterName(), Labels);
    auto canvas = t.printing.startDocument(t.printing.currentPrinterName(), QStringLiteral("Deposit"));
    ASSERT_TRUE(canvas);
    EXPECT_EQ(t.printing.last()->copies, 3);
    // A new document starts in this font whatever was drawn before, so drawing code that sets no
    // font depends on these values.
    EXPECT_EQ(canvas->font().name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(canvas->font().size, 12);
    EXPECT_FALSE(canvas->font().bold);
    EXPECT_EQ(printersFile(), line("PrintDeposit", "Label Printer", "3"));
}

// Records stay in the order in which their contexts were first recorded. A new context goes to the
// end, and a changed one keeps its place, with the neighbouring lines the same byte for byte.
TEST_F(PrinterDialogTest, ANewContextIsAppendedAndAnOldOneKeepsItsLine)
{
    writePrinters(line("PrintDeposit", "Office Laser", "1") + line("PrintStockList", "Office Laser", "2"));
    EXPECT_EQ(choose(QStringLiteral("PrintEmailItem"), false, false,
                     [](frmSetPrinter& f) {
                         pickNextPrinter(f);
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              Labels);
    EXPECT_EQ(printersFile(), line("PrintDeposit", "Office Laser", "1") + line("PrintStockList", "Office Laser", "2") +
                                  line("PrintEmailItem", "Label Printer", "1"));

    // The remembered printer is preselected; a new choice rewrites the line in place.
    EXPECT_EQ(choose(QStringLiteral("PrintDeposit"), false, false,
                     [](frmSetPrinter& f) {
                         EXPECT_EQ(f.cboPrinters->currentText(), Laser);
                         pickNextPrinter(f);
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              Labels);
    EXPECT_EQ(printersFile(), line("PrintDeposit", "Label Printer", "1") +
                                  line("PrintStockList", "Office Laser", "2") +
                                  line("PrintEmailItem", "Label Printer", "1"));
}

// The lookup compares contexts by exact case: printdeposit gets the defaults, Laser and 1, not the
// Label Printer and 2 stored for PrintDeposit. Recording compares the same way, so both lines
// remain.
TEST_F(PrinterDialogTest, ContextsDifferingOnlyInCaseAreSeparateRecords)
{
    writePrinters(line("PrintDeposit", "Label Printer", "2"));
    EXPECT_EQ(choose(QStringLiteral("printdeposit"), false, false,
                     [](frmSetPrinter& f) {
                         EXPECT_EQ(f.cboPrinters->currentText(), Laser);
                         EXPECT_EQ(f.txtQuantity->text(), QStringLiteral("1"));
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              Laser);
    EXPECT_EQ(printersFile(), line("PrintDeposit", "Label Printer", "2") + line("printdeposit", "Office Laser", "1"));
}

// The two remembered values are used independently. The unknown printer gives way to the current
// one, yet its 3 copies are still offered, and Okay then records Office Laser with 3 in place of
// the old name.
TEST_F(PrinterDialogTest, ARememberedPrinterThatIsGoneFallsBackToTheCurrentPrinter)
{
    writePrinters(line("PrintDeposit", "Old Dot Matrix", "3"));
    EXPECT_EQ(choose(QStringLiteral("PrintDeposit"), false, false,
                     [](frmSetPrinter& f) {
                         EXPECT_EQ(f.cboPrinters->currentText(), Laser);
                         EXPECT_EQ(f.txtQuantity->text(), QStringLiteral("3"));
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              Laser);
    EXPECT_EQ(printersFile(), line("PrintDeposit", "Office Laser", "3"));
}

// Printing to a file is remembered by putting the word PrintToFile in the printer field, so a
// reader of the file must expect that word where a device name would stand.
TEST_F(PrinterDialogTest, ARememberedPrintToFileSwitchesTheOptionOnOnlyWhenOffered)
{
    writePrinters(line("PrintJobListFromMap", "PrintToFile", "1"));
    // Labels is made current because it is not the first entry: finding it in the box proves that
    // the current printer was chosen and not simply the top of the list.
    t.printing.setCurrentPrinter(Labels);
    EXPECT_EQ(choose(QStringLiteral("PrintJobListFromMap"), true, false,
                     [](frmSetPrinter& f) {
                         EXPECT_TRUE(f.optToFile->isVisible());
                         EXPECT_TRUE(f.optToFile->isChecked());
                         EXPECT_TRUE(f.PrintToFileOn);
                         EXPECT_EQ(f.cboPrinters->currentText(), Labels);
                         EXPECT_FALSE(f.cboPrinters->isEnabled());
                         EXPECT_FALSE(f.cmdSetup->isEnabled());
                         EXPECT_FALSE(f.txtQuantity->isEnabled());
                         EXPECT_FALSE(f.lblResult->isVisible());
                         EXPECT_EQ(f.SpinButton1->arrowColour(), QColor(192, 192, 192));
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              QStringLiteral("PrintToFile"));
    EXPECT_EQ(printersFile(), line("PrintJobListFromMap", "PrintToFile", "1"));

    // The same record is read again with the option not offered. PrintToFile is no printer in the
    // list, so the current printer is taken, and Okay overwrites the remembered word with it.
    EXPECT_EQ(choose(QStringLiteral("PrintJobListFromMap"), false, false,
                     [](frmSetPrinter& f) {
                         EXPECT_FALSE(f.optToFile->isVisible());
                         EXPECT_FALSE(f.PrintToFileOn);
                         EXPECT_EQ(f.cboPrinters->currentText(), Labels);
                         EXPECT_TRUE(f.cboPrinters->isEnabled());
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              Labels);
    EXPECT_EQ(printersFile(), line("PrintJobListFromMap", "Label Printer", "1"));
}

// Three clicks take the option on, off and on again, so Okay returns PrintToFile. Turning it off
// must give back the printer box, the copies box and the black arrows that turning it on had
// disabled or greyed.
TEST_F(PrinterDialogTest, ClickingTheOptionSwitchesPrintToFileOnAndOff)
{
    EXPECT_EQ(choose(QStringLiteral("PrintLabelsForParts"), true, false,
                     [](frmSetPrinter& f) {
                         QTest::mouseClick(f.optToFile, Qt::LeftButton);
                         EXPECT_TRUE(f.PrintToFileOn);
                         EXPECT_TRUE(f.optToFile->isChecked());
                         EXPECT_FALSE(f.cboPrinters->isEnabled());
                         QTest::mouseClick(f.optToFile, Qt::LeftButton);
                         EXPECT_FALSE(f.PrintToFileOn);
                         EXPECT_FALSE(f.optToFile->isChecked());
                         EXPECT_TRUE(f.cboPrinters->isEnabled());
                         EXPECT_TRUE(f.txtQuantity->isEnabled());
                         EXPECT_EQ(f.SpinButton1->arrowColour(), QColor(Qt::black));
                         QTest::mouseClick(f.optToFile, Qt::LeftButton);
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              QStringLiteral("PrintToFile"));
}

// Picking a printer makes it current at once, before Okay, and Cancel does not undo that. A caller
// that gets Abort can therefore not assume that the current printer is the one from before the
// dialog.
TEST_F(PrinterDialogTest, CancelAfterPickingAnotherPrinterAbortsButLeavesThatPrinterCurrent)
{
    const QByteArray before = line("PrintDeposit", "Office Laser", "2");
    writePrinters(before);
    EXPECT_EQ(choose(QStringLiteral("PrintDeposit"), false, false,
                     [](frmSetPrinter& f) {
                         pickNextPrinter(f);
                         // Picking a printer moves the focus to Okay, so Enter right after a
                         // choice accepts it.
                         EXPECT_EQ(f.focusWidget(), f.cmdOK);
                         QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
                     }),
              QStringLiteral("Abort"));
    EXPECT_EQ(printersFile(), before);
    EXPECT_EQ(t.printing.currentPrinterName(), Labels);
}

TEST_F(PrinterDialogTest, LockedCopiesShowTheCurrentOrTheRememberedCopiesAndDoNotSpin)
{
    // With no record for the context, the locked box shows the printer's current copies; 2 differs
    // from the usual 1, so the source is plain.
    t.printing.setCurrentCopies(2);
    EXPECT_EQ(choose(QStringLiteral("PrintFormImage"), false, true,
                     [](frmSetPrinter& f) {
                         EXPECT_EQ(f.txtQuantity->text(), QStringLiteral("2"));
                         EXPECT_FALSE(f.txtQuantity->isEnabled());
                         EXPECT_FALSE(f.lblQuantity->isEnabled());
                         EXPECT_FALSE(f.SpinButton1->isEnabled());
                         EXPECT_EQ(f.SpinButton1->arrowColour(), QColor(192, 192, 192));
                         // The click lands on the disabled button and must leave the 2 alone.
                         spin(f, true);
                         EXPECT_EQ(f.txtQuantity->text(), QStringLiteral("2"));
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              Laser);
    EXPECT_EQ(printersFile(), line("PrintFormImage", "Office Laser", "2"));

    // A remembered count wins over the current one, even while the box is locked.
    writePrinters(line("PrintFormImage", "Label Printer", "4"));
    EXPECT_EQ(choose(QStringLiteral("PrintFormImage"), false, true,
                     [](frmSetPrinter& f) {
                         EXPECT_EQ(f.txtQuantity->text(), QStringLiteral("4"));
                         EXPECT_EQ(f.cboPrinters->currentText(), Labels);
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              Labels);
    // With the copies locked the printer is made current afresh, from its own settings.
    EXPECT_EQ(t.printing.currentPrinterName(), Labels);
    EXPECT_EQ(t.printing.currentCopies(), 1);
}

// From 1, a click down stays at 1, three clicks up give 4 and one down gives 3, which is the
// number recorded.
TEST_F(PrinterDialogTest, TheSpinButtonCountsDownToOneAndUpWithoutLimitAndFocusSelectsTheBox)
{
    EXPECT_EQ(choose(QStringLiteral("PrintDeposit"), false, false,
                     [](frmSetPrinter& f) {
                         spin(f, false);
                         EXPECT_EQ(f.txtQuantity->text(), QStringLiteral("1"));
                         for (int i = 0; i < 3; ++i)
                             spin(f, true);
                         EXPECT_EQ(f.txtQuantity->text(), QStringLiteral("4"));
                         spin(f, false);
                         EXPECT_EQ(f.txtQuantity->text(), QStringLiteral("3"));
                         f.txtQuantity->setFocus();
                         // Gives queued events a turn before the selection is read.
                         QTest::qWait(0);
                         EXPECT_EQ(f.txtQuantity->selectedText(), QStringLiteral("3"));
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              Laser);
    EXPECT_EQ(printersFile(), line("PrintDeposit", "Office Laser", "3"));
}

TEST_F(PrinterDialogTest, OnlyAWholeNumberOfCopiesIsTakenAndOkayStaysAvailable)
{
    // A word, zero, a fraction, a negative number and an empty box: the count must be a whole
    // number of at least 1.
    for (const char* refused : {"two", "0", "1.5", "-2", ""}) {
        SCOPED_TRACE(refused);
        t.dialogs.answer(Answer::Ok, QStringLiteral("whole number"));
        EXPECT_EQ(choose(QStringLiteral("PrintDeposit"), false, false,
                         [refused](frmSetPrinter& f) {
                             f.txtQuantity->setText(QString::fromLatin1(refused));
                             QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                             EXPECT_TRUE(f.isVisible());
                             // A refused Okay leaves the dialog open and its choice at Abort, so
                             // cancelling at this point would still return Abort. The second Okay,
                             // with 2 in the box, goes through.
                             EXPECT_EQ(f.PrinterChoice, QStringLiteral("Abort"));
                             f.txtQuantity->setText(QStringLiteral("2"));
                             QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                         }),
                  Laser);
        EXPECT_EQ(printersFile(), line("PrintDeposit", "Office Laser", "2"));
        // Nothing pending means that the message really was asked for; without this check a silent
        // refusal would pass.
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
}

TEST_F(PrinterDialogTest, ACopiesFieldThatIsNoNumberStopsEveryReadingThatReachesIt)
{
    // The faulty record stands between two good ones, to show that reading runs from the top and
    // stops there.
    const QByteArray content = line("PrintDeposit", "Label Printer", "2") + line("PrintStockList", "Office Laser", "x") +
                               line("PrintEmailItem", "Label Printer", "1");
    writePrinters(content);
    // A record before the bad one is still found.
    EXPECT_EQ(choose(QStringLiteral("PrintDeposit"), false, false,
                     [](frmSetPrinter& f) {
                         EXPECT_EQ(f.cboPrinters->currentText(), Labels);
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              Labels);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);

    // The choice just made left Labels current. Going back to Laser lets the fallback be told from
    // the Label Printer remembered for PrintEmailItem.
    t.printing.setCurrentPrinter(Laser);
    const QString message = QStringLiteral("Encountered error # '0' () at point 3, while attempting to access your '") +
                            path +
                            QStringLiteral("' printer/context file.  If this problem persists, it will prevent the "
                                           "system from recalling the preferred printer for this context.  If so, "
                                           "please consult Harnwick.");
    // PrintEmailItem lies behind the faulty record and is not reached, and PrintStockList is the
    // faulty record itself. Both bring the same message and the current printer.
    for (const char* context : {"PrintEmailItem", "PrintStockList"}) {
        SCOPED_TRACE(context);
        t.dialogs.answer(Answer::Ok, QStringLiteral("at point 3"));
        EXPECT_EQ(choose(QString::fromLatin1(context), false, false,
                         [](frmSetPrinter& f) {
                             EXPECT_EQ(f.cboPrinters->currentText(), Laser);
                             // After a failed reading the choice is still returned but not
                             // recorded, so Okay leaves the file byte for byte as it was.
                             EXPECT_FALSE(f.RecordingAllowed);
                             QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                         }),
                  Laser);
        EXPECT_EQ(t.dialogs.lastText(), message);
        EXPECT_EQ(t.dialogs.transcript().last().icon, Icon::Information);
        EXPECT_EQ(printersFile(), content);
    }
}

// The file is filled to MaxPrinterContexts records, Context1 first. One more context drops the
// first line and goes to the end, so the count stays at the limit. What counts is the place in the
// file, not how recently a context was used.
TEST_F(PrinterDialogTest, TheFortyFirstContextMakesTheEarliestRecordedOneGiveWay)
{
    QByteArray content;
    for (int i = 1; i <= MaxPrinterContexts; ++i)
        content += line(QStringLiteral("Context%1").arg(i).toLatin1().constData(), "Office Laser", "1");
    writePrinters(content);
    EXPECT_EQ(okay(QStringLiteral("PrintWageReport")), Laser);
    const QByteArray firstLine = line("Context1", "Office Laser", "1");
    // Cutting off exactly the length of the first line leaves Context2 and those after it,
    // followed by the new record.
    EXPECT_EQ(printersFile(), content.mid(firstLine.size()) + line("PrintWageReport", "Office Laser", "1"));
    QList<PrinterContextRecord> records;
    ASSERT_TRUE(ReadPrinterContexts(path, records));
    EXPECT_EQ(records.size(), MaxPrinterContexts);
    EXPECT_EQ(t.dialogs.transcript().size(), 0);
}

TEST_F(PrinterDialogTest, ADeviceNameWithQuotesIsWrittenDoubledAndReadBackTheSame)
{
    // The name holds a quote, comma, quote sequence, which looks like the border between two
    // fields. With the quotes doubled it is stored as Room ""2"",""B"" Laser and still reads back
    // as one field.
    const QString odd = QStringLiteral("Room \"2\",\"B\" Laser");
    t.printing.printers = {Laser, odd};
    EXPECT_EQ(choose(QStringLiteral("PrintDeposit"), false, false,
                     [](frmSetPrinter& f) {
                         pickNextPrinter(f);
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              odd);
    EXPECT_EQ(printersFile(), line("PrintDeposit", "Room \"\"2\"\",\"\"B\"\" Laser", "1"));
    // With Laser current again, the odd name can be preselected only by reading it from the file.
    t.printing.setCurrentPrinter(Laser);
    EXPECT_EQ(choose(QStringLiteral("PrintDeposit"), false, false,
                     [odd](frmSetPrinter& f) {
                         EXPECT_EQ(f.cboPrinters->currentText(), odd);
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              odd);
}

TEST_F(PrinterDialogTest, AFileThatCannotBeReadBackIsReportedAndDeletedOnRecording)
{
    // The second record lacks its closing quote. The wanted one stands before it and is well
    // formed, yet recording has to read the whole file and so meets the damage.
    writePrinters(line("PrintDeposit", "Office Laser", "1") + QByteArray("\"PrintStockList\",\"Office Laser\r\n"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("Found a corruption"));
    // The printer is still returned, but this choice is lost along with the deleted file; only the
    // following Okay writes a record again.
    EXPECT_EQ(okay(QStringLiteral("PrintDeposit")), Laser);
    EXPECT_EQ(t.dialogs.lastText(),
              QStringLiteral("Found a corruption in the '") + path +
                  QStringLiteral("' file (keeps track of which printer was last used in each context).  Will "
                                 "presently delete the corrupted file."));
    EXPECT_FALSE(QFile::exists(path));
    // The next recording starts a new file.
    EXPECT_EQ(okay(QStringLiteral("PrintDeposit")), Laser);
    EXPECT_EQ(printersFile(), line("PrintDeposit", "Office Laser", "1"));
}

// A failure while writing must not cost the user the earlier records or the choice just made: the
// old file stays complete, and the chosen printer is returned after the message.
TEST_F(PrinterDialogTest, AFailingRewriteIsReportedAndLeavesTheOldFile)
{
    const QByteArray before = line("PrintDeposit", "Office Laser", "1");
    writePrinters(before);
    // The disk refuses every byte past the first: the new file cannot be written.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error that the program can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise a lowered hard
    // limit again.
    tiny.rlim_cur = 1;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    t.dialogs.answer(Answer::Ok, QStringLiteral("record your choice of printer"));
    const QString choice = okay(QStringLiteral("PrintStockList"));
    // The limit holds for the whole process, so it is put back, with the signal handler, before
    // the checks run.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(choice, Laser);
    EXPECT_TRUE(t.dialogs.lastText().contains(path));
    EXPECT_EQ(printersFile(), before);
}

// Setup acts on the printer just picked, without waiting for Okay. If the properties cannot be
// opened, a message says so and the dialog stays usable, so Okay still returns Labels.
TEST_F(PrinterDialogTest, SetupOpensTheCurrentPrintersPropertiesOrSaysItCannot)
{
    EXPECT_EQ(choose(QStringLiteral("PrintDeposit"), false, false,
                     [this](frmSetPrinter& f) {
                         pickNextPrinter(f);
                         QTest::mouseClick(f.cmdSetup, Qt::LeftButton);
                         EXPECT_EQ(t.printing.propertiesShown, QStringList{Labels});
                         t.printing.failToOpen = true;
                         t.dialogs.answer(Answer::Ok, QStringLiteral("OpenPrinter Failed!"));
                         QTest::mouseClick(f.cmdSetup, Qt::LeftButton);
                         EXPECT_EQ(t.dialogs.lastText(), QStringLiteral("OpenPrinter Failed!"));
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              Labels);
}

TEST_F(PrinterDialogTest, PrintToFileWritesAPdfThroughTheSameDrawingCallsAsAPrinter)
{
    // Takes the base Canvas, so the same calls run on a printer's document and on the PDF. The
    // single newPage makes two pages, which both halves of the test count.
    const auto draw = [](Canvas& canvas) {
        canvas.setFontName(QStringLiteral("Arial"));
        canvas.moveTo(1440, 1440);
        canvas.print(QStringLiteral("Deposit slip"));
        canvas.line(1440, 2000, 6000, 2000, 0);
        canvas.newPage();
        canvas.print(QStringLiteral("Page two"));
        canvas.endDoc();
    };
    EXPECT_EQ(okay(QStringLiteral("PrintJobListFromMap")), Laser);
    auto printer = t.printing.startDocument(t.printing.currentPrinterName(), QStringLiteral("Jobs"));
    ASSERT_TRUE(printer);
    draw(*printer);
    EXPECT_EQ(t.printing.last()->pageCount(), 2);
    ASSERT_TRUE(t.printing.last()->findText(QStringLiteral("Deposit slip")));

    EXPECT_EQ(choose(QStringLiteral("PrintJobListFromMap"), true, false,
                     [](frmSetPrinter& f) {
                         QTest::mouseClick(f.optToFile, Qt::LeftButton);
                         QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                     }),
              QStringLiteral("PrintToFile"));
    const QString pdfPath = t.root() + QStringLiteral("/jobs.pdf");
    {
        // An empty device name with a path selects the PDF output, and the canvas then gives
        // PrintToFile as its device name. GetPrinter has returned only that word, so opening the
        // file is left to its caller. The inner block destroys the canvas before the file is read.
        PrinterCanvas pdf(QString(), QStringLiteral("Jobs"), pdfPath);
        ASSERT_TRUE(pdf.isOpen());
        EXPECT_EQ(pdf.deviceName(), QStringLiteral("PrintToFile"));
        draw(pdf);
    }
    const QByteArray bytes = t.readFile(pdfPath);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after Page is part of the search so that the page tree's /Type /Pages entry is
    // not counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
}

} // namespace
} // namespace wf
