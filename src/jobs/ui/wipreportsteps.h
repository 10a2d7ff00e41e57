#pragma once

#include <QString>

#include <functional>

namespace wf {

class frmWipReport;

// One step of the post-dispatch report: its question (prompt, kind, with the Backup
// button and the quantity box or not), when it is passed over, and where its answers
// lead. `passOver` runs before the question: when it has asked another step in its
// place it is true and nothing of this step shows. `before` runs just before the
// question is put, `after` once it is on screen (a pre-filled answer, a window opened
// beside it). `yes` answers Yes and an accepted Enter; `no` and `backup` the other
// buttons. A step without a handler for a button does nothing there.
struct ReportStepRow {
    const char* name;
    std::function<QString(frmWipReport&)> prompt;
    QString kind;
    bool backup = false;
    bool quantity = false;
    std::function<bool(frmWipReport&)> passOver;
    std::function<void(frmWipReport&)> yes;
    std::function<void(frmWipReport&)> no;
    std::function<void(frmWipReport&)> back;
    std::function<void(frmWipReport&)> before = {};
    std::function<void(frmWipReport&)> after = {};
};

// The row of a step (names compared without regard to case), or nullptr for a name
// not in the table.
const ReportStepRow* FindReportStep(const QString& step);

} // namespace wf
