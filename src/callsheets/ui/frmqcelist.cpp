/*
 * Shows the stored quick-entry templates one per row and turns clicks and keys into operations on
 * their file. Rows count from 0 while the file functions take record numbers from 1, so handlers
 * add 1 to the row on the way out. After a swap, a delete or a call back from the editor,
 * RefreshQuickEntryList reads the file again and resets the buttons and the band. Mouse, scroll,
 * key and exit handling share bandRow_: while it is 0 or more, Up and Down move a template and
 * Exit only drops the band. ShowQuickEntryList is the way in and keeps one list for each window
 * set.
 */
#include "callsheets/ui/frmqcelist.h"

#include "callsheets/quickentries.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmqceedit.h"
#include "callsheets/ui/quickentryinsert.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>

namespace wf {

namespace {

constexpr int ListRowWidth = 20;  // characters of the name each row shows
constexpr int NumberedRows = 10;
const QColor BandColour(144, 238, 144);
const QString ListFontName = QStringLiteral("Courier New");
constexpr double ListFontSize = 9;

const QString TipTitle = QStringLiteral("Re-Sequencing Your QuickEntries");
const QString TipText = QStringLiteral(
    "If you want to re-sequence any items in the list, just RIGHT-CLICK on the item you want to move.  This will "
    "place it within a GREEN band.  Then use your 'up' or 'down' cursor keys to move it either such direction "
    "within the list.");

QString notSelectedText(const char* verb)
{
    return QStringLiteral("Hey, what do you think you're going to %1?  No items are selected.")
        .arg(QString::fromLatin1(verb));
}

// Gives the form its frame in the main window's area. It has to run before code that casts the
// form's parentWidget() to QMdiSubWindow, since the frame becomes the parent here.
void addSubWindowOf(CallsheetWindowSet& windows, Form* form, bool controlBox, double width, double height)
{
    Qt::WindowFlags flags = Qt::SubWindow;
    // With the customize hint Qt drops its default title bar buttons, so asking for the title
    // alone leaves a frame that has no close button.
    if (!controlBox)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    QMdiSubWindow* sub = windows.main().mdiArea()->addSubWindow(form, flags);
    sub->setObjectName(form->objectName() + QStringLiteral("_frame"));
    // The frame goes with the form when it is unloaded.
    QObject::connect(form, &Form::unloaded, sub, &QObject::deleteLater);
    if (!controlBox)
        sub->setSystemMenu(nullptr);
    // Sized in the frame, now that the form has one.
    form->setTwipsGeometry(0, 0, width, height);
}

} // namespace

frmQCEList::frmQCEList(CallsheetWindowSet& windows, QWidget* parent)
    : Form(parent)
    , windows_(windows)
{
    setObjectName(QStringLiteral("frmQCEList"));
    setCaption(QStringLiteral("Quick Entry Templates"));
    buildControls();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

void frmQCEList::buildControls()
{
    // Label1 and the band use this same font, so that their text lines match the rows of the list;
    // the style hint steers a substitute font towards a fixed pitch.
    QFont listFont(mapFontFamily(ListFontName));
    listFont.setStyleHint(QFont::TypeWriter);
    listFont.setPointSizeF(ListFontSize);
    const int rowPixels = QFontMetrics(listFont).lineSpacing();

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(listFont);
    // Equal row heights without spacing keep the rows in step with the plain text lines of Label1.
    List1->setUniformItemSizes(true);
    List1->setSpacing(0);
    placeTwips(List1, 480, 120, 3300, 3960);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(listFont);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QStringList numbers;
    // The tenth row gets "0-", not "10-", because digit 0 stands for template 10 when an entry is
    // inserted by number.
    for (int i = 1; i <= NumberedRows; ++i)
        numbers << QStringLiteral("%1-").arg(i % 10);
    Label1->setText(numbers.join(QLatin1Char('\n')));
    // Starts two pixels below the list's top, at 15 twips to the pixel, and is one row taller than
    // the ten numbers need.
    placeTwips(Label1, 60, 120 + 2 * 15, 400, (NumberedRows + 1) * rowPixels * 15.0);

    // The band is a child of the form laid over the list, not a list item, so placeBand has to
    // move it whenever the rows move.
    pctMove = new QLabel(this);
    pctMove->setObjectName(QStringLiteral("pctMove"));
    pctMove->setFont(listFont);
    pctMove->setAutoFillBackground(true);
    QPalette band = pctMove->palette();
    band.setColor(QPalette::Window, BandColour);
    pctMove->setPalette(band);
    // Clicks on the band pass through to the row beneath it.
    pctMove->setAttribute(Qt::WA_TransparentForMouseEvents);
    pctMove->hide();

    cmdAddToList = new QPushButton(QStringLiteral("Add new item to list"), this);
    cmdAddToList->setObjectName(QStringLiteral("cmdAddToList"));
    placeTwips(cmdAddToList, 3960, 120, 2520, 420);

    Frame1 = new QGroupBox(QStringLiteral("for selected item"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 3960, 660, 2520, 1740);
    // The table holds the addresses of the button members, so one loop can create the buttons and
    // store them. They stay disabled until List1_Click.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int top;
    } inFrame[] = {{&cmdEdit, "cmdEdit", "Edit", 300},
                   {&cmdDelete, "cmdDelete", "Delete", 780},
                   {&cmdInsert, "cmdInsert", "Insert to Callsheet", 1260}};
    for (const auto& b : inFrame) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), Frame1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setEnabled(false);
        placeTwips(button, 120, b.top, 2280, 400);
        *b.button = button;
    }

