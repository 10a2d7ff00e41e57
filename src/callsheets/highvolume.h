#pragma once

#include "core/stationvalues.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace wf {

// What the call sheets make of the high-volume clients' table besides what every
// subsystem uses of it (startup/hvcabbreviations.h): texts compare without regard to
// letter case.

// The text holds a "-" and what stands before the first one is an abbreviation.
bool StartsWithHvcAbbreviation(const HvcAbbreviationTable& table, const QString& text);

// The same test over stored CP1252 names, for walks over many records: a file's names
// repeat their few clients' prefixes, so each prefix (the bytes up to the first "-") is
// decoded and looked up once.
class HvcPrefixTest {
public:
    explicit HvcPrefixTest(const HvcAbbreviationTable& clients) : clients_(clients) {}

    bool startsWithAbbreviation(QByteArrayView storedName);

private:
    const HvcAbbreviationTable& clients_;
    QHash<QByteArray, bool> seen_;
};

} // namespace wf
