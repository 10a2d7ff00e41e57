/*
 * Builds and runs the About box, whose two check boxes mirror this station's marker files and the
 * flags held by the lookup window. The constructor lays out the controls with the title unfinished
 * and the publisher and status blank; Form_Load must follow to fill them and to tick the boxes
 * from the markers. Clicking a box stores nothing by itself: Form_Unload applies both choices, so
 * OK and Escape, which both unload, save them alike.
 */
#include "parts/ui/frmaboutgl.h"

#include "core/programversion.h"
#include "core/station.h"
#include "core/ui/placement.h"
#include "parts/lookupdata.h"
#include "parts/lookupmarkers.h"
#include "platform/canvas.h"
#include "platform/ui/keys.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace wf {

namespace {

const QString TitleDesign = QStringLiteral("Gearloft for Windows, Version ");
const QString LineBreak = QStringLiteral("\r\n");

QFont sansSerif(double points, bool bold)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, double points, bool bold)
{
    auto* control = new QLabel(text, parent);
    control->setObjectName(name);
    control->setFont(sansSerif(points, bold));
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    control->setWordWrap(true);
    return control;
}

} // namespace

frmAboutGL::frmAboutGL(Station& station, LookupHideFlags& flags, QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint)
    , station_(station)
    , flags_(flags)
{
    setObjectName(QStringLiteral("frmAboutGL"));
    setCaption(QStringLiteral("About Gearloft"));
    setTwipsGeometry(0, 0, 6345, 4185);
    setFont(sansSerif(8.25, true));
    setKeyPreview(true);

    lblTitle = label(this, QStringLiteral("lblTitle"), TitleDesign, 12, true);
    placeTwips(lblTitle, 225, 180, 5865, 285);

    lblPublisher = label(this, QStringLiteral("lblPublisher"), QString(), 9.75, false);
    placeTwips(lblPublisher, 225, 600, 5865, 780);

    lblHeading = label(this, QStringLiteral("lblHeading"), QStringLiteral("Status of underlying data files:"), 9.75,
                       true);
    placeTwips(lblHeading, 225, 1500, 5865, 240);

    lblStatus = label(this, QStringLiteral("lblStatus"), QString(), 9.75, true);
    lblStatus->setFrameShape(QFrame::Box);
    placeTwips(lblStatus, 225, 1770, 5865, 900);

    const QString captions[] = {QStringLiteral("Hide List$"), QStringLiteral("Hide Cost$")};
    // Index 0 is the list price box and index 1 the cost box; Form_Load and Form_Unload pair them
    // with their markers by these numbers. The second stands 360 twips below the first, at 3240.
    for (int i = 0; i < 2; ++i) {
        auto* box = new QCheckBox(captions[i], this);
        box->setObjectName(QStringLiteral("chkHide_%1").arg(i));
        box->setFont(sansSerif(8.25, true));
        // The caption stands on the left of the box.
        box->setLayoutDirection(Qt::RightToLeft);
        placeTwips(box, 225, 2880 + i * 360, 1800, 300);
        chkHide.set(i, box);
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(sansSerif(8.25, true));
    cmdOK->setDefault(true);
    placeTwips(cmdOK, 4860, 3120, 1230, 375);
    connect(cmdOK, &QPushButton::clicked, this, &frmAboutGL::cmdOK_Click);

    // OK is the box's cancel button: Escape presses it.
    formEvents().keyDown = [this](int& KeyCode, int Shift) {
        if (KeyCode == vk::Escape && Shift == 0) {
            // Cleared to mark the key as used, so that it is not handled again while the box
            // unloads.
            KeyCode = 0;
            cmdOK_Click();
        }
    };
}

void frmAboutGL::Form_Load()
{
    CenterForm(*this, nullptr, 0);
    lblTitle->setText(VersionTitle(TitleDesign, RunningProgramVersion()));
    lblPublisher->setText(QStringLiteral("Harnwick Software") + LineBreak +
                          QStringLiteral("Model and parts reference data for appliance-repair services,") + LineBreak +
                          QStringLiteral("published separately from the office system."));
    lblStatus->setText(LookupDataStatus(station_));
    // The setting is the marker's existence, so a box is ticked exactly when its marker is found.
    chkHide[0]->setChecked(LookupMarkerExists(station_.paths.HideListPath));
    chkHide[1]->setChecked(LookupMarkerExists(station_.paths.HideCostPath));
}

void frmAboutGL::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    // Each call gets the marker's path, the tick and the lookup window's flag, so that station and
    // open window stay in step. Cancel is left alone, so the unloading goes on.
    ApplyLookupMarker(station_, station_.paths.HideListPath, chkHide[0]->isChecked(), flags_.HideListOn);
    ApplyLookupMarker(station_, station_.paths.HideCostPath, chkHide[1]->isChecked(), flags_.HideCostOn);
}

void frmAboutGL::cmdOK_Click()
{
    Unload();
}

frmAboutGL* ShowAboutGL(Station& station, LookupHideFlags& flags, QWidget& owner)
{
    auto* box = new frmAboutGL(station, flags, &owner);
    // Loaded before it is shown, so that it appears with its texts and ticks in place. Form_Load
    // centres it without an owner, hence the second centring here.
    box->Form_Load();
    CenterForm(*box, owner, 0);
    box->Show();
    return box;
}

} // namespace wf
