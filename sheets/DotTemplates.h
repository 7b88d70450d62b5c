// The armour diagram's dot templates: for each group a fixed list of candidate positions inside
// its silhouette, over which the group's points are spread evenly.
#pragma once

#include <cstdint>

namespace kestrel {

// Top-left corner of a dot's square, in sheet units.
struct DotPosition {
    int32_t X = 0;
    int32_t Y = 0;
};

struct DotTemplate {
    const DotPosition* Positions = nullptr;
    int32_t M = 0;       // number of positions
    int32_t D = 0;       // dot diameter
    int32_t MirrorC = 0; // right-hand twin's left edge is MirrorC - x; 0 when there is no twin
};

// Generated with the art by scripts/gen-art.py into sheets/ArtTables.cpp.
extern const DotTemplate ArmourLADots, ArmourLRDots, ArmourCRDots, ArmourLLDots, ArmourLTDots,
    ArmourHDDots, ArmourCTDots, InternalLADots, InternalLLDots, InternalCTDots, InternalLTDots;

// One group in drawing order: the template, whether the right-hand twin is drawn (x mirrored),
// and the value drawn: Armour[Index] or Internal[Index].
struct DotGroup {
    const DotTemplate* Template;
    bool Mirrored;
    bool Structure;
    int32_t Index;
};
inline constexpr int32_t DotGroupCount = 18;
extern const DotGroup DotGroups[DotGroupCount];

// Drawn whatever Internal HD holds: (left, top, right, bottom) in sheet units.
inline constexpr int32_t HeadStructureCircles[3][4] = {
    {931, 544, 943, 556}, {947, 544, 959, 556}, {939, 557, 951, 569}};

// The template position of dot i of n over m positions: trunc((i + 1) / (n + 1) * m).
inline int32_t SpreadPosition(int32_t i, int32_t n, int32_t m) {
    return static_cast<int32_t>((i + 1.0) / (n + 1.0) * m);
}

// Left edge of a dot at template x, mirrored for a right-hand twin.
inline int32_t DotLeft(const DotTemplate& t, bool mirrored, int32_t x) {
    return mirrored ? t.MirrorC - x : x;
}

} // namespace kestrel
