#pragma once

#include <QString>

namespace wf {

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The version of this program.
ProgramVersion RunningProgramVersion();
// "2.7", "2.12": major and minor, as the About boxes show them.
QString ProgramVersionText(const ProgramVersion& version);
// An About box's title: its designed text ending "Version ", a blank, the major and
// minor version and the revision in brackets ("... Version  0.1 (0)").
QString VersionTitle(const QString& design, const ProgramVersion& version);

} // namespace wf
