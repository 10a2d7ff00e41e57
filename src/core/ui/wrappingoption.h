#pragma once

#include <QRadioButton>

namespace wf {

// An option button whose caption wraps onto as many lines as the button is high, as
// the design's option buttons do; the whole button takes the click.
class WrappingOption : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

    // Where the caption goes: right of the round indicator.
    QRect captionArea() const;
    static constexpr int CaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace wf
