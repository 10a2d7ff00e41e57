/*
 * Builds the program's small dialogs: a message window sized to its text, a list of options, a
 * one-line text input and a progress gauge. For the first three, a function registered with the
 * dialog host creates the form, fills and centres it, shows it and waits. The buttons and keys
 * merely store a result and hide the form, which ends the wait; the function then reads the
 * result, unloads the form and returns a DialogReply. The gauge works differently: PrcntGauge
 * holds its form between calls while the caller goes on working.
 */
#include "core/ui/dialogforms.h"

#include "core/asking.h"
#include "core/ui/frmpassword.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/ui/qtdialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace wf {

namespace {

// frmOptions::Form_KeyDown compares the instruction with this text, so a change of wording here
// must match the wording its callers pass.
const QString PaceQuestion = QStringLiteral("How fast do you want it?");
const QString MustSelect = QStringLiteral("Sorry, you must select from the provided options.");

// The dialogs' font, "MS Sans Serif" at a size in points.
QFont sansFont(double points, bool bold = false)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

double widthTwips(const QWidget* widget)
{
    return pixelsToTwips(widget->width());
}

double heightTwips(const QWidget* widget)
{
    return pixelsToTwips(widget->height());
}

// Height in twips of a word-wrapping label at a width in twips.
double wrappedHeight(const QLabel* label, double width)
{
    return pixelsToTwips(label->heightForWidth(twipsToPixels(width)));
}

// An option's caption as its label shows it: the character after the first "&"
// underlined, the "&" itself not shown, blanks kept.
QString optionLabelText(const QString& caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    QString html;
    if (amp < 0 || amp + 1 >= caption.size()) {
        // Without an "&" the count is 0 and nothing is removed; a trailing one is dropped, so
        // "Save&" shows as "Save".
        html = QString(caption).remove(amp, amp < 0 ? 0 : 1).toHtmlEscaped();
    } else {
        // Each piece is escaped separately, so a "<" or "&" in the caption shows as itself while
        // the underline tags still work. "&Yes" becomes an underlined Y followed by "es"; a later
        // "&" is displayed as it stands.
        html = caption.left(amp).toHtmlEscaped() + QStringLiteral("<u>") + caption.mid(amp + 1, 1).toHtmlEscaped()
               + QStringLiteral("</u>") + caption.mid(amp + 2).toHtmlEscaped();
    }
    // HTML would otherwise merge runs of blanks into one.
    return QStringLiteral("<span style=\"white-space:pre\">") + html + QStringLiteral("</span>");
}

// The access character of an option: the one after its first "&", or none.
QString accessCharacter(const QString& caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    // For a caption ending in "&" the piece starts past the end and is empty, which also means no
    // access character.
    return amp < 0 ? QString() : caption.mid(amp + 1, 1);
}

void centreWithOwner(Form& form, QObject* owner)
{
    // A null owner, or one that is not a widget, fails the cast and takes the centring without an
    // owner.
    if (auto* window = qobject_cast<QWidget*>(owner))
        CenterForm(form, *window, 0);
    else
        CenterForm(form, nullptr, 0);
}

} // namespace

// ---- frmMsg ----------------------------------------------------------------------

frmMsg::frmMsg(QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                       | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMsg"));
    setCaption(QStringLiteral("Wrenfield"));
    setFont(sansFont(8.25));
    setWidthTwips(2850);
    setHeightTwips(975);

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblMsg, 180, 135, 2490, 195);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, 855, 540, 1140, 330);
    on(cmdOK).click = [this] { cmdOK_Click(); };

    // Every key is discarded; Escape works the cancel button.
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int) {
        if (KeyCode == vk::Escape)
            cmdOK_Click();
        KeyCode = 0;
    };
    formEvents().keyPress = [](int& KeyAscii) { KeyAscii = 0; };
}

