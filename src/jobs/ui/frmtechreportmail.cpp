#include "jobs/ui/frmtechreport.h"

#include <QLabel>

namespace wf {

void frmTechReport::buildMailPage()
{
}

void frmTechReport::CountMail(const QString& initials)
{
    Q_UNUSED(initials);
    MailFiles.clear();
    MailCount = 0;
}

void frmTechReport::ShowMailPage()
{
}

void frmTechReport::HideMailPage()
{
}

void frmTechReport::OpenComposePage()
{
}

void frmTechReport::MakeMail()
{
}

void frmTechReport::EmailReply()
{
}

void frmTechReport::ReadMail()
{
}

void frmTechReport::ReadOfficeMail()
{
}

bool frmTechReport::MailPageShowing() const
{
    return lblFrom && lblFrom->isVisible();
}

bool frmTechReport::MailPageKey(int& KeyCode, int Shift)
{
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    return false;
}

} // namespace wf
