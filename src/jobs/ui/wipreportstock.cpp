/*
 * Takes the report's stock uses from the find list through to the inventory and the job's history.
 * A chosen line and a quantity give a stock record, a search looks for units under the named
 * owner, and the steps confirm item and truck before the units are checked off. State carries all
 * of this between steps: the prompts and the check-off read the item, quantity, owner and unit
 * that the last search left there, so a search has to come before a confirming step. The history
 * text grows with each use and gets its ending when the user says no more stock was used.
 */
#include "jobs/ui/wipreportstepkit.h"

#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "inventory/stockuse.h"
#include "jobs/ui/frmwipreview.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "files/stafftables.h"
#include "shell/ui/mainwindow.h"

#include <QComboBox>
#include <QLineEdit>

namespace wf {

namespace {

using stepkit::ask;
using stepkit::R;

// Case must not matter here: WhoseTruck stores the owner in capitals, while ActualTech keeps the
// case in which it was typed, so "JD" and "jd" are the same person.
bool stockOwnerIsReporter(const R& w)
{
    return EqualsNoCase(TrimBlanks(w.State.StockOwner), TrimBlanks(w.State.ActualTech));
}

// The end of a run of stock uses from one owner.
QString stockRunClosing(const ReportState& state, const QString& owner)
{
    // With JD reporting, owner "jd" gives " from stock" and owner "OF" gives " from OF stock".
    return EqualsNoCase(TrimBlanks(owner), TrimBlanks(state.ActualTech))
               ? QStringLiteral(" from stock")
               : QStringLiteral(" from ") + owner + QStringLiteral(" stock");
}

// The caller passes the path because it knows which file it was reading: the index, the stock list
// or the inventory list. Callers return after this without asking a step, so the current question
// stays.
void tellStockFileError(R& w, const FileError& error, const QString& path)
{
    w.station().env.dialogs->tell(error.description() + QStringLiteral(" (") + path + QStringLiteral(")"));
}

// The closing text of the report's stock uses, once no more stock was used; nothing
// when none was written. Then the money questions.
void closeStockUses(R& w, const char* step)
{
    // RecordStockUsed clears FirstStockUse when it builds the first use's text, so while it is
    // still true there is no run to close.
    if (!w.State.FirstStockUse && w.MayWriteEffect(step)) {
        // The owner of the last use written: StockOwner may name a later try that wrote nothing.
        if (!w.AppendHistory(stockRunClosing(w.State, w.State.LastStockOwner)))
            return;
        // Marked only after the text went in. A failed append returns above, unmarked, and the
        // same answer can be given again.
        w.EffectWritten(step);
    }
    ask(w, "AnyMoney");
}

// A confirmed use written, then the question for more.
void recordThenAskMore(R& w, const char* step)
{
    // If writing again is turned down, no units are taken, but the report still goes on to the
    // next question.
    if (w.MayWriteEffect(step)) {
        // On false the user has been told why, and NoInvntryItemFound may already have been asked;
        // asking MoreStockUsed as well would replace that question.
        if (!w.RecordStockUsed())
            return;
        w.EffectWritten(step);
    }
    ask(w, "MoreStockUsed");
}

// After the item is confirmed: the reporting technician's own truck is asked once
// more, another owner's stock is written at once.
void confirmedStockUse(R& w, const char* step)
{
    // Nothing may be recorded on this branch: the Yes of YourTruck does it, and recording here too
    // would take the units twice.
    if (stockOwnerIsReporter(w))
        ask(w, "YourTruck");
    else
        recordThenAskMore(w, step);
}

// A supply item confirmed: written only when the technician really needs a new
// package, asked twice; otherwise nothing is written and the next question comes
// with a word about supply items.
void confirmSupplyItemUse(R& w)
{
    DialogHost& dialogs = *w.station().env.dialogs;
    // The second box opens only after a Yes to the first, and a No to either leaves this false.
    const bool needed =
        dialogs.message(QStringLiteral("This item is designated in the stock list with an 'SU' -- meaning it is a "
                                       "supply item (i.e., it comes in a package containing several).  Such items "
                                       "are not normally restocked until your supply runs low.  Do you presently "
                                       "need a new package of these items?"),
                        Buttons::YesNo, Icon::None, QString(), 1) == Answer::Yes &&
        dialogs.message(QStringLiteral("Are you sure?  We've been accumulating several packages in the office because "
                                       "certain tech's are indicating they need new ones, when in fact they don't.  "
                                       "Once again, do you really need a new package?"),
                        Buttons::YesNo, Icon::None, QString(), 1) == Answer::Yes;
    if (needed) {
        // Unlike confirmedStockUse, this asks YourTruck whoever owns the stock; the recording
        // follows from that step.
        ask(w, "YourTruck");
        return;
    }
    // The next question is asked before the message, so the report has already moved on when the
    // thanks appear.
    ask(w, "MoreStockUsed");
    dialogs.tell(QStringLiteral("Thank you for for avoiding a present overstock of this item.  Please consider that, "
                                "as a general rule, you needn't report on the use of any 'SU' items until such time "
                                "as restock is needed."));
}

// Quotes the unit the last search left in State. The cost shown includes the unit's share of
// shipping: 40.00 and 5.50 are shown as 45.50.
QString foundUnitPrompt(R& w)
{
    const ReportState& s = w.State;
    const InventoryListRecord& unit = s.StockUnit;
    return QStringLiteral("Found a listing for ") + TrimBlanks(unit.PartNumber) + QStringLiteral(", ") +
           TrimBlanks(unit.Description) + QStringLiteral(" -- purchased on ") +
           FormatDate(unit.Purchased, QStringLiteral("m/dd/yy")) + QStringLiteral(" at a cost of ") +
           FormatNumber(double(unit.Cost) + double(unit.ShippingShare), QStringLiteral("Currency")) +
           QStringLiteral(" and assigned to '") + s.StockOwner + QStringLiteral("' on ") +
           FormatDate(unit.InStockSince, QStringLiteral("m/dd/yy")) + QStringLiteral(".  Is this the item you used?");
}

// StockUnit is just the first of the units found. It can name them all because the search was for
// one part number. With 2 used and 5 found, the prompt begins "Confirm usage of -2 out of 5-".
QString foundUnitsPrompt(R& w)
{
    const ReportState& s = w.State;
    return QStringLiteral("Confirm usage of -") + QString::number(s.StockQuantity) + QStringLiteral(" out of ") +
           QString::number(s.UnitsFound) + QStringLiteral("- ") + TrimBlanks(s.StockUnit.PartNumber) +
           QLatin1Char(' ') + TrimBlanks(s.StockUnit.Description) + QStringLiteral("s, listed as belonging to '") +
           s.StockOwner + QStringLiteral(" stock?");
}

QString noUnitPrompt(R& w)
{
    const ReportState& s = w.State;
    // Quotes the chosen line only up to the first double blank after its first word: "AB12 Fan
    // motor  16x25" becomes "AB12 Fan motor".
    QString rest = GetTextAfterFirstBlank(s.FindItemText);
    if (const qsizetype gap = rest.indexOf(QStringLiteral("  ")); gap >= 0)
        rest = rest.left(gap);
    return QStringLiteral("No listing found for '") + GetFirstWord(s.FindItemText) + QLatin1Char(' ') + rest +
           QStringLiteral("' assigned to '") + s.StockOwner +
           QStringLiteral(".'  Could you have used this part from another source?");
}

QString ownTruckPrompt(R& w)
{
    const ReportState& s = w.State;
    const QString phrase = s.StockQuantity > 1 ? QStringLiteral("were these parts") : QStringLiteral("was this part");
    // The wording "your own truck" needs both the mode and a matching owner. In the other cases
    // the prompt names the owner, since the person answering may not be the technician.
    if (w.main().ZeriDudideMode() && stockOwnerIsReporter(w))
        return QStringLiteral("Just to confirm, ") + GetTechName(w.station().techs, s.ActualTech) +
               QStringLiteral(", ") + phrase + QStringLiteral(" used directly from your own truck (if not, answer 'No')?");
    return QStringLiteral("Just to confirm, ") + phrase + QStringLiteral(" used directly from stock assigned to ") +
           s.StockOwner + QStringLiteral(" (if not, answer 'No')?");
}

} // namespace

namespace stepkit {

// The stock steps: parts used from a truck or the office, found in the stock
// catalogue's index, checked off the inventory list and journaled.
std::vector<ReportStepRow> StockReportSteps()
{
    return {
        {"StockUsed", fixed("Did we -- on this visit -- use any parts from stock?"), querykind::YesOrNo, true, false,
         [](R& w) {
             // Levels 1 to 6 skip the stock questions and go straight to the money; the question
             // shows below 1 and above 6.
             const int level = w.station().net.LearningStepLevel;
             if (level < 1 || level > 6)
                 return false;
             ask(w, "AnyMoney");
             return true;
         },
         [](R& w) {
             bool setUp = false;
             try {
                 // Checked before the find list is offered, since the list is filled from the
                 // catalogue's index. A file error keeps the report on this question, while a
                 // catalogue not yet set up sends it on to the money questions.
                 setUp = StockCatalogueIsSetUp(w.station());
             } catch (const FileError& error) {
                 tellStockFileError(w, error, w.station().paths.StckIndxPath);
                 return;
             }
             if (setUp) {
                 ask(w, "GetStockItem");
                 return;
             }
             w.station().env.dialogs->tell(QStringLiteral(
                 "The system cannot take reports regarding parts used from stock until you first setup a 'Catalog "
                 "of Stocking Parts' (along with the Indexes that are created from it).  Use the 'StockList' form "
                 "(press Ctrl-F10) to do this."));
             ask(w, "AnyMoney");
         },
         askStep("AnyMoney"), askStep("OrderParts")},
        {"GetStockItem", fixed("Enter description or part number of item used"), querykind::FindItem, true, true, {},
         {}, {}, askStep("StockUsed"),
         [](R& w) {
             // An earlier WhoseTruck answer may have left another owner in State, so each new item
             // starts again from the reporting technician's stock.
             w.State.StockOwner = w.State.ActualTech;
             w.WireStockFindList();
         },
         // The find list starts empty, its text as well as its lines.
         [](R& w) { w.cboFndItm->setEditText(QString()); }},
        {"CnfrmInvntryUse", foundUnitPrompt, querykind::YesOrNo, false, false, {},
         [](R& w) {
             // Supply items are handled on this row and not on the one for several units, because
             // FindStockItemsOnTruck turns them away when the quantity is above 1.
             if (IsSupplyItem(w.State.StockItem))
                 confirmSupplyItemUse(w);
             else
                 confirmedStockUse(w, "CnfrmInvntryUse");
         },
         askStep("SameItmDffrntTrck"), {}},
        {"CnfrmMltplInvntryUse", foundUnitsPrompt, querykind::YesOrNo, false, false, {},
         [](R& w) { confirmedStockUse(w, "CnfrmMltplInvntryUse"); }, askStep("SameItmDffrntTrck"), {}},
        {"SameItmDffrntTrck", fixed("Did you use the same item, but from a different truck?"), querykind::YesOrNo,
         false, false, {}, askStep("WhoseTruck"), askStep("GetStockItem"), {}},
        {"NoInvntryItemFound", noUnitPrompt, querykind::YesOrNo, true, false, {}, askStep("WhoseTruck"),
         askStep("TryAgain"), askStep("CnfrmInvntryUse")},
        {"TryAgain",
         fixed("Sorry, cannot record usage from a source that shows no stock.  Please inform the Sysop of this "
               "difficulty.  In the meantime, do you need to record the use of any other items?"),
         querykind::YesOrNo, false, false, {}, askStep("GetStockItem"),
         [](R& w) { closeStockUses(w, "TryAgain"); }, {}},
        {"YourTruck", ownTruckPrompt, querykind::YesOrNo, true, false, {},
         [](R& w) { recordThenAskMore(w, "YourTruck"); }, askStep("WhoseTruck"), askStep("CnfrmInvntryUse")},
        {"WhoseTruck",
         fixed("Enter the tech code for the person whose truck needs re-stocked (or 'OF' for Office)."),
         querykind::TextInput, true, false, {},
         [](R& w) {
             // Only the owner changes. The search is repeated with the stock record and the
             // quantity that State already holds, so the item need not be chosen again.
             w.State.StockOwner = TrimBlanks(w.answer()).toUpper();
             w.FindStockItemsOnTruck(w.State.StockItemRcrd);
         },
         {}, askStep("CnfrmInvntryUse")},
        {"MoreStockUsed", fixed("Were any additional parts used from stock?"), querykind::YesOrNo, true, false, {},
         askStep("GetStockItem"), [](R& w) { closeStockUses(w, "MoreStockUsed"); }, askStep("CnfrmInvntryUse")},
    };
}

} // namespace stepkit

// ---- The find list -----------------------------------------------------------------------

void frmWipReport::WireStockFindList()
{
    // GetStockItem calls this each time it is asked. Without the flag, connect would add another
    // connection each time, and one choice would then run cboFndItm_Click repeatedly.
    if (stockFindListWired_)
        return;
    stockFindListWired_ = true;
    // The list shows what matches the typed text; nothing completes or adds to it.
    cboFndItm->setCompleter(nullptr);
    cboFndItm->setInsertPolicy(QComboBox::NoInsert);
    on(cboFndItm).change = [this] { cboFndItm_Change(); };
    on(cboFndItm).keyDown = [this](int& KeyCode, int Shift) { cboFndItm_KeyDown(KeyCode, Shift); };
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so moving
    // the selection with the arrows does not choose a line.
    connect(cboFndItm, &QComboBox::activated, this, [this](int) { cboFndItm_Click(); });
    on(txtQty).keyDown = [this](int& KeyCode, int) {
        // Enter in the quantity box chooses the item only while the find list is visible; on other
        // steps the key is left alone.
        if (KeyCode == vk::Return && cboFndItm->isVisible()) {
            KeyCode = 0;
            cboFndItm_Click();
        }
    };
}

void frmWipReport::cboFndItm_Change()
{
    // Refilling the list changes the box's text and would call this again from within itself; the
    // flag ends that inner call.
    if (stockFindListFilling_)
        return;
    // A line shown because it was selected is not typing.
    const int selected = cboFndItm->currentIndex();
    if (selected >= 0 && cboFndItm->currentText() == cboFndItm->itemText(selected))
        return;
    const QString typed = cboFndItm->currentText();
    QStringList lines;
    // Empty text skips the search and leaves no lines, so clearing the box also clears the list.
    if (!typed.isEmpty()) {
        try {
            lines = StockFindListLines(station_, typed);
        } catch (const FileError& error) {
            // Returns before the list is touched, so after a file error the earlier lines and the
            // typed text remain.
            tellStockFileError(*this, error, station_.paths.StckIndxPath);
            return;
        }
    }
    // Putting the text back moves the cursor to its end, so the position is kept first and
    // restored afterwards. Otherwise typing in the middle of a word would jump to the end after
    // one letter.
    const int cursor = cboFndItm->lineEdit() ? cboFndItm->lineEdit()->cursorPosition() : int(typed.size());
    stockFindListFilling_ = true;
    cboFndItm->clear();
    cboFndItm->addItems(lines);
    // Adding lines to an empty box selects the first one and shows its text. The selection is
    // dropped and the typed text put back, or the user's typing would be overwritten.
    cboFndItm->setCurrentIndex(-1);
    cboFndItm->setEditText(typed);
    if (cboFndItm->lineEdit())
        cboFndItm->lineEdit()->setCursorPosition(cursor);
    stockFindListFilling_ = false;
}

void frmWipReport::cboFndItm_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // The selection stops at both ends: with three lines, Down on index 2 stays at 2 and Up on 0
    // stays at 0. With nothing selected (-1), either key goes to the first line.
    if (KeyCode == vk::Down || KeyCode == vk::Up) {
        // The arrows move the selection through the lines; they never choose.
        const int next = KeyCode == vk::Down ? std::min(cboFndItm->currentIndex() + 1, cboFndItm->count() - 1)
                                             : std::max(cboFndItm->currentIndex() - 1, 0);
        if (cboFndItm->count() > 0)
            cboFndItm->setCurrentIndex(next);
        KeyCode = 0;
        return;
    }
    // Enter always tries to choose, but Space does so only with a line selected. Otherwise it
    // stays a typed blank, which a description of several words needs.
    if (KeyCode == vk::Return || (KeyCode == vk::Space && cboFndItm->currentIndex() >= 0)) {
        KeyCode = 0;
        cboFndItm_Click();
    }
}

