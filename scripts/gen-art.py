#!/usr/bin/env python3
"""Generates the record sheet's stroke art and dot templates into sheets/ArtTables.cpp.

The art is drawn here as closed outlines of straight lines and cubic curves, designed together
with the dot templates that must sit inside them. Each silhouette is drawn as its left half and
mirrored; the stroke counts the sheet expects are reached by splitting the longest strokes, which
changes nothing that shows.

    scripts/gen-art.py                     rewrite sheets/ArtTables.cpp
    scripts/gen-art.py --labels            list the diagram's labels (x, y, text)
    scripts/gen-art.py --preview out.mvg   also write an ImageMagick drawing of the diagram with
                                           its dots and labels (see write_preview)
"""

import math
import os
import shutil
import subprocess
import sys

LINE = ((-1, -1), (-1, -1))

# ---------------------------------------------------------------------------------------------
# Outlines


class Outline:
    """Strokes of one drawing: paths of lines (L) and cubic curves (C)."""

    def __init__(self):
        self.strokes = []  # (p0, p1, p2, p3); p1 = p2 = (-1, -1) for a line
        self.cur = None
        self.start = None

    def M(self, x, y):
        self.cur = self.start = (x, y)
        return self

    def L(self, x, y):
        self.strokes.append((self.cur, (-1, -1), (-1, -1), (x, y)))
        self.cur = (x, y)
        return self

    def C(self, x1, y1, x2, y2, x, y):
        self.strokes.append((self.cur, (x1, y1), (x2, y2), (x, y)))
        self.cur = (x, y)
        return self

    def Z(self):
        if self.cur != self.start:
            self.L(*self.start)
        return self

    def poly(self, *pts, close=True):
        self.M(*pts[0])
        for p in pts[1:]:
            self.L(*p)
        if close:
            self.Z()
        return self


def is_line(s):
    return s[1] == (-1, -1) and s[2] == (-1, -1)


def counts(strokes):
    lines = sum(1 for s in strokes if is_line(s))
    return lines, len(strokes) - lines


def split_line(s):
    (x0, y0), _, _, (x3, y3) = s
    dx, dy = x3 - x0, y3 - y0
    g = math.gcd(abs(dx), abs(dy))
    if g >= 2:  # a lattice point on the line, nearest the middle
        k = g // 2
        m = (x0 + dx * k // g, y0 + dy * k // g)
    else:
        m = (round((x0 + x3) / 2), round((y0 + y3) / 2))
    return [(s[0], (-1, -1), (-1, -1), m), (m, (-1, -1), (-1, -1), s[3])]


def split_curve(s):
    p0, p1, p2, p3 = s

    def mid(a, b):
        return ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)

    a, b, c = mid(p0, p1), mid(p1, p2), mid(p2, p3)
    d, e = mid(a, b), mid(b, c)
    f = mid(d, e)

    def r(p):
        return (round(p[0]), round(p[1]))

    m = r(f)
    return [(p0, r(a), r(d), m), (m, r(e), r(c), p3)]


def length(s):
    return math.dist(s[0], s[3])


def pad(strokes, want_lines, want_curves, name):
    strokes = list(strokes)
    lines, curves = counts(strokes)
    if lines > want_lines or curves > want_curves:
        sys.exit(f"{name}: {lines} lines and {curves} curves, more than {want_lines}/{want_curves}")
    while counts(strokes)[0] < want_lines:
        i = max((i for i, s in enumerate(strokes) if is_line(s)), key=lambda i: length(strokes[i]))
        strokes[i : i + 1] = split_line(strokes[i])
    while counts(strokes)[1] < want_curves:
        i = max((i for i, s in enumerate(strokes) if not is_line(s)),
                key=lambda i: length(strokes[i]))
        strokes[i : i + 1] = split_curve(strokes[i])
    return strokes


def mirror(strokes, axis2):
    """Mirror images about x = axis2 / 2."""

    def m(p):
        return p if p == (-1, -1) else (axis2 - p[0], p[1])

    return [tuple(m(p) for p in s) for s in strokes]


def stroke_text(s):
    return "".join(f"({x}, {y})" for x, y in s)


# ---------------------------------------------------------------------------------------------
# Dot templates


def row_major(xs, ys):
    return [(x, y) for y in ys for x in xs]