    Command1 = new QPushButton(QStringLiteral("tip on re-sequencing"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    placeTwips(Command1, 3960, 2520, 2520, 420);
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    placeTwips(cmdExit, 3960, 3660, 2520, 420);

    Label2 = new QLabel(QStringLiteral("You may insert entry from here (dbl-clck on item or select first then use "
                                       "insert button), or, from a CallSheet (to insert w/o entering this form), "
                                       "press 'Alt' in combination with the indicated item number."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    placeTwips(Label2, 120, 4200, 6360, 1200);

    // A row chosen by mouse or arrow key; the focus alone does not choose one.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the list or its selection can raise this signal too; with no row selected the
        // buttons are left alone.
        if (selectedRow() >= 0)
            List1_Click();
    });
    // A click on the row already selected changes no selection, so it needs a connection of its
    // own.
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { cmdInsert_Click(); });
    connect(List1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { List1_Scroll(); });
    // An item view receives its mouse presses in the viewport, so Y counts from the top of the
    // visible rows.
    on(List1->viewport()).mouseDown = [this](int Button, int, double, double Y) { List1_MouseDown(Button, Y); };
    on(cmdAddToList).click = [this] { cmdAddToList_Click(); };
    on(cmdEdit).click = [this] { cmdEdit_Click(); };
    on(cmdDelete).click = [this] { cmdDelete_Click(); };
    on(cmdInsert).click = [this] { cmdInsert_Click(); };
    on(Command1).click = [this] { Command1_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
}

// Returns the 0-based row, or -1 when nothing is selected. It asks for the selection because a
// list can have a current row that is not selected.
int frmQCEList::selectedRow() const
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    return selected.isEmpty() ? -1 : List1->row(selected.first());
}

void frmQCEList::Form_Activate()
{
    RefreshQuickEntryList();
}

void frmQCEList::RefreshQuickEntryList()
{
    List1->clear();
    QuickEntryTemplateCount = 0;
    try {
        // A read error is told to the user and goes no further; the caption, buttons and band are
        // still brought into line with the rows that were added.
        for (const QuickEntryRecord& record : ReadQuickEntryTemplates(windows_.station())) {
            List1->addItem(record.CustomerName.left(ListRowWidth));
            ++QuickEntryTemplateCount;
        }
    } catch (const FileError& e) {
        windows_.station().env.dialogs->tell(QStringLiteral("Your QuickEntries file could not be read: error # ") +
                                             QString::number(e.number()) + QStringLiteral(", ") + e.description() +
                                             QLatin1Char('.'));
    }
    setCaption(QStringLiteral("Quick Entry Templates (") + QString::number(QuickEntryTemplateCount) +
               QStringLiteral(" items in file)"));
    // The selection went with the old rows, so these two wait for the next choice.
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    LastTopIndex = List1->verticalScrollBar()->value();
    // The numbers are fixed text for rows 1 to 10 and would label the wrong rows once the list is
    // scrolled.
    Label1->setVisible(LastTopIndex == 0);
    // The band outlives a refresh while its row exists: with band row 4 and five templates it
    // stays, with four left it is dropped. A bandRow_ of -1 takes the other branch and stays
    // hidden.
    if (bandRow_ >= QuickEntryTemplateCount)
        placeBand(-1);
    else
        placeBand(bandRow_);
}

// Takes record numbers from 1. The list is reread even after a failed write, so it shows what the
// file really holds.
void frmQCEList::SwapTwoItems(qint64 first, qint64 second)
{
    try {
        SwapQuickEntries(windows_.station(), first, second);
    } catch (const FileError& e) {
        windows_.station().env.dialogs->tell(QuickEntriesWriteFailureText(e), Icon::Exclamation);
    }
    RefreshQuickEntryList();
}

// Sets bandRow_ back to -1 when the row has no item, so callers may pass a row that is gone.
void frmQCEList::placeBand(int row)
{
    bandRow_ = row;
    QListWidgetItem* item = row >= 0 ? List1->item(row) : nullptr;
    if (!item) {
        bandRow_ = -1;
        pctMove->hide();
        return;
    }
    // The cell is measured in the viewport, but the band belongs to the form, hence the mapping.
    // The band takes the viewport's full width, not just that of the cell.
    const QRect cell = List1->visualItemRect(item);
    const QPoint topLeft = List1->viewport()->mapTo(this, cell.topLeft());
    pctMove->setGeometry(QRect(topLeft, QSize(List1->viewport()->width(), cell.height())));
    pctMove->setText(item->text());
    // A band scrolled out of the list stays where it is, out of sight.
    pctMove->setVisible(List1->viewport()->rect().intersects(cell));
    pctMove->raise();
}

void frmQCEList::List1_Click()
{
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdInsert->setEnabled(true);
}

void frmQCEList::List1_MouseDown(int Button, double Y)
{
    constexpr int RightButton = 2;
    if (Button != RightButton)
        return;
    // The fixed x of 1 makes a press anywhere along the row count. Below the last row the index is
    // invalid and an existing band stays where it is.
    const QModelIndex index = List1->indexAt(QPoint(1, twipsToPixels(Y)));
    if (!index.isValid())
        return;
    placeBand(index.row());
    List1->setFocus();
    // Selecting the row enables the buttons through the selection signal, so Edit, Delete and
    // Insert act on the banded template.
    List1->setCurrentRow(index.row());
}

void frmQCEList::List1_Scroll()
{
    LastTopIndex = List1->verticalScrollBar()->value();
    Label1->setVisible(LastTopIndex == 0);
    if (bandRow_ >= 0)
        placeBand(bandRow_);
}

void frmQCEList::cmdInsert_Click()
{
    const int row = selectedRow();
    if (row < 0) {
        windows_.station().env.dialogs->tell(notSelectedText("insert"));
        return;
    }
    // Copied out of the form because nothing after Unload may rely on its members.
    CallsheetWindowSet& windows = windows_;
    // The list closes and the focus goes to the active call sheet whatever the insertion returns.
    InsertQuickEntry(windows, row + 1);
    Unload();
    windows.giveFocus(windows.page.ActiveCallsheet);
}

// Record numbers start at 1. One editor is open at a time: a further request only brings the open
// one forward, still on its own record.
void frmQCEList::showEditor(qint64 record)
{
    if (editor_) {
        windows_.main().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editor_->parentWidget()));
        return;
    }
    auto* editor = new frmQCEEdit(windows_.station(), record, [this] { RefreshQuickEntryList(); });
    // A QPointer turns null when the editor is deleted, which lets the next request make a new
    // one.
    editor_ = editor;
    addSubWindowOf(windows_, editor, false, frmQCEEdit::FormWidth, frmQCEEdit::FormHeight);
    // The list beneath becomes the active window again once the editor's frame is gone
    // (the area activates the next window in its own order when a frame goes).
    connect(editor->parentWidget(), &QObject::destroyed, this, [this] {
        // Queued so that it runs after the area has made its own choice of window. With this form
        // as context, the call is dropped if the list has gone by then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                windows_.main().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(parentWidget()));
                List1->setFocus();
            },
            Qt::QueuedConnection);
    });
    CenterForm(*editor, nullptr, 0);
    cmdExit->setFocus();
    editor->LoadTemplate();
    editor->Show();
    windows_.main().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editor->parentWidget()));
    editor->txtCstmrNm->setFocus();
}

