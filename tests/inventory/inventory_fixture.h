#pragma once

#include "core/records.h"
#include "core/station.h"
#include "files/stafftables.h"
#include "files/stockfiles.h"
#include "inventory/inventorystate.h"
#include "support/recording_canvas.h"
#include "support/recording_sound.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf::test {

// The window's surface as the inventory procedures see it, keeping what they draw and
// set: the texts since the last clear, the caption, the cursor lines, the print button
// and the instruction.
class RecordingSurface : public InventorySurface {
public:
    RecordingSurface() { canvas_.setFont(CanvasFont{QStringLiteral("MS Sans Serif"), 8.25, true}); }
    Canvas& canvas() override { return canvas_; }
    void clearDrawing() override
    {
        // Earlier items stay in the document. With 12 items already drawn, clearedAt becomes 12
        // and texts() starts at the thirteenth. The pen goes back to the origin because the canvas
        // itself is not reset.
        ++clears;
        clearedAt = int(canvas_.document().items.size());
        canvas_.moveTo(0, 0);
    }
    void setCaption(const QString& text) override { caption = text; }
    void markLine(bool show, int line, int lineHeight) override
    {
        cursorShown = show;
        cursorTop = show ? (line - 1) * lineHeight : -1;
    }
    void showPrintButton(const QString& text) override { printButton = text; }
    void showInstruction(const QString& text) override { instruction = text; }

    // The texts drawn since the last clear.
    QList<DrawnItem> texts() const
    {
        QList<DrawnItem> shown;
        const QList<DrawnItem>& items = canvas_.document().items;
        for (int i = clearedAt; i < items.size(); ++i)
            if (items.at(i).kind == DrawnItem::Text && !items.at(i).text.isEmpty())
                shown << items.at(i);
        return shown;
    }
    // The texts of line L of the page (drawn at (L - 1) x 195).
    QList<DrawnItem> line(int l) const
    {
        QList<DrawnItem> on;
        for (const DrawnItem& item : texts())
            if (qRound(item.y) == (l - 1) * InventoryState::DefaultLineHeight)
                on << item;
        return on;
    }
    QStringList lineTexts(int l) const
    {
        QStringList words;
        for (const DrawnItem& item : line(l))
            words << item.text;
        return words;
    }
    // Searches the whole document without regard to clearedAt, so a text drawn before the last
    // clear can still be found. The pointer refers into the canvas's own document.
    const DrawnItem* find(const QString& text) const { return canvas_.document().findText(text); }
    // Where a text ends (its x plus its width in the font it was drawn in).
    double rightEdge(const DrawnItem& item) const
    {
        // A separate canvas does the measuring, so the font set on canvas_ stays as the drawing
        // code left it.
        RecordingCanvas measure;
        measure.setFont(item.font);
        return item.x + measure.textWidth(item.text);
    }

    RecordingCanvas canvas_;
    int clears = 0;
    int clearedAt = 0;
    QString caption;
    bool cursorShown = false;
    double cursorTop = -1;
    QString printButton;
    QString instruction;
};

// Adds no separator, so each record must bring its own padding or line end. A failed open ends
// only this function: the test is marked failed but its caller runs on.
inline void WriteRecords(const QString& path, const QList<QByteArray>& records)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray& record : records)
        out.write(record);
}

// A file that cannot be opened gives the same empty result as an empty one; check existence
// separately where that matters.
inline QByteArray ReadBytes(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Also cuts: at width 4, "AB" gains two spaces and "ABCDE" becomes "ABCD".
inline QByteArray Padded(const char* text, int width)
{
    return QByteArray(text).leftJustified(width, ' ', true);
}

// Record n (from 1) of a file of fixed records.
template <typename Record>
Record RecordOf(const QByteArray& file, int n)
{
    return Record::fromRecord(file.mid(qsizetype(n - 1) * Record::Length, Record::Length));
}

inline StockListRecord StockItem(const char* oem, const char* description, const char* ind = "", const char* othr = "")
{
    StockListRecord r;
    r.Oem = QString::fromLatin1(oem);
    r.Ind = QString::fromLatin1(ind);
    r.Othr = QString::fromLatin1(othr);
    r.Mk = QStringLiteral("WP");
    r.Tp = QStringLiteral("WA");
    r.Description = QString::fromLatin1(description);
    r.Retail = QStringLiteral("39.95");
    r.Dscnt = QStringLiteral("35.00");
    r.Trk = QStringLiteral("2");
    r.Sto = QStringLiteral("4");
    return r;
}

// The one purchased day fills both date fields; the default 46000 lies 127 days before the
// fixture's today.
inline InventoryListRecord Unit(const char* location, const char* part, float cost, float share = 0,
                                double purchased = 46000)
{
    InventoryListRecord u;
    u.Location = QString::fromLatin1(location);
    u.PartNumber = QString::fromLatin1(part);
    u.Description = QStringLiteral("Drain pump");
    u.Purchased = purchased;
    u.InStockSince = purchased;
    u.Cost = cost;
    u.ShippingShare = share;
    u.Supplier = QStringLiteral("ABC");
    return u;
}

inline InventoryJournalRecord Movement(const char* part, const char* from, const char* to, qint16 quantity,
                                       float value, double day = 46100)
{
    InventoryJournalRecord m;
    m.PartNumber = QString::fromLatin1(part);
    m.From = QString::fromLatin1(from);
    m.To = QString::fromLatin1(to);
    m.Quantity = quantity;
    m.Value = value;
    m.MovedOn = day;
    return m;
}

template <typename Record>
void WriteFile(const QString& path, const QList<Record>& records)
{
    QList<QByteArray> bytes;
    for (const Record& r : records)
        bytes << r.toRecord();
    WriteRecords(path, bytes);
}

// A station with John Smith (JS) and Ann Bell (AB) on the roster and today 4/15/26.
class InventoryTest : public ::testing::Test {
protected:
    InventoryTest() { FillTechList(s.techs, QStringLiteral("John Smith, Ann Bell")); }
    TestStation t;
    // Must stay declared after t, since members are initialized in order and this reference is
    // taken from it.
    Station& s = t.station();
    InventoryState state;
    RecordingSurface surface;
    RecordingSound sound;
    const double today = toStoredDate(QDate(2026, 4, 15));
    // The day as stored: 46127.
    const QByteArray storedToday = QByteArray::fromHex("00000000e085e640");
};

} // namespace wf::test
