#pragma once

#include "parts/lookupdata.h"
#include "parts/lookuplists.h"
#include "parts/lookupmarkers.h"
#include "platform/ui/form.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace wf {

class Canvas;
class ImageCanvas;
class MainWindow;
class Station;

// A picture of the lookup window: the surface its lines are drawn on. A list picture
// keeps no drawing: each repaint asks its window to draw the lines again from the
// files. The bar and the details box keep theirs on an image.
class LookupPicture : public QWidget {
    Q_OBJECT
public:
    using Drawer = std::function<void(Canvas&)>;
    LookupPicture(QWidget* parent, const QString& name, qint64 backColour, qint64 foreColour);
    ~LookupPicture() override;

    qint64 backColour() const { return back_; }
    qint64 foreColour() const { return fore_; }
    // For a list picture: what every repaint draws.
    void setDrawer(Drawer drawer) { drawer_ = std::move(drawer); }
    // For a picture that keeps its drawing: its image, cleared to its colour (made
    // at the picture's size on first use).
    ImageCanvas& image();
    void clearImage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 back_;
    qint64 fore_;
    Drawer drawer_;
    std::unique_ptr<ImageCanvas> image_;
};

// "Instant Lookup for Models and Parts": the supplied models on the left and parts on
// the right, listed as the boxes above them are typed into or page by page, the parts
// of a selected model, the details of a selected part (its number on the clipboard),
// the tip sheet and the printed parts list of a model. The window keeps record
// numbers, never records: every line drawn is read from the files again.
class frmPartsLookup : public Form {
    Q_OBJECT
public:
    static constexpr int FormWidth = 15360;
    static constexpr int FormHeight = 11520 - 15;
    static constexpr int ListLines = 51;
    static constexpr int SorryLines = 6;

    frmPartsLookup(Station& station, QWidget* parent = nullptr);
    ~frmPartsLookup() override;

    // Loading: the lists of names, the markers, the computed tip texts.
    void Form_Load();
    void Form_Activate() override;

    // ---- Window state ----
    int RowQty = 40;
    int LnHght = 240;
    std::array<qint64, ListLines> ModelLine{};
    std::array<qint64, ListLines> PartLine{};
    QString ModelsMode;
    QString PartsMode;
    QString TypedModel;
    QString TypedPart;
    bool SuppressChange = false;
    int SelectedModelLine = 0;
    std::array<int, 3> ModelColumn{};
    std::array<int, 6> PartColumn{};
    qint64 MdlsQty = 0;
    qint64 PrtsQty = 0;
    LookupNameList BrandList{BrandEntryWidth};
    LookupNameList TypeList{TypeEntryWidth};
    LookupHideFlags flags;
    // The current model and part records (the last ones read).
    LookupModelRecord ModelRecord;
    LookupPartRecord PartRecord;
    qint64 PartRecordNumber = 0;

    // ---- Display operations ----
    void ShowModelsForTypedString();
    void ShowPartsForTypedString();
    void ShowMdlsPage(qint64 StrtRcrd);
    void ShowPrtsPage(qint64 StrtRcrd);
    void SlctApprprtMdlsPgForShow();
    void SlctApprprtPrtsPgForShow();
    void SelectListedModel(int ListNmbr, bool ToPrinter);
    void ShowPartsForModel();
    void SelectListedPart(int ListNmbr);
    void UnselectItem();
    // The current model record as one model line; the current part record as one part
    // line, ended only when asked. The make's light green returns to the canvas's own
    // colour.
    void PrintModelText(Canvas& Cntrl);
    void PrintPartsText(Canvas& Cntrl, bool WhthrToEndLn);
    // Prints the selected model's parts list on the printer chosen for it.
    void PrintPartsForModel();

    // What a repaint of each list picture draws, on any canvas.
    void DrawModelsPicture(Canvas& canvas);
    void DrawPartsPicture(Canvas& canvas);
    // The record drawn on each line of a list picture now (0: none), and whether the
    // "Sorry" text of a model without parts stands on the parts picture.
    const std::array<qint64, ListLines>& modelsDrawn() const { return modelsDrawn_; }
    const std::array<qint64, ListLines>& partsDrawn() const { return partsDrawn_; }
    bool sorryDrawn() const { return sorryDrawn_; }
    static QStringList SorryText();

    QLineEdit* txtModel;
    QLineEdit* txtPart;
    QPushButton* cmdTipSheet;
    QPushButton* cmdAbout;
    LookupPicture* pctModels;
    LookupPicture* pctParts;
    LookupPicture* pctShowModel;
    LookupPicture* pctShowPart;
    QTabWidget* tbsInstrctn;
    // The texts of the tip sheet set at loading: the second tab's two, the third's two lists.
    ControlArray<QWidget> tipTexts;

protected:
    void Form_Unload(int& Cancel) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildTipSheet();
    void layOutTipSheet();
    void Form_KeyDown(int& KeyCode, int Shift);
    void txtModel_Change();
    void txtModel_GotFocus();
    void txtModel_KeyDown(int& KeyCode, int Shift);
    void txtPart_Change();
    void txtPart_GotFocus();
    void txtPart_KeyDown(int& KeyCode, int Shift);
    void pctModels_MouseDown(int Button, double Y);
    void pctParts_MouseDown(int Button, double Y);
    void pctShowModel_MouseDown(int Button);
    void pctShowModel_Click();
    void cmdTipSheet_Click();
    void cmdAbout_Click();

    void openFiles();
    void readModel(qint64 record);
    void readPart(qint64 record);
    void clearModelsPicture();
    void clearPartsPicture();
    void writeBox(QLineEdit* box, const QString& text);
    void focusAtEnd(QLineEdit* box);
    bool focusIn(QLineEdit* box) const;
    int lineOfTop(const QWidget* box, int step) const;
    void setBoxColours(QLineEdit* box, qint64 back, qint64 fore);

    Station& station_;
    PartsLookupFiles files_;
    std::array<qint64, ListLines> modelsDrawn_{};
    std::array<qint64, ListLines> partsDrawn_{};
    bool sorryDrawn_ = false;
};

// Alt-F10 shows the lookup window with the focus, made on first use, when the Models
// file is in the install folder; without it the key does nothing.
void InstallPartsLookup(MainWindow& main, Station& station);

} // namespace wf
