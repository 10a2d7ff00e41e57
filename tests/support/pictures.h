#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <functional>

class QWidget;

// Pictures of forms in the states the tests' fixtures bring them to, for a developer to
// look at (scripts/screens --forms takes them). A picture is written like a test:
//
//   WF_PICTURE(FundsWindow, EditRow) { ...; wf::test::savePicture(*main, "frmfunds-editrow.png"); }
//
// and is registered only when the test binary is started with --pictures=FOLDER: then the
// pictures run in place of the tests, and otherwise they are not even listed, so CTest
// never sees them.
namespace wf::test {

// The folder given by --pictures=, empty when the binary runs its tests.
QString pictureFolder();

// Saves what `widget` shows into the picture folder as `name` (PNG when the name ends so).
void savePicture(QWidget& widget, const QString& name);

// Keeps a picture's registration for a run with --pictures=.
bool addPicture(std::function<void()> registration);

// Called by main() after InitGoogleTest: with --pictures=FOLDER among the arguments the
// pictures are registered and, unless a filter was given, run alone.
void registerPictures(int argc, char** argv);

template <class Fixture, class Picture>
bool addPictureOf(const char* suite, const char* name, const char* file, int line)
{
    return addPicture([=] {
        ::testing::RegisterTest(suite, name, nullptr, nullptr, file, line, []() -> Fixture* { return new Picture; });
    });
}

} // namespace wf::test

#define WF_PICTURE(Fixture, Name)                                                                        \
    class Fixture##_##Name##_Picture : public Fixture {                                                  \
    public:                                                                                              \
        void TestBody() override;                                                                        \
    };                                                                                                   \
    [[maybe_unused]] const bool Fixture##_##Name##_picture_added =                                       \
        ::wf::test::addPictureOf<Fixture, Fixture##_##Name##_Picture>(#Fixture "Pictures", #Name, __FILE__, \
                                                                      __LINE__);                         \
    void Fixture##_##Name##_Picture::TestBody()
