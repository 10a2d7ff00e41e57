#include "inventory/ui/frmstocklist.h"

#include "inventory/stockcatalogueprint.h"
#include "inventory/ui/frminvntry.h"
#include "inventory_fixture.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdimenu.h"
#include "shell/printer_answers.h"
#include "support/recording_form_requests.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace wf {
namespace stock_print_options_test {

using namespace test;

const QString Question = QStringLiteral("Do you wish to print the list . . . ");

// The catalogue window over two items of two types, its "&Print Options" pressed with
// the mouse; the option dialog, printer dialog and file boxes answered in turn.
class PrintOptions : public InventoryTest {
protected:
    PrintOptions()
    {
        StockListRecord second = StockItem("GE7", "Belt");
        second.Tp = QStringLiteral("DR");
        WriteFile(s.paths.StckListPath, QList<StockListRecord>{StockItem("WP12", "Drain pump"), second});
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallInventory(*main, s);
        main->setFormRequests(std::make_unique<RecordingFormRequests>());
        window = &ShowStockList(*main, s);
        QApplication::processEvents();
    }
    ~PrintOptions() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void press()
    {
        ASSERT_TRUE(window->cmdPrint->isEnabled());
        QTest::mouseClick(window->cmdPrint, Qt::LeftButton);
        QApplication::processEvents();
    }
    QString local(const char* name) const { return QDir(t.localDataFolder()).filePath(QString::fromLatin1(name)); }
    std::unique_ptr<frmMDIMenu> main;
    frmStockList* window = nullptr;
};

// Escape closes the question and nothing is printed or written; a cancelled printer
// dialog prints nothing either.
TEST_F(PrintOptions, EscapeAndACancelledPrinterDoNothing)
{
    t.dialogs.answerOption(0, Question);
    press();
    {
        PrinterAnswers printer({PrinterAnswers::Cancel});
        t.dialogs.answerOption(1, Question);
        press();
        EXPECT_EQ(printer.pending(), 0);
    }
    EXPECT_TRUE(t.printing.documents().isEmpty());
    EXPECT_FALSE(QFile::exists(local(StockTextLocationName)));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// The first choice prints the list on the printer chosen for its context.
TEST_F(PrintOptions, ThePrinterChoicePrintsTheList)
{
    PrinterAnswers printer({PrinterAnswers::Okay});
    t.dialogs.answerOption(1, Question);
    press();
    EXPECT_EQ(printer.pending(), 0);
    const RecordedDocument* doc = t.printing.last();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->ended);
    EXPECT_NE(doc->findText(QStringLiteral("Catalog of Stocking Parts as of 04/15/26")), nullptr);
    EXPECT_NE(doc->findText(QStringLiteral("WP12")), nullptr);
    EXPECT_NE(doc->findText(QStringLiteral("GE7")), nullptr);
    int separators = 0;
    for (const DrawnItem& item : doc->texts())
        separators += item.text.startsWith(QLatin1Char('*')) ? 1 : 0;
    EXPECT_EQ(separators, 1);
}

// Each file box proposes its file in the local data folder with the filter of both,
// writes the file chosen, and remembers it: the next box starts there. An existing
// file is replaced only on Yes; Cancel, or a cancelled box, writes nothing.
TEST_F(PrintOptions, TheFileBoxesProposeRememberAndAskBeforeReplacing)
{
    struct Case {
        int option;
        const char* proposed;
        const char* location;
        const char* firstLine;
    };
    for (const Case c : {Case{2, StockTextFileName, StockTextLocationName, "CATALOG OF STOCKING PARTS, AS OF 4/15/26"},
                         Case{3, StockFullFileName, StockFullLocationName, "\"WP12            \",\"          \","}}) {
        SCOPED_TRACE(c.option);
        const QString chosen = QDir(t.root()).filePath(QStringLiteral("catalogue-%1.txt").arg(c.option));
        t.dialogs.answerOption(c.option, Question).answerFile(DialogKind::SaveFile, chosen);
        press();
        const DialogRequest box = t.dialogs.transcript().last();
        EXPECT_EQ(box.preset, local(c.proposed));
        EXPECT_EQ(box.filter, QStringLiteral("Text and Document Files (*.txt *.doc);;Any files (*.*)"));
        EXPECT_TRUE(ReadBytes(chosen).startsWith(c.firstLine));
        EXPECT_EQ(ReadBytes(local(c.location)), "\"" + chosen.toLocal8Bit() + "\"\r\n");

        // Declined: the file stays as it was.
        WriteRecords(chosen, {"kept"});
        t.dialogs.answerOption(c.option, Question)
            .answerFile(DialogKind::SaveFile, chosen)
            .answer(Answer::Cancel, QStringLiteral("already exists.  Do you wish to replace it"));
        press();
        EXPECT_EQ(t.dialogs.transcript().at(t.dialogs.transcript().size() - 2).preset, chosen);
        t.dialogs.answerOption(c.option, Question).answerFile(DialogKind::SaveFile, QString());
        press();
        EXPECT_EQ(ReadBytes(chosen), "kept");

        // Yes replaces it whole.
        t.dialogs.answerOption(c.option, Question)
            .answerFile(DialogKind::SaveFile, chosen)
            .answer(Answer::Yes, QStringLiteral("already exists"));
        press();
        EXPECT_TRUE(ReadBytes(chosen).startsWith(c.firstLine));
        EXPECT_FALSE(ReadBytes(chosen).contains("kept"));
        EXPECT_EQ(t.dialogs.pending(), 0);
    }
}

} // namespace stock_print_options_test
} // namespace wf
