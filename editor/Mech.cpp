// The editor form: its controls, the catalogue tree and the refresh that brings every control
// in line with the design.
#include "editor/Mech.h"

#include "Version.h"
#include "editor/Appearance.h"
#include "editor/Guidance.h"
#include "editor/ToolTips.h"
#include "model/Armour.h"
#include "model/Chassis.h"
#include "model/Numbers.h"
#include "model/Options.h"
#include "model/Slots.h"
#include "model/Weight.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <cstdio>

namespace kestrel {

namespace {

constexpr int SpinWidth = 32;
constexpr int SpinHeight = 21;
constexpr int BoxWidth = 72;
constexpr int ShortBoxHeight = 88; // 6 slot lines and the summary line of 12 pixels each
constexpr int LongBoxHeight = 160; // 12 slot lines and the summary line

QString Latin1(const char* text) {
    return QString::fromLatin1(text);
}

struct Place {
    int X;
    int Y;
};

// Location lists and armour bars by Location and ArmourIndex.
constexpr Place BoxPlaces[LocationCount] = {{284, 72}, {124, 200}, {204, 72},  {284, 184},
                                            {364, 72}, {444, 200}, {204, 272}, {364, 272}};
constexpr Place ScrollPlaces[ArmourCount] = {{284, 162}, {124, 362}, {204, 234}, {284, 346},
                                             {364, 234}, {444, 362}, {204, 362}, {364, 362},
                                             {204, 250}, {284, 362}, {364, 250}};

bool HasShortList(int32_t location) {
    return location == LocHD || location == LocLL || location == LocRL;
}

// What a design's name can hold: Latin-1, which the design file keeps byte for byte. A character
// beyond it is refused as it is typed or pasted, rather than kept in the design as "?". A name
// read from a file is Latin-1 throughout, so it stays editable.
class NameCharacters : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        const bool latin1 =
            std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c.unicode() <= 0xff; });
        return latin1 ? Acceptable : Invalid;
    }
};

} // namespace

TFormMech::TFormMech(QWidget* owner) : QWidget(owner) {
    // Steps 1 and 2: no drag yet; the form fills the main window's panel without a border.
    Drag.reset();
    ArmourUpdating = 0;
    if (owner == nullptr) setWindowFlag(Qt::FramelessWindowHint);
    setGeometry(0, 0, FormWidth, FormHeight);
    setFixedSize(FormWidth, FormHeight);
    setFont(FaceFont("MS Sans Serif", 11));
    BuildControls();

    // Steps 3 to 8: a new IS design, its catalogue, the lists and bars by index, the log.
    NewDesign(Design, TechIS, ForLoading::No);
    FillTree();
    Boxes = {BoxHD, BoxLA, BoxLT, BoxCT, BoxRT, BoxRA, BoxLL, BoxRL};
    ScrollBars = {ScrollHD, ScrollLA, ScrollLT, ScrollCT, ScrollRT, ScrollRA,
                  ScrollLL, ScrollRL, ScrollLR, ScrollCR, ScrollRR};
    for (int32_t i = 0; i < LocationCount; ++i) {
        SetTag(Boxes[i], i);
        Boxes[i]->setGeometry(BoxPlaces[i].X, BoxPlaces[i].Y, BoxWidth,
                              HasShortList(i) ? ShortBoxHeight : LongBoxHeight);
    }
    for (int32_t i = 0; i < ArmourCount; ++i) {
        SetTag(ScrollBars[i], i);
        ScrollBars[i]->setGeometry(ScrollPlaces[i].X, ScrollPlaces[i].Y, 72, 13);
    }
    SelectedBox = -1;
    DragAccepted = false;
    Log.SetListBox(ListBox);
    ConnectHandlers();
    AddGuidance(*this);
    RefreshAll();
    // The design the editor starts with is no step of its own.
    Document.Stack().clear();
    ConnectDocument();
    ShowTitle();

    // Step 9: the folders of the three tech bases; one that already exists is the usual case.
    QDir here;
    for (int32_t tech : {Tech3025, TechIS, TechClan})
        here.mkdir(Latin1(TechBaseName(tech)));
}

