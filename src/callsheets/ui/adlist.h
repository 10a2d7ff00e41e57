#pragma once

#include "callsheets/jobsourcequestions.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace wf {

class frmCallSheet;

// A call sheet window's job-source question box: an input line that shows the
// question and takes what is typed, over the list of answers, always shown
// together. It keeps the set shown and the answers collected so far.
class AdListBox : public QWidget {
    Q_OBJECT
public:
    explicit AdListBox(QWidget* parent = nullptr);

    QLineEdit* edit = nullptr;
    QListWidget* list = nullptr;

    QString text() const;
    void setEditText(const QString& text);
    // Empties the input line and the list.
    void clearAll();

    // The set shown ("RcllOrNew", "HowDecide", "WhereNmbr", "WhichAd"), and whether the
    // box has been filled for it: changes of the text are ignored until it is.
    QString AdListStep;
    bool AdListReady = false;
    // The answers collected so far: SourceAnswer1 to SourceAnswer3 and SourceAdText.
    JobSourceAnswer SourceAnswers;
};

// Shows the question set named by RelayInfo in the window's question box; a name
// that is none of the four leaves the box unready.
void LoadAdList(frmCallSheet& window, const QString& RelayInfo);
// Escape while the question box shows: at the first question it closes, nothing
// recorded; at a later one the questions start again from the first.
void BackOutOfAdList(frmCallSheet& window);
// Appends the collected answer to JobSourc, ticks the sheet's surveyed mark and
// closes the box. A failed append is told with the file's name; the mark stays
// clear and the box stays open.
void RecordJobSource(frmCallSheet& window);

// The appointment box's part: once its text is a full appointment, with the survey
// on and the sheet not yet surveyed, it waits 7 ticks and, when the appointment is
// still full, shows the question box with the first question.
void StartJobSourceQuestionsWhenDue(frmCallSheet& window);

// Gives the window's question box its reactions (typing, arrows, Enter, a click).
void InstallJobSourceQuestions(frmCallSheet& window);

} // namespace wf