void frmWipReport::cboFndItm_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    // Two checks with two messages: this one for text that is no number at all, the next for a
    // number that StockUseQuantity does not accept.
    if (!IsNumeric(txtQty->text())) {
        dialogs.tell(QStringLiteral("You must have a numeric quantity specified"));
        return;
    }
    const std::optional<int> quantity = StockUseQuantity(txtQty->text());
    if (!quantity) {
        dialogs.tell(QString::fromLatin1(WholeQuantityMessage));
        return;
    }
    QString line;
    if (const int selected = cboFndItm->currentIndex(); selected >= 0) {
        line = cboFndItm->itemText(selected);
    } else {
        // With no line selected, the first one that begins with the typed text is taken, whatever
        // its case. A line that matches in some other way has to be selected.
        const QString typed = cboFndItm->currentText();
        for (int i = 0; i < cboFndItm->count() && line.isEmpty(); ++i)
            if (cboFndItm->itemText(i).startsWith(typed, Qt::CaseInsensitive))
                line = cboFndItm->itemText(i);
        if (line.isEmpty()) {
            dialogs.tell(QStringLiteral("There are no items in the list matching your entry."), Icon::None,
                         QStringLiteral("-----SORRY-----"));
            return;
        }
    }
    // The overflow line names no item.
    const qint32 stockRecord = StockRecordOfFindLine(line);
    if (stockRecord == 0) {
        Sound::Beep();
        return;
    }
    State.StockOwner = State.ActualTech;
    State.StockQuantity = *quantity;
    // The line is kept without its last word, for noUnitPrompt to quote if no unit is found.
    State.FindItemText = RemoveLastWord(line);
    FindStockItemsOnTruck(stockRecord);
}

