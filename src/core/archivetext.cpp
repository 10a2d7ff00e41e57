#include "core/archivetext.h"

#include "core/records.h"
#include "platform/cp1252.h"

namespace wf {

void ArchiveText::write(RecordWriter& writer, const QString& text)
{
    const QByteArray bytes = toCp1252(text);
    writer.int16(Tag).int32(qint32(bytes.size())).bytes(bytes);
}

qint64 ArchiveText::storedLength(const QString& text)
{
    return HeaderBytes + toCp1252(text).size();
}

ArchiveText::Header ArchiveText::readHeader(const QByteArray& bytes)
{
    RecordReader reader(bytes);
    Header header;
    header.tag = reader.int16();
    header.length = reader.int32();
    return header;
}

QString ArchiveText::decode(const QByteArray& bytes)
{
    return fromCp1252(bytes);
}

} // namespace wf
