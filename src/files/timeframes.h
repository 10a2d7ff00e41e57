#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class DialogHost;
class Station;

// The label the time-frame list shows for "any time of the day"; a form that inserts
// the chosen entry writes "!" in its place.
inline const QString AnyTimeLabel = QStringLiteral("Any-Tm");

// The office's usual time frames when TimeFrms.Lst does not exist, in list order.
QStringList DefaultTimeFrames();

// What reading TimeFrms.Lst came to.
struct TimeFrameRead {
    bool fileExists = false;
    QStringList entries;         // one per line, trimmed; a blank line is an empty entry
    std::optional<QString> error;  // the error's description when the file could not be read
};
TimeFrameRead ReadTimeFrameFile(const QString& path);

// The message of a list file that exists but could not be read.
QString TimeFrameLoadErrorMessage(const QString& description, const QString& path);

// The height of the pick list for that many entries, in twips.
constexpr int TimeFrameListHeight(int entries) { return 95 + 195 * entries; }

// Appends the time frames to `list` (never cleared first): the file's lines when
// TimeFrms.Lst exists, setting the station's DefaultTimeFrame to the only entry when
// the list then holds exactly one and to the empty text otherwise; the defaults
// without the file, leaving DefaultTimeFrame alone. Returns the list's new height for
// every entry it holds; nothing when the file could not be read, which has been told
// to the user (the entries read before the error stay, DefaultTimeFrame is unchanged).
std::optional<int> LoadTimeFrames(QStringList& list, Station& station);

} // namespace wf
