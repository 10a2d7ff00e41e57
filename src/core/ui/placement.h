#pragma once

#include "platform/ui/form.h"

#include <QString>

class QComboBox;
class QListWidget;
class QObject;

namespace wf {

class DialogHost;

// Places a form on the designed 1024 x 768 screen (twips), setting its Left and Top:
// - without an owner, centred on the design area: an MDI child within the main window's
//   child area with 1040 twips kept for the toolbar, any other form offset by the start-up
//   form's position while that form is loaded; topOffset moves it down;
// - with the main window as owner of a form that is not an MDI child, centred on the
//   screen (topOffset not applied);
// - with any other owner, centred over the owner and moved down by topOffset, and by a
//   further 1040 twips when the owner is an MDI child and the form is not.
void CenterForm(Form& form, const Form* owner, int topOffset);
// The same with any window as owner, the main window (object name "frmMDIMenu") included.
void CenterForm(Form& form, const QWidget& owner, int topOffset);

// The width a window's title bar needs to show its caption whole: the caption as title
// bars draw it (the window's font or the desktop's sans face, bold, whichever is wider)
// beside the window system's icon and buttons.
int CaptionWidthNeeded(const QWidget& window);
// Makes a window of fixed design at least that many pixels wide, its controls moved
// along so they stay centred; true when it was widened.
bool WidenToFit(QWidget& window, int width);

// True when value is a loaded form that is visible. A form no longer among the loaded
// forms gives false; a value that is not a form is reported with "Not a form!" and gives false.
bool IsFormShowing(DialogHost& dialogs, const QObject* value);
// The same for the loaded form of that name; a form that is not loaded gives false.
bool IsFormShowing(const QString& formName);

// True when one of the box's items equals text, ignoring case.
bool ListContains(const QListWidget& box, const QString& text);
bool ListContains(const QComboBox& box, const QString& text);

} // namespace wf
