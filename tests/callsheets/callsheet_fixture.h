#pragma once

#include "files/callsheetfile.h"
#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "core/records.h"
#include "core/station.h"
#include "files/invoicelayout.h"
#include "startup/settings.h"
#include "program/ui/frmmdimenu.h"
#include "support/qt_printers.h"
#include "support/test_station.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace wf::test {

// A sheet of desk 1, Current, named as given.
inline CallsheetRecord namedSheet(const QString& name, qint16 desk = 1, const QString& status = QStringLiteral("1"))
{
    CallsheetRecord r;
    r.HibernateOption = QStringLiteral("0");
    r.ActiveDesk = desk;
    r.Status = status;
    r.Surveyed = QStringLiteral("0");
    r.OriginDesk = QStringLiteral("BO");
    r.OriginTime = toStoredDate(QDateTime(QDate(2026, 4, 15), QTime(14, 5)));
    r.CustomerName = name;
    return r;
}

// One station of three desks (this one desk 1, "AL") with its main window and
// four call sheet windows over a call sheet file the test writes.
class CallsheetStation {
public:
    explicit CallsheetStation(TestStation& ts)
        : ts_(ts)
    {
        Station& s = ts.station();
        s.stations.StationCount = 3;
        s.stations.StationNumber = 1;
        s.stations.StationInitials = QStringLiteral("AL");
        const char* captions[] = {"", "Ann's", "Bob's", "Cal's"};
        for (int i = 1; i <= 3; ++i)
            s.stations.StationDeskCaptions[i] = QString::fromLatin1(captions[i]);
        main = std::make_unique<frmMDIMenu>(ts.env, ts.installFolder());
        main->show();
        QTest::qWaitForWindowExposed(main.get());
    }
    ~CallsheetStation()
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The windows' date picker is only counted: an appointment box that gets the
    // focus empty asks for it, and the real one would wait, modal, for a day. A test
    // of the picker itself installs the real one again (InstallPickLists).
    CallsheetWindowSet& install()
    {
        set = &InstallCallsheetWindows(*main, ts_.station());
        set->actions.ShowDatePicker = [this](frmCallSheet&, QWidget*) { ++datePickerRequests; };
        QApplication::processEvents();
        return *set;
    }
    frmCallSheet& w(int k) const { return *set->window(k); }

    // Makes window k the one in use, as a click into it does.
    void use(int k)
    {
        set->giveFocus(k);
        QApplication::processEvents();
        set->page.ActiveCallsheet = qint16(k);
    }
    // Types into box i of window k with real keys; the window then has edits.
    void type(int k, int box, const QString& text)
    {
        w(k).txtBox[box]->setFocus();
        QTest::keyClicks(w(k).txtBox[box], text);
        set->page.CallsheetEdited = true;
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = &w(set->page.ActiveCallsheet);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }

    TestStation& ts_;
    std::unique_ptr<frmMDIMenu> main;
    CallsheetWindowSet* set = nullptr;
    int datePickerRequests = 0;
};

// The network settings of three desks: Ann Lee (this station), Bob Orr and Cal Ray.
inline const QByteArray ThreeDesksNetSettings = "Ann Lee, Bob Orr, Cal Ray\r\n"
                                                "Tom Reed 2\r\n"
                                                "12 Main St\r\n"
                                                "Mapleton, ST 12345\r\n"
                                                "555-123-4567\r\n"
                                                "555-123-9999\r\n"
                                                "0012345678\r\n"
                                                " .08 \r\n"
                                                " .0775 \r\n"
                                                " 1 \r\n"
                                                "555\r\n"
                                                " 0 \r\n"
                                                " 1 \r\n"
                                                " 0 \r\n"
                                                " 3 \r\n"
                                                " 1 \r\n"
                                                " 0 \r\n"
                                                "True\r\n"
                                                " 2 \r\n";

// Writes those network settings and reads them as Ann Lee's station does.
inline void readThreeDesksNetSettings(TestStation& ts)
{
    ts.writeFile(QStringLiteral("server/Wf/Netdata/NetSttng"), ThreeDesksNetSettings);
    ts.station().local.StationName = QStringLiteral("Ann Lee");
    GetNetValues(ts.station());
}

// A call sheet file of these sheets, each slot padded to its full length.
inline QByteArray callsheetFileBytes(const QList<CallsheetRecord>& sheets)
{
    QByteArray bytes;
    for (const CallsheetRecord& r : sheets) {
        QByteArray slot = EncodeCallsheetRecord(r);
        slot.append(QByteArray(callsheetfile::SlotLength - slot.size(), ' '));
        bytes += slot;
    }
    return bytes;
}

inline void writeCallsheetFile(TestStation& ts, const QList<CallsheetRecord>& sheets)
{
    QFile file(ts.station().paths.CllShtFlPath);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(callsheetFileBytes(sheets));
}

inline QList<CallsheetRecord> namedSheets(int count)
{
    QList<CallsheetRecord> sheets;
    for (int i = 1; i <= count; ++i)
        sheets.append(namedSheet(QStringLiteral("SHEET %1").arg(i)));
    return sheets;
}

// Slot n as another station reads it.
inline CallsheetRecord readSlot(Station& station, int n)
{
    station.catalogue.OpenCallsheetFile(false);
    CallsheetRecord r = ReadCallsheetRecord(station, n).record;
    station.catalogue.CloseCallsheetFile();
    return r;
}

// An invoice layout with a header and 36 boxes; box 28, the notes box, 5000 x 1200
// twips in Times New Roman 9, placed left of the right limit unless `noNotesBox`.
inline QByteArray invoiceLayout(bool noNotesBox)
{
    QStringList lines{QStringLiteral("\"GRAPHIC VER 2\",1,0"), QStringLiteral("600,400,4500,1800"),
                      QStringLiteral("0,0,0,0,0"), QStringLiteral("0,0,0,0,0"), QStringLiteral("0,11600,0")};
    for (int n = 1; n <= InvoiceLayoutBoxCount; ++n) {
        if (n == InvoiceNotesBox)
            lines << QStringLiteral("%1,8000,\"Times New Roman\",9,#FALSE#,#FALSE#,5000,1200")
                         .arg(noNotesBox ? 11500 : 1000);
        else
            lines << QStringLiteral("1000,%1,\"Arial\",10,#FALSE#,#FALSE#").arg(100 * n);
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

} // namespace wf::test
