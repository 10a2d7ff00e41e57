#pragma once

#include <QByteArray>
#include <QString>

namespace wf {

// Stored texts are Windows-1252. A character with no CP1252 byte is stored as "?".
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);
QString fromCp1252(const char* bytes, qsizetype length);
// The CP1252 byte of one character, or '?' when it has none.
unsigned char cp1252Byte(QChar ch);
QChar cp1252Char(unsigned char byte);

} // namespace wf
