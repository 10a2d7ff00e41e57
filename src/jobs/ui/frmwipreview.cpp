#include "jobs/ui/frmwipreview.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "callsheets/ui/frmdialer.h"
#include "callsheets/ui/frmmoreinfo.h"
#include "shell/ui/textbox.h"
#include "core/ui/placement.h"
#include "core/catalogue.h"
#include "core/asking.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/passwordgate.h"
#include "core/station.h"
#include "core/text.h"
#include "customers/ui/frmblacklist.h"
#include "startup/hvcabbreviations.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/printerror.h"
#include "customers/cstmrdbsbuild.h"
#include "jobs/jobhistory.h"
#include "jobs/wipmarking.h"
#include "jobs/ui/frmunitinfo.h"
#include "schedule/ui/frmschdlist.h"
#include "jobs/jobtextprint.h"
#include "shell/ui/frmsetprinter.h"
#include "jobs/ui/invoiceprinting.h"
#include "jobs/jobarchiverun.h"
#include "jobs/jobexports.h"
#include "jobs/ui/jobexportactions.h"
#include "jobs/ui/frmwiparcrvw.h"
#include "jobs/ui/wipalertsheets.h"
#include "jobs/unitdb.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/maintimercontrol.h"
#include "customers/ui/cstmrdbswindows.h"

#include <algorithm>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace wf {

namespace {

const QColor WindowBack(0, 0xC0, 0xC0);
const QColor JobBoxBack(0xC0, 0xC0, 0xC0);
const QColor CustomerText(0, 0, 255);
const QColor LocationText(128, 0, 0);
const QColor UnitText(0, 128, 0);
const QColor AppointmentText(128, 128, 128);
const QColor DescriptionText(128, 0, 128);

const QString NameIndexHint = QStringLiteral("Enter as much of the name as desired (asterisks are universals).");
const QString BeginSearch = QStringLiteral("Begin Search");
const QString LookingForMore = QStringLiteral("Looking for more . . .");
const QString FindNextItem = QStringLiteral("Find next item . . .");
const QString NoMatchesInDbase = QStringLiteral("Sorry, no matching items found in your CstmrDbase file");

constexpr int NameIndex = 42;
constexpr int AddressIndex = 43;
constexpr int TelephoneIndex = 44;

struct JobBoxPlace {
    const char* name;
    int left, top, width, height, width_;
};

// Each status box's status (0 for "Other"), place in Frame1 and caption, in the
// order of the window from the top.
struct StatusBoxPlace {
    const char* name;
    int code;
    int left, top;
    const char* caption;
};
constexpr StatusBoxPlace StatusPlaces[10] = {
    {"chkSchdl", 1, 90, 300, "Working to Schedule"},     {"chkSchdld", 2, 90, 510, "Currently scheduled"},
    {"chkDsptchd", 3, 90, 720, "Dispatched to Tech"},    {"chkWtngTch", 4, 90, 930, "Tech rprtd, not done"},
    {"chkWtngPrts", 5, 90, 1140, "Waiting for Parts"},   {"chkAuthoPndng", 6, 90, 1350, "Pending Authorization"},
    {"chkOthr", 0, 90, 1545, "Other"},                   {"chkCmpltd", 7, 90, 1740, "Completed"},
    {"chkRcrdd", 8, 105, 2070, "Recorded to SlsJrnl"},   {"chkDelete", 9, 105, 2295, "Marked for Deletion"},
};

QString splitTelephone(const QString& stored, QString& extension)
{
    const qsizetype bar = stored.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        extension.clear();
        return stored;
    }
    extension = stored.mid(bar + 1).trimmed();
    return stored.left(bar).trimmed();
}

QString joinTelephone(const QString& telephone, const QString& extension)
{
    const QString number = RTrimBlanks(telephone);
    const QString ext = extension.trimmed();
    return ext.isEmpty() ? number : number + QLatin1Char('|') + ext;
}

// The history as its box holds it (line breaks as one character) and as stored.
QString historyForBox(const QString& stored)
{
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString historyFromBox(const QString& boxText)
{
    return historyForBox(boxText).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString wipFileErrorText(const FileError& error)
{
    return QStringLiteral("Sorry, the file ") + error.fileName() + QStringLiteral(" could not be used (") +
           error.description() + QStringLiteral(").  Nothing was changed.");
}

} // namespace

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
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    formEvents().keyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
    on(this).mouseDown = [this](int Button, int, double X, double Y) { Form_MouseDown(Button, X, Y); };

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
        placeTwips(chkCmpltd, 105, 2070, 1815, 210);
        placeTwips(chkRcrdd, 90, 1740, 1815, 210);
        chkRcrdd->setEnabled(false);
    }
}

frmWipReview::~frmWipReview() = default;

void frmWipReview::buildControls()
{
    buildJobBoxes();
    buildStatusBoxes();

    txtHistory = new TextBox(this);
    txtHistory->setObjectName(QStringLiteral("txtHistory"));
    txtHistory->setMultiLine(true);
    txtHistory->setMaxLength(JobRecord::HistoryWidth);
    txtHistory->setBackColor(JobBoxBack);
    txtHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont historyFont(mapFontFamily(QStringLiteral("MS Sans Serif")));
    historyFont.setPointSizeF(9.75);
    txtHistory->setFont(historyFont);
    placeTwips(txtHistory, 8280, 0, 6225, 5925);
    on(txtHistory).change = [this] { txtHistory_Change(); };
    on(txtHistory).lostFocus = [this] { txtHistory_LostFocus(); };
    on(txtHistory).gotFocus = [this] { txtHistory->setBackColor(Qt::white); };

    // The customer-database list covers the history box when shown.
    lstDbase = new QListWidget(this);
    lstDbase->setObjectName(QStringLiteral("lstDbase"));
    lstDbase->setFont(QFont(mapFontFamily(QStringLiteral("Fixedsys")), 9));
    placeTwips(lstDbase, 8280, 0, 6225, 5910);
    lstDbase->hide();
    connect(lstDbase, &QListWidget::itemClicked, this, [this] { lstDbase_Click(); });

    buildControlsArea();

    LnUIS = new QFrame(this);
    LnUIS->setObjectName(QStringLiteral("LnUIS"));
    LnUIS->setFrameShape(QFrame::HLine);
    LnUIS->setLineWidth(3);
    placeTwips(LnUIS, 0, 3510, 4070, 45);
    LnUIS->hide();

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
}

