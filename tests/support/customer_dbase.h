#pragma once

#include "files/cstmrdbs.h"

#include <QString>

#include <vector>

namespace wf {
class Station;
}

namespace wf::test {

// Writes the station's CstmrDbs with these entries in this order and its three
// indexes (name, address, telephone) in the key order, then opens them as start-up
// does.
void writeCustomerDatabase(Station& station, const std::vector<CustomerDbaseEntry>& entries);

} // namespace wf::test
