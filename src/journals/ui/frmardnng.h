#pragma once

#include "journals/dunning.h"
#include "platform/canvas.h"
#include "platform/ui/form.h"
#include "shell/ui/printmenu.h"

#include <memory>
#include <vector>

class QPushButton;

namespace wf {

class MainWindow;
class Station;

// The dunning options window ("Choose Your Option"): the standard list of past-due
// receivables of ordinary clients, in which a click on a row leaves an item out or takes
// it back, and from it the mail-merge data file and the notch-up of the notice codes; and
// the list of high-volume clients, in which a click on a client shows its aging summary
// and prints its past-due notice. The lists are drawn on the window's persistent image
// above the light-red band, fifteen rows a page, which Ctrl-P prints.
class frmARDnng : public Form, public PersistentDrawing {
    Q_OBJECT
public:
    static constexpr int FormWidth = 7665;
    static constexpr int FormHeight = 4335;
    static constexpr int ListHeight = 3600;
    static constexpr int RowsPerPage = 15;
    static constexpr int RowHeightTwips = 240;

    frmARDnng(MainWindow& main, Station& station, QWidget* parent = nullptr);
    ~frmARDnng() override;

    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    void cmdMkLst_Click();
    void cmdHWLst_Click();
    void cmdExit_Click();

    void ShowDunningListPage();
    void ShowHvcListPage();
    // Writes the data file from the list shown and offers the notch-up.
    void MakeDunningList();
    // The aging summary of the client of a quick-entries record, and its notice.
    void MakeHvcAgingAndNotice(qint64 quickEntryRecord);

    QImage persistentImage() const override;

    QPushButton* cmdMkLst = nullptr;
    QPushButton* cmdHWLst = nullptr;
    QPushButton* cmdExit = nullptr;

    std::vector<DunningListEntry> List;
    int CurrentPage = 0;
    int PageCount = 0;
    int RowHeight = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPushButton* button(const char* name, const QString& caption, int left, int width);
    bool inListMode() const;
    void setPages();
    void clearList();
    void turnPage(int by);

    MainWindow& main_;
    Station& station_;
    std::unique_ptr<ImageCanvas> canvas_;
    CanvasFont listFont_;
};

frmARDnng& ShowARDnng(MainWindow& main, Station& station);

} // namespace wf
