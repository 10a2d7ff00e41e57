#pragma once

#include "core/station.h"
#include "support/test_station.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

namespace wf::test {

// One stored template built from the layout: the ten texts at their offsets, the
// abbreviation at 300, the ids at 303 and 315, the flag at 327 and the amounts (in
// ten-thousandths) at 329 and 337, all blank-filled around them.
inline QByteArray templateBytes(const QStringList& texts, const QByteArray& hvc = {}, const QByteArray& servicer = {},
                                const QByteArray& state = {}, qint16 flag = 0, qint64 scall = 0, qint64 labor = 0)
{
    const int offsets[] = {0, 50, 88, 126, 138, 150, 200, 238, 276, 288};
    QByteArray r(512, ' ');
    for (int i = 0; i < texts.size() && i < 10; ++i)
        r.replace(offsets[i], texts[i].size(), texts[i].toLatin1());
    r.replace(300, hvc.size(), hvc);
    r.replace(303, servicer.size(), servicer);
    r.replace(315, state.size(), state);
    qToLittleEndian<qint16>(flag, r.data() + 327);
    qToLittleEndian<qint64>(scall, r.data() + 329);
    qToLittleEndian<qint64>(labor, r.data() + 337);
    return r;
}

inline QByteArray namedTemplate(const char* name, const QByteArray& hvc = {})
{
    return templateBytes({QString::fromLatin1(name)}, hvc);
}

inline void writeQceFile(TestStation& ts, const QByteArray& bytes)
{
    QFile file(ts.station().paths.QCEFilePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readQceFile(TestStation& ts)
{
    return ts.readFile(ts.station().paths.QCEFilePath);
}

} // namespace wf::test
