/*
 * Asks the user which printer a job goes to and how many copies, and keeps the answer for each
 * printing context. The free GetPrinter makes a dialog; its method fills the list, restores the
 * remembered choice and waits in ShowModal until a button handler sets PrinterChoice and hides the
 * form, then records the choice and unloads. PrintToFileOn and the enabled state of the copies box
 * are shared state that decides what Okay does. Printer, font and copies go to the print service,
 * where StartChosenPrinterDocument later reads the printer, so it has to run after the dialog.
 */
#include "shell/ui/frmsetprinter.h"

#include "core/errors.h"
#include "core/filelock.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shell/printercontext.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

namespace wf {

namespace {

// These two words travel in the same string as device names: GetPrinter returns them, and
// PrintToFile is also stored in the context file as if it were a printer. Changing its text would
// make choices already recorded unrecognisable.
const QString PrintToFile = QStringLiteral("PrintToFile");
const QString Abort = QStringLiteral("Abort");
const QColor LightGrey(192, 192, 192);

// The size goes in as a real number because the dialog's buttons use 8.25 points, which an integer
// size could not hold.
QFont sansSerif(double points, bool bold)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent)
{
}

void SpinButton::setArrowColour(const QColor& colour)
{
    arrowColour_ = colour;
    update();
}

// Each half holds one triangle, laid out in fractions of the half height h. In a 24 by 24 widget h
// is 12: the up arrow has its tip at y 3 and its base at y 9, the down arrow its base at y 15 and
// its tip at y 21. The frames are drawn one pixel short because drawRect's outline adds a pixel on
// the right and at the bottom.
void SpinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double w = width();
    const double h = height() / 2.0;
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(0, 0, width() - 1, int(h) - 1);
    painter.drawRect(0, int(h), width() - 1, height() - int(h) - 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrowColour_);
    painter.drawPolygon(QPolygonF({{w / 2, h * 0.25}, {w * 0.75, h * 0.75}, {w * 0.25, h * 0.75}}));
    painter.drawPolygon(QPolygonF({{w * 0.25, h * 1.25}, {w * 0.75, h * 1.25}, {w / 2, h * 1.75}}));
}

void SpinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press exactly on the middle line counts as the lower arrow. One press makes one step, and
    // holding the button does not repeat it.
    const bool upper = event->position().y() < height() / 2.0;
    const auto& handler = upper ? SpinUp : SpinDown;
    // Either handler may be left unset, and calling an empty std::function would throw.
    if (handler)
        handler();
}

