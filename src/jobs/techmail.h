#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class Station;
struct StationList;
struct TechList;

// Interoffice mail between the desks and the technicians, with no server: one small
// text file per recipient in the Email folder, named sender + "to" + recipient (+ a
// group code) + ".NNN", and one copy of each message as sent in the OldMail folder,
// named by the send date "mmddyy.NNN". Sender and recipient stand only in the name;
// a mail file holds "\"" + date line + "\",\"" + text + "\"" CR LF, nothing escaped.

// The most items a mailbox lists at once, and the largest mail file read.
constexpr int MaxMailItems = 20;
constexpr qint64 MaxMailFileBytes = 64 * 1024;
// The highest number a base or a day can take.
constexpr int MaxMailNumber = 999;

// The three groups: code "AT", "AO", "EV" and display name "All technicians", "All
// office personnel", "Everyone". Both lookups ignore letter case; empty when unknown.
QString MailGroupName(const QString& code);
QString MailGroupCode(const QString& displayName);

// Initials a message may be addressed to or sent from: a listed desk's (1 to
// StationCount) or a listed technician's (1 to TechCount; the office's "OF" is never
// one), two letters, compared without regard to case.
bool IsMailInitials(const StationList& stations, const TechList& techs, const QString& initials);

// "Date: " + the moment as "dddd, m/d/yyyy, h:nn am/pm" in fixed US English.
QString MailDateLine(const QDateTime& moment);

// The stored bytes of one mail file (CP1252).
QByteArray MailFileContent(const QString& dateLine, const QString& text);

// What a mail file holds, taken apart. `damaged` when it is shorter than four
// characters, larger than MaxMailFileBytes, has no separator at or after its 20th
// character, or could not be read (then `missing` when it is gone).
struct MailFileText {
    QString dateLine;
    QString text;
    bool damaged = false;
    bool missing = false;
};
MailFileText ParseMailFileContent(const QByteArray& bytes);
MailFileText ReadMailFile(const QString& path);

// What the page shows of a mailbox's file: From = the name's first two characters;
// To = the reader's initials for a direct message (a 10-character name), else the
// display name of the group code at characters 7 and 8 (the code itself when unknown).
QString MailSenderOf(const QString& fileName);
QString MailToTextOf(const QString& fileName, const QString& readerInitials);

// The mailbox of `initials`: the names in `emailFolder` reading any two characters,
// "to", the initials, then anything (letter case ignored), in name order, at most
// MaxMailItems. Nothing for initials that are not two letters.
QStringList CountMail(const QString& emailFolder, const QString& initials);

// The text a reply quotes: the whole text up to 200 characters, else its first 184
// followed by " . . .".
QString MailReplyQuote(const QString& text);
// The reply's opening: "IN REPLY TO: ", a line of 45 "+", the quote, the line again
// and an empty line, every line ended by CR LF.
QString MailReplyOpening(const QString& quote);

// The next-item walk: forwards to the last item, backwards to the first, forwards
// again. AfterShowing gives the direction once item `shown` of `count` is on screen;
// NextItem the item the button then leads to.
enum class MailDirection { Following, Preceding };
MailDirection MailDirectionAfterShowing(int shown, int count, MailDirection direction);
int NextMailItem(int shown, MailDirection direction);
QString NextMailCaption(MailDirection direction);

// The help list of the compose page's To box: every technician and desk with its
// initials, the three groups and the Ctrl hint, lines joined by CR LF.
QString MailRecipientHelp(const StationList& stations, const TechList& techs);

// Whether the To box, typed without Ctrl or Alt, names its recipients: the whole box
// is mail initials, or it has a comma at its third character or later and every word
// of it, up to the word's first comma, is mail initials.
bool MailToBoxComplete(const QString& toText, const StationList& stations, const TechList& techs);

// The base names ("GRtoRW", "GRtoRWAT") a message from `sender` to the To box's text
// goes to, in the order they are written: a group's members without the sender
// (technicians first for "Everyone"), each word of a comma list, or the one initials.
// Every initials are checked to be mail initials before a base is made of them;
// `refusal` tells the first that is not, and nothing is given then.
QStringList MailBases(const QString& sender, const QString& toText, const StationList& stations,
                      const TechList& techs, QString* refusal = nullptr);

// The lowest number from 1 that no file named base + "." + three digits in the folder
// carries (letter case ignored); 0 when every number to 999 is taken.
int LowestFreeMailNumber(const QString& folder, const QString& base);

// Creates base + ".NNN" in the folder with the whole content, never replacing a file:
// the content is written to a temporary file and linked under the lowest free number,
// and when another station took that number in the meantime the next one is tried.
// Gives the new file's path; throws FileError when the folder refuses, and
// MailNumbersExhausted when the base already has 999 files.
struct MailNumbersExhausted {
    QString base;
};
QString CreateMailFile(const QString& folder, const QString& base, const QByteArray& content);

// The four lines of the copy kept in OldMail: "From: " + sender, "To: " + the To
// text trimmed, the date line, the text, each ended by CR LF.
QByteArray SentMailCopyContent(const QString& sender, const QString& toText, const QString& dateLine,
                               const QString& text);

// One message sent: the copy filed in OldMail under the send date, then one file per
// recipient in the Email folder. Nothing is written when the sender or a recipient is
// not mail initials, when a folder is missing, when the text is too long to be read
// back, or when a recipient's numbers are all taken: `refusal` then says why. A file
// that cannot be written stops the send with its name in `refusal`.
struct MailSendResult {
    bool sent = false;
    QString refusal;
    QString sentCopyPath;
    QStringList mailPaths;
};
MailSendResult SendMail(const Station& station, const QString& sender, const QString& toText,
                        const QString& dateLine, const QString& text);

// Removes a mail file after its reading; a file another station already removed is no
// fault. Throws FileError when the file stays.
void DiscardMailFile(const QString& path);

} // namespace wf
