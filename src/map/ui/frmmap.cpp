#include "map/ui/frmmap.h"

#include "core/errors.h"
#include "core/station.h"
#include "platform/canvas.h"

#include <QListWidget>
#include <QPainter>
#include <QTimer>

namespace wf {

frmMap::frmMap(Station& station, QWidget* parent)
    : Form(parent)
    , station_(station)
    , canvas_(std::make_unique<ImageCanvas>(DesignWidth, DesignHeight, PaletteColor(15)))
    , surface_(std::make_unique<MapSurface>(*canvas_, PaletteColor(15)))
{
    setObjectName(QStringLiteral("frmMap"));
    setTwipsGeometry(0, 0, DesignWidth, DesignHeight);
    canvas_->setFont(CanvasFont{QStringLiteral("MS Sans Serif"), 9.75});
    setAttribute(Qt::WA_OpaquePaintEvent);

    lstTechs = new QListWidget(this);
    lstTechs->setObjectName(QStringLiteral("lstTechs"));
    QFont listFont(mapFontFamily(QStringLiteral("MS Sans Serif")));
    listFont.setPointSizeF(8.25);
    lstTechs->setFont(listFont);
    placeTwips(lstTechs, 0, 450, 1410, 255);
    lstTechs->hide();

    tmrReload = new QTimer(this);
    tmrReload->setObjectName(QStringLiteral("tmrReload"));
    tmrReload->setInterval(10000);
    connect(tmrReload, &QTimer::timeout, this, &frmMap::tmrReload_Timer);
}

frmMap::~frmMap() = default;

void frmMap::SetRGBcolors()
{
    routeRGB_ = wf::SetRGBcolors();
}

void frmMap::LoadTechValues()
{
    const QStringList names = wf::LoadTechValues(roster_, geometry_, station_.techs, station_.local.StationDeskNumber);
    lstTechs->clear();
    lstTechs->addItems(names);
    placeTwips(lstTechs, 0, 450, 1410, TechListHeight(geometry_.TchQty));
}

bool frmMap::LoadMapInstrctns()
{
    if (!wf::LoadMapInstrctns(station_, geometry_))
        return false;
    layer_.invalidate();
    LoadTechValues();
    return true;
}

void frmMap::SetViewOrigin()
{
    surface_->setOrigin(ViewOriginX(geometry_, ViewHrz), ViewOriginY(geometry_, ViewVrt));
}

void frmMap::ClearMap()
{
    surface_->clear();
    update();
}

void frmMap::DrawMapInstructions()
{
    layer_.draw(*surface_, geometry_, station_.local.ShowRangeLines);
    update();
}

void frmMap::DrawJobMarkers()
{
    wf::DrawJobMarkers(*surface_, roster_, routeRGB_);
    update();
}

void frmMap::DrawMiniMap()
{
    wf::DrawMiniMap(*surface_, geometry_, roster_, station_.local.ShowMiniMap);
    update();
}

void frmMap::PaintOverview()
{
    wf::PaintOverview(*surface_, geometry_, roster_, routeRGB_, station_.local.ShowRangeLines);
    update();
}

void frmMap::DrawGridLines()
{
    wf::DrawGridLines(*surface_, geometry_);
    GridShown = true;
    update();
}

void frmMap::LoadDayFromCurrentList()
{
    wf::LoadDayFromCurrentList(station_, geometry_, roster_, dayState_);
}

PastDayLoad frmMap::LoadDayFromArchive(int direction)
{
    return wf::LoadDayFromArchive(station_, geometry_, roster_, dayState_, direction);
}

bool frmMap::ReloadIfChanged(bool force)
{
    if (!ReloadDayIfChanged(station_, geometry_, roster_, dayState_, force))
        return false;
    RepaintDay();
    return true;
}

WriteBack frmMap::WriteListBackToFile()
{
    const WriteBack result = wf::WriteListBackToFile(station_, geometry_, roster_, dayState_);
    if (result.reloaded)
        RepaintDay();
    return result;
}

Resequence frmMap::RewriteWithNewSeqence(const QString& TchWhsLst, float RltvPos)
{
    const Resequence result =
        wf::RewriteWithNewSeqence(station_, geometry_, roster_, dayState_, DragEntry, TchWhsLst, RltvPos);
    RepaintDay();
    return result;
}

void frmMap::tmrReload_Timer()
{
    if (reloadBusy_ || !dayState_.ShownDate.isValid())
        return;
    reloadBusy_ = true;
    try {
        if (ReloadDayIfChanged(station_, geometry_, roster_, dayState_, false, false))
            RepaintDay();
    } catch (const FileError&) {
        // An unreadable list is tried again at the next tick.
    }
    reloadBusy_ = false;
}

void frmMap::RepaintDay()
{
    DrawMapInstructions();
    DrawJobMarkers();
}

void frmMap::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    tmrReload->start();
}

void frmMap::hideEvent(QHideEvent* event)
{
    tmrReload->stop();
    Form::hideEvent(event);
}

void frmMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), canvas_->image());
}

void ReloadMapTechValues()
{
    if (auto* map = qobject_cast<frmMap*>(Form::findLoaded(QStringLiteral("frmMap"))))
        map->LoadTechValues();
}

} // namespace wf
