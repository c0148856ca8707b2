#pragma once
// The loadings page: slope and surcharge loads behind the wall, panel by
// panel, beside the wall elevation and the current panel's cross-section.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/panel_drawing.h"
#include "ui/logic/panels/panel_selection.h"
#include "ui/logic/loadings/loadings_controller.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/widgets/refusal_guard.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QVBoxLayout;

namespace kelto::ui {

class TVImageFrame;

class TLoadingsFrame : public TWallPage {
public:
    explicit TLoadingsFrame(QWidget* parent = nullptr);
    ~TLoadingsFrame() override;

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    void Clear() override;
    void DefineShortcuts(TShortcutArray& scuts) override;
    void AfterShow() override;
    void ShortcutCommand(int code, QObject* sender) override;

    TWallPanel* Panel() const { return FPanel; }
    TWallPanel* CopyPanel() const { return FCopyPanel; }
    const TPanelSelectionState& Selection() const { return FSelection; }
    QListWidget* PanelListBox() const { return FPanelList; }
    QLineEdit* SlopeEdit() const { return FSlope; }
    QLineEdit* SlopeOffsetEdit() const { return FCrest; }
    QLineEdit* LiveLoadEdit() const { return FLive; }
    QLineEdit* LiveOffsetEdit() const { return FLiveOfs; }
    QLineEdit* DeadLoadEdit() const { return FDead; }
    QLineEdit* DeadOffsetEdit() const { return FDeadOfs; }
    QGroupBox* SurchargesGroup() const { return FSurcharges; }
    QGroupBox* AashtoGroup() const { return FAashto; }
    QGroupBox* BSGroup() const { return FBS; }
    TVImageFrame* WallImageFrame() const { return FWallView; }
    TVImageFrame* CrossImageFrame() const { return FCrossView; }
    QMenu* SectionPopupMenu() const { return FCrossPopup; }

    // The field handlers and commands, also for tests.
    void SlopeEditExit();
    void SlopeOffsetEditExit();
    void LiveLoadEditExit();
    void LiveOffsetEditExit();
    void DeadLoadEditExit();
    void DeadOffsetEditExit();
    void HeqCheckClick();
    void HeqEditExit();
    void AbutmentCheckClick();
    void AbutmentExit(bool width);
    void CopyOffsetButtonClick();
    void ExtendButtonClick(bool left);
    void CopyButtonClick(bool left);
    void ClearButtonClick();
    void PanelListBoxClick();
    void CopyCommand();
    void PasteCommand(bool currentOnly);

private:
    void BuildControls();
    QVBoxLayout* BuildLoadGroups();
    void BuildCommandButtons(QVBoxLayout* fields);
    QWidget* BuildViews();
    // The elevation's and the section's context menus.
    void BuildPopups();
    void WireFields();
    void DisplayPanels();
    void ShowPanel();
    // Copies the selection into the elevation and, unless the list is where
    // it came from, into the list; the current panel follows it.
    void ShowSelection(bool intoList);
    void StepPanel(int delta, bool ctrl);
    void SelectAll();
    void RefreshViews();
    // Which rows of the Surcharges box show: every row under the standards
    // that take the loads; under AASHTO, whose checks take none but the
    // traffic surcharge, only a row whose value on some panel of the wall
    // the analysis refuses (a dead load), so that it can be cleared.
    void ShowSurchargeRows();
    // Marks each field whose stored value on the current panel the analysis
    // refuses, in the words the field refuses it in when typed.
    void MarkStoredOutOfRange();
    const std::vector<bool>& Marks() const { return FSelection.Flags(); }
    void DrawingItemSelect(report::TVirtualImage& image, int item, const report::TSelectInput& input);
    bool Aashto() const;
    // Runs the focused field's pending edit, as leaving it would: menus and
    // the drawing take no focus, so its edit would land on a new selection.
    // False when the field refused its value: the command does not run.
    bool CommitFocusedEdit();
    // Fills a field and remembers the exact value behind its text.
    // Runs a store of field (null: of the page); a failure is told once,
    // as a change to field that was not saved, over the stored values.
    void Stored(QWidget* field, const std::function<void()>& run);
    void ShowValue(QLineEdit* edit, mcEnum kind, int digits, double value);
    // The remembered value while the field still shows its text, else
    // what was typed (0 for a non-number).
    double ReadValue(const QLineEdit* edit, mcEnum kind) const;
    // The same for a field being stored: text that is no number is refused
    // with one box, the field keeps the focus and its edit, and nothing.
    std::optional<double> ReadEntered(QLineEdit* edit, mcEnum kind, const char* caption);
    // The four abutment fields; nothing after a refusal.
    std::optional<TAbutmentValues> AbutmentFields();
    void ShowAbutment(const TAbutmentValues& v);

    std::unique_ptr<TLoadingsController> FController;
    // The code of the project's standard, as InitDisplay found it.
    std::string FCode;
    TWallPanel* FPanel = nullptr;
    TWallPanel* FCopyPanel = nullptr;
    report::TPanelDrawing FWallDrawing;
    report::TCrossSectionDrawing FCrossDrawing;
    TPanelSelectionState FSelection;
    bool FFilling = false;
    // Set by a field handler that refused the value typed.
    bool FRefused = false;
    // Set by a store that failed.
    bool FStoreFailed = false;
    TRefusalGuard FRefusal{this};
    std::map<const QLineEdit*, std::pair<QString, double>> FShown;

    QListWidget* FPanelList = nullptr;
    QLineEdit* FSlope = nullptr;
    QLineEdit* FCrest = nullptr;
    QGroupBox* FSurcharges = nullptr;
    QLineEdit* FLive = nullptr;
    QLineEdit* FLiveOfs = nullptr;
    QLineEdit* FDead = nullptr;
    QLineEdit* FDeadOfs = nullptr;
    // The captions of FLive, FLiveOfs, FDead and FDeadOfs, in that order.
    std::array<QLabel*, 4> FSurchargeLabels{};
    QLabel* FOffsetOrigin = nullptr;
    QGroupBox* FAashto = nullptr;
    QCheckBox* FHeqCheck = nullptr;
    QLineEdit* FHeq = nullptr;
    QCheckBox* FImpact = nullptr;
    QGroupBox* FBS = nullptr;
    QCheckBox* FAbutment = nullptr;

public:
    QCheckBox* AbutmentCheck() const { return FAbutment; }
    QCheckBox* ImpactCheck() const { return FImpact; }
    QLineEdit* AbutWidthEdit() const { return FAbutWidth; }
    QLineEdit* AbutOffsetEdit() const { return FAbutOffset; }
    QLineEdit* StripLoadEdit() const { return FStripLoad; }
    QLineEdit* HorzShearEdit() const { return FHorzShear; }
    QCheckBox* HeqCheck() const { return FHeqCheck; }
    QLineEdit* HeqEdit() const { return FHeq; }

private:
    QLineEdit* FAbutWidth = nullptr;
    QLineEdit* FAbutOffset = nullptr;
    QLineEdit* FStripLoad = nullptr;
    QLineEdit* FHorzShear = nullptr;
    QMenu* FPopup = nullptr;
    QMenu* FCrossPopup = nullptr;
    TVImageFrame* FWallView = nullptr;
    TVImageFrame* FCrossView = nullptr;
};

} // namespace kelto::ui
