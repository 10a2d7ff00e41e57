// The inventory window's find box: its rows of suppliers, trucks or catalogue items, the
// matching of what is typed, and what a pick answers in each question.
#include "inventory/ui/frminvntry.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "inventory/inventorycorrections.h"
#include "inventory/inventorydisplays.h"
#include "inventory/inventoryentries.h"
#include "inventory/inventorypicks.h"
#include "inventory/inventoryreviews.h"
#include "inventory/restockneeds.h"
#include "inventory/stockuse.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/ui/keys.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace wf {

namespace {

// The row must begin with "OF", because its first two characters are what a pick stores as the
// location code, just as a technician's initials are for a truck row.
const QString OfficeRow = QStringLiteral("OF (i.e., in office store room)");
// This must stay the last row of the truck list: the matching of typed initials stops one row
// short of the end, and a pick in the truck questions refuses the last row. Only the quantities
// review accepts it.
const QString AllRow = QStringLiteral("All (i.e., summary of everything)");
const QString NoMatchMessage = QStringLiteral("There are no items in the list matching your entry.");
const QString NoTechMessage = QString::fromLatin1(NotATechMessage);
// A find-box row whose catalogue record no longer carries the row's key: the index
// is older than the catalogue, and nothing is booked until it is made again.
const QString IndexMismatchMessage = QStringLiteral(
    "This item's listing in the Index does not match your StockList.  Please go to the StockListForm (press "
    "Ctrl-F10) and run its 'Sort' routine (Do Sort/Index), then try again.");

} // namespace

// -- The find box.

void frmInvntry::cboFndItm_GotFocus()
{
    // The visible list, rows_ and rowEntries_ are emptied together, since a row number in the list
    // is used as an index into the other two. For the item questions they stay empty here and are
    // filled as the user types.
    cboFndItmList->clear();
    rows_.clear();
    rowEntries_.clear();
    try {
        // Each supplier row has fixed columns: the abbreviation padded or cut to its width, four
        // blanks, then the name. chooseSupplier cuts the row apart at the same positions, so the
        // layout and that method must change together.
        if (state_.QryTp == QLatin1String("GetSupplier")) {
            for (const SupplierListEntry& s : ReadSupplierList(station_))
                rows_ << s.Abbreviation.leftJustified(SupplierListEntry::AbbreviationWidth, QLatin1Char(' '), true) +
                             QStringLiteral("    ") +
                             s.Name.leftJustified(SupplierListEntry::NameWidth, QLatin1Char(' '), true);
        } else if (state_.QryTp == QLatin1String("GetTruck")) {
            // The technician arrays are read from 1 up to and including TechCount. The initials
            // come first in the row because chooseTruck takes its first two characters.
            for (int i = 1; i <= station_.techs.TechCount; ++i)
                rows_ << station_.techs.TechInitials[i] + QStringLiteral("   ") +
                             GetFirstWord(station_.techs.TechNames[i]) + QStringLiteral("'s truck");
            rows_ << OfficeRow << AllRow;
        }
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.cboFndItm_GotFocus");
    }
    // This runs after a failed read too, so the visible list always agrees with rows_, even when
    // both are empty.
    cboFndItmList->addItems(rows_);
}

// Rebuilds the list from the index entries that match the typed text. Each entry goes into rows_
// as its display line and into rowEntries_ as the record itself, at the same position, so that a
// picked row leads back to its catalogue record. An empty box gives an empty list.
void frmInvntry::FillFindItemList()
{
    cboFndItmList->clear();
    rows_.clear();
    rowEntries_.clear();
    const QString typed = cboFndItm->text();
    if (!typed.isEmpty()) {
        try {
            Catalogue& files = station_.catalogue;
            StockListFilesOpen open(files);
            const std::shared_ptr<const ReadView> index = files.readView(stockfiles::StckIndx);
            const StockRange range = FindStockListIndexRange(*index, typed);
            if (range.count > 0) {
                // The range is inclusive at both ends, hence the minus one. With a range of 40 to
                // 900 and a limit of 100 lines, last is 139 and exactly 100 entries are read.
                const qint64 last = std::min(range.last, range.first + FindBoxMostLines - 1);
                for (qint64 r = range.first; r <= last; ++r) {
                    const StockListIndexRecord entry = StockListIndexEntryOf(*index, r);
                    rows_ << StockFindListLine(entry);
                    rowEntries_ << entry;
                }
                // The overflow line goes into rows_ only. Its row number therefore equals
                // rowEntries_.size(), and the bounds test in cboFndItm_Click keeps it from being
                // taken as an item.
                if (last < range.last)
                    rows_ << QString::fromLatin1(StockListOverflowLine);
            }
        } catch (const FileError& e) {
            tellFailure(e, "frmInventory.FillFindItemList");
        }
    }
    cboFndItmList->addItems(rows_);
}

