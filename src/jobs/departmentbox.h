#pragma once

#include "files/departments.h"

#include <QString>
#include <QStringList>

namespace wf {

class Station;

// The department box of the Create Job/Sale window: its list (as stored, then the
// names added in the window), its text and the entry selected in the list (-1: none).
struct DepartmentBox {
    QStringList List;
    QString Text;
    int ListIndex = -1;
};

// The box's text as typing leaves it: cut to 24 characters once it reaches 25.
QString CutDepartmentBoxText(const QString& text);

// Whether the box's text is one of the list's entries, whole texts compared without
// regard to case; an empty text counts as found.
bool IsExstngDprtmntSlctd(const DepartmentBox& box);

// Whether two names share their first eight characters, both padded with blanks to
// eight first, letter case ignored.
bool SameDepartmentCode(const QString& a, const QString& b);

// What Enter in the department box did.
enum class DepartmentEnter {
    PressOkay,         // the text is a listed department: the window presses OK
    SameLeadingEight,  // a listed name begins with the same eight characters: told, nothing added
    Refused,           // the manager password was not given: nothing added
    Added,             // the name is at the end of the list and DeptList is saved
    SaveFailed,        // added to the box's list, but DeptList could not be written (told)
};
// Enter in the department box. A new name asks for the manager password (refused
// when none has been set) with the window's SkipActivation set first.
DepartmentEnter DepartmentBoxEnter(Station& station, DepartmentBox& box, bool& SkipActivation);

// Delete in the department box: after the manager password, the selected entry is
// removed and DeptList saved. True when an entry was removed and saved.
bool DepartmentBoxDelete(Station& station, DepartmentBox& box);

// The message of a new name whose first eight characters are taken.
QString SameLeadingEightText();

} // namespace wf
