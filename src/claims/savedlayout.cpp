#include "claims/savedlayout.h"

#include "core/filelock.h"
#include "core/text.h"
#include "core/numbers.h"
#include "platform/cp1252.h"

#include <cmath>

namespace wf {

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QString LineBreakMark = QStringLiteral("][");

// A text as one line of the file. Plain and parts boxes hold no line breaks; one that
// came in anyway is written as a blank, so that it cannot shift the lines after it.
QString asOneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

class LayoutLines {
public:
    explicit LayoutLines(const QByteArray& bytes)
    {
        // Lines end at CR LF, and at a CR or LF alone, so no line holds a break.
        QString text = fromCp1252(bytes);
        text.replace(LineEnd, QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (!bytes.isEmpty())
            lines_ = text.split(QLatin1Char('\n'));
    }
    qsizetype left() const { return lines_.size() - at_; }
    int lineNumber() const { return int(at_) + 1; }
    const QString& next() { return lines_[at_++]; }

private:
    QStringList lines_;
    qsizetype at_ = 0;
};

// The count of a header line: its second blank-separated item (what follows it is not
// read), a whole number of lines that the file still holds.
std::optional<qsizetype> countOf(const QString& header, qsizetype linesLeft)
{
    const QString count = GetNthWord(header, 2);
    bool ok = false;
    const qlonglong n = count.toLongLong(&ok);
    if (!ok || n < 0 || n > linesLeft)
        return std::nullopt;
    return qsizetype(n);
}

} // namespace

QString SavedLayoutFileName(const QString& invoiceText, const QString& formTypeName)
{
    return QStringLiteral("Inv") + invoiceText + QLatin1Char('.') + formTypeName.left(3);
}

QByteArray WriteSavedLayout(const SavedLayout& layout)
{
    QString out;
    const auto header = [&out](const char* name, qsizetype count) {
        out += QLatin1String(name) + QLatin1Char(' ') + QString::number(count) + LineEnd;
    };
    header("TextBoxes-Plain", layout.plainBoxes.size());
    for (const QString& text : layout.plainBoxes)
        out += asOneLine(text) + LineEnd;
    header("TextBoxes-MultiLine", layout.multiBoxes.size());
    for (QString text : layout.multiBoxes) {
        text.replace(LineEnd, LineBreakMark);
        // A lone CR or LF is a line break too.
        text.replace(QLatin1Char('\r'), LineBreakMark);
        text.replace(QLatin1Char('\n'), LineBreakMark);
        out += text + LineEnd;
    }
    header("TextBoxes-Parts", qsizetype(layout.partsBoxes.size()));
    for (const QString& text : layout.partsBoxes)
        out += asOneLine(text) + LineEnd;
    header("CheckBoxes", qsizetype(layout.checkBoxes.size()));
    for (int state : layout.checkBoxes)
        out += QLatin1Char(' ') + QString::number(state) + QLatin1Char(' ') + LineEnd;
    return toCp1252(out);
}

void SaveLayoutFile(Station& station, const QString& path, const SavedLayout& layout)
{
    const ExclusiveWriteSection section(station, path);
    section.replaceWith(WriteSavedLayout(layout));
}

SavedLayoutRead ReadSavedLayout(const QByteArray& bytes)
{
    SavedLayoutRead read;
    LayoutLines lines(bytes);
    const auto section = [&](const auto& take) {
        if (read.defect)
            return;
        if (lines.left() == 0) {
            read.defect = true;
            read.defectLine = lines.lineNumber();
            return;
        }
        const int headerLine = lines.lineNumber();
        const QString& header = lines.next();
        const std::optional<qsizetype> count = countOf(header, lines.left());
        if (!count) {
            read.defect = true;
            read.defectLine = headerLine;
            return;
        }
        for (qsizetype i = 0; i < *count && !read.defect; ++i) {
            const int lineNumber = lines.lineNumber();
            if (!take(lines.next())) {
                read.defect = true;
                read.defectLine = lineNumber;
            }
        }
    };
    section([&](const QString& line) {
        read.layout.plainBoxes << line;
        return true;
    });
    section([&](const QString& line) {
        read.layout.multiBoxes << QString(line).replace(LineBreakMark, LineEnd);
        return true;
    });
    section([&](const QString& line) {
        read.layout.partsBoxes << line;
        return true;
    });
    section([&](const QString& line) {
        // The state as a number, blanks around it allowed, rounded halves to even.
        const std::optional<double> value = ConvertToNumber(line);
        if (!value)
            return false;
        const double state = std::nearbyint(*value);
        if (state != 0 && state != 1 && state != 2)
            return false;
        read.layout.checkBoxes.push_back(int(state));
        return true;
    });
    return read;
}

} // namespace wf