void frmWipReview::buildJobBoxes()
{
    const QFont boxFont(mapFontFamily(QStringLiteral("Fixedsys")), 9);
    const auto make = [this, &boxFont](TextBox*& box, const char* name, int left, int top, int width, int height,
                                       int length, const QColor& colour) {
        box = new TextBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(boxFont);
        box->setMaxLength(length);
        box->setForeColor(colour);
        box->setBackColor(JobBoxBack);
        box->viewport()->setCursor(Qt::ArrowCursor);
        placeTwips(box, left, top, width, height);
        on(box).change = [this] { markChanged(); };
    };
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
        box->setBackColor(WindowBack);
        box->setFrameShape(QFrame::NoFrame);
        box->setEnabled(false);
        if (s.right)
            box->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
        placeTwips(box, s.left, s.top, 510, 225);
        on(box).change = [this] { markChanged(); };
        txtTelSffx.set(s.index, box);
    }

    // The mouse reaches a text box through its viewport.
    for (TextBox* box : searchBoxes())
        on(box->viewport()).click = [this, box] { searchBox_Click(box); };
    // The program's Caps Lock comes on in the boxes that take names and codes.
    for (TextBox* box : {txtCstmrNm, txtCstmrAddrs, txtCstmrCty, txtLctnNm, txtLctnAddrs, txtLctnCty, txtApplTp,
                         txtApplMk, txtDscrptn, txtAppmnt})
        on(box).gotFocus = [this] { main_.MhState1->setValue(true); };
    on(txtAppmnt).change = [this] { txtAppmnt_Change(); };
    // A city box names the zone in brackets: the zone scheduler shows its loads and
    // books the day chosen there through the schedule list.
    for (TextBox* box : {txtCstmrCty, txtLctnCty})
        on(box->viewport()).dblClick = [this, box] {
            main_.formRequests().showZoneScheduler(station_, this, box, txtAppmnt, false);
        };
    // The address boxes show their address on the map.
    for (TextBox* box : {txtCstmrAddrs, txtLctnAddrs}) {
        const bool location = box == txtLctnAddrs;
        box->setContextMenuPolicy(Qt::NoContextMenu);
        on(box->viewport()).dblClick = [this, location] { showAddressOnMap(location); };
        on(box->viewport()).mouseDown = [this, location](int Button, int, double, double) {
            if (Button == 2)
                showAddressOnMap(location);
        };
    }
    txtApplMk->setContextMenuPolicy(Qt::NoContextMenu);
    on(txtApplMk->viewport()).mouseDown = [this](int Button, int, double, double) {
        if (Button == 2)
            optUisConnection_Click();
    };
    on(txtAppmnt->viewport()).click = [this] { optScheduling_Click(); };
    for (TextBox* box : {txtCstmrTel1, txtCstmrTel2, txtLctnTel1, txtLctnTel2}) {
        box->setContextMenuPolicy(Qt::NoContextMenu);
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

void frmWipReview::buildStatusBoxes()
{
    Frame1 = new QGroupBox(QStringLiteral("Status of Job"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 6210, 105, 1995, 2625);
    Image1 = new QFrame(Frame1);
    Image1->setObjectName(QStringLiteral("Image1_0"));
    Image1->setFrameShape(QFrame::Box);
    placeTwips(Image1, 45, 2010, 1905, 570);
    QFont boxFont(mapFontFamily(QStringLiteral("MS Sans Serif")));
    boxFont.setPointSizeF(8.25);
    boxFont.setBold(false);
    StatusBox** members[10] = {&chkSchdl,    &chkSchdld,     &chkDsptchd, &chkWtngTch, &chkWtngPrts,
                               &chkAuthoPndng, &chkOthr, &chkCmpltd,  &chkRcrdd,   &chkDelete};
    for (int i = 0; i < 10; ++i) {
        const StatusBoxPlace& place = StatusPlaces[i];
        auto* box = new StatusBox(QString::fromLatin1(place.caption), Frame1);
        box->setObjectName(QString::fromLatin1(place.name));
        box->setFont(boxFont);
        box->setToolTip(QStringLiteral("hold mouse button down on item to see Grace Period"));
        placeTwips(box, place.left, place.top, 1815, 210);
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
        if (!Loaded.Loading)
            Loaded.RcrdChngd = true;
    };
}

void frmWipReview::buildControlsArea()
{
    pctControls = new QFrame(this);
    pctControls->setObjectName(QStringLiteral("pctControls"));
    pctControls->setFocusPolicy(Qt::StrongFocus);
    placeTwips(pctControls, 0, 4500, 8295, 1425);

    Frame2 = new QGroupBox(QStringLiteral("Find by:"), pctControls);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 90, 30, 1140, 1275);
    // A click on the frame writes the web status report at once.
    on(Frame2).click = [this] { WriteWebReports(station_); };
    const auto option = [this](QRadioButton*& member, const char* name, const char* caption, int top) {
        member = new QRadioButton(QString::fromLatin1(caption), Frame2);
        member->setObjectName(QString::fromLatin1(name));
        member->setAutoExclusive(false);
        placeTwips(member, 60, top, 1035, 210);
        QRadioButton* chosen = member;
        connect(member, &QRadioButton::clicked, this, [this, chosen] { findOption_Click(chosen); });
    };
    option(optFndInv, "optFndInv", "&Invoice #", 210);
    option(optFndNm, "optFndNm", "&Name", 420);
    option(optFndAddrs, "optFndAddrs", "&Address", 630);
    option(optFindTel, "optFindTel", "&Tel Nmbr", 840);
    option(optFndPO, "optFndPO", "p.&O. #", 1050);

    lblInform = new QLabel(pctControls);
    lblInform->setObjectName(QStringLiteral("lblInform"));
    lblInform->setAlignment(Qt::AlignCenter);
    lblInform->setWordWrap(true);
    placeTwips(lblInform, 1305, 270, 3660, 915);

    txtEnter = new QLineEdit(pctControls);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    placeTwips(txtEnter, 2070, 360, 1995, 360);
    txtEnter->hide();
    on(txtEnter).change = [this] { txtEnter_Change(); };
    on(txtEnter).keyDown = [this](int& KeyCode, int Shift) { txtEnter_KeyDown(KeyCode, Shift); };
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
    placeTwips(lblInstrct, 2070, 720, 1995, 555);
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
    constexpr int ActionsWidth = 3120;
    placeTwips(frmActions, 5040, 75, ActionsWidth, 915);
    // Each action option acts as a button: it is switched off again at once. Funds
    // received and the parts order stay off until their windows exist.
    const auto action = [this, ActionsWidth](QRadioButton*& member, const char* name, const char* caption, int left, int top,
                               void (frmWipReview::*handler)() = nullptr) {
        member = new QRadioButton(QString::fromLatin1(caption), frmActions);
        member->setObjectName(QString::fromLatin1(name));
        member->setAutoExclusive(false);
        // The right column stops at the frame's edge.
        placeTwips(member, left, top, std::min(1575, ActionsWidth - 45 - left), 210);
        member->setEnabled(handler != nullptr);
        if (handler)
            connect(member, &QRadioButton::clicked, this, handler);
    };
    action(optUisConnection, "optUisConnection", "create &UIS", 90, 225, &frmWipReview::optUisConnection_Click);
    action(optFundsReceipt, "optFundsReceipt", "enter &Funds rcvd", 90, 435);
    action(optPartOrder, "optPartOrder", "o&Rder parts", 90, 645);
    action(optAppnd, "optAppnd", "add to &History", 1755, 225, &frmWipReview::optAppnd_Click);
    action(optScheduling, "optScheduling", "&Scheduling", 1755, 435, &frmWipReview::optScheduling_Click);
    optScheduling->setToolTip(QStringLiteral(
        "All scheduling after initial job creation (when it's typically done from the Callsheet) should be done "
        "either via this button or, more easily, by Rt-Clicking on the location address line and using the OnMap "
        "method"));
    action(optPrint, "optPrint", "&Print options", 1755, 645, &frmWipReview::optPrint_Click);

    cmdArchive = new QPushButton(QStringLiteral("run archi&Ve routine, whole file"), pctControls);
    cmdArchive->setObjectName(QStringLiteral("cmdArchive"));
    placeTwips(cmdArchive, 5040, 1035, 2475, 255);
    connect(cmdArchive, &QPushButton::clicked, this, [this] { cmdArchive_Click(); });
    cmdExit = new QPushButton(QStringLiteral("Exit"), pctControls);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    placeTwips(cmdExit, 7515, 1035, 645, 255);
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

std::array<StatusBox*, 10> frmWipReview::statusBoxes() const
{
    return {chkSchdl, chkSchdld, chkDsptchd, chkWtngTch, chkWtngPrts, chkAuthoPndng, chkCmpltd, chkRcrdd, chkDelete,
            chkOthr};
}

std::array<TextBox*, 8> frmWipReview::searchBoxes() const
{
    return {txtCstmrNm,   txtLctnNm,    txtCstmrAddrs, txtLctnAddrs,
            txtCstmrTel1, txtLctnTel1, txtCstmrTel2,  txtLctnTel2};
}

int frmWipReview::indexFileOf(const TextBox* box) const
{
    if (box == txtCstmrNm || box == txtLctnNm)
        return NameIndex;
    if (box == txtCstmrAddrs || box == txtLctnAddrs)
        return AddressIndex;
    return TelephoneIndex;
}

bool frmWipReview::isActiveChild() const
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
}

// ---- Showing and saving the job ---------------------------------------------------

void frmWipReview::markChanged()
{
    if (!Loaded.Loading)
        Loaded.RcrdChngd = true;
}

void frmWipReview::LoadRecord(bool AvoidGettingFocus)
{
    LnUIS->hide();
    if (!Loaded.LoadRecord())
        return;
    statusPressed_ = false;
    showLoadedJob(AvoidGettingFocus);
}

void frmWipReview::showLoadedJob(bool AvoidGettingFocus)
{
    const JobRecord& job = Loaded.Job;
    Loaded.Loading = true;
    setCaption(Loaded.Caption());
    ShowStatus(job.Status);
    lblOrgnDsk->setText(job.Desk + QLatin1Char(' ') + FormatDate(job.OriginDate, QStringLiteral("h:nn am/pm")));
    lblOrgnDt->setText(FormatDate(job.OriginDate, QStringLiteral("ddd m/d/yy")));
    txtCstmrNm->setText(job.CustomerName);
    txtCstmrAddrs->setText(job.CustomerAddress);
    txtCstmrCty->setText(job.CustomerCity);
    txtLctnNm->setText(job.LocationName);
    txtLctnAddrs->setText(job.LocationAddress);
    txtLctnCty->setText(job.LocationCity);
    const struct {
        TextBox* box;
        int suffix;
        const QString& stored;
    } telephones[4] = {{txtCstmrTel1, 3, job.CustomerTel1},
                       {txtCstmrTel2, 4, job.CustomerTel2},
                       {txtLctnTel1, 8, job.LocationTel1},
                       {txtLctnTel2, 9, job.LocationTel2}};
    for (const auto& t : telephones) {
        QString extension;
        t.box->setText(splitTelephone(t.stored, extension));
        txtTelSffx[t.suffix]->setText(extension);
    }
    txtApplTp->setText(job.ItemType);
    txtApplMk->setText(job.Make);
    txtAppmnt->setText(job.Appointment);
    txtDscrptn->setText(job.Description);
    cmdMoreInfo->setText(Loaded.strMoreInfo.isEmpty() ? QStringLiteral("Empty") : QStringLiteral("Yes"));
    txtHistory->setText(historyForBox(job.History));
    Loaded.RcrdChngd = false;
    ClearFindOptions();
    if (OpenedForReport) {
        if (Form* report = Form::findLoaded(QStringLiteral("frmWipReport")))
            report->setFocus();
    } else if (!AvoidGettingFocus) {
        frmActions->setEnabled(true);
        if (isVisible())
            pctControls->setFocus();
    }
    const QString warning = Loaded.HistorySpaceWarning();
    lblInform->setText(warning);
    if (!warning.isEmpty())
        lblInform->show();
    Loaded.Loading = false;

    const qint32 shown = Loaded.InvNmbr;
    station_.wait.WaitTicks(2);
    if (Loaded.InvNmbr == shown)
        LoadUisInfo();
}

void frmWipReview::collectBoxes()
{
    JobRecord& job = Loaded.Job;
    job.CustomerName = txtCstmrNm->text();
    job.CustomerAddress = txtCstmrAddrs->text();
    job.CustomerCity = txtCstmrCty->text();
    job.CustomerTel1 = joinTelephone(txtCstmrTel1->text(), txtTelSffx[3]->text());
    job.CustomerTel2 = joinTelephone(txtCstmrTel2->text(), txtTelSffx[4]->text());
    job.LocationName = txtLctnNm->text();
    job.LocationAddress = txtLctnAddrs->text();
    job.LocationCity = txtLctnCty->text();
    job.LocationTel1 = joinTelephone(txtLctnTel1->text(), txtTelSffx[8]->text());
    job.LocationTel2 = joinTelephone(txtLctnTel2->text(), txtTelSffx[9]->text());
    job.ItemType = txtApplTp->text();
    job.Make = txtApplMk->text();
    job.Appointment = txtAppmnt->text();
    job.Description = txtDscrptn->text();
    job.History = historyFromBox(txtHistory->text());
    job.Status = StatusFromCheckBoxes();
}

void frmWipReview::cmdArchive_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    const MainTimerControl* timers = MainTimersOf(station_);
    const bool unattended = timers && timers->ArchivingInProgress;
    const int stations = station_.stations.StationCount;
    if (!unattended) {
        if (dialogs.message(ArchiveCautionText(stations), Buttons::YesNoCancel, Icon::None,
                            QStringLiteral("-----CAUTION ADVISED-----"), 1) != Answer::Yes)
            return;
        if (dialogs.message(ArchiveWarningText(), Buttons::YesNoCancel, Icon::None, QStringLiteral("WARNING"), 1) !=
            Answer::Yes)
            return;
    }
    if (Loaded.RcrdChngd)
        RecordChanges();
    bool updateFailed = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ArchiveJobRecords(updateFailed);
    QApplication::restoreOverrideCursor();
    if (stations > 1 && !updateFailed && !unattended) {
        QString successes, failures, errorLog;
        CopyCstmrDbaseToStations(station_, successes, failures, errorLog, true, MainWindowCopyLinks(main_, station_));
    }
}

