/*
 * Turns the part label arrays into a quoted comma-separated file or into pages drawn on a canvas.
 * WritePartLabelFile runs the file branch in a fixed order: questions, the whole text built in
 * memory, one locked write, and last the memo of the chosen path, so a cancelled question leaves
 * the disk as it was. ReadRememberedLabelFile reads that memo on the next run to preset the save
 * box. Both outputs count labels from 1 but read the lists at label - 1. Costs are wrapped in two
 * extra digits, drawn in the file and taken from the label number on the page.
 */
#include "jobs/partlabels.h"

#include "core/fileio.h"
#include "core/aligned.h"
#include "core/asking.h"
#include "core/errors.h"
#include "core/filechooser.h"
#include "core/filelock.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cmath>

namespace wf {

namespace {

const QString LabelCrLf = QStringLiteral("\r\n");

// A draw handed in by the caller wins, which makes the digits repeatable; otherwise the global
// generator's number from 0 up to 1 is scaled by ten.
float drawDisguiseDigit(const DisguiseDraw& draw)
{
    if (draw)
        return draw();
    return float(std::fabs(QRandomGenerator::global()->generateDouble()) * 10.0);
}

// The last character of a single-precision number in the general format (up to
// seven significant digits).
QChar lastCharOfSingle(float value)
{
    // Seven digits hide the noise of widening to double: 0.1f prints as "0.1", not as
    // 0.10000000149. Trailing zeros are dropped, so 3.0 gives '3' and 3.5 gives '5'.
    const QString text = QString::number(double(value), 'g', 7);
    return text.isEmpty() ? QLatin1Char('0') : text.back();
}

QString lastCharOfWhole(int value)
{
    // Taking the last character leaves a minus sign out: -2 gives "2".
    return QString::number(value).right(1);
}

QString quotedLabelField(const QString& text)
{
    // The field 3" disc becomes "3"" disc" in the file, so a comma or quote in a field cannot
    // shift the columns after it.
    QString doubled = text;
    doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}


QString labelFileFailureText(const QString& path, const QString& detail)
{
    return QStringLiteral("The label file '") + path + QStringLiteral("' could not be written (") + detail +
           QStringLiteral(").  No label records were written.");
}

QString lblsLocPath(const Station& station)
{
    // Reading and rewriting the memo both go through this one path, so they cannot drift apart.
    return QDir(station.folders.LocalDataFolder).filePath(QStringLiteral("LblsLoc"));
}

} // namespace

QString ReadRememberedLabelFile(const Station& station)
{
    // A memo that cannot be opened gives an empty name, which WritePartLabelFile takes as nothing
    // remembered.
    QFile file(lblsLocPath(station));
    if (!openForReading(file))
        return QString();
    // Only the first line counts, and its line end must go before the quoted value is taken out.
    const QString firstLine = fromCp1252(file.readLine(4096)).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return RememberedName(firstLine);
}

namespace {

// Writes the label file anew (header first) or adds the records at its end, under
// the file's exclusive lock, so that two stations writing one label file on the
// server never lose each other's records or leave half a record. False with the
// reason in `failure` when it could not be written.
bool writeLabelFile(Station& station, const QString& path, bool append, const QByteArray& content,
                    QString& failure)
{
    try {
        // The section is taken inside the try, so a FileError thrown while taking it also ends as
        // false with a reason.
        ExclusiveWriteSection section(station, path);
        if (!append) {
            section.replaceWith(content);
            return true;
        }
        QFile file(section.path());
        // QFile buffers what it is given, so a full disk may show only at the flush; a short write
        // counts as a failure too.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(content) != content.size()
            || !file.flush()) {
            failure = file.errorString();
            return false;
        }
        return true;
    } catch (const FileError& error) {
        failure = error.description();
        return false;
    }
}

} // namespace

