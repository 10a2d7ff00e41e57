#pragma once

#include <QDateTime>
#include <QString>

namespace wf {

class Station;

// The name under which the dialog host shows the password prompt, frmPassword.
inline const QString PasswordPromptName = QStringLiteral("frmPassword");

// After this many wrong answers in a row the gate refuses every attempt for
// GateRefusalSeconds of the program clock.
constexpr int GateWrongAnswerLimit = 3;
constexpr int GateRefusalSeconds = 60;

// What the gate remembers between calls on one station: the wrong answers in a
// row and, once they reach the limit, when the refusal began.
struct PasswordGateState {
    int wrongAnswers = 0;
    QDateTime refusingSince;  // invalid while not refusing
};

// The gate every protected operation calls before it acts: True when the caller
// may go ahead. When no password has been set, allowWhenNoneSet decides: True lets
// the operation go ahead without asking, False refuses it with the advice to set a
// password. Otherwise the prompt asks for the password (entries are taken as typed,
// letter case ignored); Escape refuses without a message, a wrong entry with
// "Sorry, that's incorrect".
bool AskManagerPassword(Station& station, bool allowWhenNoneSet);

} // namespace wf
