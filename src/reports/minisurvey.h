#pragma once

#include <QString>
#include <QStringList>

namespace wf {

class Station;

// The Mini Survey that job creation asks for a call sheet without a full survey: two
// short questions whose answers are added to the jobs-created counts JbsCrtdQ.

// A question: its key, the text line that asks it and its three answers, in order.
struct MiniSurveyQuestion {
    QString key;
    QString text;
    QStringList items;
};
// The question of "RcllOrNew" or "HowDecide"; false for any other key.
bool FindMiniSurveyQuestion(const QString& key, MiniSurveyQuestion& question);

// The answers of one showing, each 0 or 1: one of the first three, and for a new job
// one of the last three.
struct MiniSurveyAnswers {
    int NewJobAnswer = 0;
    int ContinuationAnswer = 0;
    int RecallAnswer = 0;
    int WarrantyAnswer = 0;
    int FeeReferralAnswer = 0;
    int OtherAnswer = 0;
};

// Counts the job and adds the answers to JbsCrtdQ in one update of the file
// (UpdateJobsCreatedCounts): JobsCreated + 1 and each value + its answer. Throws
// FileError when the file could not be written; it is then as it was.
void RecordMiniSurveyCounts(Station& station, const MiniSurveyAnswers& answers);

} // namespace wf
