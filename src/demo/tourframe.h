#pragma once

#include <QString>
#include <Qt>

#include <functional>
#include <stdexcept>
#include <vector>

namespace wf {

// The error a checkpoint raises: with no stop pending it only lets the tour go on.
constexpr int TourCheckpointError = 20;

// What a tour step raises when it cannot do its work (a window or control it names
// is not loaded, a key name it does not know): a number and a description.
class TourStepFailure : public std::runtime_error {
public:
    TourStepFailure(int number, const QString& description);
    int number() const { return number_; }

private:
    int number_;
};

// What a step raises when the window or control it names is not loaded, and the
// failure itself ("<what> is not loaded").
constexpr int TourNotLoadedError = 91;
[[noreturn]] void TourNotLoaded(const QString& what);

// One step of the tour. A plain step runs its action; a checkpoint only raises the
// trap; a block runs its branch by its test; a loop runs start, then while its test
// holds its body and its advance.
struct TourStep {
    enum class Kind { Do, Checkpoint, If, Loop };
    Kind kind = Kind::Do;
    QString name;
    std::function<void()> action;  // Do; Loop: its start
    std::function<bool()> test;    // If, Loop
    std::function<void()> advance; // Loop
    std::vector<TourStep> body;    // If: the branch taken when the test holds; Loop: the body
    std::vector<TourStep> orElse;  // If: the other branch
};

TourStep TourDo(const QString& name, std::function<void()> action);
TourStep TourCheckpoint();
TourStep TourIf(const QString& name, std::function<bool()> test, std::vector<TourStep> then,
                std::vector<TourStep> orElse = {});
TourStep TourLoop(const QString& name, std::function<void()> start, std::function<bool()> test,
                  std::function<void()> advance, std::vector<TourStep> body);
// A loop run `times` times over a counter of its own, which `body` may read.
TourStep TourRepeat(const QString& name, int times, std::vector<TourStep> body, int* counter = nullptr);

// A step the trap passed over: which cycle, the step's name (a loop's or block's
// part reads "name (test)", "name (start)", "name (advance)"), its error.
struct PassedStep {
    int cycle = 0;
    QString step;
    int number = 0;
    QString error;
    bool operator==(const PassedStep&) const = default;
};

// The tour's frame: runs the steps in order, cycle after cycle, under one trap.
// A step that fails with no stop pending is passed over (and recorded); at a
// checkpoint or a failing step with a stop pending the trap calls endDemo and the
// run returns. Between cycles betweenCycles runs (the 10 ticks' wait).
class TourFrame {
public:
    struct Hooks {
        std::function<bool()> stopRequested;
        std::function<void()> endDemo;
        std::function<void()> betweenCycles;
    };
    TourFrame(std::vector<TourStep> steps, Hooks hooks);

    // Runs until a stop; endDemo has run by the time it returns.
    void run();

    int cycle() const { return cycle_; }
    const std::vector<PassedStep>& passedOver() const { return passed_; }
    // The steps passed over in one cycle, without the cycle number.
    std::vector<PassedStep> passedOverIn(int cycle) const;

private:
    // true when the trap ended the tour.
    bool runSteps(const std::vector<TourStep>& steps);
    bool runLoop(const TourStep& loop);
    // Runs one part of a step; false when it failed. ended_ tells whether that ended the tour.
    bool attempt(const QString& name, const std::function<void()>& part);
    bool trap(const QString& name, int number, const QString& error);

    std::vector<TourStep> steps_;
    Hooks hooks_;
    int cycle_ = 0;
    bool ended_ = false;
    std::vector<PassedStep> passed_;
};

// One key of the key-sender notation: the key, its modifiers and the text it types.
struct SentKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool operator==(const SentKey&) const = default;
};

// Reads the key-sender notation: ^ Ctrl, % Alt, + Shift before a key or a
// parenthesised group, {NAME} or {NAME n} a named key (n times), {+} and the like a
// literal character, ~ Enter. A modifier with nothing after it is that modifier's own
// key. Throws TourStepFailure for an unknown name or an unclosed brace.
std::vector<SentKey> ParseSentKeys(const QString& notation);

} // namespace wf
