#pragma once

#include <QByteArray>
#include <QString>

namespace wf {

class RecordWriter;

// Texts of the archive files as they are stored one after the other: the type tag 3
// (2 bytes), the length of the text in bytes (4 bytes) and its CP1252 bytes.
struct ArchiveText {
    static constexpr int HeaderBytes = 6;  // type tag and length
    static constexpr qint16 Tag = 3;

    // Appends the stored form of a text.
    static void write(RecordWriter& writer, const QString& text);
    // The number of bytes a text takes stored, its header included.
    static qint64 storedLength(const QString& text);

    // The header read from the first HeaderBytes bytes of `bytes` (which must hold them).
    struct Header {
        qint16 tag = 0;
        qint32 length = 0;
        bool hasTextTag() const { return tag == Tag; }
    };
    static Header readHeader(const QByteArray& bytes);
    // The text of stored bytes.
    static QString decode(const QByteArray& bytes);
};

} // namespace wf
