#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/fileio.h"

namespace wf {

// File and folder names as the stations store and compare them. Stored paths may
// use "\" or "/"; names on disk are matched without regard to letter case, because
// the data files have been spelled more than one way over the years and the
// server's file system tells the spellings apart.

// The path with every "\" turned into "/".
QString withForwardSlashes(const QString& storedPath);
// The folder with exactly one "/" at its end.
QString withTrailingSlash(const QString& folder);
// The folder part of a path, up to and including its last separator.
QString folderOfPath(const QString& path);
// The name after the last separator.
QString nameOfPath(const QString& path);

// The path of `name` in `folder` as spelled on disk: the exact spelling when it is
// there, else the one entry whose name matches ignoring case, else folder + name as
// given (a file still to be created). The folder itself is matched the same way.
QString findInFolder(const QString& folder, const QString& name);
// The whole path resolved component by component the same way.
QString resolveCaseInsensitive(const QString& path);

// The whole content of a small text or settings file, found without regard to letter
// case; a file that cannot be opened or read throws FileError with its number and
// name, as does anything but a regular file and a file larger than `limit` (refused
// before anything is allocated).
QByteArray readWholeFile(const QString& path, qint64 limit = WholeFileLimit);

// What a look at a shared file found. NotThere only when the file's folder answered a
// listing and holds no entry of that name; OutOfReach on any other failure (the folder
// missing or not answering, a look or listing that failed, something other than a
// regular file in the file's place), with the error number of what failed. A file
// server that stops answering says "no such file" to a plain existence test: a file
// out of reach is never taken for one that is not there.
enum class Presence { There, NotThere, OutOfReach };
struct FileLook {
    Presence presence = Presence::OutOfReach;
    int error = 0; // the error number when out of reach
};
// One look, names matched ignoring case; no retry (Catalogue::lookForFile retries and asks).
FileLook lookAtFile(const QString& path);
// The same look for work that asks nobody: true when the file is there, false only when
// the server says it is not; throws FileError with the look's error when it is out of reach.
bool FileIsThere(const QString& path);
// 0 when `folder` answers as a folder; PathNotFound when it is missing or something else
// stands there; the error of the look when it could not be looked at.
int folderFailure(const QString& folder);
// The names in a folder, and whether the listing itself failed (its error number, else 0):
// a listing that fails is never taken for an empty folder.
struct FolderListing {
    QStringList names;
    int error = 0;
};
FolderListing listFolder(const QString& folder);

// Existence tests as the folder rules need them: only absolute paths count (a
// path whose drive is not configured never exists), names matched ignoring case.
bool folderExists(const QString& folder);
bool fileExists(const QString& path);

// A name fit to be part of a file name built from a setting or from user input:
// not empty, no separator, no "..", no control character, no drive colon.
bool isPlainFileName(const QString& name);
// A short code such as the map-set code: 1 to 8 letters, digits, "_" or "-".
bool isPlainShortCode(const QString& code);

} // namespace wf
