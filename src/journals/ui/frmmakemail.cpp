/*
 * Shows a two-page explanation of how a mailing list is made from archived jobs and starts the
 * making of that list. ShowMakeMail finds or creates the single window inside the given main
 * window, and Form_Load then fills the first page through the same click handler that later turns
 * pages. The caption of the page button is the only record of which page comes next. The list
 * itself is made by MakeMailingList, which gets just the station.
 */
#include "journals/ui/frmmakemail.h"

#include "core/station.h"
#include "core/ui/placement.h"
#include "journals/mailinglist.h"
#include "platform/canvas.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QLabel>
#include <QPalette>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace wf {

namespace {

const QString Caption = QStringLiteral("MakeMailingList");
// These two captions are also the page state: cmdPage_Click reads the button's text to decide what
// to show, so a changed caption must be changed here and not on the button alone.
const QString FirstPage = QStringLiteral("FirstPage");
const QString NextPage = QStringLiteral("NextPage");

const QString PageOneUpper = QStringLiteral(
    "This form allows you to create a MailingList on the basis of jobs recorded in your JobsArchived file.  Since "
    "you may have multiple jobs recorded for the same customer, yet do not want that one customer listed repeatedly "
    "in your MailingList, the first automatic function is to winnow the possibilities to only the most recent of "
    "jobs for a given customer (i.e., if either name, address or telephone number are the same between any two "
    "jobs, we assume it's the same customer and create a MailingList entry only in connection with the most "
    "recent).  For the next automatic function, we sort the resulting list alphabetically, then further winnow it "
    "by checking to see that reasonably complete mailing information is included.  To conclude the process, we "
    "write only acceptable entries to the file you specify, and convert to upper/lower case, etc.");
const QString PageOneLower = QStringLiteral(
    "In result, you should have a list that can be used in any decent wordprocessor for the purpose of creating "
    "whatever kind of mail or mailing labels, etc., you desire.  Also included with each item in the final list is "
    "a reference to the date on which each source job was initiated, which should allow you to specify parameters "
    "(from within your wordprocessor) concerning how old or new of items you wish to include in your actual "
    "mailing.");
const QString PageTwoUpper = QStringLiteral(
    "There are two concerns you must keep in mind.\n\nFirst, if you want an item included in your MailingList, it "
    "MUST have complete address info included at the time the Callsheet is created -- including state and zip "
    "code.  Bear in mind, in this regard, that under the default method Wrenfield inserts only the city name (not "
    "state and zip) -- thus negating an item's potential for inclusion in your MailingList, unless you overcome "
    "the default.  In particular, you can change this default from the SettingsForm (specify 'Include full mailing "
    "address with all StreetName insertions' from the 'local settings' section).  Alternatively, you can use the "
    "RIGHT-CLICK or SHIFT-ENTER option, on a selective basis, when inserting the street name in a Callsheet.");
const QString PageTwoLower = QStringLiteral(
    "Second, be sure that your 'HighVolume' clients are each listed in the QuickEntries form, with abbreviations "
    "indicated.  This assures they are recognized within Wrenfield as 'HighVolume' types, and as such will prevent "
    "(among other things) their inclusion in your mailing list -- which is presumably an inclusion you can do "
    "without.");

// The size is set with setPointSizeF because the form uses fractional sizes, 8.25 for the window
// and 9.75 for the buttons, which an integer point size could not hold.
QFont designFont(double points)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QLabel* explanation(QWidget* parent, const char* name, double top, double height)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps the blank line in PageTwoUpper as written and stops QLabel from guessing
    // that a text is rich text.
    label->setTextFormat(Qt::PlainText);
    label->setEnabled(false);
    // Display only, yet read: drawn in the window's text colour, not the greyed one.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, palette.color(QPalette::Active, QPalette::WindowText));
    label->setPalette(palette);
    // Positions are in twips. The upper label runs from 270 to 2085 and the lower one from 2115 to
    // 3210, which leaves both clear of the buttons at 3375; longer texts need these numbers
    // checked.
    placeTwips(label, 270, top, 8790, height);
    return label;
}

} // namespace

