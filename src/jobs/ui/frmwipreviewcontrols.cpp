/*
 * Builds the job window's controls and wires their events; the handlers' own work is done
 * elsewhere in the class. The constructor sets the font and colours, then calls buildControls,
 * which makes the job boxes, the status boxes, the history and match list and the controls area
 * before it chains the tab order through them. After that come the key and mouse hooks, two timers
 * and a change of layout for stations without sales. The controls land in the window's public
 * pointer members, so code that reads those members has to run after the builder that fills them.
 */
#include "jobs/ui/frmwipreview.h"

#include "shell/ui/textbox.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "jobs/jobexports.h"
#include "platform/canvas.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"


#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace wf {

namespace {

const QColor WindowBack(0, 0xC0, 0xC0);
// The text colour tells the blocks of the job apart: customer, location, item type and make,
// appointment and description. Label1 and Label2 take the colour of the block they name, so a
// change here recolours boxes and caption together.
const QColor CustomerText(0, 0, 255);
const QColor LocationText(128, 0, 0);
const QColor UnitText(0, 128, 0);
const QColor AppointmentText(128, 128, 128);
const QColor DescriptionText(128, 0, 128);

// Each status box's status (0 for "Other"), place in Frame1 and caption, in the
// order of the window from the top.
struct StatusBoxPlace {
    const char* name;
    // Handed to statusBox_MouseDown and statusBox_MouseUp when the box is pressed and released, so
    // it has to be the job's status code and not the row number. The row of chkCmpltd is the
    // eighth, its code is 7.
    int code;
    int left, top;
    const char* caption;
};
// The rows run parallel to the members array in buildStatusBoxes: row i fills the pointer at place
// i there. Moving a row here without moving the pointer there would give a box another box's
// caption and code. Places are in twips from the corner of Frame1.
constexpr StatusBoxPlace StatusPlaces[10] = {
    {"chkSchdl", 1, 90, 300, "Working to Schedule"},     {"chkSchdld", 2, 90, 510, "Currently scheduled"},
    {"chkDsptchd", 3, 90, 720, "Dispatched to Tech"},    {"chkWtngTch", 4, 90, 930, "Tech rprtd, not done"},
    {"chkWtngPrts", 5, 90, 1140, "Waiting for Parts"},   {"chkAuthoPndng", 6, 90, 1350, "Pending Authorization"},
    {"chkOthr", 0, 90, 1545, "Other"},                   {"chkCmpltd", 7, 90, 1740, "Completed"},
    {"chkRcrdd", 8, 105, 2070, "Recorded to SlsJrnl"},   {"chkDelete", 9, 105, 2295, "Marked for Deletion"},
};

} // namespace