TFormMech::~TFormMech() = default;

// An auto-sized label: as wide as its one line of text and as high as its font.
void TFormMech::FitLabel(QLabel* label) {
    const QFontMetrics metrics(label->font());
    label->resize(metrics.horizontalAdvance(label->text()) + 1, metrics.height());
}

namespace {

// The pieces every part of the form is built from, each placed as the layout gives it.
QFont LabelFont() {
    return FaceFont("MS Sans Serif", 13);
}

QPushButton* MakeButton(QWidget* parent, int x, int y, int w, int h, const char* text) {
    auto* b = new QPushButton(Latin1(text), parent);
    b->setGeometry(x, y, w, h);
    return b;
}

QCheckBox* MakeCheck(QWidget* parent, int x, int y, int w, const char* text) {
    auto* c = new QCheckBox(Latin1(text), parent);
    c->setGeometry(x, y, w, 17);
    return c;
}

UpDown* MakeSpin(QWidget* parent, int x, int y, int min, int max, int increment) {
    auto* s = new UpDown(parent, min, max, increment, min);
    s->setGeometry(x, y, SpinWidth, SpinHeight);
    return s;
}

} // namespace

QLabel* TFormMech::MakeLabel(int x, int y, const char* text, Fit fit) {
    auto* l = new QLabel(Latin1(text), this);
    l->setTextFormat(Qt::PlainText);
    l->setFont(LabelFont());
    l->move(x, y);
    if (fit == Fit::Now) FitLabel(l);
    return l;
}

void TFormMech::BuildControls() {
    Tree = new CatalogueTree(this);
    Tree->setGeometry(0, 0, 116, 384);
    Tree->setFont(FaceFont("MS Sans Serif", 9));
    Tree->SetToolTips([this](const QString& entry) { return CatalogueToolTip(Design, entry); });

    ListBox = new LineList(this, 13);
    ListBox->setAccessibleName(QStringLiteral("Messages"));
    ListBox->setGeometry(0, 384, FormWidth, 69); // five lines of 13 pixels in a 2-pixel frame

    BuildChassisControls();
    BuildButtons();
    BuildConstructionBox();
    BuildLocationControls();
}

// The name, the four up-down values with their labels, the armour buttons and the actuator
// boxes.
void TFormMech::BuildChassisControls() {
    constexpr Fit ByRefresh = Fit::ByRefresh;
    LabelName = MakeLabel(124, 2, "Name");
    // Empty until the refresh shows the design's name: each text it holds is laid out anew.
    EditName = new QLineEdit(this);
    EditName->setGeometry(172, 0, 105, 21);
    EditName->setFont(FaceFont("MS Sans Serif", 11));
    EditName->setMaxLength(NameLength); // what the design's name holds
    EditName->setValidator(new NameCharacters(EditName));
    LabelWeight = MakeLabel(288, 2, "Weight", ByRefresh);
    SpinWeight = MakeSpin(this, 403, 0, TonnageRange.Low, TonnageRange.High, 5);
    // The stand-in face is wider than the one the 97 pixels were measured for: the label grows
    // towards its arrows until the widest weight fits, or "100.0/100" loses its last digit.
    const int widestWeight =
        QFontMetrics(LabelFont()).horizontalAdvance(Latin1("Weight: 100.0/100")) + 1;
    LabelWeight->setFixedSize(std::clamp(widestWeight, 97, SpinWeight->x() - LabelWeight->x()), 16);
    LabelMP = MakeLabel(444, 2, "MP", ByRefresh);
    SpinMP = MakeSpin(this, 485, 0, WalkRange.Low, WalkRange.High, 1);
    LabelRun = MakeLabel(524, 2, "(15 Run, 0 Jump)", ByRefresh);
    LabelArmour = MakeLabel(444, 34, "Armour", ByRefresh);
    SpinArmour = MakeSpin(this, 517, 32, 0, MaxArmourLots, 1);
    Label4 = MakeLabel(552, 34, "half-ton lots");
    LabelPoints = MakeLabel(444, 56, "0/0 points", ByRefresh);
    ButtonAMax = MakeButton(this, 540, 54, 33, 20, "Max");
    ButtonABal = MakeButton(this, 580, 54, 45, 20, "Balance");
    LabelSinks = MakeLabel(444, 122, "Heatsinks", ByRefresh);
    SpinSinks = MakeSpin(this, 530, 120, HeatSinkRange.Low, HeatSinkRange.High, 1);

    CheckLAct = MakeCheck(this, 448, 152, 113, "Left Arm Actuators");
    CheckRAct = MakeCheck(this, 448, 176, 113, "Right Arm Actuators");
    for (QCheckBox* actuators : {CheckLAct, CheckRAct}) {
        actuators->setTristate(true);
        actuators->setCheckState(Qt::Checked);
    }
}

