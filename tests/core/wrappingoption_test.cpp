// The option button whose caption wraps: its "&" marks the key, as on any option button.

#include "core/ui/wrappingoption.h"

#include <QImage>
#include <QKeySequence>
#include <QWidget>

#include <gtest/gtest.h>

namespace wf {
namespace {

// The rightmost column of the picture that holds a dark pixel, or -1.
int rightmostInk(const QImage& picture)
{
    for (int x = picture.width() - 1; x >= 0; --x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 100)
                return x;
    return -1;
}

TEST(WrappingOption, TheAmpersandMarksTheKeyAndIsNotDrawn)
{
    QWidget host;
    WrappingOption marked(QStringLiteral("Print invoice &AND create job/sale"), &host);
    WrappingOption plain(QStringLiteral("Print invoice AND create job/sale"), &host);
    for (WrappingOption* option : {&marked, &plain})
        option->setGeometry(0, 0, 400, 30);
    const int markedEnd = rightmostInk(marked.grab().toImage());
    const int plainEnd = rightmostInk(plain.grab().toImage());
    ASSERT_GT(plainEnd, 0);
    EXPECT_NEAR(markedEnd, plainEnd, 1) << "the caption is drawn with its \"&\"";
    EXPECT_EQ(marked.shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
}

} // namespace
} // namespace wf