// The order matters: the font is set before buildControls because the block labels start from a
// copy of font(), and the sales layout comes last because it moves boxes that must already exist.
frmWipReview::frmWipReview(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , Loaded(station)
    , main_(main)
    , station_(station)
{
    setObjectName(QStringLiteral("frmWipReview"));
    setCaption(QStringLiteral("Work in Progress"));
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(9.75);
    font.setBold(true);
    // The labels and options were laid out for a narrower face than ours: a slightly
    // condensed one keeps their captions inside their boxes.
    font.setStretch(88);
    setFont(font);
    setBackColor(WindowBack);
    buildControls();
    setKeyPreview(true);
    // Both key codes are passed on by reference, so the form's handlers can change the key and not
    // merely look at it.
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    formEvents().keyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
    // The second argument is left unnamed and dropped: Form_MouseDown takes the button and the
    // position.
    on(this).mouseDown = [this](int Button, int, double X, double Y) { Form_MouseDown(Button, X, Y); };

    // The timers are made and connected here but not started, so neither ticks on account of the
    // construction alone. Their intervals are in milliseconds.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmWipReview::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(30000);
    connect(Timer2, &QTimer::timeout, this, &frmWipReview::Timer2_Timer);

    // With NoSalesFunction, Completed and Recorded to SlsJrnl change places and the
    // sales status is not offered.
    if (station_.net.NoSalesFunction) {
        // The places are swapped, not merely one box disabled: Image1 frames the strip from 2010
        // to 2580 in Frame1, so Completed at 2070 now sits inside it beside Marked for Deletion,
        // while Recorded to SlsJrnl goes to the free row at 1740. The codes wired to the boxes
        // stay as they were, 7 and 8.
        placeTwips(chkCmpltd, 105, 2070, 1815, 210);
        placeTwips(chkRcrdd, 90, 1740, 1815, 210);
        chkRcrdd->setEnabled(false);
    }
}

// The controls and timers need no delete: each has the window, or a frame inside it, as its
// parent, and Qt deletes children with their parent.
frmWipReview::~frmWipReview() = default;

// The three builders have to run before the tab order is set at the end, as that reads the
// pointers they fill. The order of creation also settles what lies on top, since Qt stacks a later
// sibling above an earlier one.
void frmWipReview::buildControls()
{
    buildJobBoxes();
    buildStatusBoxes();

    txtHistory = new TextBox(this);
    txtHistory->setObjectName(QStringLiteral("txtHistory"));
    txtHistory->setMultiLine(true);
    // The limit is the width of the history field in the job record, so the box takes no more text
    // than the record has room for.
    txtHistory->setMaxLength(JobRecord::HistoryWidth);
    txtHistory->setBackColor(JobBoxBack);
    txtHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont historyFont(mapFontFamily(QStringLiteral("MS Sans Serif")));
    historyFont.setPointSizeF(9.75);
    txtHistory->setFont(historyFont);
    placeTwips(txtHistory, 8280, 0, 6225, 5925);
    on(txtHistory).change = [this] { txtHistory_Change(); };
    on(txtHistory).lostFocus = [this] { txtHistory_LostFocus(); };
    // White shows that the history is being edited. Out of focus it has the grey of the job's
    // boxes, which it also starts with.
    on(txtHistory).gotFocus = [this] { txtHistory->setBackColor(Qt::white); };

    // The customer-database list covers the history box when shown.
    lstDbase = new QListWidget(this);
    lstDbase->setObjectName(QStringLiteral("lstDbase"));
    lstDbase->setFont(QFont(mapFontFamily(QStringLiteral("Fixedsys")), 9));
    // Same corner and width as the history box: 8280 + 6225 = 14505, the full width of the form.
    // Being made after txtHistory, the list lies above it, and it starts hidden so the history can
    // be seen.
    placeTwips(lstDbase, 8280, 0, 6225, 5910);
    lstDbase->hide();
    connect(lstDbase, &QListWidget::itemClicked, this, [this] { lstDbase_Click(); });

    buildControlsArea();

    // Lies across the lower edge of the item type and make boxes, which end at 3180 + 350 = 3530,
    // and starts hidden.
    LnUIS = new QFrame(this);
    LnUIS->setObjectName(QStringLiteral("LnUIS"));
    LnUIS->setFrameShape(QFrame::HLine);
    LnUIS->setLineWidth(3);
    placeTwips(LnUIS, 0, 3510, 4070, 45);
    LnUIS->hide();

    // Makes one caption in the colour of its block. The pointer is returned for the two labels
    // that also take mouse events; the other four calls ignore it, as the window owns the label
    // either way.
    const auto label = [this](const char* name, const char* text, int left, int top, int width, int height,
                              const QColor& colour) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
        // The block captions are in the call sheet's smaller face, as there.
        QFont small = font();
        small.setPointSizeF(8.25);
        l->setFont(small);
        placeTwips(l, left, top, width, height);
        // The labels are made after the boxes and would otherwise lie above them. Label5, for
        // instance, ends at 3600 + 255 = 3855, past the top of txtDscrptn at 3810, and would cover
        // a strip of it.
        l->lower();
        return l;
    };
    QLabel* Label1 = label("Label1", " Customer Name, Address and Phone numbers", 4815, 370, 1095, 975, CustomerText);
    QLabel* Label2 = label("Label2", "Location Name, Address and Phone numbers", 4800, 1845, 1215, 975, LocationText);
    // A right click on a block's label shows its address on the map.
    on(Label1).mouseDown = [this](int Button, int, double, double) {
        if (Button == 2)
            showAddressOnMap(false);
    };
    on(Label2).mouseDown = [this](int Button, int, double, double) {
        if (Button == 2)
            showAddressOnMap(true);
    };
    label("Label3", "Item Type(s)", 0, 2955, 2055, 225, Qt::black);
    label("Label4", "Item Make(s)", 2040, 2955, 2055, 225, Qt::black);
    label("Label6", "Date and Time", 4085, 2955, 2055, 225, Qt::black);
    label("Label5", "Problem to be solved, and/or Description of Customer's Request", 0, 3600, 6135, 255, Qt::black);

    // Tab goes through the controls by their tab positions: the job's boxes, the notes,
    // the statuses, the history, then the controls area with its actions, buttons and
    // search, the last two statuses and the find options.
    QWidget* const order[] = {txtCstmrNm,     txtCstmrAddrs,  txtCstmrCty,      txtCstmrTel1,  txtTelSffx[3],
                              txtCstmrTel2,   txtTelSffx[4],  txtLctnNm,        txtLctnAddrs,  txtLctnCty,
                              txtLctnTel1,    txtTelSffx[8],  txtLctnTel2,      txtTelSffx[9], txtApplTp,
                              txtApplMk,      txtAppmnt,      txtDscrptn,       cmdMoreInfo,   chkSchdl,
                              chkSchdld,      chkDsptchd,     chkWtngTch,       chkWtngPrts,   chkAuthoPndng,
                              chkCmpltd,      chkOthr,        txtHistory,       pctControls,   optScheduling,
                              optFundsReceipt, optPartOrder,  optUisConnection, cmdArchive,    cmdExit,
                              cmdSrch,        txtEnter,       lstDbase,         optAppnd,      optPrint,
                              chkDelete,      chkRcrdd,       lstSlctUIS,       optFndInv,     optFndNm,
                              optFndAddrs,    optFindTel,     optFndPO};
    // Each call only places one control after another, so the pairs must be linked from front to
    // back for the chain to hold. The telephone suffix boxes are in the chain although they start
    // disabled; Qt passes over a disabled control when tabbing.
    for (size_t k = 1; k < std::size(order); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);
}

