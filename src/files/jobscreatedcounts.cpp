#include "files/jobscreatedcounts.h"

#include "core/catalogue.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QStringList>

namespace wf {

using namespace jbscrtdq;

namespace {

// The most digits a value may have: a sum stays well inside 64 bits.
constexpr int MaxDigits = 18;
// The largest value those digits hold.
constexpr qint64 MaxValue = 999'999'999'999'999'999;

// A value as the file holds it: empty, or plain decimal digits; anything else is unreadable.
std::optional<qint64> readValue(const QString& text, bool& readable)
{
    readable = true;
    if (text.isEmpty())
        return std::nullopt;
    bool digits = text.size() <= MaxDigits;
    for (const QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits) {
        readable = false;
        return std::nullopt;
    }
    return text.toLongLong();
}

QString readLine(Station& station)
{
    Catalogue& files = station.catalogue;
    OpenForScope open(files, JbsCrtdQ, [&files] { files.OpenJbsCrtdQtyForInput(); },
                      [&files] { files.CloseJbsCrtdQtyFile(); });
    return files.atEnd(JbsCrtdQ) ? QString() : files.lineInput(JbsCrtdQ);
}

} // namespace

void JobsCreatedCounts::add(Field field, qint64 n)
{
    // A count already at the most digits a value may have stays there: one more digit
    // would write a line the next update could not read.
    const qint64 now = values[size_t(field)].value_or(0);
    values[size_t(field)] = n > MaxValue - now ? MaxValue : now + n;
}

JobsCreatedCountsRead ReadJobsCreatedCountsLine(const QString& line)
{
    JobsCreatedCountsRead read;
    const QStringList texts = line.split(QLatin1Char(','));
    read.whole = texts.size() == JbsCrtdQFields;
    for (int i = 0; i < JbsCrtdQFields && i < texts.size(); ++i) {
        bool readable = true;
        read.counts.values[size_t(i)] = readValue(texts[i], readable);
        read.whole = read.whole && readable;
    }
    return read;
}

QByteArray JobsCreatedCountsLine(const JobsCreatedCounts& counts)
{
    QStringList texts;
    for (const std::optional<qint64>& value : counts.values)
        texts << (value ? QString::number(*value) : QString());
    return toCp1252(texts.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
}

void UpdateJobsCreatedCounts(Station& station, const std::function<void(JobsCreatedCounts&)>& change)
{
    const QString& path = station.paths.JbsCrtdQPath;
    JobsCreatedCountsRead read;
    {
        ExclusiveWriteSection section(station, path);
        // The counts start empty only when the server says there is no file: a file out
        // of reach fails the update, so the counts are never written again from nothing.
        if (station.catalogue.lookForFile(path, QLatin1String(openRule(OpenGroup::JbsCrtdQtyInput).failureEnding)))
            read = ReadJobsCreatedCountsLine(readLine(station));
        change(read.counts);
        section.replaceWith(JobsCreatedCountsLine(read.counts));
    }
    // Told once the section is given up, so no other station waits on the message.
    if (!read.whole)
        station.env.dialogs->tell(QStringLiteral("The line of '%1' did not hold the seven counts it should.  What was "
                                                 "missing or unreadable there has been counted as empty, and the line "
                                                 "has been written whole again.")
                                      .arg(path));
}

} // namespace wf
