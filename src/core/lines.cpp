#include "core/lines.h"

#include "core/dates.h"
#include "core/text.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QCoreApplication>

namespace wf {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Lets pending window events run once, so the window stays painted while a long
// received text is taken apart. Timer handlers that come meanwhile keep their busy guards.
void letPendingEventsRun()
{
    QCoreApplication::processEvents();
}

// Where the label first occurs (from 0), or -1 after telling the user it is missing.
// Pending events run once after the search, whether or not the label was found.
qsizetype findLabel(const QString& text, const QString& label, DialogHost& dialogs)
{
    const qsizetype at = text.indexOf(label, 0, Qt::CaseInsensitive);
    letPendingEventsRun();
    if (at < 0)
        dialogs.tell(QStringLiteral("Failed to locate ") + label);
    return at;
}

// The text from `from` up to the next line break, or to the end without one.
QString restOfLine(const QString& text, qsizetype from)
{
    const qsizetype end = text.indexOf(LineBreak, from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

} // namespace

void GetNextTextLine(const QString& text, int& start, QString& line)
{
    if (start < 1) {
        line.clear();
        start = 0;
        return;
    }
    for (;;) {
        const qsizetype found = text.indexOf(LineBreak, start - 1);
        if (found < 0)
            break;
        line = text.mid(start - 1, found - (start - 1));
        start = int(found) + 3;
        if (!line.isEmpty())
            return;
    }
    line = start <= text.size() ? text.mid(start - 1) : QString();
    start = 0;
}

bool IsVisitLine(const QString& line)
{
    const QString stamp = GetNthWord(line, 2);
    return stamp.endsWith(QLatin1Char(':')) && IsTimeOfDay(stamp.left(stamp.size() - 1)) &&
           EqualsNoCase(GetNthWord(line, 4), QStringLiteral("there"));
}

bool IsTimedVisitLine(const QString& line, const ProgramClock& clock)
{
    // The ninth word is the visit's end time ("11:30" in "... 9:15 to 11:30").
    return IsVisitLine(line) && IsDateText(GetTextBeforeComma(GetNthWord(line, 9)), clock);
}

void FindTimeWindowLine(const QString& text, int& start, QString& line, const ProgramClock& clock)
{
    while (start != 0) {
        GetNextTextLine(text, start, line);
        if (IsTimedVisitLine(line, clock))
            return;
    }
    line.clear();
}

QString GetLineBelowLabel(const QString& text, const QString& label, int n, DialogHost& dialogs)
{
    const qsizetype at = findLabel(text, label, dialogs);
    if (at < 0)
        return QString();
    letPendingEventsRun();
    qsizetype from = at + label.size();
    for (int step = 0; step < n; ++step) {
        const qsizetype lineBreak = text.indexOf(LineBreak, from);
        if (lineBreak < 0)
            return QString();
        from = lineBreak + LineBreak.size();
    }
    return TrimBlanks(restOfLine(text, from));
}

QString GetValueAfterLabel(const QString& text, const QString& label, DialogHost& dialogs)
{
    const qsizetype at = findLabel(text, label, dialogs);
    if (at < 0)
        return QString();
    letPendingEventsRun();
    // The label's own line only, so a label line without a blank never takes the next line's text.
    const QString rest = restOfLine(text, at + label.size());
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : TrimBlanks(rest.mid(blank));
}

// ---- Delimited lines of text files ---------------------------------------------------

TextFileLines::TextFileLines(const QByteArray& content, const QString& fileName)
    : content_(content), fileName_(fileName)
{
}

QString TextFileLines::readLine()
{
    if (atEnd())
        return QString();
    qsizetype end = pos_;
    while (end < content_.size() && content_[end] != '\r' && content_[end] != '\n')
        ++end;
    QString line = fromCp1252(content_.constData() + pos_, end - pos_);
    if (line.isNull())
        line = QStringLiteral("");
    pos_ = end;
    if (pos_ < content_.size()) {
        const bool crlf = content_[pos_] == '\r' && pos_ + 1 < content_.size() && content_[pos_ + 1] == '\n';
        pos_ += crlf ? 2 : 1;
    }
    ++lineNumber_;
    return line;
}

DelimitedLine SplitDelimitedLine(const QString& line, const QString& delimiter, bool quoted, int targets)
{
    DelimitedLine result;
    for (int i = 0; i < targets; ++i)
        result.fields.append(QString());
    const qsizetype length = line.size();
    const qsizetype width = delimiter.size();

    if (!quoted) {
        qsizetype start = 0;
        for (int i = 0; i < targets; ++i) {
            const qsizetype found = width == 0 ? -1 : line.indexOf(delimiter, start);
            const qsizetype end = found < 0 ? length : found + width;
            QString field = start < end ? TrimBlanks(line.mid(start, end - start)) : QString();
            if (width > 0)
                field.remove(delimiter);
            result.fields[i] = field;
            start = end;
        }
        return result;
    }

    // Quoted: the first field opens behind the line's first quote, each later one behind
    // the delimiter before it; the last closes before the line's closing quote.
    qsizetype start = qMax<qsizetype>(0, width - 2);
    bool lastTaken = false;
    for (int i = 0; i < targets; ++i) {
        const qsizetype found = (lastTaken || width == 0) ? -1 : line.indexOf(delimiter, start);
        if (found >= 0) {
            result.fields[i] = line.mid(start, found - start);
            start = found + width;
            continue;
        }
        const qsizetype count = length - 1 - start;
        if (lastTaken || count < 0) {
            result.ok = false;
            result.problem = QStringLiteral("%1 quoted fields where %2 are wanted").arg(i).arg(targets);
            if (targets > 1)
                result.fields[1].clear();
            return result;
        }
        result.fields[i] = line.mid(start, count);
        lastTaken = true;
    }
    return result;
}

QString DescribeLineProblem(const QString& fileName, int lineNumber, const QString& what)
{
    return QStringLiteral("%1, line %2: %3").arg(fileName).arg(lineNumber).arg(what);
}

DelimitedLine ReadDelimitedLine(TextFileLines& file, const QString& delimiter, bool quoted, int targets)
{
    DelimitedLine result;
    const QString line = file.readLine();
    if (line.isNull()) {
        for (int i = 0; i < targets; ++i)
            result.fields.append(QString());
        result.ok = false;
        result.problem = QStringLiteral("no line left to read");
        result.lineNumber = file.lineNumber() + 1;
    } else {
        result = SplitDelimitedLine(line, delimiter, quoted, targets);
        result.lineNumber = file.lineNumber();
    }
    if (!result.ok)
        result.problem = DescribeLineProblem(file.fileName(), result.lineNumber, result.problem);
    return result;
}

} // namespace wf
