/*
 * Works the parts lookup window against small brand, type, part and model files written into the
 * install folder. The files have to be there before the window is opened; a test then types,
 * presses keys or clicks, and reads the caption, the mode and the record numbers the window keeps
 * for its list lines. A line holding 0 ends a list. What the window draws or prints is caught by a
 * recording canvas or a recorded document and compared by text and position. The last record of
 * the part and model files is not listed, so the sample files end with an extra one.
 */
#include "parts/ui/frmpartslookup.h"

#include "core/station.h"
#include "files/lookupfiles.h"
#include "parts/lookupmarkers.h"
#include "platform/dialogs.h"
#include "shell/printer_answers.h"
#include "support/test_station.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace wf {
namespace {

using test::DrawnItem;
using test::PrinterAnswers;
using test::RecordingCanvas;
using test::TestStation;

// One part in short form. The make counts from 1 in the Brands file, with 0 for none, and the two
// related parts are record numbers in the Parts file, so 1 means AA-100.
struct PartSpec {
    const char* number;
    const char* description;
    qint16 make;
    double cost, list, third;
    const char* moreInfo;
    qint32 sub1, sub2;
};

// Pads each name with blanks to 22 characters and ends it with a carriage return and line feed, 24
// bytes in all. A longer name would not be cut.
QByteArray nameLines(const std::vector<const char*>& names)
{
    QByteArray file;
    for (const char* name : names)
        file += QByteArray(name).leftJustified(22, ' ') + "\r\n";
    return file;
}

// The parts every test knows: a plain part, one with more information and no make,
// one with a substitute, one with only a second related part, one with a third amount,
// and the file's last record, which no search lists.
const std::vector<PartSpec> StandardParts = {
    {"AA-100", "Drive belt", 1, 12.5, 1234.5, 0, "", 0, 0},
    {"AA-200", "Pump", 0, 20, 35, 0, "Fits early models", 0, 0},
    {"AA-300", "Timer", 2, 40, 80, 0, "", 1, 0},
    {"AA-400", "Knob", 1, 2, 4, 0, "", 0, 1},
    {"AA-500", "Door seal", 2, 10, 20, 3.25, "", 0, 0},
    {"ZZ-999", "Last", 0, 0, 0, 0, "", 0, 0},
};

class PartsLookupWindow : public ::testing::Test {
protected:
    // Sets up brands, types and parts but no models, which a test adds before it opens the window.
    PartsLookupWindow()
    {
        install("Brands", nameLines({"Whirlpool", "GE"}));
        install("Types", nameLines({"\"WASHER\"", "\"DRYER\"", "\"END\""}));
        parts(StandardParts);
    }
    ~PartsLookupWindow() override
    {
        // The pointer is null if the window is already gone, for instance closed with Esc.
        if (window)
            window->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void install(const char* name, const QByteArray& bytes) { t.writeFile(QStringLiteral("install/") + name, bytes); }
    void parts(const std::vector<PartSpec>& specs)
    {
        QByteArray file;
        for (const PartSpec& p : specs) {
            // Built anew for each part, so nothing carries over from the one before.
            LookupPartRecord part;
            part.PartNumber = QString::fromLatin1(p.number);
            part.Description = QString::fromLatin1(p.description);
            part.MakeIndex = p.make;
            part.Cost = Currency::fromDouble(p.cost);
            part.ListPrice = Currency::fromDouble(p.list);
            part.ThirdPrice = Currency::fromDouble(p.third);
            part.MoreInfo = QString::fromLatin1(p.moreInfo);
            part.SubstituteRecord1 = p.sub1;
            part.SubstituteRecord2 = p.sub2;
            file += part.toRecord();
        }
        install("Parts", file);
    }
    static void marker(const QString& path, bool on)
    {
        // The file goes in both cases, so "off" really means that there is none.
        QFile::remove(path);
        QFile file(path);
        if (on)
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(LookupMarkerContent) > 0);
    }
    // The parts are given as record numbers in the Parts file, counted from 1.
    struct ModelSpec {
        QString key;
        std::vector<qint32> parts;
    };
    // The models share the first brand, the first type and one fiche number, so a test can expect
    // the same columns on any line.
    void models(const std::vector<ModelSpec>& specs)
    {
        QByteArray file;
        for (const ModelSpec& m : specs) {
            LookupModelRecord model;
            model.ModelKey = m.key;
            model.BrandIndex = 1;
            model.TypeIndex = 1;
            model.FicheRef = QStringLiteral("F-12");
            // Unused places keep their default. The copy does not check the length, so a list must
            // fit into PartRecords.
            std::copy(m.parts.begin(), m.parts.end(), model.PartRecords.begin());
            file += model.toRecord();
        }
        install("Models", file);
    }
    // Record 1 "A100" with the five parts, record 2 "B200" without parts, the last "ZZ".
    void standardModels() { models({{"A100", {1, 2, 3, 4, 5}}, {"B200", {}}, {"ZZ", {}}}); }
    // "A0", then 100 models "WW000" to "WW099" (records 2 to 101), then "ZZ".
    void hundredModels()
    {
        // Pads the number to three digits: i = 7 gives "WW007" in record 9. With the first and
        // last there are 102 records, of which 101 are listed.
        std::vector<ModelSpec> specs = {{"A0", {}}};
        for (int i = 0; i < 100; ++i)
            specs.push_back({QStringLiteral("WW%1").arg(i, 3, 10, QLatin1Char('0')), {}});
        specs.push_back({"ZZ", {}});
        models(specs);
    }

