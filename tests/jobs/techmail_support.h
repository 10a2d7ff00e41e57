#pragma once

#include "core/station.h"

namespace wf::test {

// The staff tables of the mail tests: desks 1 GR (Gail Reed) and 2 AL (Ann Lee),
// technicians RW (Rob White) and GS (Gus Sand), the office OF at technician 0. The
// station sits at `desk`.
inline void FillMailStaff(Station& s, int desk)
{
    s.stations.StationCount = 2;
    s.stations.StationNames[1] = QStringLiteral("Gail Reed");
    s.stations.StationInitialsList[1] = QStringLiteral("GR");
    s.stations.StationNames[2] = QStringLiteral("Ann Lee");
    s.stations.StationInitialsList[2] = QStringLiteral("AL");
    s.stations.StationNumber = qint16(desk);
    s.stations.StationInitials = s.stations.StationInitialsList[desk];
    s.local.StationName = s.stations.StationNames[desk];
    s.techs.TechCount = 2;
    s.techs.TechInitials[0] = QStringLiteral("OF");
    s.techs.TechNames[0] = QStringLiteral("Unassigned");
    s.techs.TechInitials[1] = QStringLiteral("RW");
    s.techs.TechNames[1] = QStringLiteral("Rob White");
    s.techs.TechInitials[2] = QStringLiteral("GS");
    s.techs.TechNames[2] = QStringLiteral("Gus Sand");
}

} // namespace wf::test
