// Transmitting a finished form as a claim file: the Transmit command's checks, the
// processor question, the claim file chosen and the chosen processor's records
// written to it.

#include "claims/ui/frmprintclaims.h"

#include "claims/claimformat.h"
#include "claims/claimwriter1.h"
#include "claims/claimwriter2.h"
#include "claims/claimwriter3.h"
#include "core/asking.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filechooser.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "shell/ui/textbox.h"

#include <QCheckBox>
#include <QLineEdit>

namespace wf {

namespace {

// The catalogue's number of the claim file while it is written.
constexpr int ClaimFileNumber = 47;

const int VisitTimeBoxes[] = {14, 15, 17, 18};

const QString ProcessorQuestion =
    QStringLiteral("To which processor would you like to transmit?|&Maytag|&ServiceBench|&Key Prestige (not yet "
                   "functional)|Others (also not yet functional)");
const QString ComingSoonText = QStringLiteral("Coming soon . . . check with Harnwick for expected date.");
const QString ClaimFileFilter = QStringLiteral("Claim Files (*.clm)|*.clm|Any files (*.*)|*.*");

// The processors of answers 1 to 3: the name of their claim and location files, the
// check that the form has every box the writer reads, and the writer.
struct ClaimProcessorWriter {
    const char* name;
    QString (*missingBox)(const ClaimFormBoxes&);
    ClaimWriting (*write)(ClaimFormBoxes, const ProgramClock&);
};
const ClaimProcessorWriter ClaimProcessors[] = {
    {"Maytag", MissingMaytagClaimBox, WriteMaytagClaim},
    {"ServiceBench", MissingServiceBenchClaimBox, WriteServiceBenchClaim},
    {"KeyPrestige", MissingKeyPrestigeClaimBox, WriteKeyPrestigeClaim},
};

// The tags of the plain boxes the writers find by tag.
const struct {
    const char* tag;
    qint16 TaggedBoxIndexes::*index;
} ClaimTags[] = {{"TtldLabor", &TaggedBoxIndexes::TtldLabor},
                 {"Handling", &TaggedBoxIndexes::Handling},
                 {"TaxOnSale", &TaggedBoxIndexes::TaxOnSale}};

} // namespace

ClaimFormBoxes frmPrintClaims::claimBoxes() const
{
    // The elements of the form built, as its saved layout counts them.
    ClaimFormBoxes boxes;
    for (int i = 0; i < plainCount_; ++i)
        if (txtBox[i])
            boxes.plain[i] = txtBox[i]->text();
    for (int i = 0; i < multiCount_; ++i)
        if (txtMulti[i])
            boxes.multi[i] = txtMulti[i]->text();
    for (int i = 0; i < partsCount_; ++i)
        if (txtParts[i])
            boxes.parts[i] = txtParts[i]->text();
    for (int i = 0; i < checkCount_; ++i)
        if (chkType[i])
            boxes.checks[i] = chkType[i]->checkState() == Qt::Checked;
    for (int i = 0; i < 3; ++i)
        if (txtMaytagExtras[i])
            boxes.extras[size_t(i)] = txtMaytagExtras[i]->text();
    for (const auto& t : ClaimTags)
        if (taggedBox(TaggedBoxIndex.*t.index, t.tag))
            boxes.tagged[QString::fromLatin1(t.tag)] = TaggedBoxIndex.*t.index;
    return boxes;
}

void frmPrintClaims::cmdTransmit_Click()
{
    DialogHost& dialogs = *station_.env.dialogs;
    // A layout that could not be saved was told and stays changed.
    if (LayoutChanged)
        saveLayout();
    RecordToSalesJournalIfApplicable();
    if (isUnloaded())
        return;

    // "8:30 am" becomes "8:30", through the boxes' own change rules.
    const auto built = [this](int i) { return i < plainCount_ ? txtBox[i] : nullptr; };
    for (int i : VisitTimeBoxes)
        if (built(i))
            SetBoxText(ElementKind::Plain, i, GetFirstWord(built(i)->text()));
    const auto box = [&](int i) { return built(i) ? built(i)->text() : QString(); };
    if (!VisitTimesAreValid(box(14), box(15)) || !VisitTimesAreValid(box(17), box(18))) {
        dialogs.message(InvalidWorkTimesText);
        return;
    }

    const int answer = AskMultipleChoice(dialogs, ProcessorQuestion);
    if (answer == 4) {
        dialogs.message(ComingSoonText);
        return;
    }
    if (answer < 1 || answer > int(std::size(ClaimProcessors)))
        return;
    const ClaimProcessorWriter& writer = ClaimProcessors[answer - 1];
    const QString processor = QString::fromLatin1(writer.name);

    const ClaimFormBoxes boxes = claimBoxes();
    const QString missing = writer.missingBox(boxes);
    if (!missing.isEmpty()) {
        dialogs.message(MissingClaimBoxText(missing), Buttons::Ok, Icon::Exclamation);
        return;
    }

    const QString& local = station_.folders.LocalDataFolder;
    QString chosen;
    bool append = false;
    // The chooser tells a file it cannot open itself; false also when the user cancelled.
    if (!ChooseAndOpenFile(station_, findInFolder(local, processor + QStringLiteral(".Loc")),
                           findInFolder(local, processor + QStringLiteral(".Clm")), ClaimFileFilter, true,
                           ClaimFileNumber, chosen, append, 0))
        return;

    const ClaimWriting claim = writer.write(boxes, *station_.env.clock);
    for (const ClaimNote& note : claim.notes)
        dialogs.message(note.text, Buttons::Ok, note.icon, note.title);
    Catalogue& files = station_.catalogue;
    try {
        for (const QString& line : claim.lines)
            files.printLine(ClaimFileNumber, line);
        files.close(ClaimFileNumber);
    } catch (const FileError& error) {
        try {
            if (files.isOpen(ClaimFileNumber))
                files.close(ClaimFileNumber);
        } catch (const FileError&) {
        }
        TellRecordWriteFailure(station_, chosen, error);
    }
}

} // namespace wf
