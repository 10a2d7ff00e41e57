#pragma once

#include "platform/ui/form.h"
#include "reports/minisurvey.h"

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace wf {

class Station;

// The Mini Survey, shown by job creation for a call sheet without a full survey: the
// explanation until the first key, then the questions "RcllOrNew" and, for a new job,
// "HowDecide" in the box over it. An answer is a digit 1 to 3 typed on the text line,
// a click on an answer, or Enter on the selected one; the arrow keys only move the
// selection. The answers are recorded in JbsCrtdQ with the job's count, the call
// sheet is marked and the window closes; Escape closes it with nothing written.
class frmMiniSurvey : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 5310;
    static constexpr int FormHeight = 1245;

    // `markSurveyed` sets the surveyed mark of the call sheet in use once the
    // answers are recorded.
    frmMiniSurvey(Station& station, std::function<void()> markSurveyed, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    // The simple combo box: its text line over its list, which is always open.
    QWidget* cboAdList = nullptr;
    QLineEdit* cboAdList_Text = nullptr;
    QListWidget* cboAdList_List = nullptr;

    QString CurrentQuestion;
    bool SurveyLoaded = false;
    bool SkipNextClick = false;
    MiniSurveyAnswers Answers;

    // Puts the question of the key into the box, the caret before its first
    // character and the focus on the text line; an unknown key is told and changes
    // nothing more.
    void LoadSurvey(const QString& key);
    // Writes the answers into JbsCrtdQ, marks the call sheet and hides the window. A
    // failed write is told naming the file; the sheet stays unmarked and the survey
    // starts again from its first question.
    void RecordMiniSurvey();

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);
    void cboAdList_Change();
    void cboAdList_KeyDown(int& KeyCode, int Shift);
    void cboAdList_KeyPress(int& KeyAscii);
    void cboAdList_Click();
    void selectAnswer(int row);

    Station& station_;
    std::function<void()> markSurveyed_;
};

// Shows a fresh Mini Survey modally, waits until it has gone and unloads it.
void ShowMiniSurvey(Station& station, std::function<void()> markSurveyed);

} // namespace wf