void WritePartLabelFile(Station& station, QObject* callingForm, qint16 count, const PartLabelArrays& labels,
                       const DisguiseDraw& draw)
{
    DialogHost& dialogs = *station.env.dialogs;
    const std::optional<QString> invoice = dialogs.inputBox(QStringLiteral("Enter the invoice number for this shipment?"));
    // A cancelled box and an empty answer are treated alike: no file is touched and no message is
    // shown.
    if (!invoice || invoice->isEmpty())
        return;

    const QString remembered = ReadRememberedLabelFile(station);
    const QString filter = FileBoxFilter(QStringLiteral("Text Files (*.txt)|*.txt|Any files (*.*)|*.*"));
    QString chosen;
    bool append = false;
    // Only choice 3, another file name, goes round again. The remembered name does not change
    // meanwhile, so the box opens with the same offer each time.
    for (;;) {
        QString folder;
        QString offered;
        if (remembered.isEmpty()) {
            folder = station.folders.InstallFolder;
            offered = QStringLiteral("Labels.Txt");
        } else {
            folder = GetFolderBeforeLastBackslash(remembered);
            offered = remembered;
        }
        const std::optional<QString> name = dialogs.saveFileName(QString(), folder, offered, filter);
        if (!name || name->isEmpty())
            return;
        chosen = *name;
        // A new name needs no question and is written with the header.
        if (!QFileInfo::exists(chosen)) {
            append = false;
            break;
        }
        const qint16 choice = AskMultipleChoice(
            dialogs,
            QStringLiteral("The file '") + chosen +
                QStringLiteral("' already exists.  Do you wish to:|&Replace the existing file;|&Add the current "
                               "labels to that file; or|&Select a different FileName"),
            callingForm);
        if (choice == 1 || choice == 2) {
            append = choice == 2;
            break;
        }
        // Any answer outside 1 to 3 abandons the run before anything is written.
        if (choice != 3)
            return;
    }

    QString text;
    // Records added to an existing file get no second header, since it would stand among them as a
    // record.
    if (!append)
        text = LabelFileHeader() + LabelCrLf;
    // Each record carries its own line end, so the next append starts on a fresh line. A count of
    // 0 leaves just the header, or adds nothing when appending.
    for (int i = 1; i <= count; ++i)
        text += LabelFileRecord(labels, i, *invoice, draw) + LabelCrLf;
    QString failure;
    if (!writeLabelFile(station, chosen, append, toCp1252(text), failure)) {
        dialogs.tell(labelFileFailureText(chosen, failure));
        return;
    }
    // The memo is written only once the labels are in place, so it never names a file whose write
    // failed. Its own failure gets a separate message, because the labels are already written by
    // then.
    try {
        replaceFileAtomically(station, lblsLocPath(station), toCp1252(LocationLine(chosen) + LabelCrLf));
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("The labels were written to '") + chosen +
                     QStringLiteral("', but the memo of that place '") + lblsLocPath(station) +
                     QStringLiteral("' could not be written (") + error.description() + QStringLiteral(")."));
        return;
    }
    dialogs.tell(QStringLiteral("Wrote -") + QString::number(count) + QStringLiteral("- Label Records to '") + chosen +
                 QStringLiteral("'."));
}

QString DisguiseCost(double value, const DisguiseDraw& draw)
{
    // One draw feeds both digits. With r = 8 the value 20 becomes ".820.003.": '8' from r,
    // "20.00", then '3' from 8 - 5.
    const float r = drawDisguiseDigit(draw);
    return QLatin1Char('.') + lastCharOfSingle(r) + TrimBlanks(FormatNumber(value, QStringLiteral("###,##0.00"))) +
           lastCharOfSingle(r - 5.0f) + QLatin1Char('.');
}

QString DisguiseCost(const QString& value, const DisguiseDraw& draw)
{
    return DisguiseCost(ParseNumberWithCommas(value), draw);
}

QString LabelCostCode(int label, double totalCost)
{
    // The digits hang on the label number alone, so printing the same list again gives the same
    // codes. Below 5 the difference is negative and its sign is dropped: label 1 ends in '4' (from
    // -4), label 11 in '6'.
    return QLatin1Char('.') + lastCharOfWhole(label) +
           TrimBlanks(FormatNumber(totalCost, QStringLiteral("###,##0.00"))) + lastCharOfWhole(label - 5) +
           QLatin1Char('.');
}

QString LabelFileHeader()
{
    // The names must stay in the order of the fields in LabelFileRecord, as nothing else ties a
    // column to its name.
    return QStringLiteral("InvoiceNumber, Supplier, PurchaseDate, OemNmbr, IndNmbr, JsNmbr, ApplctnMake, "
                          "ApplctnType, ItemDescription, QtyPerStndrdTruck, QtyStoreRoom, NominalCost, ShippingCost, "
                          "TotalCost, PriceNormal, PriceDiscount, DisguisedNominalCost, DisguisedShippingCost, "
                          "DisguisedTotalCost, DisguisedPriceNormal, DisguisedPriceDiscount");
}

