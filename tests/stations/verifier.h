#pragma once

#include "stations/stationwork.h"

#include <QStringList>

namespace wf::stations {

// What the verifier found in a work folder after its stations stopped (finished or
// killed). Every count is of faults; `acknowledged` is how many logged operations it
// checked.
struct VerifyReport {
    int acknowledged = 0;
    int lost = 0;        // an acknowledged operation whose effect is missing
    int duplicated = 0;  // a number given twice, a sheet or a line stored twice, an edit lost under another
    int unreadable = 0;  // a file or record that does not decode
    int torn = 0;        // a record or replaced file that is neither wholly old nor wholly new
    QStringList problems;  // the first few, for the reader of the output

    bool clean() const { return lost == 0 && duplicated == 0 && unreadable == 0 && torn == 0; }
    void add(int VerifyReport::*count, const QString& problem);
};

// Reads every shared file of the work folder from its first record to its last and
// checks each acknowledged operation of the stations' logs against it.
VerifyReport VerifyWorkFolder(const WorkFolder& work, int stationCount);

} // namespace wf::stations