// Reacts to each change of the typed text. In the supplier and truck questions a complete code
// picks its row at once, without Enter. In the item questions the list is only refilled and the
// pick is left to the user.
void frmInvntry::cboFndItm_Change()
{
    // Only typing into the box itself matches.
    if (filling_ || (QApplication::focusWidget() != nullptr && QApplication::focusWidget() != cboFndItm))
        return;
    const QString text = cboFndItm->text();
    const QString& q = state_.QryTp;
    int select = -1;
    if (q == QLatin1String("GetSupplier")) {
        // Two letters pick a supplier only if the row's abbreviation is itself two letters long
        // and no later row begins the same. With the rows "AB" and then "ABC", typing "AB" picks
        // nothing, because a third character may still follow.
        if (text.size() == 2) {
            for (int i = 0; i < rows_.size() && select < 0; ++i) {
                const QString& row = rows_.at(i);
                if (!row.startsWith(text, Qt::CaseInsensitive) || TrimBlanks(row.left(3)).size() != 2)
                    continue;
                bool later = false;
                for (int j = i + 1; j < rows_.size() && !later; ++j)
                    later = rows_.at(j).startsWith(text, Qt::CaseInsensitive);
                if (!later)
                    select = i;
            }
        } else if (text.size() == 3) {
            // Three characters settle the choice, and the first row that begins with them is
            // taken. A blank counts as the third character, so "AB" followed by a blank picks the
            // two-letter "AB" that was held back above.
            for (int i = 0; i < rows_.size() && select < 0; ++i)
                if (rows_.at(i).startsWith(text, Qt::CaseInsensitive))
                    select = i;
        }
    } else if (q == QLatin1String("GetStockDesc") || q == QLatin1String("GetStockNmbr") ||
               q == QLatin1String("ShowIJrnlByPart") || q == QLatin1String("GetInventory")) {
        FillFindItemList();
    } else if (q == QLatin1String("GetTruck") || q == QLatin1String("ShowIJrnlByTech")) {
        // The bound i + 1 leaves out the last row, "All", which would otherwise answer to a typed
        // "al". Exactly two characters are needed, so the pick comes with the second one.
        for (int i = 0; i + 1 < rows_.size() && select < 0; ++i)
            if (!text.isEmpty() && rows_.at(i).left(2).compare(text.left(2), Qt::CaseInsensitive) == 0 &&
                text.size() == 2)
                select = i;
    }
    if (select >= 0) {
        // The row is made current first because cboFndItm_Click reads its choice from the list.
        // That call may ask the next question and empty rows_, so select must not be used after
        // it.
        cboFndItmList->setCurrentRow(select);
        cboFndItm_Click();
    }
}