void frmMsg::ShowSized(const QString& message)
{
    lblMsg->setText(message);
    // Widen the label in 100-twip steps until it is at least five times as wide as high.
    double width = 2490;
    double height = wrappedHeight(lblMsg, width);
    // At 2490 the label may be 498 high. A text that stays 600 high is widened to 3090, as 2990 /
    // 5 is 598 and still too little; usually the wider label wraps into fewer lines and the loop
    // ends sooner.
    while (width / 5 < height) {
        width += 100;
        height = wrappedHeight(lblMsg, width);
    }
    placeTwips(lblMsg, 180, 135, width, height);
    // The 360 is the label's left margin of 180 on both sides.
    const double windowWidth = width + 360;
    const double windowHeight = height + 360 + 850;
    setWidthTwips(windowWidth);
    setHeightTwips(windowHeight);
    // The button's top is the text height plus 360, which leaves 225 below the label, whose own
    // top is 135. For the design width of 2850 the centring gives 855, the button's designed left.
    placeTwips(cmdOK, (windowWidth - 1140) / 2, windowHeight - 850, 1140, 330);
    cmdOK->setFocus();
    ShowModal();
}

void frmMsg::cmdOK_Click()
{
    // Hiding ends ShowModal; ShowSizedMessageForm still owns the form and unloads it.
    Hide();
}

DialogReply ShowSizedMessageForm(const DialogRequest& request)
{
    auto form = std::make_unique<frmMsg>();
    // Centred at its designed size; it grows to the right and downwards from there.
    CenterForm(*form, nullptr, 0);
    form->ShowSized(request.text);
    form->Unload();
    // The reply is the same however the window was put away: there is just one answer to give.
    return DialogReply{int(Answer::Ok), QString(), true};
}

// ---- frmOptions ------------------------------------------------------------------

