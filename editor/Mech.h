// TFormMech, the design editor: the one form in which a 'Mech design is built. It owns the
// design being edited and the message log; its controls only show what the design holds.
#pragma once

#include "editor/Document.h"
#include "editor/MessageBox.h"
#include "editor/widgets/CatalogueTree.h"
#include "editor/widgets/LineList.h"
#include "editor/widgets/LocationList.h"
#include "editor/widgets/Tag.h"
#include "editor/widgets/UpDown.h"
#include "model/MechDesign.h"
#include "model/Options.h"
#include "model/Placement.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace kestrel {
struct LoadReport;
struct ChassisOutcome;
struct SheetPage;
class TFormPrint;
} // namespace kestrel

namespace kestrel {

class TFormMech : public QWidget {
    Q_OBJECT
  public:
    // Builds the editor inside owner (the main window's panel; none in tests) with a new IS
    // design, and creates the design folders in the working directory.
    explicit TFormMech(QWidget* owner = nullptr);
    ~TFormMech() override;

    // The form's fixed size, which is also the main window's client area.
    static constexpr int FormWidth = 632;
    static constexpr int FormHeight = 453;

    // --- Refresh (the controls follow the design) ---
    void FormShow();
    void FillTree();
    void RefreshLocation(int32_t index);
    void RefreshAll();
    // Logs an edit's message and shows again what the edit names.
    void ShowOutcome(const EditOutcome& outcome);
    void SyncArmourControls();
    int32_t ArmourPointsAvailable() const;
    static int32_t FrontRearPartner(int32_t armourIndex);

    // --- Handlers: placing and removing equipment ---
    void TreeMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void TreeStartDrag();
    void BoxClick(LocationList* sender);
    // A press on a line of a location list: the left button starts moving what the selected
    // line holds.
    void BoxMouseDown(LocationList* box, Qt::MouseButton button);
    void BoxDragOver(LocationList* sender, QObject* source, int x, int y, DragState state,
                     bool& accept);
    void BoxDragDrop(LocationList* sender, QObject* source, int x, int y);
    void BoxDblClick(LocationList* sender);
    void BoxKeyPress(LocationList* sender, char& key);

    // --- Handlers: armour ---
    void ScrollChange(QScrollBar* sender);
    void ButtonAMaxClick();
    void ButtonABalClick();
    // Moves one bar to the design's value and rewrites its location's summary line.
    void UpdateArmourDisplay(int32_t armourIndex);
    // Takes n placed points away and shows every bar again; the caller shows the points.
    void RemoveArmourPoints(int32_t n);
    void BalancePair(int32_t a, int32_t b);

    // --- Handlers: chassis ---
    void EditNameChange();
    void EditWeightChange();
    void EditMPChange();
    void EditSinksChange();
    void EditArmourChange();
    void ButtonNewCLClick();
    void ButtonNewISClick();
    void ButtonNew30Click();
    // For a caller that has set Tonnage or WalkMP itself: adjusts MASC and heat sink slots to
    // the rating, shows the lists it changed and answers 0 to 3 (a refusal is the caller's to
    // undo). The chassis handlers use the model's complete edits instead.
    int32_t ApplyEngineChange(int32_t oldRating);
    // Brings the armour within the location maxima and shows the points again.
    void ClampArmour();

    // --- Handlers: limbs and construction options ---
    void CheckLActClick();
    void CheckRActClick();
    void CheckQuadClick();
    void CheckEndoClick();
    void CheckFeFiClick();
    void CheckXLClick();
    void CheckDSHSClick();
    void CheckArtSClick();
    void CheckArtLClick();
    void CheckTSMClick();

    // --- Handlers: files and printing ---
    void ButtonSaveClick();
    // Writes the design to its file; false when it was not written (the player said No to
    // replacing the file, or the write failed, and a box said why).
    bool SaveDesign();
    void ButtonLoadClick();
    // Loads the design file as Load does after its dialog, boxes and all.
    void LoadDesignFile(const QString& path);
    void ButtonPrintClick();

    // --- The document ---
    // Asked before the window closes: true when it may close. With unsaved changes the player
    // chooses to save them, to discard them or to stay.
    bool CloseQuery();
    // "Kestrel v0.9a", the design file's name and a "*" while the design has unsaved changes.
    QString WindowTitle() const;
    static QString ProgramTitle();

    // The file dialog of Load, made on first use.
    QFileDialog& OpenDialog();
    // The print options dialog, made on first use and kept for the rest of the run.
    TFormPrint& FormPrint();
    // Prints a page and returns an empty text, or why it was not printed; when empty, the
    // system's default printer (PrintOnDefaultPrinter). Tests put their own printer here.
    std::function<QString(const SheetPage& page, const QString& jobName)> PrintPage;

    // --- State ---
    int32_t ArmourAvailable = 0;
    int32_t ArmourAllocated = 0;
    int32_t SelectedBox = -1;
    int32_t ArmourUpdating = 0;
    bool DragAccepted = false;
    std::unique_ptr<DragItem> Drag;
    TMessageBox Log;
    // The design, its file, its modified state and its undo steps; Design is the document's.
    DesignDocument Document;
    MechDesign& Design = Document.Design();
    std::array<LocationList*, LocationCount> Boxes{};
    std::array<QScrollBar*, ArmourCount> ScrollBars{};
    char TextBuffer[256] = {};

