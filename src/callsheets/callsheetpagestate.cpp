/*
 * Does the arithmetic and text work behind a page of four call sheet windows: which sheet a page
 * starts at, how a sheet number becomes a caption and is read back from it, and how status codes
 * map to option indexes. PageLoadFailures runs the steps of a page load and carries one failure
 * count across them, so trouble in an early step uses up the quiet retries of later ones.
 */
#include "callsheets/callsheetpagestate.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/records.h"
#include "core/station.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "files/callsheetfile.h"

namespace wf {

namespace {
constexpr int CaptionPrefixLength = 13;  // "Call Sheet # "
}

// Integer division drops the remainder: 7 slots give 7 / 4 * 4 + 1 = 5, and 8 slots give 9, a page
// with no sheet on it yet.
int LastPageFirstSheet(int callsheetCount)
{
    return callsheetCount / CallsheetPageState::WindowCount * CallsheetPageState::WindowCount + 1;
}

int ResolvePageFirstSheet(int requested, int callsheetCount)
{
    if (callsheetCount <= 0)
        return 1;
    if (requested == 0)
        return LastPageFirstSheet(callsheetCount);
    return requested;
}

QString CallsheetCaption(int sheetNumber)
{
    if (sheetNumber <= 0)
        return QStringLiteral("Call Sheet # (unassigned)");
    // The number is written as the platform wrote a positive number: with a blank
    // before it, so two blanks stand after "#".
    return QStringLiteral("Call Sheet #  ") + QString::number(sheetNumber);
}

qint16 CallsheetNumberFromCaption(const QString& caption)
{
    // Trimming removes the blank CallsheetCaption puts before the number. "(unassigned)" starts
    // with no digit, so toInt gets an empty text, ok turns false and the result is 0; a number
    // over 32767 also gives 0, as it would not fit a qint16.
    const QString rest = caption.mid(CaptionPrefixLength).trimmed();
    int digits = 0;
    while (digits < rest.size() && rest.at(digits).isDigit())
        ++digits;
    bool ok = false;
    const int value = rest.left(digits).toInt(&ok);
    return ok && value <= 32767 ? qint16(value) : qint16(0);
}

int StatusOptionOfCode(const QString& code)
{
    // The length is tested first, so at(0) is not reached for an empty code. Code "3" gives 2 +
    // ('3' - '1') = 4.
    if (code.size() != 1 || code.at(0) < QLatin1Char('1') || code.at(0) > QLatin1Char('5'))
        return -1;
    return FirstStatusOption + (code.at(0).unicode() - '1');
}

QString StatusCodeOfOption(int optionIndex)
{
    // The upper bound leaves out option 6, which gets its "5" from the last line, as does an index
    // below 2.
    if (optionIndex >= FirstStatusOption && optionIndex < LastStatusOption)
        return QString(QChar('1' + optionIndex - FirstStatusOption));
    return QStringLiteral("5");
}

QString OptionCaption(int optionIndex)
{
    static const char* const captions[] = {"My own",  "Another's", "&Current",  "&Hibernate",
                                           "de&Lete", "&Job/Sale", "othrws &Dn"};
    if (optionIndex < 0 || optionIndex > LastStatusOption)
        return QString();
    return QString::fromLatin1(captions[optionIndex]);
}

QString OriginDeskAndTimeText(const QString& originDesk, double originTime)
{
    return originDesk + QLatin1Char(' ') + FormatDate(originTime, QStringLiteral("h:nn am/pm"));
}

QString OriginDateText(double originTime)
{
    return FormatDate(originTime, QStringLiteral("ddd m/d/yy"));
}

PageLoadFailures::PageLoadFailures(Station& station)
    : station_(station)
{
}

bool PageLoadFailures::run(int sheetNumber, const std::function<void()>& step)
{
    // After a failure the step runs again from its beginning, so it must bear being repeated after
    // stopping half way.
    for (;;) {
        QString description;
        try {
            step();
            return true;
        } catch (const OpenFailure&) {
            // The clerk chose not to disregard it (or nobody was asked): the load fails.
            throw;
        } catch (const FileError& e) {
            description = e.description();
        }
        // The count is not reset between calls: once it has reached 10, a failure in a later step
        // asks at once, without a wait.
        if (++failures_ < 10) {
            station_.wait.WaitTicks(2);
            continue;
        }
        DisregardRepeatedFailure(station_,
                                 QStringLiteral("Wrenfield has generated repeated '") + description +
                                     QStringLiteral("' errors while attempting to load text into Callsheet # ") +
                                     QString::number(sheetNumber) +
                                     QStringLiteral(".  Do you wish to disregard and proceed regardless?"),
                                 station_.paths.CllShtFlPath);
        return false;
    }
}

} // namespace wf
