/*
 * Turns the bytes of an invoice layout file into page, logo and box values, and from those into
 * the few facts wanted at start-up. The parser first gathers the lines, then cuts each one it uses
 * with splitValues and converts the pieces through a ValueReader. What a line gets wrong is
 * collected as text in the layout's problems and parsing goes on, so one bad box does not cost the
 * others. ReadInvoiceLayout adds the file access, copies the facts out and only then tells the
 * user of the problems, in a single message.
 */
#include "files/invoicelayout.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/lines.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"

#include <QFile>

#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>

namespace wf {

namespace {

const QString HeaderMark = QStringLiteral("GRAPHIC VER 2");

// The values of one line: a value in double quotes runs to its closing quote (commas
// inside it belong to it), any other value to the next comma, blanks around it trimmed.
struct LineValues {
    QStringList values;
    // When this is set, values holds just what came before the open quote; the callers test the
    // flag first and do not use those values.
    bool quoteUnclosed = false;
};

// An empty line gives one empty value, and a comma at the end gives an empty last value: "5," is
// cut into "5" and "".
LineValues splitValues(const QString& line)
{
    LineValues result;
    const qsizetype length = line.size();
    qsizetype pos = 0;
    while (true) {
        while (pos < length && line[pos] == QLatin1Char(' '))
            ++pos;
        QString value;
        if (pos < length && line[pos] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
            if (close < 0) {
                result.quoteUnclosed = true;
                return result;
            }
            value = line.mid(pos + 1, close - pos - 1);
            pos = close + 1;
            // Text between the closing quote and the next comma is dropped: "Arial, Bold"x, 12
            // gives Arial, Bold and then 12.
            const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
            pos = comma < 0 ? length : comma;
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
            const qsizetype end = comma < 0 ? length : comma;
            value = TrimBlanks(line.mid(pos, end - pos));
            pos = end;
        }
        result.values.append(value);
        if (pos >= length)
            return result;
        ++pos;  // behind the comma
    }
}

// Takes the values of one line in order and notes what cannot be read, so one line's
// problems come out as one text.
class ValueReader {
public:
    // Keeps a reference, not a copy, so the list must outlive the reader.
    explicit ValueReader(const QStringList& values) : values_(values) {}

    // A value that is there but empty counts as missing, so two commas in a row read the same as a
    // line that stops short.
    bool has(int index) const { return index < values_.size() && !values_[index].isEmpty(); }

    QString text(int index) const { return index < values_.size() ? values_[index] : QString(); }

    // A missing value is 0 without complaint; one that does not convert is also 0 but is noted, so
    // the two can be told apart only through ok().
    double number(int index, const char* what)
    {
        if (!has(index))
            return 0;
        const std::optional<double> value = ConvertToNumber(values_[index]);
        if (!value) {
            fail(QStringLiteral("%1 '%2' is not a number").arg(QLatin1String(what), values_[index]));
            return 0;
        }
        return *value;
    }

    // "#TRUE#" and "#FALSE#" as the setup tool writes them, the words True and False,
    // or a number (anything but 0 is on).
    bool flag(int index, const char* what)
    {
        if (!has(index))
            return false;
        QString value = values_[index];
        // The length test keeps a lone # or ## from being stripped to nothing; #TRUE# becomes
        // TRUE. The failure text below still quotes the value as it stood in the file.
        if (value.size() > 2 && value.startsWith(QLatin1Char('#')) && value.endsWith(QLatin1Char('#')))
            value = value.mid(1, value.size() - 2);
        if (EqualsNoCase(value, QStringLiteral("TRUE")))
            return true;
        if (EqualsNoCase(value, QStringLiteral("FALSE")))
            return false;
        const std::optional<double> number = ConvertToNumber(value);
        if (!number) {
            fail(QStringLiteral("%1 '%2' is neither true nor false").arg(QLatin1String(what), values_[index]));
            return false;
        }
        return *number != 0;
    }

    void fail(const QString& what)
    {
        if (!problem_.isEmpty())
            problem_ += QStringLiteral(", ");
        problem_ += what;
    }

