/*
 * Asks for one secret line of text in a modal window built afresh for each request.
 * AskPasswordForm puts the request's words in, widens the form when they need more room and waits
 * in ShowModal until a key handler hides it. The handlers leave their verdict in cancelled_, which
 * is read with the entry before the form is unloaded.
 */
#include "core/ui/frmpassword.h"

#include "core/passwordgate.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/ui/qtdialogs.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <memory>

namespace wf {

frmPassword::frmPassword(QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmPassword"));
    setCaption(QStringLiteral("Security Protection"));
    setWidthTwips(4500);
    setHeightTwips(1500);
    // Light cyan, &H00FFFF80& as the old platform wrote its colours.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x80, 0xFF, 0xFF));
    setPalette(background);
    setAutoFillBackground(true);

    QFont bold(mapFontFamily(QStringLiteral("MS Sans Serif")));
    bold.setPointSizeF(9.75);
    bold.setBold(true);

    Label1 = new QLabel(QStringLiteral("Enter your manager/controller password"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(bold);
    placeTwips(Label1, 120, 150, 4260, 400);

    txtEnter = new QLineEdit(this);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    txtEnter->setEchoMode(QLineEdit::Password);
    txtEnter->setFont(bold);
    placeTwips(txtEnter, 720, 660, 3060, 360);
    on(txtEnter).keyDown = [this](int& KeyCode, int Shift) { txtEnter_KeyDown(KeyCode, Shift); };

    // The form's handler gets keys ahead of the focused control, so Escape need not be handled by
    // the box; Return is acted on only in the box's own handler.
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // Enter and Escape close the prompt; their characters reach no control.
    formEvents().keyPress = [](int& KeyAscii) {
        if (KeyAscii == vk::Return || KeyAscii == vk::Escape)
            KeyAscii = 0;
    };
    // Comes last because centring reads the width and height set above.
    Form_Load();
}

void frmPassword::Form_Load()
{
    CenterForm(*this, nullptr, 0);
}

void frmPassword::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        cancelled_ = true;
        // Hiding ends the modal wait but leaves the form loaded, so AskPasswordForm can still read
        // cancelled_ and the box.
        Hide();
    }
}

void frmPassword::txtEnter_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Return) {
        KeyCode = 0;
        cancelled_ = false;
        Hide();
    }
}

void frmPassword::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The prompt has no close box: only its keys end it.
    if (UnloadMode == 0)
        Cancel = 1;
}

DialogReply AskPasswordForm(const DialogRequest& request)
{
    auto form = std::make_unique<frmPassword>();
    // The same prompt asks other secrets (a technician's log-in code) under their own words.
    if (!request.title.isEmpty())
        form->setCaption(request.title);
    if (!request.text.isEmpty())
        form->Label1->setText(request.text);
    // A longer prompt or caption widens the form, so that both read whole.
    const int aside = form->width() - form->Label1->width();
    const QFontMetrics fm(form->Label1->font());
    // aside is the form's width outside the label, both margins together. With 16 pixels aside, a
    // text 350 wide and an average character of 8, the form needs 350 + 8 + 16 = 374.
    const int label = fm.horizontalAdvance(form->Label1->text()) + fm.averageCharWidth() + aside;
    if (WidenToFit(*form, std::max(label, CaptionWidthNeeded(*form)))) {
        // WidenToFit only moves the label, so it is stretched here to keep its margins; the
        // position set in the constructor suited the old width and is worked out again.
        form->Label1->setGeometry(aside / 2, form->Label1->y(), form->width() - aside, form->Label1->height());
        CenterForm(*form, nullptr, 0);
    }
    form->txtEnter->setFocus();
    form->ShowModal();
    DialogReply reply;
    reply.accepted = !form->cancelled();
    // A cancelled prompt leaves the text unset, whatever had been typed.
    if (reply.accepted)
        reply.text = form->txtEnter->text();
    form->Unload();
    return reply;
}

void registerPasswordForm(QtDialogHost& host)
{
    host.setCustomHandler(PasswordPromptName, &AskPasswordForm);
}

} // namespace wf
