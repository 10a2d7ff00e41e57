// A billed sales entry line through the real billing details dialog: the check hands
// the dialog the sale and the job it found, and the line stands only when the dialog
// is left with Okay, answered here with real keys.

#include "journals/salesentrylines.h"

#include "journals/salesentrylines_fixture.h"
#include "journals/ui/frmarinput.h"
#include "platform/keyboardstate.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_form_requests.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wf {
namespace {

using namespace test;

// The window side as the sales entry window fills it: the request set into the real
// dialog, shown modally, its confirmation handed back.
class DialogSide : public RecordingSalesSide {
public:
    bool gatherReceivable(const ReceivableRequest& request) override
    {
        requests.append(request);
        frmARInput& f = *dialog;
        f.takeRequest(request);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = f.isVisible();
            if (ran)
                inDialog(f);
            if (f.isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                f.Hide();
            }
        });
        f.ShowModal();
        EXPECT_TRUE(ran) << "the dialog did not show";
        return f.ArInputConfirmed;
    }
    std::unique_ptr<frmARInput> dialog;
    std::function<void(frmARInput&)> inDialog;
};

class SalesLineBillingDialog : public SalesEntryFixture {
protected:
    SalesLineBillingDialog()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->setFormRequests(std::make_unique<RecordingFormRequests>());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        dialogSide.dialog = std::make_unique<frmARInput>(*main, s);
        ProgramKeyboardState().setUpperCaseEntry(true);
    }
    ~SalesLineBillingDialog() override
    {
        dialogSide.dialog.reset();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void press(frmARInput& f, Qt::Key key)
    {
        QWidget* focus = f.focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }
    SalesEntryCheck checkBilled(const QString& line)
    {
        SalesEntryLineRequest request;
        request.line = line;
        SalesEntryCheck result = CheckEntryLine(s, dialogSide, request);
        EXPECT_EQ(t.dialogs.pending(), 0);
        return result;
    }

    std::unique_ptr<frmMDIMenu> main;
    DialogSide dialogSide;
};

TEST_F(SalesLineBillingDialog, ABilledLineStandsOnlyAfterOkay)
{
    JobRecord job = Job(12345);
    job.CustomerName = QStringLiteral("LEVESQUE, MARIE");
    job.CustomerAddress = QStringLiteral("1402 W ALDER ST");
    job.CustomerCity = QStringLiteral("PINWARREN, OR 97401");
    writeJobs({job});
    writeFunds({FundsEntry("K", 12345, 20)});
    const QString line = QStringLiteral("AB,%1,12345,0,10,20,20,50,2").arg(shortName(job).left(5));

    // Escape leaves the dialog: the line is refused and nothing gathered.
    dialogSide.inDialog = [](frmARInput& f) {
        EXPECT_EQ(f.txtCstmrNm->text(), QStringLiteral("Levesque, Marie"));
        EXPECT_EQ(f.txtCstmrCty->text(), QStringLiteral("Pinwarren, OR 97401"));
        EXPECT_EQ(f.lblPaid->text(), QStringLiteral("20"));
        press(f, Qt::Key_Escape);
    };
    EXPECT_FALSE(checkBilled(line).accepted);
    EXPECT_TRUE(dialogSide.dialog->ArSession.entries.isEmpty());

    // The salutation typed, the paid-to-date as proposed, Enter to Okay and Enter: the line stands
    // and the receivable waits in the session.
    dialogSide.inDialog = [](frmARInput& f) {
        ASSERT_EQ(f.focusWidget(), f.txtSalute);
        QTest::keyClicks(f.txtSalute, QStringLiteral("Marie"));
        press(f, Qt::Key_Return);
        ASSERT_EQ(f.focusWidget(), f.txtPaid);
        EXPECT_EQ(f.txtPaid->text(), QStringLiteral("20"));  // the receipts found
        press(f, Qt::Key_Return);
        ASSERT_EQ(f.focusWidget(), f.cmdOK);
        press(f, Qt::Key_Return);
    };
    const SalesEntryCheck r = checkBilled(line);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.item.payCode, 2);
    EXPECT_EQ(dialogSide.dialog->ArSession.entries.size(), 1);
    EXPECT_EQ(dialogSide.requests.size(), 2);
}

} // namespace
} // namespace wf
