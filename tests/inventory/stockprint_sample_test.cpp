// The stock catalogue's "&Print Options" on a copy of the sample installation, as
// `make run` shows it: the catalogue printed to a PDF file on the PDF printer, and
// both export files written where the file boxes were answered, each remembered.

#include "support/sample_program.h"

#include "inventory/stockcatalogueprint.h"
#include "inventory/ui/frmstocklist.h"
#include "shell/printer_answers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::SampleProgram;

// A path that cannot be opened gives empty bytes, so a missing output shows up as a failed
// comparison in the test below.
QByteArray contentOf(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

TEST(StockPrintOptionsOnTheSample, TheCatalogueGoesToPdfAndToBothFiles)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wf");
    // The copy is made for this day and the program's clock starts on it, which is why the text
    // file's title must read 12/14/26.
    const QDate day(2026, 12, 14);
    ASSERT_TRUE(test::MakeSampleCopy(folder, day));
    SampleProgram p(folder, QDateTime(day, QTime(8, 30)));
    ASSERT_TRUE(p.start());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ControlModifier);
    SampleProgram::settle();
    auto* w = qobject_cast<frmStockList*>(SampleProgram::loaded(QStringLiteral("frmStockList")));
    ASSERT_NE(w, nullptr);
    // The expected counts come from the window itself, so the test does not depend on how many
    // items the sample holds.
    const qint64 items = w->StockItemCount;
    ASSERT_GT(items, 1);
    const QString question = QStringLiteral("Do you wish to print the list . . . ");
    const auto press = [&] {
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        SampleProgram::settle();
    };

    {
        test::PrinterAnswers printer({test::PrinterAnswers::Okay});
        p.dialogs.answerOption(1, question);
        press();
        EXPECT_EQ(printer.pending(), 0);
    }
    // Stops the test here if nothing was printed, since the next line reads the first entry.
    ASSERT_EQ(p.printed.size(), 1);
    const QByteArray pdf = contentOf(p.printed[0]);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_GT(pdf.size(), 1000);

    const QString local = p.station->folders.LocalDataFolder;
    const QString text = QDir(local).filePath(QStringLiteral("catalogue.txt"));
    const QString full = QDir(local).filePath(QStringLiteral("catalogue.csv"));
    p.dialogs.answerOption(2, question).answerFile(DialogKind::SaveFile, text);
    press();
    p.dialogs.answerOption(3, question).answerFile(DialogKind::SaveFile, full);
    press();
    EXPECT_EQ(p.dialogs.pending(), 0);
    // Splitting at the line feed alone leaves the carriage return on each line, hence the \r in
    // the expected title.
    const QList<QByteArray> textLines = contentOf(text).split('\n');
    EXPECT_EQ(textLines.first(), "CATALOG OF STOCKING PARTS, AS OF 12/14/26\r");
    // The title, one line an item and the empty piece after the last line end make items + 2; star
    // lines between types can only add to that.
    EXPECT_GE(textLines.size(), items + 2);
    // The full file has neither title nor star lines, so its line ends match the items exactly.
    EXPECT_EQ(contentOf(full).count("\r\n"), items);
    EXPECT_EQ(contentOf(QDir(local).filePath(QString::fromLatin1(StockTextLocationName))),
              "\"" + text.toUtf8() + "\"\r\n");
    EXPECT_EQ(contentOf(QDir(local).filePath(QString::fromLatin1(StockFullLocationName))),
              "\"" + full.toUtf8() + "\"\r\n");
}

} // namespace
} // namespace wf
