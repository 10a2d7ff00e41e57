#pragma once

#include "customers/cstmrdbscopy.h"
#include "startup/updater.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace wf {

struct Environment;
class Station;

// ---- The demonstration date ----------------------------------------------------------

// Whether the business name makes this a demonstration installation: "Demo" is one
// of its words, in any letter case ("Wf-Demo", "Acme DEMO Repair"), so that a
// business called "Demolition ..." keeps its real date.
bool IsDemoBusinessName(const QString& businessName);

// Puts the demonstration date, 19 April 2000, on the program clock and gives the
// date to return to on exit. When the program clock shows that date already, the
// user types the date to return to (asked again until it is a valid date) and the
// clock stays; otherwise today is kept for the return and, outside demonstration
// mode, the change is announced first. The system's clock is never touched.
QDate ApplyDemonstrationDate(Environment& env, bool demoMode);

// ---- The newer program ---------------------------------------------------------------

// The program file this station runs: the program's folder + the program name, or
// the install folder's when the program's folder is not known.
QString OwnProgramFile(const QString& installFolder, const QString& programFolder);

// What the check for a newer program needs round it: how the updater is started
// (with the install folder), told through the program's ending afterwards.
struct NewerProgramCheck {
    QString installFolder;
    QString programFolder;
    std::function<bool(const QString& updater, const QString& installFolder)> startUpdater;
    // The progress point and the drive under examination, kept current for the
    // failure message of the start-up sequence.
    float NewerExeCheckPoint = 0;
    QString NewerExeCheckDrive;
};

// Looks for a newer program file on the server drive of the local settings only
// (its Wf folder, else its root): taken when it is more than 20 minute boundaries
// newer than this station's own and its published checksum matches; a newer one
// without a matching checksum is refused with a message. On Yes to "Update
// Wrenfield?" writes NewUpdateString, starts the updater and ends the program; a
// missing updater is told and start-up goes on. A failure (a missing own program
// file, an unwritable hand-over) is told with the point and drive and start-up goes on.
void CheckForNewerExe(Station& station, NewerProgramCheck& check);

// ---- The customer-database index freshness -------------------------------------------

// The stamps the index freshness messages show: "m/d/yy   h:nn am/pm".
QString IndexStampText(const QDateTime& moment);

// What the search of the other stations found.
struct FresherCstmrDbase {
    enum Kind { NoCheck, Good, Closer, None };
    Kind kind = NoCheck;
    QString drive;        // "G:"
    QString folder;       // that station's CstmrDbs folder
    QDateTime local;      // this station's CstmrDbs
    QDateTime marker;     // DtLstIndxd
};
// NoCheck when DtLstIndxd or the local CstmrDbs is missing, when the local copy is
// current (within 90 minute boundaries of the stamp), or when an archiving notice
// shows another station at work on the indexes (it copies them here when done).
// Otherwise the first station of the network settings whose copy is current (Good),
// else the last one closer to the stamp by more than 91 than the best before it
// (Closer), else None. `point` follows the progress points of the failure message.
FresherCstmrDbase FindFresherCstmrDbase(Station& station, int& point);

// Fetches the five files of a station's copy into this station's customer-database
// paths as one set: each is read under its lock and checked (CstmrDbs a whole
// number of 48-byte entries, the three customer indexes one 16-byte record for each
// entry, InvNdx whole 16-byte records), kept in a snapshot with its modification
// time, and only when all five are good are they put in place together. A missing
// or short file throws FileError and the old set stays. `narrate` shows each
// "Copying from ... to ..." line; `point` follows the progress points.
void FetchCstmrDbaseSet(Station& station, const QString& sourceFolder,
                        const std::function<void(const QString&)>& narrate, int& point);

// The whole check of the start-up: the search, the question or the notice, and on
// Yes the fetch under this station's archiving notice with its files closed; the
// notice, the flag and the narration are undone and the files opened again however
// the fetch ends. Failures are told with their point; start-up goes on.
void CheckOnCstmrDbaseIndexes(Station& station, const CstmrDbaseCopyWindows& windows);

// ---- Shipped files on the server -----------------------------------------------------

// A file delivered with the installation that every station uses from the server.
struct ShippedFile {
    QString serverPath;
    QString name;       // as looked for in the install folder
    QDate delivered;    // the delivered version's date; invalid for none
};
// The files of this version: the three finished-form definitions (the unit database
// is made on the server by the unit database itself).
QList<ShippedFile> ShippedServerFiles(const Station& station);

// For each file in order: missing on the server, it is taken from the install
// folder (that copy then removed) or from its netdata folder (kept), with its
// modification time; found nowhere, "Fix needed" names it. An install-folder copy of
// the delivered date is removed. A failure is told and ends the work of this start.
void CopyShippedFilesToServer(Station& station, const QString& installFolder, const QList<ShippedFile>& files);

} // namespace wf
