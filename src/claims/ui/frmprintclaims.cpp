/*
 * Runs the window in which a finished form is chosen, built from its definition file, scrolled and
 * left again. Choosing a type saves pending edits under the old type, clears the old elements,
 * reads the new definition and creates its boxes, labels and logo on a surface that the scroll bar
 * moves; with an invoice number present the item is then loaded. The elements live in control
 * arrays whose element 0 is permanent and reused by each definition. LoadingForm is set while a
 * form is being built and LayoutChanged tells whether edits await saving. Failures met while
 * building are collected and told once, at the end.
 */
#include "claims/ui/frmprintclaims.h"

#include "claims/finishedforms.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/globalkeys.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <utility>

namespace wf {

namespace {

const QString Caption = QStringLiteral("Setup for Finished-Forms Documents");
// These colours hold blue in the high byte and red in the low one, as Windows does, so 0x0000FF is
// pure red; windowsColor turns them into Qt colours.
constexpr qint64 WindowCyan = 0xFFFFC0;
constexpr qint64 GatheringRed = 0x0000FF;
constexpr qint64 MaytagRed = 0x0000C0;
// In twips, like the other places and sizes given to placeTwips.
constexpr int ScrollBarWidth = 345;

QFont sansFont(double points, bool bold)
{
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Three palette roles are set because Qt widgets paint from different ones: a plain panel from
// Window, a line edit from Base, a push button from Button.
void setBackground(QWidget* widget, qint64 colour)
{
    QPalette palette = widget->palette();
    const QColor c = windowsColor(colour);
    palette.setColor(QPalette::Window, c);
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Button, c);
    widget->setPalette(palette);
}

// Labels draw their text with WindowText and line edits with Text, so one call serves both.
void setTextColour(QWidget* widget, qint64 colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, windowsColor(colour));
    palette.setColor(QPalette::Text, windowsColor(colour));
    widget->setPalette(palette);
}

} // namespace

// True when text in this font can be drawn under its own name or through a substitute. A name that
// the mapping changes counts as present without asking the font database; a blank name does not
// count.
bool FontIsResident(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    // The drawing layer's table maps the names it knows to the fonts it installs.
    if (mapFontFamily(trimmed) != trimmed)
        return true;
    return QFontDatabase::hasFamily(trimmed);
}

QString frmPrintClaims::Tag(const QWidget* element)
{
    return element ? element->property("Tag").toString() : QString();
}

// Key preview is switched on after buildControls so that the controls already exist; buildElements
// switches it on again for the ones it adds.
frmPrintClaims::frmPrintClaims(MainWindow& main, Station& station, QWidget* parent)
    : Form(parent)
    , main_(main)
    , station_(station)
{
    setObjectName(QStringLiteral("frmPrintClaims"));
    setCaption(Caption);
    setBackColor(windowsColor(WindowCyan));
    buildControls();
    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
}

