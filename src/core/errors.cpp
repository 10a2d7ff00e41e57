/*
 * Gives failures the numbers and sentences that messages show. An errno value becomes one of the
 * err numbers, a number becomes its description, and FileError binds both to a file name when it
 * is thrown. The procedure report is put together from the same pieces, with its progress point
 * formatted separately. The only data kept is the description table, which is never changed once
 * built.
 */
#include "core/errors.h"

#include <QHash>

#include <cerrno>

namespace wf {

QString errorDescription(int number)
{
    // Built on the first call and shared by every later one. Initialisation of a function's static
    // is thread-safe in C++11 and later, and the table is const, so callers need no lock.
    static const QHash<int, QString> texts = {
        {3, QStringLiteral("Return without GoSub")},
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {10, QStringLiteral("This array is fixed or temporarily locked")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {14, QStringLiteral("Out of string space")},
        {28, QStringLiteral("Out of stack space")},
        {35, QStringLiteral("Sub or Function not defined")},
        {48, QStringLiteral("Error in loading DLL")},
        {51, QStringLiteral("Internal error")},
        {52, QStringLiteral("Bad file name or number")},
        {53, QStringLiteral("File not found")},
        {54, QStringLiteral("Bad file mode")},
        {55, QStringLiteral("File already open")},
        {57, QStringLiteral("Device I/O error")},
        {58, QStringLiteral("File already exists")},
        {59, QStringLiteral("Bad record length")},
        {61, QStringLiteral("Disk full")},
        {62, QStringLiteral("Input past end of file")},
        {63, QStringLiteral("Bad record number")},
        {64, QStringLiteral("Bad file name")},
        {67, QStringLiteral("Too many files")},
        {68, QStringLiteral("Device unavailable")},
        {70, QStringLiteral("Permission denied")},
        {71, QStringLiteral("Disk not ready")},
        {74, QStringLiteral("Can't rename with different drive")},
        {75, QStringLiteral("Path/File access error")},
        {76, QStringLiteral("Path not found")},
        {91, QStringLiteral("Object variable or With block variable not set")},
        {94, QStringLiteral("Invalid use of Null")},
    };
    // A number without an entry still gets a sentence: 60, for instance, gives this general text,
    // so a message never shows empty brackets.
    return texts.value(number, QStringLiteral("Application-defined or object-defined error"));
}

int errorNumberFromErrno(int e)
{
    // Many errno values fall on one number, so the way back is not possible. EAGAIN and EBUSY
    // count as permission denied because a file held by someone else is refused just as a
    // forbidden one is.
    switch (e) {
    case ENOENT: return err::FileNotFound;
    case ENOTDIR: return err::PathNotFound;
    case EACCES:
    case EPERM:
    case EAGAIN:
    case EBUSY:
    case ETXTBSY: return err::PermissionDenied;
    case EROFS: return err::PathFileAccessError;
    case ENOSPC:
    case EDQUOT: return err::DiskFull;
    case EIO: return err::DeviceIoError;
    case ENXIO:
    case ENODEV: return err::DiskNotReady;
    case ENAMETOOLONG:
    case EINVAL: return err::BadFileName;
    case EEXIST: return err::FileAlreadyExists;
    case EMFILE:
    case ENFILE: return err::TooManyFiles;
    case EISDIR: return err::PathFileAccessError;
    // A file server that is not answering: its files are out of reach for now. Never 52,
    // which the close procedures take as a file that needs no closing.
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET:
    case ECONNABORTED:
    case ETIMEDOUT: return err::DeviceUnavailable;
    case EXDEV: return err::CantRenameWithDifferentDrive;
    // Whatever is not listed, 0 included, still becomes a real error number.
    default: return err::PathFileAccessError;
    }
}

// The descriptive text and the file name go in through one arg call, which fills both places in a
// single pass; a "%1" inside a file name is therefore left as it is. The detail is kept for
// detail() only and does not appear in what().
FileError::FileError(int number, const QString& fileName, const QString& detail)
    : std::runtime_error(QStringLiteral("error %1 (%2) %3").arg(number).arg(errorDescription(number), fileName)
                             .toStdString())
    , number_(number)
    , fileName_(fileName)
    , detail_(detail)
{
}

QString formatProgressPoint(double point)
{
    // Ten significant digits without trailing zeros: 3.0 shows as "3", and a point counted up as
    // 0.1 + 0.2 shows as "0.3".
    return QString::number(point, 'g', 10);
}

QString procedureErrorText(const QString& procedure, double point, int number, const QString& description)
{
    return QStringLiteral("Encountered error # %1 (%2) at point %3 in the %4 procedure")
        .arg(number)
        .arg(description, formatProgressPoint(point), procedure);
}

} // namespace wf