def band(rows, across, spacing, width, angle, stagger):
    """Rows of `across` dots along an axis tilted `angle` radians from the vertical (down and to
    the left), every `spacing`; dots in a row `width` apart, odd rows moved half a width."""
    ux, uy = -math.sin(angle), math.cos(angle)
    vx, vy = math.cos(angle), math.sin(angle)
    pts = []
    for r in range(rows):
        for c in range(across):
            o = c * width + (width / 2 if stagger and r % 2 else 0)
            pts.append((r * spacing * ux + o * vx, r * spacing * uy + o * vy))
    return pts


def fit(pts, x0, x1, y0, y1, count=None):
    """Moves and stretches positions so their corners span exactly x0..x1 and y0..y1."""
    if count is not None:
        pts = pts[:count]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    ax, bx, ay, by = min(xs), max(xs), min(ys), max(ys)
    return [(round(x0 + (x - ax) * (x1 - x0) / (bx - ax)), round(y0 + (y - ay) * (y1 - y0) / (by - ay)))
            for x, y in pts]


def templates():
    t = {}
    # LA front armour: a slanted band of 17 rows of two, staggered, down the arm.
    t["ArmourLADots"] = (fit(band(17, 2, 15.0, 19.0, math.radians(28), True), 65, 198, 364, 583),
                         17, 600)
    t["ArmourLRDots"] = (row_major([650, 664], [368 + 14 * r for r in range(11)]), 13, 1440)
    t["ArmourCRDots"] = (row_major([711, 725], [354 + 14 * r for r in range(14)]), 13, 0)
    # LL front armour: 21 rows of two down the leg, moving out 5 units a row.
    ll = []
    for r in range(21):
        y = round(546 + r * 414 / 20)
        ll += [(209 - 5 * r, y), (229 - 5 * r, y)]
    t["ArmourLLDots"] = (ll, 18, 600)
    lt = row_major([224, 235, 246, 257], [353 + 11 * r for r in range(6)])
    for j in range(9):
        x = round(213 - 4.875 * j)
        lt += [(x, 421 + 15 * j), (x + 11, 421 + 15 * j)]
    t["ArmourLTDots"] = (lt, 11, 603)
    hd = [(290, 379), (303, 379), (316, 379), (290, 391), (303, 391), (316, 391), (296, 403),
          (309, 403), (303, 415)]
    t["ArmourHDDots"] = (hd, 11, 0)
    ct = row_major([245 + 16 * k for k in range(8)], [432, 448, 464, 480])
    ct += row_major([261 + 16 * k for k in range(6)], [496])
    ct += row_major([277 + 16 * k for k in range(4)], [512, 528, 544, 560, 576, 594])
    t["ArmourCTDots"] = (ct, 14, 0)
    # Structure view: two columns down the arm, one straight slanting column down the leg,
    # a tapering pattern in the centre torso, a zigzag column in the side torso.
    # The arm is wide enough for two columns; a zigzag there let neighbouring dots overlap.
    t["InternalLADots"] = (fit(band(11, 2, 19.0, 14.0, math.radians(36), False), 777, 865, 558,
                               765, count=21), 13, 1875)
    t["InternalLLDots"] = ([(886 - 4 * i, round(705 + i * 295 / 20)) for i in range(21)], 13, 1875)
    ctrows = [3, 4, 4, 5, 5, 6, 3, 1]
    cs = []
    for r, n in enumerate(ctrows):
        cs += [(939 - 7 * (n - 1) + 14 * k, 588 + 16 * r) for k in range(n)]
    t["InternalCTDots"] = (cs, 12, 0)
    t["InternalLTDots"] = (zigzag(21, (913, 543), (863, 678), 10), 11, 1877)
    return t


def zigzag(n, top, bottom, offset):
    """n dots from top to bottom (top-left corners), every other one moved `offset` to the left,
    fitted so the corners span exactly the box of top and bottom."""
    pts = []
    for i in range(n):
        f = i / (n - 1)
        x = top[0] + (bottom[0] - top[0]) * f - (offset if i % 2 else 0)
        pts.append((x, top[1] + (bottom[1] - top[1]) * f))
    x0, x1 = min(top[0], bottom[0]), max(top[0], bottom[0])
    return fit(pts, x0, x1, top[1], bottom[1])


# ---------------------------------------------------------------------------------------------
# The front view: left half, mirrored about x = 308.


