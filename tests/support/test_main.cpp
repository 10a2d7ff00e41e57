#include "support/pictures.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Every test binary runs on Qt's offscreen platform unless told otherwise, so that
// test discovery and the form tests work without a display. Started with
// --pictures=FOLDER it takes the forms' pictures instead (scripts/screens --forms).
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    wf::test::registerPictures(argc, argv);
    return RUN_ALL_TESTS();
}
