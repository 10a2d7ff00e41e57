#pragma once

#include "platform/canvas.h"

#include <QPainter>
#include <QWidget>

namespace wf {

// A window area that shows what was printed on its image canvas and keeps it: the
// schedule list's lines and the archive search's results.
class CanvasSurface : public QWidget {
public:
    CanvasSurface(const ImageCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, canvas_.image());
    }

private:
    const ImageCanvas& canvas_;
};

} // namespace wf
