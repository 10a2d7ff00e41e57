/*
 * Presses Ctrl-P in forms of a real main window and checks which of three prints comes out: a
 * screen capture held by the clipboard, a form's persistent drawing, or the form's window
 * contents. Each test fills or clears the clipboard, queues answers for the printer dialog,
 * presses the key through the fixture and then reads the recorded document, the dialog's caption
 * and the clipboard. The answers must be queued before the key is pressed, because a timer gives
 * them while the events of the key press are being processed. The clipboard outlives a test, so
 * the fixture clears it on both sides.
 */
#include "platform/ui/form.h"
#include "shell/printer_answers.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/globalkeys_ui.h"
#include "shell/ui/printmenu.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf {
namespace {

using test::DrawnItem;
using test::PrinterAnswers;
using test::RecordedDocument;
using test::TestStation;

// A screen form that hands its keys to the dispatcher first, as every screen form
// does, with a red band that shows whether its contents reach the page.
class PrintableScreen : public Form {
public:
    explicit PrintableScreen(const QString& name)
    {
        setObjectName(name);
        band = new QLabel(QStringLiteral("Ledger"), this);
        // The band covers y 0 to 59 and the text box below ends at y 123, so pixel (150, 30) is
        // red and pixel (150, 150) lies under both. The window contents test samples these two
        // points and depends on the figures.
        band->setGeometry(0, 0, 300, 60);
        // A label leaves its background unpainted by default, and the red of the palette would
        // then not show.
        band->setAutoFillBackground(true);
        QPalette red = band->palette();
        red.setColor(QPalette::Window, Qt::red);
        band->setPalette(red);
        edit = new QLineEdit(this);
        edit->setGeometry(10, 100, 200, 24);
        formEvents().keyDown = [this](int& KeyCode, int Shift) { HandleGlobalKeys(this, KeyCode, Shift); };
        // Key preview lets the form's own handler see a key that is pressed in the text box, which
        // is where the tests press Ctrl-P.
        setKeyPreview(true);
    }
    QLabel* band;
    QLineEdit* edit;
};

// A form that keeps what it draws in a persistent image.
class DrawingScreen : public PrintableScreen, public PersistentDrawing {
public:
    DrawingScreen() : PrintableScreen(QStringLiteral("frmDrawing"))
    {
        // The size differs from the 320 by 240 pixels given to the form, so a print of the window
        // contents could not pass for the drawing.
        drawing = QImage(400, 250, QImage::Format_RGB32);
        drawing.fill(Qt::blue);
    }
    QImage persistentImage() const override { return drawing; }
    QImage drawing;
};

QImage filledImage(int width, int height, Qt::GlobalColor colour)
{
    // A new QImage has undefined pixels until it is filled.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Gives the size of the picture on the clipboard. Without a picture, or with no data at all, the
// result is the invalid QSize(), so a cleared clipboard compares equal to QSize().
QSize clipboardPictureSize()
{
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    return held && held->hasImage() ? QGuiApplication::clipboard()->image().size() : QSize();
}

// The main window with Ctrl-P installed as the program installs it, and screen forms
// in its work area; Ctrl-P is pressed in a form's text box.
class CtrlPTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // The main window is the active one, so that its forms' boxes take the focus.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        InstallPrintMenu(*main, ts.station());
        // A picture left from before the test could be taken for a screen capture and change which
        // print is chosen.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        main.reset();
        // Objects handed to deleteLater() go only when their event is delivered. Sending those
        // events here ends them while the station still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Adds the form to the work area on its first use only: addSubWindow makes a subwindow its
    // parent, and a later call finds that parent and leaves the geometry alone. A failed focus
    // check ends this helper but not the test that called it.
    void pressCtrlPIn(PrintableScreen* form)
    {
        if (!form->parentWidget()) {
            main->mdiArea()->addSubWindow(form);
            // At 15 twips to a pixel this is 4800 by 3600 twips, or 320 by 240 pixels.
            form->setTwipsGeometry(0, 0, 320 * 15, 240 * 15);
        }
        form->Show();
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        form->edit->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), form->edit);
        QTest::keyClick(form->edit, Qt::Key_P, Qt::ControlModifier);
        // The print starts once the key has been handled.
        QApplication::processEvents();
    }
    QList<DrawnItem> pictures(const RecordedDocument& doc) const
    {
        QList<DrawnItem> out;
        for (const DrawnItem& item : doc.items)
            if (item.kind == DrawnItem::Picture)
                out << item;
        return out;
    }

    // Declared before the main window, which is built on its environment, so that it is destroyed
    // after it.
    TestStation ts;
    std::unique_ptr<frmMDIMenu> main;
};