def front_half():
    o = Outline()
    # Head: domed, with a visor; its chin rests on the centre torso's top edge.
    o.M(279, 429).L(279, 338).C(279, 322, 290, 312, 308, 312)
    o.poly((308, 344), (288, 348), (291, 368), (308, 371), close=False)
    # Left torso: beside the head, down the side of the centre torso to the hip.
    o.M(279, 347).L(219, 349).L(219, 409).L(208, 419).L(206, 431).L(202, 439).L(169, 545)
    o.L(166, 556).L(201, 556)
    o.M(205, 540).L(273, 540)
    # Centre torso: chest under the head, narrowing to the pelvis.
    o.M(308, 429).L(241, 429).L(241, 498).L(257, 498).L(257, 513).L(273, 513).L(273, 612)
    o.L(290, 622).L(308, 622)
    # Left arm: shoulder plate, upper arm, elbow, forearm slanting out; a fist.
    o.M(219, 349).C(206, 334, 150, 336, 140, 366).L(152, 378).L(124, 438)
    o.C(112, 444, 106, 456, 114, 462).L(45, 603).L(113, 609).L(202, 439)
    o.M(146, 369).C(162, 354, 196, 351, 219, 356)
    o.M(48, 608).L(115, 614).L(123, 619).C(129, 628, 124, 640, 111, 638).L(109, 651)
    o.C(107, 662, 96, 664, 92, 658).C(88, 666, 76, 666, 72, 659).C(68, 667, 56, 666, 52, 655)
    o.Z()
    o.M(58, 626).L(107, 630)
    o.M(56, 642).L(105, 646)
    # Left leg: from the hip down and out, a knee on either side, the foot below.
    o.M(205, 540).L(198, 567).L(149, 768).C(138, 770, 132, 786, 141, 800).L(97, 985)
    o.L(151, 985).L(200, 800).C(214, 796, 220, 776, 209, 768).L(266, 562).L(273, 540)
    o.M(97, 985).C(92, 996, 70, 1000, 58, 1004).L(56, 1010).L(190, 1010).L(186, 1002)
    o.C(170, 998, 156, 994, 151, 985)
    return o.strokes


# ---------------------------------------------------------------------------------------------
# The internal-structure view: left half, mirrored about x = 944.


def structure_half():
    o = Outline()
    # Head between the side torsos, its three circles drawn by the dots.
    o.M(944, 538).L(927, 538).L(927, 572).L(936, 578).L(944, 578)
    # Left torso.
    o.M(927, 540).L(900, 540).L(845, 694).L(913, 694)
    o.M(927, 572).L(916, 590).L(903, 640).L(896, 668).L(896, 680).L(913, 694)
    # Centre torso's pelvis.
    o.M(913, 694).L(932, 720).L(944, 720)
    # Left arm and hand.
    o.M(900, 540).C(884, 541, 856, 546, 848, 562).L(770, 752).L(768, 782).L(803, 782)
    o.L(845, 694)
    o.M(769, 786).L(803, 786).L(800, 806).C(799, 813, 790, 814, 787, 809)
    o.C(784, 815, 773, 814, 770, 806).Z()
    # Left leg, ending in the foot.
    o.M(883, 694).L(846, 830).C(838, 832, 834, 852, 838, 860).L(799, 1003).L(778, 1014)
    o.L(778, 1021).L(852, 1021).L(848, 1012).L(830, 1000).L(868, 860)
    o.C(876, 852, 880, 836, 876, 830).L(913, 694)
    return o.strokes


# ---------------------------------------------------------------------------------------------
# The rear view of the torso: left half mirrored about x = 725.5, and the strokes on the axis.


def rear_half():
    o = Outline()
    # Centre torso's back, flaring over the hips.
    o.M(700, 331).L(700, 540).L(684, 556).L(684, 624)
    # Left torso's back.
    o.M(700, 343).L(640, 346).L(612, 362).L(612, 520).L(640, 545).L(700, 545)
    # Shoulder behind it, with heat vents.
    o.M(612, 368).L(562, 372).C(545, 374, 533, 386, 533, 404).L(533, 462)
    o.C(533, 478, 545, 490, 562, 490).L(612, 490)
    for y in (400, 420, 440, 460):
        o.M(552, y).L(596, y)
    # Jump jet under it.
    o.M(652, 552).L(678, 552).C(678, 568, 682, 580, 682, 590).L(648, 590)
    o.C(648, 580, 652, 568, 652, 552)
    return o.strokes


