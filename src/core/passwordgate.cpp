/*
 * Decides whether a protected operation may go ahead. AskManagerPassword settles the case of no
 * password first, then a running refusal, and only then prompts and checks the entry with
 * VerifierMatches. The count of wrong answers and the start of a refusal live in the station's
 * passwordGate, so they last from call to call.
 */
#include "core/passwordgate.h"

#include "core/station.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "core/passwordverifier.h"

namespace wf {

namespace {

const QString NoPasswordSet = QStringLiteral(
    "You need a password to use this feature, and no password has yet been set.  Please see your manual for "
    "instruction on how to do so.");
const QString WrongPassword = QStringLiteral("Sorry, that's incorrect");
const QString RefusingAfterWrongAnswers = QStringLiteral(
    "The password has been entered incorrectly too many times.  Please wait a minute before trying again.");

// True while a refusal that began at `since` lasts at `now`. A clock set back
// before the refusal began (the demonstration's date) ends it rather than
// stretching it.
bool refusing(const PasswordGateState& gate, const QDateTime& now)
{
    // The end is exclusive: a refusal begun at 12:00:00 still holds at 12:00:59 and is over at
    // 12:01:00.
    return gate.refusingSince.isValid() && now >= gate.refusingSince
        && now < gate.refusingSince.addSecs(GateRefusalSeconds);
}

} // namespace

bool AskManagerPassword(Station& station, bool allowWhenNoneSet)
{
    if (station.ManagerPassword.text().compare(UnsetManagerCode, Qt::CaseInsensitive) == 0) {
        if (allowWhenNoneSet)
            return true;
        station.env.dialogs->tell(NoPasswordSet);
        return false;
    }
    PasswordGateState& gate = station.passwordGate;
    if (refusing(gate, station.env.clock->now())) {
        station.env.dialogs->tell(RefusingAfterWrongAnswers);
        return false;
    }
    gate.refusingSince = QDateTime();

    DialogRequest request;
    request.kind = DialogKind::Custom;
    request.name = PasswordPromptName;
    request.title = QStringLiteral("Security Protection");
    request.text = QStringLiteral("Enter your manager/controller password");
    const DialogReply reply = station.env.dialogs->ask(request);
    // A cancelled prompt leaves the count of wrong answers as it was.
    if (!reply.accepted)
        return false;
    if (VerifierMatches(station.ManagerPassword, reply.text)) {
        gate.wrongAnswers = 0;
        return true;
    }
    // The third wrong answer starts the refusal and clears the count, so three fresh tries follow
    // it. That answer is still told as incorrect; the refusal message comes from the next call.
    if (++gate.wrongAnswers >= GateWrongAnswerLimit) {
        gate.wrongAnswers = 0;
        gate.refusingSince = station.env.clock->now();
    }
    station.env.dialogs->tell(WrongPassword);
    return false;
}

} // namespace wf