void frmWipReview::ArchiveJobRecords(bool& updateFailed)
{
    frmActions->setEnabled(false);
    txtEnter->hide();
    cmdSrch->hide();
    JobArchiveRunHooks hooks;
    hooks.inform = [this](const QString& line) {
        lblInform->setText(line);
        lblInform->show();
        station_.wait.WaitTicks(1);
    };
    const JobArchiveRunOutcome outcome = wf::ArchiveJobRecords(station_, updateFailed, hooks);
    if (outcome.completed) {
        Loaded.RcrdCount = outcome.kept;
        Loaded.RcrdNmbr = 0;
    }
    lblInform->hide();
    StepRecord(10000);
    frmActions->setEnabled(true);
}

LoadedJob::SaveResult frmWipReview::RecordChanges()
{
    collectBoxes();
    const LoadedJob::SaveResult result = Loaded.RecordChanges();
    if (result == LoadedJob::SaveResult::Merged) {
        // Another station's edits were kept beside this user's: the boxes show the
        // job as it now stands.
        showLoadedJob(true);
    } else if (result == LoadedJob::SaveResult::Saved) {
        statusPressed_ = false;
        Loaded.Loading = true;
        txtHistory->setText(historyForBox(Loaded.Job.History));
        Loaded.Loading = false;
    }
    return result;
}