// New, Save, Load and Print.
void TFormMech::BuildButtons() {
    ButtonNewCL = MakeButton(this, 124, 32, 72, 20, "New (Clan)");
    ButtonNewIS = MakeButton(this, 124, 57, 72, 20, "New (IS)");
    ButtonNew30 = MakeButton(this, 124, 82, 72, 20, "New (3025)");
    ButtonSave = MakeButton(this, 124, 106, 72, 20, "Save");
    ButtonLoad = MakeButton(this, 124, 131, 72, 20, "Load");
    ButtonPrint = MakeButton(this, 124, 156, 72, 20, "Print");
}

// The construction options in their group box.
void TFormMech::BuildConstructionBox() {
    GroupBox1 = new QGroupBox(Latin1("Construction"), this);
    GroupBox1->setGeometry(524, 200, 101, 153);
    CheckEndo = MakeCheck(GroupBox1, 8, 16, 90, "Endo Steel");
    CheckFeFi = MakeCheck(GroupBox1, 8, 32, 90, "Ferro-Fibrous");
    CheckXL = MakeCheck(GroupBox1, 8, 48, 90, "XL Engine");
    CheckDSHS = MakeCheck(GroupBox1, 8, 64, 90, "DS Heatsinks");
    CheckArtS = MakeCheck(GroupBox1, 8, 80, 90, "SRM Artemis");
    CheckArtL = MakeCheck(GroupBox1, 8, 96, 90, "LRM Artemis");
    CheckTSM = MakeCheck(GroupBox1, 8, 112, 90, "TSM");
    CheckQuad = MakeCheck(GroupBox1, 8, 128, 80, "Quad Mech");
}

// The eight location lists and the eleven armour bars; the constructor places them by index.
void TFormMech::BuildLocationControls() {
    const QFont listFont = FaceFont("Arial", 9, true);
    for (LocationList** box : {&BoxHD, &BoxLT, &BoxCT, &BoxRT, &BoxLA, &BoxRA, &BoxLL, &BoxRL}) {
        *box = new LocationList(this);
        (*box)->setFont(listFont);
    }
    for (QScrollBar** bar : {&ScrollHD, &ScrollLA, &ScrollLT, &ScrollCT, &ScrollRT, &ScrollRA,
                             &ScrollLL, &ScrollRL, &ScrollLR, &ScrollCR, &ScrollRR}) {
        *bar = new QScrollBar(Qt::Horizontal, this);
        (*bar)->setRange(0, 100);
        (*bar)->setPageStep(5);
    }
}

