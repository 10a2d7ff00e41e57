/*
 * Searches the schedule archive for a name and hands the appointment the clerk clicks to the
 * schedule list. A change of the target puts SearchPosition back to the record count read on
 * activation, Enter runs the search, and Next Page goes on from where the last page stopped. Lines
 * are drawn on a canvas and kept in Printed as well, which is how a click finds its record. Events
 * are handled while a search runs, so searching_ holds off a second search, a pick or an unload
 * until the first has ended.
 */
#include "schedule/ui/frmschdsrch.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/ui/keys.h"
#include "schedule/archivesearch.h"
#include "schedule/ui/canvassurface.h"
#include "schedule/ui/frmschdlist.h"
#include "shell/globalkeys.h"
#include "shell/ui/mainwindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <cmath>

namespace wf {

namespace {

const QString SearchCaption = QStringLiteral("Schedule Search");
const QColor SearchPanelColour(192, 192, 192);

} // namespace

frmSchdSrch::frmSchdSrch(Station& station, std::function<void(const SchdListEntry&)> picked, QWidget* parent)
    : Form(parent)
    , station_(station)
    , picked_(std::move(picked))
    , canvas_(std::make_unique<ImageCanvas>(PanelLeft, FormHeight))
{
    // The canvas covers only the result area, the left 6300 twips; the panel with the target and
    // the buttons takes the remaining 1890.
    setObjectName(QStringLiteral("frmSchdSrch"));
    setCaption(SearchCaption);
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(8.25);
    setFont(font);
    // The canvas prints with a font of its own, so the form's font has to be set on it as well.
    canvas_->setFontName(QStringLiteral("MS Sans Serif"));
    canvas_->setFontSize(8.25);

    surface_ = new CanvasSurface(*canvas_, this);
    surface_->setObjectName(QStringLiteral("Surface"));
    placeTwips(surface_, 0, 0, PanelLeft, FormHeight);
    on(surface_).mouseDown = [this](int Button, int Shift, double X, double Y) { Form_MouseDown(Button, Shift, X, Y); };

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, SearchPanelColour);
    panel->setPalette(palette);
    placeTwips(panel, PanelLeft, 0, FormWidth - PanelLeft, FormHeight);