def rear_centre():
    o = Outline()
    # The back of the head; the last stroke of the table closes it along y = 331.
    o.M(700, 331).C(700, 303, 751, 303, 751, 331)
    dome = split_curve(o.strokes[0])
    o = Outline()
    o.M(684, 624).L(725, 624).L(767, 624)
    return dome + o.strokes


# ---------------------------------------------------------------------------------------------
# The banner: "BIG STEEL" in outlined capitals. Only the B has closed counters, so that the
# fills at (192, 75) and (186, 102) land in them and the one at (10, 10) takes the field.


def title():
    o = Outline()
    # B, with its upper and lower counters.
    o.M(141, 47).L(212, 47).C(234, 47, 236, 86, 218, 89).C(241, 92, 241, 138, 214, 138)
    o.L(141, 138).Z()
    o.M(165, 64).L(206, 64).C(216, 64, 216, 84, 206, 84).L(165, 84).Z()
    o.M(165, 94).L(208, 94).C(220, 94, 220, 120, 208, 120).L(165, 120).Z()
    # I
    o.poly((263, 47), (297, 47), (297, 138), (263, 138))
    # G: one outline, open to the field between its arm and its bar.
    o.M(419, 47).L(349, 47).C(331, 47, 319, 59, 319, 77).L(319, 108)
    o.C(319, 126, 331, 138, 349, 138).L(409, 138).L(419, 128).L(419, 88).L(372, 88)
    o.L(372, 104).L(395, 104).L(395, 121).L(352, 121).C(347, 121, 343, 117, 343, 112)
    o.L(343, 73).C(343, 68, 347, 64, 352, 64).L(419, 64).Z()
    # S
    o.M(575, 64).L(575, 57).L(565, 47).L(497, 47).C(485, 47, 477, 55, 477, 67).L(477, 93)
    o.L(485, 101).L(551, 101).L(551, 121).L(477, 121).L(477, 128).L(487, 138).L(555, 138)
    o.C(567, 138, 575, 130, 575, 118).L(575, 92).L(567, 84).L(501, 84).L(501, 64).Z()
    # T
    o.poly((597, 47), (689, 47), (689, 64), (655, 64), (655, 138), (631, 138), (631, 64),
           (597, 64))
    # E, E
    for x in (711, 817):
        o.poly((x, 47), (x + 84, 47), (x + 84, 64), (x + 24, 64), (x + 24, 84), (x + 74, 84),
               (x + 74, 101), (x + 24, 101), (x + 24, 121), (x + 84, 121), (x + 84, 138),
               (x, 138))
    # L
    o.poly((923, 47), (947, 47), (947, 121), (1003, 121), (1003, 138), (923, 138))
    return o.strokes


def outline():
    front = pad(front_half(), 52, 28, "front")
    rear = pad(rear_half(), 20, 4, "rear")
    structure = pad(structure_half(), 40, 19, "structure")
    return (front + mirror(front, 616) + rear + mirror(rear, 1451) + rear_centre() + structure
            + mirror(structure, 1888) + [((700, 331), (-1, -1), (-1, -1), (751, 331))])


# ---------------------------------------------------------------------------------------------
# Checks and preview


def polyline(s):
    """The points the sheet draws for a stroke at scale 1."""
    if is_line(s):
        return [s[0], s[3]]
    pts = []
    for n in range(21):
        t = 0.05 * n
        u = 1 - t
        b = (u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t)
        pts.append((sum(s[i][0] * b[i] for i in range(4)), sum(s[i][1] * b[i] for i in range(4))))
    return pts


def seg_rect_distance(a, b, r):
    """Distance between segment ab and rectangle r = (x0, y0, x1, y1)."""
    best = float("inf")
    steps = max(1, int(math.dist(a, b)))
    for k in range(steps + 1):
        f = k / steps
        px, py = a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f
        dx = max(r[0] - px, 0, px - r[2])
        dy = max(r[1] - py, 0, py - r[3])
        best = min(best, math.hypot(dx, dy))
    return best


def dot_squares(tpl):
    out = []
    for name, (pos, d, c) in tpl.items():
        for i, (x, y) in enumerate(pos):
            out.append((name, i, (x, y, x + d, y + d)))
            if c:
                out.append((name + "'", i, (c - x, y, c - x + d, y + d)))
    return out


