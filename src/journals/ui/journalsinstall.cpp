#include "journals/ui/journalsinstall.h"

#include "journals/ui/frmmakemail.h"
#include "journals/ui/frmslsread.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QString>

namespace wf {

void InstallJournals(MainWindow& main, Station& station)
{
    // The mailing list: Alt-F3 (the toolbar's "SalesView" button released with Ctrl
    // gives the same key) and the menu item mnuMakeMail.
    {
        const auto open = [&main, &station] { ShowMakeMail(main, station); };
        main.globalKeys().registerFunctionKey(vk::F3, AltMask, open);
        main.setMenuAction(QStringLiteral("mnuMakeMail"), open);
    }
    // The journal of sales: F4 (the toolbar's "SalesView" button gives the same key)
    // and the menu item mnuRdSls.
    {
        const auto open = [&main, &station] { ShowSalesRead(main, station); };
        main.globalKeys().registerFunctionKey(vk::F4, 0, open);
        main.setMenuAction(QStringLiteral("mnuRdSls"), open);
    }
}

} // namespace wf