    Label1 = new QLabel(QStringLiteral("Please enter as many letters of the name as you wish to match. "), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    placeTwips(Label1, 90, 120, 1710, 1020);
    txtTrgt = new QLineEdit(panel);
    txtTrgt->setObjectName(QStringLiteral("txtTrgt"));
    placeTwips(txtTrgt, 90, 1200, 1710, 315);
    Label2 = new QLabel(QStringLiteral("(Asterisks may be used as global characters.)"), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    placeTwips(Label2, 90, 1590, 1710, 600);
    cmdNxtPg = new QPushButton(QStringLiteral("Next Page"), panel);
    cmdNxtPg->setObjectName(QStringLiteral("cmdNxtPg"));
    placeTwips(cmdNxtPg, 90, 2400, 1710, 435);
    cmdNxtPg->hide();
    cmdExit = new QPushButton(QStringLiteral("Exit"), panel);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    placeTwips(cmdExit, 90, 2970, 1710, 435);

    // A new target starts over from the record count. Next Page leaves the text alone and so keeps
    // its position.
    on(txtTrgt).change = [this] { SearchPosition = ArchiveRecordCount; };
    on(txtTrgt).keyDown = [this](int& KeyCode, int Shift) { txtTrgt_KeyDown(KeyCode, Shift); };
    // Enter has already started the search at its key-down; the character 13 that follows it is
    // dropped once. Any character clears the flag, so a later one is not lost.
    on(txtTrgt).keyPress = [this](int& KeyAscii) {
        if (swallowEnter_ && KeyAscii == 13)
            KeyAscii = 0;
        swallowEnter_ = false;
    };
    on(cmdNxtPg).click = [this] { cmdNxtPg_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };
    // Escape presses Exit wherever the focus is, as the form's Cancel button.
    const auto escapeIsExit = [this](int& KeyCode, int Shift) {
        if (KeyCode == vk::Escape && Shift == 0) {
            KeyCode = 0;
            cmdExit_Click();
        }
    };
    formEvents().keyDown = escapeIsExit;
    on(cmdNxtPg).keyDown = escapeIsExit;
    on(cmdExit).keyDown = escapeIsExit;

    setWidthTwips(FormWidth);
    setHeightTwips(FormHeight);
    // This needs surface_ to exist, since it asks for a repaint.
    clearSurface();
}

frmSchdSrch::~frmSchdSrch() = default;

void frmSchdSrch::Form_Activate()
{
    // The records have a fixed length, so the file's length gives their number, and an incomplete
    // record at the end is not counted. On an error the previous count stays, and the files are
    // closed either way.
    Catalogue& files = station_.catalogue;
    files.OpenScheduleListAuxiliaryFiles();
    try {
        ArchiveRecordCount = files.lengthOf(schdlist::SchdListArc) / SchdListEntry::Length;
    } catch (const FileError& error) {
        station_.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while reading '%3'.")
                                       .arg(error.number())
                                       .arg(error.description(), station_.paths.SchdListArcPath));
    }
    files.CloseScheduleListAuxiliaryFiles();
}

void frmSchdSrch::txtTrgt_KeyDown(int& KeyCode, int Shift)
{
    // The program-wide keys come first; a key handled there does nothing more here.
    if (HandleGlobalKeys(this, KeyCode, Shift))
        return;
    if (KeyCode == vk::Escape && Shift == 0) {
        KeyCode = 0;
        cmdExit_Click();
        return;
    }
    if (KeyCode == vk::Return && Shift == 0) {
        KeyCode = 0;
        // This is set before the check for a running search, so that the character of an Enter
        // pressed during one is dropped too.
        swallowEnter_ = true;
        if (searching_)
            return;
        // The hints stay away until cmdExit_Click clears the target.
        setLabelsVisible(false);
        RunSearch();
    }
}

void frmSchdSrch::setLabelsVisible(bool visible)
{
    Label1->setVisible(visible);
    Label2->setVisible(visible);
}

void frmSchdSrch::clearSurface()
{
    canvas_->clear(0xFFFFFF);
    canvas_->moveTo(0, 0);
    // Printed must be emptied together with the picture, because a click is matched to a record by
    // line number alone.
    Printed.clear();
    surface_->update();
}

void frmSchdSrch::printLine(const PrintedLine& line)
{
    // The next free line follows from the lines already kept: with three in Printed the fourth
    // starts at 585 twips. Form_MouseDown reckons the same way backwards.
    const double top = double(LineHeight) * Printed.size();
    for (const auto& [left, text] : line.columns) {
        canvas_->moveTo(left, top);
        canvas_->print(text, false);
    }
    canvas_->moveTo(0, top + LineHeight);
    Printed.append(line);
    surface_->update();
}

void frmSchdSrch::printMessage(const QString& text)
{
    // Record 0 keeps a message line from being picked.
    printLine({0, {{0, text}}});
    ++LineCount;
}

void frmSchdSrch::RunSearch()
{
    // The search runs to its end inside this call, though events are let through meanwhile.
    // Whatever they may start therefore has to look at searching_, which is true for exactly that
    // time.
    AbortSearch = false;
    const QString target = TrimBlanks(txtTrgt->text());
    Catalogue& files = station_.catalogue;
    searching_ = true;
    ArchiveSearchSteps steps;
    // Without this neither Exit nor Escape could reach AbortSearch before the search had ended.
    steps.letEventsRun = [] { QCoreApplication::processEvents(); };
    steps.aborted = [this] { return AbortSearch; };
    steps.found = [this](qint64 record, const SchdListEntry& entry) {
        printLine({record, ArchiveResultColumns(entry)});
        ++LineCount;
        // The 19th result fills the page: MorePages is noted and true is returned to end this run.
        if (LineCount > LinesPerPage - 1) {
            MorePages = true;
            return true;
        }
        return false;
    };
    ArchiveSearchResult result;
    bool failed = false;
    try {
        result = SearchScheduleArchive(files, target, SearchPosition, steps);
    } catch (const FileError& error) {
        failed = true;
        station_.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while searching '%3'.")
                                       .arg(error.number())
                                       .arg(error.description(), station_.paths.SchdListArcPath));
    }
    searching_ = false;
    if (failed)
        return;
    // An abort is looked at first and leaves SearchPosition alone, so the starting point that
    // cmdExit_Click set by clearing the target is kept.
    if (result.end == ArchiveSearchEnd::Aborted) {
        printMessage(QStringLiteral("Search aborted"));
    } else if (MorePages) {
        // The next page goes on from here and counts its lines from 0 again.
        SearchPosition = result.nextPosition;
        LineCount = 0;
        cmdNxtPg->show();
        cmdNxtPg->setFocus(Qt::OtherFocusReason);
    } else {
        printMessage(QStringLiteral("End of Search"));
    }
    // The unload put off by cmdExit_Click or Form_QueryUnload can go through now that searching_
    // is false.
    if (closeAfterSearch_)
        Unload();
}

