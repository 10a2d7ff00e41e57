#include "inventory/ui/frmstocklist.h"

#include "catalogue_window_fixture.h"
#include "core/filelock.h"
#include "core/fileset.h"
#include "inventory/ui/frminvntry.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "program/ui/frmmdimenu.h"
#include "startup/managerpassword.h"
#include "support/recording_form_requests.h"
#include "support/tab_walk.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace wf {
namespace catalogue_window_test {

using namespace test;

// A catalogue record as its layout stores it: the ten texts at their widths, the two
// marks, the three minimums and the reserved bytes, all blanks where not given.
QByteArray storedItem(const char* oem, const char* ind, const char* othr, const char* mk, const char* tp,
                      const char* description, const char* retail = "", const char* dscnt = "", const char* trk = "",
                      const char* sto = "")
{
    return Padded(oem, 16) + Padded(ind, 10) + Padded(othr, 6) + Padded(mk, 2) + Padded(tp, 2) +
           Padded(description, 28) + Padded(retail, 7) + Padded(dscnt, 7) + Padded(trk, 2) + Padded(sto, 2) +
           Padded("", 14);
}

class CatalogueWindow : public CatalogueWindowTest {
protected:
    // Clicks line L of the page (its middle) with a button at x in twips.
    void clickLine(frmStockList& w, int line, Qt::MouseButton button, int x = 60)
    {
        QTest::mouseClick(&w, button, Qt::NoModifier, QPoint(twipsToPixels(x), twipsToPixels(line * 195 + 90)));
        QApplication::processEvents();
    }
};

TEST_F(CatalogueWindow, CtrlF10AndTheMenuOpenTheWindowOnItsFirstPage)
{
    items(2);
    frmStockList& w = ctrlF10();
    EXPECT_EQ(w.caption(), QStringLiteral("Catalog of Stocking Items (Page 1 of 1)"));
    EXPECT_FALSE(w.editRowShown());
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    key(Qt::Key_Escape);
    EXPECT_EQ(form(), nullptr);
    main->menuItem(QStringLiteral("mnuPrtsRvw"))->trigger();
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->StockItemCount, 2);
}