// Makes the controls that live as long as the window. Their Qt parents own them, so nothing here
// deletes them. Most start hidden and appear as a form or an item is loaded.
void frmPrintClaims::buildControls()
{
    Frame1 = new QGroupBox(QStringLiteral("Type of form to print"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 135, 9360, 2895, 645);
    // Index 0, 1 and 2 mean Generic, Custom and Narda throughout the window: the key letters, the
    // names and the definition paths use this same order.
    const char* types[] = {"&Generic", "&Custom", "&Narda"};
    const int lefts[] = {135, 1080, 2025};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(types[i]), Frame1);
        option->setObjectName(QStringLiteral("optSelectForm_%1").arg(i));
        placeTwips(option, lefts[i], 315, 900, 255);
        optSelectForm.set(i, option);
        // The index is captured by value because the handler runs long after the loop has ended.
        on(option).click = [this, i] { optSelectForm_Click(i); };
    }

    frmInvNmbr = new QGroupBox(QStringLiteral("Invoice Number to Load"), this);
    frmInvNmbr->setObjectName(QStringLiteral("frmInvNmbr"));
    placeTwips(frmInvNmbr, 2970, 9360, 2040, 645);
    frmInvNmbr->hide();
    txtInvTrgt = new QLineEdit(frmInvNmbr);
    txtInvTrgt->setObjectName(QStringLiteral("txtInvTrgt"));
    txtInvTrgt->setAlignment(Qt::AlignCenter);
    txtInvTrgt->setFrame(false);
    txtInvTrgt->setFont(sansFont(12, true));
    setBackground(txtInvTrgt, WindowCyan);
    placeTwips(txtInvTrgt, 225, 270, 1590, 330);
    on(txtInvTrgt).change = [this] { txtInvTrgt_Change(); };
    on(txtInvTrgt).keyPress = [this](int& KeyAscii) { txtInvTrgt_KeyPress(KeyAscii); };

    cmdExplain = new QPushButton(QStringLiteral("About Finished-Forms"), this);
    cmdExplain->setObjectName(QStringLiteral("cmdExplain"));
    placeTwips(cmdExplain, 4590, 9540, 4740, 330);
    on(cmdExplain).click = [this] { cmdExplain_Click(); };

    lblGathering = new QLabel(QStringLiteral("gathering data from disparate sources"), this);
    lblGathering->setObjectName(QStringLiteral("lblGathering"));
    lblGathering->setFont(sansFont(8.25, true));
    lblGathering->setAlignment(Qt::AlignCenter);
    lblGathering->setWordWrap(true);
    lblGathering->setFrameShape(QFrame::Box);
    setTextColour(lblGathering, GatheringRed);
    placeTwips(lblGathering, 5175, 9360, 1410, 690);
    lblGathering->hide();

    // Takes the member by reference and so fills the window's own pointer. It leaves each button
    // hidden, which is why Exit is shown separately afterwards.
    const auto button = [this](QPushButton*& member, const char* name, const char* text, int left) {
        member = new QPushButton(QString::fromLatin1(text), this);
        member->setObjectName(QString::fromLatin1(name));
        member->setFont(sansFont(12, false));
        placeTwips(member, left, 9450, 1320, 510);
        member->hide();
    };
    button(cmdLoadItem, "cmdLoadItem", "Load Item", 5265);
    button(cmdShowWip, "cmdShowWip", "Show&Wip", 6585);
    button(cmdPrint, "cmdPrint", "&Print", 7905);
    button(cmdTransmit, "cmdTransmit", "&Transmit", 9225);
    button(cmdExit, "cmdExit", "Exit", 10545);
    cmdExit->show();
    // Transmit is enabled with the Narda form only (optSelectForm_Click).
    on(cmdLoadItem).click = [this] { cmdLoadItem_Click(); };
    on(cmdPrint).click = [this] { cmdPrint_Click(); };
    on(cmdTransmit).click = [this] { cmdTransmit_Click(); };
    on(cmdShowWip).click = [this] { cmdShowWip_Click(); };
    on(cmdExit).click = [this] { cmdExit_Click(); };

    pctForm = new QWidget(this);
    pctForm->setObjectName(QStringLiteral("pctForm"));
    pctForm->setAutoFillBackground(true);
    setBackground(pctForm, SurfaceGrey);
    placeTwips(pctForm, 135, -5940, DefaultSurfaceWidth, DefaultSurfaceHeight);
    pctForm->hide();
    // The window's own row of controls stays in front of the scrolled surface.
    pctForm->lower();

    vscForm = new QScrollBar(Qt::Vertical, this);
    vscForm->setObjectName(QStringLiteral("vscForm"));
    placeTwips(vscForm, 12030, 0, ScrollBarWidth, 10110);
    // Connected before the range is first set, so a value that Qt clamps to a new range also moves
    // the surface.
    connect(vscForm, &QScrollBar::valueChanged, this, [this](int value) { vscForm_Change(value); });
    SetScrollBarProperties();

    pctLogo = new QLabel(pctForm);
    pctLogo->setObjectName(QStringLiteral("pctLogo"));
    pctLogo->setScaledContents(true);
    placeTwips(pctLogo, 4500, 9855, 4335, 1365);
    pctLogo->hide();

    const char* extras[] = {"Distributor's Maytag Acct #", "Your Accnt # w/Dist", "Mileage"};
    const int extraLefts[] = {2700, 4770, 6795};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(pctForm);
        box->setObjectName(QStringLiteral("txtMaytagExtras_%1").arg(i));
        setTextColour(box, MaytagRed);
        placeTwips(box, extraLefts[i], 14670, 2085, 285);
        box->hide();
        txtMaytagExtras.set(i, box);
        // The textEdited signal comes from typing and not from setText, so amounts filled in by
        // the program do not pass for edits by the user.
        connect(box, &QLineEdit::textEdited, this, [this] { otherBox_Change(); });
        auto* label = new QLabel(QString::fromLatin1(extras[i]), pctForm);
        label->setObjectName(QStringLiteral("lblMaytagExtras_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        setTextColour(label, MaytagRed);
        placeTwips(label, extraLefts[i], 14445, 2085, 195);
        label->hide();
        lblMaytagExtras.set(i, label);
    }

    // Element 0 of each array belongs to the window; a definition reuses it.
    element(frmLabel, 0, "frmLabel")->hide();
    element(txtBox, 0, "txtBox")->hide();
    element(txtParts, 0, "txtParts")->hide();
    element(txtMulti, 0, "txtMulti")->hide();
    element(chkType, 0, "chkType")->hide();
    element(Label, 0, "Label")->hide();
}

