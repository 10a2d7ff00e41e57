#pragma once

#include <QList>
#include <QString>

namespace wf {

class Catalogue;

// A schedule line that waits for its technician's report, as the technician window
// lists it: invoice number, name and appointment, each trimmed.
struct UnreportedDispatch {
    QString invoice, name, appointment;
};
// At most this many are kept; the count goes on past it.
constexpr int MaxUnreportedDispatches = 50;

// The lines of the schedule list whose technician is `tech` and whose status is "W"
// (both without regard to case), read from the list opened shared for the walk.
// `count` is every such line; the list keeps the first 50.
QList<UnreportedDispatch> FindUnreportedDispatches(Catalogue& files, const QString& tech, int& count);

// The texts of the technician window's modes.
namespace techtext {
QString TechCaption(const QString& techName);
QString AnyKeyForTechMail(const QString& firstName, int mailCount);
QString AnyKeyForReports(const QString& firstName, bool mailWasRead);
QString ReturningDirty(const QString& firstName, const QList<UnreportedDispatch>& items, int count);
QString SecondChance(const QString& firstName);
QString ReturningClean(const QString& firstName, int mailCount);
QString LeavingWithMail(const QString& firstName, int mailCount);
QString NoMailOfficeGreeting(const QString& firstName);
QString AnyKeyForOfficeMail(const QString& firstName, int mailCount);
QString AfterOfficeMail(const QString& firstName, int mailCount);
QString RequestLogout(const QString& firstName);
QString LookupPrompt();
QString LookupShortPrompt();
QString NoMatches();
} // namespace techtext

} // namespace wf
