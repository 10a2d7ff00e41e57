#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace wf {

// Stored texts are Windows-1252. A character with no CP1252 byte is stored as "?".
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);
QString fromCp1252(const char* bytes, qsizetype length);
// The CP1252 byte of one character, or '?' when it has none.
unsigned char cp1252Byte(QChar ch);
QChar cp1252Char(unsigned char byte);
// Each byte as the upper-case character it reads as, for comparisons of stored names
// that ignore letter case (a null character for none).
const std::array<QChar, 256>& cp1252UpperTable();

} // namespace wf