// Returns the element with this index or makes it on the surface. Handlers are connected only when
// it is made; a reused element 0 would otherwise answer each event several times.
template <typename T>
T* frmPrintClaims::element(ControlArray<T>& array, int n, const char* name)
{
    if (T* existing = array[n])
        return existing;
    T* made = new T(pctForm);
    made->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(n));
    array.set(n, made);
    connectElement(made, name, n);
    return made;
}

// Brings the window to the front for the key and menu command. The subwindow is activated before
// the focus is set, so the focus lands in the active window.
void frmPrintClaims::ShowForKey()
{
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    cmdExit->setFocus();
}

// Exit is not among the arguments because it stays visible in each state of the window.
void frmPrintClaims::SetButtonVisibility(bool loadItem, bool showWip, bool print, bool transmit)
{
    cmdLoadItem->setVisible(loadItem);
    cmdShowWip->setVisible(showWip);
    cmdPrint->setVisible(print);
    cmdTransmit->setVisible(transmit);
}

// To be called whenever surfaceHeight_ changes; otherwise the bar keeps the travel of the former
// form and part of the new one may be out of reach.
void frmPrintClaims::SetScrollBarProperties()
{
    const ScrollSettings s = ScrollSettingsFor(surfaceHeight_, FormHeight);
    vscForm->setRange(s.Min, s.Max);
    vscForm->setSingleStep(s.SmallChange);
    vscForm->setPageStep(s.LargeChange);
}

void frmPrintClaims::vscForm_Change(int value)
{
    // The scroll value is a distance in twips from the top of the surface: at 3000 the surface
    // stands 3000 twips above the window's edge. The horizontal place is kept.
    pctForm->move(pctForm->x(), twipsToPixels(-value));
}

// ---- Keys and commands -------------------------------------------------------------------

void frmPrintClaims::Form_KeyDown(int& KeyCode, int Shift)
{
    // The program-wide keys have first claim. A KeyCode of 0 marks a key as used up, and each case
    // below sets it for the same reason.
    if (HandleGlobalKeys(this, KeyCode, Shift) || KeyCode == 0)
        return;
    switch (KeyCode) {
    // Page Up and Page Down go straight to the ends of the form rather than a page at a time.
    case vk::Prior:
        KeyCode = 0;
        vscForm->setValue(vscForm->minimum());
        return;
    case vk::Next:
        KeyCode = 0;
        vscForm->setValue(vscForm->maximum());
        return;
    case vk::Escape:
        KeyCode = 0;
        cmdExit_Click();
        return;
    default: break;
    }
    // Plain letters choose a type only until a form is on screen; from then on they must reach the
    // boxes as text. Ctrl and Alt combinations are left alone.
    if (pctForm->isVisible() || (Shift & (CtrlMask | AltMask)))
        return;
    const int type = KeyCode == 'G' ? 0 : KeyCode == 'C' ? 1 : KeyCode == 'N' ? 2 : -1;
    if (type < 0)
        return;
    KeyCode = 0;
    optSelectForm[type]->setChecked(true);
    // Called directly because checking a button by program does not emit Qt's clicked signal.
    optSelectForm_Click(type);
}

