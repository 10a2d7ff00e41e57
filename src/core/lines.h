#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wf {

class DialogHost;
class ProgramClock;

// Lines of multi-line texts (job histories, received dispatches) and the fields of one
// line of a text file. Inside a text a line break is "\r\n"; positions count from 1.

// Puts the next non-empty line at or after `start` into `line` and moves `start` behind
// its line break. When no line break is left, `line` is the rest of the text (empty when
// start is past its end) and `start` becomes 0: the text is used up.
void GetNextTextLine(const QString& text, int& start, QString& line);

// A technician's visit line of a job history: its second word a time of day followed
// by ":" (the report's time stamp) and its fourth word "there", ignoring case; its
// third word holds the technician's initials. A history entry's stamp ("... 9:05 OF:")
// ends its third word and never counts.
bool IsVisitLine(const QString& line);
// A visit line whose ninth word, before any comma, is a date or time: the visit's
// times were reported ("3/8/05 11:42: JD there Tue 3/8, 9:15 to 11:30").
bool IsTimedVisitLine(const QString& line, const ProgramClock& clock);

// Walks the lines from `start` to the first visit line of a job history, such as
// "3/8/05 11:42: JD there Tue 3/8, 9:15 to 11:30": a time stamp with ":" as the second
// word, "there" as the fourth and a date or time (before any comma) as the ninth. `line`
// holds it and `start` the position behind it; when none is left, `line` is empty and
// `start` is 0.
void FindTimeWindowLine(const QString& text, int& start, QString& line, const ProgramClock& clock);

// The line n lines below the line on which `label` first occurs (ignoring case), trimmed.
// A missing label is told to the user ("Failed to locate " and the label) and gives an
// empty text, as does a text with fewer than n lines below the label.
QString GetLineBelowLabel(const QString& text, const QString& label, int n, DialogHost& dialogs);

// The rest of the line on which `label` first occurs, from the first blank behind the
// label, trimmed; empty when that line holds no blank behind the label. A missing label
// is told to the user as for GetLineBelowLabel.
QString GetValueAfterLabel(const QString& text, const QString& label, DialogHost& dialogs);

// ---- Delimited lines of text files ---------------------------------------------------

// An open text file read one line at a time. A line ends at a carriage return, a carriage
// return and line feed, or a line feed alone; a last line without a line end is a line.
// Texts are CP1252.
class TextFileLines {
public:
    TextFileLines(const QByteArray& content, const QString& fileName);

    bool atEnd() const { return pos_ >= content_.size(); }
    // The next line, or a null text past the end of the file.
    QString readLine();
    // How many lines have been read: the number of the line read last.
    int lineNumber() const { return lineNumber_; }
    const QString& fileName() const { return fileName_; }

private:
    QByteArray content_;
    QString fileName_;
    qsizetype pos_ = 0;
    int lineNumber_ = 0;
};

// The fields of one line, one per target the caller asked for.
struct DelimitedLine {
    QStringList fields;
    // False when the line could not be cut as asked: past the end of the file, or a quoted
    // line with fewer fields than targets. The second field is then empty; the fields
    // before it keep what was cut.
    bool ok = true;
    // What was wrong, with the file's name and the line number, when not ok.
    QString problem;
    int lineNumber = 0;
};

// Cuts one line into `targets` fields (two or more).
// Plain: each field is the text up to and with the next delimiter, its blanks trimmed and
// then the delimiter removed, so blanks directly before a TAB stay; the last field is fully
// trimmed and fields past the end are empty.
// Quoted (`delimiter` is quote, comma, quote): the fields between the opening quote, the
// delimiters and the closing quote, untrimmed; a line with fewer fields than targets fails.
DelimitedLine SplitDelimitedLine(const QString& line, const QString& delimiter, bool quoted, int targets);

// How every reader of an outside file names a bad line: "<file>, line <n>: <what>".
QString DescribeLineProblem(const QString& fileName, int lineNumber, const QString& what);

// Reads the next line of the file and cuts it as SplitDelimitedLine does.
DelimitedLine ReadDelimitedLine(TextFileLines& file, const QString& delimiter, bool quoted, int targets);

} // namespace wf