void frmWipReview::savePending()
{
    if (Loaded.RcrdChngd && Loaded.RcrdNmbr > 0)
        RecordChanges();
}

bool frmWipReview::IsMyRecordChanged()
{
    return isVisible() && Loaded.IsMyRecordChanged();
}

void frmWipReview::Timer1_Timer()
{
    if (timerBusy_ || !isVisible())
        return;
    timerBusy_ = true;
    if (Loaded.Timer1() == LoadedJob::WatchResult::Reloaded) {
        statusPressed_ = false;
        showLoadedJob(false);
    }
    timerBusy_ = false;
}

void frmWipReview::Timer2_Timer()
{
    if (timerBusy_ || !isVisible())
        return;
    timerBusy_ = true;
    savePending();
    timerBusy_ = false;
}

void frmWipReview::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    Timer1->start();
    Timer2->start();
}

void frmWipReview::hideEvent(QHideEvent* event)
{
    Timer1->stop();
    Timer2->stop();
    Form::hideEvent(event);
}

// ---- Activation, requests and stepping -----------------------------------------------

void frmWipReview::Form_Activate()
{
    ++activations_;
    runActivation();
}

void frmWipReview::Form_Deactivate()
{
    savePending();
}

void frmWipReview::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    savePending();
}

void frmWipReview::runActivation()
{
    if (moreInfoReturn_) {
        moreInfoReturn_ = false;
        return;
    }
    {
        JobsCurrentReadOpen open(station_.catalogue);
        Loaded.RcrdCount = JobRecordCount(station_.catalogue);
    }
    if (Loaded.RcrdCount == 0) {
        disabledForEmptyFile_ = true;
        pctControls->setEnabled(false);
        return;
    }
    OpenedForReport = OpenedForMap = OpenedFromOther = false;
    if (lblComm <= 0) {
        if (Loaded.RcrdNmbr == 0)
            StepRecord(10000);
        return;
    }
    if (Form* report = Form::findLoaded(QStringLiteral("frmWipReport")); report && report->isVisible()) {
        setTop(report->Top() + report->Height());
        OpenedForReport = true;
    } else if (IsFormShowing(QStringLiteral("frmMap"))) {
        setTop(4560);
        OpenedForMap = true;
    } else {
        OpenedFromOther = true;
    }
    FindJobByInvoice(lblComm);
}

void frmWipReview::RequestJob(qint32 number)
{
    lblComm = number;
    const int before = activations_;
    const bool wasActive = isVisible() && isActiveChild();
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    if (number > 0 && (wasActive || activations_ == before))
        runActivation();
}

void frmWipReview::ShowForKey()
{
    // The shown job is read again, so that InvNmbr always belongs to the slot shown
    // and a later save is never refused for it.
    savePending();
    lblComm = 0;
    const qint32 shownBefore = Loaded.RcrdNmbr;
    const int before = activations_;
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    if (activations_ == before)
        runActivation();
    // A job the activation has just loaded is not read twice.
    if (shownBefore > 0 && Loaded.RcrdNmbr <= Loaded.RcrdCount && !disabledForEmptyFile_)
        LoadRecord(false);
}

void frmWipReview::StepRecord(int direction)
{
    if (lstDbase->isVisible())
        lstDbase->hide();
    const qint64 count = Loaded.RcrdCount;
    if (count == 0)
        return;
    qint64 slot = 0;
    switch (direction) {
    case 0: slot = 1; break;
    case 10000: slot = count; break;
    case 1:
        if (Loaded.RcrdNmbr >= count) {
            Sound::Beep();
            return;
        }
        slot = Loaded.RcrdNmbr + 1;
        break;
    case -1:
        if (Loaded.RcrdNmbr <= 1) {
            Sound::Beep();
            return;
        }
        slot = Loaded.RcrdNmbr - 1;
        break;
    default: return;
    }
    savePending();
    Loaded.RcrdNmbr = qint32(slot);
    LoadRecord(false);
}

// ---- Status boxes ----------------------------------------------------------------

void frmWipReview::ShowStatus(int code)
{
    const auto boxes = statusBoxes();
    for (StatusBox* box : boxes)
        box->setChecked(false);
    boxes[code >= 1 && code <= 9 ? code - 1 : 9]->setChecked(true);
}

qint16 frmWipReview::StatusFromCheckBoxes() const
{
    std::array<bool, 9> ticked{};
    const auto boxes = statusBoxes();
    for (int k = 0; k < 9; ++k)
        ticked[k] = boxes[k]->isChecked();
    return StatusToSave(ticked, Loaded.Snapshot.isEmpty() ? 0 : JobRecord::fromRecord(Loaded.Snapshot).Status,
                        statusPressed_);
}