// ---- Whether the item is in the named stock -------------------------------------------------

void frmWipReport::FindStockItemsOnTruck(qint32 stockRecord)
{
    DialogHost& dialogs = *station_.env.dialogs;
    ReportState& s = State;
    // Kept in State so that WhoseTruck can repeat the search for the same item under another
    // owner.
    s.StockItemRcrd = stockRecord;
    try {
        s.StockItem = ReadStockItem(station_, stockRecord);
    } catch (const FileError& error) {
        tellStockFileError(*this, error, station_.paths.StckListPath);
        return;
    }
    // No step is asked on this refusal, so the user stays on the current question and can correct
    // the quantity.
    if (IsSupplyItem(s.StockItem) && s.StockQuantity > 1) {
        dialogs.tell(QStringLiteral(
            "Truck Quantity for this item is designated with the letters 'SU,' meaning it's a supply item "
            "(individual components to be used until exhausted), and it's not appropriate to count the use of each "
            "individual item.  Thus, if you've used up the supply, simply indicate a quantity of '1'.  If you've not "
            "used it to the point of needing restocked, do not report usage at all."));
        return;
    }
    // RecordStockUsed derives its number from the same StockItem in the same way, so the search
    // and the check-off look for the same part.
    const QString part = ControllingPartNumber(s.StockItem);
    try {
        if (s.StockQuantity != 1) {
            s.UnitsFound = CountStockUnits(station_, part, s.StockOwner);
            // The count alone names no unit, so the first one is fetched as well to give the
            // confirming prompt its part number and description.
            const InventoryUnitFound first = FindStockUnit(station_, part, s.StockOwner);
            s.UnitRcrd = first.recordNumber;
            s.StockUnit = first.unit;
            if (s.UnitsFound >= s.StockQuantity) {
                AskStep(QStringLiteral("CnfrmMltplInvntryUse"));
                return;
            }
            if (s.UnitsFound == 0) {
                AskStep(QStringLiteral("NoInvntryItemFound"));
                return;
            }
            const QString found = QString::number(s.UnitsFound);
            if (dialogs.message(QStringLiteral("Able to find only ") + found + QStringLiteral(" items out of ") +
                                    QString::number(s.StockQuantity) +
                                    QStringLiteral(" you claim were used.  Perhaps the remainder came off another "
                                                   "truck (or directly from office stock) -- and you should so report "
                                                   "it (be sure you do so if appropriate, or consult the SysOp).  At "
                                                   "any rate, do you wish to proceed with checking off ") +
                                    found + QStringLiteral(" items, as used from ") + s.StockOwner +
                                    QStringLiteral(" stock?"),
                                Buttons::YesNoCancel) != Answer::Yes)
                return;
            // The claim is lowered to what was found. Claiming 3 with 2 found asks about 2;
            // claiming 3 with 1 found makes the quantity 1 and goes on below as a single unit.
            s.StockQuantity = int(s.UnitsFound);
            txtQty->setText(found);
            if (s.StockQuantity != 1) {
                AskStep(QStringLiteral("CnfrmMltplInvntryUse"));
                return;
            }
        }
        // Reached with a quantity of 1, either as entered or as lowered above. The record number
        // found here is the unit that RecordStockUsed later passes on.
        const InventoryUnitFound unit = FindStockUnit(station_, part, s.StockOwner);
        s.UnitRcrd = unit.recordNumber;
        s.StockUnit = unit.unit;
    } catch (const FileError& error) {
        tellStockFileError(*this, error, station_.paths.IListPath);
        return;
    }
    // A record number of 0 means no unit was found under this owner.
    AskStep(QString::fromLatin1(s.UnitRcrd > 0 ? "CnfrmInvntryUse" : "NoInvntryItemFound"));
}

