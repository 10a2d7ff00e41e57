/*
 * Serves two searches of the job window: finding a job by invoice number or by a text pattern, and
 * matching customer text against the customer database. A find runs from the chosen option through
 * the entry box to the search button, whose click picks the search for that option. Pattern
 * searches keep their place between clicks in SrchStart, SrchRcrd and SrchSgmnt, while the
 * button's caption tells a fresh search from a continued one. The customer search fills lstDbase
 * and DbaseMatches together, and a click on a row uses its number to look up the record to open.
 */
#include "jobs/ui/frmwipreview.h"

#include "shell/ui/textbox.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"


#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace wf {

namespace {

const QString NameIndexHint = QStringLiteral("Enter as much of the name as desired (asterisks are universals).");
// The captions are compared as well as shown: BeginSearchStep restarts on this one, and
// cmdSrch_Click continues the last kind of search on FindNextItem. Setting another text on the
// button changes what its next click does.
const QString BeginSearch = QStringLiteral("Begin Search");
const QString LookingForMore = QStringLiteral("Looking for more . . .");
const QString FindNextItem = QStringLiteral("Find next item . . .");
const QString NoMatchesInDbase = QStringLiteral("Sorry, no matching items found in your CstmrDbase file");

constexpr int NameIndex = 42;
constexpr int AddressIndex = 43;
constexpr int TelephoneIndex = 44;

} // namespace

// The customer and location boxes of one kind share an index. Any box not named here counts as a
// telephone box, so a new name or address box must be added above the last return.
int frmWipReview::indexFileOf(const TextBox* box) const
{
    if (box == txtCstmrNm || box == txtLctnNm)
        return NameIndex;
    if (box == txtCstmrAddrs || box == txtLctnAddrs)
        return AddressIndex;
    return TelephoneIndex;
}


// ---- Finding jobs ----------------------------------------------------------------

QRadioButton* frmWipReview::chosenFindOption() const
{
    for (QRadioButton* option : {optFndInv, optFndNm, optFndAddrs, optFindTel, optFndPO})
        if (option->isChecked())
            return option;
    return nullptr;
}

void frmWipReview::ClearFindOptions()
{
    for (QRadioButton* option : {optFndInv, optFndNm, optFndAddrs, optFindTel, optFndPO})
        option->setChecked(false);
}

void frmWipReview::findOption_Click(QRadioButton* option)
{
    for (QRadioButton* other : {optFndInv, optFndNm, optFndAddrs, optFindTel, optFndPO})
        other->setChecked(other == option);
    if (option == optFndNm && ArchiveAdviceDue(Loaded.RcrdCount, station_.techs.TechCount))
        station_.env.dialogs->tell(ArchiveAdviceText(Loaded.RcrdCount));
    savePending();
    QString instruction;
    if (option == optFndInv)
        instruction = QStringLiteral("Enter the invoice number you are seeking.");
    else if (option == optFndNm)
        instruction = NameIndexHint;
    else if (option == optFndAddrs)
        instruction = QStringLiteral("Enter as much of the address as desired (asterisks are universals).");
    else if (option == optFindTel)
        instruction = QStringLiteral("Enter as much of the telephone number as desired (asterisks are universals).");
    else
        instruction = QStringLiteral("Enter as much of the P.O. # as desired (asterisks are universals).");
    lblInstrct->setText(instruction);
    lblInstrct->show();
    cmdSrch->hide();
    txtEnter->clear();
    txtEnter->show();
    txtEnter->setFocus();
}

void frmWipReview::txtEnter_Change()
{
    // With no option chosen there is no rule to judge the entry by, so button and label stay as
    // they are. Otherwise an edit that leaves the entry searchable puts back the Begin Search
    // caption, which makes the next click start over instead of continuing.
    QRadioButton* option = chosenFindOption();
    if (!option)
        return;
    const bool offer = SearchEntryOffersButton(option == optFndInv, txtEnter->text());
    if (offer) {
        cmdSrch->setText(BeginSearch);
        cmdSrch->show();
        lblInstrct->hide();
    } else {
        cmdSrch->hide();
        lblInstrct->show();
    }
}

