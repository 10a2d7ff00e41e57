/*
 * Follows part labels along both ways out of PrintPartLabels: onto label pages, or into a text
 * file of quoted records. PrinterAnswers scripts the choice made at the printer box and the
 * station's dialogs script the questions after it, each used up in the order queued. The tests
 * then compare the recorded pages, or the bytes of the label file and of LblsLoc, the memo that
 * remembers where the last label file went. The cost codes that hide an amount between extra
 * digits are checked on their own first.
 */
#include "jobs/partlabels.h"

#include "core/filelock.h"
#include "shell/printer_answers.h"
#include "jobs/ui/partlabelprinting.h"
#include "support/test_station.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::DrawnItem;
using test::PrinterAnswers;
using test::RecordedDocument;
using test::TestStation;

// Replaces the random draw so that file contents can be predicted. A draw of 3.5 puts a 5 before
// the amount and a 5 after it.
const DisguiseDraw Fixed = [] { return 3.5f; };

// The lists run in parallel, so every label adds one entry to each, even when that entry is empty.
// Three labels differ from the rest: the first has a discount, the second a quote mark in its
// description, and the third no total cost.
PartLabelArrays makeLabels(int count)
{
    PartLabelArrays l;
    for (int i = 1; i <= count; ++i) {
        // The blanks around the name show where it is trimmed: the file has "Marcone", while the
        // printed label keeps the blank in front.
        l.Supplier << QStringLiteral(" Marcone ");
        l.OemNmbr << QStringLiteral("WP%1").arg(i);
        l.IndNmbr << QStringLiteral("IND-%1").arg(i);
        l.JsNmbr << QStringLiteral("J%1").arg(i);
        l.ItemDescription << (i == 2 ? QStringLiteral("Hose 24\" long") : QStringLiteral("Door seal"));
        l.ApplctnMake << QStringLiteral("Kenmore");
        l.ApplctnType << QStringLiteral("Washer");
        l.PurchaseDate << QStringLiteral("12/15/26");
        l.QtyPerStndrdTruck << QStringLiteral("2");
        l.QtyStoreRoom << QStringLiteral("4");
        l.NominalCost << 1200.0;
        l.TotalCost << (i == 3 ? 0.0 : 1234.5);
        l.PriceNormal << QStringLiteral("25");
        l.PriceDiscount << (i == 1 ? QStringLiteral("22.50") : QString());
    }
    return l;
}

// The code is a point, a digit, the amount, a digit and a point. A draw of 1.2 gives the digits 2
// and 8, so 0.456, rounded to 0.46, becomes ".20.468.". Commas in the input make no difference,
// and text that is not a number counts as 0.00.
TEST(PartLabels, DisguiseCostWrapsTheAmountInTheTwoDigitsOfTheDraw)
{
    const struct {
        float r;
        QString value;
        const char* disguise;
    } cases[] = {
        {3.5f, QStringLiteral("1234.5"), ".51,234.505."},
        {3.5f, QStringLiteral("1,234.50"), ".51,234.505."},
        {3.5f, QStringLiteral("abc"), ".50.005."},
        {3.5f, QString(), ".50.005."},
        {0.0f, QStringLiteral("7"), ".07.005."},
        {1.2f, QStringLiteral("0.456"), ".20.468."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisguiseCost(c.value, [&c] { return c.r; }), QString::fromLatin1(c.disguise))
            << c.value.toStdString();
    }
    EXPECT_EQ(DisguiseCost(1234.5, Fixed), QStringLiteral(".51,234.505."));
    // Without a draw of its own the digits are random, the amount still in the middle.
    const QString drawn = DisguiseCost(12.5);
    EXPECT_TRUE(drawn.startsWith(QLatin1Char('.')) && drawn.endsWith(QLatin1Char('.')));
    // Skips the point and the first random digit, leaving the five characters of the amount.
    EXPECT_EQ(drawn.mid(2, 5), QStringLiteral("12.50"));
}

// No draw is involved, so a label printed again carries the same code. The front digit is the last
// digit of the label's place: place 12 gives 2, and 9 becomes "9.00" between 2 and 7.
TEST(PartLabels, TheCostCodeTakesItsDigitsFromTheLabelsPlace)
{
    EXPECT_EQ(LabelCostCode(3, 12.5), QStringLiteral(".312.502."));
    EXPECT_EQ(LabelCostCode(5, 1234.5), QStringLiteral(".51,234.500."));
    EXPECT_EQ(LabelCostCode(12, 9), QStringLiteral(".29.007."));
}