// Load Item is offered only while the text is a valid invoice number, so each keystroke may show
// or hide it.
void frmPrintClaims::txtInvTrgt_Change()
{
    cmdExplain->hide();
    cmdLoadItem->setVisible(IsInvoiceNumber(txtInvTrgt->text()));
    // A handed-over job belongs to its own invoice number only: another number typed
    // in is searched for by its number.
    if (handedOverInvoice_ != 0 && txtInvTrgt->text().trimmed().toLongLong() != handedOverInvoice_) {
        handedOverInvoice_ = 0;
        handedOverJob_.reset();
        // With an item on screen, the record number and source describe that item and must stay
        // for Show Wip; they are cleared only when they came with the job just dropped.
        if (LoadedInvoiceNumber == 0) {
            JobRecordNumber = 0;
            JobSource.clear();
        }
    }
}

void frmPrintClaims::txtInvTrgt_KeyPress(int& KeyAscii)
{
    // Enter runs the Load Item command while it is offered; it is not typed.
    if (KeyAscii == 13 && cmdLoadItem->isVisible()) {
        KeyAscii = 0;
        if (cmdLoadItem->isEnabled())
            cmdLoadItem->click();
    }
}

void frmPrintClaims::cmdExplain_Click()
{
    station_.env.dialogs->tell(
        QStringLiteral("This finished-forms context is not intended for the making of standard working invoices.  "
                       "Those, as a rule, come from creating a job from a Callsheet, via the 'Create Job/Sale' form."
                       "\r\n\r\nThis context serves specialized purposes (warranty claims and the like, printed or "
                       "transmitted).  If you are a new user, you had best put it off until you are familiar with the "
                       "normal processes.  The manual explains more."),
        Icon::Information, QStringLiteral("A word of explanation."));
}

void frmPrintClaims::cmdShowWip_Click()
{
    // The first letter is the code the job window expects: "CurrentWip" gives C and "ArchivedWip"
    // gives A.
    QString letter = JobSource.left(1);
    qint32 record = JobRecordNumber;
    if (JobSource.isEmpty() || record <= 0) {
        // After a saved layout no job is known: it is looked up by the item's number.
        const qint32 invoice = LoadedInvoiceNumber != 0 ? LoadedInvoiceNumber : qint32(txtInvTrgt->text().trimmed().toLong());
        FoundJob found;
        if (invoice > 0) {
            // The jobs files are held open for the search alone; the block closes them before a
            // message can wait for the user.
            JobsCurrentReadOpen open(station_.catalogue);
            found = FindJobRecord(station_, invoice, JobRecordCount(station_.catalogue));
        }
        TellNewJobOrderFault(*station_.env.dialogs, found);
        if (found.Pointer == 0) {
            station_.env.dialogs->tell(ItemNotFoundText());
            return;
        }
        // The sign tells the file: a pointer of 57 is current record 57, and -57 is archived
        // record 57.
        letter = found.Pointer > 0 ? QStringLiteral("C") : QStringLiteral("A");
        record = found.Pointer > 0 ? found.Pointer : -found.Pointer;
    }
    main_.formRequests().showArchivedJob(station_, this, letter, record, true);
}

// True when the window may close. Saving is tried only when there are edits, and only a failed
// write holds the window open.
bool frmPrintClaims::savedForClosing()
{
    // A layout that could not be written stays on screen with its edits; a blank invoice
    // answer closes without saving.
    return !LayoutChanged || saveLayout() != SaveOutcome::Failed;
}

void frmPrintClaims::cmdExit_Click()
{
    if (!savedForClosing())
        return;
    Hide();
    Unload();
}

void frmPrintClaims::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box, and the program's end, save the edits as Exit does, so none are lost.
    if (UnloadMode == 0 && !savedForClosing())
        Cancel = 1;
}

void frmPrintClaims::LoadItemFromOutside(const QString& source, qint32 recordNumber, JobPrintSource job)
{
    // Read before the job is moved into its member below, since a moved-from value can no longer
    // be relied on.
    const qint32 invoiceNumber = InvoiceOfSource(job);
    JobSource = source;
    JobRecordNumber = recordNumber;
    // Set before the text of the box changes, because txtInvTrgt_Change compares the two. With an
    // older number still here it would discard the job just handed over.
    handedOverInvoice_ = invoiceNumber;
    handedOverJob_ = std::move(job);
    txtInvTrgt->setText(FormatInvoiceNumber(invoiceNumber));
    frmInvNmbr->show();
    // Hidden again after the valid number made it visible: a form type has to be chosen first, and
    // that choice shows the button and loads the item.
    cmdLoadItem->hide();
    Show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    // Pending events may include one that unloads this window, hence the test before a control is
    // touched again.
    QApplication::processEvents();
    if (!isUnloaded())
        cmdExit->setFocus();
}