// Setting KeyCode to zero tells the caller that the key has been used up. Other keys are left as
// they are and go on to the text box.
void frmInvntry::cboFndItm_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vk::Up || KeyCode == vk::Down) {
        // The arrows browse the list; the choice they would raise is dropped.
        state_.IgnoreNextClick = true;
        const int row = cboFndItmList->currentRow();
        // The result is held within the list. With no current row (-1), both arrows go to row 0,
        // and Down on the last row stays there. An empty list would give -1 for Down, so the count
        // is tested before the row is set.
        const int next = KeyCode == vk::Down ? std::min(row + 1, int(cboFndItmList->count()) - 1)
                                             : std::max(row - 1, 0);
        if (cboFndItmList->count() > 0)
            cboFndItmList->setCurrentRow(next);
        // Cleared here as well as in cboFndItm_Click, since moving the row need not have raised a
        // click. A flag left standing would swallow the user's next real choice.
        state_.IgnoreNextClick = false;
        KeyCode = 0;
    } else if (KeyCode == vk::Return || (KeyCode == vk::Space && cboFndItmList->currentRow() >= 0)) {
        // Return chooses with or without a current row. Space chooses only when a row is current;
        // otherwise it remains an ordinary character, which item descriptions need.
        KeyCode = 0;
        cboFndItm_Click();
    }
}

// Finds the first row that begins with the typed text, ignoring case, or gives -1 after telling
// the user. An empty text would match the first row, so callers must rule it out beforehand, as
// both do.
int frmInvntry::resolveTyped()
{
    const QString typed = cboFndItm->text();
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).startsWith(typed, Qt::CaseInsensitive))
            return i;
    tellSorry(NoMatchMessage);
    return -1;
}

void frmInvntry::cboFndItm_Click()
{
    // A pick made during a journal walk is put off until afterwards. The stored call holds only
    // the window, so the row and the text are read when it finally runs, not as they were at the
    // click.
    if (journalWalking_) {
        afterWalk_.append([this] { cboFndItm_Click(); });
        return;
    }
    if (state_.IgnoreNextClick) {
        state_.IgnoreNextClick = false;
        return;
    }
    const int selected = cboFndItmList->currentRow();
    const QString typed = cboFndItm->text();
    // This is a reference to the current question, not a copy, so its value changes as soon as
    // SetQryTp runs. Whatever depends on the old question has to be settled before that call.
    const QString& q = state_.QryTp;
    try {
        if (q == QLatin1String("GetSupplier")) {
            if (selected >= 0) {
                chooseSupplier(rows_.at(selected));
            } else if (typed.size() < 2) {
                beep();
            } else {
                // Five or more characters are taken as a supplier's name, two to four as an
                // abbreviation, and the next question asks for the other half. The text stays in
                // the hidden find box, where txtEnter_KeyDown picks it up again.
                const bool name = typed.size() >= 5;
                const QString question = QStringLiteral("Do you wish to create a new listing with '") + typed +
                                         (name ? QStringLiteral("' as the supplier name?")
                                               : QStringLiteral("' as the supplier abbreviation?"));
                if (station_.env.dialogs->message(question, Buttons::YesNo) == Answer::Yes)
                    SetQryTp(name ? QStringLiteral("GetNewSpplrAbrv") : QStringLiteral("GetNewSpplrNm"));
            }
        } else if (q == QLatin1String("GetStockDesc") || q == QLatin1String("GetInventory")) {
            const bool receipt = q == QLatin1String("GetStockDesc");
            int row = selected;
            if (row < 0) {
                // Enter with no row and no text ends the series of items and leads to the closing
                // yes/no question, of the receipt or of the transfer.
                if (typed.isEmpty()) {
                    SetQryTp(receipt ? QStringLiteral("NoMoreItems") : QStringLiteral("TransferComplete"));
                    update();
                    return;
                }
                row = resolveTyped();
            }
            // Drops both the -1 of a failed match and the overflow line, which has no entry behind
            // it.
            if (row >= 0 && row < rowEntries_.size()) {
                if (receipt)
                    chooseStockItem(row);
                else
                    chooseInventoryItem(row);
            }
        } else if (q == QLatin1String("GetStockNmbr") || q == QLatin1String("ShowIJrnlByPart")) {
            // An empty Enter does nothing here: the receipt's "NoMoreItems" question would
            // lead into the shipping cost of a receipt that does not exist.
            const int row = selected >= 0 ? selected : typed.isEmpty() ? -1 : resolveTyped();
            if (row >= 0 && row < rowEntries_.size())
                chooseItemToCheck(row);
        } else if (q == QLatin1String("GetTruck") && optIList->isChecked()) {
            // The quantities review takes a row or free text, and only its first word counts: the
            // office row gives "OF", the summary row gives "All".
            const QString text = selected >= 0 ? rows_.at(selected) : typed;
            if (!TrimBlanks(text).isEmpty())
                chooseQuantitiesLocation(GetFirstWord(TrimBlanks(text)));
        } else if (q == QLatin1String("GetTruck") || q == QLatin1String("ShowIJrnlByTech")) {
            // The last row, "All", is no truck: taken, "Al" would stand as a location that
            // disbursements and reclaims move units to.
            if (selected >= 0 && selected < rows_.size() - 1)
                chooseTruck(rows_.at(selected));
            else {
                beep();
                station_.env.dialogs->tell(NoTechMessage);
            }
        }
    } catch (const FileError& e) {
        tellFailure(e, "frmInventory.cboFndItm_Click");
    }
    update();
}