    // Loads, shows and activates the window in that order and leaves the focus in the model box. A
    // window opened earlier has to be unloaded first, because its pointer is overwritten here.
    frmPartsLookup& open()
    {
        window = new frmPartsLookup(s);
        window->Form_Load();
        window->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        window->Form_Activate();
        window->txtModel->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        return *window;
    }
    // Goes to the control that has the focus, so a test must put the focus where the key is meant
    // to act.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        QApplication::processEvents();
    }
    // Adds to what the box already holds. This focus reason does not select the text as tabbing in
    // would, so nothing is overwritten.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    // A press on list line n of a picture.
    static void press(QWidget* picture, int line, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(picture, button, {}, QPoint(40, line * 16 + 8));
        QTest::mouseRelease(picture, button, {}, QPoint(40, line * 16 + 8));
        QApplication::processEvents();
    }
    // Picks the texts of one printed or drawn line, in drawing order. Empty texts are left out and
    // a difference of less than one unit in height is allowed.
    static QList<DrawnItem> textsAt(const QList<DrawnItem>& items, double y)
    {
        QList<DrawnItem> row;
        for (const DrawnItem& item : items)
            if (item.kind == DrawnItem::Text && qAbs(item.y - y) < 1 && !item.text.isEmpty())
                row.append(item);
        return row;
    }

    TestStation t;
    Station& s = t.station();
    // Becomes null by itself when the window is deleted.
    QPointer<frmPartsLookup> window;
};

