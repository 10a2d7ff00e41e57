/*
 * Builds the texts of the finished-forms messages. Each function only returns its text, and
 * showing it is left to the caller. Those that take a path, an invoice text or a failure put it
 * into the fixed wording unchanged.
 */
#include "claims/finishedforms.h"

namespace wf {

// The path is joined on with + and not filled in through a placeholder, so a percent sign in a
// file name comes out as it stands.
QString FontFailureText(const QString& definitionPath)
{
    return QStringLiteral("This form calls for one or more fonts that are not resident on your computer.  In their "
                          "absence, portions of the type will be other than as intended.\r\n\r\n(If interested in "
                          "correcting, you can determine the set of fonts used by this form.  To do so, open the "
                          "file '") +
           definitionPath +
           QStringLiteral("' with any text editor (such as Notepad), and read it to see which fonts it calls for.  "
                          "Installing the missing ones onto this computer corrects the problem.)");
}

QString LoadingFailureText(const QString& definitionPath, const FailureNote& first)
{
    QString where = definitionPath;
    if (first.line > 0)
        where += QStringLiteral(", line %1").arg(first.line);
    if (!first.what.isEmpty())
        where += QStringLiteral(": ") + first.what;
    return QStringLiteral("Encountered one or more errors while loading this form.  It's display and/or operation "
                          "may therefore be imperfect.\r\n\r\n(") +
           where + QStringLiteral(")");
}

QString UnloadingFailureText()
{
    return QStringLiteral("Encountered one or more errors while unloading the previously-used form.  This will not "
                          "likely affect your situation, but if it happens repeatedly, you may want to notify Harnwick "
                          "(so as, at least, to avoid the nuisance of this message).");
}

QString LayoutDefectText()
{
    return QStringLiteral("Sorry, there's a defect in the layout file for this item.  We'll need to import fresh data "
                          "instead.");
}

QString LayoutNameRefusedText(const QString& invoiceText)
{
    // The refused text is quoted exactly as it was passed in, so that the user can see which
    // character is at fault.
    return QStringLiteral("'") + invoiceText +
           QStringLiteral("' cannot name a layout file (it may hold no slash, colon or '..').  The present work has "
                          "not been saved.");
}

QString ItemNotFoundText()
{
    return QStringLiteral("Sorry, the standard search methods have failed to locate that invoice number.  If the "
                          "number is good and exists among your current or archived job records, your "
                          "CstmrDbase indexes may need to be re-done (use the 'MakeNewIndexes' utility in the "
                          "JobsArchived window, Ctrl-F7).  Or you may first load the desired job record into the "
                          "JobsCurrent or JobsArchived window, and start the finished form from there via its "
                          "'Print Options' utility.");
}

} // namespace wf
