#pragma once

#include <QString>

#include <stdexcept>

namespace wf {

// Error numbers of the platform the system was written for, which messages show
// and callers tell apart.
namespace err {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIoError = 57;
constexpr int FileAlreadyExists = 58;
constexpr int BadRecordLength = 59;
constexpr int DiskFull = 61;
constexpr int InputPastEndOfFile = 62;
constexpr int BadRecordNumber = 63;
constexpr int BadFileName = 64;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int CantRenameWithDifferentDrive = 74;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
} // namespace err

// The standard description of an error number ("File not found" for 53).
QString errorDescription(int number);
// The error number for a C library errno value (ENOENT is 53, ENOSPC 61 ...).
int errorNumberFromErrno(int errnoValue);

// A failed file operation: its number, its description and the file concerned.
class FileError : public std::runtime_error {
public:
    explicit FileError(int number, const QString& fileName = QString(), const QString& detail = QString());
    int number() const { return number_; }
    QString description() const { return errorDescription(number_); }
    const QString& fileName() const { return fileName_; }
    const QString& detail() const { return detail_; }

private:
    int number_;
    QString fileName_;
    QString detail_;
};

// The procedure-error report: "Encountered error # 53 (File not found) at point 2.5
// in the OpenSchdList procedure". point is shown as the procedure counted it.
QString procedureErrorText(const QString& procedure, double point, int number, const QString& description);
QString formatProgressPoint(double point);

} // namespace wf