// Every handler that may change the design runs as one step of the document, made by the control
// that raised it; a handler that a refusal or a refresh runs again is part of that step.
void TFormMech::ConnectHandlers() {
    connect(Tree, &CatalogueTree::MouseDown, this, &TFormMech::TreeMouseDown);
    connect(Tree, &CatalogueTree::StartDrag, this, &TFormMech::TreeStartDrag);
    for (LocationList* box : Boxes) {
        connect(box, &LocationList::Click, this, [this, box] { BoxClick(box); });
        connect(box, &LocationList::MouseDown, this,
                [this, box](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                    BoxMouseDown(box, button);
                });
        connect(box, &LocationList::DragOver, this,
                [this, box](QObject* source, int x, int y, DragState state, bool& accept) {
                    BoxDragOver(box, source, x, y, state, accept);
                });
        connect(box, &LocationList::DragDrop, this, [this, box](QObject* source, int x, int y) {
            const EditStep step(Document, box);
            BoxDragDrop(box, source, x, y);
        });
        connect(box, &LocationList::DblClick, this, [this, box] {
            const EditStep step(Document, box);
            BoxDblClick(box);
        });
        connect(box, &LocationList::KeyPress, this, [this, box](char& key) {
            const EditStep step(Document, box);
            BoxKeyPress(box, key);
        });
    }
    for (QScrollBar* bar : ScrollBars) {
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
            const EditStep step(Document, bar);
            ScrollChange(bar);
        });
    }

    auto stepped = [this](QObject* control, void (TFormMech::*handler)()) {
        return [this, control, handler] {
            const EditStep step(Document, control);
            (this->*handler)();
        };
    };
    connect(EditName, &QLineEdit::textChanged, this, stepped(EditName, &TFormMech::EditNameChange));
    const std::pair<UpDown*, void (TFormMech::*)()> spins[] = {
        {SpinWeight, &TFormMech::EditWeightChange},
        {SpinMP, &TFormMech::EditMPChange},
        {SpinSinks, &TFormMech::EditSinksChange},
        {SpinArmour, &TFormMech::EditArmourChange}};
    for (const auto& [control, handler] : spins)
        connect(control, &UpDown::Changed, this, stepped(control, handler));

    const std::pair<QPushButton*, void (TFormMech::*)()> edits[] = {
        {ButtonAMax, &TFormMech::ButtonAMaxClick}, {ButtonABal, &TFormMech::ButtonABalClick}};
    for (const auto& [control, handler] : edits)
        connect(control, &QPushButton::clicked, this, stepped(control, handler));
    // A new design comes from no file. Load makes its own step (LoadDesignFile); Save and Print
    // change no design.
    const std::pair<QPushButton*, void (TFormMech::*)()> news[] = {
        {ButtonNewCL, &TFormMech::ButtonNewCLClick},
        {ButtonNewIS, &TFormMech::ButtonNewISClick},
        {ButtonNew30, &TFormMech::ButtonNew30Click}};
    for (const auto& [control, handler] : news) {
        connect(control, &QPushButton::clicked, this, [this, control = control, handler = handler] {
            const EditStep step(Document, control);
            Document.SetFileName({}, false);
            (this->*handler)();
        });
    }
    const std::pair<QPushButton*, void (TFormMech::*)()> files[] = {
        {ButtonSave, &TFormMech::ButtonSaveClick},
        {ButtonLoad, &TFormMech::ButtonLoadClick},
        {ButtonPrint, &TFormMech::ButtonPrintClick}};
    for (const auto& [control, handler] : files)
        connect(control, &QPushButton::clicked, this, handler);

    const std::pair<QCheckBox*, void (TFormMech::*)()> checks[] = {
        {CheckLAct, &TFormMech::CheckLActClick}, {CheckRAct, &TFormMech::CheckRActClick},
        {CheckQuad, &TFormMech::CheckQuadClick}, {CheckEndo, &TFormMech::CheckEndoClick},
        {CheckFeFi, &TFormMech::CheckFeFiClick}, {CheckXL, &TFormMech::CheckXLClick},
        {CheckDSHS, &TFormMech::CheckDSHSClick}, {CheckArtS, &TFormMech::CheckArtSClick},
        {CheckArtL, &TFormMech::CheckArtLClick}, {CheckTSM, &TFormMech::CheckTSMClick}};
    for (const auto& [control, handler] : checks)
        connect(control, &QCheckBox::stateChanged, this, stepped(control, handler));
}

