#pragma once

#include <QString>

namespace wf {

class CallsheetWindowSet;
class frmCallSheet;

// The customer match list of a call sheet window: the search of the station's customer
// database on index file 42 (name), 43 (address) or 44 (telephone) for the target. With
// matches the window is widened and shows them; without, the list is hidden, the
// window returns to its width and, when asked, the user is told.
void DbaseCheck(frmCallSheet& w, int indexFile, const QString& target, bool reportNone);

// Inserts the customer data set of match-list line `line` into the block the search
// came from (the customer block from boxes 0 to 4, else the location block): name,
// address, city and telephones of the earlier job, with the offers to carry over its
// unit link and its extra notes, and the choice of how to merge when the sheet holds
// other text. With nameAndTelephonesOnly the address and city stay as they are.
// Nothing is inserted into a sheet that is not editable at this desk, from a line
// whose job no longer matches the customer database, or after any Cancel.
void InsertCustomerDataSet(frmCallSheet& w, int line, bool nameAndTelephonesOnly);

// Inserts the whole job of match-list line `line` as a recall: every box but the
// appointment from the job, the recall reference in the customer name and the job's
// unit link.
void InsertItemAsRecall(frmCallSheet& w, int line);

// Wires the match lists of the four windows and the windows' search hook.
void InstallCustomerInsertion(CallsheetWindowSet& windows);

} // namespace wf
