#pragma once

#include "journals/receivables_fixture.h"

namespace wf::test {

// A receivable laid out by hand with its street address and notice code as given.
inline QByteArray DunningReceivable(const QByteArray& date, qint32 invoice, float total, float paid,
                                    const QByteArray& name, const QByteArray& address = "1402 W Alder St",
                                    const QByteArray& code = "0")
{
    QByteArray r = HandReceivable(date, invoice, total, paid, name);
    r.replace(48, 30, address.leftJustified(30, ' ', true));
    r.replace(127, 1, code.leftJustified(1, ' ', true));
    return r;
}

} // namespace wf::test