// Splits the fixed columns of a supplier row; the 4 skips the blanks between them. The
// abbreviation keeps its padding while the name is trimmed. The checked option then decides
// whether parts are received from this supplier or returned to it.
void frmInvntry::chooseSupplier(const QString& row)
{
    state_.SpplrAbrv = row.left(SupplierListEntry::AbbreviationWidth);
    state_.SpplrNm = TrimBlanks(row.mid(SupplierListEntry::AbbreviationWidth + 4));
    if (optReceive->isChecked())
        SetQryTp(QStringLiteral("GetStockDesc"));
    else if (optSendBack->isChecked())
        SetQryTp(QStringLiteral("GetInventory"));
}

// Reads the catalogue record behind a row and confirms that it still carries the key it was listed
// under. Returns the record number with item filled, or 0 after telling the user, and callers must
// then stop without booking anything. A record number below 1 is not read; an empty item is
// compared instead.
qint32 frmInvntry::checkedStockRecord(int row, StockListRecord& item)
{
    const StockListIndexRecord& entry = rowEntries_.at(row);
    const qint32 record = entry.StockRecord;
    item = record >= 1 ? ReadStockItem(station_, record) : StockListRecord();
    const QString key = TrimBlanks(entry.Key);
    bool matches = false;
    // Every description begins with an empty text, so an empty key would match any item. It counts
    // as a mismatch.
    if (!key.isEmpty()) {
        // For kind "S" the key need only begin the description. For other kinds it must equal one
        // of the item's three part numbers.
        if (entry.Kind == QLatin1String("S"))
            matches = TrimBlanks(item.Description).startsWith(key, Qt::CaseInsensitive);
        else
            for (const QString& number : {item.Oem, item.Ind, item.Othr})
                matches = matches || CompareStockTexts(number, key) == 0;
    }
    if (!matches) {
        station_.env.dialogs->tell(IndexMismatchMessage);
        return 0;
    }
    return record;
}

void frmInvntry::chooseStockItem(int row)
{
    StockListRecord item;
    const qint32 record = checkedStockRecord(row, item);
    if (record == 0)
        return;
    // quantityEntered and costEntered read the item again through this number, so it has to be set
    // before the quantity is asked for.
    state_.ChosenStockRecord = record;
    if (optReceive->isChecked()) {
        canvas_->setCurrentX(0);
        // Quantity and cost are still unknown and go in as zero. The item is drawn again once each
        // has been entered.
        ShowItemRcvdDscrptn(*canvas_, 0, item.Oem, item.Ind, item.Othr, item.Description, 0, 0, 12, false);
        SetQryTp(QStringLiteral("GetQty"));
    }
}