TEST_F(PartsLookupWindow, ATypedModelWithAHundredMatchesDrawsLinesZeroToFortyAndCountsThemAll)
{
    hundredModels();
    frmPartsLookup& w = open();
    // Typed in small letters, although the keys in the file are capitals.
    type(w.txtModel, QStringLiteral("ww"));

    EXPECT_EQ(w.caption(), QStringLiteral("100 matches out of 101 models in list"));
    EXPECT_EQ(w.ModelsMode, QStringLiteral("ItemTyped"));
    for (int k = 0; k <= 40; ++k)
        EXPECT_EQ(w.ModelLine[k], k + 2) << k;
    EXPECT_EQ(w.ModelLine[41], 0);

    // A repaint reads the lines again: 41 model keys, one to a band of 240 twips.
    RecordingCanvas canvas;
    w.DrawModelsPicture(canvas);
    QStringList keys;
    for (const DrawnItem& item : canvas.document().texts())
        if (item.x == 10) {
            // The number of keys so far is also the number of this line.
            EXPECT_DOUBLE_EQ(item.y, 240.0 * keys.size());
            keys.append(item.text);
        }
    ASSERT_EQ(keys.size(), 41);
    EXPECT_EQ(keys.first(), QStringLiteral("WW000"));
    EXPECT_EQ(keys.last(), QStringLiteral("WW040"));
    const QList<DrawnItem> line0 = textsAt(canvas.document().texts(), 0);
    ASSERT_EQ(line0.size(), 4);
    EXPECT_EQ(line0[1].text, QStringLiteral("Whirlpool"));
    EXPECT_EQ(line0[1].x, 2670);
    EXPECT_EQ(line0[2].text, QStringLiteral("WASHER"));
    EXPECT_EQ(line0[2].x, 4005);
    EXPECT_EQ(line0[3].text, QStringLiteral("F-12"));
    EXPECT_EQ(line0[3].x, 5340);

    // Emptying the box shows the plain caption and leaves the list empty.
    w.txtModel->clear();
    QApplication::processEvents();
    EXPECT_EQ(w.caption(), QStringLiteral("Instant Lookup for Models and Parts"));
    EXPECT_EQ(w.ModelLine[0], 0);
    RecordingCanvas empty;
    w.DrawModelsPicture(empty);
    EXPECT_TRUE(empty.document().texts().isEmpty());

    type(w.txtModel, QStringLiteral("Q"));
    EXPECT_EQ(w.caption(), QStringLiteral(
        "No matching items (HINT: check the TipSheet for ideas on how to improve your search)"));
}

TEST_F(PartsLookupWindow, PageKeysTurnTheModelListAsItsLinesSay)
{
    hundredModels();
    frmPartsLookup& w = open();
    // A typed list of 41 lines: the next page begins with the 41st match.
    type(w.txtModel, QStringLiteral("WW"));
    key(Qt::Key_PageDown);
    // The typed list showed records 2 to 42, and its last one now stands on top.
    EXPECT_EQ(w.ModelLine[0], 42);
    EXPECT_EQ(w.ModelsMode, QStringLiteral("FullList"));
    EXPECT_EQ(w.caption(), QStringLiteral("Instant Lookup for Models and Parts  (Models Page 2 out of 3 total)"));
    // A page of 40 lines: the next one repeats its line 39.
    key(Qt::Key_PageDown);
    // 42 + 39 = 81.
    EXPECT_EQ(w.ModelLine[0], 81);
    // The last page stops at the record before the file's last.
    EXPECT_EQ(w.ModelLine[20], 101);
    EXPECT_EQ(w.ModelLine[21], 0);
    key(Qt::Key_PageDown);
    // Paging on from a part-filled page puts its last line on top, with nothing below it.
    EXPECT_EQ(w.ModelLine[0], 101);
    EXPECT_EQ(w.ModelLine[1], 0);

    struct Case {
        qint64 from, to;
    };
    // Going back takes 40 off the top record and stops at 1: 90 gives 50, while 30 would give -10
    // and so gives 1.
    for (const Case c : std::vector<Case>{{30, 1}, {90, 50}, {1, 1}}) {
        SCOPED_TRACE(c.from);
        w.ShowMdlsPage(c.from);
        key(Qt::Key_PageUp);
        EXPECT_EQ(w.ModelLine[0], c.to);
    }
    w.ShowMdlsPage(1);
    // A full page has 40 lines, numbered 0 to 39.
    EXPECT_EQ(w.ModelLine[39], 40);
    EXPECT_EQ(w.caption(), QStringLiteral("Instant Lookup for Models and Parts  (Models Page 1 out of 3 total)"));
}