void frmQCEList::cmdAddToList_Click()
{
    // One past the last record: with 7 templates the editor opens on record 8.
    showEditor(QuickEntryTemplateCount + 1);
    RefreshQuickEntryList();
}

void frmQCEList::cmdEdit_Click()
{
    const int row = selectedRow();
    if (row < 0) {
        windows_.station().env.dialogs->tell(notSelectedText("edit"));
        return;
    }
    // The row was read before this point because the refresh at the end clears the selection.
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdInsert->setEnabled(false);
    showEditor(row + 1);
    RefreshQuickEntryList();
}

void frmQCEList::cmdDelete_Click()
{
    DialogHost& dialogs = *windows_.station().env.dialogs;
    // No and Cancel both end here with the file untouched.
    if (dialogs.message(QStringLiteral("Are you sure you want to delete this item?"), Buttons::YesNoCancel) !=
        Answer::Yes)
        return;
    const int row = selectedRow();
    if (row < 0) {
        dialogs.tell(notSelectedText("delete"));
        return;
    }
    try {
        DeleteQuickEntry(windows_.station(), row + 1);
    } catch (const FileError& e) {
        dialogs.tell(QuickEntriesWriteFailureText(e), Icon::Exclamation);
    }
    RefreshQuickEntryList();
}

void frmQCEList::Command1_Click()
{
    windows_.station().env.dialogs->tell(TipText, Icon::Information, TipTitle);
}

