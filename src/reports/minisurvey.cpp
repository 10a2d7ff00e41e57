#include "reports/minisurvey.h"

#include "callsheets/jobsourcequestions.h"
#include "files/jobscreatedcounts.h"

namespace wf {

bool FindMiniSurveyQuestion(const QString& key, MiniSurveyQuestion& question)
{
    // The call sheet's full survey asks the same two questions; of its nine reasons
    // the mini survey keeps two and puts "Other." for the rest.
    QuestionSet set;
    if ((key != RcllOrNew && key != HowDecide) || !FindQuestionSet(key, {}, set))
        return false;
    question = MiniSurveyQuestion{key, set.question, set.answers};
    if (key == HowDecide)
        question.items = {QStringLiteral("1. Home/OEM Warranty or similar;"), QStringLiteral("2. For fee referral;"),
                          QStringLiteral("3. Other.")};
    return true;
}

void RecordMiniSurveyCounts(Station& station, const MiniSurveyAnswers& a)
{
    UpdateJobsCreatedCounts(station, [&a](JobsCreatedCounts& counts) {
        using F = JobsCreatedCounts;
        counts.add(F::JobsCreated, 1);
        counts.add(F::MiniNew, a.NewJobAnswer);
        counts.add(F::MiniContinuation, a.ContinuationAnswer);
        counts.add(F::MiniRecall, a.RecallAnswer);
        counts.add(F::MiniWarranty, a.WarrantyAnswer);
        counts.add(F::MiniFeeReferral, a.FeeReferralAnswer);
        counts.add(F::MiniOther, a.OtherAnswer);
    });
}

} // namespace wf
