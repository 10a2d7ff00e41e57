#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace wf {

class Station;

// The saved layout of a finished form (InvNNNNN.Gen, .Cus, .Nar in the claims folder):
// what the boxes and check boxes held, by index, in four sections of CP1252 lines ended
// by CR LF, each a header with its count and one line per element:
//   "TextBoxes-Plain " n       the plain boxes' texts
//   "TextBoxes-MultiLine " n   the multi-line boxes' texts, each CR LF written "]["
//   "TextBoxes-Parts " n       the parts boxes' texts
//   "CheckBoxes " n            each check box's state (0 clear, 1 ticked, 2 greyed)
//                              with a blank on each side
struct SavedLayout {
    QStringList plainBoxes;
    QStringList multiBoxes;  // line breaks as CR LF
    QStringList partsBoxes;
    std::vector<int> checkBoxes;
};

// "Inv" + the invoice text + "." + the first three letters of the form type.
QString SavedLayoutFileName(const QString& invoiceText, const QString& formTypeName);

QByteArray WriteSavedLayout(const SavedLayout& layout);
// Replaces the layout file at `path` whole, by a temporary file and a rename under the
// file's write section, so that two stations saving one invoice leave one whole save.
// Throws FileError naming the file when it cannot be written.
void SaveLayoutFile(Station& station, const QString& path, const SavedLayout& layout);

// A layout as read: the sections as far as the file held them whole. A defect (the
// file ends early, a header without a count or with more lines than are left, a check
// state other than 0, 1 or 2) stops the reading there, with the line it was found on.
struct SavedLayoutRead {
    SavedLayout layout;
    bool defect = false;
    int defectLine = 0;
};
SavedLayoutRead ReadSavedLayout(const QByteArray& bytes);

} // namespace wf
