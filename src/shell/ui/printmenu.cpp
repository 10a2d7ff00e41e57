#include "shell/ui/printmenu.h"

#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/frmsetprinter.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace wf {

namespace {

constexpr int PrinterErrorNumber = 482;

QString formPrintFailureText(int number, const QString& description)
{
    return QStringLiteral("Windows returned a error message # ") + QString::number(number) + QStringLiteral(" (") +
           description + QStringLiteral(") in response to Wrenfield attempting to print this item.");
}

bool isAbort(const QString& choice)
{
    return EqualsNoCase(choice, QStringLiteral("Abort"));
}

// Prints the picture at the top left of one page, `width` twips wide (its own width
// when 0) and its own height, on the current printer, and ends the document. A
// printer that cannot be opened or finish the page is told.
bool printPictureOnCurrentPrinter(Station& station, const QImage& picture, double width, const QString& documentName)
{
    PrintService& printing = *station.env.printing;
    std::unique_ptr<Canvas> canvas = printing.startDocument(printing.currentPrinterName(), documentName);
    if (canvas) {
        const double ownWidth = picture.width() * double(TwipsPerPixel);
        const double ownHeight = picture.height() * double(TwipsPerPixel);
        canvas->picture(picture, 0, 0, width > 0 ? width : ownWidth, ownHeight);
        if (canvas->endDoc())
            return true;
    }
    station.env.dialogs->tell(formPrintFailureText(PrinterErrorNumber, QStringLiteral("Printer error")));
    return false;
}

} // namespace

bool IsWholeScreenCapture(const QImage& picture)
{
    return !picture.isNull() && picture.width() >= 1024 && picture.height() >= 768;
}

void PrintFormOrScreen(Station& station, Form* activeForm)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* held = clipboard->mimeData();
    const QImage picture = held && held->hasImage() ? clipboard->image() : QImage();

    if (IsWholeScreenCapture(picture)) {
        const QString choice =
            GetPrinter(station, QStringLiteral("PrintWholeScreen"), QStringLiteral("Print Entire Screen"), false, false);
        if (!isAbort(choice)) {
            // The screen is printed across the page turned sideways.
            PrintService& printing = *station.env.printing;
            std::unique_ptr<Canvas> canvas = printing.startDocument(
                printing.currentPrinterName(), QStringLiteral("Screen image"), QString(), PageSetup{true, 0, 0});
            bool printed = false;
            if (canvas) {
                canvas->picture(picture, 0, 0, canvas->pageWidth() - 600, picture.height() * double(TwipsPerPixel));
                printed = canvas->endDoc();
            }
            // A failed print ends here and leaves the capture on the clipboard.
            if (!printed) {
                station.env.dialogs->tell(formPrintFailureText(PrinterErrorNumber, QStringLiteral("Printer error")));
                return;
            }
        }
        clipboard->clear();
        return;
    }
    if (!activeForm)
        return;

    if (const auto* drawing = dynamic_cast<const PersistentDrawing*>(activeForm)) {
        const QImage image = drawing->persistentImage();
        clipboard->clear();
        clipboard->setImage(image);
        const QString choice = GetPrinter(station, QStringLiteral("PrintTextFromForm"),
                                          QStringLiteral("Print Form Text  (for whole screen, key PrntScrn first)"),
                                          false, false);
        if (!isAbort(choice))
            printPictureOnCurrentPrinter(station, image, 0, QStringLiteral("Form text"));
        return;
    }

    const QString choice = GetPrinter(station, QStringLiteral("PrintFormImage"),
                                      QStringLiteral("Print Form Image (for whole screen, key PrntScrn first)"),
                                      false, true);
    if (isAbort(choice))
        return;
    // The form prints its window contents as they stand on the screen.
    const QImage contents = activeForm->grab().toImage();
    printPictureOnCurrentPrinter(station, contents, 0, QStringLiteral("Form image"));
}

void InstallPrintMenu(MainWindow& main, Station& station)
{
    main.globalKeys().registerFunctionKey(KeyCodeP, CtrlMask,
                                          [&main, &station] {
                                              // The print runs once the key has been handled: its printer
                                              // dialog would otherwise take the focus from under the key,
                                              // which then travels on as the form's own.
                                              const QPointer<Form> form =
                                                  main.activeForm(QApplication::focusWidget());
                                              QTimer::singleShot(0, &main, [&station, form] {
                                                  PrintFormOrScreen(station, form.data());
                                              });
                                          });
}

} // namespace wf