// ---- The form type and its definition ----------------------------------------------------

void frmPrintClaims::optSelectForm_Click(int index)
{
    static const char* names[] = {"Generic", "Custom", "Narda"};
    cmdExplain->hide();
    // The edits shown are saved under the type they were made on, before it changes.
    typeChoiceSaved_ = LayoutChanged;
    // These two flags tell LoadFormInstructions that saving was already tried and how it ended, so
    // the user is not put through a second attempt. FormTypeName still holds the old type here, as
    // the save needs.
    unloadSaveFailed_ = typeChoiceSaved_ && saveLayout() == SaveOutcome::Failed;
    if (IsInvoiceNumber(txtInvTrgt->text()))
        cmdLoadItem->show();
    const QString paths[] = {station_.paths.GenericFrmPath, station_.paths.CustomFrmPath,
                             station_.paths.NardaFrmPath};
    const bool built = LoadFormInstructions(paths[index]);
    // Cleared here too because a missing definition file makes LoadFormInstructions return before
    // it uses them up.
    typeChoiceSaved_ = unloadSaveFailed_ = false;
    if (!built) {
        // The form shown stays, and with it its type.
        for (int i = 0; i < 3; ++i)
            optSelectForm[i]->setChecked(QString::fromLatin1(names[i]) == FormTypeName);
        if (FormTypeName.isEmpty()) {
            // Qt does not let the checked button of an exclusive group be unchecked, so
            // exclusivity is lifted for a moment when no type was chosen before.
            optSelectForm[index]->setAutoExclusive(false);
            optSelectForm[index]->setChecked(false);
            optSelectForm[index]->setAutoExclusive(true);
        }
        return;
    }
    cmdTransmit->setEnabled(index == 2);
    // Changed only after the form was built, so a refused choice leaves later saves under the type
    // that is still shown.
    FormTypeName = QString::fromLatin1(names[index]);
    // With an invoice number in the box, choosing a type loads the item into it at once
    // (unless the Load Item command chose the type itself).
    if (!cmdLoadItem->isHidden() && !LoadingItem)
        cmdLoadItem_Click();
}

