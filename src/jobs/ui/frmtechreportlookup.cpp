/*
 * Runs the technician window's customer lookup: the typed text is tried against one customer index
 * after another, and the first that matches fills the list. Row n of the list and slot n of
 * matchMemory belong together, so the two have to be filled in the same search. Choosing a row
 * beeps, shows a problem customer or opens a job in the archive window, while the keyboard stays
 * with the list. Esc works in two steps, first closing the archive window, then leaving the
 * lookup.
 */
#include "jobs/ui/frmtechreport.h"

#include "shell/ui/textbox.h"
#include "core/errors.h"
#include "core/station.h"
#include "jobs/techlookup.h"
#include "jobs/techsession.h"
#include "jobs/ui/frmwiparcrvw.h"
#include "platform/sound.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "platform/ui/keys.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace wf {

namespace {

frmWipArcRvw* lookupArchiveWindow()
{
    return qobject_cast<frmWipArcRvw*>(Form::findLoaded(QStringLiteral("frmWipArcRvw")));
}

// Puts the archive window in front of the technician window without taking the
// activation from it, once the activation in progress is done.
void raiseLookupArchive()
{
    QPointer<frmWipArcRvw> archive(lookupArchiveWindow());
    if (!archive)
        return;
    // The zero timer fires once control is back in the event loop. With the archive as context
    // object the call is dropped if that window is deleted first, and its state is tested again
    // because it may have been hidden meanwhile.
    QTimer::singleShot(0, archive, [archive] {
        if (archive && archive->isVisible() && archive->ShowingRequest)
            (archive->parentWidget() ? archive->parentWidget() : archive.data())->raise();
    });
}

bool isModeName(const QString& mode, const char* name)
{
    return mode.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

void frmTechReport::enterLookup()
{
    lblMsg->setText(techtext::LookupPrompt());
    lblMsg->show();
    {
        // Emptied with its signals blocked, so that no slot connected to the box takes the
        // clearing for typing.
        const QSignalBlocker quiet(txtEnter);
        txtEnter->setText(QString());
    }
    placeTwips(txtEnter, 2610, 5160, 6100, 660);
    txtEnter->show();
    txtEnter->setFocus();
}

void frmTechReport::DbaseCheck(qint16 indexFileNumber, const QString& target)
{
    QStringList lines;
    FillCustomerMatchList(lines, matchMemory, station_.catalogue, indexFileNumber, target);
    {
        const QSignalBlocker quiet(lstDbase);
        lstDbase->clear();
        lstDbase->addItems(lines);
        // With row -1 current, lstDbase_Click returns until a row has really been chosen.
        lstDbase->setCurrentRow(-1);
    }
    if (lstDbase->count() > 0) {
        lstDbase->show();
        lstDbase->raise();
        lblMsg->setText(QString());
    } else {
        lstDbase->hide();
        lblMsg->setText(techtext::NoMatches());
        lblMsg->show();
    }
}

void frmTechReport::lookupTextChanged()
{
    const QString text = txtEnter->text();
    if (text.size() < TechLookupMinimumCharacters) {
        {
            const QSignalBlocker quiet(lstDbase);
            lstDbase->clear();
        }
        lstDbase->hide();
        lblMsg->setText(techtext::LookupShortPrompt());
        lblMsg->show();
        return;
    }
    // DbaseCheck shows the list only when it got lines, so the list's visibility is the search
    // result. When no index matches, the last search leaves the no-match message standing.
    for (const int index : TechLookupIndexOrder) {
        DbaseCheck(qint16(index), text);
        if (lstDbase->isVisible())
            break;
    }
}

void frmTechReport::lstDbase_Click()
{
    const int row = lstDbase->currentRow();
    // The row indexes matchMemory's arrays directly, so it has to lie within 0 to Slots - 1.
    // choosing_ turns away a second run started while the first still opens a window; Done clears
    // it on every way out, exceptions included.
    if (choosing_ || row < 0 || row >= CustomerMatchMemory::Slots || !lstDbase->isVisible())
        return;
    choosing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{choosing_};
    // Kind and record are copied before a window opens, so a search that refills matchMemory
    // meanwhile cannot change this choice.
    const char source = matchMemory.CstmrDbaseMatchKinds[size_t(row)];
    const qint32 record = matchMemory.CstmrDbaseMatches[size_t(row)];
    try {
        switch (ClassifyTechLookupLine(source)) {
        case TechLookupChoice::Overflow: Sound::Beep(); return;
        case TechLookupChoice::Advisory:
            cmdPrintJob->hide();
            main_.formRequests().showProblemCustomer(station_, record);
            return;
        case TechLookupChoice::Job:
            cmdPrintJob->show();
            WipArcReviewFormOf(main_, station_).ShowRequestedItem(this, QString(QLatin1Char(source)), record, false);
            raiseLookupArchive();
            lstDbase->setFocus();
            return;
        }
    } catch (const FileError&) {
        // What goes wrong while a chosen line is shown ends the choice silently.
    }
}

void frmTechReport::lookupF1(int& KeyCode)
{
    if (InMode(techmode::Lookup) && txtEnter->hasFocus()) {
        KeyCode = 0;
        if (lstDbase->isVisible() && lstDbase->count() > 0) {
            lstDbase->setFocus();
            lstDbase->setCurrentRow(0);
            if (lstDbase->currentRow() == 0)
                lstDbase_Click();
        }
        return;
    }
    if (cmdLookUp->isVisible()) {
        KeyCode = 0;
        cmdLookUp_Click();
    }
}

void frmTechReport::lstDbase_KeyDown(int& KeyCode, int Shift)
{
    // 'P' - 'A' is 15, so this is the letter P, alone or with Alt.
    if (KeyCode == vk::keyA + ('P' - 'A') && (Shift == 0 || Shift == AltMask)) {
        KeyCode = 0;
        cmdPrintJob_Click();
    } else if (KeyCode == vk::F1 && Shift == 0) {
        KeyCode = 0;
        txtEnter->setFocus();
    }
}

void frmTechReport::cmdPrintJob_Click()
{
    frmWipArcRvw* archive = lookupArchiveWindow();
    if (!archive || !archive->isVisible())
        return;
    archive->cmdPrint_Click();
    Form* claims = Form::findLoaded(QStringLiteral("frmPrintClaims"));
    // The list gets the keyboard back unless the claims window is showing, which would otherwise
    // lose it.
    if (!(claims && claims->isVisible()) && lstDbase->isVisible())
        lstDbase->setFocus();
}

void frmTechReport::lookupEscape()
{
    frmWipArcRvw* archive = lookupArchiveWindow();
    if (archive && archive->isVisible()) {
        archive->Unload();
        setHeightTwips(HeightAtLoad);
        txtEnter->setFocus();
    } else {
        lstDbase->hide();
        // Without a different prior mode there is nothing to go back to, and entering Lookup again
        // would keep the user in it, so the window closes.
        if (PriorMode.isEmpty() || isModeName(PriorMode, techmode::Lookup))
            Unload();
        else
            EnterMode(PriorMode);
    }
    cmdPrintJob->hide();
}

void frmTechReport::reactivateLookup()
{
    frmWipArcRvw* archive = lookupArchiveWindow();
    if (!archive || !archive->isVisible() || !archive->ShowingRequest)
        return;
    raiseLookupArchive();
}

} // namespace wf