void frmWipReview::statusBox_MouseDown(int code)
{
    const auto boxes = statusBoxes();
    StatusBox* pressed = boxes[code >= 1 ? code - 1 : 9];
    for (StatusBox* box : boxes)
        box->setChecked(false);
    pressedCaption_ = pressed->text();
    pressed->setText(QStringLiteral("%1 day(s) grace").arg(station_.GracePeriods.forStatus(code)));
}

void frmWipReview::statusBox_MouseUp(int code)
{
    StatusBox* pressed = statusBoxes()[code >= 1 ? code - 1 : 9];
    if (!pressedCaption_.isEmpty())
        pressed->setText(pressedCaption_);
    pressedCaption_.clear();
    ShowStatus(code >= 1 ? code : 0);
    if (Loaded.RcrdNmbr == 0)
        return;
    const int stored = Loaded.Snapshot.isEmpty() ? 0 : JobRecord::fromRecord(Loaded.Snapshot).Status;
    if (OkayToChangeStatus(code)) {
        if (CheckStatusChange(code, stored).changes) {
            statusPressed_ = true;
            Loaded.RcrdChngd = true;
        }
    } else {
        ShowStatus(stored);
    }
}

bool frmWipReview::OkayToChangeStatus(int pressed)
{
    const int stored = Loaded.Snapshot.isEmpty() ? 0 : JobRecord::fromRecord(Loaded.Snapshot).Status;
    const StatusChangeCheck check = CheckStatusChange(pressed, stored);
    if (!check.changes || !check.needsPassword)
        return true;
    station_.env.dialogs->tell(check.warning);
    return AskManagerPassword(station_, false);
}

void frmWipReview::DoFlipFlop()
{
    const std::pair<TextBox*, TextBox*> pairs[5] = {{txtCstmrNm, txtLctnNm},
                                                    {txtCstmrAddrs, txtLctnAddrs},
                                                    {txtCstmrCty, txtLctnCty},
                                                    {txtCstmrTel1, txtLctnTel1},
                                                    {txtCstmrTel2, txtLctnTel2}};
    for (const auto& [customer, location] : pairs) {
        const QString kept = customer->text();
        customer->setText(location->text());
        location->setText(kept);
    }
}

void frmWipReview::LoadUisInfo()
{
    const QList<qint32> units = UnitInfoDatabase(station_).ListUnitsForJob(Loaded.InvNmbr, false);
    UisCount = qint16(std::min<qsizetype>(units.size(), 5));
    UisList = {};
    for (int i = 0; i < UisCount; ++i)
        UisList[i] = units[i];
    if (UisCount == 0) {
        Loaded.UisNmbr = 0;
        optUisConnection->setText(QStringLiteral("create &UIS"));
        LnUIS->hide();
        return;
    }
    Loaded.UisNmbr = UisList[0];
    optUisConnection->setText(UisCount == 1 ? QStringLiteral("*UIS # %1*").arg(UisList[0])
                                            : QStringLiteral("*UIS - %1 items*").arg(UisCount));
    LnUIS->show();
}

void frmWipReview::cmdMoreInfo_Click()
{
    auto* windows = dynamic_cast<CallsheetWindowSet*>(main_.callsheetPages());
    if (!windows || Loaded.RcrdNmbr == 0)
        return;
    moreInfoReturn_ = true;
    frmMoreInfo& notes = MoreInfoFormOf(*windows);
    notes.LoadWithRequest(this, Loaded.strMoreInfo, QStringLiteral("Job # ") + QString::number(Loaded.InvNmbr));
    constexpr int MoreInfoWidth = JobRecord::TextWidths[14];
    notes.AcceptChange = [this](const QString& text) {
        // The job's more-info field holds 558 characters; a longer text is refused
        // rather than cut when saved.
        if (text.size() > MoreInfoWidth) {
            station_.env.dialogs->tell(
                QStringLiteral("The notes of a job hold at most %1 characters; with this change they would "
                               "hold %2.  Please shorten them.")
                    .arg(MoreInfoWidth)
                    .arg(text.size()),
                Icon::Exclamation, QStringLiteral("Sorry"));
            return false;
        }
        Loaded.RcrdChngd = true;
        return true;
    };
    notes.ReturnText = [this](const QString& text) {
        Loaded.strMoreInfo = text;
        Loaded.RcrdChngd = true;
        cmdMoreInfo->setText(TrimBlanks(text).isEmpty() ? QStringLiteral("Empty") : QStringLiteral("Yes"));
    };
}

void frmWipReview::txtHistory_Change()
{
    if (Loaded.Loading)
        return;
    Loaded.RcrdChngd = true;
    main_.MhState1->setValue(false);
    if (QApplication::focusWidget() != txtHistory)
        return;
    Loaded.HstryPrcnt = historyFromBox(txtHistory->text()).size() * 100.0 / JobRecord::HistoryWidth;
    lblInform->setText(Loaded.HistorySpaceWarning());
}

void frmWipReview::txtHistory_LostFocus()
{
    txtHistory->setBackColor(JobBoxBack);
    if (!isActiveChild() || Loaded.RcrdChngd)
        return;
    Loaded.Loading = true;
    txtHistory->setText(historyForBox(TrimBlanks(Loaded.Job.History)));
    Loaded.Loading = false;
}

void frmWipReview::txtAppmnt_Change()
{
    if (Loaded.Loading)
        return;
    // The box is only the appointment the job was first given; the first typed change
    // of an editing spell says so.
    if (!Loaded.RcrdChngd)
        station_.env.dialogs->tell(
            QStringLiteral(
                "Please note that, within the JobsCurrent form, this box reflects nothing but the historical fact "
                "of when the job was initially scheduled, as from its originating Callsheet.  It has no effect in "
                "regard to subsequent appointments, or even changes in the original appointment.  To change or "
                "create an actual item within the Wrenfield schedule, you must use one of the many means provided "
                "for the purpose (e.g., as one means for creating an appointment for an existing job, you may click "
                "on this form's 'Schedule' button; to change an existing an appointment, you must edit its existing "
                "entry from directly within the ScheduleList form).  Changing the text within this particular box "
                "does nothing functional."),
            Icon::Information);
    Loaded.RcrdChngd = true;
}

void frmWipReview::telephone_DblClick(TextBox* box)
{
    const QString number = box->text().trimmed();
    if (number.isEmpty())
        return;
    ShowDialer(station_, dynamic_cast<CallsheetWindowSet*>(main_.callsheetPages()), number);
}

// ---- Exit and keys ---------------------------------------------------------------

