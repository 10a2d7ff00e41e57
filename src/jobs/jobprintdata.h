#pragma once

#include "files/jobrecord.h"
#include "shell/jobprintsettings.h"

#include <QString>

#include <array>
#include <variant>

namespace wf {

class Station;
struct NewJob;

// The printable values of one job, in the order the printed forms have always
// passed them (the job text printing, the invoice, the job export and the finished
// forms each lay them out their own way). A value the source does not set keeps what
// the caller put there.
struct JobPrintData {
    QString InvoiceNumber;            // 1
    QString InvoiceDate;              // 2
    QString CustomerName;             // 3
    QString CustomerAddress;          // 4
    QString CustomerCity;             // 5
    QString CustomerTel1;             // 6
    QString CustomerTel2;             // 7
    QString LocationName;             // 8
    QString LocationAddress;          // 9
    QString LocationCity;             // 10
    QString LocationTel1;             // 11
    QString LocationTel2;             // 12
    QString ItemType;                 // 13
    QString ItemMake;                 // 14
    QString Appointment;              // 15
    QString Description;              // 16
    QString History;                  // 17
    QString Department;               // 18
    QString TechName;                 // 19
    QString UnitModel;                // 20
    QString UnitSerial;               // 21
    QString UnitOtherNumber;          // 22
    QString UnitPurchaseDate;         // 23
    QString UnitDealer;               // 24
    QString ServicerID;               // 25
    QString StateID;                  // 26
    QString MoreInfoNote;             // 27
    QString PoNumber;                 // 28
    QString ContractNumber;           // 29
    QString Reserved;                 // 30: never set
    QString CustomerTel1Ext;          // 31
    QString CustomerTel2Ext;          // 32
    QString LocationTel1Ext;          // 33
    QString LocationTel2Ext;          // 34
    QString ServiceCallRate;          // 35
    QString ClientServiceCallAmount;  // 36
    QString ClientLaborAmount;        // 37

    bool operator==(const JobPrintData&) const = default;
};

// The job being created: the Create Job/Sale window's boxes and, of the call sheet
// in use, its boxes 0 (customer name) to 13 (description), the extension boxes
// beside its four telephone boxes (3, 4, 8 and 9) and its more-info text, all as
// they read when the print is asked for.
struct NewJobPrintSource {
    QString InvNmbr;  // txtInvNmbr
    QString InvDt;    // txtInvDt
    QString Tech;     // txtTech
    QString Dept;     // cboDept
    std::array<QString, 14> Boxes;
    std::array<QString, 4> TelSffx;  // txtTelSffx(3), (4), (8), (9)
    QString MoreInfo;
};

// The same values from the job the creation window builds, with the date box and the
// call sheet's extension boxes, which the job itself does not keep.
NewJobPrintSource MakeNewJobPrintSource(const NewJob& job, const QString& InvDt,
                                        const std::array<QString, 4>& TelSffx);

// Where the values come from, each passed as the caller's own copy: a job of
// JobsCurrent ("CurrentWip"), an archived job ("ArchivedWip") or the job being
// created ("NewJob"). A default-made source names none of them.
using JobPrintSource = std::variant<std::monostate, JobRecord, ArchivedJobRecord, NewJobPrintSource>;

enum class JobPrintSourceKind { Unknown, CurrentWip, ArchivedWip, NewJob };
JobPrintSourceKind KindOfSource(const JobPrintSource& source);

// Gathers the job's printable values from the source, over `passed`: the unit linked
// to the job (its type and make filling blanks; for a new job its make replacing the
// link text of the make box), the technician's name, the department with
// departments on, the service-call rate for the job's grid, the client's quick-entry
// values, the P.O. and contract numbers (the names cut before their double blank
// while the layout places boxes 29 and 30) and a new job's telephone extensions. The
// services it asks report their own failures. A source that names no job is a
// programming error: it asserts in a debug build and gives `passed` unchanged.
JobPrintData GatherJobPrintData(Station& station, const JobPrintSource& source, const JobPrintSettings& settings,
                                JobPrintData passed = JobPrintData());

} // namespace wf
