/*
 * Decides what Enter and Delete do in a box of department names, working on a DepartmentBox that
 * the caller owns. Enter lets a listed name through, turns away a name whose first eight
 * characters are taken, and otherwise adds the text once the manager password is given; Delete
 * asks for the password and removes the selected entry. Both then write the whole list through
 * SaveDepartmentList, so the box's list has to hold the stored names before either is called.
 */
#include "jobs/departmentbox.h"

#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"

namespace wf {

using namespace departments;

QString CutDepartmentBoxText(const QString& text)
{
    return text.size() >= NameWidth + 1 ? text.left(NameWidth) : text;
}

bool IsExstngDprtmntSlctd(const DepartmentBox& box)
{
    if (box.Text.isEmpty())
        return true;
    for (const QString& entry : box.List)
        if (EqualsNoCase(entry, box.Text))
            return true;
    return false;
}

bool SameDepartmentCode(const QString& a, const QString& b)
{
    return EqualsNoCase(PadToLength(a, CodeWidth).left(CodeWidth), PadToLength(b, CodeWidth).left(CodeWidth));
}

QString SameLeadingEightText()
{
    return QStringLiteral("While you are allowed up to 24 characters for each Department name, as each name is "
                          "assigned to a job, Wrenfield uses only the first eight.  Thus, you are not allowed to "
                          "have more than one department with the same eight leading characters.");
}

DepartmentEnter DepartmentBoxEnter(Station& station, DepartmentBox& box, bool& SkipActivation)
{
    if (IsExstngDprtmntSlctd(box))
        return DepartmentEnter::PressOkay;
    // Whole-text matches have already gone to PressOkay, so a hit here is a different text with
    // the same code: Refrigeration against a listed Refriger.
    for (const QString& entry : box.List) {
        if (SameDepartmentCode(entry, box.Text)) {
            station.env.dialogs->tell(SameLeadingEightText());
            return DepartmentEnter::SameLeadingEight;
        }
    }
    SkipActivation = true;
    if (!AskManagerPassword(station, false))
        return DepartmentEnter::Refused;
    box.List.append(box.Text);
    return SaveDepartmentList(station, box.List) ? DepartmentEnter::Added : DepartmentEnter::SaveFailed;
}

bool DepartmentBoxDelete(Station& station, DepartmentBox& box)
{
    if (!AskManagerPassword(station, false))
        return false;
    if (box.ListIndex < 0 || box.ListIndex >= box.List.size())
        return false;
    box.List.removeAt(box.ListIndex);
    box.ListIndex = -1;
    return SaveDepartmentList(station, box.List);
}

} // namespace wf