// Replaces the form on screen by the one defined at the path. False means the file is missing and
// the old form stands untouched. An unreadable definition still returns true: it leaves an empty
// surface of default size, and the reason is told at the end.
bool frmPrintClaims::LoadFormInstructions(const QString& path)
{
    const QString found = resolveCaseInsensitive(path);
    if (!fileExists(found)) {
        station_.env.dialogs->tell(QStringLiteral("Missing the '") + path +
                                   QStringLiteral("' file that's needed for this form.  Please install or consult "
                                                  "Harnwick"));
        return false;
    }
    // The form shown is put away: its edits saved, unless the type choice just tried.
    bool unloadFailed = std::exchange(unloadSaveFailed_, false);
    // Reading the flag also clears it, so it excuses a single load from saving and the next load
    // saves its edits again.
    if (!std::exchange(typeChoiceSaved_, false) && LayoutChanged)
        unloadFailed = saveLayout() == SaveOutcome::Failed;
    LoadingForm = true;
    // What the former definition's tags recorded is dropped before buildElements notes the new
    // ones; old indexes would point at boxes that no longer exist or mean something else.
    Sums = SumRange{};
    TaggedBoxIndex = TaggedBoxIndexes{};
    HasTtldPartsBox = false;
    if (pctForm->isVisible())
        removeElements();

    FormDefinition definition;
    try {
        definition = ReadFormDefinition(readWholeFile(found));
    } catch (const FileError& e) {
        // A failed read is handled like a refused definition, so the steps below have one case to
        // treat: no elements and the default surface.
        definition.refused = true;
        definition.failures.push_back({BuildFailure::Loading, 0, e.description()});
    }
    // Copied to the member because applyLook and buildElements add their own failures to it while
    // the elements are made.
    buildFailures_ = definition.failures;
    if (unloadFailed)
        buildFailures_.push_back({BuildFailure::Unloading, 0, QString()});
    // Counts follow the definition's records, gaps included, and are 0 for a refused one even if
    // some records were read before the refusal.
    const auto countOf = [&definition](const auto& records) { return definition.refused ? 0 : int(records.size()); };
    plainCount_ = countOf(definition.plainBoxes);
    multiCount_ = countOf(definition.multiBoxes);
    partsCount_ = countOf(definition.partsBoxes);
    checkCount_ = countOf(definition.checkBoxes);

    const double surfaceWidth = definition.refused ? DefaultSurfaceWidth : definition.surfaceWidth;
    const double surfaceHeight = definition.refused ? DefaultSurfaceHeight : definition.surfaceHeight;
    surfaceHeight_ = surfaceHeight;
    pctForm->resize(twipsToPixels(surfaceWidth), twipsToPixels(surfaceHeight));
    // Centres the surface in the width left beside the scroll bar and a 90-twip margin; the
    // vertical place is left to the scroll bar.
    pctForm->move(twipsToPixels((FormWidth - surfaceWidth - ScrollBarWidth - 90) / 2), pctForm->y());
    SetScrollBarProperties();
    if (!definition.refused)
        buildElements(definition);
    PartsRows = PartsRowsFor(definition.refused ? 0 : definition.counts.PartsBoxCount);

    vscForm->setValue(vscForm->maximum());
    // Called outright because setValue emits nothing when the bar already stands at its maximum,
    // and the surface would keep its old place.
    vscForm_Change(vscForm->value());
    pctForm->show();
    frmInvNmbr->show();
    if (!IsInvoiceNumber(txtInvTrgt->text()))
        txtInvTrgt->setFocus();
    else if (LoadedInvoiceNumber != 0)
        SetButtonVisibility(cmdLoadItem->isVisible(), true, true, true);
    QApplication::processEvents();
    if (!definition.refused)
        setKeyboardOrder(definition);
    LoadingForm = false;
    // Cleared once the texts are set and the waiting events have run, so that building a form does
    // not count as editing it.
    LayoutChanged = false;
    if (IsInvoiceNumber(txtInvTrgt->text()))
        cmdLoadItem->show();
    // Told last, when the form is complete on screen and the window's state is settled, since a
    // dialog lets other events run.
    reportFailures(path, buildFailures_);
    return true;
}

// Empties the surface for the next definition. Elements from 1 upward are deleted; element 0 of
// each array and the logo are only hidden, as they are used again.
void frmPrintClaims::removeElements()
{
    const auto clear = [](auto& array) {
        auto* first = array[0];
        // An index that had no record holds a null pointer, which delete accepts.
        for (int n = 1; n < array.count(); ++n)
            delete array[n];
        // The array shrinks back to its element 0.
        array = std::remove_reference_t<decltype(array)>();
        array.set(0, first);
        first->hide();
    };
    clear(frmLabel);
    clear(txtBox);
    clear(txtParts);
    clear(txtMulti);
    clear(chkType);
    clear(Label);
    pctLogo->hide();
}

// Gives an element its place, colours and font. A font name or size that cannot be used does not
// stop the build: the element keeps what it had and a Font failure is noted.
void frmPrintClaims::applyLook(QWidget* widget, const ElementLook& look)
{
    placeTwips(widget, look.Left, look.Top, look.Width, look.Height);
    // The print takes the definition's own place and font name, not the screen's.
    setPrintPlace(widget, look.Left, look.Top, look.Width, look.Height);
    widget->setProperty("FontName", look.FontName);
    setBackground(widget, look.BackColor);
    QFont font = widget->font();
    if (FontIsResident(look.FontName))
        font.setFamily(mapFontFamily(look.FontName));
    else
        buildFailures_.push_back({BuildFailure::Font, 0, QStringLiteral("the font \"%1\"").arg(look.FontName)});
    // Qt rejects point sizes of zero or less, and the upper limit keeps a damaged definition from
    // asking for enormous glyphs.
    if (look.FontSize > 0 && look.FontSize <= 2048)
        font.setPointSizeF(look.FontSize);
    else
        buildFailures_.push_back({BuildFailure::Font, 0, QStringLiteral("the font size %1").arg(look.FontSize)});
    font.setBold(look.FontBold);
    font.setItalic(look.FontItalic);
    widget->setFont(font);
}