TEST_F(PartsLookupWindow, EnterSelectsTheTopModelAndAClickOnAPartOpensItsDetailsAndCopiesItsNumber)
{
    standardModels();
    frmPartsLookup& w = open();
    key(Qt::Key_Return);
    EXPECT_FALSE(w.pctShowModel->isVisible()) << "nothing listed: nothing to select";

    type(w.txtModel, QStringLiteral("a"));
    key(Qt::Key_Return);
    ASSERT_TRUE(w.pctShowModel->isVisible());
    EXPECT_EQ(w.pctShowModel->y() * 15, -30);
    // While a model is selected the mode holds its key, padded with blanks to 26 characters.
    EXPECT_EQ(w.PartsMode, QStringLiteral("A100").leftJustified(26));
    EXPECT_EQ(std::vector<qint64>(w.PartLine.begin(), w.PartLine.begin() + 6), (std::vector<qint64>{1, 2, 3, 4, 5, 0}));

    press(w.pctParts, 2);
    ASSERT_TRUE(w.pctShowPart->isVisible());
    // The part, the dashes and its substitute.
    EXPECT_EQ(w.pctShowPart->height() * 15, 45 + 240 * 3);
    EXPECT_EQ(w.pctShowPart->y() * 15, 240 * 2 - 30);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("AA-300"));
    EXPECT_EQ(w.txtPart->text(), QStringLiteral("AA-300"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtPart);

    // Down moves the details to the next part; a press below the last line does nothing.
    key(Qt::Key_Down);
    EXPECT_EQ(w.pctShowPart->y() * 15, 240 * 3 - 30);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("AA-400"));
    press(w.pctParts, 20);
    EXPECT_EQ(w.pctShowPart->y() * 15, 240 * 3 - 30);

    // A model without parts says so.
    w.txtModel->clear();
    type(w.txtModel, QStringLiteral("B"));
    EXPECT_FALSE(w.pctShowModel->isVisible());
    key(Qt::Key_Down);
    ASSERT_TRUE(w.pctShowModel->isVisible());
    EXPECT_TRUE(w.sorryDrawn());
    RecordingCanvas canvas;
    w.DrawPartsPicture(canvas);
    QStringList drawn;
    for (const DrawnItem& item : canvas.document().texts())
        if (!item.text.isEmpty())
            drawn.append(item.text);
    // Blank lines and indents are taken out of the expected text, because the loop above drops
    // empty texts and the drawn ones carry no indent.
    QStringList sorry = frmPartsLookup::SorryText();
    sorry.removeAll(QString());
    for (QString& line : sorry)
        line = line.trimmed();
    EXPECT_EQ(drawn, sorry);
}

TEST_F(PartsLookupWindow, PgDnFromAModelsPartsPagesTheWholePartsFileFromItsLastListedPart)
{
    models({{"A100", {4, 2}}, {"ZZ", {}}});
    frmPartsLookup& w = open();
    type(w.txtModel, QStringLiteral("A"));
    key(Qt::Key_Return);
    // The model lists part 4 and then part 2, so its last listed part is record 2 and not the
    // highest number.
    ASSERT_EQ(w.PartLine[1], 2);
    w.txtPart->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_PageDown);
    EXPECT_EQ(w.PartsMode, QStringLiteral("FullList"));
    EXPECT_FALSE(w.pctShowModel->isVisible());
    // The list runs in file order from record 2 and ends at 5, as record 6 is the file's last.
    EXPECT_EQ(std::vector<qint64>(w.PartLine.begin(), w.PartLine.begin() + 5), (std::vector<qint64>{2, 3, 4, 5, 0}));
    EXPECT_EQ(w.caption(), QStringLiteral("Instant Lookup for Models and Parts  (Parts Page 1 out of 1 total)"));
    key(Qt::Key_PageUp);
    // Going back from record 2 would pass the start of the file, so the page begins with record 1.
    EXPECT_EQ(w.PartLine[0], 1);
}

