#include "core/archivetext.h"

#include "core/records.h"
#include "platform/cp1252.h"

namespace wf {

namespace {

// The header before a text's bytes; the length is the count of the bytes that follow.
constexpr auto ArchiveTextHeaderFields = [] {
    using namespace fields;
    using H = ArchiveText::Header;
    return layout<H>(int16(&H::tag), int32(&H::length));
}();
static_assert(ArchiveTextHeaderFields.bytes() == ArchiveText::HeaderBytes);

} // namespace

void ArchiveText::write(RecordWriter& writer, const QString& text)
{
    const QByteArray bytes = toCp1252(text);
    ArchiveTextHeaderFields.write(writer, Header{Tag, qint32(bytes.size())});
    writer.bytes(bytes);
}

qint64 ArchiveText::storedLength(const QString& text)
{
    return HeaderBytes + toCp1252(text).size();
}

ArchiveText::Header ArchiveText::readHeader(const QByteArray& bytes)
{
    return ArchiveTextHeaderFields.decode(bytes);
}

QString ArchiveText::decode(const QByteArray& bytes)
{
    return fromCp1252(bytes);
}

} // namespace wf
