#include "schedule/schedulesort.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "schedule/schedulelines.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace wf {

namespace {

// How far a "!" line at either end of the list is taken to stand from its one
// neighbour, and how far a final "+" or "-" moves a line.
constexpr double SortEndDistance = 0.3;
constexpr double SortNudge = 0.05;
constexpr double SortKeyGrid = 1e6;

// The appointment's date words with a single time: "12/9 MON 7:00".
double unavailableKey(const QString& appointment, const QString& time, const ProgramClock& clock)
{
    return DtTmVal(GetFirstWord(appointment) + QLatin1Char(' ') + GetSecondWord(appointment) + QLatin1Char(' ') + time,
                   clock);
}

} // namespace

QList<double> ScheduleSortKeys(const QList<SchdListEntry>& lines, const ProgramClock& clock)
{
    const qsizetype n = lines.size();
    QList<QString> texts;
    texts.reserve(n);
    for (const SchdListEntry& line : lines)
        texts.append(RTrimBlanks(line.AppointmentText));
    QList<double> plain(n);
    for (qsizetype k = 0; k < n; ++k)
        plain[k] = DtTmVal(texts.at(k), clock);

    QList<double> keys(n);
    for (qsizetype k = 0; k < n; ++k) {
        const QString name = TrimBlanks(lines.at(k).Name);
        const QString& text = texts.at(k);
        double key;
        if (EqualsNoCase(name, QStringLiteral("Unvlbl Until")))
            key = unavailableKey(text, QStringLiteral("7:00"), clock);
        else if (EqualsNoCase(name, QStringLiteral("Unvlbl After")))
            key = unavailableKey(text, QStringLiteral("6:59"), clock);
        else if (n > 2 && GetNthWord(text, 4) == QLatin1String("!")) {
            const double previous = k == 0 ? plain.at(1) - SortEndDistance : keys.at(k - 1);
            const double next = k == n - 1 ? plain.at(k - 1) + SortEndDistance : plain.at(k + 1);
            key = (previous + next) / 2;
        } else
            key = plain.at(k);
        if (text.endsWith(QLatin1Char('+')))
            key += SortNudge;
        else if (text.endsWith(QLatin1Char('-')))
            key -= SortNudge;
        // Kept on a grid of millionths, so that a nudged frame's key equals the key of
        // the frame it reaches ("9-12+" and "10-1") despite the rounding of the sums.
        keys[k] = std::nearbyint(key * SortKeyGrid) / SortKeyGrid;
    }
    return keys;
}

QList<qsizetype> ScheduleSortOrder(const QList<double>& keys)
{
    QList<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return keys.at(a) < keys.at(b); });
    return order;
}

ScheduleSortOutcome SortScheduleList(Station& station, const FileStamp& loaded)
{
    ScheduleSortOutcome outcome;
    const QString& path = station.paths.SchdListPath;
    ExclusiveWriteSection section(station, path);
    // A job number change stopped between its renames is finished first: its rename
    // still to come would put back the list read here.
    station.catalogue.FinishInterruptedSets(OpenGroup::ScheduleList);
    const auto start = std::chrono::steady_clock::now();
    outcome.listChanged = IsFileChangedSince(path, loaded);
    // A list out of reach fails the sort: it is never sorted, nor backed up, as empty.
    const QByteArray old =
        station.catalogue.lookForFile(path, QLatin1String(openRule(OpenGroup::ScheduleList).failureEnding))
            ? readWholeFile(path)
            : QByteArray();
    const qsizetype length = SchdListEntry::Length;
    outcome.count = old.size() / length;
    if (outcome.count > MaxScheduleLines) {
        outcome.refused = true;
        outcome.stamp = TakeFileStamp(path);
        outcome.lockHeld = std::chrono::steady_clock::now() - start;
        return outcome;
    }
    QList<SchdListEntry> lines;
    lines.reserve(outcome.count);
    for (qint64 r = 0; r < outcome.count; ++r)
        lines.append(SchdListEntry::fromRecord(old.mid(r * length, length)));
    const QList<qsizetype> order = ScheduleSortOrder(ScheduleSortKeys(lines, *station.env.clock));

    // Each record is written from its line's fields as the list holds them (the name
    // trimmed), its spare bytes blank.
    QByteArray sorted;
    sorted.reserve(old.size());
    for (const qsizetype k : order) {
        SchdListEntry line = LineFromRecord(lines.at(k), k + 1).entry;
        line.Spare = QByteArray(SchdListEntry::SpareWidth, ' ');
        sorted += line.toRecord();
    }
    // A torn record at the end (a write cut short) stays where it was.
    sorted += QByteArrayView(old).sliced(outcome.count * length);

    writeFileAtomically(station.paths.SchdListBakPath, old);
    section.replaceWith(sorted);
    outcome.stamp = TakeFileStamp(path);
    outcome.lockHeld = std::chrono::steady_clock::now() - start;
    return outcome;
}

} // namespace wf