void frmWipReview::txtEnter_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != vk::Return)
        return;
    // KeyCode is a reference, so the caller sees 0 and can tell that Return was used up here.
    KeyCode = 0;
    // The button's visibility stands for an entry that can be searched, so Return follows the same
    // rule as the mouse.
    if (cmdSrch->isVisible())
        cmdSrch_Click();
    else if (optFndInv->isChecked())
        station_.env.dialogs->tell(QStringLiteral("Must enter a FULL invoice number, including any leading zeroes."),
                                   Icon::None, QStringLiteral("Hint"));
}

void frmWipReview::cmdSrch_Click()
{
    const QString entry = txtEnter->text();
    // toInt drops leading zeroes, so "00123" looks up 123, and text that is not a whole number
    // looks up 0.
    if (optFndInv->isChecked())
        FindJobByInvoice(entry.toInt());
    else if (optFndNm->isChecked())
        FindJobsByName(entry);
    else if (optFndAddrs->isChecked())
        FindJobsByAddress(entry);
    else if (optFndPO->isChecked())
        FindJobsByPoNumber(entry);
    else if (optFindTel->isChecked())
        FindTelNmbr(entry);
    else if (cmdSrch->text() == FindNextItem) {
        // Reached with no option checked. SrchSgmnt still holds the kind of the last pattern
        // search, so the next item can be sought after the options were cleared.
        if (SrchSgmnt == SearchKindText(JobSearchKind::Name))
            FindJobsByName(entry);
        else if (SrchSgmnt == SearchKindText(JobSearchKind::Address))
            FindJobsByAddress(entry);
        else if (SrchSgmnt == SearchKindText(JobSearchKind::Telephone))
            FindTelNmbr(entry);
        else if (SrchSgmnt == SearchKindText(JobSearchKind::PoNumber))
            FindJobsByPoNumber(entry);
    }
}

void frmWipReview::FindJobsByName(const QString& pattern) { runPatternSearch(JobSearchKind::Name, pattern); }
void frmWipReview::FindJobsByAddress(const QString& pattern) { runPatternSearch(JobSearchKind::Address, pattern); }
void frmWipReview::FindJobsByPoNumber(const QString& pattern) { runPatternSearch(JobSearchKind::PoNumber, pattern); }
void frmWipReview::FindTelNmbr(const QString& TelTrgt) { runPatternSearch(JobSearchKind::Telephone, TelTrgt); }

// Prepares one click's search and returns false if a stop was asked for meanwhile. Only the Begin
// Search caption moves the start to the last record; under any other caption SrchStart keeps the
// place the previous hit left.
bool frmWipReview::BeginSearchStep()
{
    if (cmdSrch->text().compare(BeginSearch, Qt::CaseInsensitive) == 0)
        SrchStart = Loaded.RcrdCount;
    // Cleared before processEvents, because a handler run there may set it; clearing it afterwards
    // would lose that request.
    StopSrch = false;
    cmdSrch->hide();
    lblInstrct->setText(QStringLiteral("Searching . . ."));
    lblInstrct->show();
    lblInstrct->repaint();
    QApplication::processEvents();
    return !StopSrch;
}

void frmWipReview::ShowFoundItem()
{
    Loaded.RcrdNmbr = qint32(SrchRcrd);
    LoadRecord(false);
    // The search goes down through the slots: with 500 records and a hit in slot 320, the next
    // search starts at 319. Without the step down it would find the same job again.
    SrchStart = SrchRcrd - 1;
    cmdSrch->setText(LookingForMore);
    cmdSrch->show();
    lblInstrct->hide();
}

void frmWipReview::OfferNextItem()
{
    cmdSrch->setText(FindNextItem);
    cmdSrch->show();
    cmdSrch->setFocus();
    SrchBusy = false;
}

void frmWipReview::ReportNoMoreItems()
{
    cmdSrch->hide();
    // Remembered so that lblInform comes back only if it was showing before the message took its
    // turn.
    const bool informShown = lblInform->isVisible();
    lblInform->hide();
    lblInstrct->setText(QStringLiteral("There are no more items matching this request"));
    lblInstrct->show();
    station_.wait.WaitTicks(8);
    lblInstrct->hide();
    txtEnter->hide();
    if (informShown)
        lblInform->show();
}

