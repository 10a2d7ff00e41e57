#pragma once

#include "files/jobsource.h"

#include <QString>
#include <QStringList>

namespace wf {

// The source-of-business questions a call sheet asks when an appointment is set.

// One question set: its name, its question and its answers, as the box shows them.
struct QuestionSet {
    QString name;
    QString question;
    QStringList answers;
};

extern const QString RcllOrNew;
extern const QString HowDecide;
extern const QString WhereNmbr;
extern const QString WhichAd;
// The two fixed lines after the ads.
extern const QString UnknownAdLine;
extern const QString OtherAdsLine;

// The set of that name (the ads given for "WhichAd"); nothing for a name that is none
// of the four.
bool FindQuestionSet(const QString& name, const QStringList& ads, QuestionSet& set);

// What an answer leads to.
struct QuestionStep {
    enum Kind { Nothing, NextSet, Record } kind = Nothing;
    QString nextSet;
};
// Answer n (from 1) of the set; fills in the answers it settles.
QuestionStep AnswerQuestion(const QString& set, int n, JobSourceAnswer& answers);

} // namespace wf