frmOptions::frmOptions(DialogHost& dialogs, QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmOptions"));
    setCaption(QStringLiteral("Take your pick:"));
    setFont(sansFont(8.25));
    setWidthTwips(4440);
    setHeightTwips(2760);

    lblInstruct = new QLabel(this);
    lblInstruct->setObjectName(QStringLiteral("lblInstruct"));
    lblInstruct->setTextFormat(Qt::PlainText);
    lblInstruct->setWordWrap(true);
    lblInstruct->setFont(sansFont(9.75));
    placeTwips(lblInstruct, 270, 225, 3900, 495);

    frameSelect = new QFrame(this);
    frameSelect->setObjectName(QStringLiteral("frameSelect"));
    frameSelect->setFrameShape(QFrame::Box);
    placeTwips(frameSelect, 250, 900, 3900, 1200);
    // Takes the clicks that land beside an option's button and label.
    on(frameSelect).mouseDown = [this](int Button, int Shift, double X, double Y) {
        frameSelect_MouseDown(Button, Shift, X, Y);
    };
    // The first option exists from the start, so Request adds rows from index 1 on.
    addOption(0);

    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

void frmOptions::addOption(int index)
{
    auto* button = new QPushButton(frameSelect);
    button->setObjectName(QStringLiteral("cmdSelect_%1").arg(index));
    // Enter on the focused option's button chooses it.
    button->setAutoDefault(true);
    // Rows are 500 twips apart: index 0 starts at 270, index 2 at 1270. Request uses the same
    // formula, so the two must change together.
    placeTwips(button, 180, 270 + 500 * index, 330, 330);
    button->hide();
    cmdSelect.set(index, button);
    on(button).click = [this, index] { Select(index); };

    auto* label = new QLabel(frameSelect);
    label->setObjectName(QStringLiteral("lblSelect_%1").arg(index));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(false);
    label->setFont(sansFont(12));
    label->move(twipsToPixels(585), twipsToPixels(270 + 500 * index));
    label->hide();
    lblSelect.set(index, label);
    on(label).click = [this, index] { Select(index); };
    if (keyPreview())
        setKeyPreview(true);
}

void frmOptions::Request(const QString& Strng)
{
    // Zero stands for no choice; Select stores the option's index plus 1.
    Result = 0;
    // Separators are looked for from the second character on, so a "|" in the first
    // position belongs to the instruction.
    QList<qsizetype> separators;
    for (qsizetype i = 1; i < Strng.size(); ++i)
        if (Strng.at(i) == QLatin1Char('|'))
            separators.append(i);
    // Counted before the text's end is added as a last separator. For "Pick one|&Yes|&No" the list
    // is 8, 13 and 17 with n = 2, and the captions are 4 characters from 9 and 3 characters from
    // 14.
    const int n = int(separators.size());
    separators.append(Strng.size());

    optionSize_ = 12;
    for (int i = 0; i < n; ++i) {
        // Rows are created without looking for existing ones, so Request is meant to be called
        // once per form.
        if (i >= 1)
            addOption(i);
        const QString caption = Strng.mid(separators[i] + 1, separators[i + 1] - separators[i] - 1);
        cmdSelect[i]->setText(accessCharacter(caption));
        QLabel* label = lblSelect[i];
        label->setFont(sansFont(optionSize_));
        label->setText(optionLabelText(caption));
        label->adjustSize();
        // A label a third of the design width or wider brings every option down a step.
        while (widthTwips(label) >= DesignWidth / 3 && optionSize_ >= 9) {
            // The size goes from 12 to 10 to 8 and stops there, whatever the width. It is kept for
            // the following options, which start at the reduced size.
            optionSize_ -= 2;
            label->setFont(sansFont(optionSize_));
            label->adjustSize();
        }
    }
    optionCount_ = n;

    double widest = 0;
    for (int i = 0; i < n; ++i) {
        // Options measured before a later, longer one shrank the font still have the larger size,
        // so all are set again to the final one.
        lblSelect[i]->setFont(sansFont(optionSize_));
        lblSelect[i]->adjustSize();
        // The 585 is the label's left edge, so this is the furthest right edge within the frame.
        widest = std::max(widest, 585 + widthTwips(lblSelect[i]));
    }

    // Without any separator the whole text is the instruction.
    lblInstruct->setText(Strng.left(n > 0 ? separators[0] : Strng.size()));
    const double instructHeight = wrappedHeight(lblInstruct, widest);
    placeTwips(lblInstruct, 270, 225, widest, instructHeight);

    // The frame starts 200 twips below the instruction, whose top is 225.
    const double frameTop = 225 + instructHeight + 200;
    for (int i = 0; i < n; ++i) {
        const double top = 270 + 500 * i;
        placeTwips(cmdSelect[i], 180, top, 330, 330);
        lblSelect[i]->move(twipsToPixels(585), twipsToPixels(top));
        cmdSelect[i]->show();
        lblSelect[i]->show();
    }
    // Three options give 1770; the last button runs from 1270 to 1600, leaving 170 beneath it.
    const double frameHeight = 270 + 500 * n;
    placeTwips(frameSelect, 250, frameTop, widest + 180, frameHeight);
    setHeightTwips(frameTop + frameHeight + 640);
    setWidthTwips(widest + 800);
}

void frmOptions::FocusDefault()
{
    // DefaultOption counts from 0. A value outside the options, such as -1 or one past the last,
    // falls back to the first option; with no options at all, nothing takes the focus.
    const int index = DefaultOption > 0 && DefaultOption < optionCount_ ? DefaultOption : 0;
    if (QPushButton* button = cmdSelect[index]; button && index < optionCount_)
        button->setFocus();
}

bool frmOptions::event(QEvent* event)
{
    // Coming back from another window also puts the focus on the default option again, not on the
    // one that had it.
    if (event->type() == QEvent::WindowActivate)
        FocusDefault();
    return Form::event(event);
}

void frmOptions::Select(int index)
{
    // Once a choice is made, Form_QueryUnload has no more reason to refuse closing.
    DisableEscape = false;
    Result = index + 1;
    Hide();
}

void frmOptions::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == vk::Escape) {
        // Tested before DisableEscape, so this combination works even where Escape is switched
        // off. Shift must be the sole modifier held.
        if (lblInstruct->text().compare(PaceQuestion, Qt::CaseInsensitive) == 0 && Shift == ShiftMask) {
            Result = 1000;
            Hide();
        } else if (!DisableEscape) {
            // Result is still 0 here, which AskOptionsForm reports as not accepted.
            Hide();
        }
        // Also used up when Escape is disabled, so the key has no effect elsewhere.
        KeyCode = 0;
        return;
    }
    // The access characters, whatever Shift, Ctrl and Alt are doing; the first option
    // with the character wins.
    const QString typed = QString(QChar(char16_t(KeyCode)));
    // Virtual key codes of letters and digits equal their upper-case characters, so the Y key
    // matches the caption "&Yes", whose button text is "Y".
    for (int i = 0; i < optionCount_; ++i) {
        const QString access = cmdSelect[i]->text();
        if (!access.isEmpty() && access.compare(typed, Qt::CaseInsensitive) == 0) {
            KeyCode = 0;
            Select(i);
            return;
        }
    }
}