void frmWipReview::ReportNotFound()
{
    lblInstrct->clear();
    lblInstrct->hide();
    station_.env.dialogs->tell(SearchNotFoundText(SrchSgmnt));
    txtEnter->clear();
    pctControls->setFocus();
    txtEnter->hide();
    ClearFindOptions();
}

void frmWipReview::runPatternSearch(JobSearchKind kind, const QString& pattern)
{
    SrchSgmnt = SearchKindText(kind);
    if (!BeginSearchStep())
        return;
    // Handed to the slot search so that it can ask about a stop while it runs; it reads the member
    // at each call, not a copy taken here.
    const auto stopped = [this] { return StopSrch; };
    {
        // The inner block ends the life of this guard before any message is shown or record loaded
        // below.
        JobsCurrentReadOpen open(station_.catalogue);
        SrchRcrd = FindMatchingJobSlot(station_.catalogue, kind, pattern, SrchStart, stopped);
    }
    // Zero means either no match or a stopped search, and StopSrch tells them apart. A stopped
    // search keeps the entry and the chosen option and claims nothing about matches.
    if (SrchRcrd == 0) {
        if (StopSrch) {
            lblInstrct->hide();
            return;
        }
        ReportNotFound();
        return;
    }
    ShowFoundItem();
    SrchBusy = true;
    // Looks ahead only to learn whether another match exists. The slot found is not kept:
    // SrchStart still lies just below the job on show, so the next click finds that same slot
    // again and displays it.
    qint64 further = 0;
    {
        JobsCurrentReadOpen open(station_.catalogue);
        further = FindMatchingJobSlot(station_.catalogue, kind, pattern, SrchStart, stopped);
    }
    if (further > 0)
        OfferNextItem();
    else if (!StopSrch)
        ReportNoMoreItems();
    SrchBusy = false;
}

void frmWipReview::FindJobByInvoice(qint32 number)
{
    FoundJob found;
    {
        JobsCurrentReadOpen open(station_.catalogue);
        found = FindJobRecord(station_, number, JobRecordCount(station_.catalogue));
    }
    TellNewJobOrderFault(*station_.env.dialogs, found);
    // The sign of Pointer tells where the job is: above zero a current record, below zero an
    // archived one with its number negated, so -12 opens archived record 12. Zero means not found.
    if (found.Pointer > 0) {
        Loaded.RcrdNmbr = found.Pointer;
        cmdSrch->hide();
        LoadRecord(false);
        txtEnter->hide();
        return;
    }
    if (found.Pointer < 0) {
        if (showArchivedJob)
            showArchivedJob(*this, -found.Pointer, true);
        else
            Sound::Beep();
        return;
    }
    // For a window opened on behalf of something else, a failed lookup is left as 0 in lblComm and
    // no message is shown.
    if (OpenedForReport || OpenedForMap || OpenedFromOther) {
        lblComm = 0;
        return;
    }
    QApplication::processEvents();
    station_.env.dialogs->tell(QStringLiteral("Sorry, that invoice number cannot be found"));
}

// ---- The customer database ---------------------------------------------------------

void frmWipReview::DbaseCheck(int indexFile, const QString& Trgt, bool CntrlVsblty)
{
    if (TrimBlanks(Trgt).isEmpty())
        return;
    QStringList lines;
    FillCustomerMatchList(lines, DbaseMatches, station_.catalogue, indexFile, Trgt);
    lstDbase->clear();
    lstDbase->addItems(lines);
    if (!CntrlVsblty)
        return;
    if (lstDbase->count() > 0) {
        lstDbase->show();
        lstDbase->raise();
    } else {
        lstDbase->hide();
    }
}