frmSetPrinter::frmSetPrinter(Station& station, QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , station_(station)
    , print_(*station.env.printing)
{
    setObjectName(QStringLiteral("frmSetPrinter"));
    setCaption(QStringLiteral("Ready to Print . . ."));
    setTwipsGeometry(0, 0, 4920, 2085);
    setKeyPreview(true);

    lblResult = new QLabel(QStringLiteral("Send to printer:"), this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    placeTwips(lblResult, 180, 90, 3165, 195);

    cboPrinters = new QComboBox(this);
    cboPrinters->setObjectName(QStringLiteral("cboPrinters"));
    placeTwips(cboPrinters, 180, 315, 3345, 315);
    // The activated signal comes only from the user's own choice, so filling the list and setting
    // its index in GetPrinter do not run cboPrinters_Click.
    connect(cboPrinters, &QComboBox::activated, this, &frmSetPrinter::cboPrinters_Click);

    cmdSetup = new QPushButton(QStringLiteral("&Setup . . ."), this);
    cmdSetup->setObjectName(QStringLiteral("cmdSetup"));
    placeTwips(cmdSetup, 3645, 315, 1140, 315);
    connect(cmdSetup, &QPushButton::clicked, this, &frmSetPrinter::cmdSetup_Click);

    lblQuantity = new QLabel(QStringLiteral("Copies"), this);
    lblQuantity->setObjectName(QStringLiteral("lblQuantity"));
    lblQuantity->setAlignment(Qt::AlignCenter);
    placeTwips(lblQuantity, 3780, 765, 915, 195);

    txtQuantity = new QLineEdit(QStringLiteral("1"), this);
    txtQuantity->setObjectName(QStringLiteral("txtQuantity"));
    txtQuantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtQuantity->setFont(sansSerif(12, true));
    placeTwips(txtQuantity, 3780, 990, 600, 375);
    // The whole number is selected on entering the box, so typing replaces it; the
    // selection waits for the mouse click that brought the focus to be done with.
    on(txtQuantity).gotFocus = [this] { QTimer::singleShot(0, txtQuantity, [this] { txtQuantity->selectAll(); }); };

    SpinButton1 = new SpinButton(this);
    SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    placeTwips(SpinButton1, 4365, 990, 375, 375);
    SpinButton1->SpinUp = [this] { SpinButton1_SpinUp(); };
    SpinButton1->SpinDown = [this] { SpinButton1_SpinDown(); };

    optToFile = new QRadioButton(QStringLiteral("&Print to file . . ."), this);
    optToFile->setObjectName(QStringLiteral("optToFile"));
    // A radio button that is auto-exclusive cannot be switched off by clicking it again; this one
    // has to go both ways.
    optToFile->setAutoExclusive(false);
    // The option is an on/off switch: only ToggleToFileOption sets its mark, and it
    // never keeps the focus, which stays with Okay.
    optToFile->setFocusPolicy(Qt::NoFocus);
    placeTwips(optToFile, 180, 945, 1455, 240);
    optToFile->hide();
    connect(optToFile, &QRadioButton::clicked, this, [this] {
        // Qt has already flipped the mark when clicked arrives. It is put back to match the flag,
        // and the toggle then changes flag, mark and the dependent controls together.
        optToFile->setChecked(PrintToFileOn);
        ToggleToFileOption();
    });

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setFont(sansSerif(8.25, true));
    placeTwips(cmdCancel, 150, 1575, 2310, 375);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetPrinter::cmdCancel_Click);

    cmdOK = new QPushButton(QStringLiteral("Okay"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(sansSerif(8.25, true));
    placeTwips(cmdOK, 2475, 1575, 2310, 375);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetPrinter::cmdOK_Click);

    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        if (KeyCode == vk::Escape && Shift == 0) {
            KeyCode = 0;
            cmdCancel_Click();
        } else if (KeyCode == vk::Return && Shift == 0) {
            // Okay is the default button: Enter presses it, unless another button
            // has the focus, which Enter then presses.
            KeyCode = 0;
            if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
                button && button != cmdOK && button->parentWidget() == this)
                button->click();
            else
                cmdOK_Click();
        }
    };

    CenterForm(*this, nullptr, 0);
    PrinterContextPath = PrinterContextFilePath(station_);
}

QString frmSetPrinter::GetPrinter(const QString& CallStrng, const QString& TitlePrompt, bool OfferToFile,
                                  bool DisableQuantity)
{
    if (!TitlePrompt.isEmpty()) {
        setCaption(TitlePrompt);
        // A caller's longer caption widens the dialog, so that its title bar shows it whole.
        if (WidenToFit(*this, CaptionWidthNeeded(*this)))
            CenterForm(*this, nullptr, 0);
    }
    if (DisableQuantity) {
        txtQuantity->setText(QString::number(print_.currentCopies()));
        lockCopies(true);
    }
    optToFile->setVisible(OfferToFile);

    const QStringList printers = print_.printerNames();
    cboPrinters->clear();
    cboPrinters->addItems(printers);

    // This also puts the remembered copies into the box and decides whether the choice may be
    // recorded later, so it has to come before the dialog is shown.
    RememberedPrinter = GetRequestFromPrinterContextFile(CallStrng);
    const int listed = RememberedPrinter.isEmpty() ? -1 : cboPrinters->findText(RememberedPrinter, Qt::MatchFixedString);
    if (listed >= 0) {
        // The entry found without regard to case becomes current, so the box and the
        // current printer always name the same printer.
        RememberedPrinter = printers.at(listed);
        print_.setCurrentPrinter(RememberedPrinter);
    } else {
        // PrintToFileOn starts out false, so a single toggle switches it on. A remembered
        // PrintToFile is ignored when this job does not offer it; in both cases the list falls
        // back to the current printer.
        if (RememberedPrinter == PrintToFile && OfferToFile)
            ToggleToFileOption();
        RememberedPrinter = print_.currentPrinterName();
    }
    cboPrinters->setCurrentIndex(cboPrinters->findText(RememberedPrinter, Qt::MatchExactly));

    ShowModal();

    // A cancelled dialog leaves the context's earlier record alone. Recording reads the copies
    // box, so it has to happen before Unload.
    if (PrinterChoice != Abort)
        RecordToPrinterContextFile(CallStrng, PrinterChoice);
    const QString choice = PrinterChoice;
    Unload();
    return choice;
}