// Creates the elements kind by kind, each under its index in the definition. A missing box record
// leaves a gap rather than shifting the later ones, so box 5 stays box 5 even when there is no
// record 4.
void frmPrintClaims::buildElements(const FormDefinition& d)
{
    // Besides translating the number this notes a failure for an unknown one and falls back to
    // left alignment.
    const auto alignmentOf = [this](int alignment) -> Qt::Alignment {
        switch (alignment) {
        case 0: return Qt::AlignLeft | Qt::AlignVCenter;
        case 1: return Qt::AlignRight | Qt::AlignVCenter;
        case 2: return Qt::AlignCenter;
        default:
            buildFailures_.push_back({BuildFailure::Font, 0, QStringLiteral("the alignment %1").arg(alignment)});
            return Qt::AlignLeft | Qt::AlignVCenter;
        }
    };

    for (int n = 0; n < int(d.frames.size()); ++n) {
        QGroupBox* frame = element(frmLabel, n, "frmLabel");
        applyLook(frame, d.frames[n]->look);
        frame->setAutoFillBackground(true);
        frame->setTitle(d.frames[n]->Caption);
        // Frames, made first, lie behind every later element.
        frame->lower();
        frame->show();
    }
    for (int n = 0; n < int(d.plainBoxes.size()); ++n) {
        const std::optional<BoxRecord>& r = d.plainBoxes[n];
        if (!r)
            continue;
        QLineEdit* box = element(txtBox, n, "txtBox");
        box->setProperty("Tag", r->Tag);
        applyLook(box, r->look);
        box->setText(r->Text);
        box->setAlignment(alignmentOf(r->Alignment));
        box->setProperty("Alignment", r->Alignment);
        box->show();
        // Records which plain box holds a special amount, from its tag, for the code that later
        // fills and adds up the form.
        NoteSpecialTag(r->Tag, qint16(n), TaggedBoxIndex, Sums, HasTtldPartsBox);
        // A box in the colour of the surface is for display only and takes no typing.
        box->setReadOnly(r->look.BackColor == SurfaceGrey);
    }
    for (int n = 0; n < int(d.partsBoxes.size()); ++n) {
        const std::optional<BoxRecord>& r = d.partsBoxes[n];
        if (!r)
            continue;
        QLineEdit* box = element(txtParts, n, "txtParts");
        box->setProperty("Tag", r->Tag);
        applyLook(box, r->look);
        box->setText(r->Text);
        box->setAlignment(alignmentOf(r->Alignment));
        box->setProperty("Alignment", r->Alignment);
        box->show();
        // The fifth column of a seven-row table holds the extended prices.
        box->setReadOnly(n >= 28 && n <= 34);
    }
    for (int n = 0; n < int(d.multiBoxes.size()); ++n) {
        const std::optional<BoxRecord>& r = d.multiBoxes[n];
        if (!r)
            continue;
        TextBox* box = element(txtMulti, n, "txtMulti");
        box->setMultiLine(true);
        box->setProperty("Tag", r->Tag);
        applyLook(box, r->look);
        box->setText(r->Text);
        // Called only for its check of the number; the result is not used, and the alignment is
        // kept as a property of the box.
        alignmentOf(r->Alignment);
        box->setProperty("Alignment", r->Alignment);
        box->show();
    }
    for (int n = 0; n < int(d.checkBoxes.size()); ++n) {
        const std::optional<CheckBoxRecord>& r = d.checkBoxes[n];
        if (!r)
            continue;
        QCheckBox* check = element(chkType, n, "chkType");
        check->setProperty("Tag", r->Tag);
        applyLook(check, r->look);
        check->setAutoFillBackground(true);
        check->setText(r->Caption);
        // Needed for element 0, which may still carry the tick of the form shown before.
        check->setChecked(false);
        check->raise();
        check->show();
    }
    if (d.logo) {
        placeTwips(pctLogo, d.logo->Left, d.logo->Top, d.logo->Width, d.logo->Height);
        setPrintPlace(pctLogo, d.logo->Left, d.logo->Top, d.logo->Width, d.logo->Height);
        // The picture is looked for in the installation folder. Without it the form is still
        // built, and the logo is cleared so that the picture of an earlier form does not reappear.
        const QString logoPath = findInFolder(station_.folders.InstallFolder, QStringLiteral("MyLogo.Bmp"));
        QPixmap picture;
        if (!fileExists(logoPath) || !picture.load(logoPath)) {
            buildFailures_.push_back({BuildFailure::Loading, 0, QStringLiteral("no logo picture at ") + logoPath});
            pctLogo->clear();
        } else {
            pctLogo->setPixmap(picture);
        }
        pctLogo->show();
    }
    for (int n = 0; n < int(d.labels.size()); ++n) {
        QLabel* label = element(Label, n, "Label");
        applyLook(label, d.labels[n]->look);
        label->setText(d.labels[n]->Caption);
        label->setWordWrap(true);
        // Raised above the frames and boxes so its caption is not covered; leaving its background
        // unfilled lets what lies behind show through.
        label->raise();
        label->show();
        label->setAutoFillBackground(false);
    }
    // The elements made now show their keys to the window first, as its own controls do.
    setKeyPreview(true);
}

