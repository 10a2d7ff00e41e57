#include "jobs/graceperiods.h"

#include "core/fileio.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "platform/dialogs.h"

#include <QFile>

#include <cmath>
#include <limits>
#include <optional>

namespace wf {

namespace {

// The entry each line of the file fills: statuses 1 to 6, Other, statuses 7 to 9.
constexpr std::array<int, GracePeriodsList::Count> EntryOfLine = {1, 2, 3, 4, 5, 6, GracePeriodsList::OtherEntry,
                                                                  7, 8, 9};

// A line's whole days, or nothing when it is not a number of the 16-bit range.
std::optional<qint16> wholeDays(const QByteArray& line)
{
    const std::optional<double> value = ConvertToNumber(QString::fromLatin1(line));
    if (!value)
        return std::nullopt;
    const double days = std::floor(*value);
    if (days < std::numeric_limits<qint16>::min() || days > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(days);
}

QString negativeText(const QString& path, int line, qint16 days, qint16 standard)
{
    return QStringLiteral("Line %1 of the GracePeriodsList '%2' gives a negative grace period (%3 days).  "
                          "The standard %4 day(s) are used for that status instead.")
        .arg(line)
        .arg(path)
        .arg(days)
        .arg(standard);
}

} // namespace

GracePeriodsList GracePeriodsList::defaults()
{
    return GracePeriodsList{};
}

int GracePeriodsList::entryOf(int status)
{
    return status >= 1 && status <= 9 ? status : OtherEntry;
}

QString GracePeriodsFaultText()
{
    return QStringLiteral("There's a fault in the GracePeriodsList you've created.  Until this is fixed, it can't "
                          "be used.  For now, we'll revert to the standard, default grace periods.");
}

GracePeriodsList LoadGracePeriods(const QString& path, DialogHost& dialogs)
{
    const GracePeriodsList standard = GracePeriodsList::defaults();
    const QString found = resolveCaseInsensitive(path);
    // Only a file its folder says is not there gives the defaults silently; a file out
    // of reach is not the office's choice of the defaults, nor a fault in its list.
    if (!FileIsThere(found))
        return standard;

    QFile file(found);
    if (!openForReading(file)) {
        dialogs.tell(GracePeriodsFaultText());
        return standard;
    }
    GracePeriodsList list = standard;
    QStringList negatives;
    for (int line = 1; line <= GracePeriodsList::Count; ++line) {
        if (file.atEnd()) {
            dialogs.tell(GracePeriodsFaultText());
            return standard;
        }
        QByteArray text = file.readLine();
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
        const std::optional<qint16> days = wholeDays(text);
        if (!days) {
            dialogs.tell(GracePeriodsFaultText());
            return standard;
        }
        const int entry = EntryOfLine[line - 1];
        if (*days < 0)
            negatives << negativeText(found, line, *days, standard.days[entry - 1]);
        else
            list.days[entry - 1] = *days;
    }
    for (const QString& text : negatives)
        dialogs.tell(text);
    return list;
}

} // namespace wf
