#include "files/timeframes.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"


namespace wf {

QStringList DefaultTimeFrames()
{
    return {QStringLiteral("7-10"), QStringLiteral("8-11"), QStringLiteral("9-12"), QStringLiteral("10-1"),
            QStringLiteral("11-2"), QStringLiteral("12-3"), AnyTimeLabel,           QStringLiteral("1-4"),
            QStringLiteral("2-5"),  QStringLiteral("3-6"),  QStringLiteral("4-7"),  QStringLiteral("5-8"),
            QStringLiteral("6-9")};
}

TimeFrameRead ReadTimeFrameFile(const QString& path)
{
    TimeFrameRead read;
    // Anything but a list its folder says is not there counts as the list: a folder in its
    // place or a server not answering cannot be read, which is told, rather than passed
    // over for the built-in list.
    read.fileExists = lookAtFile(path).presence != Presence::NotThere;
    if (!read.fileExists)
        return read;
    QByteArray bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const FileError& error) {
        read.error = error.description();
        return read;
    }
    // Lines end with CR LF, LF or CR alone; the end of the last line needs none.
    const QString text = fromCp1252(bytes);
    QString line;
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            read.entries.append(TrimBlanks(line));
            line.clear();
            pending = false;
            continue;
        }
        line.append(ch);
        pending = true;
    }
    if (pending)
        read.entries.append(TrimBlanks(line));
    return read;
}

QString TimeFrameLoadErrorMessage(const QString& description, const QString& path)
{
    return QStringLiteral("Encountered error # '") + description + QStringLiteral("' on going to load TimeFrames from '") +
           path + QStringLiteral("'.");
}

std::optional<int> LoadTimeFrames(QStringList& list, Station& station)
{
    const QString& path = station.paths.TimeFrmsLstPath;
    const TimeFrameRead read = ReadTimeFrameFile(path);
    if (read.error) {
        station.env.dialogs->message(TimeFrameLoadErrorMessage(*read.error, path), Buttons::Ok, Icon::None,
                                     QString());
        return std::nullopt;
    }
    if (read.fileExists) {
        list.append(read.entries);
        station.DefaultTimeFrame = list.size() == 1 ? list.constFirst() : QString();
    } else {
        list.append(DefaultTimeFrames());
    }
    return TimeFrameListHeight(int(list.size()));
}

} // namespace wf