    // --- Controls ---
    CatalogueTree* Tree;
    LineList* ListBox;
    QLabel* LabelName;
    QLineEdit* EditName;
    QLabel* LabelWeight;
    UpDown* SpinWeight;
    QLabel* LabelMP;
    UpDown* SpinMP;
    QLabel* LabelRun;
    QLabel* LabelArmour;
    UpDown* SpinArmour;
    QLabel* Label4;
    QLabel* LabelPoints;
    QPushButton* ButtonAMax;
    QPushButton* ButtonABal;
    QLabel* LabelSinks;
    UpDown* SpinSinks;
    QCheckBox* CheckLAct;
    QCheckBox* CheckRAct;
    QPushButton* ButtonNewCL;
    QPushButton* ButtonNewIS;
    QPushButton* ButtonNew30;
    QPushButton* ButtonSave;
    QPushButton* ButtonLoad;
    QPushButton* ButtonPrint;
    QGroupBox* GroupBox1;
    QCheckBox* CheckEndo;
    QCheckBox* CheckFeFi;
    QCheckBox* CheckXL;
    QCheckBox* CheckDSHS;
    QCheckBox* CheckArtS;
    QCheckBox* CheckArtL;
    QCheckBox* CheckTSM;
    QCheckBox* CheckQuad;
    LocationList* BoxHD;
    LocationList* BoxLT;
    LocationList* BoxCT;
    LocationList* BoxRT;
    LocationList* BoxLA;
    LocationList* BoxRA;
    LocationList* BoxLL;
    LocationList* BoxRL;
    QScrollBar* ScrollHD;
    QScrollBar* ScrollLA;
    QScrollBar* ScrollLT;
    QScrollBar* ScrollCT;
    QScrollBar* ScrollRT;
    QScrollBar* ScrollRA;
    QScrollBar* ScrollLL;
    QScrollBar* ScrollRL;
    QScrollBar* ScrollLR;
    QScrollBar* ScrollCR;
    QScrollBar* ScrollRR;

  protected:
    void showEvent(QShowEvent* event) override;
    // Where a press on a repeating control begins a gesture and its release ends it, and where
    // the name box leaves the undo keys to the form.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The controls of the layout, part by part.
    void BuildControls();
    void BuildChassisControls();
    void BuildButtons();
    void BuildConstructionBox();
    void BuildLocationControls();
    // Labels whose text the refresh sets are fitted there, to the text they will show.
    enum class Fit { Now, ByRefresh };
    QLabel* MakeLabel(int x, int y, const char* text, Fit fit = Fit::Now);
    void ConnectHandlers();
    // Undo and redo: the keys on the window, the refresh after a step, the title.
    void ConnectDocument();
    void ShowRestored(bool tableChanged);
    void ShowTitle();
    // Shows what the reader reported while loading: a "Badloc" box for each H token that is no
    // location, and one "Warning" box gathering whatever else was cut, skipped or brought into
    // range. With a file named, each box names it (the lance sheet loads four in a row).
    void ShowLoadReports(const std::vector<LoadReport>& reports, const QString& file = {});
    // The box text for a file LoadDesign could not open: "File does not exist" (with the path
    // after it when nameMissing, as where four files load in a row), or the reason for a file
    // that is there but is no design.
    static QString CannotOpenMessage(const QString& path, const std::vector<LoadReport>& reports,
                                     bool nameMissing = false);
    // The bytes of the file that a path from a dialog names, also where the name is no UTF-8.
    static std::string NativePath(const QString& path);
    static void FitLabel(QLabel* label);
    void SetLabel(QLabel* label);
    // The armour summary line of a location, formatted into TextBuffer.
    void FormatSummary(int32_t location);
    // Replaces the summary line of a location's list.
    void ShowSummary(int32_t location);
    // The chassis labels, each from the design.
    void ShowWeight();
    void ShowPoints();
    void ShowMP();
    void ShowSinks();
    void ShowArmourLots();
    // Logs a chassis refusal, after the MASC box where the MASC flag has no MASC.
    void ShowChassisRefusal(const ChassisOutcome& outcome);
    // The designs of the lance slots, each loaded into a working copy of the editor's design.
    void LoadLanceSlots(SheetPage& page);
    // Tells why the page was not printed and offers to save it as a PDF.
    void OfferPdfInstead(const SheetPage& page, const QString& reason);
    // The shared work of the option boxes and of the actuator boxes: the box asks the model for
    // the design's new state; a refusal is logged and the box shows the design again.
    void SwitchOption(QCheckBox* box, uint32_t flag);
    void SwitchArm(QCheckBox* box, int32_t arm);
    // The state an actuator box shows for an arm of this shape.
    static Qt::CheckState ActuatorState(ArmShape shape);

    QFileDialog* openDialog_ = nullptr;
    TFormPrint* formPrint_ = nullptr;
};

} // namespace kestrel