// Four presses undo one step each: the part's details close, the part box is emptied and the focus
// returns to the model box, the model is let go, and the window closes.
TEST_F(PartsLookupWindow, EscWalksBackFromAPartAndAModelToClosingTheWindow)
{
    standardModels();
    frmPartsLookup& w = open();
    type(w.txtModel, QStringLiteral("A"));
    key(Qt::Key_Return);
    press(w.pctParts, 0);
    ASSERT_TRUE(w.pctShowPart->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), w.txtPart);

    key(Qt::Key_Escape);
    EXPECT_FALSE(w.pctShowPart->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.txtPart);
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.txtModel);
    EXPECT_TRUE(w.pctShowModel->isVisible());
    EXPECT_TRUE(w.txtPart->text().isEmpty());
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.pctShowModel->isVisible());
    EXPECT_TRUE(w.PartsMode.isEmpty());
    EXPECT_FALSE(w.isUnloaded());
    key(Qt::Key_Escape);
    // After closing, the object may be deleted already or still waiting for it; both count as
    // closed.
    EXPECT_TRUE(window.isNull() || window->isUnloaded());
}

TEST_F(PartsLookupWindow, UpFromTheFirstPartPutsTheTypedTextBackOnlyAfterATypedList)
{
    standardModels();
    frmPartsLookup& w = open();
    type(w.txtPart, QStringLiteral("aa"));
    EXPECT_EQ(w.caption(), QStringLiteral("5 matches out of 5 parts in list"));
    key(Qt::Key_Down);
    ASSERT_TRUE(w.pctShowPart->isVisible());
    // Opening the details puts the part's number in place of the typed text, which the window has
    // to remember for the way back.
    EXPECT_EQ(w.txtPart->text(), QStringLiteral("AA-100"));
    key(Qt::Key_Up);
    EXPECT_FALSE(w.pctShowPart->isVisible());
    EXPECT_EQ(w.txtPart->text(), QStringLiteral("aa"));
    EXPECT_EQ(w.PartLine[0], 1) << "the typed list stays";

    // After a model's parts the box is emptied instead.
    type(w.txtModel, QStringLiteral("A"));
    key(Qt::Key_Return);
    w.txtPart->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_Down);
    ASSERT_TRUE(w.pctShowPart->isVisible());
    key(Qt::Key_Up);
    EXPECT_FALSE(w.pctShowPart->isVisible());
    EXPECT_TRUE(w.txtPart->text().isEmpty());

    // Emptying the part box lists nothing and counts 0.
    type(w.txtPart, QStringLiteral("x"));
    w.txtPart->clear();
    QApplication::processEvents();
    EXPECT_EQ(w.caption(), QStringLiteral("0 matches out of 5 parts in list"));
    EXPECT_EQ(w.PartLine[0], 0);
}

TEST_F(PartsLookupWindow, ArrowsMoveBetweenTheBoxesOnlyFromTheEndAndTheStartOfTheText)
{
    standardModels();
    frmPartsLookup& w = open();
    type(w.txtModel, QStringLiteral("A1"));
    // Between the two letters, so the first Right has one place left to go inside the box.
    w.txtModel->setCursorPosition(1);
    key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w.txtModel) << "the caret was not at the end";
    EXPECT_EQ(w.txtModel->cursorPosition(), 2);
    key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w.txtPart);

    type(w.txtPart, QStringLiteral("AA"));
    // The caret stands after the typed text, so this Left moves it one place and stays in the box.
    key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), w.txtPart);
    w.txtPart->setCursorPosition(0);
    key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), w.txtModel);
    EXPECT_EQ(w.txtModel->cursorPosition(), 2);
}