// Leaves in two stages, for the button and for Escape alike: the first call takes the band down,
// the next one closes the window.
void frmQCEList::cmdExit_Click()
{
    if (bandRow_ >= 0) {
        placeBand(-1);
        return;
    }
    Unload();
}

// Keys handled here are set to 0, so the caller sees no key left. With a modifier held, Return,
// Escape and the arrows go on to the global handler, as do the arrows while no band is shown.
void frmQCEList::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == vk::Return && Shift == 0) {
        KeyCode = 0;
        cmdInsert_Click();
        return;
    }
    if (KeyCode == vk::Escape && Shift == 0) {
        KeyCode = 0;
        cmdExit_Click();
        return;
    }
    if (bandRow_ >= 0 && Shift == 0 && (KeyCode == vk::Up || KeyCode == vk::Down)) {
        const bool up = KeyCode == vk::Up;
        KeyCode = 0;
        // k and to are record numbers. With the band on row 2, Up gives k = 3 and to = 2: records
        // 2 and 3 are swapped and the band goes to row 1.
        const qint64 k = bandRow_ + 1;
        // At either end of the list the key is used up and the file is left alone.
        if (up ? k <= 1 : k >= QuickEntryTemplateCount)
            return;
        const qint64 to = up ? k - 1 : k + 1;
        // Set before the swap because the refresh inside SwapTwoItems lays the band on bandRow_.
        bandRow_ = int(to - 1);
        SwapTwoItems(std::min(k, to), std::max(k, to));
        // The refresh dropped the selection, so it is made again on the moved template. Scrolling
        // may shift the rows, which is why the band is placed last.
        List1->setCurrentRow(int(to - 1));
        List1->scrollToItem(List1->item(int(to - 1)));
        placeBand(int(to - 1));
        return;
    }
    HandleGlobalKeys(this, KeyCode, Shift);
}

// Looks among the loaded forms for a list of this same window set, so a list belonging to another
// set is not taken over.
frmQCEList& ShowQuickEntryList(CallsheetWindowSet& windows)
{
    frmQCEList* list = nullptr;
    for (Form* form : Form::loadedForms())
        if (auto* l = qobject_cast<frmQCEList*>(form); l && &l->windowSet() == &windows)
            list = l;
    if (!list) {
        list = new frmQCEList(windows);
        // The frame must exist before centring and showing, as the activation below works on the
        // frame and not on the form.
        addSubWindowOf(windows, list, true, frmQCEList::FormWidth, frmQCEList::FormHeight);
        CenterForm(*list, nullptr, 0);
    }
    list->Show();
    windows.main().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
    list->RefreshQuickEntryList();
    list->List1->setFocus();
    return *list;
}

} // namespace wf