void frmInvntry::chooseTruck(const QString& row)
{
    // The first two characters of the row are the location code: a technician's initials, or "OF"
    // for the office.
    state_.SlctdTrck = row.left(2);
    if (optShowTech->isChecked()) {
        // Every pick starts the review again from the newest movement.
        StartJournalReview(station_, state_);
        walkJournal([this] { PageJrnlByTech(station_, state_, *this, -1); });
        return;
    }
    if (!optRvwDsbrs->isChecked()) {
        SetQryTp(QStringLiteral("GetInventory"));
        return;
    }
    // The purpose is set before the needs are built, since GetRstckNeeds receives it through
    // state_. Unless a list is shown there is no line to enter a quantity on, so the window is
    // reset.
    state_.Purpose = NeedsPurpose::TruckRestock;
    if (GetRstckNeeds(station_, state_, *this, state_.SlctdTrck, false) == NeedsBuilt::Shown)
        SetQryTp(QStringLiteral("GetTrnsfrQty"));
    else
        ResetInvntry();
}

// Serves several tasks that begin with choosing one item. The checked option decides whether the
// item goes to a correction, a typed order or the journal review; otherwise its quantities by
// location are shown.
void frmInvntry::chooseItemToCheck(int row)
{
    StockListRecord item;
    const qint32 record = checkedStockRecord(row, item);
    if (record == 0)
        return;
    state_.ChosenStockRecord = record;
    if (optAdjstSlctd->isChecked() && correction_ == CorrectionStep::ItemToCheck) {
        correctionReply(QStringLiteral("ItemIsSelected"));
    } else if (optOrder3->isChecked()) {
        // The direct-entry order takes one item after another until the window is reset.
        state_.QryRspns = QStringLiteral("ItemIsSelected");
        AddTypedOrderItem(station_, state_, *this, record);
        // The option is tested again because the window may have been reset during the call above.
        // The next item is asked for only while the order is still being entered.
        if (optOrder3->isChecked()) {
            SetQryTp(QStringLiteral("GetStockNmbr"));
            state_.QryRspns.clear();
        }
    } else if (optShowPart->isChecked()) {
        // Every pick starts the review again from the newest movement.
        state_.JournalPartNumber = ControllingPartNumber(item);
        StartJournalReview(station_, state_);
        walkJournal([this] { PageJrnlByPart(station_, state_, *this, -1); });
    } else {
        ShowItmQtyByLctn(station_, state_, *this, item);
    }
}

void frmInvntry::chooseQuantitiesLocation(const QString& word)
{
    // The whole word is kept beside its two-character code. For the summary these differ, "All"
    // and "Al"; for the office both are "OF".
    state_.QryRspns = word;
    state_.SlctdTrck = word.left(2);
    lblFndItm->hide();
    cboFndItm->hide();
    cboFndItmList->hide();
    BuildStockQuantities(station_, state_);
    if (!ShowStockQuantities(station_, state_, *this)) {
        ResetInvntry();
        return;
    }
    showPrintButton(QStringLiteral("&Print list/labels"));
    // The find box has just been hidden, so the window itself takes the focus and receives the
    // keys for the list.
    setFocus();
}

void frmInvntry::chooseInventoryItem(int row)
{
    StockListRecord item;
    const qint32 record = checkedStockRecord(row, item);
    if (record == 0)
        return;
    state_.TransferStockRecord = record;
    // Units reclaimed or used up come off the chosen truck; for the other tasks they are looked
    // for in the office store room.
    state_.UnitLocation =
        optReclaim->isChecked() || optEnter->isChecked() ? state_.SlctdTrck : QStringLiteral("OF");
    if (optCancel->isChecked()) {
        // If no usage was found for this item the question stays open and another item can be
        // picked.
        if (CancelUsage(station_, state_, record) != UsageCancelled::NoUsage)
            ResetInvntry();
    } else if (optReturn->isChecked() || optDsbrsWO->isChecked()) {
        // Returns and disbursements need a quantity first; transferQuantityEntered then picks the
        // units and comes back to the item question.
        SetQryTp(QStringLiteral("GetTrnsfrQty"));
    } else {
        // Here each pick is added at once without a quantity, and the same question returns until
        // an empty Enter ends the series.
        AddUnitToTransfer(station_, state_, *this, record, state_.UnitLocation, true);
        SetQryTp(QStringLiteral("GetInventory"));
    }
}

} // namespace wf