    // Speaks for all values taken from the line so far, not just the latest one.
    bool ok() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }

private:
    const QStringList& values_;
    QString problem_;
};

// A whole number as the platform rounds one: half to even, refused when it overflows.
template <typename T>
std::optional<T> roundToWhole(double value)
{
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding and before the cast, since casting a double that does not
    // fit is undefined. For qint16, 32767.4 becomes 32767 and passes, while 32767.5 rounds to
    // 32768 and is refused.
    if (rounded < double(std::numeric_limits<T>::min()) || rounded > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(rounded);
}

// Meant for one parse() call: layout_ gathers results and problems and is never reset.
class LayoutParser {
public:
    LayoutParser(const QByteArray& content, const QString& fileName) : file_(content, fileName)
    {
        while (!file_.atEnd())
            lines_.append(file_.readLine());
        // Blank lines behind the last record are the end of the file, not empty boxes.
        while (!lines_.isEmpty() && TrimBlanks(lines_.last()).isEmpty())
            lines_.removeLast();
    }

    InvoiceLayout parse()
    {
        if (lines_.isEmpty()) {
            problem(1, QStringLiteral("the file is empty"));
            return layout_;
        }
        // Index of the page line counted from 0: 0 without a header, 4 with one.
        int next = 0;
        const LineValues first = splitValues(lines_[0]);
        // A first line with an open quote is not taken as a header; it goes on to readPage, which
        // reports it.
        if (!first.quoteUnclosed && !first.values.isEmpty() && EqualsNoCase(first.values[0], HeaderMark)) {
            layout_.hasHeader = true;
            readHeader(first.values);
            if (lines_.size() < 5) {
                problem(lines_.size() + 1, QStringLiteral("the file ends before its page line"));
                return layout_;
            }
            readLogo();
            next = 4;
        }
        readPage(next);
        for (int n = 1; n <= InvoiceLayoutBoxCount && next + n < lines_.size(); ++n)
            layout_.boxes.append(readBox(n, next + n));
        return layout_;
    }

private:
    // The values of line `index` (counted from 0), or nothing when they cannot be cut.
    std::optional<QStringList> valuesOf(int index)
    {
        const LineValues cut = splitValues(lines_[index]);
        if (cut.quoteUnclosed) {
            problem(index + 1, QStringLiteral("a quoted value is not closed"));
            return std::nullopt;
        }
        return cut.values;
    }

    void problem(int lineNumber, const QString& what)
    {
        layout_.problems.append(DescribeLineProblem(file_.fileName(), lineNumber, what));
    }

    // Called once after a line's values are taken, so several bad values in it make one entry in
    // problems.
    void finish(const ValueReader& reader, int index)
    {
        if (!reader.ok())
            problem(index + 1, reader.problem());
    }

    void readHeader(const QStringList& values)
    {
        ValueReader reader(values);
        layout_.HeaderKind = reader.number(1, "kind");
        finish(reader, 0);
    }

    void readLogo()
    {
        const std::optional<QStringList> values = valuesOf(1);
        if (!values)
            return;
        ValueReader reader(*values);
        layout_.LogoLeft = reader.number(0, "logo left");
        layout_.LogoTop = reader.number(1, "logo top");
        layout_.LogoWidth = reader.number(2, "logo width");
        layout_.LogoHeight = reader.number(3, "logo height");
        finish(reader, 1);
    }

    void readPage(int index)
    {
        const std::optional<QStringList> values = valuesOf(index);
        if (!values)
            return;
        ValueReader reader(*values);
        const double colour = reader.number(0, "colour");
        if (reader.ok()) {
            const std::optional<qint32> whole = roundToWhole<qint32>(colour);
            if (whole)
                layout_.TextColor = *whole;
            else
                reader.fail(QStringLiteral("colour '%1' is too large").arg(reader.text(0)));
        }
        // Read even when the colour failed. If this value is bad the limit is 0, and boxes at zero
        // or positive positions then count as not in use.
        layout_.RightLimit = reader.number(1, "right limit");
        finish(reader, index);
    }

    InvoiceLayoutBox readBox(int n, int index)
    {
        InvoiceLayoutBox box;
        box.lineNumber = index + 1;
        const std::optional<QStringList> values = valuesOf(index);
        if (!values)
            return box;
        ValueReader reader(*values);
        // Without a left position the box stays unplaced and no problem is noted, whatever else
        // the line holds.
        if (!reader.has(0))
            return box;
        box.Left = reader.number(0, "left");
        box.Top = reader.number(1, "top");
        box.FontName = reader.text(2);
        box.FontSize = reader.number(3, "font size");
        box.Bold = reader.flag(4, "bold");
        box.Italic = reader.flag(5, "italic");
        if (n == InvoiceNotesBox) {
            box.Width = reader.number(6, "width");
            box.Height = reader.number(7, "height");
            // The height is later handed on as a qint16, so one that does not fit is refused here,
            // where its line number is known.
            if (reader.ok() && !roundToWhole<qint16>(box.Height))
                reader.fail(QStringLiteral("height '%1' is too large").arg(reader.text(7)));
        }
        finish(reader, index);
        // One bad value anywhere in the line, even the font size, leaves the whole box unplaced.
        box.placed = reader.ok();
        return box;
    }

    TextFileLines file_;
    QStringList lines_;
    InvoiceLayout layout_;
};

} // namespace

InvoiceLayoutBox InvoiceLayout::box(int n) const
{
    return n >= 1 && n <= boxes.size() ? boxes[n - 1] : InvoiceLayoutBox();
}

bool InvoiceLayout::boxLeftOfLimit(int n, double margin) const
{
    const InvoiceLayoutBox b = box(n);
    // The comparison is strict: with a right limit of 11000 and a margin of 200, a left of 10799
    // is in use and 10800 is not.
    return b.placed && b.Left < RightLimit - margin;
}

InvoiceLayout ParseInvoiceLayout(const QByteArray& content, const QString& fileName)
{
    return LayoutParser(content, fileName).parse();
}

QString InvoiceLayoutReadMessage(const QString& description, const QString& invoiceLayoutPath)
{
    return QStringLiteral("Encountered a -") + description + QStringLiteral("- while attempting to read from your '") +
           invoiceLayoutPath +
           QStringLiteral("' file.  The system looks to this file on starting  to establish a few parameters to "
                          "guide operations related to your invoice printout.  Related capabilities may be "
                          "compromised until problems in that file are corrected.");
}

void ReadInvoiceLayout(const QString& invoiceLayoutPath, DialogHost& dialogs, InvoiceLayoutFacts& facts)
{
    if (invoiceLayoutPath.isEmpty() || !QFile::exists(invoiceLayoutPath))
        return;

    InvoiceLayout layout;
    try {
        // A FileError here leaves before any fact is touched, so the caller's values all stand.
        layout = ParseInvoiceLayout(readWholeFile(invoiceLayoutPath), invoiceLayoutPath);
    } catch (const FileError& error) {
        dialogs.tell(InvoiceLayoutReadMessage(error.description(), invoiceLayoutPath));
        return;
    }

    if (layout.hasHeader)
        facts.InvoiceLayoutGraphic = layout.HeaderKind == 1;

    constexpr double StartupMargin = 200;
    if (layout.boxLeftOfLimit(InvoiceNotesBox, StartupMargin)) {
        const InvoiceLayoutBox notes = layout.box(InvoiceNotesBox);
        facts.InvoiceNotesBoxWidth = notes.Width;
        // A placed notes box has already passed this same rounding in readBox, so the 0 is not
        // expected to be used. A height of 1200.5 becomes 1200.
        facts.InvoiceNotesBoxHeight = roundToWhole<qint16>(notes.Height).value_or(0);
        facts.InvoiceNotesFontName = notes.FontName;
    }
    // The two flags are only ever switched on here; a caller that reads again with the same facts
    // must clear them first.
    if (layout.boxLeftOfLimit(29, StartupMargin))
        facts.InvoiceBox29Used = true;
    if (layout.boxLeftOfLimit(30, StartupMargin))
        facts.InvoiceBox30Used = true;

    if (!layout.problems.isEmpty())
        dialogs.tell(InvoiceLayoutReadMessage(layout.problems.join(QStringLiteral("; ")), invoiceLayoutPath));
}

void ReadInvoiceLayout(const Station& station, InvoiceLayoutFacts& facts)
{
    ReadInvoiceLayout(station.paths.InvoiceLayoutPath, *station.env.dialogs, facts);
}

} // namespace wf
