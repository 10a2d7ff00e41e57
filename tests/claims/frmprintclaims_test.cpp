/*
 * Drives the finished-forms window with real key presses and clicks and checks what it builds from
 * a definition file. Most tests write a definition to the path the station expects, choose a form
 * type, and then read the window's box arrays, tag indexes, sum range and scroll bar. One window
 * often builds several forms in a row, which shows what is reused, removed or reset between
 * builds. Dialog answers are queued before the action that raises the dialog, and the transcript
 * is checked for messages too many or too few. Requests to open other windows are recorded, not
 * carried out.
 */
#include "claims/ui/frmprintclaims.h"

#include "printclaims_fixture.h"

#include "core/station.h"
#include "files/jobrecord.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "program/ui/frmmdimenu.h"
#include "shell/ui/textbox.h"
#include "support/recording_form_requests.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::Definition;
using test::PrintClaimsWindow;
using test::partsOnly;
using test::TestStation;

// These are only the opening words of the two messages. What follows varies with the fault, such
// as the line number or the name of the definition file, so the tests match the start and look for
// the detail separately.
const QString LoadingMessage = QStringLiteral("Encountered one or more errors while loading this form.");
const QString FontMessage = QStringLiteral("This form calls for one or more fonts that are not resident");


TEST_F(PrintClaimsWindow, TheMenuAltF4AndAltWithTheToolbarsF4OpenTheOneWindow)
{
    frmPrintClaims& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.caption(), QStringLiteral("Setup for Finished-Forms Documents"));
    // The form's measures are in twips while widgets are sized in pixels, so expected sizes go
    // through the same conversion.
    EXPECT_EQ(w.width(), twipsToPixels(frmPrintClaims::FormWidth));
    EXPECT_EQ(w.height(), twipsToPixels(10520));
    // Only the type frame, the explanation, Exit and the scroll bar at first.
    EXPECT_TRUE(w.Frame1->isVisible());
    EXPECT_TRUE(w.cmdExplain->isVisible());
    EXPECT_TRUE(w.cmdExit->isVisible());
    EXPECT_TRUE(w.vscForm->isVisible());
    for (QWidget* hidden : {static_cast<QWidget*>(w.frmInvNmbr), static_cast<QWidget*>(w.pctForm),
                            static_cast<QWidget*>(w.cmdLoadItem), static_cast<QWidget*>(w.cmdShowWip),
                            static_cast<QWidget*>(w.cmdPrint), static_cast<QWidget*>(w.cmdTransmit),
                            static_cast<QWidget*>(w.lblGathering)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    for (QRadioButton* option : w.optSelectForm)
        EXPECT_FALSE(option->isChecked());

    // Escape discards the window with its state; Alt-F4 makes a fresh one.
    w.JobRecordNumber = 5;
    key(w, Qt::Key_Escape);
    // The closed window is deleted through a deferred event, so form() is null only once that
    // event has been delivered. The reference w is dead from here on, which is why the rest of the
    // test asks form() again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form(), nullptr);
    main->activateWindow();
    // The key goes to whichever widget has the focus, as a real one would, and to the main window
    // when none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), Qt::Key_F4, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->JobRecordNumber, 0);
    QTest::mouseClick(form()->cmdExit, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form(), nullptr);

    ASSERT_TRUE(main->cmdF[4]->isEnabled());
    // The third way in is the toolbar's F4 button clicked with Alt held down.
    QTest::mouseClick(main->cmdF[4], Qt::LeftButton, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
}

TEST_F(PrintClaimsWindow, TheTypeLettersChooseAFormOnlyWhileNoneIsShown)
{
    writeSample(QStringLiteral("NARDA.FRM"), s.paths.NardaFrmPath);
    writeSample(QStringLiteral("GENERIC.FRM"), s.paths.GenericFrmPath);
    // The logo belongs to the samples: a definition that asks for it raises a loading message when
    // the bitmap is not there, and the empty transcript below would fail.
    writeSample(QStringLiteral("MyLogo.Bmp"), t.installFolder() + QStringLiteral("/MyLogo.Bmp"));
    frmPrintClaims& w = open();
    key(w, Qt::Key_N);
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
    EXPECT_EQ(w.FormTypeName, QStringLiteral("Narda"));
    EXPECT_TRUE(w.optSelectForm[2]->isChecked());
    EXPECT_TRUE(w.pctForm->isVisible());
    EXPECT_TRUE(w.frmInvNmbr->isVisible());
    EXPECT_FALSE(w.cmdExplain->isVisible());
    EXPECT_TRUE(w.txtInvTrgt->hasFocus());
    EXPECT_TRUE(w.cmdTransmit->isEnabled());
    // The number of visible boxes is kept so that the ignored letters G and C can be seen to leave
    // the built form alone, not just its name.
    const int boxes = shown(w.txtBox);
    key(w, Qt::Key_G);
    key(w, Qt::Key_C);
    EXPECT_EQ(w.FormTypeName, QStringLiteral("Narda"));
    EXPECT_EQ(shown(w.txtBox), boxes);

    // Switching to Generic disables Transmit.
    choose(w, 0);
    EXPECT_EQ(w.FormTypeName, QStringLiteral("Generic"));
    EXPECT_FALSE(w.cmdTransmit->isEnabled());
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(PrintClaimsWindow, EachSampleFormBuildsSilentlyAndTheClaimFormKeepsItsIndexes)
{
    writeSample(QStringLiteral("NARDA.FRM"), s.paths.NardaFrmPath);
    writeSample(QStringLiteral("GENERIC.FRM"), s.paths.GenericFrmPath);
    writeSample(QStringLiteral("CUSTOM.FRM"), s.paths.CustomFrmPath);
    writeSample(QStringLiteral("MyLogo.Bmp"), t.installFolder() + QStringLiteral("/MyLogo.Bmp"));
    frmPrintClaims& w = open();
    // The types are 0 for Generic, 1 for Custom and 2 for Narda. The table sizes differ: 35 boxes
    // in 7 rows and 40 in 8 rows make 5 columns, while 49 in 7 rows make 7.
    struct Sample {
        int type;
        int partsRows;
        int partsBoxes;
    };
    for (const Sample& sample : {Sample{0, 7, 35}, Sample{1, 8, 40}, Sample{2, 7, 49}}) {
        SCOPED_TRACE(sample.type);
        choose(w, sample.type);
        EXPECT_TRUE(t.dialogs.transcript().isEmpty()) << t.dialogs.lastText().toStdString();
        EXPECT_EQ(w.PartsRows, sample.partsRows);
        EXPECT_EQ(shown(w.txtParts), sample.partsBoxes);
        EXPECT_TRUE(w.pctLogo->isVisible());
        EXPECT_FALSE(w.pctLogo->pixmap().isNull());
        EXPECT_TRUE(w.HasTtldPartsBox);
        // The summed run holds the four summed tags and nothing else.
        const TaggedBoxIndexes& tagged = w.TaggedBoxIndex;
        // A difference of 3 leaves room for exactly four boxes, so with all four tags inside the
        // range no other box can be summed along with them.
        EXPECT_EQ(w.Sums.SumRangeLast - w.Sums.SumRangeFirst, 3);
        for (qint16 index : {tagged.PartsSold, tagged.SCallSold, tagged.LaborSold, tagged.TaxOnSale})
            EXPECT_TRUE(index >= w.Sums.SumRangeFirst && index <= w.Sums.SumRangeLast) << index;
    }

    // The claim form: what the claim files read by index.
    const QStringList visitTags = {"StrtTm1", "EndTm1", "TtlTm1", "StrtTm2", "EndTm2"};
    for (int i = 0; i < visitTags.size(); ++i)
        EXPECT_EQ(frmPrintClaims::Tag(w.txtBox[14 + i]), visitTags[i]);
    // The visit times must sit at 14 to 18, with the second visit starting at 17. A definition
    // that shifts them would put other values into the claim.
    EXPECT_EQ(w.TaggedBoxIndex.StrtTm1, 14);
    EXPECT_EQ(w.TaggedBoxIndex.StrtTm2, 17);
    // An index of 0 is also what a tag has when the form lacks it, so anything but 0 proves that
    // the box was found.
    EXPECT_NE(w.TaggedBoxIndex.TtldParts, 0);
    EXPECT_NE(w.TaggedBoxIndex.TtldLabor, 0);
    EXPECT_NE(w.TaggedBoxIndex.Handling, 0);
    EXPECT_EQ(frmPrintClaims::Tag(w.txtBox[32]), QStringLiteral("DgnstcFee"));
    ASSERT_NE(w.txtMulti[1], nullptr);
    EXPECT_TRUE(w.txtMulti[0]->isVisible() && w.txtMulti[1]->isVisible());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(w.chkType[i] && w.chkType[i]->isVisible()) << i;
    // The extended prices of the 7 x 7 table are not typed in.
    EXPECT_TRUE(w.txtParts[28]->isReadOnly());
    // The table is numbered down its columns: with 7 rows the fifth column runs from 4 x 7 = 28 to
    // 34. Boxes 27 and 35 are its neighbours on either side and must stay open for typing.
    EXPECT_FALSE(w.txtParts[27]->isReadOnly());
    EXPECT_FALSE(w.txtParts[35]->isReadOnly());
}

TEST_F(PrintClaimsWindow, PartsRowsFollowTheCountOfPartsBoxes)
{
    frmPrintClaims& w = built(partsOnly(35));
    // The row count is not a plain division by a fixed number of columns: 35 and 49 boxes both
    // give 7 rows, and 45 gives 6, which does not even divide it.
    for (const auto& [boxes, rows] : {std::pair{35, 7}, {49, 7}, {40, 8}, {45, 6}}) {
        SCOPED_TRACE(boxes);
        write(s.paths.GenericFrmPath, partsOnly(boxes).bytes());
        choose(w, 0);
        EXPECT_EQ(w.PartsRows, rows);
        EXPECT_EQ(shown(w.txtParts), boxes);
        // Going from 49 boxes to 40 must remove the surplus ones and not merely hide them, so the
        // array's count is checked beside the visible number.
        EXPECT_EQ(w.txtParts.count(), boxes);
    }
    EXPECT_TRUE(t.dialogs.transcript().isEmpty());
}

TEST_F(PrintClaimsWindow, TheGreyPlainBoxAndTheFifthPartsColumnAreReadOnly)
{
    // With 36 parts boxes the fifth column is complete at 28 to 34, and one box, number 35, lies
    // beyond it to show where the read-only run ends.
    Definition d = partsOnly(36);
    d.plain = 2;
    // The plain boxes come before the parts boxes in the file.
    d.records.prepend(QStringLiteral("\"Free\",120,400,1200,285,16777215,\"Arial\",9,False,False,\"\",0,37"));
    // Prepended last, this record comes first in the file and becomes txtBox[0]. Its colour
    // 14737632 is hex E0E0E0, the grey that makes a box read-only, while the white 16777215 of the
    // other leaves it editable. Tab indexes 36 and 37 follow those of the parts boxes.
    d.records.prepend(QStringLiteral("\"Grey\",120,0,1200,285,14737632,\"Arial\",9,False,False,\"\",0,36"));
    frmPrintClaims& w = built(d);
    EXPECT_TRUE(w.txtBox[0]->isReadOnly());
    EXPECT_FALSE(w.txtBox[1]->isReadOnly());
    for (int n : {0, 27, 35})
        EXPECT_FALSE(w.txtParts[n]->isReadOnly()) << n;
    for (int n = 28; n <= 34; ++n)
        EXPECT_TRUE(w.txtParts[n]->isReadOnly()) << n;

    // A real key press changes only the editable one.
    w.txtBox[0]->setFocus();
    // Read-only is checked by typing too, since the flag alone would not show that a key press
    // changes nothing.
    QTest::keyClicks(w.txtBox[0], QStringLiteral("12"));
    w.txtBox[1]->setFocus();
    QTest::keyClicks(w.txtBox[1], QStringLiteral("12"));
    EXPECT_EQ(w.txtBox[0]->text(), QString());
    EXPECT_EQ(w.txtBox[1]->text(), QStringLiteral("12"));
}

TEST_F(PrintClaimsWindow, SpecialTagsInAnyCaseAndTheyAreForgottenByTheNextBuild)
{
    Definition d;
    d.plain = 3;
    d.box(QStringLiteral("merchsold"), 0).box(QStringLiteral("TTLDPARTS"), 1).box(QStringLiteral("LaborSold"), 2);
    frmPrintClaims& w = built(d);
    EXPECT_EQ(w.TaggedBoxIndex.MerchSold, 0);
    EXPECT_EQ(w.TaggedBoxIndex.TtldParts, 1);
    EXPECT_TRUE(w.HasTtldPartsBox);
    // LaborSold is the only summed tag here, so the range begins and ends at its index 2. The
    // merchandise and parts-total boxes stay outside it.
    EXPECT_EQ(w.Sums.SumRangeFirst, 2);
    EXPECT_EQ(w.Sums.SumRangeLast, 2);

    Definition without;
    without.plain = 2;
    without.box(QStringLiteral("InvNmbr"), 0).box(QStringLiteral("MERCHSOLD"), 1);
    write(s.paths.GenericFrmPath, without.bytes());
    choose(w, 0);
    // This flag is needed beside the index, because an index of 0 could mean the first box as well
    // as no box.
    EXPECT_FALSE(w.HasTtldPartsBox);
    EXPECT_EQ(w.TaggedBoxIndex.TtldParts, 0);
    EXPECT_EQ(w.TaggedBoxIndex.MerchSold, 1);
    // First 1000 and last 0 is the empty range: a loop from first to last does not run, so a form
    // without summed tags adds up nothing.
    EXPECT_EQ(w.Sums.SumRangeFirst, 1000);
    EXPECT_EQ(w.Sums.SumRangeLast, 0);
    // The third box of the first form is gone, the first two reused.
    EXPECT_EQ(w.txtBox.count(), 2);
    EXPECT_EQ(frmPrintClaims::Tag(w.txtBox[0]), QStringLiteral("InvNmbr"));
}

TEST_F(PrintClaimsWindow, TabIndexesPutTheCheckBoxThirdInTheKeyboardOrder)
{
    Definition d;
    d.plain = 2;
    d.checks = 1;
    // The file order and the tab order disagree on purpose. B is txtBox[0] with tab index 1, A is
    // txtBox[1] with tab index 0, and the check box has 2, so Tab must go from txtBox[1] to
    // txtBox[0] and then to the check box.
    d.box(QStringLiteral("B"), 1, 16777215, 0).box(QStringLiteral("A"), 0, 16777215, 600);
    d.check(QStringLiteral("C"), 2);
    frmPrintClaims& w = built(d);
    w.txtBox[1]->setFocus();
    QTest::keyClick(w.txtBox[1], Qt::Key_Tab);
    EXPECT_TRUE(w.txtBox[0]->hasFocus());
    QTest::keyClick(w.txtBox[0], Qt::Key_Tab);
    EXPECT_TRUE(w.chkType[0]->hasFocus());
}

TEST_F(PrintClaimsWindow, TheSurfaceSizeAndItsScrolling)
{
    Definition d;
    d.surfaceHeight = 9000;  // not used with SurfaceWidth 0
    d.multi = 1;
    d.box(QStringLiteral("Dscrptn"), 0, 16777215, 14000);
    frmPrintClaims& w = built(d);
    EXPECT_EQ(w.pctForm->width(), twipsToPixels(11760));
    EXPECT_EQ(w.pctForm->height(), twipsToPixels(15170));
    EXPECT_EQ(w.vscForm->minimum(), -135);
    // The lower end is the surface height less the window height plus 1270: 15170 - 10520 + 1270 =
    // 5920. With the upper end at -135 the whole travel is 6055, which is also the page step, and
    // the single step is a tenth of it, rounded to 606.
    EXPECT_EQ(w.vscForm->maximum(), 5920);
    EXPECT_EQ(w.vscForm->singleStep(), 606);
    EXPECT_EQ(w.vscForm->pageStep(), 6055);
    EXPECT_EQ(w.vscForm->value(), 5920);
    // The surface moves against the scroll value, so a value of 5920 puts its top 5920 twips above
    // the window's. A newly built form starts at the bottom.
    EXPECT_EQ(w.pctForm->y(), twipsToPixels(-5920));

    // One page step covers the whole travel: 5920 - 6055 = -135.
    key(w, Qt::Key_PageUp);
    EXPECT_EQ(w.vscForm->value(), -135);
    EXPECT_EQ(w.pctForm->y(), twipsToPixels(135));
    // Page Down while typing in the multi-line box scrolls to the bottom, the text untouched.
    TextBox* multi = w.txtMulti[0];
    multi->setFocus();
    QTest::keyClicks(multi, QStringLiteral("one"));
    QTest::keyClick(multi, Qt::Key_Return);
    QTest::keyClicks(multi, QStringLiteral("two"));
    QTest::keyClick(multi, Qt::Key_PageDown);
    EXPECT_EQ(w.vscForm->value(), 5920);
    EXPECT_EQ(multi->text(), QStringLiteral("one\ntwo"));
    // The caret is still behind the last letter, 3 + 1 + 3 = 7, so the window took Page Down and
    // the text box did not act on it.
    EXPECT_EQ(multi->textCursor().position(), 7);

    // A surface of its own size.
    Definition own;
    own.surfaceWidth = 6000;
    own.surfaceHeight = 12000;
    write(s.paths.GenericFrmPath, own.bytes());
    // The typed lines are offered for saving; with no number given nothing is saved.
    t.dialogs.cancelText(QStringLiteral("There's no invoice number loaded."));
    choose(w, 0);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(w.pctForm->width(), twipsToPixels(6000));
    // The same formula with the form's own height gives 12000 - 10520 + 1270 = 2750.
    EXPECT_EQ(w.vscForm->maximum(), 12000 - 10520 + 1270);
}

TEST_F(PrintClaimsWindow, DamagedDefinitionsGiveOneMessageEachAndTheWindowStaysUsable)
{
    const QString line = QStringLiteral("\"T\",0,0,900,285,16777215,\"Arial\",9,False,False,\"\",0,0");
    struct Case {
        const char* what;
        QByteArray file;
        QString message;  // the start of the one message
        QString detail;   // a part of it that places the fault
    };
    const Case cases[] = {
        {"cut short", "0,2,0,0,0,0,0,0,0,0\r\n" + line.toLatin1() + "\r\n", LoadingMessage, QStringLiteral(", line 3: ")},
        {"huge counts", "0,30000,0,0,0,0,0,0,0,0\r\n" + line.toLatin1() + "\r\n", LoadingMessage,
         QStringLiteral(", line 3: ")},
        {"frames beyond their limit", "9999,0,0,0,0,0,0,0,0,0\r\n", LoadingMessage, QStringLiteral(", line 1: ")},
        {"text for a number", "0,1,0,0,0,0,0,0,0,0\r\n\"T\",left,0,900,285,0,\"Arial\",9,False,False,\"\",0,0\r\n",
         LoadingMessage, QStringLiteral("\"left\" is no number")},
        {"an unknown font",
         "0,1,0,0,0,0,0,0,0,0\r\n\"T\",0,0,900,285,0,\"Zzyzx Display\",9,False,False,\"\",0,0\r\n", FontMessage,
         QStringLiteral("open the file '")},
    };
    // The same window goes through all the cases, so each one also shows that the fault before it
    // left the window able to build again.
    frmPrintClaims& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(s.paths.GenericFrmPath, c.file);
        // The transcript grows from case to case. Comparing with its earlier size shows that the
        // case gave exactly one message, even for the 30000 boxes announced.
        const qsizetype before = t.dialogs.transcript().size();
        t.dialogs.answer(Answer::Ok, c.message);
        choose(w, 0);
        EXPECT_EQ(t.dialogs.pending(), 0);
        ASSERT_EQ(t.dialogs.transcript().size(), before + 1);
        EXPECT_TRUE(t.dialogs.lastText().startsWith(c.message));
        EXPECT_TRUE(t.dialogs.lastText().contains(c.detail)) << t.dialogs.lastText().toStdString();
        EXPECT_TRUE(w.pctForm->isVisible());
        // The loading flag must be cleared on the failing paths as well, or the window would go on
        // behaving as if a build were under way.
        EXPECT_FALSE(w.LoadingForm);
    }
    // The font message names the definition file.
    EXPECT_TRUE(t.dialogs.lastText().contains(s.paths.GenericFrmPath));
}

TEST_F(PrintClaimsWindow, AShortFileALostLogoAndAMissingDefinition)
{
    Definition labels;
    labels.labels = 3;
    labels.label(QStringLiteral("First")).label(QStringLiteral("Second"));
    labels.logo = 0;
    write(s.paths.GenericFrmPath, labels.bytes());
    frmPrintClaims& w = open();
    t.dialogs.answer(Answer::Ok, LoadingMessage);
    choose(w, 0);
    // Three labels are announced and two are given. The third is still shown, with the text and
    // place of the second, because nothing was read to replace them.
    EXPECT_EQ(shown(w.Label), 3);
    EXPECT_EQ(w.Label[2]->text(), QStringLiteral("Second"));
    EXPECT_EQ(w.Label[2]->geometry(), w.Label[1]->geometry());

    // A logo flag without MyLogo.Bmp: an empty picture in the logo's place.
    Definition logo;
    logo.plain = 1;
    logo.logo = 1;
    logo.box(QStringLiteral("InvNmbr"), 0);
    logo.records << QStringLiteral("600,700,4335,1365");
    write(s.paths.CustomFrmPath, logo.bytes());
    // The missing bitmap is reported, but the build carries on: the logo's place is taken from its
    // record and the form type changes to Custom.
    t.dialogs.answer(Answer::Ok, LoadingMessage);
    choose(w, 1);
    EXPECT_TRUE(w.pctLogo->isVisible());
    EXPECT_TRUE(w.pctLogo->pixmap().isNull());
    EXPECT_EQ(w.pctLogo->x(), twipsToPixels(600));
    EXPECT_EQ(w.FormTypeName, QStringLiteral("Custom"));

    // No Narda definition: named with its path, the Custom form kept.
    t.dialogs.answer(Answer::Ok, QStringLiteral("Missing the '") + s.paths.NardaFrmPath +
                                     QStringLiteral("' file that's needed for this form."));
    choose(w, 2);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The definition is looked for before the old form is given up. When it is missing, the form
    // type, its option button and its boxes all stay as they were, so the window never shows one
    // type and holds another.
    EXPECT_EQ(w.FormTypeName, QStringLiteral("Custom"));
    EXPECT_TRUE(w.optSelectForm[1]->isChecked());
    EXPECT_FALSE(w.optSelectForm[2]->isChecked());
    EXPECT_EQ(frmPrintClaims::Tag(w.txtBox[0]), QStringLiteral("InvNmbr"));
    EXPECT_TRUE(w.txtBox[0]->isVisible());
}

TEST_F(PrintClaimsWindow, AHandOverShowsTheInvoiceWithLoadItemHiddenAndShowWipShowsItsJob)
{
    frmPrintClaims& w = PrintClaimsFormOf(*main, s);
    ArchivedJobRecord archived;
    archived.InvoiceNumber = 812;
    w.LoadItemFromOutside(QStringLiteral("ArchivedWip"), 17, archived);
    EXPECT_TRUE(w.isVisible());
    // The number is padded with zeros to five digits, the shortest length for which the window
    // offers Load Item when a number is typed.
    EXPECT_EQ(w.txtInvTrgt->text(), QStringLiteral("00812"));
    EXPECT_TRUE(w.frmInvNmbr->isVisible());
    EXPECT_FALSE(w.cmdLoadItem->isVisible());
    EXPECT_FALSE(w.cmdExplain->isVisible());
    EXPECT_TRUE(w.cmdExit->hasFocus());
    EXPECT_EQ(w.JobSource, QStringLiteral("ArchivedWip"));
    EXPECT_EQ(w.JobRecordNumber, 17);

    // Only the second flag is set, and it is the one that brings up Show Wip.
    w.SetButtonVisibility(false, true, false, false);
    EXPECT_TRUE(w.cmdShowWip->isVisible());
    QTest::mouseClick(w.cmdShowWip, Qt::LeftButton);
    // The request carries the file and the slot: A 17 for the archive handed over here, and C 2
    // further down for the jobs in progress.
    EXPECT_EQ(recorder->requests, QStringList{QStringLiteral("archived A 17 focus")});

    // Another number typed in does not take the handed-over job with it: with no job
    // file Show Wip then finds nothing, and no record 0 is read.
    w.txtInvTrgt->setFocus();
    // Backspace and 3 turn 00812 into 00813. The slot and the source are cleared together, because
    // slot 17 belongs to the old number and would open the wrong job.
    QTest::keyClick(w.txtInvTrgt, Qt::Key_Backspace);
    QTest::keyClicks(w.txtInvTrgt, QStringLiteral("3"));
    EXPECT_EQ(w.JobRecordNumber, 0);
    EXPECT_TRUE(w.JobSource.isEmpty());
    t.dialogs.answer(Answer::Ok, QStringLiteral("Sorry, the standard search methods have failed to locate that invoice"));
    QTest::mouseClick(w.cmdShowWip, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // Still one request: the failed search ends in its message and opens nothing.
    EXPECT_EQ(recorder->requests.size(), 1);

    // Once the job is in the jobs in progress, Show Wip finds it by its number.
    for (qint32 invoice : {801, 813}) {
        JobRecord job;
        job.InvoiceNumber = invoice;
        job.CustomerName = QStringLiteral("STONE, JIM");
        s.catalogue.OpenJobsCurrentFile(false);
        WriteJobRecord(s.catalogue, invoice == 801 ? 1 : 2, job);
        s.catalogue.CloseJobsCurrentFile();
    }
    QTest::mouseClick(w.cmdShowWip, Qt::LeftButton);
    EXPECT_EQ(recorder->requests.value(1), QStringLiteral("archived C 2 focus"));
}

TEST_F(PrintClaimsWindow, TheInvoiceBoxOffersLoadItemForFiveOrSixCharacters)
{
    write(s.paths.GenericFrmPath, partsOnly(5).bytes());
    frmPrintClaims& w = open();
    choose(w, 0);
    ASSERT_TRUE(w.txtInvTrgt->hasFocus());
    const struct {
        const char* typed;
        bool offered;
    } steps[] = {{"1234", false}, {"5", true}, {"6", true}, {"7", false}};
    // The steps add to what is already in the box: 1234, then 12345, 123456 and 1234567. The
    // button must appear at five characters and go away again at seven.
    for (const auto& step : steps) {
        QTest::keyClicks(w.txtInvTrgt, QString::fromLatin1(step.typed));
        EXPECT_EQ(w.cmdLoadItem->isVisible(), step.offered) << w.txtInvTrgt->text().toStdString();
    }
    // About Finished-Forms is shown until a type is chosen; its box has its own title.
    EXPECT_FALSE(w.cmdExplain->isVisible());
}

TEST_F(PrintClaimsWindow, AboutFinishedFormsExplainsInItsOwnBox)
{
    frmPrintClaims& w = open();
    // Only a phrase from the explanation is matched; the title is checked whole below.
    t.dialogs.answer(Answer::Ok, QStringLiteral("'Create Job/Sale' form"));
    QTest::mouseClick(w.cmdExplain, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.pending(), 0);
    EXPECT_EQ(t.dialogs.transcript().last().title, QStringLiteral("A word of explanation."));
}

// The elements a definition makes show their keys to the window as its own do: Alt-X,
// the program's exit key, asks to exit from every box and types nothing into it.
TEST_F(PrintClaimsWindow, AltXFromEveryBoxOfTheBuiltFormAsksToExitAndTypesNothing)
{
    writeSample(QStringLiteral("NARDA.FRM"), s.paths.NardaFrmPath);
    writeSample(QStringLiteral("MyLogo.Bmp"), t.installFolder() + QStringLiteral("/MyLogo.Bmp"));
    frmPrintClaims& w = open();
    key(w, Qt::Key_N);
    ASSERT_TRUE(w.pctForm->isVisible());
    const QString exitQuestion = QStringLiteral("Are you sure you want to exit?");
    // These casts are unchecked, so each row of the table must pair its box with the reader for
    // that widget type. A multi-line TextBox read as a line edit would be undefined behaviour.
    const auto lineText = [](QWidget* box) { return static_cast<QLineEdit*>(box)->text(); };
    const auto multiText = [](QWidget* box) { return static_cast<TextBox*>(box)->text(); };
    const auto checked = [](QWidget* box) { return QString::number(static_cast<QCheckBox*>(box)->checkState()); };
    const struct {
        const char* name;
        QWidget* box;
        std::function<QString(QWidget*)> shown;
    } boxes[] = {{"the window's own plain box", w.txtBox[0], lineText},
                 {"a plain box", w.txtBox[5], lineText},
                 {"a parts-table box", w.txtParts[4], lineText},
                 {"a multi-line box", w.txtMulti[1], multiText},
                 {"a check box", w.chkType[1], checked}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(b.box, nullptr);
        ASSERT_TRUE(b.box->isVisible());
        // Clearing drops the previous box's dialogs, so an answer is pending only if this box
        // failed to pass the key on.
        t.dialogs.clear();
        b.box->setFocus();
        const QString before = b.shown(b.box);
        t.dialogs.answer(Answer::No, exitQuestion);
        key(w, Qt::Key_X, Qt::AltModifier);
        EXPECT_EQ(t.dialogs.pending(), 0);
        // The same content before and after shows that the x reached the window as a command and
        // was not typed into the box as well.
        EXPECT_EQ(b.shown(b.box), before);
        EXPECT_EQ(form(), &w);
    }

    // Yes from a parts-table box ends the program, the window closed first.
    w.txtParts[4]->setFocus();
    t.dialogs.answer(Answer::Yes, exitQuestion);
    bool ended = false;
    // Under test the program's end arrives as an exception thrown out of the key press, so the
    // checks after it can still run.
    try {
        QTest::keyClick(w.txtParts[4], Qt::Key_X, Qt::AltModifier);
    } catch (const ProgramEnded&) {
        ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(t.dialogs.pending(), 0);
    // The window is already gone here without deferred events being delivered by the test, so w
    // must not be used after the exit.
    EXPECT_EQ(form(), nullptr);
}

} // namespace
} // namespace wf
