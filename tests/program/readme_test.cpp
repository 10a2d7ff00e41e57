// What the README tells a new user about the program's keys, menus and files, checked
// against the program started on a copy of the sample.

#include "support/readme.h"
#include "support/sample_program.h"

#include "platform/ui/printing.h"
#include "startup/settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wf {
namespace {

// The key a menu item's caption names in brackets ("Exit   [Alt-X]" gives "Alt-X").
QString BracketedKey(const QString& caption)
{
    const qsizetype open = caption.lastIndexOf(QLatin1Char('['));
    const qsizetype close = caption.lastIndexOf(QLatin1Char(']'));
    return open >= 0 && close > open ? caption.mid(open + 1, close - open - 1).trimmed() : QString();
}

TEST(Readme, TheDayToDayAnswersNameTheProgramsOwnMenusKeysAndFolders)
{
    // The text as one line, so that a phrase broken over two lines reads whole.
    const QString section = test::ReadmeSection(QStringLiteral("Day to day: what new users asked")).simplified();
    ASSERT_FALSE(section.isEmpty()) << "no section \"Day to day: what new users asked\" in the README";

    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/sample");
    ASSERT_TRUE(test::MakeSampleCopy(folder, QDate(2026, 12, 14)));
    test::SampleProgram p(folder, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    ASSERT_TRUE(p.start());

    // The menu items and their keys as the README names them.
    const struct {
        const char* item;
        const char* told;  // the item's words in the README
    } items[] = {{"mnuExit", "\"Exit\""}, {"mnuFnds", "\"Manage Funds Received\""}, {"mnuSlsEntr", "sales entry"}};
    for (const auto& item : items) {
        QAction* action = p.window->menuItem(QString::fromLatin1(item.item));
        ASSERT_NE(action, nullptr) << item.item;
        const QString key = BracketedKey(action->text());
        ASSERT_FALSE(key.isEmpty()) << action->text().toStdString();
        EXPECT_TRUE(section.contains(QLatin1String(item.told), Qt::CaseInsensitive)) << item.told;
        EXPECT_TRUE(section.contains(QStringLiteral("(") + key) || section.contains(key + QStringLiteral(",")) ||
                    section.contains(QStringLiteral(": ") + key))
            << item.item << " " << key.toStdString();
    }

    // The PDF printer writes into the station's local data folder, as the README says.
    EXPECT_TRUE(section.contains(QLatin1Char('"') + PdfPrinterName + QLatin1Char('"')));
    const QString pdf = QDir::cleanPath(p.printing.pdfPathFor(QStringLiteral("Invoice")));
    const QString printed = QDir::cleanPath(folder + QStringLiteral("/LclData/Printed"));
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), printed);
    EXPECT_TRUE(section.contains(QStringLiteral("`LclData/Printed`")));
    EXPECT_TRUE(section.contains(QStringLiteral("`build/sample-install/LclData/Printed`")));
}

} // namespace
} // namespace wf