frmMakeMail::frmMakeMail(Station& station, QWidget* parent)
    : Form(parent)
    , station_(station)
{
    setObjectName(QStringLiteral("frmMakeMail"));
    setCaption(Caption);
    setFont(designFont(8.25));
    lblExplain = explanation(this, "lblExplain", 270, 1815);
    lblExplain2 = explanation(this, "lblExplain2", 2115, 1095);
    // The button starts out captioned FirstPage so that the first cmdPage_Click, made by
    // Form_Load, shows page one. Until then both labels are empty.
    cmdPage = button("cmdPage", FirstPage, 2700);
    cmdMakeList = button("cmdMakeList", QStringLiteral("MakeList"), 4020);
    cmdEsc = button("cmdEsc", QStringLiteral("Exit"), 5340);
    on(cmdPage).click = [this] { cmdPage_Click(); };
    on(cmdMakeList).click = [this] { cmdMakeList_Click(); };
    on(cmdEsc).click = [this] { cmdEsc_Click(); };
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

// Only the left edge varies. With a width of 1320, buttons at 2700, 4020 and 5340 touch without
// overlapping, so a wider button would need new left edges in the constructor too.
QPushButton* frmMakeMail::button(const char* name, const QString& caption, int left)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(designFont(9.75));
    b->setAutoDefault(false);
    placeTwips(b, left, 3375, 1320, 465);
    return b;
}

void frmMakeMail::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    cmdPage_Click();
}

void frmMakeMail::Form_KeyDown(int& KeyCode, int Shift)
{
    // The program-wide keys come first. A true result or a KeyCode set to zero means the key is
    // used up, and the window must not act on it as well.
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    // Exit is the window's Escape button.
    if (KeyCode == vk::Escape && Shift == 0) {
        // KeyCode is a reference, so zeroing it tells the caller that the key is spent. This is
        // done before the click, which unloads the window.
        KeyCode = 0;
        cmdEsc_Click();
    }
}

// Turns to the page the caption names, then sets the caption to the other page. FirstPage shows
// page one and leaves NextPage; any other caption shows page two and leaves FirstPage, so repeated
// clicks alternate.
void frmMakeMail::cmdPage_Click()
{
    if (cmdPage->text().compare(FirstPage, Qt::CaseInsensitive) == 0) {
        lblExplain->setText(PageOneUpper);
        lblExplain2->setText(PageOneLower);
        cmdPage->setText(NextPage);
    } else {
        lblExplain->setText(PageTwoUpper);
        lblExplain2->setText(PageTwoLower);
        cmdPage->setText(FirstPage);
    }
}

void frmMakeMail::cmdMakeList_Click()
{
    // A run lets events through; a second click meanwhile starts no second run.
    QPointer<QPushButton> makeList = cmdMakeList;
    makeList->setEnabled(false);
    MakeMailingList(station_);
    // The window may be closed and its button destroyed during the run, so the guarded pointer is
    // tested instead of the member.
    if (makeList)
        makeList->setEnabled(true);
}

void frmMakeMail::cmdEsc_Click()
{
    Unload();
}

frmMakeMail& ShowMakeMail(MainWindow& main, Station& station)
{
    frmMakeMail* window = nullptr;
    // Searches the loaded forms for one not yet unloaded whose top-level window is this main
    // window; a form under another main window is not reused.
    for (Form* form : Form::loadedForms())
        if (auto* found = qobject_cast<frmMakeMail*>(form); found && !found->isUnloaded() && found->window() == &main)
            window = found;
    if (!window) {
        window = new frmMakeMail(station);
        // Fixed size, no maximize or minimize box.
        QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
            window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->setObjectName(QStringLiteral("frmMakeMail_frame"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Unloading the form also disposes of its frame, which would otherwise stay behind empty.
        // deleteLater puts this off until control is back in the event loop, since the signal may
        // come from one of the form's own handlers.
        QObject::connect(window, &Form::unloaded, sub, &QObject::deleteLater);
        window->setFixedSize(twipsToPixels(frmMakeMail::FormWidth), twipsToPixels(frmMakeMail::FormHeight));
        // The content gets its fixed size first, because the frame's minimum size hint is worked
        // out from it.
        sub->setFixedSize(sub->minimumSizeHint());
        // Runs only for a new window, so one that is already open keeps the page it was showing.
        window->Form_Load();
    }
    window->Show();
    // Done for new and reused windows alike: an open form may lie behind others, and its frame has
    // to become the active one before the form takes the focus.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    window->setFocus();
    return *window;
}

} // namespace wf
