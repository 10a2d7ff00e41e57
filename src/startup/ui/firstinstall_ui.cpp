/*
 * Shows the settings form over the start-up window during a first installation, reusing a loaded
 * form before making a new one.
 */
#include "startup/ui/firstinstall_ui.h"

#include "core/station.h"
#include "core/ui/placement.h"
#include "startup/ui/frmsettings.h"

#include <QComboBox>

namespace wf {

SettingsFormGuide::SettingsFormGuide(Station& station, QWidget& startupWindow)
    : station_(station)
    , startupWindow_(startupWindow)
{
}

void SettingsFormGuide::showSettingsForm()
{
    frmSettings* form = LoadedSettingsForm(station_);
    if (!form)
        form = new frmSettings(station_);
    // The pointer clears itself if the form is destroyed, so focusStationName then does nothing.
    form_ = form;
    CenterForm(*form, startupWindow_, 0);
    station_.wait.WaitTicks(5);
    ShowSettingsForm(station_, SettingsFormWait::NoWait);
}

void SettingsFormGuide::focusStationName()
{
    // A hidden form is left alone, neither activated nor given the focus.
    if (form_ && form_->isVisible()) {
        form_->activateWindow();
        form_->cboStationNm->setFocus();
    }
}

bool SettingsFormGuide::settingsFormShowing()
{
    // The settings readers may have put a fresh form in place of the one shown here.
    const frmSettings* form = LoadedSettingsForm(station_);
    return form && form->isVisible();
}

} // namespace wf
