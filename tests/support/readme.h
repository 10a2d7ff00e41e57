#pragma once

#include <QString>

namespace wf::test {

// The README's section under the heading ("## " + heading), up to the next such
// heading; empty when the README or the section is not there.
QString ReadmeSection(const QString& heading);

} // namespace wf::test
