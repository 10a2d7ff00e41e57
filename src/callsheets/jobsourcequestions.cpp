/*
 * Runs the source-of-business survey as a small state machine over four question sets.
 * FindQuestionSet supplies the texts to show for a set name, and AnswerQuestion stores the number
 * picked and tells whether to ask another set, record the answers or do nothing. The longest path
 * is RcllOrNew, HowDecide, WhereNmbr, WhichAd. The two functions are tied by answer numbers alone,
 * so reordering or inserting an answer in a list means changing the branches on n as well.
 */
#include "callsheets/jobsourcequestions.h"

namespace wf {

const QString RcllOrNew = QStringLiteral("RcllOrNew");
const QString HowDecide = QStringLiteral("HowDecide");
const QString WhereNmbr = QStringLiteral("WhereNmbr");
const QString WhichAd = QStringLiteral("WhichAd");
const QString UnknownAdLine = QStringLiteral("Unknown (YP elswhr, cnt rmmbr whch ad used)");
const QString OtherAdsLine = QStringLiteral("Other ads (type in description on input line)");

bool FindQuestionSet(const QString& name, const QStringList& ads, QuestionSet& set)
{
    // The set is emptied before the name is checked, so a false return still changes it: it then
    // holds just the unknown name.
    set = QuestionSet{};
    set.name = name;
    if (name == RcllOrNew) {
        set.question = QStringLiteral("Is this job . . .");
        set.answers = {QStringLiteral("1. completely new and original; or"),
                       QStringLiteral("2. a continuation of another job; or"), QStringLiteral("3. possibly a recall.")};
    } else if (name == HowDecide) {
        set.question = QStringLiteral("Why did this customer select us?");
        set.answers = {QStringLiteral("1. Referred by a friend;"),
                       QStringLiteral("2. Referred by another company;"),
                       QStringLiteral("3. For fee referral;"),
                       QStringLiteral("4. Used us before; "),
                       QStringLiteral("5. Shopping in Yellow Pages;"),
                       QStringLiteral("6. Home/OEM Warranty or similar;"),
                       QStringLiteral("7. Found a sticker (no prior experience);"),
                       QStringLiteral("8. I've seen your trucks . . ."),
                       QStringLiteral("9. Other")};
    } else if (name == WhereNmbr) {
        set.question = QStringLiteral("How was our telephone number found?");
        set.answers = {QStringLiteral("1. from a Sticker (left with prior use);"),
                       QStringLiteral("2. from a Business card;"),
                       QStringLiteral("3. from Truck Signage;"),
                       QStringLiteral("4. from an Old Invoice;"),
                       QStringLiteral("5. Provided by a referring person;"),
                       QStringLiteral("6. from Directory Assistance; "),
                       QStringLiteral("7. from White Pages;"),
                       QStringLiteral("8. from Yellow Pages;"),
                       QStringLiteral("9. Other")};
    } else if (name == WhichAd) {
        set.question = QStringLiteral("Which ad attracted the customer?");
        set.answers = ads;
        // With 12 ads these become the 13th and 14th lines; with none they are the first and
        // second.
        set.answers << UnknownAdLine << OtherAdsLine;
    } else {
        return false;
    }
    return true;
}

QuestionStep AnswerQuestion(const QString& set, int n, JobSourceAnswer& a)
{
    auto next = [](const QString& name) { return QuestionStep{QuestionStep::NextSet, name}; };
    const QuestionStep record{QuestionStep::Record, QString()};
    const QString digit = QString::number(n);
    if (set == RcllOrNew) {
        if (n == 1) {
            a.Answer1 = QStringLiteral("N");
            return next(HowDecide);
        }
        if (n == 2 || n == 3) {
            a.Answer1 = n == 2 ? QStringLiteral("C") : QStringLiteral("R");
            // The remaining questions are skipped, so their fields get "0" and an empty ad, which
            // also wipes anything left from an earlier pass through the survey.
            a.Answer2 = QStringLiteral("0");
            a.Answer3 = QStringLiteral("0");
            a.AdName.clear();
            return record;
        }
        return {};
    }
    if (set == HowDecide) {
        if (n < 1 || n > 9)
            return {};
        a.Answer2 = digit;
        if (n == 3 || n == 6 || n == 7) {
            a.Answer3 = QStringLiteral("0");
            a.AdName.clear();
            return record;
        }
        if (n == 5) {
            // Goes past WhereNmbr straight to the ads, so Answer3 is settled here: answers 1 and
            // then 5 give "N", "5", "0".
            a.Answer3 = QStringLiteral("0");
            return next(WhichAd);
        }
        // Answer3 still holds its former value at this point; the WhereNmbr branch overwrites it.
        return next(WhereNmbr);
    }
    if (set == WhereNmbr) {
        if (n < 1 || n > 9)
            return {};
        a.Answer3 = digit;
        if (n == 8)
            return next(WhichAd);
        a.AdName.clear();
        return record;
    }
    // WhichAd ends here as well, with Nothing and no field changed: this function clears AdName on
    // some paths but puts no ad text into it.
    return {};
}

} // namespace wf
