/*
 * Paints a radio button in two parts so that its caption can wrap: the style draws the round
 * indicator, then the text is laid out in the rectangle from captionArea.
 */
#include "core/ui/wrappingoption.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace wf {

QRect WrappingOption::captionArea() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    // An indicator whose right edge is at 15 puts the caption's left edge at 19.
    return rect().adjusted(indicator.right() + 4, 0, 0, 0);
}

void WrappingOption::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    // The primitive fills the rectangle it is given, so that is narrowed to the indicator.
    option.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, option);
    // The caption's "&" marks its key, underlined as on any option button.
    const QRect textArea = captionArea();
    painter.drawItemText(textArea, CaptionFlags | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                         QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the wrapped text, not the whole caption area.
        focus.rect = painter.boundingRect(textArea, CaptionFlags | Qt::TextShowMnemonic, text());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace wf