TEST_F(PartsLookupWindow, ThePartLinesShowTheirAmountsMakesAndMoreInGreen)
{
    standardModels();
    frmPartsLookup& w = open();
    type(w.txtModel, QStringLiteral("A"));
    key(Qt::Key_Return);
    RecordingCanvas canvas;
    // White makes the ordinary text differ from the green of MORE, and shows that the canvas's own
    // colour is used for the make.
    canvas.setForeColor(0xFFFFFF);
    w.DrawPartsPicture(canvas);
    const QList<DrawnItem> texts = canvas.document().texts();
    const QList<DrawnItem> first = textsAt(texts, 0);
    // Number, description, list price, cost and make, in that order; a third amount of 0 is not
    // drawn.
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[0].text, QStringLiteral("AA-100"));
    // The number is set flush right, so its start and its width together must reach 1799.
    EXPECT_NEAR(first[0].x + canvas.textWidth(QStringLiteral("AA-100")), 1799, 1);
    EXPECT_EQ(first[1].x, 1970);
    EXPECT_EQ(first[2].text, QStringLiteral("$1,234.50"));
    EXPECT_EQ(first[3].text, QStringLiteral("$12.50"));
    EXPECT_EQ(first[4].text, QStringLiteral("Whirlpool"));
    EXPECT_EQ(first[4].colour, QColor(255, 255, 255));
    const QList<DrawnItem> more = textsAt(texts, 240);
    // AA-200 has more information and no make, so the word stands alone in the last column.
    EXPECT_EQ(more.last().text, QStringLiteral("MORE"));
    EXPECT_EQ(more.last().colour, QColor(0, 255, 0));
    EXPECT_EQ(textsAt(texts, 480).last().colour, QColor(0, 255, 0)) << "a substitute is more information";
    EXPECT_EQ(textsAt(texts, 720).last().colour, QColor(255, 255, 255)) << "a second part alone is not";
    EXPECT_EQ(textsAt(texts, 960).size(), 6) << "the third amount";
}

// The texts expected on two printed lines for one state of the two markers.
struct PrintCase {
    const char* what;
    bool hideList, hideCost;
    QStringList firstLine;   // the plain part's texts
    QStringList thirdAmount; // the texts of the part with a third amount
};