void frmOptions::frameSelect_MouseDown(int, int, double, double Y)
{
    for (int i = 0; i < optionCount_; ++i) {
        const double top = pixelsToTwips(cmdSelect[i]->y());
        // Just the height counts, so a click anywhere across the row chooses it. With 30 twips of
        // tolerance the second row reaches from 740 to 1130, clear of the first, which ends at
        // 630.
        if (Y >= top - 30 && Y <= top + heightTwips(cmdSelect[i]) + 30) {
            Select(i);
            return;
        }
    }
}

void frmOptions::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == 0 && DisableEscape) {
        // Refuses the close box and keeps the form open, so the user has to choose.
        Cancel = 1;
        dialogs_.tell(MustSelect);
    }
}

DialogReply AskOptionsForm(DialogHost& dialogs, const DialogRequest& request)
{
    auto form = std::make_unique<frmOptions>(dialogs);
    form->Request(request.text);
    // The request counts buttons from 1; a 0 there becomes -1, which FocusDefault turns into the
    // first option.
    form->DefaultOption = request.defaultButton - 1;
    form->DisableEscape = request.disableEscape;
    if (!request.title.isEmpty())
        form->setCaption(request.title);
    // Centring has to follow Request, which settles the form's final size.
    centreWithOwner(*form, request.owner);
    form->FocusDefault();
    form->ShowModal();
    const int result = qint16(form->Result);
    form->Hide();
    // Lets the events caused by the hiding run before the form is unloaded.
    QCoreApplication::processEvents();
    form->Unload();
    return DialogReply{result, QString(), result != 0};
}

// ---- frmInput --------------------------------------------------------------------

frmInput::frmInput(QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmInput"));
    setFont(sansFont(8.25, true));
    setWidthTwips(3885);
    setHeightTwips(2580);

    lblInstrct = new QLabel(this);
    lblInstrct->setObjectName(QStringLiteral("lblInstrct"));
    lblInstrct->setTextFormat(Qt::PlainText);
    lblInstrct->setWordWrap(true);
    lblInstrct->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInstrct->setFont(sansFont(9.75, true));
    placeTwips(lblInstrct, 45, 45, 3795, 1725);

    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setFont(sansFont(9.75, true));
    placeTwips(txtInput, 45, 1845, 3795, 360);

    cmdEnter = new QPushButton(QStringLiteral("Enter"), this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    placeTwips(cmdEnter, 90, 2250, 1770, 285);
    on(cmdEnter).click = [this] { cmdEnter_Click(); };

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    placeTwips(cmdCancel, 2025, 2250, 1770, 285);
    on(cmdCancel).click = [this] { cmdCancel_Click(); };

    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // Enter and Escape are the window's own; their characters reach no control.
    formEvents().keyPress = [](int& KeyAscii) {
        // The key-down handler has already acted on these two; their characters are dropped
        // separately here.
        if (KeyAscii == vk::Return || KeyAscii == vk::Escape)
            KeyAscii = 0;
    };
}

void frmInput::SetInstruction(const QString& instruction)
{
    // The size follows the instruction's width on one line in the window's own font.
    const double width = pixelsToTwips(QFontMetricsF(font()).horizontalAdvance(instruction));
    // A one-line width of 5000 gets 18 points, 8000 gets 12 and 15000 gets 9.75, all bold. From
    // 18000 the size is 8.25, and from 24000 it is no longer bold, so longer instructions take
    // less room.
    double points = 8.25;
    bool bold = true;
    if (width < 6000)
        points = 18;
    else if (width < 12000)
        points = 12;
    else if (width < 18000)
        points = 9.75;
    else if (width >= 24000)
        bold = false;
    lblInstrct->setFont(sansFont(points, bold));
    lblInstrct->setText(instruction);
}

void frmInput::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vk::Return) {
        KeyCode = 0;
        cmdEnter_Click();
    } else if (KeyCode == vk::Escape) {
        KeyCode = 0;
        cmdCancel_Click();
    }
}

