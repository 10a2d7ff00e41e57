#pragma once

#include "platform/ui/form.h"

#include <QString>
#include <QTimer>

class QLabel;
class QLineEdit;

namespace wf {

class Station;

// The owner's form for setting and changing the manager password. It flashes and
// beeps until the start chord (Shift+K) is given, asks for the existing password
// first, shows the change history, asks for the new one twice, and ignores the
// keyboard for about a minute after a second wrong existing password. Only
// Shift+Escape closes it.
class frmSetPassword : public Form {
    Q_OBJECT
public:
    explicit frmSetPassword(Station& station, QWidget* parent = nullptr);

    static constexpr int StartChordKey = vk::keyA + ('K' - 'A');

    QString SetPasswordStep;
    int PasswordChangeCount = 0;
    int WrongEntryCount = 0;
    bool KeysLocked = false;

    QLabel* lblWarning;
    QLineEdit* txtEnter;
    QLabel* lblHistory;  // the history lines, from 3500 twips down
    QWidget* shpColor;
    QTimer Timer1;

    // The 16-colour palette number shpColor is filled with now.
    int fillColour() const { return fillColour_; }

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Form_KeyDown(int& KeyCode, int Shift);
    void txtEnter_KeyDown(int& KeyCode, int Shift);
    void Timer1_Timer();
    void StartSequence();
    void ShowPasswordHistory();
    void setFill(int colour);

    Station& station_;
    QString firstEntry_;
    int fillColour_ = 15;
    bool closing_ = false;
    bool chordTyped_ = false;
};

// The way in from the About box: asks whether the user is the owner/manager and on
// Yes shows the Set Password form modally. True when it was shown (the About box
// then unloads itself).
bool OfferSetPassword(Station& station);

} // namespace wf
