#pragma once

#include <QString>

namespace wf {

// A person's name written first name first ("JOHN SMITH") turned into last name,
// comma, blank, first names ("SMITH, JOHN "). A name that already holds a comma, or
// holds a digit or an apostrophe, or one of the upper-case business words (" RENTALS ",
// " CLINIC ", ...) as a word of its own, is a business, an institution or an address
// and comes back unchanged. The front part keeps the blanks that stood before the last
// word, so the result ends in at least one blank; the call sheet's save trims it.
QString ReorderPersonName(const QString& name);

} // namespace wf
