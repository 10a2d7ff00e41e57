/*
 * Builds and plays a scripted tour, and turns key notation into keys. The Tour... builders only
 * fill in step records; nothing runs until TourFrame::run walks them, cycle after cycle. runSteps
 * and runLoop call each other for nested blocks, and send the steps' callables through attempt,
 * which turns an exception into a number and a text for trap. The trap alone asks whether a stop
 * is pending, and sets ended_, which the callers test after an attempt to unwind every nesting
 * level. ParseSentKeys stands apart from the frame and shares only its failure type.
 */
#include "demo/tourframe.h"

#include "core/errors.h"

#include <QHash>

#include <utility>

namespace wf {

// The description is stored as UTF-8 in the base class, and attempt reads it back the same way
// from what(), so accented text survives the round trip.
TourStepFailure::TourStepFailure(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number)
{
}

void TourNotLoaded(const QString& what)
{
    throw TourStepFailure(TourNotLoadedError, what + QStringLiteral(" is not loaded"));
}

TourStep TourDo(const QString& name, std::function<void()> action)
{
    TourStep s;
    s.name = name;
    s.action = std::move(action);
    return s;
}

// The name goes to the trap but never reaches the record, since trap leaves out
// TourCheckpointError.
TourStep TourCheckpoint()
{
    TourStep s;
    s.kind = TourStep::Kind::Checkpoint;
    s.name = QStringLiteral("checkpoint");
    return s;
}

TourStep TourIf(const QString& name, std::function<bool()> test, std::vector<TourStep> then,
                std::vector<TourStep> orElse)
{
    TourStep s;
    s.kind = TourStep::Kind::If;
    s.name = name;
    s.test = std::move(test);
    s.body = std::move(then);
    s.orElse = std::move(orElse);
    return s;
}

TourStep TourLoop(const QString& name, std::function<void()> start, std::function<bool()> test,
                  std::function<void()> advance, std::vector<TourStep> body)
{
    TourStep s;
    s.kind = TourStep::Kind::Loop;
    s.name = name;
    s.action = std::move(start);
    s.test = std::move(test);
    s.advance = std::move(advance);
    s.body = std::move(body);
    return s;
}

// The counter runs from 1, so with times = 3 the body sees 1, 2 and 3 and the loop leaves at 4;
// with times = 0 the body is passed by. A counter given by the caller is used through its bare
// pointer and must outlive the steps.
TourStep TourRepeat(const QString& name, int times, std::vector<TourStep> body, int* counter)
{
    // The three lambdas share ownership of this counter, so it lives as long as any copy of the
    // step does, and the copies count on the same int.
    auto own = std::make_shared<int>(0);
    int* n = counter ? counter : own.get();
    return TourLoop(
        name, [own, n] { *n = 1; }, [own, n, times] { return *n <= times; }, [own, n] { ++*n; },
        std::move(body));
}

TourFrame::TourFrame(std::vector<TourStep> steps, Hooks hooks)
    : steps_(std::move(steps)), hooks_(std::move(hooks))
{
}

// Returns only when a step list reports the end. A stop is noticed in the trap alone, so a tour
// needs checkpoints to end promptly while its steps succeed. Cycles count from 1, and neither the
// count nor the record is cleared when run is called again.
void TourFrame::run()
{
    ended_ = false;
    for (;;) {
        ++cycle_;
        if (runSteps(steps_))
            return;
        if (hooks_.betweenCycles)
            hooks_.betweenCycles();
    }
}

// The cycle number is zeroed in the copies so that the lists of two cycles compare equal when the
// same steps failed in the same way.
std::vector<PassedStep> TourFrame::passedOverIn(int cycle) const
{
    std::vector<PassedStep> out;
    for (PassedStep p : passed_) {
        if (p.cycle != cycle)
            continue;
        p.cycle = 0;
        out.push_back(p);
    }
    return out;
}

// The stop is looked at before anything is recorded, so a step failing with a stop pending ends
// the tour and leaves no entry.
bool TourFrame::trap(const QString& name, int number, const QString& error)
{
    if (hooks_.stopRequested && hooks_.stopRequested()) {
        ended_ = true;
        if (hooks_.endDemo)
            hooks_.endDemo();
        return true;
    }
    if (number != TourCheckpointError)
        passed_.push_back({cycle_, name, number, error});
    return false;
}

// An empty callable counts as a failure like one that throws. False means failed, whether or not
// the tour ended with it; callers that must know look at ended_.
bool TourFrame::attempt(const QString& name, const std::function<void()>& part)
{
    int number = 0;
    QString error;
    try {
        if (!part)
            throw TourStepFailure(err::InvalidCall, QStringLiteral("Nothing to run"));
        part();
        // TourStepFailure derives from std::runtime_error, so its handler has to stand before the
        // std::exception one, or its own number would be replaced by InvalidCall.
        return true;
    } catch (const TourStepFailure& e) {
        number = e.number();
        error = QString::fromStdString(e.what());
    } catch (const FileError& e) {
        number = e.number();
        error = e.description();
    } catch (const std::exception& e) {
        number = err::InvalidCall;
        error = QString::fromStdString(e.what());
    } catch (...) {
        number = err::InvalidCall;
        error = QStringLiteral("Unknown failure");
    }
    trap(name, number, error);
    return false;
}

bool TourFrame::runSteps(const std::vector<TourStep>& steps)
{
    for (const TourStep& s : steps) {
        switch (s.kind) {
        case TourStep::Kind::Do:
            attempt(s.name, s.action);
            break;
        case TourStep::Kind::Checkpoint:
            if (trap(s.name, TourCheckpointError, QString()))
                return true;
            break;
        case TourStep::Kind::If: {
            // A failed test takes the block as if it had held.
            bool holds = true;
            // The assignment happens only after the test has returned, so a throwing test leaves
            // holds at true.
            attempt(s.name + QStringLiteral(" (test)"), [&] { holds = s.test(); });
            if (ended_)
                return true;
            if (runSteps(holds ? s.body : s.orElse))
                return true;
            break;
        }
        case TourStep::Kind::Loop:
            if (runLoop(s))
                return true;
            break;
        }
        // A plain step reports nothing back through the switch; this is where a stop found during
        // its failure ends the list.
        if (ended_)
            return true;
    }
    return false;
}

bool TourFrame::runLoop(const TourStep& loop)
{
    // A failed start goes into the body at once, a failed test runs the body as if it
    // had held, and a failed advance leaves the loop.
    bool enter = attempt(loop.name + QStringLiteral(" (start)"), loop.action);
    if (ended_)
        return true;
    for (;;) {
        if (enter) {
            bool holds = true;
            attempt(loop.name + QStringLiteral(" (test)"), [&] { holds = loop.test(); });
            if (ended_)
                return true;
            if (!holds)
                return false;
        }
        enter = true;
        if (runSteps(loop.body))
            return true;
        // With no stop pending ended_ is false here, so the caller takes the loop as finished and
        // goes on with the step after it.
        if (!attempt(loop.name + QStringLiteral(" (advance)"), loop.advance))
            return ended_;
    }
}

namespace {

// Names are stored in capitals and looked up through toUpper, so {down} and {DOWN} are the same
// key. The table is built once, at the first call.
const QHash<QString, int>& namedKeys()
{
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> k{
            {QStringLiteral("ENTER"), Qt::Key_Return},   {QStringLiteral("TAB"), Qt::Key_Tab},
            {QStringLiteral("ESC"), Qt::Key_Escape},     {QStringLiteral("ESCAPE"), Qt::Key_Escape},
            {QStringLiteral("UP"), Qt::Key_Up},          {QStringLiteral("DOWN"), Qt::Key_Down},
            {QStringLiteral("LEFT"), Qt::Key_Left},      {QStringLiteral("RIGHT"), Qt::Key_Right},
            {QStringLiteral("PGUP"), Qt::Key_PageUp},    {QStringLiteral("PGDN"), Qt::Key_PageDown},
            {QStringLiteral("HOME"), Qt::Key_Home},      {QStringLiteral("END"), Qt::Key_End},
            {QStringLiteral("DEL"), Qt::Key_Delete},     {QStringLiteral("DELETE"), Qt::Key_Delete},
            {QStringLiteral("INS"), Qt::Key_Insert},     {QStringLiteral("INSERT"), Qt::Key_Insert},
            {QStringLiteral("BS"), Qt::Key_Backspace},   {QStringLiteral("BKSP"), Qt::Key_Backspace},
            {QStringLiteral("BACKSPACE"), Qt::Key_Backspace},
        };
        for (int f = 1; f <= 16; ++f)
            k.insert(QStringLiteral("F%1").arg(f), Qt::Key_F1 + f - 1);
        return k;
    }();
    return keys;
}

// 'a' gives key 65 with the text "a"; 'A' gives the same key with Shift added and the text "A". A
// character whose capital is outside ASCII gets key 0 and is carried by its text alone.
SentKey characterKey(QChar c, Qt::KeyboardModifiers mods)
{
    SentKey k;
    k.modifiers = mods;
    const QChar up = c.toUpper();
    k.key = up.unicode() < 128 ? up.unicode() : 0;
    // With Ctrl or Alt a letter types nothing; alone it types itself.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)))
        k.text = (mods & Qt::ShiftModifier) ? QString(up) : QString(c);
    if (c.isUpper())
        k.modifiers |= Qt::ShiftModifier;
    return k;
}

// Text goes with Enter, Tab and Escape only when they are unmodified; other named keys carry none.
SentKey namedKey(int key, Qt::KeyboardModifiers mods)
{
    SentKey k{key, mods, QString()};
    if (key == Qt::Key_Return && !mods)
        k.text = QStringLiteral("\r");
    else if (key == Qt::Key_Tab && !mods)
        k.text = QStringLiteral("\t");
    else if (key == Qt::Key_Escape && !mods)
        k.text = QString(QChar(27));
    return k;
}

} // namespace

