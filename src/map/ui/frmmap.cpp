#include "map/ui/frmmap.h"

#include "core/station.h"
#include "platform/canvas.h"

#include <QListWidget>
#include <QPainter>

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