def check_clearance(strokes, tpl, least=3.0):
    segs = []
    for s in strokes:
        p = polyline(s)
        segs += list(zip(p, p[1:]))
    bad = []
    for name, i, r in dot_squares(tpl):
        near = [seg_rect_distance(a, b, r) for a, b in segs
                if min(a[0], b[0]) < r[2] + 10 and max(a[0], b[0]) > r[0] - 10
                and min(a[1], b[1]) < r[3] + 10 and max(a[1], b[1]) > r[1] - 10]
        m = min(near) if near else 99
        if m < least:
            bad.append((name, i, r, round(m, 1)))
    return bad


LABELS = [(123, 314, "Left Torso"), (64, 677, "Left Arm"), (231, 967, "Left"), (238, 992, "Leg"),
          (278, 640, "Center"), (283, 665, "Torso"), (280, 280, "Head"), (392, 314, "Right Torso"),
          (476, 677, "Right Arm"), (334, 967, "Right"), (334, 992, "Leg"), (544, 300, "Left Torso"),
          (570, 325, "Rear"), (807, 300, "Right Torso"), (840, 325, "Rear"), (696, 549, "Center"),
          (702, 571, "Torso"), (708, 593, "Rear"), (922, 507, "Head"), (841, 494, "Left"),
          (830, 516, "Torso"), (1008, 494, "Right"), (1000, 516, "Torso"), (710, 636, "Left Arm"),
          (1106, 636, "Right Arm"), (854, 959, "Left Leg"), (957, 959, "Right Leg"),
          (915, 731, "Center"), (920, 753, "Torso")]


def write_preview(path, strokes, tpl):
    """An ImageMagick drawing (MVG) of the diagram with its dots and labels, at 1 pixel a unit:
    convert -size 1200x1060 xc:white -draw @out.mvg out.png"""
    font = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
    out = ["fill none", "stroke black", "stroke-width 3"]
    for s in strokes:
        out.append("polyline " + " ".join(f"{x:.1f},{y:.1f}" for x, y in polyline(s)))
    out += ["stroke-width 2", "fill white"]
    circles = [r for _, _, r in dot_squares(tpl)]
    circles += [(931, 544, 943, 556), (947, 544, 959, 556), (939, 557, 951, 569)]
    for x0, y0, x1, y1 in circles:
        out.append(f"ellipse {(x0 + x1) / 2},{(y0 + y1) / 2} {(x1 - x0) / 2},{(y1 - y0) / 2} 0,360")
    out += ["stroke none", "fill black", f"font '{font}'", "font-size 23.6"]
    for x, y, text in LABELS:
        out.append(f"text {x},{y + 20} '{text}'")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


# ---------------------------------------------------------------------------------------------
# Output

HEADER = """// Generated by scripts/gen-art.py: change the script and run it again rather than editing here.
// The banner's lettering, the armour diagram's silhouettes and the dot templates inside them.
#include "sheets/DotTemplates.h"
#include "sheets/Strokes.h"

namespace kestrel {
"""


def cpp_table(name, strokes):
    lines = [f"const char* const {name}[] = {{"]
    lines += [f'    "{stroke_text(s)}",' for s in strokes]
    lines += ['    "NULL",', "};", ""]
    return lines


def cpp_template(name, pos, d, c):
    lines = [f"constexpr DotPosition {name}Positions[] = {{"]
    row = "   "
    for x, y in pos:
        item = f" {{{x}, {y}}},"
        if len(row) + len(item) > 100:
            lines.append(row)
            row = "   "
        row += item
    lines += [row, "};", f"const DotTemplate {name}{{{name}Positions, {len(pos)}, {d}, {c}}};", ""]
    return lines


def main():
    if "--labels" in sys.argv:
        for x, y, text in LABELS:
            print(x, y, text)
        return
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "sheets", "ArtTables.cpp")
    strokes = outline()
    tpl = templates()
    bad = check_clearance(strokes, tpl)
    for b in bad:
        print("dot too close to a line:", b, file=sys.stderr)
    if bad:
        sys.exit(1)
    out = HEADER.splitlines() + [""]
    out += cpp_table("TitleStrokes", title())
    out += cpp_table("OutlineStrokes", strokes)
    for name, (pos, d, c) in tpl.items():
        out += cpp_template(name, pos, d, c)
    out += ["} // namespace kestrel", ""]
    with open(target, "w") as f:
        f.write("\n".join(out))
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", target], check=True)
    if "--preview" in sys.argv:
        write_preview(sys.argv[sys.argv.index("--preview") + 1], strokes, tpl)


if __name__ == "__main__":
    main()
