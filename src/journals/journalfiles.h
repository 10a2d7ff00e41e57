#pragma once

#include <QString>

namespace wf {

class FileError;
class Station;

// Tells a file of the journals' work that could not be read, with its name (the path
// given when the error names none), its error number and description.
void TellJournalReadFailure(Station& station, const QString& path, const FileError& error);

} // namespace wf