void TFormMech::ConnectDocument() {
    // The fixed window has no menu bar: the keys work anywhere in it.
    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    auto* redo = new QShortcut(this);
    redo->setKeys(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo, &QShortcut::activated, &Document, &DesignDocument::Undo);
    connect(redo, &QShortcut::activated, &Document, &DesignDocument::Redo);
    connect(&Document, &DesignDocument::Restored, this, &TFormMech::ShowRestored);
    connect(&Document, &DesignDocument::StateChanged, this, &TFormMech::ShowTitle);

    // An up-down's arrows take its mouse presses, the up-down itself its keys.
    for (UpDown* spin : {SpinWeight, SpinMP, SpinSinks, SpinArmour})
        for (QObject* part :
             std::initializer_list<QObject*>{spin, spin->ButtonDown, spin->ButtonUp})
            part->installEventFilter(this);
    EditName->installEventFilter(this);
    for (QScrollBar* bar : ScrollBars)
        bar->installEventFilter(this);
}

bool TFormMech::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == EditName) {
        // The name box would take the undo keys for its own text; they undo the design's steps,
        // the name's among them.
        if (type == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
                event->ignore();
                return true;
            }
        }
        // What is typed while the box has the focus is one step; a click on an up-down's arrow,
        // which takes no focus, begins a gesture of its own, and typing then begins a new one.
        if (type == QEvent::FocusIn || (type == QEvent::KeyPress && !Document.InGesture(EditName)))
            Document.BeginGesture(EditName);
        if (type == QEvent::FocusOut) Document.EndGesture(EditName);
        return false;
    }
    // A press on an up-down's arrow is a gesture of the up-down, whose changes it makes.
    if (auto* spin = qobject_cast<UpDown*>(watched->parent())) watched = spin;
    const bool press =
        type == QEvent::MouseButtonPress ||
        (type == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat());
    const bool release =
        type == QEvent::MouseButtonRelease ||
        (type == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat());
    if (press) Document.BeginGesture(watched);
    // The release may still step the control (an up-down's click counts there): the gesture
    // ends once the release has been handled.
    if (release) {
        QMetaObject::invokeMethod(
            &Document,
            [document = &Document, watched, gesture = Document.GestureNumber()] {
                if (document->GestureNumber() == gesture) document->EndGesture(watched);
            },
            Qt::QueuedConnection);
    }
    return false;
}

void TFormMech::ShowRestored(bool tableChanged) {
    // A drag or a line picked in another design means nothing in this one.
    Drag.reset();
    if (tableChanged) FillTree();
    RefreshAll();
}

QString TFormMech::ProgramTitle() {
    return Latin1("Kestrel v") + Latin1(KestrelVersion);
}

QString TFormMech::WindowTitle() const {
    QString title = ProgramTitle();
    const QString& file = Document.FileName();
    if (!file.isEmpty()) title += Latin1(" - ") + QFileInfo(file).fileName();
    if (Document.Modified()) title += QChar('*');
    return title;
}

void TFormMech::ShowTitle() {
    window()->setWindowTitle(WindowTitle());
}

void TFormMech::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TFormMech::FormShow() {
    for (UpDown* spin : {SpinSinks, SpinWeight, SpinArmour, SpinMP})
        spin->resize(SpinWidth, spin->height());
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        Boxes[loc]->resize(BoxWidth, HasShortList(loc) ? ShortBoxHeight : LongBoxHeight);
}

QFileDialog& TFormMech::OpenDialog() {
    if (openDialog_ == nullptr) {
        openDialog_ = new QFileDialog(this, Latin1("Open"), QDir::currentPath());
        openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
        openDialog_->setFileMode(QFileDialog::ExistingFile);
        openDialog_->setOption(QFileDialog::DontResolveSymlinks);
    }
    return *openDialog_;
}