struct PartLabelRun : ::testing::Test {
    TestStation t;
    // Refers into t, so it has to be declared after it.
    Station& s = t.station();
    QString lblsLoc() const { return t.localDataFolder() + QStringLiteral("/LblsLoc"); }
    QString labelsIn(const QString& name) const { return t.root() + QLatin1Char('/') + name; }
};

// Option 2 at the question means No and sends the whole run round again, printer box included.
// That is why two printer answers are queued and two documents come out.
TEST_F(PartLabelRun, LabelsPrintOnePageEachAndNoPrintsThemAgain)
{
    const PartLabelArrays labels = makeLabels(12);
    // The object is not passed to the call, so it has to exist before printing starts.
    PrinterAnswers printer({PrinterAnswers::Okay, PrinterAnswers::Okay});
    t.dialogs.answerOption(2, QStringLiteral("Is the printout okay?")).answerOption(1, QStringLiteral("okay"));
    PrintPartLabels(s, nullptr, 12, labels);
    EXPECT_EQ(printer.pending(), 0);
    EXPECT_EQ(t.dialogs.pending(), 0);
    ASSERT_EQ(t.printing.documents().size(), 2);
    EXPECT_EQ(printer.captions.first(), QStringLiteral("Be sure the printer has Avery # 4013 labels loaded"));

    // This is the second printing, and it has to be complete in itself.
    const RecordedDocument& doc = *t.printing.last();
    EXPECT_TRUE(doc.ended);
    // Every label is a 6000 x 1600 twip page of its own, and no blank one follows.
    EXPECT_EQ(doc.page, (PageSetup{false, 6000, 1600}));
    EXPECT_EQ(doc.pageCount(), 12);
    QList<DrawnItem> five;
    QList<DrawnItem> twelve;
    for (const DrawnItem& item : doc.texts()) {
        EXPECT_EQ(item.font.size, 8);
        if (item.page == 5)
            five << item;
        if (item.page == 12)
            twelve << item;
    }
    // The exact count matters because the checks below pick the texts by position.
    ASSERT_EQ(five.size(), 9);
    EXPECT_EQ(five.at(0).text, QStringLiteral("WP5"));
    EXPECT_EQ(five.at(1).x, 2500);
    EXPECT_EQ(five.at(4).text, QStringLiteral("Kenmore  Washer"));
    // The second blank before the name is the supplier's own leading one; its trailing blank is
    // gone.
    EXPECT_EQ(five.at(5).text, QStringLiteral("Rec'd 12/15/26 from  Marcone"));
    // The place is 5 and the amount is the total cost of 1,234.50, not the nominal 1,200.00.
    EXPECT_EQ(five.at(6).text, QStringLiteral(".51,234.500."));
    EXPECT_EQ(five.at(7).text, QStringLiteral("2 per truck, 4 min storage"));
    // The price of "25" gets its two decimals, and a missing discount still prints its empty
    // brackets.
    EXPECT_EQ(five.at(8).text, QStringLiteral("$25.00 ()"));
    ASSERT_EQ(twelve.size(), 9);
    EXPECT_EQ(twelve.at(6).text, QStringLiteral(".21,234.507."));
    EXPECT_TRUE(doc.findText(QStringLiteral("-------")));  // label 3 has no cost
    EXPECT_TRUE(doc.findText(QStringLiteral("$25.00 (22.50)")));
}