void frmInput::cmdEnter_Click()
{
    Hide();
}

void frmInput::cmdCancel_Click()
{
    // This flag, not the text, decides whether the input was cancelled, so a user may type the
    // same words as an ordinary answer.
    cancelled_ = true;
    txtInput->setText(TextInputCancelled);
    Hide();
}

DialogReply AskTextInputForm(const DialogRequest& request)
{
    auto form = std::make_unique<frmInput>();
    form->SetInstruction(request.text);
    // Set before the preset, which is cut if it is longer. Zero or less means no limit of the
    // caller's own, and 32767 is used.
    form->txtInput->setMaxLength(request.maxLength > 0 ? request.maxLength : 32767);
    form->txtInput->setText(request.preset);
    // The whole preset selected, so that typing replaces it.
    form->txtInput->setSelection(0, int(form->txtInput->text().size()));
    CenterForm(*form, nullptr, 0);
    form->txtInput->setFocus();
    // Other windows stay usable while the input waits.
    form->Show();
    // The form is not modal, so this wait is what holds the function back until Enter or Cancel
    // hides it.
    waitUntilHidden(form.get());
    DialogReply reply;
    reply.accepted = !form->cancelled();
    // The constant is used rather than the box's text, which the maximum length may have cut.
    reply.text = reply.accepted ? form->txtInput->text() : TextInputCancelled;
    form->Unload();
    return reply;
}

// ---- frmPrcnt --------------------------------------------------------------------

frmPrcnt::frmPrcnt(QWidget* parent)
    : Form(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmPrcnt"));
    setCaption(QStringLiteral("Percent of Completion Gauge"));
    setWidthTwips(7350);
    setHeightTwips(495);

    gagPrcnt = new QProgressBar(this);
    gagPrcnt->setObjectName(QStringLiteral("gagPrcnt"));
    gagPrcnt->setOrientation(Qt::Horizontal);
    // Percent values go in unscaled; PrcntGauge::setValue keeps them in this range.
    gagPrcnt->setRange(0, 100);
    gagPrcnt->setValue(0);
    placeTwips(gagPrcnt, 0, 0, 7350, 510);
    // The window repaints while its caller works.
    connect(gagPrcnt, &QProgressBar::valueChanged, this, [] { QCoreApplication::processEvents(); });

    // The window takes no mouse or key input.
    setEnabled(false);
}

PrcntGauge::~PrcntGauge()
{
    // With no gauge open the pointer is null and the delete does nothing.
    delete form_.data();
}

void PrcntGauge::show(const QString& caption)
{
    // A gauge that is still open is reused where it stands; just a new one is centred.
    if (!form_) {
        form_ = new frmPrcnt();
        CenterForm(*form_, nullptr, 0);
    }
    form_->setCaption(caption);
    // Reset before showing, so that a reused gauge does not keep the last job's value.
    form_->gagPrcnt->setValue(0);
    form_->Show();
}

void PrcntGauge::setCaption(const QString& caption)
{
    // Ignored while no gauge is open, so callers need not check first.
    if (form_)
        form_->setCaption(caption);
}

void PrcntGauge::setValue(int percent)
{
    // Out-of-range values are limited: 130 shows as 100 and -5 as 0. A changed value also lets
    // pending events run, so the caller's code can be re-entered from here; an unchanged one does
    // not.
    if (form_)
        form_->gagPrcnt->setValue(std::clamp(percent, 0, 100));
}

void PrcntGauge::hide()
{
    if (form_)
        form_->Unload();
    // Forgetting the form makes the next show() create and centre a new one.
    form_ = nullptr;
}

// ---- Registration -----------------------------------------------------------------

void registerDialogForms(QtDialogHost& host)
{
    // This handler needs the host itself, because the form uses it to tell the user that a choice
    // is required. It is captured by reference, so the host must outlive the handler.
    host.setHandler(DialogKind::Options, [&host](const DialogRequest& request) { return AskOptionsForm(host, request); });
    host.setHandler(DialogKind::SizedMessage, &ShowSizedMessageForm);
    host.setHandler(DialogKind::TextInput, &AskTextInputForm);
    registerPasswordForm(host);
}

} // namespace wf