void TFormMech::FillTree() {
    Tree->Defer({}); // entries still waiting belong to the old groups
    // The groups go in now, closed; their entries once the tree has been drawn or something
    // looks at them (CatalogueTree::Defer).
    const EquipmentTable table = Design.Table;
    const std::array<CatalogueGroup, 5> groups = CatalogueGroups(table);
    QStringList titles;
    std::vector<bool> entriesToCome;
    for (const CatalogueGroup& group : groups) {
        titles.append(Latin1(group.Title));
        entriesToCome.push_back(group.First < group.End);
    }
    Tree->SetGroups(titles, entriesToCome);
    Tree->Defer([tree = Tree, table, groups] {
        for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
            QStringList entries;
            for (int32_t row = groups[g].First; row < groups[g].End; ++row)
                entries.append(Latin1(table[row].Name));
            tree->SetEntries(g, entries);
        }
    });
    SetGroupBounds(Design);
}

int32_t TFormMech::FrontRearPartner(int32_t armourIndex) {
    return kestrel::FrontRearPartner(armourIndex);
}

int32_t TFormMech::ArmourPointsAvailable() const {
    return ArmourPoints(Design);
}

void TFormMech::FormatSummary(int32_t location) {
    const int32_t rear = FrontRearPartner(location);
    const int32_t front = Design.Armour[location];
    const int32_t internal = Design.Internal[location];
    if (location == LocHD)
        std::snprintf(TextBuffer, sizeof TextBuffer, "%d/9 (3)", front);
    else if (rear < 0)
        std::snprintf(TextBuffer, sizeof TextBuffer, "%d/%d (%d)", front,
                      ArmourMaximum(Design, location), internal);
    else
        std::snprintf(TextBuffer, sizeof TextBuffer, "%d+%d/%d (%d)", front, Design.Armour[rear],
                      ArmourMaximum(Design, location), internal);
}

void TFormMech::RefreshLocation(int32_t index) {
    const int32_t location = index >= LocationCount ? FrontRearPartner(index) : index;
    if (location < 0 || location >= LocationCount) return;
    LocationList* box = Boxes[location];
    box->Clear();
    const int32_t lines = SlotCapacity(Design, location);
    for (int32_t i = 0; i < lines; ++i)
        box->AddLine(Latin1(SlotLabel(Design, location, i).c_str()));
    FormatSummary(location);
    box->AddLine(Latin1(TextBuffer));
}

void TFormMech::ShowSummary(int32_t location) {
    LocationList* box = Boxes[location];
    const int32_t summary = SlotCapacity(Design, location);
    if (box->Count() == summary + 1) {
        FormatSummary(location);
        box->SetLine(summary, Latin1(TextBuffer));
    } else {
        RefreshLocation(location); // the list no longer has this design's shape
    }
}

void TFormMech::SyncArmourControls() {
    ArmourUpdating = 1;
    // A tonnage or layout change reaches the structure here; from here on the refresh only reads.
    (void)UpdateInternalStructure(Design);
    // A bar may still show another design's armour (after Load or New): put it quietly at this
    // design's value first, as far as its old maximum allows, so that a lowered maximum below
    // compares with this design's armour and not with what the bar showed before.
    for (int32_t idx = 0; idx < ArmourCount; ++idx) {
        const QSignalBlocker quiet(ScrollBars[idx]);
        ScrollBars[idx]->setValue(std::min(Design.Armour[idx], ScrollBars[idx]->maximum()));
    }
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        // A maximum lowered below a bar's position moves the bar, and ScrollChange takes the
        // armour off the design.
        const int32_t rear = FrontRearPartner(loc);
        ScrollBars[loc]->setMaximum(ArmourBarMaximum(Design, loc));
        if (rear >= 0) ScrollBars[rear]->setMaximum(ArmourBarMaximum(Design, rear));
        ShowSummary(loc);
        ScrollBars[loc]->setValue(Design.Armour[loc]);
        if (rear >= 0) ScrollBars[rear]->setValue(Design.Armour[rear]);
    }
    ArmourUpdating = 0;
}

void TFormMech::ShowOutcome(const EditOutcome& outcome) {
    if (!outcome.Message.empty()) Log.Add("%s", outcome.Message.c_str());
    if (outcome.RefreshAll) {
        RefreshAll();
        return;
    }
    for (int32_t location : outcome.Locations)
        RefreshLocation(location);
}

