#pragma once

#include "platform/dialogs.h"

#include <QString>

namespace wf {

class QtDialogHost;

// The name the Network Advisory is asked under (a Custom request of the dialog host).
inline const QString NetworkAdvisoryName = QStringLiteral("NetworkAdvisory");

// The Network Advisory's box: its text with Yes, No and Cancel. Y, N and C (the letters
// underlined) and Escape (Cancel) choose their buttons at once, Enter the button that
// has the focus; any other key chooses none. When the request's owner is the main
// window's timers, the box has them look at the server every second and closes by
// itself as soon as it answers again, answered with no button (Answer::None).
DialogReply AskNetworkAdvisoryForm(const DialogRequest& request);
// Makes that box the one the program's dialog host shows for the advisory.
void registerNetworkAdvisory(QtDialogHost& host);

} // namespace wf
