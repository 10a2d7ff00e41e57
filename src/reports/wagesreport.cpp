/*
 * Turns a person's time log into the lines and gross pay of a wage report, and prints them with
 * optional deductions. TallyTimeLog makes a fresh Tally, whose run reads the log, skips to the
 * start date and feeds each entry to take. That small state machine pairs every In with an Out of
 * the same day, adds up hours and closes a day when an In of another date arrives. After the last
 * entry, run adds the totals and the pay. An empty list of lines means that no report could be
 * made and that a message has been shown.
 */
#include "reports/wagesreport.h"

#include "core/errors.h"
#include "core/format.h"
#include "core/lines.h"
#include "files/timelog.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "reports/reportprinting.h"

#include <QDateTime>

#include <cmath>
#include <optional>

namespace wf {

namespace {

const QString Hourly = QStringLiteral("Hourly");
const QString Weekly = QStringLiteral("Weekly");
const QString SemiMonthly = QStringLiteral("Semi-Monthly");
constexpr double DayHoursBeforeOvertime = 8;

// Compares words from the log and the wage basis without regard to case, so "in" and "IN" both
// count as In.
bool sameWord(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString blanks(int n)
{
    // A negative count gives an empty string, so text too long for its column starts at the left
    // edge.
    return QString(qMax(0, n), QLatin1Char(' '));
}

// The text right-aligned so that it ends at `column`, with `after` behind it.
QString endingAt(int column, const QString& text, const QString& after = QString())
{
    // For column 55 and the text "38.50" this puts 50 blanks in front. A text longer than the
    // column is not cut but runs past it.
    return blanks(column - int(text.size())) + text + after;
}

QString hours(double value)
{
    return FormatNumber(value, QStringLiteral("#0.00"));
}

QString currency(double value)
{
    return FormatNumber(value, QStringLiteral("Currency"));
}

QString separator(QChar c)
{
    // Ends at column 67, the same column where the gross earnings and the deduction amounts end.
    return blanks(10) + QString(57, c);
}

// The reading of a log: the states of an In waiting for its Out and an Out waiting for
// the next In, and what the lines and hours were when the last day was closed.
class Tally {
public:
    Tally(const ProgramClock& clock, DialogHost& dialogs, const QString& path)
        : clock_(clock), dialogs_(dialogs), path_(path),
          advice_(QStringLiteral("\r\n\r\nUsing any wordprocessor, you must load the -") + path +
                  QStringLiteral("- file,\r\nand correct this sequence, making it sensible."))
    {
    }

    // Meant for one call per object: the state, sums and lines start from their initial values and
    // are not reset here.
    WageTally run(const QString& basis, double rate, const QDate& start, const QDate& end);

private:
    // FirstDayStart waits for the first In of the range, SeekingEnd for the Out of an open In, and
    // SeekingStart for the next In after a finished interval.
    enum class State { FirstDayStart, SeekingEnd, SeekingStart };

    // False (a message shown) when the entry abandons the report.
    bool take(const TimeLogEntry& entry, const QDateTime& moment);
    void intervalLine(bool closingDay);
    void closeDay();
    // Shows the message and returns false, so that take can report and give up in one statement.
    bool fail(const QString& message)
    {
        dialogs_.tell(message);
        return false;
    }
    // Quotes the stamp found; for a line that could not be read at all, it also describes the line
    // and what was expected there.
    QString invalidTime(const TimeLogEntry& entry) const
    {
        QString text = QStringLiteral("Encountered a non-valid time entry as follows:\r\n\r\n           '") +
                       entry.stamp + QStringLiteral("'\r\n\r\nPlease go to the file at '") + path_ +
                       QStringLiteral("' and correct it.");
        if (!entry.readable)
            text += QStringLiteral("\r\n\r\n") +
                    DescribeLineProblem(path_, entry.lineNumber,
                                        QStringLiteral("not a quoted time and a quoted In or Out"));
        return text;
    }
    QString followedBy(const TimeLogEntry& entry) const
    {
        return QStringLiteral("Instead, it's followed by:  '") + entry.stamp + QLatin1Char(' ') + entry.word;
    }

    const ProgramClock& clock_;
    DialogHost& dialogs_;
    QString path_;
    QString advice_;

    State state_ = State::FirstDayStart;
    // The last accepted entry as stamp and word, quoted when the entry after it does not fit.
    QString previous_;
    QDate day_;
    QDateTime start_, end_;
    // True until the day's first interval has been written, so the date appears once a day and
    // later lines are indented instead.
    bool firstOfDay_ = true;
    double intervalHours_ = 0;
    double dayHours_ = 0;
    double totalHours_ = 0;
    double overtime_ = 0;
    QStringList lines_;
    // At the closing of the last closed day (before its separator).
    QDate lastClosedDay_;
    // How many lines to keep if the following day turns out to be unfinished.
    qsizetype closedLines_ = 0;
    double closedTotal_ = 0;
    double closedOvertime_ = 0;
};

// Writes the interval held in start_, end_ and intervalHours_, so it must run before start_ takes
// the next In. The closing line of a day also carries the day's hours.
void Tally::intervalLine(bool closingDay)
{
    const QString prefix = firstOfDay_ ? FormatDate(day_, QStringLiteral("mm/dd/yy")) + blanks(2) : blanks(10);
    QString line = prefix + FormatDate(start_, QStringLiteral("hh:nn")) + QStringLiteral(" to ") +
                   FormatDate(end_, QStringLiteral("hh:nn")) + QStringLiteral(" -- ") + hours(intervalHours_) +
                   QStringLiteral(" hours");
    if (closingDay)
        line += blanks(7) + hours(dayHours_) + QStringLiteral(" hours for the day");
    lines_.append(line);
}

// Overtime is counted by the day, not over the week: a day of 9.5 hours adds 1.5, and a short day
// takes nothing off. It must run before dayHours_ is cleared.
void Tally::closeDay()
{
    intervalLine(true);
    if (dayHours_ > DayHoursBeforeOvertime)
        overtime_ += dayHours_ - DayHoursBeforeOvertime;
}

// Moves the state on by one entry. An interval's line is not written at its Out but at the next
// entry or the end of the log, because only then is it known whether the day's total belongs on
// it.
bool Tally::take(const TimeLogEntry& entry, const QDateTime& moment)
{
    const bool in = sameWord(entry.word, TimeLogIn);
    const bool out = sameWord(entry.word, TimeLogOut);
    switch (state_) {
    case State::FirstDayStart:
        if (!in)
            return fail(QStringLiteral("The first entry, within the requested date range, should be an 'In' (i.e., "
                                       "documenting when this person started a day).  Instead we find the "
                                       "following:  '") +
                        entry.stamp + QLatin1Char(' ') + entry.word + advice_);
        // The first In opens the first day; later days are opened in the SeekingStart case.
        day_ = moment.date();
        start_ = moment;
        firstOfDay_ = true;
        state_ = State::SeekingEnd;
        return true;
    case State::SeekingEnd:
        if (out && moment.date() == day_) {
            end_ = moment;
            // Seconds are dropped by the integer division: 08:00:00 to 12:30:59 is 16259 seconds,
            // so 270 whole minutes and 4.5 hours.
            intervalHours_ = double(start_.secsTo(end_) / 60) / 60.0;
            dayHours_ += intervalHours_;
            totalHours_ += intervalHours_;
            state_ = State::SeekingStart;
            return true;
        }
        // An Out of another date gets its own message, since an interval may not run past
        // midnight.
        if (out)
            return fail(QStringLiteral("This 'In' entry: '") + previous_ +
                        QStringLiteral("'\r\nshould have been followed by an 'Out' entry of the same date.\r\n") +
                        followedBy(entry) +
                        QStringLiteral("'\r\nSince few service companies have people working past midnight, it stands "
                                       "to reason this must be an error in the file.") +
                        advice_ +
                        QStringLiteral("\r\n\r\n(if you genuinely need to record such through-the-night hours, "
                                       "contact Harnwick for program revisions)"));
        return fail(QStringLiteral("This 'In' entry: '") + previous_ +
                    QStringLiteral("'\r\nshould have been followed by an 'Out' entry.\r\n") + followedBy(entry) +
                    QStringLiteral("'") + advice_);
    case State::SeekingStart:
        if (!in)
            return fail(QStringLiteral("This 'Out' entry: '") + previous_ +
                        QStringLiteral("'\r\nshould have been followed by an 'In' entry.\r\n") + followedBy(entry) +
                        QStringLiteral("'") + advice_);
        // Another In on the same date continues the day; an In of a different date closes the day
        // before it.
        if (moment.date() == day_) {
            intervalLine(false);
            firstOfDay_ = false;
        } else {
            closeDay();
            lastClosedDay_ = day_;
            // Taken after the day's last line but before the separator, so that cutting back to
            // this count leaves no dashed line at the end.
            closedLines_ = lines_.size();
            closedTotal_ = totalHours_;
            closedOvertime_ = overtime_;
            lines_.append(separator(QLatin1Char('-')));
            day_ = moment.date();
            // Only the day's hours start again; the total and the overtime run on over the whole
            // period.
            dayHours_ = 0;
            firstOfDay_ = true;
        }
        start_ = moment;
        state_ = State::SeekingEnd;
        return true;
    }
    return false;
}

// Passes over the entries before the range, feeds those within it to take, settles the state that
// is left and appends the closing lines. Every early return leaves result.lines empty, which is
// how the caller knows there is no report.
WageTally Tally::run(const QString& basis, double rate, const QDate& start, const QDate& end)
{
    WageTally result;
    TimeLogRead log;
    try {
        log = ReadTimeLog(path_);
    } catch (const FileError& error) {
        dialogs_.tell(QStringLiteral("Unable to read '%1': error # %2 (%3).")
                          .arg(path_)
                          .arg(error.number())
                          .arg(error.description()),
                      Icon::Exclamation);
        return result;
    }
    if (!log.exists) {
        dialogs_.tell(QStringLiteral("Unable to find the '") + path_ +
                          QStringLiteral("' file, in which this employee's TimeLog record should be kept."),
                      Icon::None, QStringLiteral("------OOPS------"));
        return result;
    }
    qsizetype i = 0;
    // Everything before the first entry of the range is passed over, times that are
    // not times too; a line that cannot be read at all cannot be dated and stops here.
    for (; i < log.entries.size(); ++i) {
        const TimeLogEntry& entry = log.entries[i];
        if (!entry.readable) {
            fail(invalidTime(entry));
            return result;
        }
        const std::optional<QDateTime> moment = TimeLogMoment(entry.stamp, clock_);
        // Looks only for the first entry dated on or after the start; from there on, entries are
        // tested against the end date alone.
        if (moment && moment->date() >= start)
            break;
    }
    TimeLogEntry last;
    for (; i < log.entries.size(); ++i) {
        const TimeLogEntry& entry = log.entries[i];
        const std::optional<QDateTime> moment = entry.readable ? TimeLogMoment(entry.stamp, clock_) : std::nullopt;
        // Inside the range an entry without a usable time ends the report, since the hours around
        // it cannot be worked out.
        if (!moment) {
            fail(invalidTime(entry));
            return result;
        }
        // Reading stops at the first entry past the end date, and what follows is not examined.
        if (moment->date() > end)
            break;
        if (!take(entry, *moment))
            return result;
        last = entry;
        // Set only after take has accepted the entry, because take's messages need the one before
        // it.
        previous_ = entry.stamp + QLatin1Char(' ') + entry.word;
    }
    switch (state_) {
    case State::FirstDayStart:
        fail(QStringLiteral("There are no work times posted, at the '") + path_ +
             QStringLiteral("' file, within the given date range."));
        return result;
    case State::SeekingStart:
        // No further In arrives to close the last day, so it is closed here, without a dashed
        // separator.
        closeDay();
        break;
    case State::SeekingEnd:
        fail(QStringLiteral("This 'In' entry, '") + last.stamp +
             QStringLiteral("', is not yet followed by an 'Out' entry.  For such reason, your report cannot show "
                            "times beyond this date."));
        // The report covers the days closed before the open one, and nothing of that day.
        result.endShortened = true;
        // Null when the open day is the first one. The lines then stay empty, but the caller still
        // learns that the end was shortened.
        result.lastClosedDay = lastClosedDay_;
        if (lastClosedDay_.isNull())
            return result;
        // Lines, total and overtime go back together to the last closed day. If the open day
        // already had a finished morning, its hours drop out of all three.
        lines_ = lines_.mid(0, closedLines_);
        totalHours_ = closedTotal_;
        overtime_ = closedOvertime_;
        break;
    }

    // The total already holds each overtime hour once, so adding half makes it time and a half: 42
    // hours with 2 in overtime pay as 43.
    const double effective = totalHours_ + overtime_ / 2;
    const QString number = QStringLiteral("##0.00");
    lines_.append(separator(QLatin1Char('=')));
    lines_.append(endingAt(55, FormatNumber(totalHours_, number), QStringLiteral(" hours total")));
    double gross = 0;
    if (sameWord(basis, Hourly)) {
        lines_.append(endingAt(55, FormatNumber(overtime_, number), QStringLiteral(" in overtime")));
        lines_.append(endingAt(55, QStringLiteral("making effective payable hours of ") + FormatNumber(effective, number)));
        const QString rateText = currency(rate);
        // The three characters of "at " follow 52 less the rate's length, so the rate ends at
        // column 55 under the figures above.
        lines_.append(blanks(52 - int(rateText.size())) + QStringLiteral("at ") + rateText + QStringLiteral(" per hour"));
        gross = effective * rate;
    } else {
        const bool weekly = sameWord(basis, Weekly);
        // A weekly rate is paid whole, and otherwise the rate is monthly and half is paid: 3000
        // gives 1500. The number of days in the period does not enter into it.
        gross = weekly ? rate : rate / 2;
        // The average is worked from hours rounded to hundredths, as the report shows them; zero
        // hours gives "N/A" instead of a division by zero.
        const double shownHours = std::round(totalHours_ * 100) / 100;
        const QString average = shownHours == 0 ? QStringLiteral("N/A") : currency(gross / shownHours);
        lines_.append(QString());
        lines_.append(QStringLiteral("At the current salary of & ") + currency(rate) +
                      (weekly ? QStringLiteral("/week, period earnings are ") : QStringLiteral("/month, period earnings are ")) +
                      currency(gross));
        lines_.append(QStringLiteral("This brings your average earnings per hour, for the period, to ") + average);
    }
    lines_.append(QString());
    const QString label = blanks(10) + QStringLiteral("Gross Earnings:    ");
    // The label takes 29 columns, so the amount is set to end at 38 behind it, which is column 67.
    lines_.append(label + endingAt(67 - int(label.size()), currency(gross)));
    result.lines = lines_;
    result.grossEarnings = gross;
    return result;
}

} // namespace

// These three words are the ones run can price; it takes whatever is neither hourly nor weekly as
// semi-monthly, so callers must check the basis first.
bool IsWageBasis(const QString& salaryBasis)
{
    return sameWord(salaryBasis, Hourly) || sameWord(salaryBasis, Weekly) || sameWord(salaryBasis, SemiMonthly);
}

QString NoWageBasisMessage()
{
    return QStringLiteral("We cannot find where you've specified a basis for paying wages to this person.  Please "
                          "check the settings in your Rate Of Earnings form.");
}

QString NoWageBasisTitle(const QString& personName)
{
    return QStringLiteral("- ") + personName + QStringLiteral(" -");
}

WageTally TallyTimeLog(const ProgramClock& clock, DialogHost& dialogs, const QString& path,
                       const QString& salaryBasis, double wageRate, const QDate& start, const QDate& end)
{
    return Tally(clock, dialogs, path).run(salaryBasis, wageRate, start, end);
}

// Up to 39 lines are shown in full. From 40 on only the last 7 remain, which are exactly the
// closing lines run appends for both hourly and salaried pay, from the double rule to the gross
// earnings. Adding or removing a closing line there means changing this number too.
QStringList WageMonitorLines(const QStringList& lines)
{
    return lines.size() < 40 ? lines : lines.mid(lines.size() - 7);
}

// Gives the starting column that centres the text on column 35: 24 characters start at 23, while
// 25 characters give 22.5 and start at 22.
int WageHeadingColumn(const QString& text)
{
    // nearbyint rounds halves to the even number in the default rounding mode.
    return int(std::nearbyint(35.0 - double(text.size()) / 2.0));
}

// Works each deduction from the gross and lists the net last. A gross of 500 gives 75.00, 31.00,
// 7.25, 6.80 and 4.50, which leaves 375.45.
QStringList WageDeductionLines(double gross)
{
    struct Deduction {
        const char* label;
        double amount;
    };
    const Deduction deductions[] = {
        {"Federal Income Tax:", gross * 0.15},
        {"Social Security:", gross * 0.062},
        {"Medicare:", gross * 0.0145},
        // Below the exemption the tax is nothing, never a negative amount added to the pay.
        {"State Income Tax:", qMax(0.0, (gross - 160) * 0.02)},
        {"State Disability:", gross * 0.009},
    };
    QStringList lines;
    double net = gross;
    const auto line = [](const QString& label, const QString& amount) {
        // Fills the space between label and amount so that every amount ends at column 67,
        // whatever its length.
        return blanks(10) + label + blanks(67 - 10 - int(label.size()) - int(amount.size())) + amount;
    };
    for (const Deduction& d : deductions) {
        lines.append(line(QString::fromLatin1(d.label), FormatNumber(d.amount, QStringLiteral("$##0.00"))));
        // Subtracts the unrounded amount; rounding happens only in the printed text.
        net -= d.amount;
    }
    lines.append(separator(QLatin1Char('-')));
    lines.append(line(QStringLiteral("NET EARNINGS:"), FormatNumber(net, QStringLiteral("$#,##0.00"))));
    return lines;
}

// Prints the centred title and period and then every tally line, without the shortening used on
// the screen. Deductions come last and are worked from the gross passed in, not read back from the
// lines.
void PrintWageReportPage(Canvas& printer, const QString& title, const QString& period, const QStringList& lines,
                         bool withDeductions, double grossEarnings)
{
    ReportPage page(printer);
    ColumnLines& out = page.lines();
    out.at(WageHeadingColumn(title), title);
    out.end();
    out.at(WageHeadingColumn(period), period);
    out.end(3);
    for (const QString& line : lines)
        out.line(line);
    if (withDeductions)
        for (const QString& line : WageDeductionLines(grossEarnings))
            out.line(line);
}

} // namespace wf
