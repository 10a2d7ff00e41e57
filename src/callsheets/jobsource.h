#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace wf {

class Station;

// The source-of-business questions a call sheet asks when an appointment is set,
// the advertisement list they offer and the answers they record.

// The advertisement list AdList (read only, made elsewhere): 45-byte records, the
// 43-character name and the line end of a list written as text.
constexpr int AdListFileNumber = 39;
constexpr int AdListEntryLength = 45;
constexpr int AdNameLength = 43;
// The answers JobSourc: 56-byte records appended one per answered survey.
constexpr int JobSourcFileNumber = 40;
constexpr int JobSourceAnswerLength = 56;
constexpr int JobSourceAdTextLength = 45;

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

// The ad names of AdList in file order, each as stored (not trimmed); a missing file
// is created empty. Throws FileError when it cannot be opened or read.
QStringList ReadAdList(Station& station);

// The answer of one survey.
struct JobSourceAnswer {
    QString Desk;     // 2: the desk's initials
    QString Date;     // 6: "mmddyy"
    QString Answer1;  // "N", "C" or "R"
    QString Answer2;  // "1" to "9", "0" when not asked
    QString Answer3;
    QString AdName;   // 45: the ad, or empty
};
QByteArray EncodeJobSourceAnswer(const JobSourceAnswer& answer);
// The day of recording as the answer holds it.
QString JobSourceDate(const QDate& day);

// Appends the answer as the next record of JobSourc, under the file's exclusive write
// section so that two stations answering at once both keep theirs; a missing file is
// created. Throws FileError naming the file when it was not recorded.
void AppendJobSourceAnswer(Station& station, const JobSourceAnswer& answer);

// What an answer leads to.
struct QuestionStep {
    enum Kind { Nothing, NextSet, Record } kind = Nothing;
    QString nextSet;
};
// Answer n (from 1) of the set; fills in the answers it settles.
QuestionStep AnswerQuestion(const QString& set, int n, JobSourceAnswer& answers);

} // namespace wf