// A count of zero is not treated as a cancelled run: a document is still opened, without any text
// on it, and the question still follows.
TEST_F(PartLabelRun, NoLabelsStillAskWhetherThePrintoutIsOkay)
{
    PrinterAnswers printer({PrinterAnswers::Okay});
    t.dialogs.answerOption(1, QStringLiteral("Is the printout okay?"));
    PrintPartLabels(s, nullptr, 0, PartLabelArrays());
    ASSERT_TRUE(t.printing.last());
    EXPECT_TRUE(t.printing.last()->texts().isEmpty());
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Answering Yes goes back to the printer box, which uses the second Okay. The printer fails again,
// and No ends the run.
TEST_F(PartLabelRun, APrinterThatFailsOffersToTryAgain)
{
    t.printing.failToOpen = true;
    PrinterAnswers printer({PrinterAnswers::Okay, PrinterAnswers::Okay});
    t.dialogs.answer(Answer::Yes, QStringLiteral("error while attempting to send data to your printer"))
        .answer(Answer::No, QStringLiteral("try printing again"));
    PrintPartLabels(s, nullptr, 1, makeLabels(1));
    EXPECT_EQ(printer.pending(), 0);
    EXPECT_EQ(t.dialogs.pending(), 0);
}

// Builds the 21 fields in the order of Header, with the digits that Fixed gives. The description
// has to be passed as it stands in the file, with any quote mark already doubled.
QByteArray expectedRecord(const QString& invoice, int i, const QString& description, const QString& total,
                          const QString& shipping, const QString& discount)
{
    // Shipping is the total less the nominal cost: 1,234.50 - 1,200.00 = 34.50. When it is
    // negative the plain column has "-1200.00" without a comma, while the disguised one has
    // "-1,200.00", hence the replacement. An empty discount stays empty in its own column but is
    // disguised as 0.00.
    const QStringList fields = {invoice, "Marcone", "12/15/26", QStringLiteral("WP%1").arg(i),
                                QStringLiteral("IND-%1").arg(i), QStringLiteral("J%1").arg(i), "Kenmore", "Washer",
                                description, "2", "4", "1,200.00", shipping, total, "25", discount,
                                ".51,200.005.", ".5" + QString(shipping).replace("-1200", "-1,200") + "5.", ".5" + total + "5.",
                                ".525.005.", ".5" + (discount.isEmpty() ? QStringLiteral("0.00") : discount) + "5."};
    // Every field is quoted, numbers included, since amounts such as 1,200.00 contain the
    // separator.
    return ("\"" + fields.join("\",\"") + "\"\r\n").toLatin1();
}

// Unlike the records, the header is not quoted and has a blank after each comma.
const QByteArray Header =
    "InvoiceNumber, Supplier, PurchaseDate, OemNmbr, IndNmbr, JsNmbr, ApplctnMake, ApplctnType, ItemDescription, "
    "QtyPerStndrdTruck, QtyStoreRoom, NominalCost, ShippingCost, TotalCost, PriceNormal, PriceDiscount, "
    "DisguisedNominalCost, DisguisedShippingCost, DisguisedTotalCost, DisguisedPriceNormal, DisguisedPriceDiscount\r\n";

// The questions come in a fixed order: the invoice number, the place to save, then the count of
// records written. With no memo yet, the box offers Labels.Txt in the install folder.
TEST_F(PartLabelRun, TheLabelFileHoldsTheHeaderAndOneQuotedRecordALabel)
{
    const QString path = labelsIn(QStringLiteral("Labels.Txt"));
    PrinterAnswers printer({PrinterAnswers::ToFile});
    t.dialogs.answerText(QStringLiteral("INV-77"), QStringLiteral("Enter the invoice number for this shipment?"))
        .answerFile(DialogKind::SaveFile, path)
        .answer(Answer::Ok, QStringLiteral("Wrote -3- Label Records to '") + path + QStringLiteral("'."));
    PrintPartLabels(s, nullptr, 3, makeLabels(3), Fixed);
    EXPECT_EQ(t.dialogs.pending(), 0);
    const DialogRequest& box = t.dialogs.transcript().at(1);
    EXPECT_EQ(box.preset, QStringLiteral("Labels.Txt"));
    EXPECT_EQ(box.folder, s.folders.InstallFolder);
    // The second record shows the quote mark doubled. The third has no total cost, so its shipping
    // comes to 0.00 - 1,200.00.
    EXPECT_EQ(t.readFile(path),
              Header + expectedRecord("INV-77", 1, "Door seal", "1,234.50", "34.50", "22.50") +
                  expectedRecord("INV-77", 2, "Hose 24\"\" long", "1,234.50", "34.50", "") +
                  expectedRecord("INV-77", 3, "Door seal", "0.00", "-1200.00", ""));
    // The memo is a single quoted path with a line end.
    EXPECT_EQ(t.readFile(lblsLoc()), "\"" + path.toLatin1() + "\"\r\n");
}

// Three runs share the files and the memo, so each starts from what the one before left behind. At
// the question about an existing file, option 1 replaces, 2 adds, 3 chooses again and 0 stands for
// Escape.
TEST_F(PartLabelRun, AnExistingFileIsAddedToReplacedOrAnotherChosen)
{
    const QString first = labelsIn(QStringLiteral("First.txt"));
    const QString other = labelsIn(QStringLiteral("Other.txt"));
    // Holds just the header, so a second one written by Add would show.
    t.writeFile(QStringLiteral("First.txt"), Header);
    t.writeFile(QStringLiteral("Other.txt"), "old\r\n");
    t.writeFile(QStringLiteral("local/LclData/LblsLoc"), "\"" + first.toLatin1() + "\"\r\n");

    // Add: the records only, no second header.
    PrinterAnswers adding({PrinterAnswers::ToFile, PrinterAnswers::ToFile, PrinterAnswers::ToFile});
    t.dialogs.answerText(QStringLiteral("A1"))
        .answerFile(DialogKind::SaveFile, first)
        .answerOption(2, QStringLiteral("&Add the current labels to that file"))
        .answer(Answer::Ok, QStringLiteral("Wrote -1-"));
    PrintPartLabels(s, nullptr, 1, makeLabels(1), Fixed);
    EXPECT_EQ(t.readFile(first), Header + expectedRecord("A1", 1, "Door seal", "1,234.50", "34.50", "22.50"));

    // Select a different name reopens the box on the remembered file, not the refused
    // one; Replace then writes the file anew.
    t.dialogs.answerText(QStringLiteral("A2"))
        .answerFile(DialogKind::SaveFile, other)
        .answerOption(3, QStringLiteral("'") + other + QStringLiteral("' already exists."))
        .answerFile(DialogKind::SaveFile, other)
        .answerOption(1, QStringLiteral("&Replace the existing file"))
        .answer(Answer::Ok, QStringLiteral("Wrote -1-"));
    PrintPartLabels(s, nullptr, 1, makeLabels(1), Fixed);
    EXPECT_EQ(t.dialogs.pending(), 0);
    QList<DialogRequest> boxes;
    for (const DialogRequest& r : t.dialogs.transcript())
        if (r.kind == DialogKind::SaveFile)
            boxes << r;
    ASSERT_EQ(boxes.size(), 3);
    // The first run opened one box and the second run two, so index 2 is the box that came back
    // after the refusal.
    EXPECT_EQ(boxes.at(2).preset, first);
    EXPECT_EQ(boxes.at(2).folder, t.root());
    // The old line is gone and the header is back, because replacing starts the file afresh.
    EXPECT_EQ(t.readFile(other), Header + expectedRecord("A2", 1, "Door seal", "1,234.50", "34.50", "22.50"));
    // A run that succeeds moves the memo to the file it wrote.
    EXPECT_EQ(t.readFile(lblsLoc()), "\"" + other.toLatin1() + "\"\r\n");

    // Escape at the question writes nothing.
    t.dialogs.answerText(QStringLiteral("A3")).answerFile(DialogKind::SaveFile, other).answerOption(0);
    PrintPartLabels(s, nullptr, 1, makeLabels(1), Fixed);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.readFile(other), Header + expectedRecord("A2", 1, "Door seal", "1,234.50", "34.50", "22.50"));
}