void frmWipReview::searchCustomerDbase()
{
    DialogHost& dialogs = *station_.env.dialogs;
    // With matches already on show and the focus elsewhere, a repeated search takes the first row
    // as if it had been clicked.
    if (lstDbase->count() > 0 && lstDbase->isVisible() && !lstDbase->hasFocus() && !archiveFormShowing()) {
        lstDbase->setCurrentRow(0);
        lstDbase->setFocus();
        lstDbase_Click();
        return;
    }
    const auto boxes = searchBoxes();
    const auto text = [this](TextBox* box) {
        return indexFileOf(box) == TelephoneIndex ? box->text().trimmed() : box->text();
    };
    auto* focused = qobject_cast<TextBox*>(QApplication::focusWidget());
    if (focused && std::find(boxes.begin(), boxes.end(), focused) != boxes.end()) {
        if (TrimBlanks(focused->text()).isEmpty()) {
            dialogs.tell(QStringLiteral("Hey, there's no text to match with any search"));
            return;
        }
        DbaseCheck(indexFileOf(focused), text(focused), true);
        if (!lstDbase->isVisible())
            dialogs.tell(NoMatchesInDbase);
        return;
    }
    // Every box probed without showing the list: a box with more matches than the
    // count kept so far is a disagreement.
    int reference = 0;
    bool disagreement = false;
    for (TextBox* box : boxes) {
        if (TrimBlanks(box->text()).isEmpty())
            continue;
        DbaseCheck(indexFileOf(box), text(box), false);
        const int lines = lstDbase->count();
        // The customer name sets the reference even when it has no matches; other boxes replace it
        // only with a count above zero. Counts of 5, 2 and 3 lower it to 2, and then 3 is a
        // disagreement; 0 and then 4 is none, since nothing was there to compare with.
        if (box == txtCstmrNm)
            reference = lines;
        else if (lines > reference && reference > 0)
            disagreement = true;
        else if (lines > 0)
            reference = lines;
    }
    if (disagreement)
        dialogs.tell(
            QStringLiteral(
                "Some search fields have generated different response lists than others.  The general list will "
                "display matches only for the first field that has matches.  To be sure you've reviewed all "
                "possible matches, try indidividual searches on each of the possible target fields (i.e., with the "
                "list displayed, click on each applicable name, address and telephone-number field, to see what "
                "matches come up)"),
            Icon::None, QStringLiteral("Warning"));
    // Each probe overwrote the list, so it now holds the last box's matches. The boxes are
    // searched again in order, stopping at the first that has any, as the warning says.
    for (TextBox* box : boxes) {
        if (TrimBlanks(box->text()).isEmpty())
            continue;
        DbaseCheck(indexFileOf(box), text(box), true);
        if (lstDbase->isVisible())
            return;
    }
    dialogs.tell(NoMatchesInDbase);
}

void frmWipReview::searchBox_Click(TextBox* box)
{
    if (!lstDbase->isVisible() || TrimBlanks(box->text()).isEmpty())
        return;
    DbaseCheck(indexFileOf(box), indexFileOf(box) == TelephoneIndex ? box->text().trimmed() : box->text(), true);
}

void frmWipReview::lstDbase_Click()
{
    const int row = lstDbase->currentRow();
    // The row is -1 when nothing is selected, and the match arrays have only Slots entries, so
    // both ends are checked before indexing.
    if (row < 0 || row >= CustomerMatchMemory::Slots)
        return;
    const char source = DbaseMatches.CstmrDbaseMatchKinds[row];
    const qint32 record = DbaseMatches.CstmrDbaseMatches[row];
    if (source == 'N') {
        Sound::Beep();
        return;
    }
    if (source == 'C') {
        // A current job is shown here, in this window, unless edits whose save was
        // refused would be read over.
        if (!savePending())
            return;
        {
            JobsCurrentReadOpen open(station_.catalogue);
            // Counted afresh, so the range check below uses the file's present size and not the
            // count from an earlier load.
            Loaded.RcrdCount = JobRecordCount(station_.catalogue);
        }
        if (record < 1 || record > Loaded.RcrdCount) {
            Sound::Beep();
            return;
        }
        Loaded.RcrdNmbr = record;
        LoadRecord(true);
        return;
    }
    setTop(4700);
    if (source == 'B') {
        main_.formRequests().showProblemCustomer(station_, record);
        return;
    }
    if (showArchivedJob)
        showArchivedJob(*this, record, false);
    else
        Sound::Beep();
}

} // namespace wf