void TFormMech::SetLabel(QLabel* label) {
    label->setText(Latin1(TextBuffer));
    if (label->minimumSize() != label->maximumSize()) FitLabel(label);
}

void TFormMech::ShowWeight() {
    // "Weight: %.1f/%2.0f" in the C locale's format, whatever the user's locale.
    std::snprintf(TextBuffer, sizeof TextBuffer, "Weight: %s/%s",
                  FixedText(Design.Weight, 1).c_str(), FixedText(Design.Tonnage, 0, 2).c_str());
    SetLabel(LabelWeight);
}

void TFormMech::ShowPoints() {
    std::snprintf(TextBuffer, sizeof TextBuffer, "%d/%d points", ArmourAllocated, ArmourAvailable);
    SetLabel(LabelPoints);
}

// The walking MP with the running and jumping MP that follow it.
void TFormMech::ShowMP() {
    std::snprintf(TextBuffer, sizeof TextBuffer, "MP: %d", Design.WalkMP);
    SetLabel(LabelMP);
    std::snprintf(TextBuffer, sizeof TextBuffer, "(%d Run, %d Jump)", Design.RunMP, Design.JumpMP);
    SetLabel(LabelRun);
}

void TFormMech::ShowSinks() {
    std::snprintf(TextBuffer, sizeof TextBuffer, "Heatsinks: %d", Design.HeatSinks);
    SetLabel(LabelSinks);
}

void TFormMech::ShowArmourLots() {
    std::snprintf(TextBuffer, sizeof TextBuffer, "Armour: %d",
                  static_cast<int32_t>(Design.ArmourTons * 2.0));
    SetLabel(LabelArmour);
}

void TFormMech::RefreshAll() {
    // 1-3: armour points, every list, every bar and summary line.
    ArmourAvailable = ArmourPointsAvailable();
    ArmourAllocated = PlacedArmour(Design);
    for (int32_t loc = 0; loc < LocationCount; ++loc)
        RefreshLocation(loc);
    SyncArmourControls();

    // 4-9: name, chassis values and their labels.
    EditName->setText(Latin1(Design.Name));
    SpinWeight->SetPosition(static_cast<int>(Design.Tonnage));
    ShowWeight();
    SpinSinks->SetPosition(Design.HeatSinks);
    ShowSinks();
    SpinArmour->SetPosition(static_cast<int32_t>(Design.ArmourTons * 2.0));
    ShowArmourLots();
    SpinMP->SetPosition(Design.WalkMP);
    ShowMP();
    ShowPoints();

    // 10-12: construction boxes follow the flags; the tech base decides which may change.
    const std::pair<QCheckBox*, uint32_t> options[] = {
        {CheckEndo, FlagEndo}, {CheckFeFi, FlagFerro},    {CheckXL, FlagXL},
        {CheckDSHS, FlagDSHS}, {CheckArtS, FlagArtemisS}, {CheckArtL, FlagArtemisL},
        {CheckTSM, FlagTSM}};
    for (const auto& [box, flag] : options)
        box->setChecked(Design.Has(flag));
    CheckQuad->setChecked(Design.Has(FlagQuad));
    const bool actuators = ArmActuatorsSwitchable(Design);
    CheckLAct->setEnabled(actuators);
    CheckRAct->setEnabled(actuators);
    for (const auto& [box, flag] : options)
        box->setEnabled(OptionSwitchable(Design, flag));
    CheckQuad->setEnabled(OptionSwitchable(Design, FlagQuad));

    // 13: the actuator boxes show the shape of their arm (a quad's legs count as full).
    const std::pair<QCheckBox*, int32_t> arms[] = {{CheckLAct, LocLA}, {CheckRAct, LocRA}};
    for (const auto& [box, arm] : arms)
        box->setCheckState(ActuatorState(ArmActuators(Design, arm)));
    ShowLocationNames(*this);
}

} // namespace kestrel