// Covers an empty invoice number, a cancelled question and an empty file name. The first two queue
// no file answer, as the run ends before the save box. The memo has to survive all three
// unchanged, even though the place it names does not exist.
TEST_F(PartLabelRun, NothingIsWrittenWithoutAnInvoiceNumberOrAName)
{
    t.writeFile(QStringLiteral("local/LclData/LblsLoc"), "\"/gone/Labels.Txt\"\r\n");
    PrinterAnswers printer({PrinterAnswers::ToFile, PrinterAnswers::ToFile, PrinterAnswers::ToFile});
    t.dialogs.answerText(QString());
    PrintPartLabels(s, nullptr, 1, makeLabels(1), Fixed);
    t.dialogs.cancelText();
    PrintPartLabels(s, nullptr, 1, makeLabels(1), Fixed);
    t.dialogs.answerText(QStringLiteral("B1")).answerFile(DialogKind::SaveFile, QString());
    PrintPartLabels(s, nullptr, 1, makeLabels(1), Fixed);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.readFile(lblsLoc()), "\"/gone/Labels.Txt\"\r\n");
}

// The count is still reported, as zero, and the new file is still remembered as a valid label file
// would be.
TEST_F(PartLabelRun, NoLabelsWriteTheHeaderAlone)
{
    const QString path = labelsIn(QStringLiteral("Empty.txt"));
    PrinterAnswers printer({PrinterAnswers::ToFile});
    t.dialogs.answerText(QStringLiteral("Z"))
        .answerFile(DialogKind::SaveFile, path)
        .answer(Answer::Ok, QStringLiteral("Wrote -0- Label Records to '") + path);
    PrintPartLabels(s, nullptr, 0, PartLabelArrays(), Fixed);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.readFile(path), Header);
}