TEST_F(CtrlPTest, AWholeScreenCaptureIsPrintedSidewaysAcrossThePageAndTheClipboardCleared)
{
    auto* form = new PrintableScreen(QStringLiteral("frmSomeScreen"));
    for (PrinterAnswers::Choice choice : {PrinterAnswers::Okay, PrinterAnswers::Cancel}) {
        SCOPED_TRACE(choice == PrinterAnswers::Okay ? "printed" : "cancelled");
        // The station keeps its documents from one round to the next, so each round counts from
        // what was there before.
        const qsizetype before = ts.printing.documents().size();
        QGuiApplication::clipboard()->setImage(filledImage(1024, 768, Qt::green));
        PrinterAnswers printer({choice});
        pressCtrlPIn(form);
        EXPECT_EQ(printer.pending(), 0);
        EXPECT_EQ(printer.captions, QStringList{QStringLiteral("Print Entire Screen")});
        EXPECT_EQ(printer.copiesLocked, QList<bool>{false});
        // The capture is cleared on Cancel as well as after a print.
        EXPECT_EQ(clipboardPictureSize(), QSize());
        if (choice == PrinterAnswers::Cancel) {
            EXPECT_EQ(ts.printing.documents().size(), before);
            continue;
        }
        ASSERT_EQ(ts.printing.documents().size(), before + 1);
        const RecordedDocument& doc = *ts.printing.last();
        EXPECT_TRUE(doc.page.landscape);
        EXPECT_TRUE(doc.ended);
        const QList<DrawnItem> drawn = pictures(doc);
        ASSERT_EQ(drawn.size(), 1);
        EXPECT_EQ(drawn[0].image.size(), QSize(1024, 768));
        EXPECT_EQ(QPointF(drawn[0].x, drawn[0].y), QPointF(0, 0));
        // The sideways page is 14400 twips wide: the picture takes all but 600 of
        // them, at its own height of 768 pixels.
        EXPECT_EQ(drawn[0].x2, 14400 - 600);
        // The picture is not scaled evenly: its 1024 pixels would be 15360 twips wide and are
        // squeezed to 13800, while the height stays at 11520.
        EXPECT_EQ(drawn[0].y2, 768 * 15);
    }
}

TEST_F(CtrlPTest, AFormWithAPersistentDrawingPrintsItAndLeavesItOnTheClipboard)
{
    // A smaller picture is no screen capture: the form's drawing takes its place.
    auto* form = new DrawingScreen;
    // One pixel short of the width that the test above prints as a capture.
    QGuiApplication::clipboard()->setImage(filledImage(1023, 768, Qt::green));
    PrinterAnswers printer({PrinterAnswers::Okay});
    pressCtrlPIn(form);
    EXPECT_EQ(printer.pending(), 0);
    EXPECT_EQ(printer.captions, QStringList{QStringLiteral("Print Form Text  (for whole screen, key PrntScrn first)")});
    EXPECT_EQ(printer.copiesLocked, QList<bool>{false});
    ASSERT_EQ(ts.printing.documents().size(), 1);
    const RecordedDocument& doc = *ts.printing.last();
    EXPECT_FALSE(doc.page.landscape);
    const QList<DrawnItem> drawn = pictures(doc);
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_EQ(drawn[0].image, form->drawing);
    EXPECT_EQ(QRectF(QPointF(drawn[0].x, drawn[0].y), QPointF(drawn[0].x2, drawn[0].y2)),
              QRectF(0, 0, 400 * 15, 250 * 15));
    // The drawing has replaced the green picture, whereas a print of the window contents leaves
    // the clipboard alone.
    EXPECT_EQ(QGuiApplication::clipboard()->image(), form->drawing);
}