qint16 frmSetPrinter::PrinterIndex(const QString& PrinterName) const
{
    const qsizetype index = print_.printerNames().indexOf(PrinterName);
    return qint16(index < 0 ? 0 : index);
}

QString frmSetPrinter::GetRequestFromPrinterContextFile(const QString& ContextName)
{
    const PrinterContextLookup lookup = FindPrinterContext(PrinterContextPath, ContextName);
    // The stored text goes into the box unchecked; copiesInBox judges it when it is used.
    if (lookup.found)
        txtQuantity->setText(lookup.copies);
    // After a faulty read RecordToPrinterContextFile does nothing for the rest of this dialog, so
    // the file is not rewritten from a reading that failed.
    RecordingAllowed = !lookup.faulty;
    if (lookup.faulty)
        station_.env.dialogs->tell(PrinterContextReadFaultText(PrinterContextPath, lookup.fault), Icon::Information);
    return lookup.found ? lookup.printer : QString();
}

void frmSetPrinter::RecordToPrinterContextFile(const QString& ContextName, const QString& PrinterName)
{
    if (!RecordingAllowed)
        return;
    QList<PrinterContextRecord> records;
    // The file is read again just before writing, because the whole set of records is written back
    // with this one put in. If that reading fails, the user is told, the file is removed and this
    // choice goes unrecorded.
    if (!ReadPrinterContexts(PrinterContextPath, records)) {
        station_.env.dialogs->tell(PrinterContextCorruptionText(PrinterContextPath));
        QFile::remove(PrinterContextPath);
        return;
    }
    // Only a whole number is ever recorded: a box that holds anything else (it can be
    // edited before print-to-file locks it) is recorded as the one copy printed to file.
    const int copies = copiesInBox();
    const PrinterContextRecord choice{ContextName, PrinterName, QString::number(copies > 0 ? copies : 1)};
    try {
        // A failed write is reported and goes no further, so GetPrinter still returns the choice
        // and the job can go on.
        writeFileAtomically(PrinterContextPath, EncodePrinterContexts(WithPrinterContext(records, choice)));
    } catch (const FileError& error) {
        station_.env.dialogs->tell(QStringLiteral("Encountered error # '") + QString::number(error.number()) +
                                       QStringLiteral("' (") + error.description() +
                                       QStringLiteral(") while attempting to record your choice of printer in your '") +
                                       PrinterContextPath +
                                       QStringLiteral("' printer/context file.  The file is left as it was, so the "
                                                      "system will not recall this choice for this context."),
                                   Icon::Exclamation);
    }
}

// Flips the flag that cmdOK_Click reads and brings the controls into line with it: while printing
// to file, the printer list, the setup button and the copies are out of use.
void frmSetPrinter::ToggleToFileOption()
{
    PrintToFileOn = !PrintToFileOn;
    optToFile->setChecked(PrintToFileOn);
    cboPrinters->setEnabled(!PrintToFileOn);
    cmdSetup->setEnabled(!PrintToFileOn);
    lblResult->setVisible(!PrintToFileOn);
    lockCopies(PrintToFileOn);
}

// The box's enabled state doubles as the lock flag that cmdOK_Click tests. The arrows need their
// colour set by hand, since SpinButton paints them from its own colour and not from the palette.
void frmSetPrinter::lockCopies(bool locked)
{
    txtQuantity->setEnabled(!locked);
    SpinButton1->setEnabled(!locked);
    SpinButton1->setArrowColour(locked ? LightGrey : QColor(Qt::black));
    lblQuantity->setEnabled(!locked);
}

int frmSetPrinter::copiesInBox() const
{
    const QString text = txtQuantity->text();
    if (!IsWholeNumber(text))
        return 0;
    const double value = ConvertToNumber(text).value_or(0);
    // Zero is the one answer for unusable text, so callers need a single test: "12" gives 12,
    // while "0", "40000" and "abc" all give 0.
    if (value < 1 || value > 32767)
        return 0;
    return int(std::lround(value));
}

