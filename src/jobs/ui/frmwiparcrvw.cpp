/*
 * Runs a window in the main window's MDI area that shows one job record, normally from the archive
 * and on request from JobsCurrent, and lets archived jobs be searched, edited, renumbered and
 * printed. ShowArchivedItem and ShowCurrentItem read a record into a buffer (ArchivedJob or
 * CurrentJob), and fillDisplay puts it on screen. Typing changes the screen and sets EditsMade;
 * the text goes to the file when SaveArchiveEdits runs, which has to happen while the old record
 * is still the displayed one. currentMode_ and ShowingRequest decide what may be edited, and
 * loading_ keeps the program's own text changes from counting as typing. Finding works either
 * through a list of index matches or through a backward scan that can be stopped and resumed.
 */
#include "jobs/ui/frmwiparcrvw.h"

#include "startup/hvcabbreviations.h"
#include "shell/ui/textbox.h"
#include "core/asking.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/openforscope.h"
#include "core/passwordgate.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "files/cstmrdbs.h"
#include "customers/cstmrdbsbuild.h"
#include "files/cstmrdbsindex.h"
#include "shell/ui/cstmrdbswindows.h"
#include "jobs/jobexports.h"
#include "jobs/jobsearch.h"
#include "jobs/ui/frmunitinfo.h"
#include "jobs/ui/frmwipreview.h"
#include "jobs/unitdb.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "jobs/jobtextprint.h"
#include "shell/ui/callsheetpages.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/frmsetprinter.h"
#include "jobs/ui/invoiceprinting.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

