#pragma once
// The wall page of the stability searches of one panel: the settings of the
// compound-stability and global searches, an Analyze button for each, the
// panel's lowest results, a panel list, the wall elevation and the stability
// section. The wall editor removes its tab, so users never see it.

#include <QString>

#include <memory>

#include "ui/wall_editor/wall_page.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTreeWidget;

namespace kelto {
class TInputRefused;
class TWallPanel;
} // namespace kelto
namespace kelto::report {
class TPanelDrawing;
class TStabilityDrawing;
} // namespace kelto::report

namespace kelto::ui {

class TPanelRefused;
class TVImageFrame;

class TStabilityFrame : public TWallPage {
    Q_OBJECT
public:
    explicit TStabilityFrame(QWidget* parent = nullptr);
    ~TStabilityFrame() override;

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    void Clear() override;
    void DefineShortcuts(TShortcutArray& scuts) override;
    void AfterShow() override;

    TWallPanel* Panel() const { return FPanel; }
    QListWidget* PanelListBox() const { return FPanelList; }
    QRadioButton* EP10Button() const { return FEP10; }
    QRadioButton* EP20Button() const { return FEP20; }
    QLineEdit* WedgesEdit() const { return FWedges; }
    QSlider* SearchTrackBar() const { return FSearch; }
    QLineEdit* GSExitsEdit() const { return FGSExits; }
    QLineEdit* GSEntryStartEdit() const { return FGSEntryStart; }
    QLineEdit* GSExitStartEdit() const { return FGSExitStart; }
    QLineEdit* GSExtentEdit() const { return FGSExtent; }
    QPushButton* AnalyzeICSButton() const { return FAnalyzeICS; }
    QPushButton* AnalyzeGSButton() const { return FAnalyzeGS; }
    QRadioButton* StaticRadio() const { return FStatic; }
    QRadioButton* SeismicRadio() const { return FSeismic; }
    QTreeWidget* ICSListView() const { return FICSList; }
    QTreeWidget* GSListView() const { return FGSList; }
    TVImageFrame* CrossImageFrame() const { return FCrossFrame; }
    TVImageFrame* WallImageFrame() const { return FWallFrame; }

    // Stores the edited settings in the panel at once; false (with its
    // information box, nothing written) when a field is refused.
    bool ApplyEdits();

private:
    void FillPanelList();
    void PanelListBoxClick();
    void ShowPanelInputs();
    void FillResultLists();
    void AnalyzeICS();
    // The refusal of the shown panel's inputs, named by its number.
    TPanelRefused Refused(const TInputRefused& e) const;
    void AnalyzeGS();

    TWallPanel* FPanel = nullptr;
    std::unique_ptr<report::TStabilityDrawing> FStabilityDrawing;
    std::unique_ptr<report::TPanelDrawing> FWallDrawing;
    bool Displaying = false;
    // The fields show FPanel: only then can an edit be told from the panel.
    bool FInputsShown = false;
    // What each length field showed, so that only an edited one is read.
    QString FShownEntryStart, FShownExitStart, FShownExtent;
    bool FEntryPointsClicked = false;
    bool FSearchMoved = false;

    QListWidget* FPanelList = nullptr;
    QRadioButton* FEP10 = nullptr;
    QRadioButton* FEP20 = nullptr;
    QLineEdit* FWedges = nullptr;
    QSlider* FSearch = nullptr;
    QPushButton* FAnalyzeICS = nullptr;
    QLineEdit* FGSExits = nullptr;
    QLineEdit* FGSEntryStart = nullptr;
    QLineEdit* FGSExitStart = nullptr;
    QLineEdit* FGSExtent = nullptr;
    QPushButton* FAnalyzeGS = nullptr;
    QRadioButton* FStatic = nullptr;
    QRadioButton* FSeismic = nullptr;
    QTreeWidget* FICSList = nullptr;
    QTreeWidget* FGSList = nullptr;
    TVImageFrame* FCrossFrame = nullptr;
    TVImageFrame* FWallFrame = nullptr;
};

} // namespace kelto::ui