QString LabelFileRecord(const PartLabelArrays& labels, int label, const QString& invoiceNumber,
                        const DisguiseDraw& draw)
{
    // Every list read below must hold at least `label` entries; at() does not extend a short one.
    const int k = label - 1;
    const double nominal = labels.NominalCost.at(k);
    const double total = labels.TotalCost.at(k);
    // Shipping is not stored but derived: a total of 12.50 over a nominal 10.00 gives 2.50.
    const double shipping = total - nominal;
    // Each DisguiseCost call makes its own draw, so a record uses five, taken in the order
    // nominal, shipping, total, normal price, discount price. A caller with a fixed sequence of
    // draws depends on that order.
    const QStringList fields = {
        invoiceNumber,
        TrimBlanks(labels.Supplier.at(k)),
        TrimBlanks(labels.PurchaseDate.at(k)),
        TrimBlanks(labels.OemNmbr.at(k)),
        TrimBlanks(labels.IndNmbr.at(k)),
        TrimBlanks(labels.JsNmbr.at(k)),
        TrimBlanks(labels.ApplctnMake.at(k)),
        TrimBlanks(labels.ApplctnType.at(k)),
        TrimBlanks(labels.ItemDescription.at(k)),
        TrimBlanks(labels.QtyPerStndrdTruck.at(k)),
        TrimBlanks(labels.QtyStoreRoom.at(k)),
        FormatNumber(nominal, QStringLiteral("##,##0.00")),
        FormatNumber(shipping, QStringLiteral("##0.00")),
        FormatNumber(total, QStringLiteral("##,##0.00")),
        TrimBlanks(labels.PriceNormal.at(k)),
        TrimBlanks(labels.PriceDiscount.at(k)),
        DisguiseCost(nominal, draw),
        DisguiseCost(shipping, draw),
        DisguiseCost(total, draw),
        DisguiseCost(labels.PriceNormal.at(k), draw),
        DisguiseCost(labels.PriceDiscount.at(k), draw),
    };
    QStringList quoted;
    // Every field is quoted, numbers included, because a formatted amount such as 1,234.50 holds a
    // comma itself.
    for (const QString& field : fields)
        quoted.append(quotedLabelField(field));
    return quoted.join(QLatin1Char(','));
}

void DrawPartLabels(Canvas& canvas, const PartLabelArrays& labels, qint16 count)
{
    // The font is set once, before the first label, and serves all pages.
    canvas.setFontName(QStringLiteral("MS Sans Serif"));
    canvas.setFontSize(8);
    const QString left;
    const QString right = QStringLiteral("r");
    for (int i = 1; i <= count; ++i) {
        const int k = i - 1;
        // Each label is a page; the last one's page is ended by the end of the
        // document, so no blank label follows it.
        if (i > 1)
            canvas.newPage();
        // The texts come in four groups, and the last call of each group, the one at 4700, is the
        // only one that passes true.
        PrintAligned(canvas, labels.OemNmbr.at(k), 0, left, false);
        PrintAligned(canvas, labels.IndNmbr.at(k), 2500, left, false);
        PrintAligned(canvas, labels.JsNmbr.at(k), 4700, right, true);

        PrintAligned(canvas, labels.ItemDescription.at(k), 0, left, false);
        PrintAligned(canvas, labels.ApplctnMake.at(k) + QStringLiteral("  ") + labels.ApplctnType.at(k), 4700, right,
                     true);

        PrintAligned(canvas,
                     QStringLiteral("Rec'd ") + labels.PurchaseDate.at(k) + QStringLiteral(" from ") +
                         labels.Supplier.at(k),
                     0, left, false);
        const double total = labels.TotalCost.at(k);
        // A total of zero or less prints dashes instead of a code, so an unknown cost is not shown
        // as an amount.
        PrintAligned(canvas, total > 0 ? LabelCostCode(i, total) : QStringLiteral("-------"), 4700, right, true);

        PrintAligned(canvas,
                     labels.QtyPerStndrdTruck.at(k) + QStringLiteral(" per truck, ") + labels.QtyStoreRoom.at(k) +
                         QStringLiteral(" min storage"),
                     0, left, false);
        const QString price = labels.PriceNormal.at(k);
        // A price that does not convert to a number is drawn as it was entered instead of being
        // lost.
        const std::optional<double> priceValue = ConvertToNumber(price);
        const QString priceText = priceValue ? FormatNumber(*priceValue, QStringLiteral("Currency")) : price;
        PrintAligned(canvas,
                     priceText + QStringLiteral(" (") + TrimBlanks(labels.PriceDiscount.at(k)) + QStringLiteral(")"),
                     4700, right, true);
    }
}

} // namespace wf