namespace wf {

namespace {

// The background colour tells the clerk which file the job comes from; setModeColours applies it
// together with the mode flag.
const QColor ArchiveColour(0, 255, 255);
const QColor CurrentColour(255, 255, 255);

const QString BeginSearchCaption = QStringLiteral("Begin Search");
const QString StopSearchCaption = QStringLiteral("Stop Search");
const QString ResumeSearchCaption = QStringLiteral("Resume Search");

// Told when a field cannot be opened at all because no room is left for it; NoSpaceText is told
// when a text already being edited grows too long.
const QString CompactedText = QStringLiteral(
    "Sorry, because this is an already compacted/archived file, you must make space (by deleting elsewhere) before "
    "characters may be added to any field (i.e., total number of characters in record cannot exceed original)");
const QString NoSpaceText = QStringLiteral(
    "Sorry, there is no space to add data in this archived record.  You can change the existing characters if "
    "wanted, or make more space by deleting some, but cannot add to the total quantity.");

// The fixed record bytes besides the 16 texts.
constexpr int ArchiveOverheadBytes = 110;

// The history as its box holds it (line breaks as one character) and as stored.
QString archiveHistoryForBox(const QString& stored)
{
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString archiveHistoryFromBox(const QString& boxText)
{
    // Pairs already in the text are first reduced to single line feeds, so a CR LF does not turn
    // into CR CR LF when the line feeds are expanded.
    return archiveHistoryForBox(boxText).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// One editable field: its limit and how much wider than its display the box is.
struct ArchiveFieldPlace {
    // Object name given to the label that shows the field.
    const char* name;
    // Position and size in twips, as placeTwips takes them; surface_MouseDown compares mouse
    // positions with these same numbers.
    int left, top, width, height;
    // Most characters the field may hold, however much room the record still has.
    int limit;
    int widthExtra;
    // Set for the four telephone fields: their leading blanks are kept on display, while the other
    // fields are trimmed at both ends.
    bool rightTrimOnly;
};
// The order is that of the record's texts 0 to 13 and must match fieldDisplays and the member list
// in buildFieldDisplays, since loading, editing and saving go by index. Text 14 is the more-info
// note and text 15 the history, which have no entry here. surface_MouseDown also relies on entries
// 3, 4, 5, 8 and 11 being the telephone rows and the rows beneath them.
constexpr ArchiveFieldPlace ArchiveFields[14] = {
    {"lblCstmrNm", 0, 50, 6045, 345, 50, 70, false},     {"lblCstmrAddrs", 0, 380, 4605, 345, 38, 70, false},
    {"lblCstmrCty", 0, 710, 4605, 345, 38, 70, false},   {"lblCstmrTel1", 0, 1040, 1545, 345, 12, 20, true},
    {"lblCstmrTel2", 3060, 1040, 1545, 345, 15, 0, true}, {"lblLctnNm", 0, 1520, 6045, 345, 50, 70, false},
    {"lblLctnAddrs", 0, 1850, 4605, 345, 38, 70, false}, {"lblLctnCty", 0, 2180, 4605, 345, 38, 70, false},
    {"lblLctnTel1", 0, 2510, 1545, 345, 16, 50, true},   {"lblLctnTel2", 3060, 2510, 1545, 345, 16, 50, true},
    {"lblAppmnt", 3960, 3210, 2085, 345, 17, 50, false}, {"lblApplTp", 0, 3210, 1995, 345, 16, 50, false},
    {"lblApplMk", 1980, 3210, 1995, 345, 16, 50, false}, {"lblDscrptn", 0, 3930, 6045, 550, 100, 70, false},
};

// The place of a field display among the 14, or -1.
int fieldIndexOf(const std::array<QLabel*, 14>& displays, const QLabel* display)
{
    for (int i = 0; i < 14; ++i)
        if (displays[size_t(i)] == display)
            return i;
    return -1;
}

} // namespace

frmWipArcRvw::frmWipArcRvw(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
{
    setObjectName(QStringLiteral("frmWipArcRvw"));
    setCaption(QStringLiteral("Archive of Completed Jobs"));
    setAutoFillBackground(true);
    buildControls();
    // Comes after buildControls because it recolours the frames, options and labels made there.
    setModeColours(false);
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    // A key the key-down has acted on goes no further: its character reaching the
    // window itself would run the key again.
    formEvents().keyPress = [this](int& KeyAscii) {
        // 27 is the Escape character; Form_KeyDown has already handled that key. The flag is
        // cleared here so that it swallows one character and not the next one typed.
        if (KeyAscii == 27 || keyActedOn_)
            KeyAscii = 0;
        keyActedOn_ = false;
    };
    // Receives clicks that land between the fields, where a right click can still dial a telephone
    // number.
    on(this).mouseDown = [this](int Button, int, double X, double Y) { surface_MouseDown(Button, X, Y); };

    // Loading counts the archive once.
    {
        OpenForScope open(station_.catalogue, wipfile::WipFileArc,
                          [this] { station_.catalogue.OpenJobsCurrentAuxiliaryFiles(); },
                          [this] { station_.catalogue.CloseJobsCurrentAuxiliaryFiles(); });
        // Archive records are numbered from 1, so this count is also the number of the last
        // record; the last page, the start of a new scan and the Page Down limit all depend on it.
        ArchiveCount = ArchivedJobCount(station_.catalogue);
    }
    // Makes the first Form_Activate load the last archived job. Showing any record clears it, so a
    // record asked for earlier is not replaced.
    FirstShowPending = true;
    // Paging and finding mean nothing in an empty archive.
    const bool any = ArchiveCount > 0;
    // Disabling the frame also switches off the letter keys in Form_KeyDown, apart from M and P.
    Frame2->setEnabled(any);
    cmdPgUp->setEnabled(any);
    cmdPgDn->setEnabled(any);
}

frmWipArcRvw::~frmWipArcRvw() = default;

std::array<QLabel*, 14> frmWipArcRvw::fieldDisplays() const
{
    // Same order as ArchiveFields; position i here is text i of the record.
    return {lblCstmrNm, lblCstmrAddrs, lblCstmrCty, lblCstmrTel1, lblCstmrTel2, lblLctnNm,  lblLctnAddrs,
            lblLctnCty, lblLctnTel1,   lblLctnTel2, lblAppmnt,    lblApplTp,    lblApplMk, lblDscrptn};
}

// ---- Building -------------------------------------------------------------------------

void frmWipArcRvw::buildControls()
{
    buildFieldDisplays();
    buildSideControls();
    const auto heading = [this](const char* name, const char* text, int left, int top, int width, int height) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        placeTwips(l, left, top, width, height);
        // Lowered so that a heading does not cover a field, and transparent to the mouse so that
        // clicks go through to the form. The headings at top 2960 lie inside the band from 2855 to
        // 3210 where surface_MouseDown dials the location's telephones.
        l->lower();
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    };
    heading("Label1", " Customer Name, Address and Phone numbers", 4650, 380, 1400, 700);
    heading("Label2", "Location Name, Address and Phone numbers", 4650, 1850, 1400, 700);
    heading("Label3", "Item(s) Type", 0, 2960, 1995, 240);
    heading("Label4", "Item(s) Make", 1980, 2960, 1995, 240);
    heading("Label6", "Date and Time", 3960, 2960, 2085, 240);
    heading("Label5", "Problem to be solved, and/or Description of Customer's Request", 0, 3640, 6045, 270);
}

void frmWipArcRvw::buildFieldDisplays()
{
    const QFont fixed(mapFontFamily(QStringLiteral("Fixedsys")), 9);
    // Addresses of the member pointers, in the order of ArchiveFields, so that the loop can store
    // each new label in its own member.
    QLabel** members[14] = {&lblCstmrNm, &lblCstmrAddrs, &lblCstmrCty, &lblCstmrTel1, &lblCstmrTel2,
                            &lblLctnNm,  &lblLctnAddrs,  &lblLctnCty,  &lblLctnTel1,  &lblLctnTel2,
                            &lblAppmnt,  &lblApplTp,     &lblApplMk,   &lblDscrptn};
    for (int i = 0; i < 14; ++i) {
        const ArchiveFieldPlace& place = ArchiveFields[i];
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(place.name));
        l->setFont(fixed);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        // Index 13 is the description, the one field tall enough for more than one line.
        l->setWordWrap(i == 13);
        placeTwips(l, place.left, place.top, place.width, place.height);
        *members[i] = l;
    }
    // A double click or the right button (2) dials the number shown, and the left button (1) opens
    // the field for editing. The second customer telephone is left out of the left-button case
    // because its click handler below opens it.
    for (QLabel* tel : {lblCstmrTel1, lblCstmrTel2, lblLctnTel1, lblLctnTel2}) {
        on(tel).dblClick = [this, tel] { telephone_Dial(tel); };
        on(tel).mouseDown = [this, tel](int Button, int, double, double) {
            if (Button == 2)
                telephone_Dial(tel);
            else if (Button == 1 && tel != lblCstmrTel2)
                field_Open(tel);
        };
    }
    // Customer telephone 2 opens on a left click.
    on(lblCstmrTel2).click = [this] { field_Open(lblCstmrTel2); };
    // The left button edits the make like any other field; another button shows the unit
    // information for the job.
    on(lblApplMk).mouseDown = [this](int Button, int, double, double) {
        if (Button == 1)
            field_Open(lblApplMk);
        else
            make_MouseDown(Button);
    };
    // The nine fields without a right-button action of their own open on a plain click.
    for (QLabel* field :
         {lblCstmrNm, lblCstmrAddrs, lblCstmrCty, lblLctnNm, lblLctnAddrs, lblLctnCty, lblAppmnt, lblApplTp,
          lblDscrptn})
        on(field).click = [this, field] { field_Open(field); };

    // Drawn directly under the type and make fields (3210 + 345 = 3555). lookUpUnitAfterWait shows
    // it when a unit is on file for the job, and make_MouseDown reads its visibility to know
    // whether UisNmbr applies.
    LnUIS = new QFrame(this);
    LnUIS->setObjectName(QStringLiteral("LnUIS"));
    LnUIS->setFrameShape(QFrame::HLine);
    LnUIS->setLineWidth(3);
    placeTwips(LnUIS, 0, 3555, 3950, 45);
    LnUIS->hide();

    // One edit box serves all fourteen fields: OpenFieldEditor moves it over the chosen label and
    // txtEdit_Change copies the typing back to that label.
    txtEdit = new TextBox(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFont(fixed);
    txtEdit->setMultiLine(true);
    txtEdit->hide();
    on(txtEdit).change = [this] { txtEdit_Change(); };

    txtHistory = new TextBox(this);
    txtHistory->setObjectName(QStringLiteral("txtHistory"));
    txtHistory->setMultiLine(true);
    txtHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(txtHistory, 7695, 0, 6270, 5850);
    on(txtHistory).change = [this] { txtHistory_Change(); };
}

void frmWipArcRvw::buildSideControls()
{
    Frame2 = new QGroupBox(QStringLiteral("Display Basis"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setAutoFillBackground(true);
    placeTwips(Frame2, 6150, 180, 1455, 2490);
    // The position in this table decides the behaviour: the first six are find options and those
    // from index 6 on are page options.
    const struct {
        QRadioButton** member;
        const char* name;
        const char* caption;
    } options[9] = {
        {&optFndNm, "optFndNm", "find &Name"},         {&optFndAddrs, "optFndAddrs", "find &Address"},
        {&optFndTel, "optFndTel", "find &Telephn"},    {&optFndPO, "optFndPO", "P.&O. # Srch"},
        {&optFindStreet, "optFindStreet", "&Street Srch"}, {&optFindInvcNmbr, "optFindInvcNmbr", "&Invc # Srch"},
        {&optFrstPg, "optFrstPg", "&First page"},      {&optMidPg, "optMidPg", "Mi&ddle page"},
        {&optLstPg, "optLstPg", "&Last page"},
    };
    for (int i = 0; i < 9; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(options[i].caption), Frame2);
        option->setObjectName(QString::fromLatin1(options[i].name));
        // Qt does not let the checked button of an auto-exclusive group be unchecked by code. The
        // handlers here must be able to clear every option, so they keep the choice exclusive
        // themselves.
        option->setAutoExclusive(false);
        option->setAutoFillBackground(true);
        placeTwips(option, 60, 240 + i * 245, 1335, 240);
        *options[i].member = option;
        const bool page = i >= 6;
        connect(option, &QRadioButton::clicked, this, [this, option, page] {
            if (page)
                pageOption_Click(option);
            else
                findOption_Click(option);
        });
    }

    Frame3 = new QGroupBox(QStringLiteral("Originated:"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setAutoFillBackground(true);
    placeTwips(Frame3, 6150, 2790, 1455, 945);
    lblOrgnDsk = new QLabel(Frame3);
    lblOrgnDsk->setObjectName(QStringLiteral("lblOrgnDsk"));
    lblOrgnDsk->setAutoFillBackground(true);
    placeTwips(lblOrgnDsk, 60, 270, 1335, 255);
    lblOrgnDt = new QLabel(Frame3);
    lblOrgnDt->setObjectName(QStringLiteral("lblOrgnDt"));
    lblOrgnDt->setAutoFillBackground(true);
    placeTwips(lblOrgnDt, 60, 560, 1335, 255);
    // A right click on this frame starts the change of an archived job's invoice number.
    on(Frame3).mouseUp = [this](int Button, int, double, double) { Frame3_MouseUp(Button); };

    Frame4 = new QGroupBox(QStringLiteral("More info?"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setAutoFillBackground(true);
    placeTwips(Frame4, 6150, 3830, 1455, 660);
    cmdMoreInfo = new QPushButton(QStringLiteral("Empty"), Frame4);
    cmdMoreInfo->setObjectName(QStringLiteral("cmdMoreInfo"));
    placeTwips(cmdMoreInfo, 120, 270, 1215, 300);
    connect(cmdMoreInfo, &QPushButton::clicked, this, [this] { cmdMoreInfo_Click(); });

    const auto button = [this](QPushButton*& member, const char* name, const char* caption, int left, int top,
                               int width, int height) {
        member = new QPushButton(QString::fromLatin1(caption), this);
        member->setObjectName(QString::fromLatin1(name));
        placeTwips(member, left, top, width, height);
    };
    button(cmdPrint, "cmdPrint", "&Print", 6165, 4680, 1410, 375);
    button(cmdMakeIndex, "cmdMakeIndex", "Make New Index", 6165, 5055, 1410, 330);
    button(cmdExit, "cmdExit", "Exit", 6165, 5385, 1410, 330);
    button(cmdPgUp, "cmdPgUp", "Page Up", 360, 4860, 1185, 330);
    button(cmdPgDn, "cmdPgDn", "Page Down", 360, 5190, 1185, 330);
    button(cmdSrch, "cmdSrch", "Begin Search", 2340, 5175, 1995, 375);
    // Hidden until there is a use for them: the page buttons appear with an archived record that
    // has a neighbour, the search button with an acceptable target.
    cmdPgUp->hide();
    cmdPgDn->hide();
    cmdSrch->hide();
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdPgUp, &QPushButton::clicked, this, [this] { cmdPgUp_Click(); });
    connect(cmdPgDn, &QPushButton::clicked, this, [this] { cmdPgDn_Click(); });
    connect(cmdSrch, &QPushButton::clicked, this, [this] { cmdSrch_Click(); });
    connect(cmdMakeIndex, &QPushButton::clicked, this, [this] { cmdMakeIndex_Click(); });

    txtEnter = new QLineEdit(this);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    placeTwips(txtEnter, 2340, 4815, 1995, 360);
    txtEnter->hide();
    connect(txtEnter, &QLineEdit::textChanged, this, [this] { txtEnter_Change(); });
    // Return starts, stops or resumes the search, just as the button would in its present state.
    // The key press handler below drops the character 13 that follows.
    on(txtEnter).keyDown = [this](int& KeyCode, int) {
        if (KeyCode != vk::Return)
            return;
        KeyCode = 0;
        if (cmdSrch->isVisible())
            cmdSrch_Click();
    };
    on(txtEnter).keyPress = [](int& KeyAscii) {
        if (KeyAscii == 13)
            KeyAscii = 0;
    };
    // Stands at the same place as cmdSrch, so one of the two is hidden when the other shows;
    // txtEnter_Change does the swapping.
    lblInstrct = new QLabel(QStringLiteral("Enter the Number you are seeking"), this);
    lblInstrct->setObjectName(QStringLiteral("lblInstrct"));
    lblInstrct->setWordWrap(true);
    // Three lines: the longest instruction wraps once more in the fonts used here.
    placeTwips(lblInstrct, 2340, 5175, 1995, 810);
    lblInstrct->hide();
}

void frmWipArcRvw::setModeColours(bool current)
{
    // The flag is set here along with the colours, so a call to this method really changes the
    // mode: saving, field editing and renumbering are refused once it is true.
    currentMode_ = current;
    const QColor colour = current ? CurrentColour : ArchiveColour;
    for (QWidget* widget : std::initializer_list<QWidget*>{this, txtHistory, Frame2, Frame3, Frame4, optFndNm,
                                                           optFndAddrs, optFndTel, optFndPO, optFindStreet,
                                                           optFindInvcNmbr, optFrstPg, optMidPg, optLstPg,
                                                           lblOrgnDsk, lblOrgnDt}) {
        QPalette p = widget->palette();
        // Labels, frames and the form paint their background with the Window role and the text box
        // with Base, so both are set.
        p.setColor(QPalette::Window, colour);
        p.setColor(QPalette::Base, colour);
        widget->setPalette(p);
    }
}

// ---- Opening and placing ----------------------------------------------------------------

void frmWipArcRvw::ShowForKey()
{
    // The two ways of opening use different heights, and the history box is resized to follow the
    // form: 360 twips less here, 330 less in request mode.
    setHeightTwips(KeyHeight);
    txtHistory->resize(txtHistory->width(), twipsToPixels(KeyHeight - 360));
    CenterForm(*this, static_cast<const Form*>(nullptr), 0);
    if (CallsheetPages* pages = main_.callsheetPages())
        pages->setActiveCallsheetShowsItem(false);
    // Must be false before Show, because Form_Activate returns early in request mode and would
    // load no record.
    ShowingRequest = false;
    // Remembered before showing, so that the comparison at the end tells whether Show or the
    // activation has already run Form_Activate. It then runs once and the empty-archive message is
    // not told twice.
    const int activations = activations_;
    Show();
    activateWindow();
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        main_.mdiArea()->setActiveSubWindow(sub);
    // A window that was active already is not activated again by the MDI area.
    if (activations == activations_)
        Form_Activate();
}

void frmWipArcRvw::ShowRequestedItem(Form* caller, const QString& WhichFile, qint32 record, bool WhetherToTakeFocus)
{
    // Set before the form is shown, so that an activation does not load the last archived job over
    // the record requested here.
    ShowingRequest = true;
    setHeightTwips(RequestHeight);
    txtHistory->resize(txtHistory->width(), twipsToPixels(RequestHeight - 330));
    const QString name = caller ? caller->objectName() : QString();
    // The caller decides the place: below the top part of a technician's report, centred for the
    // map, claims and parts request forms, near the top for the review form, and otherwise beside
    // the active call sheet. An unknown caller without call sheet pages leaves the position as it
    // was.
    if (name == QLatin1String("frmTechReport")) {
        setTop(caller->Top() + 5140);
        setLeft((DesignWidth - Width()) / 2);
    } else if (name == QLatin1String("frmMap") || name == QLatin1String("frmPrintClaims")
               || name == QLatin1String("frmPrtsRqst")) {
        CenterForm(*this, static_cast<const Form*>(nullptr), 0);
    } else if (name == QLatin1String("frmWipReview")) {
        setTop(-100);
        setLeft((DesignWidth - Width()) / 2);
    } else if (const CallsheetPages* pages = main_.callsheetPages()) {
        const int active = pages->activeCallsheetNumber();
        const Form* one = pages->callsheetWindow(1);
        // With sheet 1 or 3 active the form starts at the bottom edge of sheet 1; with 2 or 4 it
        // ends at the top edge of sheet 2, hence the subtraction of its own height. Sheets 1 and 2
        // give it the left edge of sheet 1 less 25, sheets 3 and 4 their own left edge.
        if (active >= 1 && active <= 4 && one) {
            if (active == 1 || active == 3)
                setTop(one->Top() + one->Height());
            else if (const Form* two = pages->callsheetWindow(2))
                setTop(two->Top() - RequestHeight);
            if (active <= 2)
                setLeft(one->Left() - 25);
            else if (const Form* own = pages->callsheetWindow(active))
                setLeft(own->Left());
        }
    }
    if (WhetherToTakeFocus) {
        Show();
        activateWindow();
        setFocus();
    } else {
        // The caller wants to keep the focus. The form is disabled while it is being shown so that
        // it cannot take the focus, then the former MDI window and the former focus widget are put
        // back.
        QWidget* keep = QApplication::focusWidget();
        QMdiSubWindow* keptSub = main_.mdiArea()->activeSubWindow();
        setEnabled(false);
        if (!isVisible())
            Show();
        setEnabled(true);
        if (keptSub)
            main_.mdiArea()->setActiveSubWindow(keptSub);
        if (keep)
            keep->setFocus();
    }
    // "A" in either case means the archive; anything else means the JobsCurrent file.
    if (WhichFile.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
        ShowArchivedItem(record);
    else
        ShowCurrentItem(record);
}

void frmWipArcRvw::Form_Activate()
{
    // Counted before the early returns, because ShowForKey wants to know that an activation
    // happened, not what it did.
    ++activations_;
    if (ShowingRequest || IsFormShowing(QStringLiteral("frmDialer")))
        return;
    if (ArchiveCount == 0) {
        station_.env.dialogs->tell(QStringLiteral(
            "There are no items in the JobsArchived file yet, so while you can see the form, there are no actual "
            "items to view."));
        return;
    }
    // Coming back to an archived job that is already on screen changes nothing, so its edits and
    // place stay. The last archived job is loaded on the first showing or when a current job was
    // left on display.
    if (currentMode_ || FirstShowPending)
        ShowArchivedItem(qint32(ArchiveCount));
}

// ---- Showing one job ---------------------------------------------------------------------

void frmWipArcRvw::fillDisplay(qint32 invoice, double originDate, const QString& desk,
                               const std::array<QString, 16>& texts)
{
    // Callers set loading_ around this call; otherwise filling the history box would be taken for
    // typing by txtHistory_Change.
    const auto displays = fieldDisplays();
    for (int i = 0; i < 14; ++i) {
        const QString& text = texts[size_t(i)];
        displays[size_t(i)]->setText(ArchiveFields[i].rightTrimOnly ? RTrimBlanks(text) : TrimBlanks(text));
    }
    // The note itself is not shown on the form, so the button caption tells whether there is one.
    strMoreInfo = TrimBlanks(texts[14]);
    cmdMoreInfo->setText(strMoreInfo.isEmpty() ? QStringLiteral("Empty") : QStringLiteral("Yes"));
    txtHistory->setText(archiveHistoryForBox(TrimBlanks(texts[15])));
    lblOrgnDsk->setText(desk + QLatin1Char(' ') + FormatDate(originDate, QStringLiteral("h:nn am/pm")));
    lblOrgnDt->setText(FormatDate(originDate, QStringLiteral("ddd m/d/yy")));
    // Names the job on screen. SaveArchiveEdits compares it with the buffer, and the save passes
    // it on so that a record holding another job can be told apart.
    DspldInvNmbr = invoice;
}

void frmWipArcRvw::lookUpUnitAfterWait(bool current)
{
    // The unit lookup is put off briefly after a record is shown. If the display has moved to
    // another job or to the other file by the end of the wait, the lookup is dropped, as its
    // result would belong to a job no longer on screen.
    station_.wait.WaitTicks(2);
    const qint32 buffered = current ? CurrentJob.InvoiceNumber : ArchivedJob.InvoiceNumber;
    if (buffered != DspldInvNmbr || (current != currentMode_))
        return;
    // Zero means that no unit was found, and the line then stays hidden.
    UisNmbr = UnitInfoDatabase(station_).FindUnitForJob(DspldInvNmbr, false);
    LnUIS->setVisible(UisNmbr != 0);
}

void frmWipArcRvw::ShowArchivedItem(qint32 n)
{
    FirstShowPending = false;
    // Saving comes first, while RcrdDspld, ArchivedJob and the labels still belong to the edited
    // record; after the read below they would no longer match.
    if (EditsMade)
        SaveArchiveEdits();
    LnUIS->hide();
    if (currentMode_)
        setModeColours(false);
    std::optional<ArchivedJobRecord> job;
    {
        OpenForScope open(station_.catalogue, wipfile::WipFileArc,
                          [this] { station_.catalogue.OpenJobsCurrentAuxiliaryFiles(); },
                          [this] { station_.catalogue.CloseJobsCurrentAuxiliaryFiles(); });
        job = ReadArchivedJobRecord(station_, n);
        // The size of the record in the file, read while the archive is open. LngthAvlbl measures
        // edits against it, since an archived record is rewritten in its own place.
        if (job)
            RcrdRoom = ArchiveRecordRoom(station_.catalogue, n);
    }
    // Without a record the texts on screen, ArchivedJob and RcrdDspld stay as they were.
    if (!job || n == 0)
        return;
    ArchivedJob = *job;
    std::array<QString, 16> texts;
    for (int i = 0; i < 16; ++i)
        texts[size_t(i)] = job->text(i);
    // Two guards are up while the display is filled: loading_ for this form's own change handlers
    // and the call sheets' loading flag, which txtHistory_Change also tests.
    loading_ = true;
    CallsheetPages* pages = main_.callsheetPages();
    if (pages)
        pages->setCallsheetsLoading(true);
    setCaption(QStringLiteral("Job/Invoice # ") + FormatInvoiceNumber(job->InvoiceNumber)
               + QStringLiteral(", Archived Item # ") + QString::number(n) + QStringLiteral(" out of ")
               + QString::number(ArchiveCount));
    fillDisplay(job->InvoiceNumber, job->OriginDate, job->Desk, texts);
    // Page Up disappears on the first record and Page Down on the last: of 50 archived jobs,
    // number 1 offers just Page Down and number 50 just Page Up.
    cmdPgUp->setVisible(n > 1);
    cmdPgDn->setVisible(n < ArchiveCount);
    RcrdDspld = n;
    if (pages)
        pages->setCallsheetsLoading(false);
    loading_ = false;
    // Cleared after the filling, so the record starts out unedited. The unit lookup is last
    // because it waits, and by then the display is complete.
    EditsMade = false;
    lookUpUnitAfterWait(false);
}

void frmWipArcRvw::ShowCurrentItem(qint32 n)
{
    FirstShowPending = false;
    // Must come before setModeColours(true): SaveArchiveEdits refuses to write once the form is in
    // current mode.
    if (EditsMade)
        SaveArchiveEdits();
    LnUIS->hide();
    loading_ = true;
    setModeColours(true);
    JobRecord job;
    bool found = false;
    {
        JobsCurrentReadOpen open(station_.catalogue);
        // Record numbers run from 1 to the count. A number outside that range is not read, and the
        // method ends with a beep.
        if (n >= 1 && n <= JobRecordCount(station_.catalogue)) {
            job = ReadJobRecord(station_.catalogue, n);
            found = true;
        }
    }
    if (!found) {
        loading_ = false;
        Sound::Beep();
        return;
    }
    CurrentJob = job;
    std::array<QString, 16> texts;
    for (int i = 0; i < 16; ++i)
        texts[size_t(i)] = jobTextOf(job, i);
    setCaption(QStringLiteral("Job/Invoice # ") + FormatInvoiceNumber(job.InvoiceNumber)
               + QStringLiteral(", from the JobsCurrent file"));
    fillDisplay(job.InvoiceNumber, job.OriginDate, job.Desk, texts);
    // Paging goes through the archive, so a current job has no page buttons.
    cmdPgUp->hide();
    cmdPgDn->hide();
    RcrdDspld = n;
    loading_ = false;
    EditsMade = false;
    lookUpUnitAfterWait(true);
}

// ---- Paging --------------------------------------------------------------------------

void frmWipArcRvw::savePending()
{
    if (EditsMade)
        SaveArchiveEdits();
}

void frmWipArcRvw::showPage(qint32 n)
{
    // Guards the page options and buttons against an empty archive, where there is no record 1 to
    // show.
    if (ArchiveCount == 0) {
        Sound::Beep();
        return;
    }
    ShowArchivedItem(n);
}

bool frmWipArcRvw::scanOptionChosen() const
{
    // The options that read through the archive itself. Name, address and telephone use an index
    // and a finished list of matches, so Exit treats the two groups differently.
    return optFndPO->isChecked() || optFindStreet->isChecked() || optFindInvcNmbr->isChecked();
}

void frmWipArcRvw::cmdPgDn_Click()
{
    savePending();
    // In an index find the buttons walk through the matches instead of the archive. MatchPos
    // counts from 1, so the entry is at MatchPos - 1: on match 3 of 5 this moves to 4 and shows
    // MatchList.at(3), and on match 5 it beeps. With no matches both numbers are 0 and it beeps as
    // well.
    if (optFndNm->isChecked() || optFndAddrs->isChecked() || optFndTel->isChecked()) {
        if (MatchPos >= MatchList.size()) {
            Sound::Beep();
            return;
        }
        ++MatchPos;
        ShowArchivedItem(MatchList.at(MatchPos - 1));
        return;
    }
    if (RcrdDspld >= ArchiveCount) {
        Sound::Beep();
        return;
    }
    showPage(RcrdDspld + 1);
}

void frmWipArcRvw::cmdPgUp_Click()
{
    savePending();
    if (optFndNm->isChecked() || optFndAddrs->isChecked() || optFndTel->isChecked()) {
        // The first match is position 1; position 0 means an empty list, and both end in a beep.
        if (MatchPos <= 1) {
            Sound::Beep();
            return;
        }
        --MatchPos;
        ShowArchivedItem(MatchList.at(MatchPos - 1));
        return;
    }
    if (RcrdDspld <= 1) {
        Sound::Beep();
        return;
    }
    showPage(RcrdDspld - 1);
}

void frmWipArcRvw::clearFindOptions(std::initializer_list<QRadioButton*> options)
{
    for (QRadioButton* option : options)
        option->setChecked(false);
}

QRadioButton* frmWipArcRvw::chosenOption() const
{
    // Page options are left out, so a null result means that no find is in progress.
    for (QRadioButton* option : {optFndNm, optFndAddrs, optFndTel, optFndPO, optFindStreet, optFindInvcNmbr})
        if (option->isChecked())
            return option;
    return nullptr;
}

void frmWipArcRvw::pageOption_Click(QRadioButton* option)
{
    // Does by hand what an exclusive group would do. Clearing the find options also makes Page Up
    // and Page Down go by record number again.
    for (QRadioButton* other : {optFndNm, optFndAddrs, optFndTel, optFndPO, optFindStreet, optFindInvcNmbr,
                                optFrstPg, optMidPg, optLstPg})
        other->setChecked(other == option);
    // The middle page is half the count rounded down, so 9 records give record 4.
    if (option == optFrstPg)
        showPage(1);
    else if (option == optLstPg)
        showPage(qint32(ArchiveCount));
    else
        // With one record the middle page is that record.
        showPage(qint32(std::max<qint64>(1, ArchiveCount / 2)));
}

// ---- Finding ---------------------------------------------------------------------------

void frmWipArcRvw::findOption_Click(QRadioButton* option)
{
    // The click has already checked the option, so refusing it while the password prompt is up
    // means unchecking it again.
    if (option == optFindStreet && IsFormShowing(PasswordPromptName)) {
        option->setChecked(false);
        return;
    }
    for (QRadioButton* other : {optFndNm, optFndAddrs, optFndTel, optFndPO, optFindStreet, optFindInvcNmbr,
                                optFrstPg, optMidPg, optLstPg})
        other->setChecked(other == option);
    // Done before the entry box appears, so edits to the present record are settled before a
    // search replaces it.
    savePending();
    QString instruction;
    if (option == optFndNm)
        instruction = QStringLiteral("Enter as much of the name as desired (asterisks are universals).");
    else if (option == optFndAddrs)
        instruction = QStringLiteral("Enter as much of the address as desired (asterisks are universals).");
    else if (option == optFndTel)
        instruction = QStringLiteral("Enter as much of the telephone number as desired (asterisks are universals).");
    else if (option == optFndPO)
        instruction = QStringLiteral("Enter as much of the P.O. number as desired (asterisks are universals).");
    else if (option == optFindStreet)
        instruction = QStringLiteral("Enter as much of the target StreetName as wanted (asterisks are universals).");
    else
        instruction = QStringLiteral("Enter the target Number (if search is too slow, consider other options).");
    lblInstrct->setText(instruction);
    lblInstrct->show();
    txtEnter->clear();
    // Called directly because clearing a box that is already empty raises no change signal, and
    // the search button could otherwise remain from the previous find.
    txtEnter_Change();
    txtEnter->show();
    txtEnter->setFocus();
}

void frmWipArcRvw::txtEnter_Change()
{
    QRadioButton* option = chosenOption();
    if (!option)
        return;
    // An invoice search needs a complete number, the other finds at least three characters,
    // asterisks included: "ab" keeps the instruction on screen, "abc" replaces it with the search
    // button.
    const bool acceptable =
        option == optFindInvcNmbr ? IsInvoiceNumber(txtEnter->text()) : txtEnter->text().size() >= 3;
    lblInstrct->setVisible(!acceptable);
    if (acceptable) {
        // Setting the caption does more than label the button. A changed target turns Resume back
        // into Begin, so the search starts afresh, and it ends a running scan, which goes on only
        // while the caption reads Stop Search.
        cmdSrch->setText(BeginSearchCaption);
        cmdSrch->show();
    } else {
        cmdSrch->hide();
    }
}

void frmWipArcRvw::cmdSrch_Click()
{
    if (optFndNm->isChecked() || optFndAddrs->isChecked() || optFndTel->isChecked()) {
        const int index = optFndNm->isChecked()      ? cstmrdbs::CmbNmNdx
                          : optFndAddrs->isChecked() ? cstmrdbs::CmbAdNdx
                                                     : cstmrdbs::CmbTlNdx;
        ListIndexMatches(index, txtEnter->text());
        return;
    }
    QRadioButton* option = chosenOption();
    if (!option)
        return;
    const ArchiveScanKind kind = option == optFndPO         ? ArchiveScanKind::PoNumber
                                 : option == optFindStreet ? ArchiveScanKind::Street
                                                           : ArchiveScanKind::Invoice;
    // The caption is the state of the search: Begin starts at the newest end of the archive,
    // Resume goes on below the last record reached, and Stop means that a scan is running further
    // up the call stack.
    const QString caption = cmdSrch->text();
    if (caption.compare(BeginSearchCaption, Qt::CaseInsensitive) == 0
        || caption.compare(ResumeSearchCaption, Qt::CaseInsensitive) == 0) {
        const bool begin = caption.compare(BeginSearchCaption, Qt::CaseInsensitive) == 0;
        cmdSrch->setText(StopSearchCaption);
        cmdSrch->setFocus();
        // A start of 0 tells SearchArchive to resume. The call returns after the scan has ended,
        // while other clicks have been handled in between.
        SearchArchive(kind, txtEnter->text(), begin ? qint32(ArchiveCount) : 0);
        return;
    }
    // A scan is running: it sees the caption and ends.
    cmdSrch->setText(BeginSearchCaption);
    cmdSrch->hide();
    txtEnter->hide();
    option->setChecked(false);
}

void frmWipArcRvw::ListIndexMatches(int indexFile, const QString& text)
{
    // The last entry of the list is shown first and MatchPos is set to it, so Page Up leads to the
    // other matches. With an empty list the record on display stays.
    MatchList = ListArchivedIndexMatches(station_.catalogue, indexFile, text);
    if (!MatchList.isEmpty())
        ShowArchivedItem(MatchList.last());
    MatchPos = int(MatchList.size());
    cmdSrch->hide();
    lblInstrct->setText(QStringLiteral("There are ") + QString::number(MatchList.size())
                        + QStringLiteral(" items matching your search target."));
    lblInstrct->show();
}

void frmWipArcRvw::SearchArchive(ArchiveScanKind kind, const QString& target, qint32 start)
{
    // A reference to the member for this kind of scan, so that each kind remembers its own place
    // and resuming one is not disturbed by another.
    qint32& kept = kind == ArchiveScanKind::Invoice    ? invSrchRcrd_
                   : kind == ArchiveScanKind::PoNumber ? poSrchRcrd_
                                                       : strtSrchRcrd_;
    // Remembers whether the present search has already found something, for the wording of the
    // closing message. Invoice searches have no such mark, so the pointer is null and must not be
    // used for them.
    QString* moreMark = kind == ArchiveScanKind::PoNumber ? &poMoreMark_
                        : kind == ArchiveScanKind::Street ? &streetMoreMark_
                                                          : nullptr;
    qint32 from = start;
    if (start != 0) {
        if (moreMark)
            moreMark->clear();
    } else {
        // Resumes just below the last record reached: after a hit at 120 the scan goes on from
        // 119.
        from = kept - 1;
    }
    ArchiveScanResult result;
    {
        OpenForScope open(station_.catalogue, wipfile::WipFileArc,
                          [this] { station_.catalogue.OpenJobsCurrentAuxiliaryFiles(); },
                          [this] { station_.catalogue.CloseJobsCurrentAuxiliaryFiles(); });
        setCaption(QStringLiteral(". . . Searching . . ."));
        scanning_ = true;
        // The scan lets waiting events run, and one of them may close and delete the form. This
        // pointer then becomes null, and the callback ends the scan without touching a member.
        QPointer<frmWipArcRvw> self(this);
        result = ScanArchiveBackwards(station_, kind, target, from, [this, self](qint32 n, double previousDate) {
            // Lets clicks and typing through during the scan; without it the Stop button could not
            // respond.
            QApplication::processEvents();
            if (!self)
                return false;
            // The progress date is renewed at record numbers divisible by 100, not for each
            // record.
            if (n % 100 == 0)
                setCaption(QStringLiteral(". . . searched back to ") + FormatDate(previousDate, QStringLiteral("m/d/yy"))
                           + QStringLiteral(" . . ."));
            // Stop, a changed target and the closing of the window end the scan in the same way,
            // by giving the button another caption.
            return cmdSrch->text() == StopSearchCaption;
        });
        if (!self)
            return;
        scanning_ = false;
    }
    // Both a hit and a stopped scan leave the record from which a resume goes on downwards.
    kept = result.record != 0 ? result.record : result.lastExamined;
    // Whoever stopped the scan has already set the button and boxes, so no message follows.
    if (result.stopped)
        return;
    if (result.record != 0) {
        if (moreMark)
            *moreMark = QStringLiteral("more ");
        ShowArchivedItem(result.record);
        // An invoice search is over with its hit; for P.O. numbers and streets there may be older
        // matches, so the button offers to resume.
        if (kind == ArchiveScanKind::Invoice)
            cmdSrch->hide();
        else
            cmdSrch->setText(ResumeSearchCaption);
    } else {
        kept = 0;
    }
    // A value of 1 or less means that nothing is left below. A street hit at record 5 ends
    // quietly; one at record 1 is shown and followed by "Sorry, no more items found"; a first
    // search without a hit says "Sorry, no items found".
    const qint32 ended = result.record != 0 ? result.record : 0;
    if (kind == ArchiveScanKind::Invoice) {
        // A hit has hidden the button above, so its still being visible means that the number was
        // not found.
        if (ended <= 1 && cmdSrch->isVisible()) {
            station_.env.dialogs->tell(QStringLiteral("Sorry, that item cannot be found"));
            cmdSrch->hide();
        }
    } else if (ended <= 1) {
        station_.env.dialogs->tell(QStringLiteral("Sorry, no ") + *moreMark + QStringLiteral("items found"));
        cmdSrch->hide();
    }
}

void frmWipArcRvw::cmdMakeIndex_Click()
{
    // The wait pointer stands from the question's Yes until the files are made; the
    // copy to the other stations and its report come after, under the normal pointer
    // and with the focus back here.
    QPointer<frmWipArcRvw> self(this);
    // Tells whether the wait cursor is set. Qt stacks override cursors, so each one set must be
    // restored exactly once; both the built step and the guard below test this flag first.
    bool waiting = false;
    MakeIndexSteps steps;
    steps.building = [&waiting] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waiting = true;
    };
    steps.built = [this, self, &waiting] {
        if (waiting)
            QApplication::restoreOverrideCursor();
        waiting = false;
        if (!self || !isVisible())
            return;
        if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            main_.mdiArea()->setActiveSubWindow(sub);
        activateWindow();
        setFocus();
    };
    // Restores the pointer if the index making ends after the building step without reaching the
    // built step, for example through an exception.
    struct Restore {
        bool& waiting;
        ~Restore()
        {
            if (waiting)
                QApplication::restoreOverrideCursor();
        }
    } restore{waiting};
    MakeNewCstmrDbaseIndex(station_, MainWindowCopyLinks(main_, station_), {}, steps);
}

// ---- More info, printing, dialling, the unit and the problem customer -------------------

void frmWipArcRvw::cmdMoreInfo_Click()
{
    if (RcrdDspld == 0)
        return;
    const QString description =
        (currentMode_ ? QStringLiteral("Current Job # ") : QStringLiteral("Archived Job # "))
        + QString::number(DspldInvNmbr);
    if (ShowingRequest || currentMode_) {
        // Only shown: in request mode and for a current job the notes are not edited here.
        QPointer<frmWipArcRvw> self(this);
        // Turns down a change and explains which form to use. The same two messages depend on the
        // mode at the time of the attempt, not when the note was opened.
        const auto refuse = [this, self](const QString&) {
            if (self)
                station_.env.dialogs->tell(
                    currentMode_ ? QStringLiteral("You cannot edit Current WIP information from this context.  "
                                                  "Instead, you must go to directly to the JobsCurrent form (hit F7).")
                                 : QStringLiteral("You cannot edit Archived WIP information from this context.  "
                                                  "Instead, you must go directly to the JobsArchived form (hit "
                                                  "Ctrl-F7).  But beware that even there editing opportunities are "
                                                  "limited, since you cannot INCREASE the overall size of an existing "
                                                  "archived record."),
                    Icon::None, QStringLiteral("Sorry"));
            return false;
        };
        main_.formRequests().showMoreInfo(*this, strMoreInfo, description, refuse, nullptr);
        return;
    }
    QPointer<frmWipArcRvw> self(this);
    // Tries the new note in place so that LngthAvlbl counts it, then puts the old one back. With
    // 1000 bytes of room and 900 used by everything else, an 80-character note gives 1000 - 980 +
    // 80 = 100, and 100 is at least 80, so it fits.
    const auto acceptChange = [this, self](const QString& text) {
        if (!self)
            return false;
        const QString kept = strMoreInfo;
        strMoreInfo = text;
        const bool fits = LngthAvlbl(int(text.size())) >= text.size();
        strMoreInfo = kept;
        if (!fits)
            station_.env.dialogs->tell(NoSpaceText);
        return fits;
    };
    // A note returned unchanged does not mark the record as edited, so no password is asked for it
    // later.
    const auto returnText = [this, self](const QString& text) {
        if (!self || text == strMoreInfo)
            return;
        strMoreInfo = text;
        EditsMade = true;
        cmdMoreInfo->setText(TrimBlanks(text).isEmpty() ? QStringLiteral("Empty") : QStringLiteral("Yes"));
    };
    main_.formRequests().showMoreInfo(*this, strMoreInfo, description, acceptChange, returnText);
}

bool frmWipArcRvw::readDisplayedAgain()
{
    // Reads the displayed record again into its buffer, so that printing works from what the file
    // holds now. The result is false when no record is shown or it cannot be read, and
    // cmdPrint_Click then does nothing.
    if (RcrdDspld == 0)
        return false;
    if (currentMode_) {
        JobsCurrentReadOpen open(station_.catalogue);
        if (RcrdDspld > JobRecordCount(station_.catalogue))
            return false;
        CurrentJob = ReadJobRecord(station_.catalogue, RcrdDspld);
        return true;
    }
    OpenForScope open(station_.catalogue, wipfile::WipFileArc,
                      [this] { station_.catalogue.OpenJobsCurrentAuxiliaryFiles(); },
                      [this] { station_.catalogue.CloseJobsCurrentAuxiliaryFiles(); });
    // A copy is handed over, so RcrdDspld keeps its value whatever the read does with its
    // argument.
    qint32 k = RcrdDspld;
    std::optional<ArchivedJobRecord> job = ReadArchivedJobRecord(station_, k);
    if (!job)
        return false;
    ArchivedJob = *job;
    return true;
}

void frmWipArcRvw::cmdPrint_Click()
{
    if (!readDisplayedAgain())
        return;
    const QString source = currentMode_ ? QStringLiteral("CurrentWip") : QStringLiteral("ArchivedWip");
    const JobPrintSource printed =
        currentMode_ ? JobPrintSource(CurrentJob) : JobPrintSource(ArchivedJob);
    // The first part of the text is the question and the parts after the bars are the choices,
    // numbered from 1 as in the cases below. Another answer prints nothing.
    const qint16 answer = AskMultipleChoice(*station_.env.dialogs,
                                            QStringLiteral("In what manner do you wish to print this item?|&New Copy "
                                                           "of the Invoice|A &Job Description/Report|A "
                                                           "&Finished-Form Document|&Data to File"),
                                            this);
    switch (answer) {
    case 1:
        PrintInvoice(station_, InvoiceCaller{}, printed, main_.jobPrintSettings());
        break;
    case 2: {
        // Dropping the last three letters, "Wip", from the source name gives "RECORD FROM
        // ARCHIVED-JOBS FILE" or "RECORD FROM CURRENT-JOBS FILE".
        const QString heading =
            QStringLiteral("RECORD FROM ") + source.left(source.size() - 3).toUpper() + QStringLiteral("-JOBS FILE");
        PrintJobDescription(station_, QStringLiteral("PrintJobHistoryFromWipArcForm"), caption(), printed,
                            main_.jobPrintSettings(), heading);
        break;
    }
    case 3:
        if (currentMode_)
            main_.formRequests().loadFinishedForm(station_, source, RcrdDspld, CurrentJob);
        else
            main_.formRequests().loadFinishedForm(station_, source, RcrdDspld, ArchivedJob);
        break;
    case 4:
        WriteJobInfo(station_, printed, main_.jobPrintSettings());
        break;
    default:
        break;
    }
}

void frmWipArcRvw::telephone_Dial(QLabel* display)
{
    const QString number = display->text().trimmed();
    if (number.isEmpty())
        return;
    main_.formRequests().showDialer(station_, number);
}

void frmWipArcRvw::surface_MouseDown(int Button, double X, double Y)
{
    if (Button != 2)
        return;
    // A right click in the gap under a telephone row dials the number above it. The gaps run from
    // 1385 to 1520 for the customer and from 2855 to 3210 for the location; X below 1545 means the
    // first telephone, X between 3060 and 4605 the second. A click at X 500, Y 1450 thus dials
    // lblCstmrTel1.
    const double tel1Width = ArchiveFields[3].width;
    const double tel2Left = ArchiveFields[4].left;
    const double tel2Right = tel2Left + ArchiveFields[4].width;
    const bool left = X < tel1Width;
    const bool right = X > tel2Left && X < tel2Right;
    const double customerBottom = ArchiveFields[3].top + ArchiveFields[3].height;
    const double locationBottom = ArchiveFields[8].top + ArchiveFields[8].height;
    if (Y > customerBottom && Y < ArchiveFields[5].top) {
        if (left)
            telephone_Dial(lblCstmrTel1);
        else if (right)
            telephone_Dial(lblCstmrTel2);
    } else if (Y > locationBottom && Y < ArchiveFields[11].top) {
        if (left)
            telephone_Dial(lblLctnTel1);
        else if (right)
            telephone_Dial(lblLctnTel2);
    }
}

void frmWipArcRvw::make_MouseDown(int Button)
{
    Q_UNUSED(Button);
    // UisNmbr may still hold the unit of an earlier job until the lookup has run, so it is passed
    // on only while the line is visible; otherwise 0 goes with the invoice number.
    ShowUnitInfoForRequest(main_, station_, *this, QStringLiteral("WipArc"), LnUIS->isVisible() ? UisNmbr : 0,
                           DspldInvNmbr);
}

void frmWipArcRvw::problemCustomer()
{
    // For a high-volume client the customer fields name the client, so the person and address at
    // the job's location are handed over instead.
    const bool client = IsHighVolumeClient(station_.HvcAbbreviations, lblCstmrNm->text());
    main_.formRequests().showNewProblemCustomer(station_, this, client ? lblLctnNm->text() : lblCstmrNm->text(),
                                                client ? lblLctnAddrs->text() : lblCstmrAddrs->text(),
                                                client ? lblLctnCty->text() : lblCstmrCty->text(),
                                                client ? lblLctnTel1->text() : lblCstmrTel1->text(),
                                                client ? lblLctnTel2->text() : lblCstmrTel2->text());
}

// ---- Editing in place ----------------------------------------------------------------

qint16 frmWipArcRvw::LngthAvlbl(int LnCllngStrng) const
{
    // Gives the most characters a text of the given present length may have: the record's room
    // less the fixed bytes and all sixteen texts, plus that text's own length. With room 600,
    // fixed bytes 110, texts of 440 and a 20-character name, the name may reach 600 - 550 + 20 =
    // 70. The history is counted as stored, with two characters for a line break.
    qint64 used = ArchiveOverheadBytes;
    for (QLabel* display : fieldDisplays())
        used += display->text().size();
    used += strMoreInfo.size() + archiveHistoryFromBox(txtHistory->text()).size();
    return qint16(std::clamp<qint64>(RcrdRoom - used + LnCllngStrng, -32768, 32767));
}

void frmWipArcRvw::field_Open(QLabel* display)
{
    const int index = fieldIndexOf(fieldDisplays(), display);
    if (index < 0)
        return;
    OpenFieldEditor(display, ArchiveFields[index].limit, ArchiveFields[index].widthExtra);
}

void frmWipArcRvw::OpenFieldEditor(QLabel* display, int limit, int widthExtra)
{
    // Editing in place is for an archived job opened through the form's own key or menu, not for a
    // requested or current one.
    if (ShowingRequest || RcrdDspld == 0 || currentMode_)
        return;
    // The link to the previous label is cut before the box is reused, so that nothing done to the
    // box below can be written into the wrong field.
    editedDisplay_ = nullptr;
    txtEdit->hide();
    int room = LngthAvlbl(int(display->text().size()));
    if (room <= 0) {
        station_.env.dialogs->tell(CompactedText);
        return;
    }
    // The smaller of the two applies: a name limited to 50 characters in a record with room for 30
    // gets 30.
    room = std::min(room, limit);
    editLimit_ = room;
    txtEdit->setMaxLength(room);
    txtEdit->setGeometry(display->x(), display->y(), display->width() + twipsToPixels(widthExtra), display->height());
    // The box is filled under the loading guard, and the label is linked after that, so opening a
    // field does not count as an edit.
    loading_ = true;
    txtEdit->setText(display->text());
    loading_ = false;
    editedDisplay_ = display;
    txtEdit->show();
    txtEdit->raise();
    txtEdit->setFocus();
    txtEdit->moveCursor(QTextCursor::End);
}

void frmWipArcRvw::txtEdit_Change()
{
    if (loading_ || !txtEdit->isVisible() || !editedDisplay_)
        return;
    // The label still holds the text before this change, which serves as the measure: shortening a
    // field is let through, and growth is checked against the record's room.
    const QString before = editedDisplay_->text();
    const QString now = TrimBlanks(txtEdit->text());
    // Characters added elsewhere since the box opened count against it too.
    if (now.size() > before.size() && LngthAvlbl(int(before.size())) < now.size()) {
        station_.env.dialogs->tell(NoSpaceText);
        // Takes back the character before the cursor and leaves the label as it was, so the label
        // stays at a text that fits.
        txtEdit->textCursor().deletePreviousChar();
        return;
    }
    // The label is the working copy: LngthAvlbl and displayedTexts read the labels and not the
    // edit box, so each change must reach the label at once.
    editedDisplay_->setText(now);
    EditsMade = true;
}

void frmWipArcRvw::txtHistory_Change()
{
    if (loading_)
        return;
    if (const CallsheetPages* pages = main_.callsheetPages(); pages && pages->callsheetsLoading())
        return;
    // The box still accepts typing in request mode, so the change is undone here after the
    // message, and the focus is moved away to keep further keys out of it.
    if (ShowingRequest) {
        station_.env.dialogs->tell(
            currentMode_
                ? QStringLiteral("You cannot edit Current WIP information from this context.  Instead, you must go "
                                 "to directly to the JobsCurrent form (PRESS F7).")
                : QStringLiteral("You cannot edit Archived WIP information from this context.  Instead, you must "
                                 "go directly to the JobsArchived form (PRESS CTRL-F7) -- and even there, editing "
                                 "opportunities are limited, since you cannot INCREASE the overall size of an "
                                 "existing archived record."));
        restoreHistory();
        cmdMoreInfo->setFocus();
        return;
    }
    if (currentMode_ || RcrdDspld == 0)
        return;
    // Measured as it will be stored: a history of 10 characters on screen with one line break
    // counts as 11.
    const int length = int(archiveHistoryFromBox(txtHistory->text()).size());
    if (LngthAvlbl(length) < length) {
        station_.env.dialogs->tell(NoSpaceText);
        txtHistory->textCursor().deletePreviousChar();
        return;
    }
    EditsMade = true;
}

void frmWipArcRvw::restoreHistory()
{
    // Without the guard, putting the text back would raise the change handler again, and with it
    // the message.
    loading_ = true;
    txtHistory->setText(
        archiveHistoryForBox(TrimBlanks(currentMode_ ? CurrentJob.History : ArchivedJob.History)));
    loading_ = false;
}

std::array<QString, 16> frmWipArcRvw::displayedTexts() const
{
    // Collects the texts in the record's order, the reverse of fillDisplay, with the history's
    // line breaks turned back into CR LF.
    std::array<QString, 16> texts;
    const auto displays = fieldDisplays();
    for (int i = 0; i < 14; ++i)
        texts[size_t(i)] = displays[size_t(i)]->text();
    texts[14] = strMoreInfo;
    texts[15] = archiveHistoryFromBox(txtHistory->text());
    return texts;
}

void frmWipArcRvw::SaveArchiveEdits()
{
    DialogHost& dialogs = *station_.env.dialogs;
    // The buffer must hold the very job on screen; a difference means that the texts would be
    // written over another job, so nothing is saved.
    if (currentMode_ || ArchivedJob.InvoiceNumber != DspldInvNmbr) {
        dialogs.tell(QStringLiteral("Somehow the system got the wrong invoice number connected with what you're "
                                    "about to save (")
                     + QString::number(currentMode_ ? CurrentJob.InvoiceNumber : ArchivedJob.InvoiceNumber)
                     + QStringLiteral(" compared to ") + QString::number(DspldInvNmbr)
                     + QStringLiteral(").  Don't know how it happened, but we'd better abort any saving of those "
                                      "edits to protect integrity of the file."));
        return;
    }
    // The focus is moved to a chosen control before the edit box is hidden, so that Qt does not
    // pick the next one itself.
    if (txtEnter->isVisible())
        txtEnter->setFocus();
    else
        cmdExit->setFocus();
    txtEdit->hide();
    editedDisplay_ = nullptr;
    // The password question and messages below let other actions run, and one of them may ask for
    // a save again. That second call returns here instead of opening a second prompt.
    if (SavingEdits)
        return;
    SavingEdits = true;
    while (!AskManagerPassword(station_, false)) {
        const qint16 again = AskMultipleChoice(
            dialogs, QStringLiteral("That was not a valid password.  Do you wish to:|&Try entering the password "
                                    "again; or|&Abort saving changes?"));
        // An answer other than the first choice gives the edits up. The flags are cleared and the
        // display is filled again from ArchivedJob, which still holds the record as last read or
        // saved.
        if (again != 1) {
            EditsMade = false;
            SavingEdits = false;
            // The edits given up, the stored record is shown again.
            std::array<QString, 16> texts;
            for (int i = 0; i < 16; ++i)
                texts[size_t(i)] = ArchivedJob.text(i);
            loading_ = true;
            fillDisplay(ArchivedJob.InvoiceNumber, ArchivedJob.OriginDate, ArchivedJob.Desk, texts);
            loading_ = false;
            return;
        }
    }
    ArchiveSaveResult result = ArchiveSaveResult::BadRecord;
    try {
        // The invoice number goes along with the record number, so that a record which now holds
        // another job is reported as OtherJob rather than overwritten.
        result = SaveArchivedJobInPlace(station_, RcrdDspld, DspldInvNmbr, displayedTexts());
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("The edits could not be written to ") + station_.paths.WipFileArcPath
                     + QStringLiteral(" (") + error.description() + QStringLiteral(").  They are kept on screen."));
        // EditsMade stays true, so the texts on screen count as unsaved and the next save tries
        // again.
        SavingEdits = false;
        return;
    }
    SavingEdits = false;
    switch (result) {
    case ArchiveSaveResult::Written:
        EditsMade = false;
        {
            // The buffer takes over the texts in their trimmed form, so that giving up a later
            // edit returns to this saved state and not to the one read from the file before.
            const std::array<QString, 16> stored = TrimmedJobTexts(displayedTexts());
            for (int i = 0; i < 16; ++i)
                ArchivedJob.text(i) = stored[size_t(i)];
        }
        break;
    case ArchiveSaveResult::DoesNotFit:
        // As after a write error, EditsMade is left set so that the clerk can shorten a text and
        // save again.
        dialogs.tell(QStringLiteral("Sorry, the edited record no longer fits in the space this archived job "
                                    "occupies.  Nothing was saved; please shorten some of its texts and save again."));
        break;
    case ArchiveSaveResult::OtherJob:
        dialogs.tell(QStringLiteral("Sorry, archived item # ") + QString::number(RcrdDspld)
                     + QStringLiteral(" no longer holds job ") + QString::number(DspldInvNmbr)
                     + QStringLiteral(", so the edits were not saved."));
        // The record number no longer leads to this job, so trying again could not succeed and the
        // edits are no longer pending.
        EditsMade = false;
        break;
    case ArchiveSaveResult::BadRecord:
        EditsMade = false;
        break;
    }
}

void frmWipArcRvw::Frame3_MouseUp(int Button)
{
    // Refused while edits are pending, since the texts should be settled under the old number
    // first, and for current or requested jobs, which are not changed from here.
    if (Button != 2 || currentMode_ || RcrdDspld == 0 || EditsMade || ShowingRequest)
        return;
    DialogHost& dialogs = *station_.env.dialogs;
    QString answer;
    // Asks again until the entry is a valid invoice number; cancelling or leaving it empty ends
    // the whole operation.
    for (;;) {
        const std::optional<QString> typed = dialogs.inputBox(
            QStringLiteral("WARNING: It is an extremely abnormal situation for you to be wanting to change an "
                           "invoice number.  Normally, this should be done only to correct a flaw in the record "
                           "itself, and for no other reason."),
            QStringLiteral("New Invoice Number?"), QString(), this, QPoint(5400, 350));
        if (!typed || typed->isEmpty())
            return;
        if (IsInvoiceNumber(*typed)) {
            answer = *typed;
            break;
        }
    }
    const qint32 number = answer.toInt();
    // A number another job already has would make two jobs of one number.
    bool known = false;
    {
        // The braces close JobsCurrent again before the questions below and before a new index may
        // be made.
        JobsCurrentReadOpen open(station_.catalogue);
        known = FindJobRecord(station_, number, JobRecordCount(station_.catalogue)).Pointer != 0;
    }
    if (known) {
        if (dialogs.message(QStringLiteral("Sorry, invoice number ") + answer
                                + QStringLiteral(" is already known to the system, so it cannot be given to this "
                                                 "job.  If you think that is wrong, the customer database may be "
                                                 "out of date: do you want to Make New Index now?"),
                            Buttons::YesNo)
            == Answer::Yes)
            MakeNewCstmrDbaseIndex(station_, MainWindowCopyLinks(main_, station_));
        return;
    }
    if (!AskManagerPassword(station_, false))
        return;
    try {
        ChangeArchivedInvoiceNumber(station_, RcrdDspld, DspldInvNmbr, number);
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("The new invoice number could not be written to ") + station_.paths.WipFileArcPath
                     + QStringLiteral(" (") + error.description() + QStringLiteral(")."));
        return;
    }
    // Reads the record again so that the caption, DspldInvNmbr and ArchivedJob all carry the new
    // number.
    ShowArchivedItem(RcrdDspld);
}

// ---- Exit and keys ---------------------------------------------------------------------

void frmWipArcRvw::cmdExit_Click()
{
    // Exit and Escape go back one stage at a time, and the order of these tests is the order of
    // the stages. The first just takes the focus out of the history box, where the clerk may still
    // be typing.
    if (!ShowingRequest && QApplication::focusWidget() == txtHistory) {
        if (txtEnter->isVisible())
            txtEnter->setFocus();
        else
            cmdExit->setFocus();
        return;
    }
    // An open field editor is closed next, saving if something was changed; the form itself stays.
    if (txtEdit->isVisible()) {
        if (EditsMade) {
            SaveArchiveEdits();
        } else {
            txtEdit->hide();
            cmdExit->setFocus();
        }
        return;
    }
    // An index find is put away without leaving the form. Clearing its options returns the page
    // buttons to plain record numbers.
    if (txtEnter->isVisible() && !scanOptionChosen()) {
        txtEnter->hide();
        lblInstrct->hide();
        cmdSrch->hide();
        clearFindOptions({optFndTel, optFndAddrs, optFndNm});
        return;
    }
    // With a technician's report open the focus goes back to it. A form opened by request stays
    // loaded for the next request, while one opened by key is saved and unloaded.
    if (Form* tech = Form::findLoaded(QStringLiteral("frmTechReport")); tech && tech->isVisible()) {
        if (!ShowingRequest) {
            savePending();
            Unload();
        }
        tech->setFocus();
        return;
    }
    if (ShowingRequest) {
        if (const CallsheetPages* pages = main_.callsheetPages(); pages && pages->activeCallsheetShowsItem())
            if (Form* active = pages->callsheetWindow(pages->activeCallsheetNumber())) {
                active->setFocus();
                return;
            }
    }
    // No search is left to end, so this is the stage that closes the form.
    if (!scanOptionChosen()) {
        savePending();
        Unload();
        return;
    }
    // The first Exit during a scan just stops it, by way of the same button that the clerk would
    // press.
    if (cmdSrch->text() == StopSearchCaption) {
        cmdSrch_Click();
        return;
    }
    // With a scan option chosen but no scan running, the search controls are removed; a further
    // Exit then closes the form.
    cmdSrch->hide();
    txtEnter->hide();
    lblInstrct->hide();
    clearFindOptions({optFndPO, optFindStreet, optFindInvcNmbr});
}

void frmWipArcRvw::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box acts as Exit would, down to its last stage: discarding the edits
    // would lose what the clerk typed without a word.
    if (UnloadMode != 0)
        return;
    // Ends a running scan, whose callback looks at this caption after every round of events.
    if (cmdSrch->text() == StopSearchCaption)
        cmdSrch->setText(BeginSearchCaption);
    savePending();
    Q_UNUSED(Cancel);
}

bool frmWipArcRvw::hotKey(int KeyCode)
{
    // The letters are those underlined in the captions, with M added for the more-info button. The
    // options are clicked rather than checked, so that their handlers run as with the mouse, and a
    // disabled option ignores the click.
    switch (KeyCode) {
    case 'A': optFndAddrs->click(); return true;
    case 'D': optMidPg->click(); return true;
    case 'F': optFrstPg->click(); return true;
    case 'I': optFindInvcNmbr->click(); return true;
    case 'L': optLstPg->click(); return true;
    case 'M': cmdMoreInfo_Click(); return true;
    case 'N': optFndNm->click(); return true;
    case 'O': optFndPO->click(); return true;
    case 'P': cmdPrint_Click(); return true;
    case 'S': optFindStreet->click(); return true;
    case 'T': optFndTel->click(); return true;
    default: return false;
    }
}

void frmWipArcRvw::Form_KeyDown(int& KeyCode, int Shift)
{
    // Reset for each key, so that a key which produced no character cannot cause the next one to
    // be swallowed.
    keyActedOn_ = false;
    if (!isVisible() || KeyCode == 0)
        return;
    if (KeyCode == vk::Escape && Shift == 0) {
        KeyCode = 0;
        cmdExit_Click();
        return;
    }
    if ((KeyCode == vk::Prior || KeyCode == vk::Next) && Shift == 0) {
        QPushButton* button = KeyCode == vk::Prior ? cmdPgUp : cmdPgDn;
        KeyCode = 0;
        // The same conditions as for the mouse: a hidden or disabled page button answers with a
        // beep.
        if (button->isVisible() && button->isEnabled())
            button->click();
        else
            Sound::Beep();
        // After paging, the record on screen is no longer the first, middle or last page that the
        // option claimed.
        clearFindOptions({optFrstPg, optMidPg, optLstPg});
        return;
    }
    // Ctrl with Page Up or Page Down goes to the first or last archived job through the page
    // options, which also ends a find.
    if ((KeyCode == vk::Prior || KeyCode == vk::Next) && Shift == CtrlMask) {
        const bool first = KeyCode == vk::Prior;
        KeyCode = 0;
        if (Frame2->isEnabled())
            (first ? optFrstPg : optLstPg)->click();
        optMidPg->setChecked(false);
        return;
    }
    if (KeyCode == 'M' && Shift == AltMask) {
        KeyCode = 0;
        cmdMoreInfo_Click();
        return;
    }
    if (KeyCode == vk::F11 && Shift == AltMask) {
        problemCustomer();
        return;
    }
    // The main window's keys come before the letter keys; one it has handled, or has set to 0,
    // goes no further.
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    // From here on plain letters act as commands, so they are left alone while the clerk types in
    // the history or in a field.
    if (Shift != 0 || QApplication::focusWidget() == txtHistory || txtEdit->isVisible())
        return;
    // These finds need letters in the entry box. With a telephone or invoice find the letters
    // still work as commands, and keyActedOn_ keeps them out of the box.
    if (optFndNm->isChecked() || optFndAddrs->isChecked() || optFndPO->isChecked() || optFindStreet->isChecked())
        return;
    if (main_.mdiArea()->activeSubWindow() != parentWidget())
        return;
    // With an empty archive just the more-info and print keys pass.
    if (!Frame2->isEnabled() && KeyCode != 'M' && KeyCode != 'P')
        return;
    if (hotKey(KeyCode)) {
        KeyCode = 0;
        keyActedOn_ = true;
    }
}

// ---- In the main window ------------------------------------------------------------------

frmWipArcRvw& WipArcReviewFormOf(MainWindow& main, Station& station)
{
    // Each main window has one such form at most: a loaded one is reused, whether it is visible or
    // hidden. Comparing window() keeps a form that belongs to another main window from being
    // returned.
    for (Form* form : Form::loadedForms())
        if (auto* archive = qobject_cast<frmWipArcRvw*>(form); archive && archive->window() == &main)
            return *archive;
    auto* archive = new frmWipArcRvw(main, station);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
        archive, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QStringLiteral("frmWipArcRvw_frame"));
    // Frame and form go together: closing the frame deletes it, and unloading the form deletes the
    // frame around it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(archive, &Form::unloaded, sub, &QObject::deleteLater);
    // The form gets its size before the frame is fixed around it, since the frame's minimum size
    // is taken from its content. It is handed back hidden, and ShowForKey or ShowRequestedItem
    // brings it up.
    archive->setFixedSize(twipsToPixels(frmWipArcRvw::FormWidth), twipsToPixels(frmWipArcRvw::KeyHeight));
    sub->setFixedSize(sub->minimumSizeHint());
    archive->Hide();
    return *archive;
}

void InstallWipArcReview(MainWindow& main, Station& station)
{
    // Looks the form up at each opening instead of keeping a pointer, because it may have been
    // unloaded since. Main window and station are captured by reference, so both must outlive the
    // key, toolbar and menu entries made below.
    const auto open = [&main, &station] { WipArcReviewFormOf(main, station).ShowForKey(); };
    main.globalKeys().registerFunctionKey(vk::F7, CtrlMask, open);
    main.globalKeys().registerToolbarClick(7, CtrlMask, open);
    main.setMenuAction(QStringLiteral("mnuWIPAchv"), open);
}

} // namespace wf