void frmSchdSrch::cmdNxtPg_Click()
{
    if (searching_)
        return;
    clearSurface();
    // RunSearch does not reset MorePages; left true, it would offer another page even after the
    // last result.
    MorePages = false;
    cmdNxtPg->hide();
    RunSearch();
}

void frmSchdSrch::cmdExit_Click()
{
    // With a target entered, Exit only stops the search and empties the box; a second Exit, with
    // the box empty, closes the form. Clearing the text also resets SearchPosition through its
    // change handler.
    if (!txtTrgt->text().isEmpty()) {
        AbortSearch = true;
        txtTrgt->clear();
        setLabelsVisible(true);
        cmdNxtPg->hide();
        txtTrgt->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A search still running stops first and the form closes when it has.
    if (searching_) {
        AbortSearch = true;
        closeAfterSearch_ = true;
        return;
    }
    Unload();
}

void frmSchdSrch::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(UnloadMode);
    // RunSearch is still using this form's members, so the unload is refused and done by RunSearch
    // at its end.
    if (searching_) {
        AbortSearch = true;
        closeAfterSearch_ = true;
        Cancel = 1;
    }
}

void frmSchdSrch::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    // While a search runs lines are still being added, so a press does nothing.
    if (searching_ || Y < 0)
        return;
    // Lines are counted from 1: Y = 400 gives 400 / 195 = 2.05, so the third line.
    const int line = int(std::floor(Y / LineHeight)) + 1;
    // A press below the last line or on a message, whose record is 0, picks nothing.
    if (line > HighestPickLine || line > Printed.size() || Printed.at(line - 1).record <= 0)
        return;
    const qint64 record = Printed.at(line - 1).record;
    Hide();
    Catalogue& files = station_.catalogue;
    // The files are closed again below whether or not the read succeeded.
    files.OpenScheduleListAuxiliaryFiles();
    SchdListEntry entry;
    bool read = false;
    try {
        entry = ReadScheduleRecord(files, schdlist::SchdListArc, record);
        read = true;
    } catch (const FileError& error) {
        station_.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while reading '%3'.")
                                       .arg(error.number())
                                       .arg(error.description(), station_.paths.SchdListArcPath));
    }
    files.CloseScheduleListAuxiliaryFiles();
    // A failed read passes nothing on, so no blank entry reaches the schedule list; the form
    // closes in both cases.
    if (read && picked_)
        picked_(entry);
    Unload();
}

void InstallSchdSrch(MainWindow& main, Station& station)
{
    // Key and menu share this function. It keeps references to the main window and the station, so
    // both must outlive the registrations.
    const auto open = [&main, &station] {
        // A search already open in this main window is shown again; one already unloaded but not
        // yet deleted does not count.
        for (Form* form : Form::loadedForms())
            if (auto* search = qobject_cast<frmSchdSrch*>(form);
                search && !search->isUnloaded() && search->window() == &main) {
                search->Show();
                search->txtTrgt->setFocus(Qt::OtherFocusReason);
                return;
            }
        auto* search = new frmSchdSrch(station, [&main, &station](const SchdListEntry& entry) {
            SchdListFormOf(main, station).AddItemPerArchivePick(entry);
        });
        QMdiSubWindow* sub = main.mdiArea()->addSubWindow(
            search, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->setObjectName(QStringLiteral("frmSchdSrch_frame"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // The frame holds the form, so deleting the frame after the unload deletes both.
        QObject::connect(search, &Form::unloaded, sub, &QObject::deleteLater);
        search->setFixedSize(twipsToPixels(frmSchdSrch::FormWidth), twipsToPixels(frmSchdSrch::FormHeight));
        // The frame takes its size from the form, whose fixed size must therefore be set first.
        sub->setFixedSize(sub->minimumSizeHint());
        CenterForm(*search, nullptr, 0);
        search->Show();
        search->txtTrgt->setFocus(Qt::OtherFocusReason);
    };
    main.globalKeys().registerFunctionKey(vk::F5, AltMask, open);
    main.setMenuAction(QStringLiteral("mnuSchdArch"), open);
}

} // namespace wf
