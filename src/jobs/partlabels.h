#pragma once

#include "shell/partlabels.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QObject;

namespace wf {

class Canvas;
class Station;

// Part labels: one sticker per part unit on continuous label stock, or the same data
// as records of a comma-separated text file for other programs. The cost appears on
// a label and in the file's last five columns only in a disguised form that customers
// at the counter do not read at a glance; it hides nothing from anyone who looks.

// The fourteen lists of labels (PartLabelArrays) are in shell/partlabels.h, where the
// inventory, a floor below, fills them too.

// The draw a disguise takes its two digits from: a number from 0 up to 10 (single
// precision). Empty: a fresh random draw at every call.
using DisguiseDraw = std::function<float()>;

// "." + the last character of r + the amount ("###,##0.00", trimmed) + the last
// character of r - 5 + ".": with r = 3.5 the value 1234.5 gives ".51,234.505.". A
// text is read as the number it begins with (thousands separators accepted), 0 when
// it begins with none.
QString DisguiseCost(double value, const DisguiseDraw& draw = {});
QString DisguiseCost(const QString& value, const DisguiseDraw& draw = {});

// The printed cost code of label i (from 1): the two digits are the last of i and of
// i - 5: label 3 at 12.5 reads ".312.502.".
QString LabelCostCode(int label, double totalCost);

// The label file's first line (21 column names, without its CR LF) and the record of
// label i (from 1) with the shipment's invoice number: 21 quoted fields separated by
// commas, a quote inside a field doubled.
QString LabelFileHeader();
QString LabelFileRecord(const PartLabelArrays& labels, int label, const QString& invoiceNumber,
                        const DisguiseDraw& draw = {});

// The page of one label on Avery # 4013 continuous stock.
constexpr double LabelPageWidth = 6000;
constexpr double LabelPageHeight = 1600;

// Draws labels 1 to count on the canvas, each on a page of its own.
void DrawPartLabels(Canvas& canvas, const PartLabelArrays& labels, qint16 count);

// The label file last written, as the station's LblsLoc remembers it (the first
// quoted value of its first line): empty when the memo is missing or unreadable.
QString ReadRememberedLabelFile(const Station& station);

// The file branch: asks the shipment's invoice number (an empty answer writes
// nothing), offers the save box at the file remembered in the station's LblsLoc (or
// "Labels.Txt" in the install folder), asks whether to replace or add to a file that
// exists, writes the header (unless adding) and one record per label, rewrites
// LblsLoc and tells how many records were written. A file that cannot be written is
// told with its name. The questions belong to callingForm.
void WritePartLabelFile(Station& station, QObject* callingForm, qint16 count, const PartLabelArrays& labels,
                        const DisguiseDraw& draw = {});

} // namespace wf
