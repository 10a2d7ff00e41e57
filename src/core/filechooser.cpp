/*
 * Lets the user choose a file, remembers the choice in a location file and leaves the chosen file
 * open on the caller's number. The remembered line is read back first to decide where the box
 * starts; then box, replace question, rewriting of the location file and opening follow in a loop
 * that a refused name or a "No" starts again. The location file and the chosen file use the same
 * file number one after the other, so each must be closed before the next is opened. File errors
 * end in one message to the user and a false result.
 */
#include "core/filechooser.h"

#include "core/asking.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"

#include <QFileInfo>
#include <QStringList>

namespace wf {

namespace {

// The folder of a remembered file when it is still there, as spelled on disk; empty when
// the name is not a full path or its folder has gone.
QString existingFolderOf(const QString& name)
{
    const QFileInfo info(withForwardSlashes(name));
    // A relative name would be looked up from the program's current directory, which says nothing
    // about where the file was chosen, so it counts as not remembered.
    if (name.isEmpty() || !info.isAbsolute())
        return QString();
    const QString folder = resolveCaseInsensitive(info.path());
    return QFileInfo(folder).isDir() ? folder : QString();
}

// Names the file system refuses as names: the box is shown again for another choice.
bool isBadNameError(int number)
{
    return number == err::BadFileName || number == err::BadFileNameOrNumber;
}

// Called while a FileError is already being handled: a second one thrown from here would leave
// ChooseAndOpenFile instead of letting it return false.
void closeQuietly(Catalogue& files, int number)
{
    try {
        files.close(number);
    } catch (const FileError&) {
        // The number is free again whatever the system said about the close.
    }
}

} // namespace

QString FileBoxFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Walks description and pattern two at a time. A last description without a pattern is
    // dropped: "a|b|c" gives one filter, and an empty text gives none.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = TrimBlanks(parts[i]);
        if (description.endsWith(QLatin1Char(')'))) {
            // The last "(" is taken, so an earlier bracket belonging to the description survives:
            // "Logs (old) (*.log)" keeps "Logs (old)".
            const int open = description.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                description = TrimBlanks(description.left(open));
        }
        QStringList patterns;
        // Qt separates patterns by blanks and filters by ";;", so "*.txt; *.doc" becomes "*.txt
        // *.doc". Empty pieces, as after a trailing ";", are left out.
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!TrimBlanks(pattern).isEmpty())
                patterns << TrimBlanks(pattern);
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString LocationLine(const QString& chosenName)
{
    // The quotes let a name containing a comma come back whole, since RememberedName cuts an
    // unquoted line at its first comma.
    return QLatin1Char('"') + chosenName + QLatin1Char('"');
}

QString RememberedName(const QString& firstLine)
{
    const QString line = LTrimBlanks(firstLine);
    if (line.startsWith(QLatin1Char('"'))) {
        // For "ab" in quotes the closing quote is at 3, and two characters are taken from 1.
        // Without a closing quote the rest of the line is the name. Blanks inside the quotes are
        // kept.
        const int close = line.indexOf(QLatin1Char('"'), 1);
        return close < 0 ? line.mid(1) : line.mid(1, close - 1);
    }
    return TrimBlanks(GetTextBeforeComma(line));
}

bool ChooseAndOpenFile(Station& station, const QString& locationFile, const QString& defaultName,
                       const QString& filter, bool appendAllowed, int fileNumber, QString& chosenName, bool& append,
                       int forInput)
{
    Catalogue& files = station.catalogue;
    DialogHost& dialogs = *station.env.dialogs;
    // A number the caller left open is not this call's to close.
    const bool numberWasFree = !files.isOpen(fileNumber);
    // Tells the error message how far the call came: 1 reading the location file, 2 finding the
    // folder, 3 showing the box, 4 the replace question, 5 remembering and opening.
    int step = 1;
    QString remembered;
    try {
        if (fileExists(locationFile)) {
            files.openInPlace(fileNumber, locationFile, Access::TextRead);
            remembered = RememberedName(files.lineInput(fileNumber));
            files.close(fileNumber);
        } else {
            remembered = defaultName;
        }

        step = 2;
        QString folder = existingFolderOf(remembered);
        // Name and folder are replaced together, so the box never offers a remembered name whose
        // folder has gone.
        if (folder.isEmpty()) {
            remembered = defaultName;
            folder = station.folders.LocalDataFolder;
        }

        for (;;) {
            step = 3;
            DialogRequest request;
            request.kind = forInput ? DialogKind::OpenFile : DialogKind::SaveFile;
            // Each round starts from the remembered name again, not from the one just turned down.
            request.preset = withForwardSlashes(remembered);
            request.folder = folder;
            request.filter = FileBoxFilter(filter);
            const DialogReply reply = dialogs.ask(request);
            if (!reply.accepted || reply.text.isEmpty())
                return false;
            const QString chosen = reply.text;
            // Set before the file is open, so after a false result it may hold a name that was
            // turned down. The same goes for append; both count only when the result is true.
            chosenName = chosen;

            step = 4;
            Access mode = forInput ? Access::TextRead : Access::TextWrite;
            if (!forInput && fileExists(chosen)) {
                if (appendAllowed) {
                    const int option = AskMultipleChoice(
                        dialogs, QStringLiteral("The file '") + chosen +
                                     QStringLiteral("' already exists.  Do you wish to replace it or simply append "
                                                    "the current record?|&Add current record to existing file|"
                                                    "&Replace existing file"));
                    if (option == 1) {
                        mode = Access::TextAppend;
                        append = true;
                    } else if (option == 2) {
                        append = false;
                    } else {
                        return false;
                    }
                } else {
                    const Answer answer = dialogs.message(QLatin1Char('\'') + chosen +
                                                              QStringLiteral("' already exists.  Do you wish to replace it"),
                                                          Buttons::YesNoCancel);
                    // "No" shows the box again; Cancel, or anything else but Yes, ends the call
                    // with nothing opened or rewritten.
                    if (answer == Answer::No)
                        continue;
                    if (answer != Answer::Yes)
                        return false;
                }
            }

            step = 5;
            // If the location file cannot be written, the error leaves the loop here and the
            // chosen file is not touched. Once written, it keeps the choice even when the opening
            // below fails.
            files.openInPlace(fileNumber, locationFile, Access::TextWrite);
            files.printLine(fileNumber, LocationLine(chosen));
            files.close(fileNumber);
            try {
                files.openInPlace(fileNumber, chosen, mode);
            } catch (const FileError& error) {
                // Only a name the system refuses leads to another round. Other errors, such as a
                // full disk or a denied permission, go on to the outer handler and are reported as
                // step 5.
                if (isBadNameError(error.number()))
                    continue;
                throw;
            }
            return true;
        }
    } catch (const FileError& error) {
        dialogs.tell(QStringLiteral("Encountered error # ") + QString::number(error.number()) + QStringLiteral(" (") +
                     error.description() + QStringLiteral(") while at step ") + QString::number(step) +
                     QStringLiteral(", and attempting to setup the Windows 'Open File' dialog box (using TargetFile "
                                    "of '") +
                     remembered + QStringLiteral("')."));
        // An error thrown between an open and its close skips that close, so the number may still
        // be in use here.
        if (numberWasFree)
            closeQuietly(files, fileNumber);
        return false;
    }
}

} // namespace wf
