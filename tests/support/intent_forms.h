#pragma once

#include "core/writeintent.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace wf::test {

// An intent file as the first form of the file wrote it: the same fields and bytes
// behind the magic "WFINTNT2", checked with a SHA-256 (or with `hash`, to make one
// whose checksum does not fit its form).
inline QByteArray firstFormIntentFile(const QByteArray& intentFile,
                                      QCryptographicHash::Algorithm hash = QCryptographicHash::Sha256)
{
    const qsizetype body = intentFile.size() - qsizetype(writeintent::ChecksumLength);
    const QByteArray old = QByteArray("WFINTNT2") + intentFile.mid(8, body - 8);
    return old + QCryptographicHash::hash(old.mid(16), hash);
}

} // namespace wf::test