// Items typed one after another from Add, moving box to box with the arrows: each
// Enter records its row and opens the next new one; the file holds them as laid out.
TEST_F(CatalogueWindow, ItemsAreAddedOneAfterAnotherAndStoredByteForByte)
{
    frmStockList& w = ctrlF10();
    EXPECT_EQ(sound.beeps, 0);
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(w.editRowShown());
    EXPECT_EQ(w.EditRecord, 1);
    type(QStringLiteral("WP100"));
    key(Qt::Key_Right);
    type(QStringLiteral("R12"));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right);
    type(QStringLiteral("WA"));
    key(Qt::Key_Right);
    type(QStringLiteral("DRAIN PUMP"));
    key(Qt::Key_Right);
    type(QStringLiteral("39.95"));
    key(Qt::Key_Return);
    EXPECT_EQ(w.EditRecord, 2);
    EXPECT_EQ(QApplication::focusWidget(), w.txtMfgNmbr);
    type(QStringLiteral("WP105"));
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Right);
    type(QStringLiteral("DOOR GASKET"));
    key(Qt::Key_Return);
    EXPECT_EQ(w.EditRecord, 3);
    // Down in an untouched new row beeps and stays.
    key(Qt::Key_Down);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(w.EditRecord, 3);
    t.dialogs.answerOption(1, QStringLiteral("Do you want to . . . "));
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.editRowShown());
    EXPECT_EQ(ReadBytes(s.paths.StckListPath),
              storedItem("WP100", "R12", "", "", "WA", "DRAIN PUMP", "39.95") +
                  storedItem("WP105", "", "", "", "", "DOOR GASKET"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Whether the window's surface holds dark pixels between two heights in twips.
bool inkBetween(const QImage& image, int topTwips, int bottomTwips)
{
    for (int y = twipsToPixels(topTwips); y < std::min(image.height(), twipsToPixels(bottomTwips)); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Where a text is drawn on a picture, in pixels from its left: the place where the
// text, drawn alone in the font, matches the picture's ink best. Ink is what differs
// from the picture's background (the colour of its top left pixel); `top` and `height`
// give the band the text is drawn in.
int drawnAt(const QImage& picture, int top, int height, const QString& text, const QFont& font)
{
    const QFontMetrics fm(font);
    QImage alone(fm.horizontalAdvance(text), height, QImage::Format_RGB32);
    alone.fill(Qt::black);
    {
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(alone.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    const int background = qGray(picture.pixel(0, top));
    const auto ink = [&](int x, int y) { return std::abs(qGray(picture.pixel(x, y)) - background); };
    int best = -1;
    long bestDifference = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int x = 0; x + alone.width() <= picture.width(); ++x) {
            long difference = 0;
            for (int y = 0; y < height; ++y) {
                const int py = top + y + dy;
                if (py < 0 || py >= picture.height())
                    continue;
                for (int ax = 0; ax < alone.width(); ++ax)
                    difference += std::abs(ink(x + ax, py) - qGray(alone.pixel(ax, y)));
            }
            if (best < 0 || difference < bestDifference) {
                best = x;
                bestDifference = difference;
            }
        }
    return best;
}

// The heading bar's headings stand over their columns: each heading within the column
// of the boxes below it, over the values printed there.
TEST_F(CatalogueWindow, EachHeadingStandsOverTheValuesOfItsColumn)
{
    StockListRecord item = StockItem("WP100", "DRAIN PUMP", "R12", "J55");
    item.Mk = QStringLiteral("KM");
    item.Tp = QStringLiteral("DW");
    item.Retail = QStringLiteral("147.25");
    item.Dscnt = QStringLiteral("39.00");
    item.Trk = QStringLiteral("66");
    item.Sto = QStringLiteral("88");
    WriteFile(s.paths.StckListPath, QList<StockListRecord>{item});
    frmStockList& w = ctrlF10();
    const QImage bar = w.lblBoxes->grab().toImage();
    const QImage page = w.persistentImage();
    // The values of line 1 as drawn: the runs of ink on its band, a run ending where
    // more than a few blank pixels follow (the blank within a description is narrower).
    QList<std::pair<int, int>> values;
    for (int x = 0, blank = 0; x < page.width(); ++x) {
        bool ink = false;
        for (int y = twipsToPixels(195); y < twipsToPixels(390); ++y)
            ink = ink || qGray(page.pixel(x, y)) < 128;
        if (ink && (values.isEmpty() || blank > 6))
            values.append({x, x});
        if (ink) {
            values.last().second = x;
            blank = 0;
        } else {
            ++blank;
        }
    }
    ASSERT_EQ(values.size(), frmStockList::BoxCount);
    const struct {
        const char* heading;
        int left, right;     // the column, in twips
    } columns[] = {
        {"OEM Part #", 0, 1215},   {"Ind Part #", 1215, 2565},  {"Othr Part #", 2565, 3465}, {"Mk", 3465, 3915},
        {"Tp", 3915, 4365},        {"Description", 4365, 7650}, {"Retail $", 7650, 8460},    {"Dscnt $", 8460, 9270},
        {"Trk", 9270, 9630},       {"Sto", 9630, 10005},
    };
    for (int i = 0; i < frmStockList::BoxCount; ++i) {
        const auto& c = columns[i];
        SCOPED_TRACE(c.heading);
        const QString heading = QString::fromLatin1(c.heading);
        const int x = drawnAt(bar, 0, bar.height(), heading, w.lblBoxes->font());
        const int width = QFontMetrics(w.lblBoxes->font()).horizontalAdvance(heading);
        EXPECT_GE(x, twipsToPixels(c.left) - 1);
        EXPECT_LE(x + width, twipsToPixels(c.right) + 1);
        // The value is printed in the same column, under its heading.
        EXPECT_GE(values.at(i).first, twipsToPixels(c.left) - 1);
        EXPECT_LE(values.at(i).second, twipsToPixels(c.right) + 1);
    }
}

// An empty catalogue says so on the first line, below the column headings; one that
// cannot be read is told with the file's name and is not shown as a catalogue without
// entries.
TEST_F(CatalogueWindow, AnEmptyCatalogueSaysSoAtTheTopAndAnUnreadableOneIsTold)
{
    items(0);
    frmStockList& empty = ctrlF10();
    EXPECT_EQ(empty.StockItemCount, 0);
    EXPECT_FALSE(inkBetween(empty.persistentImage(), 0, 195));
    EXPECT_TRUE(inkBetween(empty.persistentImage(), 195, 390));
    EXPECT_FALSE(inkBetween(empty.persistentImage(), 390, 600));
    EXPECT_EQ(empty.lblBoxes->geometry(), QRect(0, 0, twipsToPixels(10410), twipsToPixels(195)));
    key(Qt::Key_Escape);
    ASSERT_EQ(form(), nullptr);

    // A sort cut between its renames while another station still holds StckList: the
    // catalogue cannot be opened.
    items(3);
    QFile temporary(s.paths.StckListPath + QStringLiteral(".new"));
    ASSERT_TRUE(temporary.open(QIODevice::WriteOnly));
    temporary.close();
    WriteFileSetJournal(t.netDataFolder(), {{temporary.fileName(), s.paths.StckListPath}},
                        QLatin1String(StockListSetName));
    TestStation other(t);
    const ExclusiveWriteSection held(other.station(), other.station().paths.StckListPath);
    t.dialogs.answer(Answer::Ok, QStringLiteral("An error occurred while attempting to read your '") +
                                     s.paths.StckListPath + QStringLiteral("' file.  Evidently the file has been "
                                                                           "corrupted."));
    frmStockList& w = ctrlF10();
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_TRUE(w.CatalogueUnreadable);
    EXPECT_FALSE(inkBetween(w.persistentImage(), 0, 600)) << "no \"Sorry, no entries\"";
}

// Add opens its row after the last item: on the last page's next line, or on line 1
// of a new page.
TEST_F(CatalogueWindow, AddOpensTheRowAfterTheLastItem)
{
    struct Case {
        int items, page, row;
    };
    for (const Case c : {Case{0, 1, 1}, Case{38, 1, 39}, Case{39, 2, 1}, Case{40, 2, 2}}) {
        items(c.items);
        frmStockList& w = ctrlF10();
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(w.CurrentPage, c.page) << c.items;
        EXPECT_EQ(w.EditRow, c.row) << c.items;
        EXPECT_EQ(w.EditRecord, c.items + 1) << c.items;
        t.dialogs.answerOption(1);
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        EXPECT_EQ(form(), nullptr) << c.items;
    }
}

// Tab goes through the edit row's boxes left to right, and through the supplementary
// panel's boxes in their numbers' order.
TEST_F(CatalogueWindow, TabFollowsTheEditRowAndThePanelsBoxes)
{
    items(2);
    WriteRecords(s.paths.TrucksPath, {"Refrigeration, Laundry, Dryer \r\n"});
    frmStockList& w = ctrlF10();
    clickLine(w, 1, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w.findChild<QWidget*>(QStringLiteral("txtMfgNmbr")));
    EXPECT_EQ(TabWalk(&w, 9), QStringList({"txtIndNmbr", "txtJsNmbr", "txtMk", "txtTp", "txtDesc", "txtPrcNrm",
                                           "txtPrcDsc", "txtQtyTrk", "txtQtyRes"}));
    t.dialogs.answerOption(1);
    key(Qt::Key_Escape);
    clickBand(w, 2);
    ASSERT_TRUE(w.supplementalShown());
    w.txtSpplmntl[0]->setFocus();
    QStringList boxes;
    for (int i = 1; i <= 13; ++i)
        boxes << QStringLiteral("txtSpplmntl_%1").arg(i);
    EXPECT_EQ(TabWalk(&w, 13), boxes);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

TEST_F(CatalogueWindow, PagesTurnWithinTheCatalogueAndTheRowMovesAcrossThem)
{
    items(40);
    frmStockList& w = ctrlF10();
    key(Qt::Key_PageUp);
    EXPECT_EQ(sound.beeps, 1);
    key(Qt::Key_PageDown);
    EXPECT_EQ(w.caption(), QStringLiteral("Catalog of Stocking Items (Page 2 of 2)"));
    key(Qt::Key_PageDown);
    EXPECT_EQ(sound.beeps, 2);
    key(Qt::Key_PageUp);
    // Line 39 of page 1, then Down to line 1 of page 2 and back.
    clickLine(w, 39, Qt::LeftButton);
    ASSERT_TRUE(w.editRowShown());
    EXPECT_EQ(w.txtMfgNmbr->text(), QStringLiteral("P39"));
    key(Qt::Key_Down);
    EXPECT_EQ(w.CurrentPage, 2);
    EXPECT_EQ(w.EditRow, 1);
    EXPECT_EQ(w.txtMfgNmbr->text(), QStringLiteral("P40"));
    key(Qt::Key_Down);
    EXPECT_EQ(w.EditRecord, 41);
    EXPECT_TRUE(w.txtMfgNmbr->text().isEmpty());
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(w.CurrentPage, 1);
    EXPECT_EQ(w.EditRow, 39);
    EXPECT_EQ(sound.beeps, 2);
    // A click below the last item does nothing.
    t.dialogs.answerOption(1);
    key(Qt::Key_Escape);
    key(Qt::Key_PageDown);
    clickLine(w, 5, Qt::LeftButton);
    EXPECT_FALSE(w.editRowShown());
}

// A recording refused in a move keeps the row as typed where it was; typed anew, the
// next move records it.
TEST_F(CatalogueWindow, ARefusedRecordingStopsTheMoveAndKeepsTheRow)
{
    items(3);
    const QByteArray before = ReadBytes(s.paths.StckListPath);
    frmStockList& w = ctrlF10();
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    QApplication::processEvents();
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Right);
    type(QStringLiteral("NO NUMBER"));
    t.dialogs.answer(Answer::Ok, QStringLiteral("You must enter at least one PartNumber"));
    key(Qt::Key_Up);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("SORRY"));
    EXPECT_EQ(w.EditRecord, 4);
    EXPECT_EQ(w.txtDesc->text(), QStringLiteral("NO NUMBER"));
    EXPECT_EQ(ReadBytes(s.paths.StckListPath), before);
    key(Qt::Key_Home);
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Left);
    ASSERT_EQ(QApplication::focusWidget(), w.txtMfgNmbr);
    type(QStringLiteral("P9"));
    key(Qt::Key_Up);
    EXPECT_EQ(w.EditRecord, 3);
    EXPECT_EQ(w.txtMfgNmbr->text(), QStringLiteral("P3"));
    EXPECT_EQ(ReadBytes(s.paths.StckListPath), before + storedItem("P9", "", "", "", "", "NO NUMBER"));
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// A changed controlling number: the question first, then the units and movements carry
// it, the index is made again and the inventory window's Sort/Check runs.
TEST_F(CatalogueWindow, AChangedControllingNumberIsCarriedAndTheInventorySorted)
{
    WriteFile(s.paths.StckListPath, QList<StockListRecord>{StockItem("", "Drain pump", "R12"), StockItem("P2", "Belt")});
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "R12", 5), Unit("OF", "R12", 5),
                                                            Unit("JS", "R123", 5)});
    WriteFile(s.paths.IJrnlPath, QList<InventoryJournalRecord>{Movement("R12", "ABC", "OF", 2, 10)});
    frmStockList& w = ctrlF10();
    clickLine(w, 1, Qt::LeftButton);
    type(QStringLiteral("WP100"));
    t.dialogs.answer(Answer::Yes, QStringLiteral("will result in a new 'Controlling PartNumber.'"))
        .answer(Answer::Yes, QStringLiteral("you also need a new StockListIndex"))
        .answer(Answer::Yes, QStringLiteral("re-sort the InventoryList"))
        .answer(Answer::Ok, QStringLiteral("All the necessary updates"));
    t.dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::Ok), QString(), true}; });
    key(Qt::Key_Return);
    EXPECT_EQ(t.dialogs.pending(), 0);
    QStringList parts;
    const QByteArray list = ReadBytes(s.paths.IListPath);
    for (int n = 1; n * InventoryListRecord::Length <= list.size(); ++n)
        parts << RecordOf<InventoryListRecord>(list, n).PartNumber.trimmed();
    EXPECT_EQ(parts, (QStringList{"R123", "WP100", "WP100"}));
    EXPECT_EQ(RecordOf<InventoryJournalRecord>(ReadBytes(s.paths.IJrnlPath), 1).PartNumber.trimmed(),
              QStringLiteral("WP100"));
    // The catalogue was sorted and indexed: the belt before the pump.
    EXPECT_EQ(RecordOf<StockListRecord>(ReadBytes(s.paths.StckListPath), 2).Oem.trimmed(), QStringLiteral("WP100"));
    EXPECT_EQ(ReadBytes(s.paths.StckIndxPath).size(), 5 * StockListIndexRecord::Length);
}