void frmSetPrinter::cmdOK_Click()
{
    if (PrintToFileOn) {
        PrinterChoice = PrintToFile;
    } else {
        int copies = copiesInBox();
        // Only a box the user can edit is worth complaining about. The dialog stays open with the
        // text selected, ready to be typed over. A locked box with unusable text takes the print
        // service's current copies below.
        if (txtQuantity->isEnabled() && copies == 0) {
            station_.env.dialogs->tell(
                QStringLiteral("Please enter the number of copies as a whole number, 1 or more."), Icon::Exclamation);
            txtQuantity->setFocus();
            txtQuantity->selectAll();
            return;
        }
        if (copies == 0)
            copies = print_.currentCopies();
        CanvasFont font;
        font.name = QStringLiteral("MS Sans Serif");
        font.size = 12;
        print_.setCurrentFont(font);
        print_.setCurrentCopies(copies);
        // With the copies locked the listed printer is applied once more here. Otherwise it is
        // already current, set by GetPrinter at the start or by cboPrinters_Click since.
        if (!txtQuantity->isEnabled()) {
            const QStringList printers = print_.printerNames();
            const int index = PrinterIndex(cboPrinters->currentText());
            // With no printers installed PrinterIndex still gives 0, which is not below the empty
            // list's size, so nothing is looked up.
            if (index < printers.size())
                print_.setCurrentPrinter(printers.at(index));
        }
        PrinterChoice = cboPrinters->currentText();
    }
    // The form is hidden and not unloaded, because GetPrinter still needs PrinterChoice and the
    // copies box once ShowModal returns. PrinterChoice must therefore be set before this line.
    Hide();
    DoEvents();
}

void frmSetPrinter::cmdCancel_Click()
{
    PrinterChoice = Abort;
    Hide();
    DoEvents();
}

void frmSetPrinter::cmdSetup_Click()
{
    if (!print_.showPrinterProperties(print_.currentPrinterName()))
        station_.env.dialogs->tell(QStringLiteral("OpenPrinter Failed!"));
}

void frmSetPrinter::cboPrinters_Click(int index)
{
    RememberedPrinter = cboPrinters->itemText(index);
    const QStringList printers = print_.printerNames();
    const int current = PrinterIndex(RememberedPrinter);
    // The choice takes effect at once, not on Okay, because cmdSetup_Click opens the properties of
    // whichever printer is current.
    if (current < printers.size())
        print_.setCurrentPrinter(printers.at(current));
    cmdOK->setFocus();
}

void frmSetPrinter::SpinButton1_SpinUp()
{
    if (!SpinButton1->isEnabled())
        return;
    const int copies = copiesInBox();
    // Steps from 1 to 32766 go up by one, so 5 becomes 6. At 32767, or with unusable text, where
    // copiesInBox gives 0, the box stays as it is.
    if (copies > 0 && copies < 32767)
        txtQuantity->setText(QString::number(copies + 1));
    DoEvents();
}

void frmSetPrinter::SpinButton1_SpinDown()
{
    if (!SpinButton1->isEnabled())
        return;
    const int copies = copiesInBox();
    // The count stops at 1, and unusable text is left for Okay to report.
    if (copies > 1)
        txtQuantity->setText(QString::number(copies - 1));
    DoEvents();
}

void frmSetPrinter::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // No close box: a window closed another way is a Cancel, and the call returns.
    if (UnloadMode == 0 && isVisible()) {
        Cancel = 1;
        cmdCancel_Click();
    }
}

QString GetPrinter(Station& station, const QString& CallStrng, const QString& TitlePrompt, bool OfferToFile,
                   bool DisableQuantity)
{
    // A new dialog for each call means the to-file switch and the recording permission start from
    // their defaults.
    auto* dialog = new frmSetPrinter(station);
    return dialog->GetPrinter(CallStrng, TitlePrompt, OfferToFile, DisableQuantity);
}

std::unique_ptr<Canvas> StartChosenPrinterDocument(Station& station, const QString& documentName)
{
    PrintService& printing = *station.env.printing;
    // The device comes from the print service and not from GetPrinter's result, so a caller has to
    // deal with "Abort" and "PrintToFile" before coming here.
    const QString device = printing.currentPrinterName();
    std::unique_ptr<Canvas> canvas = printing.startDocument(device, documentName);
    if (!canvas)
        station.env.dialogs->tell(QStringLiteral("Sorry, the printer \"") + device +
                                  QStringLiteral("\" could not be opened."));
    return canvas;
}

} // namespace wf
