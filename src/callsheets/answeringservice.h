#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class Canvas;
class ProgramClock;

// The answering service's messages, apart from the windows: what a received line
// asks of a call sheet, the lines assembled from what the modem sends, the modem's
// own lines, and the pieces the message box prints in.

// What one message line does to the call sheet it goes into.
struct ServiceLineAction {
    enum Kind {
        Separator,          // saves the sheet and moves on to the next window
        Origin,             // "In:": the origin desk, time and date of the call
        Ignore,             // "Out:"
        SetBox,             // the value replaces box `box`
        AppendDescription,  // the value is added to the description
    };
    Kind kind = Ignore;
    int box = -1;
    QString value;
};

constexpr int ServiceDescriptionBox = 13;

// Splits a received line into label and value and applies the label's rule to the
// value: "Nm:" of two words reversed to "SECOND, FIRST", the telephone's area-code
// rule with this office's own area code. Labels compare without case.
ServiceLineAction ClassifyAnsweringServiceLine(const QString& line, const QString& ownAreaCode);

// "Nm:": a two-word value as second word, ", ", first word; any other unchanged.
QString ServiceCustomerName(const QString& value);
// "Telephone Number........:": a value whose first word is the own area code gives
// its last nine characters (a blank and the local number); a bare local number of
// eight characters gets a blank before it; anything else is kept.
QString ServiceTelephone(const QString& value, const QString& ownAreaCode);

// "In:" of "9:05a Mon 2/15/94": the origin labels "AS 9:05 am" and "Mon 2/15/94",
// and the moment of the call when the time and the date can be read.
struct ServiceCallOrigin {
    QString deskAndTime;
    QString date;
    std::optional<double> moment;  // a stored date
};
extern const QString AnsweringServiceDesk;
ServiceCallOrigin ReadServiceCallOrigin(const QString& value, const ProgramClock& clock);

// The description after a value is added: one blank between the two, nothing added
// for an empty value.
QString AppendedDescription(const QString& description, const QString& value);

// Turns the characters the modem sends into lines. A carriage return that does not
// follow another ends a line; the printable characters 32 to 126 make it up; a line
// feed and a second carriage return are dropped. A line is kept to MaxLineLength
// characters; one that was cut or held other control or non-ASCII characters comes
// marked as cleaned.
class ServiceLineAssembler {
public:
    static constexpr int MaxLineLength = 4096;
    struct Line {
        QString text;
        bool cleaned = false;
    };
    QList<Line> feed(const QByteArray& received);
    // What has come since the last line end.
    QString pending() const { return QString::fromLatin1(buffer_); }

private:
    QByteArray buffer_;
    char previous_ = 0;
    bool cleaned_ = false;
};

extern const QString CleanedLineNote;

// The modem's responses and the sender's end of transmission, compared exactly.
enum class ModemLine { Ring, Connect, NoCarrier, EndOfTransmission, Message };
ModemLine ClassifyModemLine(const QString& line);

// The window's status texts.
namespace servicestatus {
extern const QString PortOpen;
extern const QString AutoAnswer;
extern const QString GoingOffHook;
extern const QString Ringing;
extern const QString Receiving;
extern const QString LostCarrier;
extern const QString Complete;
} // namespace servicestatus

// The message box is printed in pieces of PrintPieceLength characters, each
// starting a print line of its own: at least seven pieces (the ones past the text
// empty), and as many more as the text needs.
constexpr int PrintPieceLength = 2280;
QStringList ServiceMessagePrintPieces(const QString& text);
// Prints the message box's text piece by piece; a line break of the box starts a
// new print line, a line wider than the page goes on in the next, and pages run
// over. The caller ends the document.
void PrintServiceMessages(Canvas& canvas, const QString& text);

} // namespace wf
