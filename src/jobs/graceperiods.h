#pragma once

#include <QString>

#include <array>

namespace wf {

class DialogHost;

// The working days a job may stay in its status without a new history line: entries
// 1 to 9 for the statuses 1 to 9, entry 10 for every other status value (Other).
struct GracePeriodsList {
    static constexpr int Count = 10;
    static constexpr int OtherEntry = 10;

    std::array<qint16, Count> days{};

    // The office's standard periods, used when no GracePeriods file exists.
    static GracePeriodsList defaults();
    // The entry (1 to 10) that holds a status's period: its own for 1 to 9, else Other.
    static int entryOf(int status);
    // The period of a status.
    qint16 forStatus(int status) const { return days[entryOf(status) - 1]; }

    bool operator==(const GracePeriodsList&) const = default;
};

// Reads the office's GracePeriods file at `path`. Its ten lines give statuses 1 to 6,
// then Other, then statuses 7, 8 and 9; each the whole days of the line's number
// (2.9 gives 2). No file: the defaults, silently. A file of fewer lines, a line that is
// not a number or lies outside the 16-bit range, or a file that cannot be read: the
// user is told and every entry takes its default. A negative period is told with its
// line and that one entry takes its default.
GracePeriodsList LoadGracePeriods(const QString& path, DialogHost& dialogs);

// The message for a file that cannot be used.
QString GracePeriodsFaultText();

} // namespace wf