TEST_F(CtrlPTest, AnyOtherFormPrintsItsWindowContentsWithTheCopiesLocked)
{
    // The last two cases each miss the capture size of 1024 by 768 on one side only: 1023 by 800
    // is too narrow and 1280 by 767 too low. Both sides must therefore be large enough.
    const struct {
        const char* held;  // what the clipboard holds before Ctrl-P
        bool text;
        QSize picture;
    } cases[] = {
        {"nothing", false, QSize()},
        {"a text", true, QSize()},
        {"a picture narrower than the screen", false, QSize(1023, 800)},
        {"a picture lower than the screen", false, QSize(1280, 767)},
    };
    auto* form = new PrintableScreen(QStringLiteral("frmLedger"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        QGuiApplication::clipboard()->clear();
        if (c.text)
            QGuiApplication::clipboard()->setText(QStringLiteral("some words"));
        if (c.picture.isValid())
            QGuiApplication::clipboard()->setImage(filledImage(c.picture.width(), c.picture.height(), Qt::green));
        const qsizetype before = ts.printing.documents().size();
        PrinterAnswers printer({PrinterAnswers::Okay});
        pressCtrlPIn(form);
        EXPECT_EQ(printer.pending(), 0);
        EXPECT_EQ(printer.captions,
                  QStringList{QStringLiteral("Print Form Image (for whole screen, key PrntScrn first)")});
        EXPECT_EQ(printer.copiesLocked, QList<bool>{true});
        ASSERT_EQ(ts.printing.documents().size(), before + 1);
        const QList<DrawnItem> drawn = pictures(*ts.printing.last());
        ASSERT_EQ(drawn.size(), 1);
        // The page holds the form as it stands: its size, its red band, its box.
        const QImage& page = drawn[0].image;
        // The pixels are read only once the size is known to match the form.
        ASSERT_EQ(page.size(), form->size());
        EXPECT_GT(page.height(), 120);
        EXPECT_EQ(QColor(page.pixel(150, 30)), QColor(Qt::red));
        EXPECT_NE(QColor(page.pixel(150, 150)), QColor(Qt::red));
        // Only the width is compared, at 15 twips to a pixel, so it does not matter where on the
        // page the picture starts.
        EXPECT_EQ(drawn[0].x2 - drawn[0].x, form->width() * 15);
        // The clipboard is left as it was.
        EXPECT_EQ(clipboardPictureSize(), c.picture.isValid() ? c.picture : QSize());
        if (c.text)
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("some words"));
    }
    // Cancel prints nothing.
    const qsizetype before = ts.printing.documents().size();
    // The helpers of the loop are gone by now, so this is the only one watching for dialogs.
    PrinterAnswers cancel({PrinterAnswers::Cancel});
    pressCtrlPIn(form);
    EXPECT_EQ(cancel.pending(), 0);
    EXPECT_EQ(ts.printing.documents().size(), before);
}

TEST_F(CtrlPTest, APrinterThatFailsIsToldForEachKind)
{
    ts.printing.failToOpen = true;
    const QString failure = QStringLiteral("Windows returned a error message # 482 (Printer error) in response to "
                                           "Wrenfield attempting to print this item.");
    auto* plain = new PrintableScreen(QStringLiteral("frmLedger"));
    auto* drawing = new DrawingScreen;
    const QImage screen = filledImage(1024, 768, Qt::green);

    QGuiApplication::clipboard()->setImage(screen);
    // One failure box is queued for each of the three presses. Both queues must be empty at the
    // end, so each press has to show its printer dialog and then its message.
    ts.dialogs.answer(Answer::Ok, failure).answer(Answer::Ok, failure).answer(Answer::Ok, failure);
    PrinterAnswers printer({PrinterAnswers::Okay, PrinterAnswers::Okay, PrinterAnswers::Okay});
    pressCtrlPIn(plain);
    // The capture stays on the clipboard for another try.
    EXPECT_EQ(clipboardPictureSize(), screen.size());
    // With the capture still there, the next two presses would print it again and never reach the
    // drawing or the window contents.
    QGuiApplication::clipboard()->clear();
    pressCtrlPIn(drawing);
    pressCtrlPIn(plain);
    EXPECT_EQ(printer.pending(), 0);
    EXPECT_EQ(ts.dialogs.pending(), 0);
    EXPECT_EQ(printer.captions.size(), 3);
    EXPECT_TRUE(ts.printing.documents().isEmpty());
}

} // namespace
} // namespace wf
