/*
 * Puts form definitions together as text and drives the finished-forms window with them inside a
 * live main window. A Definition gathers records in call order and turns them into one block of
 * bytes, which built() saves at the station's Generic path before it opens the window and clicks
 * the option button. The fixture gives each test its own station, main window and request
 * recorder. Its helpers that open, click or type run pending events before they return, so a test
 * can check the window at once.
 */
#pragma once

// The finished-forms window on a test station: small definitions written record by
// record, and the window opened from the main window's menu.

#include "claims/ui/frmprintclaims.h"

#include "core/station.h"
#include "program/ui/frmmdimenu.h"
#include "support/recording_form_requests.h"
#include "support/test_station.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace wf::test {

// A small definition written record by record.
struct Definition {
    // These counts go into the header exactly as set. Adding a record doesn't raise them, so the
    // caller keeps them in step, as partsOnly() does with parts.
    int frames = 0, plain = 0, parts = 0, multi = 0, checks = 0, logo = 0, labels = 0;
    int surfaceWidth = 0, surfaceHeight = 0;
    QStringList records;

    Definition& box(const QString& tag, int tab, qint64 colour = 16777215, int top = 0,
                    const QString& font = QStringLiteral("Arial"))
    {
        records << QStringLiteral("\"%1\",120,%2,1200,285,%3,\"%4\",9,False,False,\"\",0,%5")
                       .arg(tag)
                       .arg(top)
                       .arg(colour)
                       .arg(font)
                       .arg(tab);
        return *this;
    }
    Definition& check(const QString& tag, int tab)
    {
        records << QStringLiteral("\"%1\",2000,0,1200,285,14737632,\"Arial\",8,False,False,\"Check\",%2").arg(tag).arg(tab);
        return *this;
    }
    Definition& label(const QString& caption)
    {
        records << QStringLiteral("300,400,1000,200,16777215,\"Arial\",8,False,False,\"%1\"").arg(caption);
        return *this;
    }
    QByteArray bytes() const
    {
        // The header holds ten numbers, the last fixed at 0, then comes one record to a line.
        // partsOnly(2) gives 0,0,2,0,0,0,0,0,0,0 and two box records.
        return (QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,0\r\n")
                    .arg(frames)
                    .arg(plain)
                    .arg(parts)
                    .arg(multi)
                    .arg(checks)
                    .arg(logo)
                    .arg(labels)
                    .arg(surfaceWidth)
                    .arg(surfaceHeight) +
                records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
            .toLatin1();
    }
};

// n parts boxes, all of the surface's grey, with tab indexes from `firstTab`.
inline Definition partsOnly(int n)
{
    Definition d;
    d.parts = n;
    // Tops repeat after ten boxes: box 9 stands at 2700 and box 10 at 0 again, over box 0.
    for (int i = 0; i < n; ++i)
        d.box(QString(), i, 14737632, 300 * (i % 10));
    return d;
}

class PrintClaimsWindow : public ::testing::Test {
protected:
    PrintClaimsWindow()
    {
        main = std::make_unique<frmMDIMenu>(t.env, t.installFolder());
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        InstallClaims(*main, s);
        recorder = new RecordingFormRequests;
        main->setFormRequests(std::unique_ptr<FormRequests>(recorder));
    }
    ~PrintClaimsWindow() override
    {
        // The window goes while the station it was built on still exists; then deletions posted
        // with deleteLater are run, so no form lingers into the next test.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static frmPrintClaims* form()
    {
        return qobject_cast<frmPrintClaims*>(Form::findLoaded(QStringLiteral("frmPrintClaims")));
    }
    frmPrintClaims& open()
    {
        main->menuItem(QStringLiteral("mnuFnshdClms"))->trigger();
        QApplication::processEvents();
        EXPECT_NE(form(), nullptr);
        return *form();
    }
    void write(const QString& path, const QByteArray& bytes)
    {
        // The file closes when f leaves scope, so the bytes are on disk before a caller opens the
        // window. A failed ASSERT leaves only this helper, not the test.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writeSample(const QString& name, const QString& path)
    {
        QFile sample(QStringLiteral(WF_SAMPLE_DIR "/") + name);
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        write(path, sample.readAll());
    }
    void key(frmPrintClaims& w, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        // A focused widget outside w is passed over and w itself gets the key.
        QTest::keyClick(focused && w.isAncestorOf(focused) ? focused : static_cast<QWidget*>(&w), k, modifiers);
        QApplication::processEvents();
    }
    // Chooses a form type by its option button.
    void choose(frmPrintClaims& w, int type)
    {
        QTest::mouseClick(w.optSelectForm[type], Qt::LeftButton);
        QApplication::processEvents();
    }
    // Builds a definition as the Generic form through its option button.
    frmPrintClaims& built(const Definition& d)
    {
        write(s.paths.GenericFrmPath, d.bytes());
        frmPrintClaims& w = open();
        choose(w, 0);
        return w;
    }
    static int shown(const auto& array)
    {
        int n = 0;
        for (const auto* element : array)
            n += element && element->isVisible();
        return n;
    }

    TestStation t;
    Station& s = t.station();
    std::unique_ptr<frmMDIMenu> main;
    // Owned by main once handed over, so it is valid only until main is reset.
    RecordingFormRequests* recorder = nullptr;
};

} // namespace wf::test
