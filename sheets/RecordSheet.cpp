// The record sheet's layout: frames, labels, headings, heat scale and "Mech Data" texts, with
// the art and data blocks drawn in their places in the order of drawing.
#include "sheets/RecordSheet.h"

#include "sheets/SheetParts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kestrel {

// Lays out one record sheet as a fixed sequence of drawing steps. DrawRecordSheet bundles design,
// options, placement, style and canvas into a SheetContext, through which the steps turn sheet
// units into device pixels. Fixed texts and shapes sit in tables, and SheetText formats the
// variable lines. The canvas keeps its pen, brush and font between steps, some steps rely on what
// an earlier one set, and later fills and opaque text cells cover earlier drawing, so the order of
// calls is part of the layout.
std::string SheetText(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 255 characters and still terminated, so a long name or label loses its
    // tail instead of overrunning the buffer.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string Utf8(const char* latin1) {
    std::string out;
    for (const char* c = latin1; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x80) {
            out += *c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

namespace {

constexpr const char* Ellipsis = "\xE2\x80\xA6"; // "…"

// The longest start of text, whole characters, that fits into room with "…" after it.
std::string CutToFit(Canvas& page, const std::string& text, int32_t room) {
    for (size_t end = text.size(); end > 0; --end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue; // inside a character
        std::string shown = text.substr(0, end);
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back();
        shown += Ellipsis;
        if (page.TextWidth(shown) <= room) return shown;
    }
    return Ellipsis;
}

} // namespace

void DrawFitted(const SheetContext& sheet, int32_t x, int32_t y, int32_t right,
                const std::string& text, const SheetFont& font) {
    Canvas& page = sheet.Page;
    const int32_t room = right - x;
    page.SetFont(font);
    if (page.TextWidth(text) <= room) {
        page.TextOut(x, y, text);
        return;
    }
    const int32_t baseline = y + page.TextAscent();
    SheetFont smaller = font;
    while (smaller.PointSize > sheet.Points(FitFloorPoints) && page.TextWidth(text) > room) {
        --smaller.PointSize;
        page.SetFont(smaller);
    }
    const std::string shown = page.TextWidth(text) <= room ? text : CutToFit(page, text, room);
    page.TextOut(x, baseline - page.TextAscent(), shown);
    page.SetFont(font);
}

namespace {

// One fixed text with its top-left corner in sheet units and its size in points. A table of these
// must end with a row whose Text is "NULL", since DrawLabels has no other way to find the end.
struct SheetLabel {
    int32_t X;
    int32_t Y;
    int32_t Size;
    const char* Text;
};

constexpr SheetLabel SheetLabels[] = {
    {46, 221, 12, "Armour Diagram"},
    {119, 1099, 8, "Left Arm"},
    {104, 1205, 8, "1"},
    {104, 1355, 8, "2"},
    {119, 1486, 8, "Left Torso"},
    {104, 1592, 8, "1"},
    {104, 1742, 8, "2"},
    {119, 1869, 8, "Left Leg"},
    {462, 1206, 8, "Head"},
    {462, 1434, 8, "Center Torso"},
    {443, 1540, 8, "1"},
    {443, 1690, 8, "2"},
    {768, 1099, 8, "Right Arm"},
    {753, 1205, 8, "1"},
    {753, 1355, 8, "2"},
    {768, 1486, 8, "Right Torso"},
    {753, 1540, 8, "1"},
    {753, 1690, 8, "2"},
    {768, 1869, 8, "Right Leg"},
    {463, 1888, 7, "Engine Hits"},
    {472, 1926, 7, "Gyro Hits"},
    {457, 1964, 7, "Sensor Hits"},
    {1260, 295, 7, "Weapons Inventory"},
    {1260, 765, 7, "Total Heat Sinks"},
    {1260, 880, 7, "Warrior Data"},
    {917, 800, 5, "Internal"},
    {917, 825, 5, "Structure"},
    {917, 850, 5, "Diagram"},
    {0, 0, 0, "NULL"},
};

// These name the parts of the armour diagram. Some read "Left Torso" just as the table headings
// above do, so they are drawn with caseMarks off to keep the CASE note out of the diagram.
constexpr SheetLabel DiagramLabels[] = {
    {123, 314, 8, "Left Torso"}, {64, 677, 8, "Left Arm"},     {231, 967, 8, "Left"},
    {238, 992, 8, "Leg"},        {278, 640, 8, "Center"},      {283, 665, 8, "Torso"},
    {280, 280, 8, "Head"},       {392, 314, 8, "Right Torso"}, {476, 677, 8, "Right Arm"},
    {334, 967, 8, "Right"},      {334, 992, 8, "Leg"},         {544, 300, 8, "Left Torso"},
    {570, 325, 8, "Rear"},       {807, 300, 8, "Right Torso"}, {840, 325, 8, "Rear"},
    {696, 549, 8, "Center"},     {702, 571, 8, "Torso"},       {708, 593, 8, "Rear"},
    {922, 507, 8, "Head"},       {841, 494, 8, "Left"},        {830, 516, 8, "Torso"},
    {1008, 494, 8, "Right"},     {1000, 516, 8, "Torso"},      {710, 636, 8, "Left Arm"},
    {1106, 636, 8, "Right Arm"}, {854, 959, 8, "Left Leg"},    {957, 959, 8, "Right Leg"},
    {915, 731, 8, "Center"},     {920, 753, 8, "Torso"},       {0, 0, 0, "NULL"},
};

// Indexed by heat level, 0 to 30, while the scale is drawn from 30 downwards. A level without an
// effect needs its empty string, or the later texts would move to the wrong level.
constexpr const char* HeatEffects[31] = {
    "",
    "",
    "",
    "",
    "",
    "-1 Movement Points",
    "",
    "",
    "-1 Modifier to Fire",
    "",
    "-2 Movement Points",
    "",
    "",
    "+2 Modifier to Fire",
    "Shutdown, avoid on 4+",
    "-3 Movement Points",
    "",
    "+3 Modifier to Fire",
    "Shutdown, avoid on 6+",
    "Ammo Explosion, avoid on 4+",
    "-4 Movement Points",
    "",
    "Shutdown, avoid on 8+",
    "Ammo Explosion, avoid on 6+",
    "+4 Modifier to Fire",
    "-5 Movement Points",
    "Shutdown, avoid on 10+",
    "",
    "Ammo Explosion, avoid on 8+",
    "",
    "Shutdown",
};

// A rectangle in device pixels.
struct Box {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
};

// The four edges are converted separately instead of adding a scaled width, so boxes that share an
// edge in sheet units also share it in pixels.
Box Convert(const SheetContext& s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {s.X(left), s.Y(top), s.X(right), s.Y(bottom)};
}

// Leaves the brush at colour. Text drawn afterwards gets that colour as its background unless the
// brush is set again.
void Fill(const SheetContext& s, Colour colour, const Box& b) {
    s.Page.SetBrush(colour);
    s.Page.FillRect(b.Left, b.Top, b.Right, b.Bottom);
}

bool Contains(const char* text, const char* part) {
    return std::strstr(text, part) != nullptr;
}

// Step 4: shadow, frame and white inner area, each derived from the one before in device pixels.
void DrawFrame(const SheetContext& s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const Box shadow = Convert(s, left, top, right, bottom);
    // The frame is the shadow moved right and up, so the shadow shows along the left and bottom.
    // In sheet units the first frame goes from (30, 1098, 1041, 2121) to (44, 1071, 1068, 2107),
    // and its inner area is (56, 1083, 1056, 2095).
    const Box frame{s.Step(shadow.Left, 14), s.Step(shadow.Top, -27), s.Step(shadow.Right, 27),
                    s.Step(shadow.Bottom, -14)};
    const Box inner{s.Step(frame.Left, 12), s.Step(frame.Top, 12), s.Step(frame.Right, -12),
                    s.Step(frame.Bottom, -12)};
    // Painted from back to front: a later fill covers the middle of the one before and leaves only
    // its rim.
    Fill(s, s.Style.Shadow, shadow);
    Fill(s, s.Style.Frame, frame);
    Fill(s, White, inner);
}

void DrawFrames(const SheetContext& s) {
    DrawFrame(s, 30, 1098, 1041, 2121);
    DrawFrame(s, 1201, 64, 1567, 1109);
    DrawFrame(s, 1157, 1183, 1567, 2126);
}

// Step 5. The torso labels head the critical hit table, where CASE protects an IS torso.
std::string SheetLabelText(const MechDesign& d, const char* text) {
    std::string out = text;
    // A label that names no torso, or a Clan design, keeps its plain text whatever the CASE flags
    // say.
    if (!Contains(text, "Torso") || d.Has(FlagClan)) return out;
    if ((Contains(text, "Left") && d.Has(FlagCaseLT)) ||
        (Contains(text, "Cent") && d.Has(FlagCaseCT)) ||
        (Contains(text, "Righ") && d.Has(FlagCaseRT)))
        out += " (CASE)";
    return out;
}

// On a quad the arms are the front legs. Their blocks in the critical hit table hold six slots,
// so the marks of their second groups go, and every label of an arm names the leg: a player at
// the table reads "arm" for a limb with a foot as the wrong one.
const char* FrontLegName(const char* arm) {
    if (std::strcmp(arm, "Left Arm") == 0) return "Front Left Leg";
    if (std::strcmp(arm, "Right Arm") == 0) return "Front Right Leg";
    return nullptr;
}

bool IsArmSecondGroupMark(const SheetLabel& row) {
    return std::strcmp(row.Text, "2") == 0 && row.Y == 1355;
}

// In the armour diagram a front leg's name takes two lines, "Front" where the arm's stood and
// the leg below it, as far down as the view's other two-line labels: 25 units in the front view,
// 22 in the structure view (its labels from x 540 on). On one line it would run into the
// silhouettes or the "Mech Data" block.
constexpr int32_t StructureViewLeft = 540;

void DrawLabel(const SheetContext& s, const SheetFont& font, int32_t x, int32_t y,
               const std::string& text) {
    s.Page.SetFont(font);
    s.Page.TextOut(s.X(x), s.Y(y), text);
}

void DrawSheetLabels(const SheetContext& s) {
    const bool quad = s.Design.Has(FlagQuad);
    for (const SheetLabel* row = SheetLabels; std::strcmp(row->Text, "NULL") != 0; ++row) {
        if (quad && IsArmSecondGroupMark(*row)) continue;
        const char* leg = quad ? FrontLegName(row->Text) : nullptr;
        DrawLabel(s, {"BTTall", s.Points(row->Size), false, Black}, row->X, row->Y,
                  leg != nullptr ? leg : SheetLabelText(s.Design, row->Text));
    }
}

void DrawDiagramLabels(const SheetContext& s) {
    const bool quad = s.Design.Has(FlagQuad);
    for (const SheetLabel* row = DiagramLabels; std::strcmp(row->Text, "NULL") != 0; ++row) {
        const SheetFont font{"HelmetCondensed", s.Points(row->Size), true, Black};
        const char* leg = quad ? FrontLegName(row->Text) : nullptr;
        if (leg == nullptr) {
            DrawLabel(s, font, row->X, row->Y, row->Text);
            continue;
        }
        const int32_t step = row->X < StructureViewLeft ? 25 : 22;
        DrawLabel(s, font, row->X, row->Y, "Front");
        DrawLabel(s, font, row->X, row->Y + step, leg + std::strlen("Front "));
    }
}

// Step 6. The tab's caps and bars are placed from the measured width of the drawn heading.
struct Heading {
    const char* Text;
    int32_t X;
    int32_t Y;
    int32_t CapLeft;   // left edge of the left cap
    int32_t CapTop;    // top of both caps
    int32_t CapBottom; // bottom of both caps
    int32_t RightCap;  // width of the right cap beyond the text
    int32_t BarTop;
    int32_t BarBottom;
    bool BarOverCaps;  // the top bar spans the caps too
    int32_t LowBarTop; // 0: no bottom bar
    int32_t LowBarBottom;
};

constexpr Heading Headings[] = {
    {"Critical Hit Table", 430, 1085, 403, 1082, 1160, 27, 1082, 1090, false, 1151, 1160},
    {"Mech Data", 1288, 50, 1254, 46, 119, 70, 48, 63, true, 0, 0},
    {"Heat Scale", 1246, 1171, 1212, 1167, 1240, 70, 1166, 1177, true, 0, 0},
};

// With solid fills the heading is white on black with frame-coloured caps and bars around it;
// without them it is only black text on white.
void DrawHeading(const SheetContext& s, const Heading& h) {
    const bool tabs = s.Style.SolidFills;
    s.Page.SetFont({"BTTall", s.Points(12), false, tabs ? White : Black});
    s.Page.SetBrush(tabs ? Black : White);
    const int32_t x = s.X(h.X);
    s.Page.TextOut(x, s.Y(h.Y), h.Text);
    if (!tabs) return;
    // Measured while the heading's font is still current. The width is already in device pixels,
    // so it is added to x directly, while RightCap is in sheet units and goes through Step.
    const int32_t w = s.Page.TextWidth(h.Text);
    const int32_t end = s.Step(x + w, h.RightCap);
    Fill(s, s.Style.Frame, {s.X(h.CapLeft), s.Y(h.CapTop), x, s.Y(h.CapBottom)});
    Fill(s, s.Style.Frame, {x + w, s.Y(h.CapTop), end, s.Y(h.CapBottom)});
    // The bars come after the text because its opaque cell would cover them: the bar of "Critical
    // Hit Table" spans 1082 to 1090, but the text starts at 1085.
    if (h.BarOverCaps)
        Fill(s, s.Style.Frame, {s.X(h.CapLeft), s.Y(h.BarTop), end, s.Y(h.BarBottom)});
    else
        Fill(s, s.Style.Frame, {x, s.Y(h.BarTop), x + w, s.Y(h.BarBottom)});
    if (h.LowBarTop != 0) Fill(s, s.Style.Frame, {x, s.Y(h.LowBarTop), x + w, s.Y(h.LowBarBottom)});
}

// Step 7: in ink-saver mode the rules are white and so do not show.
void DrawRules(const SheetContext& s) {
    const Colour colour = s.Style.SolidFills ? s.Style.Frame : White;
    for (int32_t y : {287, 753, 871})
        Fill(s, colour, Convert(s, 1260, y, 1550, y + 4));
}

// Drawn as four lines and not as a filled rectangle, so the hit labels already inside it stay
// visible.
void DrawHitsBox(const SheetContext& s) {
    s.Page.SetPen(Black, s.Style.PenWidth);
    s.Page.MoveTo(s.X(430), s.Y(1872));
    s.Page.LineTo(s.X(688), s.Y(1872));
    s.Page.LineTo(s.X(688), s.Y(2019));
    s.Page.LineTo(s.X(430), s.Y(2019));
    s.Page.LineTo(s.X(430), s.Y(1872));
}

// Sets font and brush but no pen: the cell lines use the one DrawHitsBox left behind.
void DrawHeatScale(const SheetContext& s) {
    s.Page.SetFont(s.DataFont());
    s.Page.SetBrush(White);
    for (int32_t k = 0; k <= 30; ++k) {
        const int32_t level = 30 - k;
        // Cells are 27 units apart: level 30 starts at 1256 and level 0 at 2066.
        const int32_t top = 1256 + 27 * k;
        s.Page.TextOut(s.X(1205), s.Y(top), SheetText("%02d", level));
        s.Page.TextOut(s.X(1282), s.Y(top), HeatEffects[level]);
        // Left, top and right sides only; the top line of the next cell closes this one at the
        // bottom.
        s.Page.MoveTo(s.X(1200), s.Y(top + 26));
        s.Page.LineTo(s.X(1200), s.Y(top));
        s.Page.LineTo(s.X(1240), s.Y(top));
        s.Page.LineTo(s.X(1240), s.Y(top + 26));
    }
    // Level 0 has no cell below it, so its bottom line is drawn here, at 2066 + 27.
    s.Page.MoveTo(s.X(1200), s.Y(2093));
    s.Page.LineTo(s.X(1240), s.Y(2093));
}

void DrawMechData(const SheetContext& s) {
    const MechDesign& d = s.Design;
    s.Page.SetFont(s.DataFont());
    s.Page.SetBrush(White);
    const auto text = [&s](int32_t x, int32_t y, const std::string& t) {
        s.Page.TextOut(s.X(x), s.Y(y), t);
    };
    // A long name is fitted into the block, clear of its frame.
    DrawFitted(s, s.X(1260), s.Y(130), s.X(MechDataRight), "Type:  " + Utf8(d.Name), s.DataFont());
    text(1260, 156, SheetText("Tonnage:   %d", static_cast<int32_t>(d.Tonnage)));
    text(1260, 182, "Movement Points:");
    text(1294, 208, SheetText("Walking:  %d", d.WalkMP));
    text(1294, 234, SheetText("Running:  %d", d.RunMP));
    text(1294, 260, SheetText("Jumping:  %d", d.JumpMP));
    text(1260, 918, "Name:");
    text(1260, 942, "Gunnery Skill:");
    text(1260, 966, "Piloting Skill:");
    text(1260, 990, "Hits Taken: (Conciousness Number)");
    text(1260, 1014, "1st   2nd   3rd   4th   5th   6th");
    text(1260, 1038, "(3)   (5)    (7)    (9)   (11)  (Dead)");
}

// These boxes are in sheet units, unlike the other uses of Box, and DrawHitCircles converts them
// before drawing.
constexpr Box HitCircles[] = {
    {566, 1901, 590, 1925}, {596, 1901, 620, 1925}, {626, 1901, 650, 1925}, // engine
    {566, 1934, 590, 1959}, {596, 1934, 620, 1959},                         // gyro
    {566, 1967, 590, 1993}, {596, 1967, 620, 1993},                         // sensors
};

void DrawHitCircles(const SheetContext& s) {
    s.Page.SetPen(Black, s.Style.PenWidth);
    s.Page.SetBrush(White);
    for (const Box& c : HitCircles) {
        const Box b = Convert(s, c.Left, c.Top, c.Right, c.Bottom);
        s.Page.Ellipse(b.Left, b.Top, b.Right, b.Bottom);
    }
}

// The band that four and more rows of heat sinks fill, in sheet units: from under the letters of
// the "Total Heat Sinks" label (they end about 25 units below its top) to above the "Warrior
// Data" rule at 871.
constexpr double HeatSinkBandTop = 797;
constexpr double HeatSinkBandBottom = 868;

// Step 14: ten circles to a row; the rows start higher as the count passes 10 and 20 so that
// three rows still clear the "Warrior Data" rule. Four rows and five (up to 50 heat sinks) share
// the band between the label and the rule evenly, closer together than 19 units and with their
// circles smaller by as much.
void DrawHeatSinks(const SheetContext& s) {
    const MechDesign& d = s.Design;
    const int32_t rows = (d.HeatSinks + 9) / 10;
    int32_t base = s.Y(827);
    double pitch = 19; // from one circle to the next, across and down
    if (rows > 3) {
        base = s.Y(HeatSinkBandTop);
        pitch = (HeatSinkBandBottom - HeatSinkBandTop + 2) / rows;
    } else {
        if (d.HeatSinks > 10) base = s.Step(base, -9.5);
        if (d.HeatSinks > 20) base = s.Step(base, -9.5);
    }
    const double size = pitch - 2;
    for (int32_t i = 0; i < d.HeatSinks; ++i) {
        const int32_t c = i % 10;
        const int32_t r = i / 10;
        s.Page.Ellipse(s.X(1261 + pitch * c), s.Step(base, pitch * r), s.X(1261 + size + pitch * c),
                       s.Step(base, size + pitch * r));
    }
    // The number's line starts 19 units below the word's, inside the word's 8-point cell: drawn
    // first, its opaque cell no longer cuts the descender of "Single", and the word's cell only
    // reaches the empty top of the number's.
    s.Page.TextOut(s.X(1485), s.Step(base, 5.5), SheetText("%d", d.HeatSinks));
    s.Page.TextOut(s.X(1455), s.Step(base, -13.5), d.Has(FlagDSHS) ? "Double" : "Single");
}

} // namespace

void DrawRecordSheet(const MechDesign& d, const SheetOptions& options, const SheetPlacement& place,
                     Canvas& canvas) {
    const SheetContext sheet{d, options, place, SheetStyle::For(options), canvas};
    canvas.SetPen(Black, sheet.Style.PenWidth);
    DrawBanner(sheet);
    DrawSilhouettes(sheet);
    DrawFrames(sheet);
    canvas.SetBrush(White);
    DrawSheetLabels(sheet);
    for (const Heading& h : Headings)
        DrawHeading(sheet, h);
    DrawRules(sheet);
    canvas.SetPen(Black, sheet.Style.PenWidth);
    canvas.SetBrush(White);
    DrawDiagramLabels(sheet);
    DrawHitsBox(sheet);
    DrawHeatScale(sheet);
    DrawCriticalTable(sheet);
    DrawMechData(sheet);
    DrawHitCircles(sheet);
    DrawHeatSinks(sheet);
    DrawArmourDots(sheet);
    DrawInventory(sheet);
}

} // namespace kestrel