std::vector<SentKey> ParseSentKeys(const QString& notation)
{
    std::vector<SentKey> out;
    // Prefixes gathered for the next key or group. In "+(ab)c" the Shift moves into group at the
    // parenthesis, so a and b are shifted and c is plain.
    Qt::KeyboardModifiers pending;
    Qt::KeyboardModifiers group; // the modifiers of an open parenthesised group
    bool inGroup = false;
    auto add = [&](const SentKey& k) {
        out.push_back(k);
        pending = {};
    };
    const qsizetype n = notation.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = notation.at(i);
        const Qt::KeyboardModifiers mods = pending | (inGroup ? group : Qt::KeyboardModifiers());
        if (c == u'^' || c == u'%' || c == u'+') {
            pending |= c == u'^' ? Qt::ControlModifier : c == u'%' ? Qt::AltModifier : Qt::ShiftModifier;
            continue;
        }
        // Groups do not nest: an opening parenthesis inside a group, or a closing one outside,
        // falls through to the end of the loop and is sent as a character.
        if (c == u'(' && !inGroup) {
            inGroup = true;
            group = pending;
            pending = {};
            continue;
        }
        if (c == u')' && inGroup) {
            inGroup = false;
            group = {};
            continue;
        }
        if (c == u'~') {
            add(namedKey(Qt::Key_Return, mods));
            continue;
        }
        if (c == u'{') {
            // "{}}" names a literal closing brace.
            qsizetype close = notation.indexOf(u'}', i + 2);
            // The search began two places on, so a name has at least one character: "{}}" yields
            // "}", while "{}" alone ends here.
            if (close < 0)
                throw TourStepFailure(err::InvalidCall, QStringLiteral("Unclosed key name in \"%1\"").arg(notation));
            const QString inside = notation.mid(i + 1, close - i - 1);
            i = close;
            QString name = inside;
            int times = 1;
            const qsizetype space = inside.lastIndexOf(u' ');
            // In "{DOWN 3}" the space is at 4, giving the name DOWN and 3 presses. A space at
            // position 0 is no separator, so "{ }" stays a literal space.
            if (space > 0) {
                bool ok = false;
                times = inside.mid(space + 1).toInt(&ok);
                if (!ok || times < 0)
                    throw TourStepFailure(err::InvalidCall, QStringLiteral("Bad key count in \"%1\"").arg(notation));
                name = inside.left(space);
            }
            SentKey k;
            if (name.size() == 1 && !namedKeys().contains(name.toUpper()))
                k = characterKey(name.at(0), mods);
            else if (const auto it = namedKeys().constFind(name.toUpper()); it != namedKeys().constEnd())
                k = namedKey(*it, mods);
            else
                throw TourStepFailure(err::InvalidCall, QStringLiteral("Unknown key {%1}").arg(name));
            // A count of 0 adds no key, yet the prefixes before the brace are used up all the
            // same.
            for (int t = 0; t < times; ++t)
                out.push_back(k);
            pending = {};
            continue;
        }
        add(characterKey(c, mods));
    }
    if (inGroup)
        throw TourStepFailure(err::InvalidCall, QStringLiteral("Unclosed group in \"%1\"").arg(notation));
    // A modifier with no key after it: the modifier's own key.
    if (pending) {
        // With several modifiers left over, Alt is chosen before Control and Control before Shift,
        // and the key still carries them all: "^%" gives the Alt key with both set.
        const int key = pending & Qt::AltModifier ? Qt::Key_Alt
                        : pending & Qt::ControlModifier ? Qt::Key_Control
                                                        : Qt::Key_Shift;
        out.push_back({key, pending, QString()});
    }
    return out;
}

} // namespace wf