// ---- The check-off -----------------------------------------------------------------------------

bool frmWipReport::RecordStockUsed()
{
    ReportState& s = State;
    DialogHost& dialogs = *station_.env.dialogs;
    const QString part = ControllingPartNumber(s.StockItem);
    StockUseOutcome outcome;
    try {
        // A single use names the very unit the user confirmed; for several units 0 is passed,
        // because no one record was confirmed.
        outcome = RecordStockUse(station_, part, s.StockOwner, s.StockQuantity, s.StockQuantity == 1 ? s.UnitRcrd : 0,
                                 toStoredDate(station_.env.clock->today()));
    } catch (const FileError& error) {
        dialogs.tell(error.description() + QStringLiteral(" (") + error.fileName() +
                     QStringLiteral(").  The use of ") + part + QStringLiteral(" was not recorded."));
        return false;
    }
    // NoInvntryItemFound is asked here, and the false return keeps recordThenAskMore from marking
    // the step or asking another question over it.
    if (outcome.taken() == 0) {
        // Another station took the units since they were found.
        dialogs.tell(QStringLiteral("No unit of ") + part + QStringLiteral(" is listed in ") + s.StockOwner +
                     QStringLiteral(" stock any more; nothing was checked off."));
        AskStep(QStringLiteral("NoInvntryItemFound"));
        return false;
    }
    if (outcome.taken() < s.StockQuantity)
        dialogs.tell(QStringLiteral("Only ") + QString::number(outcome.taken()) + QStringLiteral(" of the ") +
                     QString::number(s.StockQuantity) + QStringLiteral(" units of ") + part +
                     QStringLiteral(" were still listed in ") + s.StockOwner +
                     QStringLiteral(" stock; those were checked off."));

    QString text;
    // A worked run with JD reporting: 2 of AB12 from JD's stock adds ", used 2 AB12s". Then 1 of
    // C3 from OF adds " from stock and 1 C3", and closeStockUses ends it with " from OF stock".
    if (s.FirstStockUse) {
        text = QStringLiteral(", used ");
    } else {
        // The owner is named only when it changes, so uses from one owner run together and share a
        // single ending.
        if (!EqualsNoCase(s.LastStockOwner, s.StockOwner))
            text = stockRunClosing(s, s.LastStockOwner);
        text += QStringLiteral(" and ");
    }
    const QString number = TrimBlanks(outcome.movement.PartNumber);
    text += outcome.taken() == 1 ? QStringLiteral("1 ") + number
                                 : QString::number(outcome.taken()) + QLatin1Char(' ') + number + QLatin1Char('s');
    s.FirstStockUse = false;
    // Kept apart from StockOwner, which the next search overwrites even if it leads to no use. The
    // closing text must name the owner of the last use recorded.
    s.LastStockOwner = s.StockOwner;
    // The units are checked off whatever the history takes: the report goes on.
    AppendHistory(text);
    return true;
}

} // namespace wf