TEST_F(PartsLookupWindow, ARightPressPrintsTheModelsPartsInTheWindowsColumnsHonouringTheMarkers)
{
    // Hiding the list price takes the third amount away too: AA-500 loses $20.00 and $3.25 but
    // keeps its cost of $10.00.
    const std::vector<PrintCase> cases = {
        {"no marker", false, false, {"AA-100", "Drive belt", "$1,234.50", "$12.50", "Whirlpool"},
         {"AA-500", "Door seal", "$20.00", "$10.00", "$3.25", "GE"}},
        {"list hidden", true, false, {"AA-100", "Drive belt", "$12.50", "Whirlpool"},
         {"AA-500", "Door seal", "$10.00", "GE"}},
        {"both hidden", true, true, {"AA-100", "Drive belt", "Whirlpool"}, {"AA-500", "Door seal", "GE"}},
    };
    standardModels();
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Laid out before the window opens, so that it starts with the state of this case.
        marker(s.paths.HideListPath, c.hideList);
        marker(s.paths.HideCostPath, c.hideCost);
        frmPartsLookup& w = open();
        type(w.txtModel, QStringLiteral("A"));
        // Documents pile up over the cases, so the new one is counted from here.
        const qsizetype before = t.printing.documents().size();
        {
            // Lives in its own block, so the answers are in force for this one press.
            PrinterAnswers answers({PrinterAnswers::Okay});
            press(w.pctModels, 0, Qt::RightButton);
            EXPECT_EQ(answers.captions, QStringList{QStringLiteral("Print parts for model")});
        }
        ASSERT_EQ(t.printing.documents().size(), before + 1);
        EXPECT_TRUE(w.pctShowModel->isVisible());
        const test::RecordedDocument& doc = *t.printing.last();
        EXPECT_TRUE(doc.ended);
        const QList<DrawnItem> texts = doc.texts();
        const DrawnItem* title =
            doc.findText(QStringLiteral("PartsList for Whirlpool WASHER Model A100  (Microfiche # F-12)"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->font.size, 15);
        const DrawnItem* number = doc.findText(QStringLiteral("AA-100"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->font.size, 10);
        QStringList line;
        // Gathers what stands at the same height as the part number, which is one whole printed
        // line.
        for (const DrawnItem& item : textsAt(texts, number->y))
            line.append(item.text);
        EXPECT_EQ(line, c.firstLine);
        const DrawnItem* description = doc.findText(QStringLiteral("Drive belt"));
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->x, 1970);
        const DrawnItem* sealed = doc.findText(QStringLiteral("AA-500"));
        ASSERT_NE(sealed, nullptr);
        line.clear();
        for (const DrawnItem& item : textsAt(texts, sealed->y))
            line.append(item.text);
        EXPECT_EQ(line, c.thirdAmount);
        // The make of a part with only a second related part prints in black; MORE in green.
        const DrawnItem* knob = doc.findText(QStringLiteral("AA-400"));
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(textsAt(texts, knob->y).last().colour, QColor(0, 0, 0));
        EXPECT_EQ(doc.findText(QStringLiteral("MORE"))->colour, QColor(0, 255, 0));
        // The next round opens another window in the same pointer, so this one has to be unloaded
        // and deleted first.
        window->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PartsLookupWindow, TheMiddleButtonOnlySelectsAndAltPWithoutAModelSaysSo)
{
    standardModels();
    frmPartsLookup& w = open();
    type(w.txtModel, QStringLiteral("A"));
    // The model is listed but not yet selected, so Alt-P has nothing to print.
    t.dialogs.answer(Answer::Ok, QStringLiteral("No model selected"));
    key(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(t.dialogs.pending(), 0);

    {
        // Without a queued answer, because the middle button must not bring up the printer dialog.
        PrinterAnswers none(std::deque<PrinterAnswers::Choice>{});
        press(w.pctModels, 0, Qt::MiddleButton);
        EXPECT_TRUE(w.pctShowModel->isVisible());
        EXPECT_TRUE(t.printing.documents().isEmpty());
    }

    // Alt-P with the model selected asks for the printer; cancelled, nothing prints.
    {
        PrinterAnswers cancel({PrinterAnswers::Cancel});
        key(Qt::Key_P, Qt::AltModifier);
        // Shows that the dialog did appear and took the Cancel.
        EXPECT_EQ(cancel.pending(), 0);
    }
    EXPECT_TRUE(t.printing.documents().isEmpty());
}

TEST_F(PartsLookupWindow, TheTipSheetShowsItsFourTabsAndEscOrAPressHidesIt)
{
    standardModels();
    frmPartsLookup& w = open();
    QTest::mouseClick(w.cmdTipSheet, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(w.tbsInstrctn->isVisible());
    EXPECT_EQ(w.tbsInstrctn->currentIndex(), 0);
    QStringList tabs;
    for (int i = 0; i < w.tbsInstrctn->count(); ++i)
        tabs.append(w.tbsInstrctn->tabText(i));
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("General Instructions"), QStringLiteral("If a model doesn't come up"),
                                 QStringLiteral("Interpreting Model Prefixes"), QStringLiteral("Other Info")}));
    const QRect sheet = w.tbsInstrctn->geometry();
    // One pixel is allowed, as a centre cannot fall exactly on a pixel for both odd and even
    // sizes.
    EXPECT_NEAR(sheet.center().x(), w.rect().center().x(), 1);
    EXPECT_NEAR(sheet.center().y(), w.rect().center().y(), 1);
    EXPECT_TRUE(w.findChild<QLabel*>() != nullptr);
    const QString maytag = qobject_cast<QLabel*>(w.tipTexts[0])->text();
    EXPECT_TRUE(maytag.contains(QStringLiteral("do it like:\r\n\r\n*A, *CRG, *DG, *DE  or *WC\r\n\r\n")));
    EXPECT_TRUE(maytag.endsWith(QStringLiteral("(e.g., LAT, RT & WU)")));
    EXPECT_TRUE(qobject_cast<QLabel*>(w.tipTexts[2])->text().contains(QStringLiteral("\r\nD&M: 587\r\n")));

    // Esc is taken by the open sheet first: the window stays loaded and the model box has the
    // focus again.
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.tbsInstrctn->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.txtModel);
    EXPECT_FALSE(w.isUnloaded());

    QTest::mouseClick(w.cmdTipSheet, Qt::LeftButton);
    // A press on another control is enough to hide the sheet; no release is needed.
    QTest::mousePress(w.txtPart, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(w.tbsInstrctn->isVisible());
}

} // namespace
} // namespace wf