// Runs after the elements are made and shown, and links them in the order the definition asks for.
void frmPrintClaims::setKeyboardOrder(const FormDefinition& d)
{
    std::vector<QWidget*> order;
    for (const KeyboardEntry& e : KeyboardOrder(d)) {
        QWidget* w = nullptr;
        switch (e.kind) {
        case ElementKind::Plain: w = txtBox[e.index]; break;
        case ElementKind::Multi: w = txtMulti[e.index]; break;
        case ElementKind::Parts: w = txtParts[e.index]; break;
        case ElementKind::Check: w = chkType[e.index]; break;
        }
        // An entry whose index has no element is passed over, which joins its neighbours directly.
        if (w)
            order.push_back(w);
    }
    // The window's own controls follow the form's elements.
    for (QWidget* w : std::initializer_list<QWidget*>{optSelectForm[0], optSelectForm[1], optSelectForm[2], txtInvTrgt,
                                                      cmdExplain, cmdLoadItem, cmdShowWip, cmdPrint, cmdTransmit,
                                                      cmdExit})
        order.push_back(w);
    // Qt takes the order in pairs, so A, B, C is set as A to B and then B to C; a pair set out of
    // turn would break the chain.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Tells at most one message per load, however many failures were noted: fonts first, then loading,
// then a failed save. A form with a bad font and no logo picture therefore reports the font.
void frmPrintClaims::reportFailures(const QString& path, const std::vector<FailureNote>& failures)
{
    const auto first = [&](BuildFailure kind) {
        return std::find_if(failures.begin(), failures.end(), [kind](const FailureNote& f) { return f.kind == kind; });
    };
    if (first(BuildFailure::Font) != failures.end()) {
        station_.env.dialogs->tell(FontFailureText(path));
        return;
    }
    const auto loading = first(BuildFailure::Loading);
    if (loading != failures.end()) {
        station_.env.dialogs->tell(LoadingFailureText(path, *loading));
        return;
    }
    if (first(BuildFailure::Unloading) != failures.end())
        station_.env.dialogs->tell(UnloadingFailureText());
}

// ---- The window of the main window -------------------------------------------------------

frmPrintClaims& PrintClaimsFormOf(MainWindow& main, Station& station)
{
    // An open window is reused so that edits in progress are not left behind in a second one.
    // Windows already unloaded, or belonging to another main window, do not count.
    for (Form* form : Form::loadedForms())
        if (auto* window = qobject_cast<frmPrintClaims*>(form); window && !window->isUnloaded() && window->window() == &main)
            return *window;
    auto* window = new frmPrintClaims(main, station);
    main.addFixedChild(window, frmPrintClaims::FormWidth, frmPrintClaims::FormHeight);
    window->setLeft((Form::DesignWidth - frmPrintClaims::FormWidth) / 2.0);
    window->setTop(-30);
    // Handed out hidden, so the caller decides when it appears: ShowForKey at once,
    // LoadItemFromOutside after the item's number is filled in.
    window->Hide();
    return *window;
}

// Ties Alt+F4 and the menu entry to one action. The action keeps references to the main window and
// the station, so both must outlive these registrations; the window itself is made at first use.
void InstallClaims(MainWindow& main, Station& station)
{
    const auto open = [&main, &station] { PrintClaimsFormOf(main, station).ShowForKey(); };
    main.globalKeys().registerFunctionKey(vk::F4, AltMask, open);
    main.setMenuAction(QStringLiteral("mnuFnshdClms"), open);
}

} // namespace wf