void frmWipReview::cmdExit_Click()
{
    StopSrch = true;
    if (lstSlctUIS->isVisible()) {
        lstSlctUIS->hide();
    } else if (lstDbase->isVisible()) {
        lstDbase->hide();
    } else if (QApplication::focusWidget() == txtHistory) {
        pctControls->setFocus();
    } else if (txtEnter->isVisible()) {
        txtEnter->hide();
        cmdSrch->hide();
        lblInstrct->hide();
        ClearFindOptions();
    } else {
        savePending();
        Unload();
    }
    if (Form* report = Form::findLoaded(QStringLiteral("frmWipReport")); report && report->isVisible())
        report->setFocus();
}

int frmWipReview::tabPositionOf(const QWidget* control) const
{
    const QWidget* jobBoxes[18] = {txtCstmrNm,   txtCstmrAddrs, txtCstmrCty,   txtCstmrTel1,  txtTelSffx[3],
                                   txtCstmrTel2, txtTelSffx[4], txtLctnNm,     txtLctnAddrs,  txtLctnCty,
                                   txtLctnTel1,  txtTelSffx[8], txtLctnTel2,   txtTelSffx[9], txtApplTp,
                                   txtApplMk,    txtAppmnt,     txtDscrptn};
    for (int k = 0; k < 18; ++k)
        if (control && (control == jobBoxes[k] || control->parentWidget() == jobBoxes[k]))
            return k;
    if (control == txtHistory || (control && control->parentWidget() == txtHistory))
        return 28;
    return 1000;
}

void frmWipReview::Form_KeyDown(int& KeyCode, int Shift)
{
    swallowChar_ = false;
    if (KeyCode == vk::Escape && Shift == 0) {
        KeyCode = 0;
        cmdExit_Click();
        return;
    }
    if (KeyCode == vk::F1 && Shift == 0) {
        KeyCode = 0;
        searchCustomerDbase();
        return;
    }
    if (KeyCode == vk::F11 && Shift == AltMask) {
        KeyCode = 0;
        ShowNewProblemCustomer();
        return;
    }
    if (KeyCode == 'P' && Shift == (ShiftMask | CtrlMask | AltMask)) {
        // The key goes on to the program-wide keys, and then no further: handed back
        // to the window it would start the marking again.
        swallowChar_ = true;
        MarkItemsAsSalesRecorded();
        HandleGlobalKeys(this, KeyCode, Shift);
        KeyCode = 0;
        return;
    }
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    // Stepping through the slots and the exchange of the two blocks; the history and
    // description boxes keep their own page keys.
    QWidget* focused = QApplication::focusWidget();
    const int focusTab = tabPositionOf(focused);
    if (focusTab != 28) {
        if ((KeyCode == vk::Next || KeyCode == vk::Prior) && (Shift == 0 || Shift == CtrlMask) && focusTab != 17) {
            const bool next = KeyCode == vk::Next;
            KeyCode = 0;
            StepRecord(Shift == CtrlMask ? (next ? 10000 : 0) : (next ? 1 : -1));
            return;
        }
        if (KeyCode == 'F' && Shift == CtrlMask) {
            KeyCode = 0;
            DoFlipFlop();
            return;
        }
    }
    // The letters act as hot keys only away from the job's text boxes and the history
    // (where they are typed), and not while a name, address or invoice search is typed.
    if (focusTab > 18 && focusTab != 28 && !optFndInv->isChecked() && !optFndNm->isChecked() &&
        !optFndAddrs->isChecked())
        swallowChar_ = letterHotKey(KeyCode, Shift) || swallowChar_;
}

bool frmWipReview::letterHotKey(int& KeyCode, int Shift)
{
    if (KeyCode == 'M') {
        cmdMoreInfo_Click();
        return true;
    }
    if (Shift != 0)
        return false;
    const std::pair<int, QRadioButton*> finds[5] = {
        {'A', optFndAddrs}, {'I', optFndInv}, {'N', optFndNm}, {'O', optFndPO}, {'T', optFindTel}};
    for (const auto& [letter, option] : finds)
        if (KeyCode == letter) {
            findOption_Click(option);
            return true;
        }
    switch (KeyCode) {
    case 'F':
    case 'R':
        // Funds received and the parts order have no window yet: the key does nothing.
        KeyCode = 0;
        return true;
    case 'H': KeyCode = 0; optAppnd_Click(); return true;
    case 'P': KeyCode = 0; optPrint_Click(); return true;
    case 'S': KeyCode = 0; optScheduling_Click(); return true;
    case 'U': KeyCode = 0; optUisConnection_Click(); return true;
    case 'V': cmdArchive_Click(); return true;
    default: return false;
    }
}

void frmWipReview::Form_KeyPress(int& KeyAscii)
{
    // Escape and Ctrl-F have done their work in the key-down; their characters go no
    // further (a character that reached the window itself would run the key again).
    // A hot letter is not typed either.
    if (KeyAscii == 27 || KeyAscii == 6 || swallowChar_) {
        swallowChar_ = false;
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == 0 || Loaded.RcrdNmbr > 0)
        return;
    // With no job shown, nothing may be typed into the job's boxes.
    if (tabPositionOf(QApplication::focusWidget()) <= 17) {
        KeyAscii = 0;
        station_.env.dialogs->tell(QStringLiteral("Sorry, you can't edit a non-existing record."));
    }
}

void frmWipReview::Form_MouseDown(int Button, double X, double Y)
{
    if (Button != 2)
        return;
    const auto edges = [](const QWidget* w) {
        const QRect r = w->geometry();
        return std::array<double, 4>{pixelsToTwips(r.left()), pixelsToTwips(r.top()),
                                     pixelsToTwips(r.left() + r.width()), pixelsToTwips(r.top() + r.height())};
    };
    const auto tel1 = edges(txtCstmrTel1);
    const auto tel2 = edges(txtCstmrTel2);
    TextBox* left = nullptr;
    TextBox* right = nullptr;
    if (Y > tel1[3] && Y < edges(txtLctnNm)[1]) {
        left = txtCstmrTel1;
        right = txtCstmrTel2;
    } else if (Y > edges(txtLctnTel1)[3] && Y < edges(txtApplTp)[1]) {
        left = txtLctnTel1;
        right = txtLctnTel2;
    } else {
        return;
    }
    if (X < tel1[2] - tel1[0])
        telephone_DblClick(left);
    else if (X > tel2[0] && X < tel2[2])
        telephone_DblClick(right);
}

void frmWipReview::showAddressOnMap(bool location)
{
    TextBox* name = location ? txtLctnNm : txtCstmrNm;
    TextBox* address = location ? txtLctnAddrs : txtCstmrAddrs;
    TextBox* city = location ? txtLctnCty : txtCstmrCty;
    main_.formRequests().showOnMap(station_, this, name->text(), address->text(), city, txtAppmnt);
}

