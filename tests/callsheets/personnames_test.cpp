/*
 * Checks with a table that ReorderPersonName puts a person's last name first and returns other
 * names as they came.
 */
#include "callsheets/personnames.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(ReorderPersonName, PersonsAreReorderedAndEverythingElseIsLeftAlone)
{
    // The last word moves to the front and the blank before it stays at the end: "JOHN SMITH"
    // gives "SMITH, JOHN ". Case matters: "ACME RENTALS" is left alone, while "Acme Rentals" is
    // turned round like a person's name.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"JOHN SMITH", "SMITH, JOHN "},
        {"MARY ANN BAKER", "BAKER, MARY ANN "},
        {"  JOHN  SMITH  ", "SMITH, JOHN  "},
        {"SMITH", "SMITH, "},
        {"", ", "},
        {"SMITH, JOHN", "SMITH, JOHN"},
        {"O'BRIEN PAT", "O'BRIEN PAT"},
        {"JOHN SMITH 2ND", "JOHN SMITH 2ND"},
        {"ACME RENTALS", "ACME RENTALS"},
        {"SUNSET VILLAGE APTS", "SUNSET VILLAGE APTS"},
        {"RENT A WRECK", "RENT A WRECK"},
        {"MAPLE SCHOOL", "MAPLE SCHOOL"},
        {"1200 NW", "1200 NW"},
        {"OAK ST NE", "OAK ST NE"},
        {"Acme Rentals", "Rentals, Acme "},
        {"RENT-A-CENTER SALES", "SALES, RENT-A-CENTER "},
        {"HOMER SIMPSON", "SIMPSON, HOMER "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReorderPersonName(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected));
    }
}

} // namespace
} // namespace wf
