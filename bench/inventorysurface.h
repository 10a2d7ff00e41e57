#pragma once

#include "inventory/inventorystate.h"
#include "platform/canvas.h"

namespace wf::bench {

// The inventory window's surface as its lists draw on it, off screen (an image, which
// needs the fonts of a GUI application).
class InventoryBenchSurface : public wf::InventorySurface {
public:
    wf::Canvas& canvas() override { return canvas_; }
    void clearDrawing() override { canvas_.moveTo(0, 0); }
    void setCaption(const QString&) override {}
    void markLine(bool, int, int) override {}
    void showPrintButton(const QString&) override {}
    void showInstruction(const QString&) override {}

private:
    wf::ImageCanvas canvas_{10995, 4320};
};

} // namespace wf::bench