void frmWipReview::ShowNewProblemCustomer()
{
    const bool client = IsHighVolumeClient(station_.HvcAbbreviations, txtCstmrNm->text());
    const std::array<TextBox*, 5> block = client
        ? std::array<TextBox*, 5>{txtLctnNm, txtLctnAddrs, txtLctnCty, txtLctnTel1, txtLctnTel2}
        : std::array<TextBox*, 5>{txtCstmrNm, txtCstmrAddrs, txtCstmrCty, txtCstmrTel1, txtCstmrTel2};
    BlackListFormOf(main_, station_)
        .ShowForNew(this, block[0]->text(), block[1]->text(), block[2]->text(), block[3]->text(), block[4]->text(),
                    QString());
}

// ---- The actions -----------------------------------------------------------------

bool frmWipReview::beginAction()
{
    for (QRadioButton* option : {optUisConnection, optAppnd, optScheduling, optPrint})
        option->setChecked(false);
    if (SrchBusy) {
        Sound::Beep();
        return false;
    }
    if (Loaded.RcrdChngd && Loaded.RcrdNmbr > 0 && RecordChanges() == LoadedJob::SaveResult::Refused)
        return false;
    return true;
}

void frmWipReview::optUisConnection_Click()
{
    if (!beginAction())
        return;
    lstSlctUIS->clear();
    if (UisCount <= 1) {
        lstSlctUIS->hide();
        ShowUnitInfoForRequest(main_, station_, *this, QStringLiteral("WipRecord"),
                               UisCount == 1 ? Loaded.UisNmbr : 0);
        return;
    }
    UnitInfoDatabase units(station_);
    for (int i = 0; i < UisCount; ++i) {
        UnitInfoEntry entry;
        units.GetUnitInfoEntry(UisList[i], entry);
        auto* line = new QListWidgetItem(QStringLiteral("# %1, %2 %3")
                                             .arg(UisList[i])
                                             .arg(ProperCase(entry.make), ProperCase(entry.type)),
                                         lstSlctUIS);
        line->setData(Qt::UserRole, UisList[i]);
    }
    placeTwips(lstSlctUIS, 5130, 0, 1680, UisCount * 200 + 45);
    lstSlctUIS->show();
    lstSlctUIS->raise();
    lstSlctUIS->setFocus();
}

void frmWipReview::lstSlctUIS_Click()
{
    QListWidgetItem* line = lstSlctUIS->currentItem();
    if (!line)
        return;
    const qint32 unit = line->data(Qt::UserRole).toInt();
    lstSlctUIS->hide();
    ShowUnitInfoForRequest(main_, station_, *this, QStringLiteral("WipRecord"), unit);
}

void frmWipReview::optAppnd_Click()
{
    optAppnd->setChecked(false);
    if (Loaded.RcrdNmbr <= 0)
        return;
    if (chkRcrdd->isChecked() && !ConfirmWorkOnRecordedJob(*station_.env.dialogs))
        return;
    if (Loaded.RcrdChngd && RecordChanges() == LoadedJob::SaveResult::Refused)
        return;
    txtHistory->setFocus();
    Loaded.Loading = true;
    txtHistory->setText(historyForBox(TrimBlanks(Loaded.Job.History)) + QLatin1Char('\n') +
                        FormatNowStamp(*station_.env.clock) + QLatin1Char(' ') + station_.stations.StationInitials +
                        QStringLiteral(": "));
    Loaded.Loading = false;
    txtHistory->moveCursor(QTextCursor::End);
    // The stamp alone is no edit: typing marks the job changed.
    Loaded.RcrdChngd = false;
}

void frmWipReview::optScheduling_Click()
{
    if (!beginAction())
        return;
    if (Loaded.RcrdNmbr <= 0 || Loaded.InvNmbr == 0) {
        station_.env.dialogs->tell(
            QStringLiteral("You must have a job loaded in this form first, if you want to add it to the schedule"));
        return;
    }
    if (chkRcrdd->isChecked() && !ConfirmWorkOnRecordedJob(*station_.env.dialogs))
        return;
    if (Loaded.RcrdChngd && RecordChanges() == LoadedJob::SaveResult::Refused)
        return;
    SchdListFormOf(main_, station_).EditOrAddPerOutsideRequest(this, ScheduleRequestJobOf(*this));
}

void frmWipReview::optPrint_Click()
{
    if (!beginAction() || Loaded.RcrdNmbr <= 0)
        return;
    JobRecord shown;
    try {
        JobsCurrentReadOpen open(station_.catalogue);
        shown = ReadJobRecord(station_.catalogue, Loaded.RcrdNmbr);
    } catch (const FileError& error) {
        station_.env.dialogs->tell(wipFileErrorText(error), Icon::Exclamation);
        return;
    }
    const JobPrintSource printed(shown);
    const qint16 answer = AskMultipleChoice(
        *station_.env.dialogs,
        QStringLiteral("In what manner do you wish to print this item?|&New Copy of the Invoice|A &Job "
                       "Description/Report|A &Finished-Form Document|&Data to File|&Make a mailing  for this item"),
        this);
    switch (answer) {
    case 1: {
        InvoiceCaller caller;
        PrintInvoice(station_, caller, printed, main_.jobPrintSettings());
        break;
    }
    case 2: {
        PrintJobDescription(station_, QStringLiteral("PrintJobHistoryFromWipReviewForm"), caption(), printed,
                            main_.jobPrintSettings(), QStringLiteral("RECORD FROM CURRENT-JOBS FILE"));
        break;
    }
    case 3:
        // The finished forms are not part of this program yet.
        Sound::Beep();
        break;
    case 4: WriteShownJobInfo(*this, station_, main_.jobPrintSettings()); break;
    case 5: WriteShownMailItem(*this, station_); break;
    default: break;
    }
}

void frmWipReview::ChangeInvoiceNumber()
{
    if (Loaded.RcrdChngd || Loaded.RcrdNmbr <= 0)
        return;
    DialogHost& dialogs = *station_.env.dialogs;
    QString answer;
    do {
        const std::optional<QString> typed = dialogs.inputBox(
            QStringLiteral("WARNING: Use extreme caution.  If invoice numbers are taken out of numerical sequence "
                           "here, serious problems may result"),
            QStringLiteral("New Invoice Number?"));
        if (!typed || typed->isEmpty())
            return;
        answer = *typed;
    } while (!IsInvoiceNumber(answer));
    if (!AskManagerPassword(station_, false))
        return;
    const qint32 wanted = answer.toInt();
    try {
        const QString refusal = ChangeJobInvoiceNumber(station_, Loaded.RcrdNmbr, Loaded.InvNmbr, wanted);
        if (!refusal.isEmpty()) {
            dialogs.tell(refusal, Icon::Exclamation);
            return;
        }
        UpdateInvNmbrIndex(station_);
    } catch (const FileError& error) {
        dialogs.tell(wipFileErrorText(error), Icon::Exclamation);
    }
    LoadRecord(true);
}

