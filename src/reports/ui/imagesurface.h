#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace wf {

// A window area that shows a drawing kept on an image (the image may be replaced by a
// taller one, so it is asked for at every repaint) and repaints itself from it.
class ImageSurface : public QWidget {
public:
    ImageSurface(std::function<const QImage&()> image, QWidget* parent) : QWidget(parent), image_(std::move(image))
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_());
    }

private:
    std::function<const QImage&()> image_;
};

} // namespace wf
