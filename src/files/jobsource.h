#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace wf {

class Station;

// The files of the source-of-business questions: the advertisement list they offer
// and the answers they record.

// The advertisement list AdList (read only, made elsewhere): 45-byte records, the
// 43-character name and the line end of a list written as text.
constexpr int AdListFileNumber = 39;
constexpr int AdListEntryLength = 45;
constexpr int AdNameLength = 43;
// The answers JobSourc: 56-byte records appended one per answered survey.
constexpr int JobSourcFileNumber = 40;
constexpr int JobSourceAnswerLength = 56;
constexpr int JobSourceAdTextLength = 45;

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
// The answer a 56-byte record holds, its texts as stored (padding included).
JobSourceAnswer DecodeJobSourceAnswer(const QByteArray& record);
// The day of recording as the answer holds it.
QString JobSourceDate(const QDate& day);

// Appends the answer as the next record of JobSourc, under the file's exclusive write
// section so that two stations answering at once both keep theirs; a missing file is
// created. Throws FileError naming the file when it was not recorded.
void AppendJobSourceAnswer(Station& station, const JobSourceAnswer& answer);

} // namespace wf
