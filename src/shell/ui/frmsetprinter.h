#pragma once

#include "platform/ui/form.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wf {

class Canvas;

class PrintService;
class Station;

// Two arrows, up above down, that raise and lower a number beside them. Disabled,
// they do nothing; their colour is set apart from the enabled state, as the dialog
// greys them out when it locks the copies.
class SpinButton : public QWidget {
public:
    explicit SpinButton(QWidget* parent = nullptr);
    std::function<void()> SpinUp;
    std::function<void()> SpinDown;
    QColor arrowColour() const { return arrowColour_; }
    void setArrowColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor arrowColour_ = Qt::black;
};

// "Ready to Print . . .": the printer choice every printing job makes first. It
// lists the installed printers, preselects the one last used for the job's printing
// context, takes the copies, optionally offers printing to a file and opens the
// printer's own properties dialog. Okay makes the choice the current printer and
// remembers it for the context in the station's "printers" file.
class frmSetPrinter : public Form {
    Q_OBJECT
public:
    explicit frmSetPrinter(Station& station, QWidget* parent = nullptr);

    // Shows the dialog modally and unloads it: the chosen device name, "PrintToFile"
    // (only when offered) or "Abort" (print nothing).
    QString GetPrinter(const QString& CallStrng, const QString& TitlePrompt, bool OfferToFile,
                       bool DisableQuantity);
    // Index of the first installed printer named exactly so; 0 when none is.
    qint16 PrinterIndex(const QString& PrinterName) const;
    // The device name remembered for the context (empty when none); puts the
    // remembered copies into the copies box.
    QString GetRequestFromPrinterContextFile(const QString& ContextName);
    // Remembers the device name and the copies box's number for the context.
    void RecordToPrinterContextFile(const QString& ContextName, const QString& PrinterName);
    void ToggleToFileOption();

    QLabel* lblResult;
    QComboBox* cboPrinters;
    QPushButton* cmdSetup;
    QLabel* lblQuantity;
    QLineEdit* txtQuantity;
    SpinButton* SpinButton1;
    QRadioButton* optToFile;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    QString PrinterContextPath;
    QString RememberedPrinter;
    QString PrinterChoice = QStringLiteral("Abort");
    bool PrintToFileOn = false;
    bool RecordingAllowed = true;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSetup_Click();
    void cboPrinters_Click(int index);
    void SpinButton1_SpinUp();
    void SpinButton1_SpinDown();
    void lockCopies(bool locked);
    // The copies box as a whole number of at least 1, or 0 when it holds anything else.
    int copiesInBox() const;

    Station& station_;
    PrintService& print_;
};

// Makes a fresh dialog and asks it: what every printing job calls first.
QString GetPrinter(Station& station, const QString& CallStrng, const QString& TitlePrompt = QString(),
                   bool OfferToFile = false, bool DisableQuantity = false);

// Starts a document on the printer GetPrinter chose. When it cannot be started the user is
// told ("Sorry, the printer "..." could not be opened.") and the result is null.
std::unique_ptr<Canvas> StartChosenPrinterDocument(Station& station, const QString& documentName);

} // namespace wf