// The folder in the path does not exist, so the file cannot be created. The memo is left
// unwritten, so the next run will not offer a place that failed.
TEST_F(PartLabelRun, AFileThatCannotBeWrittenIsToldAndNothingIsRemembered)
{
    const QString path = labelsIn(QStringLiteral("no such folder/Labels.Txt"));
    PrinterAnswers printer({PrinterAnswers::ToFile});
    t.dialogs.answerText(QStringLiteral("Z"))
        .answerFile(DialogKind::SaveFile, path)
        .answer(Answer::Ok, QStringLiteral("The label file '") + path + QStringLiteral("' could not be written"));
    PrintPartLabels(s, nullptr, 1, makeLabels(1), Fixed);
    EXPECT_EQ(t.dialogs.pending(), 0);
    for (const QString& text : t.dialogs.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("Wrote")));
    EXPECT_FALSE(QFile::exists(lblsLoc()));
}

// The labels and the memo are written separately, and a failure of the second does not undo the
// first. The closing message has to name both outcomes.
TEST_F(PartLabelRun, AMemoThatCannotBeWrittenIsToldInsteadOfTheCount)
{
    // A folder where the memo belongs: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(lblsLoc()));
    const QString path = labelsIn(QStringLiteral("Labels.Txt"));
    PrinterAnswers printer({PrinterAnswers::ToFile});
    t.dialogs.answerText(QStringLiteral("Z"))
        .answerFile(DialogKind::SaveFile, path)
        .answer(Answer::Ok, QStringLiteral("The labels were written to '") + path +
                                QStringLiteral("', but the memo of that place '") + lblsLoc());
    PrintPartLabels(s, nullptr, 1, makeLabels(1), Fixed);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // A memo that cannot be read counts as none, so the default name is offered.
    EXPECT_EQ(t.dialogs.transcript().at(1).preset, QStringLiteral("Labels.Txt"));
    EXPECT_EQ(t.readFile(path), Header + expectedRecord("Z", 1, "Door seal", "1,234.50", "34.50", "22.50"));
    for (const QString& text : t.dialogs.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("Wrote")));
}

// Choosing Add passes the question about the existing file, so the run gets as far as the lock
// before it fails.
TEST_F(PartLabelRun, ALabelFileAnotherStationIsWritingIsToldAndLeftAlone)
{
    // Two stations adding to one label file on the server take turns under its lock;
    // one that cannot get it writes nothing and says so.
    const QString path = t.netDataFolder() + QStringLiteral("/Labels.Txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(Header) == Header.size());
    file.close();
    TestStation other(t);
    // Holds the lock in the other station's name from here until release() is called.
    ExclusiveWriteSection busy(other.station(), path);
    PrinterAnswers printer({PrinterAnswers::ToFile, PrinterAnswers::ToFile});
    t.dialogs.answerText(QStringLiteral("Z"))
        .answerFile(DialogKind::SaveFile, path)
        .answerOption(2, QStringLiteral("already exists"))
        .answer(Answer::Ok, QStringLiteral("The label file '") + path + QStringLiteral("' could not be written"));
    PrintPartLabels(s, nullptr, 1, makeLabels(1), Fixed);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Neither the label file nor the memo may change while the lock is held elsewhere.
    EXPECT_EQ(t.readFile(path), Header);
    EXPECT_FALSE(QFile::exists(lblsLoc()));

    busy.release();
    // The same answers go through once the lock is free, and the record appears once, so nothing
    // was left over from the failed attempt.
    t.dialogs.answerText(QStringLiteral("Z"))
        .answerFile(DialogKind::SaveFile, path)
        .answerOption(2, QStringLiteral("already exists"))
        .answer(Answer::Ok, QStringLiteral("Wrote -1-"));
    PrintPartLabels(s, nullptr, 1, makeLabels(1), Fixed);
    EXPECT_EQ(t.readFile(path), Header + expectedRecord("Z", 1, "Door seal", "1,234.50", "34.50", "22.50"));
}

} // namespace
} // namespace wf
