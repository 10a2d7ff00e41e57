#include "journals/ui/journalsinstall.h"

#include "journals/ui/frmappsjrnl.h"
#include "journals/ui/frmardnng.h"
#include "journals/ui/frmarread.h"
#include "journals/ui/frmfunds.h"
#include "journals/ui/frmmakemail.h"
#include "journals/ui/frmslsenter.h"
#include "journals/ui/frmslsread.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QString>

namespace wf {

void InstallJournals(MainWindow& main, Station& station)
{
    // The receivables browser: F3 (the toolbar's "AcntsRcvbl" button gives the same key)
    // and the menu item mnuRdAcntsRcvbl.
    {
        const auto open = [&main, &station] { ShowReceivablesBrowser(main, station); };
        main.globalKeys().registerFunctionKey(vk::F3, 0, open);
        main.setMenuAction(QStringLiteral("mnuRdAcntsRcvbl"), open);
        main.addUnsavedEditsQuestionOf<frmAR_Read>(QStringLiteral("frmAR_Read"),
                                                   [](const frmAR_Read& browser) { return browser.EditsPending; });
    }
    // The dunning options: Ctrl-F3 (the toolbar's "A/R Dnng" button gives the same key)
    // and the menu item mnuMakeDnng.
    {
        const auto open = [&main, &station] { ShowARDnng(main, station); };
        main.globalKeys().registerFunctionKey(vk::F3, CtrlMask, open);
        main.setMenuAction(QStringLiteral("mnuMakeDnng"), open);
    }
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
    // The sales entry window: F9 (the toolbar's "SlsEnter" button gives the same key)
    // and the menu item mnuSlsEntr.
    {
        const auto open = [&main, &station] { ShowSalesEntry(main, station); };
        main.globalKeys().registerFunctionKey(vk::F9, 0, open);
        main.setMenuAction(QStringLiteral("mnuSlsEntr"), open);
    }

    // The funds journal window: Ctrl-F9 (the toolbar's "FundsJrnl" button gives the same
    // key) and the menu items mnuFnds and mnuMkDpst.
    {
        const auto open = [&main, &station] { ShowFunds(main, station); };
        main.globalKeys().registerFunctionKey(vk::F9, CtrlMask, open);
        main.setMenuAction(QStringLiteral("mnuFnds"), open);
        main.setMenuAction(QStringLiteral("mnuMkDpst"), open);
    }
    // The applications journal viewer: Alt-F9 (the toolbar's "AppsJrnl" button gives the
    // same key) and the menu item mnuFndsApplctn.
    {
        const auto open = [&main, &station] { ShowAppsJrnl(main, station); };
        main.globalKeys().registerFunctionKey(vk::F9, AltMask, open);
        main.setMenuAction(QStringLiteral("mnuFndsApplctn"), open);
    }
}

} // namespace wf
