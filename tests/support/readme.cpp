/*
 * Cuts one section out of the README.
 */
#include "support/readme.h"

#include <QFile>

namespace wf::test {

QString ReadmeSection(const QString& heading)
{
    QFile readme(QStringLiteral(WF_SAMPLE_DIR "/../README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n## ") + heading + QLatin1Char('\n'));
    if (start < 0)
        return {};
    // Searching from start + 1 passes over the section's own heading; without a later one, -1
    // takes the text to its end.
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
    return text.mid(start, end < 0 ? -1 : end - start);
}

} // namespace wf::test