void frmWipReview::MarkItemsAsSalesRecorded()
{
    DialogHost& dialogs = *station_.env.dialogs;
    if (dialogs.message(
            QStringLiteral("This procedure will fictionally mark a series of items, as defined by you, as having "
                           "been recorded to the SalesJournal.") +
                QStringLiteral("\r\n\r\n") +
                QStringLiteral("The purpose is to allow you a shortcut means to clear items out of your current "
                               "JobsFile, without having to genuinely go through the recording-to-SalesJournal "
                               "process (as might be needed, for example, if as a beginner you got hopelessly "
                               "behind, and needed some means of catching up, without doing all of the work that "
                               "would normally be involved)."),
            Buttons::OkCancel) != Answer::Ok)
        return;
    // Marking jobs as recorded is a manager's decision.
    if (!AskManagerPassword(station_, false))
        return;
    SalesMarkRange range;
    for (;;) {
        const std::optional<QString> typed = dialogs.inputBox(
            QStringLiteral("Indicate the first 20 characters of the CustomerName line that is in  your target"));
        if (!typed || typed->isEmpty())
            return;
        if (typed->size() == 20) {
            range.namePrefix = *typed;
            break;
        }
        dialogs.tell(QStringLiteral("Sorry, that was not 20 characters"));
    }
    const auto askDate = [&](const QString& prompt, QDate& day) {
        for (;;) {
            const std::optional<QString> typed = dialogs.inputBox(prompt);
            if (!typed || typed->isEmpty())
                return false;
            day = ParseDateText(*typed, *station_.env.clock);
            if (day.isValid())
                return true;
            dialogs.tell(QStringLiteral("Sorry, that was not a valid date"));
        }
    };
    if (!askDate(QStringLiteral("Enter the job-creation date for the range of items you want to include"),
                 range.first) ||
        !askDate(QStringLiteral("Enter the ending job-creation date for the range of items you want to include"),
                 range.last))
        return;
    if (dialogs.message(QStringLiteral("Ready to proceed?"), Buttons::YesNoCancel) != Answer::Yes)
        return;
    try {
        MarkJobsRecordedToSales(station_, range);
    } catch (const FileError& error) {
        dialogs.tell(wipFileErrorText(error), Icon::Exclamation);
    }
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
    KeyCode = 0;
    if (cmdSrch->isVisible())
        cmdSrch_Click();
    else if (optFndInv->isChecked())
        station_.env.dialogs->tell(QStringLiteral("Must enter a FULL invoice number, including any leading zeroes."),
                                   Icon::None, QStringLiteral("Hint"));
}

void frmWipReview::cmdSrch_Click()
{
    const QString entry = txtEnter->text();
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

bool frmWipReview::BeginSearchStep()
{
    if (cmdSrch->text().compare(BeginSearch, Qt::CaseInsensitive) == 0)
        SrchStart = Loaded.RcrdCount;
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
    const auto stopped = [this] { return StopSrch; };
    {
        JobsCurrentReadOpen open(station_.catalogue);
        SrchRcrd = FindMatchingJobSlot(station_.catalogue, kind, pattern, SrchStart, stopped);
    }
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
    if (found.Pointer > 0) {
        Loaded.RcrdNmbr = found.Pointer;
        cmdSrch->hide();
        LoadRecord(false);
        txtEnter->hide();
        return;
    }
    if (found.Pointer < 0) {
        if (showArchivedJob)
            showArchivedJob(*this, -found.Pointer);
        else
            Sound::Beep();
        return;
    }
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
    if (lstDbase->count() > 0 && lstDbase->isVisible() && !lstDbase->hasFocus()) {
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
    if (row < 0 || row >= CustomerMatchMemory::Slots)
        return;
    const char source = DbaseMatches.CstmrDbaseMatchKinds[row];
    const qint32 record = DbaseMatches.CstmrDbaseMatches[row];
    if (source == 'N') {
        Sound::Beep();
        return;
    }
    if (source == 'C') {
        // A current job is shown here, in this window.
        savePending();
        {
            JobsCurrentReadOpen open(station_.catalogue);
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
        BlackListFormOf(main_, station_).ShowRequestedItem(record);
        return;
    }
    if (showArchivedJob)
        showArchivedJob(*this, record);
    else
        Sound::Beep();
}

// ---- In the main window --------------------------------------------------------------

frmWipReview& WipReviewFormOf(MainWindow& main, Station& station)
{
    for (Form* form : Form::loadedForms())
        if (auto* review = qobject_cast<frmWipReview*>(form); review && review->window() == &main)
            return *review;
    auto* review = new frmWipReview(main, station);
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
        review, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(QStringLiteral("frmWipReview_frame"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(review, &Form::unloaded, sub, &QObject::deleteLater);
    review->setFixedSize(twipsToPixels(frmWipReview::FormWidth), twipsToPixels(frmWipReview::FormHeight));
    sub->setFixedSize(sub->minimumSizeHint());
    review->setTop(frmWipReview::LoadTop);
    review->setLeft((Form::DesignWidth - frmWipReview::FormWidth) / 2.0);
    review->Hide();
    review->showArchivedJob = [&main, &station](frmWipReview& caller, qint32 archivedNumber) {
        WipArcReviewFormOf(main, station).ShowRequestedItem(&caller, QStringLiteral("A"), archivedNumber, true);
    };
    return *review;
}

bool ShowJobByInvoice(MainWindow& main, Station& station, qint32 jobNumber, Form* caller)
{
    FoundJob found;
    {
        JobsCurrentReadOpen open(station.catalogue);
        found = FindJobRecord(station, jobNumber, JobRecordCount(station.catalogue));
    }
    if (found.Pointer == 0)
        return false;
    frmWipReview& review = WipReviewFormOf(main, station);
    if (found.Pointer < 0) {
        Q_UNUSED(caller);
        if (review.showArchivedJob)
            review.showArchivedJob(review, -found.Pointer);
        else
            Sound::Beep();
        return true;
    }
    review.RequestJob(jobNumber);
    return true;
}

void InstallWipReview(MainWindow& main, Station& station)
{
    const auto open = [&main, &station] { WipReviewFormOf(main, station).ShowForKey(); };
    main.globalKeys().registerFunctionKey(vk::F7, 0, open);
    main.globalKeys().registerToolbarClick(7, 0, open);
    main.setMenuAction(QStringLiteral("mnuWIPRvw"), open);
    InstallJobExports(main, station);
    InstallWipArcReview(main, station);
}

} // namespace wf
