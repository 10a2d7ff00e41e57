/*
 * Quotes and joins export values; joining adds no quotes, so texts must pass through QuotedText
 * first.
 */
#include "core/quotedvalues.h"

namespace wf {

QString QuotedText(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString JoinExportValues(const QStringList& values)
{
    return values.join(QLatin1Char(','));
}

} // namespace wf
