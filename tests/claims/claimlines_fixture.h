#pragma once

// A filled claim form's boxes as the one-line claim writers read them, and the lines of
// the second and third processors assembled field by field from their tables with the
// tables' own widths, apart from the writers and their width lists.

#include "claimwriter1_fixture.h"

namespace wf::test {

// The first processor's filled form with the boxes only the one-line claims read, parts
// column 5 and the three tagged amounts (on plain boxes 40 to 42).
inline ClaimFormBoxes FilledLineClaimForm()
{
    ClaimFormBoxes b = FilledClaimForm();
    const std::pair<int, const char*> plain[] = {
        {1, "Whirlpool"}, {11, " 43 "},    {12, "04"},     {16, "07:45"},   {27, "SVC-9"}, {33, "20.00"},
        {36, "3.25"},     {37, "1,250.00"}, {40, "85.00"}, {41, "12.50"},   {42, "4.10"},  {45, "DLR-55"}};
    for (const auto& [i, text] : plain)
        b.plain[i] = QString::fromLatin1(text);
    b.tagged = {{QStringLiteral("TtldLabor"), 40}, {QStringLiteral("Handling"), 41}, {QStringLiteral("TaxOnSale"), 42}};
    for (int r = 0; r < 7; ++r)
        b.parts[35 + r] = QStringLiteral("FREE%1").arg(r);
    return b;
}

inline QString ServiceBenchSlots(int filledRows)
{
    QString all;
    for (int k = 0; k < 20; ++k)
        all += k < filledRows ? claimRecord({{20, QStringLiteral("PN10%1").arg(k)},
                                               {3, QStringLiteral("00%1").arg(k + 1)},
                                               {8, "00001250"},
                                               {16, QStringLiteral("FREE%1").arg(k)},
                                               {16, QStringLiteral("REF%1").arg(k)},
                                               {20, QStringLiteral("FREE%1").arg(k)}})
                                : claimRecord({{20, ""}, {3, "000"}, {8, "00000000"}, {16, ""}, {16, ""}, {20, ""}});
    return all;
}

inline QString FilledServiceBenchLine()
{
    const QString z8 = QStringLiteral("00000000");
    return claimRecord({{4, "I550"},         {16, FilledKeyBox},      {20, "45001"},       {8, "SVC-9"},
                        {16, "Leaks water"}, {20, "WARR"},            {24, "Whirlpool"},   {20, "MODEL-A100"},
                        {20, "Q"},           {20, "John"},            {40, "12 Elm St"},   {40, ""},
                        {24, "Hilltown"},    {2, "OH"},               {10, "12345"},       {2, "US"},
                        {16, "DLR-55"},      {32, "SER12345"},        {10, "04/10/2026"},  {32, "Corner Appliances"},
                        {32, "Hilltown"},    {2, "OH"},               {1660, ServiceBenchSlots(7)},
                        {2, "03"},           {80, FilledFirstText},   {4, " 43 "},         {10, "04/14/2026"},
                        {10, "04/16/2026"},  {80, "Replaced pump."},  {2, "00"},           {4, " 43 "},
                        {2, "04"},           {8, "8:30"},             {8, "4:15"},         {4, "0465"},
                        {8, "00008500"},     {8, z8},                 {8, "00001250"},     {8, z8},
                        {8, z8},             {8, "00002000"},         {8, z8},             {8, "00000410"},
                        {8, "00000325"},     {8, "00125000"},         {12, ""},            {8, z8},
                        {12, ""}});
}

inline QString KeyPrestigeSlots(int filledRows)
{
    QString all;
    for (int k = 0; k < 26; ++k)
        all += k < filledRows
                     ? claimRecord({{20, QStringLiteral("PN10%1").arg(k)}, {3, QStringLiteral("00%1").arg(k + 1)},
                                    {7, "0001250"}, {10, ""}, {15, QStringLiteral("REF%1").arg(k)}, {1, ""}, {4, ""},
                                    {4, ""}, {12, QStringLiteral("FREE%1").arg(k)}, {10, ""}})
                     : claimRecord({{20, ""}, {3, "000"}, {7, "0000000"}, {10, ""}, {15, ""}, {1, ""}, {4, ""},
                                    {4, ""}, {12, ""}, {10, ""}});
    return all;
}

inline QString FilledKeyPrestigeLine()
{
    const QString z7 = QStringLiteral("0000000");
    return claimRecord({{30, "I550"},      {12, "FREE0"},      {12, "45001"},       {8, "SVC-9"},
                        {12, ""},          {3, "USA"},         {20, ""},            {15, FilledKeyBox},
                        {20, "Q"},         {15, "John"},       {30, "12 Elm St"},   {20, "Hilltown"},
                        {2, "OH"},         {9, "12345"},       {10, "DLR-55"},      {20, "Whirlpool"},
                        {20, "MODEL-A100"}, {25, "SER12345"},  {7, "1260410"},      {1, "Y"},
                        {30, "Corner Appliances"},             {12, ""},            {30, "Hilltown"},
                        {20, "OH"},        {2, ""},            {9, ""},             {7, "1260414"},
                        {7, "1260416"},    {7, ""},            {4, "0830"},         {4, "0415"},
                        {4, "0465"},       {4, ""},            {150, FilledFirstText}, {4, " 43 "},
                        {4, ""},           {4, ""},            {4, ""},             {250, "Replaced pump."},
                        {10, ""},          {10, ""},           {10, ""},            {10, ""},
                        {10, ""},          {10, ""},           {2, "04"},           {7, "0008500"},
                        {7, "0004550"},    {7, z7},            {7, z7},             {7, z7},
                        {7, "0002000"},    {7, "0000325"},     {7, "0000410"},      {7, z7},
                        {3, ""},           {20, "WARR"},       {15, "Leaks water"}, {4, ""},
                        {4, ""},           {1, ""},            {3, ""},             {10, ""},
                        {6, ""},           {12, ""},           {12, ""},            {2, "00"},
                        {1, "3"},          {40, ""},           {8, ""},             {2, ""}}) +
           KeyPrestigeSlots(7);
}

} // namespace wf::test
