#pragma once

class QComboBox;
class QListView;

namespace wf {

// The list of a combo box standing open under its text line, as the old simple combo
// box's list did: it shows the combo's own lines over the given height in twips, follows
// its current line, shows and hides with it, and a click on a line chooses that line as
// a choice in the combo does. It never takes the focus, so typing stays in the text.
QListView* OpenComboList(QComboBox* combo, const char* name, int heightTwips);

} // namespace wf
