#include "claims/finishedforms.h"

namespace wf {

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