// A right click deletes behind the question, the orphan warning and the password.
TEST_F(CatalogueWindow, ARightClickDeletesTheItemBehindThePassword)
{
    const QString passwordPrompt = QStringLiteral("Enter your manager/controller password");
    ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle")), PasswordSave::Saved);
    LoadManagerPassword(s);
    items(3);
    WriteFile(s.paths.IListPath, QList<InventoryListRecord>{Unit("OF", "P2", 5)});
    const QByteArray before = ReadBytes(s.paths.StckListPath);
    frmStockList& w = ctrlF10();
    struct Attempt {
        const char* name;
        Answer question;
        Answer warning;
        const char* password;  // nullptr: not asked
        bool deleted;
    };
    const Attempt attempts[] = {
        {"question refused", Answer::No, Answer::None, nullptr, false},
        {"warning cancelled", Answer::Yes, Answer::Cancel, nullptr, false},
        {"wrong password", Answer::Yes, Answer::Ok, "teapot", false},
        {"right password", Answer::Yes, Answer::Ok, "kettle", true},
    };
    for (const Attempt& a : attempts) {
        t.dialogs.answer(a.question, QStringLiteral("Do you wish to delete this item?"));
        if (a.warning != Answer::None)
            t.dialogs.answer(a.warning, QStringLiteral("presently have -1- such item(s)"));
        if (a.password)
            t.dialogs.expect(DialogKind::Custom, passwordPrompt, {0, QString::fromLatin1(a.password), true});
        if (a.password && !a.deleted)
            t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, that's incorrect"));
        clickLine(w, 2, Qt::RightButton);
        EXPECT_EQ(t.dialogs.pending(), 0) << a.name;
        EXPECT_FALSE(w.editRowShown()) << a.name;
        EXPECT_EQ(ReadBytes(s.paths.StckListPath) == before, !a.deleted) << a.name;
    }
    EXPECT_EQ(w.StockItemCount, 2);
    EXPECT_EQ(RecordOf<StockListRecord>(ReadBytes(s.paths.StckListPath), 2).Oem.trimmed(), QStringLiteral("P3"));
}

} // namespace catalogue_window_test
} // namespace wf
