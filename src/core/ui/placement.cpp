/*
 * Places windows by arithmetic in twips, widens them to fit their captions, and answers whether a
 * form is showing or a list holds a text. The CenterForm that takes a pointer passes an existing
 * owner on to the one that takes a reference, and otherwise uses the design area. Both work from
 * the form's present size, so a form is sized first and centred again after WidenToFit has changed
 * it.
 */
#include "core/ui/placement.h"

#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/ui/qtdialogs.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

#include <cmath>

namespace wf {

namespace {

// Room kept at the top of the main window's child area for the toolbar.
constexpr int MdiToolbarReserve = 1040;

// The main window is told by its object name, in any case of letters, not by its type.
bool isMainWindow(const QWidget& widget)
{
    return widget.objectName().compare(QStringLiteral("frmMDIMenu"), Qt::CaseInsensitive) == 0;
}

bool isMdiChild(const QWidget& widget)
{
    const auto* form = qobject_cast<const Form*>(&widget);
    return form && form->isMdiChild();
}

// Left, Top, Width and Height in twips of a window that is not a Form (the main window).
struct Box {
    double left, top, width, height;
};

// Brings both kinds of window to twips, so that the centring sums never mix units.
Box boxOf(const QWidget& widget)
{
    if (const auto* form = qobject_cast<const Form*>(&widget))
        return {form->Left(), form->Top(), form->Width(), form->Height()};
    return {pixelsToTwips(widget.x()), pixelsToTwips(widget.y()), pixelsToTwips(widget.width()),
            pixelsToTwips(widget.height())};
}

} // namespace

void CenterForm(Form& form, const Form* owner, int topOffset)
{
    if (owner) {
        CenterForm(form, static_cast<const QWidget&>(*owner), topOffset);
        return;
    }
    double x0 = 0;
    double y0 = 0;
    double reserve = 0;
    if (form.isMdiChild()) {
        reserve = MdiToolbarReserve;
    } else if (const Form* startUp = Form::findLoaded(QStringLiteral("frmStartUp"))) {
        x0 = std::round(startUp->Left());
        y0 = std::round(startUp->Top());
    }
    // The reserve is taken off before halving, so an MDI child lands 1040 / 2 = 520 twips higher
    // than the middle of the full design height.
    form.setLeft((Form::DesignWidth - form.Width()) / 2 + x0);
    form.setTop((Form::DesignHeight - reserve - form.Height()) / 2 + y0 + topOffset);
}

void CenterForm(Form& form, const QWidget& owner, int topOffset)
{
    if (isMainWindow(owner) && !form.isMdiChild()) {
        const QScreen* screen = owner.screen() ? owner.screen() : QGuiApplication::primaryScreen();
        // Without any screen to ask, the design's own size in pixels stands in.
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        form.setLeft((pixelsToTwips(area.width()) - form.Width()) / 2);
        form.setTop((pixelsToTwips(area.height()) - form.Height()) / 2);
        return;
    }
    const Box o = boxOf(owner);
    // An owner 6000 high at top 1000, a form 2000 high and an offset of 100 give 2000 + 1000 + 100
    // = 3100, or 4140 once the toolbar reserve is added below. A form taller than its owner starts
    // above the owner's middle by half its own height just the same.
    double top = (o.height - form.Height()) / 2 + o.top + topOffset;
    if (isMdiChild(owner) && !form.isMdiChild())
        top += MdiToolbarReserve;
    form.setLeft((o.width - form.Width()) / 2 + o.left);
    form.setTop(top);
}

bool IsFormShowing(DialogHost& dialogs, const QObject* value)
{
    if (!value)
        return false;
    const auto* form = qobject_cast<const Form*>(value);
    if (!form) {
        dialogs.tell(QStringLiteral("Not a form!"));
        return false;
    }
    return Form::loadedForms().contains(const_cast<Form*>(form)) && form->isVisible();
}

int CaptionWidthNeeded(const QWidget& window)
{
    return TitleWidthNeededOnTheDesktop(window, window.windowTitle());
}

bool WidenToFit(QWidget& window, int width)
{
    const int growth = width - window.width();
    if (growth <= 0)
        return false;
    // Only direct children move, since nested controls travel with their parent, and child windows
    // are skipped because they have positions of their own. Growing from 300 to 375 shifts each
    // control by 75 / 2 = 37 pixels, the odd one going to the right.
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            child->move(child->x() + growth / 2, child->y());
    ResizeWindow(window, QSize(width, window.height()));
    return true;
}

bool IsFormShowing(const QString& formName)
{
    const Form* form = Form::findLoaded(formName);
    return form && form->isVisible();
}

bool ListContains(const QListWidget& box, const QString& text)
{
    // The whole item text must match, not a part of it; an empty box gives false.
    for (int i = 0; i < box.count(); ++i)
        if (EqualsNoCase(box.item(i)->text(), text))
            return true;
    return false;
}

bool ListContains(const QComboBox& box, const QString& text)
{
    for (int i = 0; i < box.count(); ++i)
        if (EqualsNoCase(box.itemText(i), text))
            return true;
    return false;
}

} // namespace wf
