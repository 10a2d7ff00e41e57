#pragma once

#include <QString>
#include <QStringList>

namespace wf {

// One value of a quoted comma-separated export line: a text between double quotes
// (an inner double quote doubled, so a size such as 24" keeps the line whole), a
// number in plain decimal, or no value at all.
QString QuotedText(const QString& text);
// Joins the written values with single commas.
QString JoinExportValues(const QStringList& values);

} // namespace wf
