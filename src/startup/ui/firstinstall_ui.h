#pragma once

#include "startup/firstinstall.h"
#include "startup/ui/frmsettings.h"

#include <QPointer>

class QWidget;

namespace wf {

class Station;

// The settings form as the first installation leads the user through it: centred
// over the start-up window and shown without waiting.
class SettingsFormGuide : public FirstInstallationGuide {
public:
    SettingsFormGuide(Station& station, QWidget& startupWindow);
    void showSettingsForm() override;
    void focusStationName() override;
    bool settingsFormShowing() override;
    frmSettings* form() const { return form_.data(); }

private:
    Station& station_;
    QWidget& startupWindow_;
    QPointer<frmSettings> form_;
};

} // namespace wf