// Makes the boxes first and wires the mouse and focus afterwards, because searchBoxes() and the
// lists in the loops copy the pointers as they stand at that moment. Origin and more-info frames
// follow at the end.
void frmWipReview::buildJobBoxes()
{
    const QFont boxFont(mapFontFamily(QStringLiteral("Fixedsys")), 9);
    // The member is taken by reference, so one call both creates the box and stores it. Each box
    // made here reports its edits through markChanged, and length caps the characters it accepts.
    const auto make = [this, &boxFont](TextBox*& box, const char* name, int left, int top, int width, int height,
                                       int length, const QColor& colour) {
        box = new TextBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(boxFont);
        box->setMaxLength(length);
        box->setForeColor(colour);
        box->setBackColor(JobBoxBack);
        // The pointer is over the viewport, not the box itself, so the arrow has to be set there
        // to replace the text cursor.
        box->viewport()->setCursor(Qt::ArrowCursor);
        placeTwips(box, left, top, width, height);
        on(box).change = [this] { markChanged(); };
    };
    // Boxes one below the other overlap slightly so that their borders run together: the name box
    // ends at 350 and the address box starts at 335. The gap between the two telephone boxes, 1575
    // to 3120, is left for their suffixes.
    make(txtCstmrNm, "txtCstmrNm", 0, 0, 6135, 350, 50, CustomerText);
    make(txtCstmrAddrs, "txtCstmrAddrs", 0, 335, 4695, 350, 38, CustomerText);
    make(txtCstmrCty, "txtCstmrCty", 0, 665, 4695, 350, 38, CustomerText);
    make(txtCstmrTel1, "txtCstmrTel1", 0, 995, 1575, 350, 12, CustomerText);
    make(txtCstmrTel2, "txtCstmrTel2", 3120, 995, 1575, 350, 12, CustomerText);
    make(txtLctnNm, "txtLctnNm", 0, 1455, 6135, 350, 50, LocationText);
    make(txtLctnAddrs, "txtLctnAddrs", 0, 1785, 4695, 350, 38, LocationText);
    make(txtLctnCty, "txtLctnCty", 0, 2115, 4695, 350, 38, LocationText);
    make(txtLctnTel1, "txtLctnTel1", 0, 2445, 1575, 350, 12, LocationText);
    make(txtLctnTel2, "txtLctnTel2", 3120, 2445, 1575, 350, 12, LocationText);
    make(txtApplTp, "txtApplTp", 0, 3180, 2055, 350, 16, UnitText);
    make(txtApplMk, "txtApplMk", 2040, 3180, 2055, 350, 16, UnitText);
    make(txtAppmnt, "txtAppmnt", 4085, 3180, 2055, 350, 16, AppointmentText);
    make(txtDscrptn, "txtDscrptn", 0, 3810, 6135, 560, 101, DescriptionText);
    txtDscrptn->setMultiLine(true);

    // Suffixes 3 and 4 belong to the customer's first and second telephone, 8 and 9 to the
    // location's. The first of a pair starts where its telephone box ends, at 1575; the second
    // ends where its telephone box begins, 2610 + 510 = 3120, and is therefore aligned right.
    const struct {
        int index, left, top;
        bool right;
    } suffixes[4] = {{3, 1575, 1025, false}, {4, 2610, 1025, true}, {8, 1575, 2475, false}, {9, 2610, 2475, true}};
    for (const auto& s : suffixes) {
        auto* box = new TextBox(this);
        box->setObjectName(QStringLiteral("txtTelSffx_%1").arg(s.index));
        box->setFont(boxFont);
        box->setMaxLength(4);
        box->setForeColor(AppointmentText);
        // With the window's own background and no frame, an empty suffix box cannot be seen
        // against the form.
        box->setBackColor(WindowBack);
        box->setFrameShape(QFrame::NoFrame);
        // Starts disabled, so it takes neither focus nor typing until it is enabled.
        box->setEnabled(false);
        if (s.right)
            box->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
        placeTwips(box, s.left, s.top, 510, 225);
        on(box).change = [this] { markChanged(); };
        // Stored under its own index and not its position in the table; the tab order looks it up
        // as 3, 4, 8 and 9.
        txtTelSffx.set(s.index, box);
    }

    // The mouse reaches a text box through its viewport.
    for (TextBox* box : searchBoxes())
        on(box->viewport()).click = [this, box] { searchBox_Click(box); };
    // The program's Caps Lock comes on in the boxes that take names and codes.
    for (TextBox* box : {txtCstmrNm, txtCstmrAddrs, txtCstmrCty, txtLctnNm, txtLctnAddrs, txtLctnCty, txtApplTp,
                         txtApplMk, txtDscrptn, txtAppmnt})
        on(box).gotFocus = [this] { main_.MhState1->setValue(true); };
    // Has to come after the box is made: this assignment takes the place of the markChanged
    // handler that make gave the box, so marking the job changed for an appointment edit now rests
    // with txtAppmnt_Change.
    on(txtAppmnt).change = [this] { txtAppmnt_Change(); };
    // A city box names the zone in brackets: the zone scheduler shows its loads and
    // books the day chosen there through the schedule list.
    for (TextBox* box : {txtCstmrCty, txtLctnCty}) {
        // One function serves both the double click and the right click. It keeps its own copy of
        // the box pointer, as the loop variable is gone by the time the mouse is used.
        const auto showZones = [this, box] {
            main_.formRequests().showZoneScheduler(station_, this, box, txtAppmnt, false);
        };
        // Without this a right click would also open Qt's edit menu over what the click brings up.
        // The address, make and telephone boxes switch it off for the same reason.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        on(box->viewport()).dblClick = showZones;
        on(box->viewport()).mouseDown = [showZones](int Button, int, double, double) {
            if (Button == 2)
                showZones();
        };
    }
    // The address boxes show their address on the map.
    for (TextBox* box : {txtCstmrAddrs, txtLctnAddrs}) {
        // Settled once per box and kept by both handlers: true asks for the location's address,
        // false for the customer's, as with the right clicks on Label2 and Label1.
        const bool location = box == txtLctnAddrs;
        box->setContextMenuPolicy(Qt::NoContextMenu);
        on(box->viewport()).dblClick = [this, location] { showAddressOnMap(location); };
        on(box->viewport()).mouseDown = [this, location](int Button, int, double, double) {
            if (Button == 2)
                showAddressOnMap(location);
        };
    }
    txtApplMk->setContextMenuPolicy(Qt::NoContextMenu);
    // A right click on the make box takes the same path as the "create UIS" option, by calling its
    // handler directly.
    on(txtApplMk->viewport()).mouseDown = [this](int Button, int, double, double) {
        if (Button == 2)
            optUisConnection_Click();
    };
    // Calls the handler of the Scheduling option directly, so a click in the appointment box
    // starts scheduling without the option being touched.
    on(txtAppmnt->viewport()).click = [this] { optScheduling_Click(); };
    for (TextBox* box : {txtCstmrTel1, txtCstmrTel2, txtLctnTel1, txtLctnTel2}) {
        box->setContextMenuPolicy(Qt::NoContextMenu);
        // The handler gets the box that was clicked, so the same code serves the four telephone
        // numbers.
        on(box->viewport()).dblClick = [this, box] { telephone_DblClick(box); };
        on(box->viewport()).mouseDown = [this, box](int Button, int, double, double) {
            if (Button == 2)
                telephone_DblClick(box);
        };
    }

    Frame3 = new QGroupBox(QStringLiteral("Originated:"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    placeTwips(Frame3, 6390, 2835, 1635, 855);
    on(Frame3).mouseDown = [this](int Button, int, double, double) {
        if (Button == 2)
            ChangeInvoiceNumber();
    };
    lblOrgnDsk = new QLabel(Frame3);
    lblOrgnDsk->setObjectName(QStringLiteral("lblOrgnDsk"));
    placeTwips(lblOrgnDsk, 90, 270, 1455, 255);
    lblOrgnDt = new QLabel(Frame3);
    lblOrgnDt->setObjectName(QStringLiteral("lblOrgnDt"));
    placeTwips(lblOrgnDt, 90, 525, 1455, 255);

    Frame4 = new QGroupBox(QStringLiteral("More info?"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    placeTwips(Frame4, 6390, 3780, 1635, 585);
    cmdMoreInfo = new QPushButton(QStringLiteral("Empty"), Frame4);
    cmdMoreInfo->setObjectName(QStringLiteral("cmdMoreInfo"));
    placeTwips(cmdMoreInfo, 180, 270, 1245, 255);
    connect(cmdMoreInfo, &QPushButton::clicked, this, [this] { cmdMoreInfo_Click(); });
}

// Builds the ten boxes in one loop from StatusPlaces, storing each through a pointer to its
// member.
void frmWipReview::buildStatusBoxes()
{
    Frame1 = new QGroupBox(QStringLiteral("Status of Job"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 6210, 105, 1995, 2625);
    // Made before the boxes so that it lies beneath them. It spans 2010 to 2580 and so rings the
    // two lowest boxes, at 2070 and 2295; the lower one ends at 2505.
    Image1 = new QFrame(Frame1);
    Image1->setObjectName(QStringLiteral("Image1_0"));
    Image1->setFrameShape(QFrame::Box);
    placeTwips(Image1, 45, 2010, 1905, 570);
    QFont boxFont(mapFontFamily(QStringLiteral("MS Sans Serif")));
    boxFont.setPointSizeF(8.25);
    boxFont.setBold(false);
    // Must keep the order of StatusPlaces, with chkOthr seventh. This is not the order of
    // statusBoxes(), where chkOthr comes last.
    StatusBox** members[10] = {&chkSchdl,    &chkSchdld,     &chkDsptchd, &chkWtngTch, &chkWtngPrts,
                               &chkAuthoPndng, &chkOthr, &chkCmpltd,  &chkRcrdd,   &chkDelete};
    for (int i = 0; i < 10; ++i) {
        const StatusBoxPlace& place = StatusPlaces[i];
        auto* box = new StatusBox(QString::fromLatin1(place.caption), Frame1);
        box->setObjectName(QString::fromLatin1(place.name));
        box->setFont(boxFont);
        box->setToolTip(QStringLiteral("hold mouse button down on item to see Grace Period"));
        placeTwips(box, place.left, place.top, 1815, 210);
        // Copied into both handlers, so a press and its release report the same status. StatusBox
        // does not change its tick on a click; these two handlers are how the mouse reaches the
        // status rules.
        const int code = place.code;
        on(box).mouseDown = [this, code](int Button, int, double, double) {
            if (Button == 1)
                statusBox_MouseDown(code);
        };
        on(box).mouseUp = [this, code](int Button, int, double, double) {
            if (Button == 1)
                statusBox_MouseUp(code);
        };
        *members[i] = box;
    }
    // A click on the frame itself marks the job changed.
    on(Frame1).click = [this] {
        // The flag is set directly, as a click on the frame edits no box that could report a
        // change. While a job is being loaded the click is passed over, so that it does not mark
        // that job as edited.
        if (!Loaded.Loading)
            Loaded.RcrdChngd = true;
    };
}

// Everything below sits in pctControls, so disabling that one frame disables the find options, the
// actions and the buttons together. Places are counted from its corner, not from the window's.
void frmWipReview::buildControlsArea()
{
    pctControls = new QFrame(this);
    pctControls->setObjectName(QStringLiteral("pctControls"));
    // A plain frame takes no focus by itself; it needs this policy to hold its place in the tab
    // order.
    pctControls->setFocusPolicy(Qt::StrongFocus);
    placeTwips(pctControls, 0, 4500, 8295, 1425);

    Frame2 = new QGroupBox(QStringLiteral("Find by:"), pctControls);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 90, 30, 1140, 1275);
    // A click on the frame writes the web status report at once.
    on(Frame2).click = [this] { WriteWebReports(station_); };
    // Makes one find option and passes the option itself to findOption_Click, so one handler
    // serves the five of them.
    const auto option = [this](QRadioButton*& member, const char* name, const char* caption, int top) {
        member = new QRadioButton(QString::fromLatin1(caption), Frame2);
        member->setObjectName(QString::fromLatin1(name));
        // Qt then no longer limits the group to one choice: clicking one option leaves the others
        // as they are, and code can clear the last one. Keeping a single choice is left to the
        // click handling.
        member->setAutoExclusive(false);
        placeTwips(member, 60, top, 1065, 210);
        QRadioButton* chosen = member;
        connect(member, &QRadioButton::clicked, this, [this, chosen] { findOption_Click(chosen); });
    };
    // The letters after & become Alt shortcuts and must stay distinct over the whole area: I, N,
    // A, T and O here, U, F, R, H, S and P on the actions, V on the archive button. Qt does not
    // click a button whose shortcut is ambiguous.
    option(optFndInv, "optFndInv", "&Invoice #", 210);
    option(optFndNm, "optFndNm", "&Name", 420);
    option(optFndAddrs, "optFndAddrs", "&Address", 630);
    option(optFindTel, "optFindTel", "&Tel Nmbr", 840);
    option(optFndPO, "optFndPO", "p.&O. #", 1050);

    lblInform = new QLabel(pctControls);
    lblInform->setObjectName(QStringLiteral("lblInform"));
    lblInform->setAlignment(Qt::AlignCenter);
    lblInform->setWordWrap(true);
    // The message, the entry box, the search button and the instruction share this middle strip,
    // and the last three start hidden. The button and the instruction both begin at 720, so if
    // both were shown the instruction, made later, would lie over the button.
    placeTwips(lblInform, 1305, 270, 3540, 915);

    txtEnter = new QLineEdit(pctControls);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    placeTwips(txtEnter, 2070, 360, 1995, 360);
    txtEnter->hide();
    on(txtEnter).change = [this] { txtEnter_Change(); };
    on(txtEnter).keyDown = [this](int& KeyCode, int Shift) { txtEnter_KeyDown(KeyCode, Shift); };
    // Enter (13) is turned into 0 so that its character goes nowhere; the key itself goes to
    // txtEnter_KeyDown.
    on(txtEnter).keyPress = [](int& KeyAscii) {
        if (KeyAscii == 13)
            KeyAscii = 0;
    };

    cmdSrch = new QPushButton(QStringLiteral("Resume Search"), pctControls);
    cmdSrch->setObjectName(QStringLiteral("cmdSrch"));
    placeTwips(cmdSrch, 2070, 720, 1995, 375);
    cmdSrch->hide();
    connect(cmdSrch, &QPushButton::clicked, this, [this] { cmdSrch_Click(); });

    lblInstrct = new QLabel(QStringLiteral("Enter the Number you are seeking"), pctControls);
    lblInstrct->setObjectName(QStringLiteral("lblInstrct"));
    lblInstrct->setAlignment(Qt::AlignCenter);
    lblInstrct->setWordWrap(true);
    // Wide and deep enough for the longest instruction, to the foot of the controls.
    placeTwips(lblInstrct, 1305, 720, 3540, 705);
    lblInstrct->hide();

    lstSlctUIS = new QListWidget(pctControls);
    lstSlctUIS->setObjectName(QStringLiteral("lstSlctUIS"));
    placeTwips(lstSlctUIS, 5130, 0, 1680, 255);
    lstSlctUIS->hide();
    connect(lstSlctUIS, &QListWidget::itemClicked, this, [this] { lstSlctUIS_Click(); });

    frmActions = new QGroupBox(QStringLiteral("Potential actions, this record:"), pctControls);
    frmActions->setObjectName(QStringLiteral("frmActions"));
    frmActions->setToolTip(QStringLiteral(
        "Please note that the first three functions in this category will most often be performed via the "
        "post-dispatch WipReporting process, and it's generally more efficient to do them there."));
    // Two columns of options wide enough for their captions.
    constexpr int ActionsWidth = 3390, LeftColumn = 90, LeftColumnWidth = 1710, RightColumn = 1815;
    // The left column ends at 90 + 1710 = 1800, just short of the right one at 1815. Options on
    // the right get 3390 - 45 - 1815 = 1530, and the frame ends at 4860 + 3390 = 8250, inside the
    // 8295 of pctControls.
    placeTwips(frmActions, 4860, 75, ActionsWidth, 915);
    // Each action option acts as a button: it is switched off again at once. Funds
    // received stays off until its window exists.
    const auto action = [this](QRadioButton*& member, const char* name, const char* caption, int left, int top,
                               void (frmWipReview::*handler)() = nullptr) {
        member = new QRadioButton(QString::fromLatin1(caption), frmActions);
        member->setObjectName(QString::fromLatin1(name));
        // Needed for an option to work as a button: Qt refuses to switch off the checked member of
        // an exclusive group, so it could not be cleared again after its click.
        member->setAutoExclusive(false);
        // The right column stops at the frame's edge.
        placeTwips(member, left, top, left == LeftColumn ? LeftColumnWidth : ActionsWidth - 45 - left, 210);
        // An option given no handler is disabled and left unconnected. The six calls below all
        // pass one.
        member->setEnabled(handler != nullptr);
        if (handler)
            connect(member, &QRadioButton::clicked, this, handler);
    };
    action(optUisConnection, "optUisConnection", "create &UIS", LeftColumn, 225, &frmWipReview::optUisConnection_Click);
    action(optFundsReceipt, "optFundsReceipt", "enter &Funds rcvd", LeftColumn, 435,
           &frmWipReview::optFundsReceipt_Click);
    action(optPartOrder, "optPartOrder", "o&Rder parts", LeftColumn, 645, &frmWipReview::optPartOrder_Click);
    action(optAppnd, "optAppnd", "add to &History", RightColumn, 225, &frmWipReview::optAppnd_Click);
    action(optScheduling, "optScheduling", "&Scheduling", RightColumn, 435, &frmWipReview::optScheduling_Click);
    optScheduling->setToolTip(QStringLiteral(
        "All scheduling after initial job creation (when it's typically done from the Callsheet) should be done "
        "either via this button or, more easily, by Rt-Clicking on the location address line and using the OnMap "
        "method"));
    action(optPrint, "optPrint", "&Print options", RightColumn, 645, &frmWipReview::optPrint_Click);

    cmdArchive = new QPushButton(QStringLiteral("run archi&Ve routine, whole file"), pctControls);
    cmdArchive->setObjectName(QStringLiteral("cmdArchive"));
    // The window's 9.75-point face fills the button to its edges; at 8.25 points the
    // caption has room.
    QFont archiveFont(mapFontFamily(QStringLiteral("MS Sans Serif")));
    archiveFont.setPointSizeF(8.25);
    archiveFont.setBold(true);
    cmdArchive->setFont(archiveFont);
    // Ends at 5040 + 2475 = 7515, exactly where the Exit button starts, so widening one means
    // moving the other.
    placeTwips(cmdArchive, 5040, 1035, 2475, 255);
    connect(cmdArchive, &QPushButton::clicked, this, [this] { cmdArchive_Click(); });
    cmdExit = new QPushButton(QStringLiteral("Exit"), pctControls);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    placeTwips(cmdExit, 7515, 1035, 645, 255);
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

// For the first nine places the index plus one is the status: chkCmpltd at index 6 has status 7.
// Index 9 is "Other", whose code is 0 and not 10. StatusPlaces has another order, with "Other" at
// index 6, so an index from one must not be used in the other.
std::array<StatusBox*, 10> frmWipReview::statusBoxes() const
{
    return {chkSchdl, chkSchdld, chkDsptchd, chkWtngTch, chkWtngPrts, chkAuthoPndng, chkCmpltd, chkRcrdd, chkDelete,
            chkOthr};
}

// Customer and location alternate, so an even index is the customer's box and the odd one after it
// the location's. The city boxes are left out; they have mouse handlers of their own. The pointers
// are null until buildJobBoxes has made the boxes.
std::array<TextBox*, 8> frmWipReview::searchBoxes() const
{
    return {txtCstmrNm,   txtLctnNm,    txtCstmrAddrs, txtLctnAddrs,
            txtCstmrTel1, txtLctnTel1, txtCstmrTel2,  txtLctnTel2};
}

} // namespace wf
