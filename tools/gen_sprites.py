#!/usr/bin/env python3
"""Writes every sprite of the game under assets/Sprites as SVG.

One palette and a handful of shape functions draw the whole set, so a restyle happens here and a
re-run rewrites every file. Names that come from the game's data (enemy kinds, upgrade lines,
research items, cards) are read from the JSON files, so a new entry there gets its picture on the
next run.

The game rasterises SVG with a small parser that ignores <text>, <style>, filters, masks, clip
paths and patterns. Everything here is plain shapes with inline attributes, and gradients are
written in <defs> before the shapes that use them.

    python3 tools/gen_sprites.py            # rewrite every sprite
    python3 tools/gen_sprites.py --list     # print the resource paths it writes
"""

import colorsys
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ASSETS, "Sprites")

# --------------------------------------------------------------------------------------------------
# Palette (documented in assets/Sprites/PALETTE.md)

INK = "#1A1B38"        # every outline
WHITE = "#F4F7FF"
NAVY = ["#0F1329", "#1A2142", "#28325E", "#3C4A80", "#6171A8", "#97A5D1"]

TEAL = "#1FB8AE"       # player side
CYAN = "#4FE3EE"
STEEL = "#8E9CBB"
GUNMETAL = "#4B5677"

RED = "#E5483F"
ORANGE = "#F5922A"
PURPLE = "#9B55D6"
PINK = "#E04C90"
VIOLET = "#5E4FC0"
RUST = "#B8693A"
STONE = "#9C6E52"

COIN = "#F9C531"
GOLD = "#F5A623"
GEM = "#E24BC9"
CRYSTAL = "#5CC8FF"
GREEN = "#4CC95E"
BLUE = "#3C8DF0"
GREY = "#8A93AD"
BROWN = "#9A5B34"
BONE = "#EDE6D6"

TAB_COLOURS = {"ATK": RED, "HP": GREEN, "COIN": "#F2B22A", "SATELLITE": PURPLE}
RESEARCH_COLOURS = {"GENERAL": BLUE, "ATTACK": RED, "DEFENSE": GREEN}
RARITY_COLOURS = {"COMMON": "#08A9FF", "RARE": "#C808FF", "EPIC": "#FFF508", "LEGENDARY": "#06FF00"}
RARITIES = ["COMMON", "RARE", "EPIC", "LEGENDARY"]


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255 for i in (0, 2, 4))


def hexc(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v * 255))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(*[x + (y - x) * t for x, y in zip(ra, rb)])


def light(c, t=0.38):
    return mix(c, "#FFFFFF", t)


def dark(c, t=0.35):
    return mix(c, INK, t)


def hue(c, degrees, sat=1.0, val=1.0):
    h, l, s = colorsys.rgb_to_hls(*rgb(c))
    r, g, b = colorsys.hls_to_rgb((h + degrees / 360) % 1, max(0, min(1, l * val)), max(0, min(1, s * sat)))
    return hexc(r, g, b)


# --------------------------------------------------------------------------------------------------
# SVG writing

def fmt(v):
    if isinstance(v, float):
        # Two decimals for small values (opacities, offsets), one for coordinates: files stay small.
        s = (("%.2f" if abs(v) < 10 else "%.1f") % v).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        name = k.rstrip("_")
        if name not in ("viewBox", "gradientUnits", "gradientTransform"):
            name = name.replace("_", "-")
        out.append(' %s="%s"' % (name, fmt(v)))
    return "".join(out)


def el(tag, *children, **a):
    kids = [c for c in children if c]
    if not kids:
        return "<%s%s/>" % (tag, attrs(a))
    return "<%s%s>%s</%s>" % (tag, attrs(a), "".join(flat(kids)), tag)


def flat(items):
    for i in items:
        if isinstance(i, (list, tuple)):
            yield from flat(i)
        elif i:
            yield i


def P(*tokens):
    """Path data from commands and numbers."""
    return " ".join(fmt(t) if not isinstance(t, str) else t for t in tokens)


def g(*children, **a):
    return el("g", *children, **a)


def circle(cx, cy, r, **a):
    return el("circle", cx=cx, cy=cy, r=r, **a)


def ellipse(cx, cy, rx, ry, **a):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)


def rect(x, y, w, h, rx=0, **a):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx if rx else None, **a)


def path(d, **a):
    return el("path", d=d, **a)


def poly(points, **a):
    return el("polygon", points=" ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points), **a)


def polyline(points, **a):
    return el("polyline", points=" ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points), **a)


def line(x1, y1, x2, y2, **a):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, **a)


def ink(w, colour=INK):
    return dict(stroke=colour, stroke_width=w, stroke_linejoin="round", stroke_linecap="round")


def tr(x=0, y=0, s=1, rot=0, sx=None, sy=None):
    parts = []
    if x or y:
        parts.append("translate(%s %s)" % (fmt(x), fmt(y)))
    if rot:
        parts.append("rotate(%s)" % fmt(rot))
    if sx is not None or sy is not None:
        parts.append("scale(%s %s)" % (fmt(sx if sx is not None else s), fmt(sy if sy is not None else s)))
    elif s != 1:
        parts.append("scale(%s)" % fmt(s))
    return " ".join(parts) or None


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.grads = {}

    def add(self, *items):
        self.body.extend(flat(items))
        return self

    def _grad(self, key, make):
        if key not in self.grads:
            gid = "g%d" % len(self.grads)
            self.grads[key] = gid
            self.defs.append(make(gid))
        return "url(#%s)" % self.grads[key]

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        key = ("l", tuple(stops), x1, y1, x2, y2)

        def make(gid):
            return el("linearGradient", *[stop(*s) for s in stops], id=gid, x1=pct(x1), y1=pct(y1), x2=pct(x2),
                      y2=pct(y2))
        return self._grad(key, make)

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        key = ("r", tuple(stops), cx, cy, r, fx, fy)

        def make(gid):
            # The game's parser reads bare fractions as pixels: bounding-box positions go as percentages.
            return el("radialGradient", *[stop(*s) for s in stops], id=gid, cx=pct(cx), cy=pct(cy), r=pct(r),
                      fx=pct(cx if fx is None else fx), fy=pct(cy if fy is None else fy))
        return self._grad(key, make)

    def two(self, base, split=0.5, top=None, bottom=None):
        """The house shading: a lighter top face and a slightly darker bottom, split softly."""
        hi = top or light(base, 0.32)
        lo = bottom or dark(base, 0.16)
        return self.lin([(0, hi), (split - 0.04, hi), (split + 0.04, base), (1, lo)])

    def side(self, base):
        """Left face lit, right face in shade (crystals, gems)."""
        return self.lin([(0, light(base, 0.35)), (0.48, light(base, 0.35)), (0.52, base), (1, dark(base, 0.2))],
                        0, 0, 1, 0)

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (
            self.w, self.h, self.w, self.h)
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + defs + "".join(self.body) + "</svg>\n"


def pct(v):
    return None if v is None else fmt(v * 100.0) + "%"


def stop(offset, colour, opacity=None):
    return el("stop", offset=offset, stop_color=colour, stop_opacity=opacity)


WRITTEN = []


def save(resource, svg):
    """resource: the path the game loads, e.g. 'Sprites/UI/Icon_Coin'."""
    WRITTEN.append(resource)
    if LIST_ONLY:
        return
    file = os.path.join(ASSETS, resource + ".svg")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w", encoding="utf-8") as f:
        f.write(svg.text())


LIST_ONLY = False

# --------------------------------------------------------------------------------------------------
# Geometry helpers


def star_pts(cx, cy, n, r1, r2, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ngon(cx, cy, n, r, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)), cy + r * math.sin(math.radians(rot + i * 360 / n)))
            for i in range(n)]


def smooth(points, closed=True, tension=1.0):
    """Catmull-Rom through the points as cubic Beziers."""
    n = len(points)
    if n < 3:
        return P("M", *points[0], "L", *points[-1])
    d = ["M", points[0][0], points[0][1]]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        k = tension / 6
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        d += ["C", c1[0], c1[1], c2[0], c2[1], p2[0], p2[1]]
    if closed:
        d.append("Z")
    return P(*d)


def blob(cx, cy, r, n, jitter, rng, squash=1.0, rot=0):
    pts = []
    for i in range(n):
        a = math.radians(rot) + i * 2 * math.pi / n
        rr = r * (1 + rng.uniform(-jitter, jitter))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * squash))
    return smooth(pts)


def rrect_d(x, y, w, h, r):
    return P("M", x + r, y, "H", x + w - r, "A", r, r, 0, 0, 1, x + w, y + r, "V", y + h - r, "A", r, r, 0, 0, 1,
             x + w - r, y + h, "H", x + r, "A", r, r, 0, 0, 1, x, y + h - r, "V", y + r, "A", r, r, 0, 0, 1, x + r, y, "Z")


def clip_line(x0, y0, x1, y1, rx, ry, rw, rh):
    """The part of a segment inside a rectangle (Liang-Barsky), or None."""
    dx, dy = x1 - x0, y1 - y0
    t0, t1 = 0.0, 1.0
    for p, q in ((-dx, x0 - rx), (dx, rx + rw - x0), (-dy, y0 - ry), (dy, ry + rh - y0)):
        if p == 0:
            if q < 0:
                return None
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return None
    return (x0 + dx * t0, y0 + dy * t0, x0 + dx * t1, y0 + dy * t1)


def arc_d(cx, cy, r, a0, a1):
    """Arc from angle a0 to a1 in degrees (clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return P("M", x0, y0, "A", r, r, 0, large, 1, x1, y1)


def outlined(d, colour, w, edge, **extra):
    """A stroked line with an ink rim: the ink stroke underneath, the colour on top."""
    return [path(d, fill="none", **ink(w + 2 * edge), **extra), path(d, fill="none", **ink(w, colour), **extra)]


def gloss(cx, cy, rx, ry, rot=-25, op=0.45):
    return ellipse(0, 0, rx, ry, fill="#FFFFFF", fill_opacity=op, transform="translate(%s %s) rotate(%s)" % (
        fmt(cx), fmt(cy), fmt(rot)))


def shadow(cx, cy, rx, ry, op=0.25):
    return ellipse(cx, cy, rx, ry, fill="#000000", fill_opacity=op)


# --------------------------------------------------------------------------------------------------
# Glyphs: each draws in a 100 x 100 box and returns its shapes. Icons, badges and cards place them.

SW = 5.5  # outline width in glyph units


def O(extra=0):
    return ink(SW + extra)


def gl_sword(S, colour=None):
    blade = poly([(50, 4), (59, 15), (59, 62), (41, 62), (41, 15)], fill=S.side("#C9D3E8"), **O())
    ridge = line(50, 14, 50, 58, stroke="#FFFFFF", stroke_width=3, stroke_linecap="round", stroke_opacity=0.7)
    guard = rect(27, 60, 46, 11, 5, fill=S.two(COIN), **O())
    grip = rect(44, 70, 12, 17, 3, fill=S.two(BROWN), **O())
    pommel = circle(50, 91, 6.5, fill=S.two(COIN), **O())
    return g(blade, ridge, grip, guard, pommel, transform="rotate(45 50 50)")


def gl_heart(S, colour=RED):
    d = P("M", 50, 88, "C", 22, 70, 7, 52, 7, 33, "C", 7, 18, 19, 9, 31, 9, "C", 40, 9, 46, 14, 50, 21,
          "C", 54, 14, 60, 9, 69, 9, "C", 81, 9, 93, 18, 93, 33, "C", 93, 52, 78, 70, 50, 88, "Z")
    return [path(d, fill=S.two(colour), **O()), gloss(28, 27, 9, 5.5, -35)]


SHIELD_D = P("M", 50, 7, "L", 86, 19, "L", 84, 48, "C", 81, 70, 68, 83, 50, 93, "C", 32, 83, 19, 70, 16, 48,
             "L", 14, 19, "Z")


def gl_shield(S, colour=BLUE):
    inner = P("M", 50, 20, "L", 74, 28, "L", 73, 48, "C", 71, 63, 62, 72, 50, 79, "Z")
    return [path(SHIELD_D, fill=S.two(colour), **O()), path(inner, fill="#FFFFFF", fill_opacity=0.3),
            path(SHIELD_D, fill="none", stroke=light(colour, 0.5), stroke_width=3, transform="translate(50 50) scale(0.82) translate(-50 -50)")]


def gl_spiked_shield(S, colour=STEEL):
    spikes = []
    for x, y, a in [(50, 2, 0), (88, 14, 50), (90, 50, 90), (10, 50, -90), (12, 14, -50), (74, 80, 140), (26, 80, -140)]:
        spikes.append(poly([(-7, 6), (0, -10), (7, 6)], fill=S.two("#DDE3F0"), **O(-1),
                           transform="translate(%s %s) rotate(%s)" % (x, y, a)))
    body = path(SHIELD_D, fill=S.two(colour), transform="translate(50 52) scale(0.86) translate(-50 -50)", **O())
    arrow = poly([(50, 30), (66, 50), (57, 50), (57, 66), (43, 66), (43, 50), (34, 50)], fill=S.two(RED), **O(-1.5),
                 transform="rotate(180 50 50) translate(0 -4)")
    return spikes + [body, arrow]


def gl_crosshair(S, colour=WHITE):
    out = outlined(arc_d(50, 50, 32, 0, 359.9) + " Z", colour, 8, SW * 0.8)
    for a in (0, 90, 180, 270):
        x0, y0 = 50 + 18 * math.cos(math.radians(a)), 50 + 18 * math.sin(math.radians(a))
        x1, y1 = 50 + 46 * math.cos(math.radians(a)), 50 + 46 * math.sin(math.radians(a))
        out += outlined(P("M", x0, y0, "L", x1, y1), colour, 7, SW * 0.8)
    out.append(circle(50, 50, 7, fill=RED, **O(-1)))
    return out


def gl_bullet(S, colour=COIN):
    d = P("M", 39, 84, "L", 39, 42, "C", 39, 26, 45, 15, 50, 8, "C", 55, 15, 61, 26, 61, 42, "L", 61, 84, "Z")
    return [path(d, fill=S.side(light(colour, 0.1)), **O()),
            rect(35, 68, 30, 20, 4, fill=S.two(dark(colour, 0.12)), **O()),
            line(46, 24, 46, 60, stroke="#FFFFFF", stroke_width=3.5, stroke_opacity=0.6, stroke_linecap="round")]


def place(items, x=0, y=0, s=1, rot=0):
    """Move glyph shapes: the box centre (50, 50) goes to (x + 50, y + 50) scaled about it."""
    return g(*items, transform="translate(%s %s) rotate(%s) scale(%s) translate(-50 -50)" % (
        fmt(50 + x), fmt(50 + y), fmt(rot), fmt(s)))


def gl_bullets2(S, colour=COIN):
    return [place(gl_bullet(S), -15, 4, 0.82), place(gl_bullet(S), 15, -4, 0.82)]


def gl_bullets3(S, colour=COIN):
    return [place(gl_bullet(S), -22, 8, 0.7, -22), place(gl_bullet(S), 22, 8, 0.7, 22), place(gl_bullet(S), 0, -2, 0.78)]


def gl_speed_bullet(S, colour=COIN):
    out = []
    for dx, dy, l in [(-10, 12, 26), (6, 26, 20), (-24, -2, 18)]:
        out += outlined(P("M", 30 + dx, 70 + dy, "L", 30 + dx - l * 0.7, 70 + dy + l * 0.7), WHITE, 6, SW * 0.7)
    out.append(place(gl_bullet(S), 8, -8, 0.85, 45))
    return out


def gl_burst(S, colour=ORANGE):
    rng = random.Random(7)
    pts = []
    for i in range(20):
        a = math.radians(-90 + i * 18)
        r = (46 if i % 2 == 0 else 24) * (1 + rng.uniform(-0.08, 0.08))
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    inner = star_pts(50, 50, 10, 28, 14, -72)
    return [poly(pts, fill=S.two(colour), **O()), poly(inner, fill=S.two(COIN, top="#FFF4B0")),
            circle(50, 50, 8, fill="#FFFFFF")]


def gl_explosion(S, colour=ORANGE):
    return [poly(star_pts(50, 52, 9, 46, 30, -80), fill=S.two(RED), **O()),
            poly(star_pts(50, 52, 9, 34, 20, -60), fill=S.two(ORANGE)),
            poly(star_pts(50, 52, 7, 20, 12, -90), fill="#FFE680"),
            circle(50, 52, 7, fill="#FFFFFF")]


def gl_bounce(S, colour=WHITE):
    d = P("M", 10, 72, "L", 32, 34, "L", 54, 70, "L", 76, 32)
    head = poly([(70, 18), (92, 22), (84, 44)], fill=colour, **O(-1))
    return outlined(d, colour, 9, SW * 0.8) + [head, circle(10, 76, 9, fill=S.two(COIN), **O(-1))]


def gl_bow(S, colour=BROWN):
    bow = P("M", 22, 14, "C", 62, 20, 80, 38, 86, 78)
    out = outlined(bow, light(BROWN, 0.1), 9, SW * 0.8)
    out.append(line(22, 14, 86, 78, stroke=WHITE, stroke_width=2.5))
    out += outlined(P("M", 16, 84, "L", 70, 30), "#C9D3E8", 5, SW * 0.7)
    out.append(poly([(64, 26), (80, 20), (74, 36)], fill="#C9D3E8", **O(-1.5)))
    out.append(poly([(14, 86), (10, 74), (18, 72), (26, 80), (24, 88)], fill=RED, **O(-1.5)))
    return out


def gl_star(S, colour=COIN, cx=50, cy=52, r=44):
    pts = star_pts(cx, cy, 5, r, r * 0.48)
    return [poly(pts, fill=S.two(colour), **O()),
            poly(star_pts(cx, cy - r * 0.05, 5, r * 0.5, r * 0.24), fill="#FFFFFF", fill_opacity=0.35)]


def gl_stars(S, colour=COIN):
    return gl_star(S, colour, 50, 36, 26) + gl_star(S, colour, 20, 66, 17) + gl_star(S, colour, 80, 66, 17) + [
        path(P("M", 14, 86, "Q", 50, 100, 86, 86), fill="none", stroke=WHITE, stroke_width=4, stroke_opacity=0.8,
             stroke_linecap="round")]


def gl_snowflake(S, colour="#BFEFFF"):
    out = []
    arms = []
    for k in range(6):
        a = math.radians(k * 60 - 90)
        ex, ey = 50 + 42 * math.cos(a), 50 + 42 * math.sin(a)
        arms.append(P("M", 50, 50, "L", ex, ey))
        bx, by = 50 + 26 * math.cos(a), 50 + 26 * math.sin(a)
        for s in (-1, 1):
            b = a + s * math.radians(45)
            arms.append(P("M", bx, by, "L", bx + 13 * math.cos(b), by + 13 * math.sin(b)))
    for d in arms:
        out.append(path(d, fill="none", **ink(7 + 2 * SW * 0.8)))
    for d in arms:
        out.append(path(d, fill="none", **ink(7, colour)))
    out.append(circle(50, 50, 8, fill=WHITE, **O(-2)))
    return out


def gl_knockback(S, colour=WHITE):
    arrow = [(8, 50), (40, 20), (40, 38), (70, 38), (70, 62), (40, 62), (40, 80)]
    out = [poly(arrow, fill=S.two(colour), **O())]
    for y, l in [(28, 16), (50, 20), (72, 16)]:
        out += outlined(P("M", 80, y, "L", 80 + l * 0.6, y), COIN, 6, SW * 0.7)
    return out


def gl_skull(S, colour=BONE):
    head = P("M", 50, 8, "C", 74, 8, 88, 24, 88, 44, "C", 88, 58, 80, 64, 74, 68, "L", 72, 84, "L", 28, 84,
             "L", 26, 68, "C", 20, 64, 12, 58, 12, 44, "C", 12, 24, 26, 8, 50, 8, "Z")
    return [path(head, fill=S.two(colour), **O()),
            ellipse(34, 46, 10, 11, fill=INK), ellipse(66, 46, 10, 11, fill=INK),
            poly([(50, 56), (56, 66), (44, 66)], fill=INK),
            line(42, 74, 42, 84, **ink(3.5)), line(50, 74, 50, 84, **ink(3.5)), line(58, 74, 58, 84, **ink(3.5)),
            gloss(34, 22, 10, 5, -20, 0.5)]


def gl_plus(S, colour=GREEN, s=1.0):
    d = P("M", 38, 10, "L", 62, 10, "L", 62, 38, "L", 90, 38, "L", 90, 62, "L", 62, 62, "L", 62, 90, "L", 38, 90,
          "L", 38, 62, "L", 10, 62, "L", 10, 38, "L", 38, 38, "Z")
    return [path(d, fill=S.two(colour), **O())]


def gl_regen(S, colour=GREEN):
    out = outlined(arc_d(50, 50, 38, -60, 220), WHITE, 8, SW * 0.8)
    a = math.radians(-60)
    hx, hy = 50 + 38 * math.cos(a), 50 + 38 * math.sin(a)
    out.append(poly([(hx - 12, hy - 8), (hx + 10, hy - 12), (hx + 4, hy + 10)], fill=WHITE, **O(-1.5)))
    out.append(place(gl_heart(S, RED), 0, 2, 0.56))
    return out


def gl_wing(S, colour=WHITE):
    out = []
    for i, (l, y) in enumerate([(74, 26), (62, 44), (48, 62)]):
        d = P("M", 18, y + 8, "C", 30, y - 8, 18 + l * 0.7, y - 14, 18 + l, y - 6, "C", 18 + l * 0.7, y + 8, 40, y + 16,
              18, y + 16, "Z")
        out.append(path(d, fill=S.two(colour if i else light(CYAN, 0.55)), **O()))
    out.append(circle(20, 60, 11, fill=S.two(CYAN), **O()))
    return out


def gl_drop(S, colour=RED):
    d = P("M", 50, 6, "C", 62, 26, 82, 44, 82, 62, "C", 82, 80, 68, 92, 50, 92, "C", 32, 92, 18, 80, 18, 62,
          "C", 18, 44, 38, 26, 50, 6, "Z")
    return [path(d, fill=S.two(colour), **O()), gloss(36, 56, 5, 10, 15, 0.5),
            place(gl_heart(S, "#FFD0D0"), 8, 14, 0.32)]


def gl_bubble(S, colour=CYAN):
    return [circle(50, 50, 42, fill=S.rad([(0, colour, 0.15), (0.75, colour, 0.45), (1, light(colour, 0.4), 0.9)]),
                   **O()),
            path(arc_d(50, 50, 32, 200, 260), fill="none", stroke=WHITE, stroke_width=6, stroke_linecap="round"),
            circle(70, 30, 4, fill=WHITE)]


def gl_coin(S, colour=COIN):
    return [circle(50, 50, 42, fill=S.two(colour), **O()),
            circle(50, 50, 31, fill="none", stroke=dark(colour, 0.25), stroke_width=4),
            poly(star_pts(50, 51, 5, 18, 8), fill=dark(colour, 0.2)),
            poly(star_pts(50, 49, 5, 18, 8), fill=light(colour, 0.45)),
            gloss(30, 28, 9, 5, -40, 0.6)]


def gl_coins(S, colour=COIN):
    out = []
    for i in range(3):
        y = 78 - i * 12
        out.append(ellipse(36, y, 28, 11, fill=S.two(colour), **O(-1)))
    return out + [place(gl_coin(S, colour), 16, 4, 0.68)]


def ingot(S, x, y, w, colour=GOLD):
    """One bar of gold in three-quarter view: the lit top, the front, and the shaded end."""
    top = poly([(x + 8, y), (x + w - 8, y), (x + w, y + 12), (x, y + 12)], fill=light(colour, 0.35), **O(-1))
    front = poly([(x, y + 12), (x + w, y + 12), (x + w - 4, y + 28), (x + 4, y + 28)], fill=S.two(colour), **O(-1))
    return [front, top, line(x + 10, y + 5, x + w - 14, y + 5, stroke="#FFFFFF", stroke_width=2.5, stroke_opacity=0.7,
                             stroke_linecap="round")]


def gl_gold(S, colour=GOLD):
    return ingot(S, 6, 58, 44, colour) + ingot(S, 50, 58, 44, colour) + ingot(S, 28, 32, 44, colour) + [
        poly(star_pts(78, 22, 4, 10, 3), fill=WHITE)]


def gl_tag(S, colour=COIN):
    d = P("M", 14, 18, "L", 52, 14, "L", 90, 52, "L", 54, 88, "L", 14, 50, "Z")
    return [path(d, fill=S.two(colour), transform="rotate(-8 50 50)", **O()),
            circle(30, 32, 7, fill=INK),
            line(42, 70, 68, 44, **ink(5.5)), circle(46, 50, 6, fill="none", **ink(4.5)),
            circle(64, 66, 6, fill="none", **ink(4.5))]


def gl_fireball(S, colour=ORANGE):
    tail = P("M", 28, 72, "C", 40, 50, 56, 30, 94, 6, "C", 72, 34, 78, 40, 64, 62, "Z")
    tail2 = P("M", 36, 64, "C", 50, 48, 60, 36, 78, 24, "C", 68, 40, 68, 48, 58, 60, "Z")
    return [path(tail, fill=S.two(RED), **O()), path(tail2, fill="#FFC640"),
            circle(38, 62, 26, fill=S.rad([(0, "#FFF6C0"), (0.45, "#FFD23F"), (1, ORANGE)], 0.42, 0.42, 0.6), **O()),
            gloss(30, 52, 8, 5, -40, 0.6)]


def gl_mine(S, colour=GUNMETAL):
    out = []
    for k in range(6):
        a = math.radians(k * 60 + 30)
        out.append(circle(50 + 40 * math.cos(a), 52 + 40 * math.sin(a), 7, fill=S.two(STEEL), **O(-1.5)))
    out += [circle(50, 52, 38, fill=S.two(colour), **O()),
            circle(50, 52, 26, fill=dark(colour, 0.3)),
            circle(50, 52, 14, fill=S.rad([(0, "#FFE0D0"), (0.5, "#FF5A4A"), (1, "#B51E1E")]), **O(-2)),
            gloss(36, 36, 8, 4, -30, 0.4)]
    return out


def gl_rings(S, colour=ORANGE):
    out = []
    for r, op in [(44, 0.6), (32, 0.85)]:
        out += outlined(arc_d(50, 50, r, 0, 359.9), light(colour, 0.2), 5, SW * 0.6)
    out.append(place(gl_mine(S), 0, 0, 0.42))
    return out


def gl_missile(S, colour=RED):
    body = P("M", 20, 42, "L", 70, 42, "C", 82, 42, 92, 46, 96, 50, "C", 92, 54, 82, 58, 70, 58, "L", 20, 58, "Z")
    out = [poly([(4, 44), (4, 56), (16, 52), (16, 48)], fill="#FFC640"),
           poly([(22, 42), (10, 26), (32, 26), (44, 42)], fill=S.two(GUNMETAL), **O(-1)),
           poly([(22, 58), (10, 74), (32, 74), (44, 58)], fill=S.two(GUNMETAL), **O(-1)),
           path(body, fill=S.two("#E7ECF5"), **O()),
           path(P("M", 70, 42, "C", 82, 42, 92, 46, 96, 50, "C", 92, 54, 82, 58, 70, 58, "Z"), fill=S.two(colour), **O()),
           rect(40, 42, 8, 16, fill=S.two(colour))]
    return [g(*out, transform="rotate(-40 50 50)")]


def gl_missiles2(S, colour=RED):
    return [place(gl_missile(S), -8, 14, 0.72), place(gl_missile(S), 10, -12, 0.72)]


def gl_hourglass(S, colour="#F3D38A"):
    glass = P("M", 26, 14, "L", 74, 14, "C", 74, 36, 56, 44, 56, 50, "C", 56, 56, 74, 64, 74, 86, "L", 26, 86,
              "C", 26, 64, 44, 56, 44, 50, "C", 44, 44, 26, 36, 26, 14, "Z")
    sand = P("M", 34, 82, "L", 66, 82, "C", 64, 72, 56, 66, 50, 64, "C", 44, 66, 36, 72, 34, 82, "Z")
    return [path(glass, fill=light(CRYSTAL, 0.55), fill_opacity=0.9, **O()),
            path(sand, fill=S.two(colour)), poly([(38, 24), (62, 24), (50, 40)], fill=S.two(colour)),
            line(50, 42, 50, 64, stroke=colour, stroke_width=3),
            rect(18, 6, 64, 11, 5, fill=S.two(BROWN), **O()), rect(18, 83, 64, 11, 5, fill=S.two(BROWN), **O())]


def gl_gem(S, colour=GEM):
    outline = [(28, 16), (72, 16), (92, 38), (50, 90), (8, 38)]
    lt, dk = light(colour, 0.45), dark(colour, 0.25)
    return [poly(outline, fill=colour, **O()),
            poly([(28, 16), (72, 16), (62, 38), (38, 38)], fill=light(colour, 0.6)),
            poly([(8, 38), (28, 16), (38, 38)], fill=lt),
            poly([(92, 38), (72, 16), (62, 38)], fill=colour),
            poly([(8, 38), (38, 38), (50, 90)], fill=lt),
            poly([(62, 38), (92, 38), (50, 90)], fill=dk),
            poly(outline, fill="none", **O()),
            poly(star_pts(34, 26, 4, 7, 2), fill=WHITE)]


def prism(S, cx, base, top, w, colour):
    """A hexagonal crystal standing up: lit left half, shaded right half, pointed top."""
    h = w / 2
    pts = [(cx - h, base), (cx - h, top + h * 1.1), (cx, top), (cx + h, top + h * 1.1), (cx + h, base)]
    return [poly(pts, fill=S.side(colour), **O()),
            poly([(cx - h * 0.35, base - 4), (cx - h * 0.35, top + h * 1.1), (cx, top + 4)], fill="#FFFFFF",
                 fill_opacity=0.35)]


def gl_crystal(S, colour=CRYSTAL):
    return prism(S, 28, 86, 30, 22, colour) + prism(S, 74, 86, 36, 22, colour) + prism(S, 50, 90, 8, 30, colour) + [
        rect(12, 82, 76, 10, 5, fill=S.two(dark(colour, 0.45)), **O(-1))]


def gl_chevrons(S, colour=WHITE):
    out = []
    for x in (18, 48):
        out.append(poly([(x, 18), (x + 18, 18), (x + 40, 50), (x + 18, 82), (x, 82), (x + 22, 50)], fill=S.two(colour),
                        **O()))
    return out


def gl_gear(S, colour=GREY):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90 + 360 / (teeth * 8))
        r = 44 if (i % 4) in (1, 2) else 33
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    return [poly(pts, fill=S.two(colour), **O()), circle(50, 50, 14, fill=NAVY[1], **O(-1)),
            circle(50, 50, 24, fill="none", stroke=light(colour, 0.4), stroke_width=3)]


def gl_lock(S, colour=COIN):
    out = outlined(P("M", 30, 48, "L", 30, 32, "C", 30, 8, 70, 8, 70, 32, "L", 70, 48), "#C9D3E8", 9, SW * 0.8)
    out += [rect(16, 42, 68, 50, 10, fill=S.two(colour), **O()),
            circle(50, 62, 8, fill=INK), poly([(46, 64), (54, 64), (57, 80), (43, 80)], fill=INK)]
    return out


def gl_check(S, colour=GREEN):
    d = P("M", 12, 52, "L", 38, 78, "L", 90, 22)
    return [path(d, fill="none", **ink(18 + 2 * SW)), path(d, fill="none", **ink(18, colour)),
            path(P("M", 14, 48, "L", 38, 72, "L", 86, 20), fill="none", **ink(5, light(colour, 0.45)))]


def gl_chest(S, colour=BROWN):
    return [rect(10, 40, 80, 50, 6, fill=S.two(colour), **O()),
            path(P("M", 10, 44, "L", 10, 34, "C", 10, 16, 26, 12, 50, 12, "C", 74, 12, 90, 16, 90, 34, "L", 90, 44, "Z"),
                 fill=S.two(light(colour, 0.15)), **O()),
            rect(22, 12, 12, 78, fill=S.two(COIN), **O(-1.5)), rect(66, 12, 12, 78, fill=S.two(COIN), **O(-1.5)),
            rect(40, 36, 20, 22, 4, fill=S.two(COIN), **O(-1)), circle(50, 45, 3.5, fill=INK)]


def gl_chest_open(S, colour=BROWN):
    rays = [poly([(50, 44), (50 + 46 * math.cos(math.radians(a - 8)), 44 + 46 * math.sin(math.radians(a - 8))),
                  (50 + 46 * math.cos(math.radians(a + 8)), 44 + 46 * math.sin(math.radians(a + 8)))],
                 fill="#FFF3A0", fill_opacity=0.75) for a in (-150, -115, -90, -65, -30)]
    lid = path(P("M", 12, 40, "L", 20, 10, "L", 80, 10, "L", 88, 40, "Z"), fill=S.two(dark(colour, 0.2)), **O())
    return rays + [lid,
                   rect(10, 48, 80, 42, 6, fill=S.two(colour), **O()),
                   ellipse(50, 50, 38, 8, fill="#FFD84A", **O(-1.5)),
                   circle(36, 44, 9, fill=S.two(COIN), **O(-2)), circle(58, 42, 9, fill=S.two(COIN), **O(-2)),
                   poly([(44, 30), (52, 24), (60, 32), (52, 44)], fill=GEM, **O(-2)),
                   rect(22, 48, 12, 42, fill=S.two(COIN), **O(-1.5)), rect(66, 48, 12, 42, fill=S.two(COIN), **O(-1.5))]


def gl_tv(S, colour=PURPLE):
    return [line(36, 6, 48, 22, **ink(5)), line(66, 4, 54, 22, **ink(5)),
            circle(36, 6, 4, fill=COIN, **O(-2.5)), circle(66, 4, 4, fill=COIN, **O(-2.5)),
            rect(8, 20, 84, 62, 14, fill=S.two(colour), **O()),
            rect(18, 29, 64, 44, 8, fill=NAVY[1], **O(-2)),
            poly([(42, 38), (42, 64), (64, 51)], fill=S.two(GREEN), **O(-2)),
            rect(24, 82, 10, 10, 3, fill=dark(colour), **O(-2)), rect(66, 82, 10, 10, 3, fill=dark(colour), **O(-2))]


def gl_close(S, colour=RED):
    a = P("M", 22, 22, "L", 78, 78)
    b = P("M", 78, 22, "L", 22, 78)
    return [path(a, **ink(20 + 2 * SW)), path(b, **ink(20 + 2 * SW)), path(a, **ink(20, colour)),
            path(b, **ink(20, colour)), path(P("M", 24, 20, "L", 40, 36), **ink(4, light(colour, 0.5)))]


def gl_info(S, colour=BLUE):
    return [circle(50, 50, 44, fill=S.two(colour), **O()), circle(50, 27, 8, fill=WHITE),
            rect(42, 40, 16, 38, 6, fill=WHITE)]


def gl_trophy(S, colour=COIN):
    out = outlined(P("M", 26, 26, "C", 4, 26, 6, 54, 34, 56), colour, 7, SW * 0.8)
    out += outlined(P("M", 74, 26, "C", 96, 26, 94, 54, 66, 56), colour, 7, SW * 0.8)
    cup = P("M", 22, 12, "L", 78, 12, "L", 76, 34, "C", 74, 54, 62, 64, 50, 64, "C", 38, 64, 26, 54, 24, 34, "Z")
    return out + [rect(44, 60, 12, 16, fill=S.two(dark(colour, 0.1)), **O(-1)),
                  path(cup, fill=S.two(colour), **O()),
                  rect(28, 74, 44, 10, 3, fill=S.two(colour), **O(-1)),
                  rect(22, 82, 56, 12, 4, fill=S.two(BROWN), **O(-1)),
                  poly(star_pts(50, 34, 5, 12, 5), fill=light(colour, 0.55))]


def gl_scroll(S, colour="#F2DFB4"):
    return [rect(20, 16, 60, 68, 3, fill=S.two(colour), **O()),
            line(32, 34, 68, 34, **ink(4, dark(colour, 0.45))), line(32, 46, 68, 46, **ink(4, dark(colour, 0.45))),
            line(32, 58, 58, 58, **ink(4, dark(colour, 0.45))),
            rect(12, 8, 76, 14, 7, fill=S.two(dark(colour, 0.15)), **O()),
            rect(12, 78, 76, 14, 7, fill=S.two(dark(colour, 0.15)), **O()),
            circle(68, 70, 8, fill=S.two(RED), **O(-2))]


def gl_factory(S, colour=STEEL):
    body = P("M", 8, 90, "L", 8, 48, "L", 30, 36, "L", 30, 48, "L", 52, 36, "L", 52, 48, "L", 74, 36, "L", 74, 90, "Z")
    return [circle(84, 14, 8, fill=WHITE, fill_opacity=0.8), circle(74, 22, 6, fill=WHITE, fill_opacity=0.8),
            rect(74, 24, 16, 66, 2, fill=S.two(RED), **O()),
            path(body, fill=S.two(colour), **O()),
            rect(16, 60, 12, 12, 2, fill="#FFE27A", **O(-2)), rect(36, 60, 12, 12, 2, fill="#FFE27A", **O(-2)),
            rect(56, 60, 12, 12, 2, fill="#FFE27A", **O(-2)), rect(4, 86, 92, 8, 3, fill=NAVY[2], **O(-1.5))]


def gl_home(S, colour=RED):
    return [rect(20, 44, 60, 46, 4, fill=S.two(BONE), **O()),
            rect(42, 60, 16, 30, 3, fill=S.two(BROWN), **O(-1)),
            rect(64, 14, 10, 22, fill=S.two(GREY), **O(-1)),
            path(P("M", 6, 50, "L", 50, 12, "L", 94, 50, "Z"), fill=S.two(colour), **O()),
            rect(26, 56, 10, 10, 2, fill=CYAN, **O(-2.5))]


def gl_store(S, colour=RED):
    out = [rect(14, 40, 72, 50, 4, fill=S.two(BONE), **O()),
           rect(24, 56, 22, 34, 3, fill=S.two(CYAN), **O(-1)), rect(54, 56, 24, 20, 3, fill=S.two(CYAN), **O(-1))]
    for i in range(5):
        x = 8 + i * 17
        c = colour if i % 2 == 0 else WHITE
        out.append(path(P("M", x, 14, "L", x + 17, 14, "L", x + 17, 40, "C", x + 17, 48, x, 48, x, 40, "Z"), fill=S.two(c),
                        **O(-1.5)))
    out.append(rect(6, 8, 88, 10, 4, fill=S.two(dark(colour, 0.2)), **O(-1)))
    return out


def gl_flask(S, colour=GREEN):
    glass = P("M", 38, 10, "L", 62, 10, "L", 62, 38, "L", 88, 80, "C", 92, 88, 86, 92, 80, 92, "L", 20, 92,
              "C", 14, 92, 8, 88, 12, 80, "L", 38, 38, "Z")
    liquid = P("M", 26, 58, "L", 74, 58, "L", 84, 78, "C", 87, 84, 84, 86, 80, 86, "L", 20, 86, "C", 16, 86, 13, 84,
               16, 78, "Z")
    return [path(glass, fill=light(CRYSTAL, 0.6), fill_opacity=0.85, **O()),
            path(liquid, fill=S.two(colour)),
            circle(42, 72, 5, fill=WHITE, fill_opacity=0.7), circle(58, 66, 3.5, fill=WHITE, fill_opacity=0.7),
            path(glass, fill="none", **O()),
            rect(32, 6, 36, 9, 4, fill=S.two(GREY), **O(-1)),
            line(46, 20, 46, 38, stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.8, stroke_linecap="round")]


def gl_cards(S, colour=BLUE):
    out = []
    for rot, c in [(-18, RARITY_COLOURS["RARE"]), (0, RARITY_COLOURS["LEGENDARY"]), (18, RARITY_COLOURS["COMMON"])]:
        out.append(g(rect(30, 16, 40, 62, 7, fill=S.two(c), **O()), rect(36, 22, 28, 50, 4, fill=NAVY[1]),
                     poly(star_pts(50, 47, 5, 11, 5), fill=light(c, 0.3)),
                     transform="rotate(%d 50 92)" % rot))
    return out


def gl_revive(S, colour=RED):
    out = outlined(arc_d(50, 52, 40, 120, 400), GREEN, 8, SW * 0.8)
    a = math.radians(40)
    hx, hy = 50 + 40 * math.cos(a), 52 + 40 * math.sin(a)
    out.append(poly([(hx + 12, hy - 8), (hx - 10, hy + 14), (hx - 8, hy - 12)], fill=GREEN, **O(-1.5)))
    out.append(place(gl_heart(S, colour), 0, 2, 0.6))
    out.append(place(gl_plus(S, WHITE), 0, 0, 0.24))
    return out


def gl_clock(S, colour=WHITE):
    return [circle(50, 50, 42, fill=S.two(colour), **O()), circle(50, 50, 32, fill="none", stroke=GREY, stroke_width=2),
            line(50, 50, 50, 26, **ink(7)), line(50, 50, 68, 58, **ink(7)), circle(50, 50, 5, fill=RED)]


def gl_flag(S, colour=RED):
    return [rect(16, 8, 9, 86, 4, fill=S.two(GREY), **O(-1)),
            path(P("M", 24, 12, "C", 44, 4, 60, 22, 86, 12, "L", 86, 52, "C", 60, 62, 44, 44, 24, 52, "Z"),
                 fill=S.two(colour), **O())]


def gl_crown(S, colour=COIN):
    pts = [(10, 32), (30, 52), (50, 18), (70, 52), (90, 32), (82, 80), (18, 80)]
    return [poly(pts, fill=S.two(colour), **O()), rect(16, 72, 68, 14, 4, fill=S.two(dark(colour, 0.1)), **O(-1)),
            circle(50, 79, 5, fill=GEM, **O(-3)), circle(30, 79, 4, fill=CRYSTAL, **O(-3)),
            circle(70, 79, 4, fill=CRYSTAL, **O(-3)), circle(10, 30, 5, fill=colour, **O(-2.5)),
            circle(50, 16, 5, fill=colour, **O(-2.5)), circle(90, 30, 5, fill=colour, **O(-2.5))]


def gl_up(S, colour=GREEN):
    return [poly([(50, 6), (90, 48), (66, 48), (66, 92), (34, 92), (34, 48), (10, 48)], fill=S.two(colour), **O())]


def gl_percent(S, colour=WHITE):
    return [line(26, 82, 74, 18, **ink(12 + 2 * SW)), line(26, 82, 74, 18, **ink(12, colour)),
            circle(28, 28, 14, fill="none", **ink(10 + 2 * SW)), circle(28, 28, 14, fill="none", **ink(10, colour)),
            circle(72, 72, 14, fill="none", **ink(10 + 2 * SW)), circle(72, 72, 14, fill="none", **ink(10, colour))]


def gl_plus_white(S, colour=WHITE):
    return gl_plus(S, colour)


def gl_shield_blast(S, colour=CYAN):
    out = []
    for k in range(8):
        a = k * 45
        out.append(poly([(50 + 30 * math.cos(math.radians(a - 9)), 50 + 30 * math.sin(math.radians(a - 9))),
                         (50 + 48 * math.cos(math.radians(a)), 50 + 48 * math.sin(math.radians(a))),
                         (50 + 30 * math.cos(math.radians(a + 9)), 50 + 30 * math.sin(math.radians(a + 9)))],
                        fill=S.two(COIN), **O(-1.5)))
    return out + [place(gl_bubble(S, colour), 0, 0, 0.7)]


def gl_stack(S, colour=RED):
    out = []
    for i, y in enumerate((58, 38, 18)):
        out.append(poly([(14, y + 24), (50, y), (86, y + 24), (86, y + 38), (50, y + 14), (14, y + 38)],
                        fill=S.two(light(colour, 0.12 * i)), **O()))
    return out


def gl_trail(S, colour=ORANGE):
    out = []
    for i, (x, y, r) in enumerate([(82, 18, 6), (72, 30, 8), (60, 42, 10)]):
        out.append(circle(x, y, r, fill="#FFC640", fill_opacity=0.5 + 0.15 * i, **O(-2)))
    return out + [place(gl_fireball(S), -8, 8, 0.72)]


def gl_mine_slow(S, colour=CRYSTAL):
    return [place(gl_mine(S), -8, 6, 0.8), place(gl_snowflake(S), 24, -24, 0.48)]


def gl_skull_burst(S, colour=ORANGE):
    return [place(gl_explosion(S), 0, 0, 1.0), place(gl_skull(S), 0, 4, 0.52)]


def gl_fireball_crown(S, colour=ORANGE):
    return [place(gl_fireball(S), 4, 10, 0.8), place(gl_crown(S), -22, -28, 0.46)]


def gl_hourglass_fast(S, colour=ORANGE):
    return [place(gl_hourglass(S), 12, 0, 0.86)] + [place(gl_chevrons(S, COIN), -30, 22, 0.42)]


def gl_stun_fireball(S, colour=ORANGE):
    return [place(gl_fireball(S), 8, 12, 0.78), place(gl_stars(S), -20, -26, 0.5)]


def gl_coin_flag(S, colour=COIN):
    return [place(gl_coin(S), -10, 8, 0.8), place(gl_flag(S, GREEN), 26, -24, 0.5)]


def gl_coin_skull(S, colour=COIN):
    return [place(gl_coins(S), -6, 6, 0.9), place(gl_skull(S), 26, -26, 0.46)]


def gl_coin_up(S, colour=COIN):
    return [place(gl_coins(S), -6, 4, 0.9), place(gl_up(S), 26, -26, 0.46)]


def gl_turret_mini(S, colour=TEAL):
    return [circle(50, 56, 38, fill=S.two(GUNMETAL), **O()), rect(42, 8, 16, 44, 5, fill=S.two(STEEL), **O()),
            circle(50, 56, 24, fill=S.two(colour), **O()), circle(50, 56, 9, fill=CYAN)]


def gl_medal(S, colour=COIN):
    return [poly([(30, 6), (46, 6), (58, 44), (42, 48)], fill=S.two(RED), **O()),
            poly([(70, 6), (54, 6), (42, 44), (58, 48)], fill=S.two(BLUE), **O()),
            circle(50, 64, 30, fill=S.two(colour), **O()),
            circle(50, 64, 21, fill="none", stroke=dark(colour, 0.25), stroke_width=3.5),
            poly(star_pts(50, 65, 5, 14, 6.5), fill=light(colour, 0.45), **O(-3)),
            gloss(38, 50, 7, 4, -40, 0.6)]


def gl_gift(S, colour=PINK):
    return [rect(14, 42, 72, 48, 6, fill=S.two(colour), **O()),
            rect(8, 30, 84, 18, 6, fill=S.two(light(colour, 0.15)), **O()),
            rect(43, 30, 14, 60, fill=S.two(COIN), **O(-1.5)),
            path(P("M", 50, 30, "C", 36, 8, 18, 14, 28, 28, "Z"), fill=S.two(COIN), **O(-1)),
            path(P("M", 50, 30, "C", 64, 8, 82, 14, 72, 28, "Z"), fill=S.two(COIN), **O(-1))]


def gl_pause(S, colour=WHITE):
    return [rect(22, 14, 20, 72, 7, fill=S.two(colour), **O()), rect(58, 14, 20, 72, 7, fill=S.two(colour), **O())]


def gl_play(S, colour=GREEN):
    return [path(P("M", 26, 12, "L", 86, 50, "L", 26, 88, "Z"), fill=S.two(colour), **O())]


def gl_speaker(S, colour=WHITE):
    return [poly([(10, 36), (30, 36), (54, 14), (54, 86), (30, 64), (10, 64)], fill=S.two(colour), **O())]


def gl_sound(S, colour=WHITE):
    out = gl_speaker(S, colour)
    for r in (18, 32):
        out += outlined(arc_d(56, 50, r, -50, 50), colour, 6, SW * 0.7)
    return out


def gl_music(S, colour=WHITE):
    return [poly([(36, 22), (84, 10), (84, 24), (36, 36)], fill=S.two(colour), **O()),
            rect(32, 24, 8, 54, 3, fill=colour, **O(-1)), rect(78, 12, 8, 54, 3, fill=colour, **O(-1)),
            ellipse(28, 78, 14, 11, fill=S.two(colour), **O()), ellipse(74, 66, 14, 11, fill=S.two(colour), **O())]


def gl_vibration(S, colour=WHITE):
    out = [rect(32, 10, 36, 80, 8, fill=S.two(GUNMETAL), **O()), rect(38, 20, 24, 56, 3, fill=CYAN)]
    for s in (-1, 1):
        x = 50 + s * 30
        out += outlined(P("M", x, 28, "L", x + s * 8, 40, "L", x, 52, "L", x + s * 8, 64), colour, 5, SW * 0.6)
    return out


def gl_battle(S, colour=WHITE):
    return [place(gl_sword(S), 0, 0, 0.95, 0), place(gl_sword(S), 0, 0, 0.95, -90)]


GLYPHS = {name[3:]: fn for name, fn in list(globals().items()) if name.startswith("gl_")}


# --------------------------------------------------------------------------------------------------
# Icons, badges, modifiers

def icon(name, size, glyph, colour=None, pad=0.06):
    S = Svg(size, size)
    fn = GLYPHS[glyph]
    items = fn(S) if colour is None else fn(S, colour)
    k = size * (1 - 2 * pad) / 100
    S.add(g(*items, transform="translate(%s %s) scale(%s)" % (fmt(size * pad), fmt(size * pad), fmt(k))))
    save(name, S)


MODIFIER_GLYPHS = {"pct": "percent", "up": "up", "plus": "plus_white", "clock": "clock", "skull": "skull",
                   "crown": "crown", "flag": "flag", "stars": "stars"}


def modifier(S, kind, cx, cy, r):
    """The small round corner badge that tells chance, strength, count or time apart."""
    fn = GLYPHS[MODIFIER_GLYPHS[kind]]
    items = fn(S)
    k = r * 1.45 / 100
    return [circle(cx, cy, r, fill=S.two(NAVY[2]), **ink(r * 0.16)),
            g(*items, transform="translate(%s %s) scale(%s) translate(-50 -50)" % (fmt(cx), fmt(cy), fmt(k)))]


def badge(name, size, colour, glyph, mod=None, shape="square"):
    """A rounded square (upgrade lines) or hexagon (research) in the tab's colour, the glyph on a darker well."""
    S = Svg(size, size)
    m = size * 0.045
    edge = size * 0.045
    if shape == "square":
        outer = rect(m, m, size - 2 * m, size - 2 * m, size * 0.2, fill=S.two(colour), **ink(edge))
        well = rect(size * 0.15, size * 0.15, size * 0.7, size * 0.7, size * 0.13, fill=dark(colour, 0.35))
        rim = rect(m + edge, m + edge, size - 2 * (m + edge), size - 2 * (m + edge), size * 0.16, fill="none",
                   stroke=light(colour, 0.5), stroke_width=size * 0.02, stroke_opacity=0.8)
    else:
        pts = ngon(size / 2, size / 2, 6, size / 2 - m, -90)
        outer = poly(pts, fill=S.two(colour), **ink(edge))
        well = circle(size / 2, size / 2, size * 0.34, fill=dark(colour, 0.35))
        rim = poly(ngon(size / 2, size / 2, 6, size / 2 - m - edge * 1.2, -90), fill="none", stroke=light(colour, 0.5),
                   stroke_width=size * 0.02, stroke_opacity=0.8)
    S.add(outer, rim, well)
    k = size * 0.66 / 100
    S.add(g(*GLYPHS[glyph](S), transform="translate(%s %s) scale(%s)" % (fmt(size * 0.17), fmt(size * 0.15), fmt(k))))
    if mod:
        S.add(modifier(S, mod, size * 0.76, size * 0.76, size * 0.17))
    save(name, S)


# nameID -> (glyph, corner modifier). A modifier says what kind of number the line raises:
# pct = a chance, up = strength, plus = a count, clock = a duration or cooldown.
UPGRADE_LOOKS = {
    "ATK": ("sword", None), "ATK_RANGE": ("crosshair", None), "ATK_SPEED": ("speed_bullet", None),
    "DOUBLE_SHOT_CHANCE": ("bullets2", "pct"), "DOUBLE_SHOT_PER": ("bullets2", "up"),
    "MULTI_SHOT_CHANCE": ("bullets3", "pct"), "MULTI_SHOT_COUNT": ("bullets3", "plus"),
    "CRIT_CHANCE": ("burst", "pct"), "CRIT_PER": ("burst", "up"),
    "BOUNCE_CHANCE": ("bounce", "pct"), "BOUNCE_PER": ("bounce", "up"), "BOUNCE_COUNT": ("bounce", "plus"),
    "RANGER_BONUS": ("bow", "up"), "STUN_CHANCE": ("stars", "pct"), "STUN_DURATION": ("stars", "clock"),
    "SLOW_CHANCE": ("snowflake", "pct"), "SLOW_PER": ("snowflake", "up"), "KNOCK_BACK_CHANCE": ("knockback", "pct"),
    "DEAD_HIT_CHANCE": ("skull", "pct"), "DEAD_EXPLODE_CHANCE": ("skull_burst", "pct"),
    "DEAD_EXPLODE_DAMAGE": ("skull_burst", "up"),
    "HP": ("heart", None), "REGEN": ("regen", None), "DAMAGE_RESISTANCE": ("shield", None), "DODGE": ("wing", "pct"),
    "DAMAGE_RETURN_CHANCE": ("spiked_shield", "pct"), "DAMAGE_RETURN_PER": ("spiked_shield", "up"),
    "LIFE_LEAK": ("drop", None), "SHIELD": ("bubble", None), "SHIELD_CD": ("bubble", "clock"),
    "COIN_RESERVED_0": ("coins", None), "COIN_RESERVED_1": ("coin", None),
    "KILLS_GOLD_BONUS": ("gold", "skull"), "BOSS_GOLD_BONUS": ("gold", "crown"), "WAVE_GOLD_BONUS": ("gold", "flag"),
    "DISCOUNT": ("tag", None),
    "FIREBALL_COUNT": ("fireball", "plus"), "FIREBALL_DAMAGE": ("fireball", "up"),
    "SAT_STUN_DURATION": ("stun_fireball", "clock"),
    "BOMB_COUNT": ("mine", "plus"), "BOMB_DAMAGE": ("mine", "up"), "BOOM_RANGE": ("rings", None),
    "MISSILE_COUNT": ("missile", "plus"), "MISSILE_DAMAGE": ("missile", "up"), "MISSILE_CD": ("missile", "clock"),
}

RESEARCH_LOOKS = {
    "GAME_SPEED": ("chevrons", None), "START_COIN": ("coin_flag", None), "COIN_BONUS": ("coin_up", None),
    "COIN_PER_WAVE": ("coins", "flag"), "COIN_PER_50_KILL": ("coins", "skull"), "GOLD_BONUS": ("gold", "up"),
    "GOLD_DISCOUNT": ("tag", None),
}

CARD_LOOKS = {
    "ATK": "sword", "HP": "heart", "ATK_SPEED": "speed_bullet", "REGEN": "regen", "COIN_BONUS": "coin_up",
    "GOLD_BONUS": "gold", "SPAWN_SLOW": "hourglass", "CRIT_PER": "burst", "DISCOUNT": "tag",
    "DAMAGE_RETURN": "spiked_shield", "DEAD_HIT": "skull", "MISSILE_DAMAGE": "missile", "BOMB_RANGE": "rings",
    "SPAWN_FAST": "hourglass_fast", "SLOW": "snowflake", "SAT_TRAIL": "trail", "SHIELD_EXPLODE": "shield_blast",
    "STACK_DAMAGE": "stack", "BOMB_SLOW": "mine_slow", "DEAD_EXPLODE": "skull_burst", "SAT_BOSS": "fireball_crown",
    "MISSILE_DOUBLE_SHOT": "missiles2",
}


def look_for(name, table, fallback_tables=()):
    if name in table:
        return table[name]
    for t in fallback_tables:
        if name in t:
            return t[name]
    return None


def load_json(rel):
    with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
        return json.load(f)


def gen_upgrade_icons():
    turret = load_json("Configs/Turret.json")
    for tab in ("ATK", "HP", "COIN", "SATELLITE"):
        for entry in turret.get(tab, []):
            nid = entry["nameID"]
            glyph, mod = UPGRADE_LOOKS.get(nid, ("star", None))
            badge("Sprites/UpgradeIcons/" + nid, 128, TAB_COLOURS[tab], glyph, mod)


def gen_research_icons():
    lab = load_json("JSON/researchLabData.json")
    for group, items in lab["labUpgradesList"].items():
        colour = RESEARCH_COLOURS.get(group, BLUE)
        for item in items:
            look = look_for(item, RESEARCH_LOOKS, (UPGRADE_LOOKS,)) or ("flask", None)
            badge("Sprites/ResearchIcons/" + item, 128, colour, look[0], look[1], shape="hex")


# Daily quests and achievements share one picture per goal id: glyph, corner modifier, colour.
QUEST_LOOKS = {
    "LOGIN": ("home", None, TEAL), "WATCH_ADS": ("tv", None, PURPLE), "FINISH_BATTLE": ("battle", None, BLUE),
    "KILL_MONSTERS": ("skull", None, RED), "KILL_BOSSES": ("skull", "crown", RED),
    "COMPLETE_WAVE": ("flag", None, BLUE), "UNLOCK_WORLD": ("crown", None, ORANGE),
    "UPGRADE_IN_GAME": ("coin_up", None, ORANGE), "UPGRADE_FACTORY": ("factory", "up", GUNMETAL),
    "FINISH_RESEARCH": ("flask", None, GREEN), "LAB_RESEARCH": ("flask", "stars", GREEN),
    "COLLECT_CARDS": ("cards", "plus", VIOLET), "CARD_COLLECT": ("cards", "plus", VIOLET),
    "UPGRADE_CARD": ("cards", "up", VIOLET), "ACTIVATE_EXTRA_GOLD": ("gold", "plus", ORANGE),
}


def gen_quest_icons():
    ids = list(load_json("JSON/dailyQuestsData.json")["dailyQuestsList"])
    ids += [i for i in load_json("JSON/achievementsData.json")["achievementList"] if i not in ids]
    for quest in ids:
        glyph, mod, colour = QUEST_LOOKS.get(quest, ("scroll", None, BLUE))
        badge("Sprites/QuestIcons/" + quest, 128, colour, glyph, mod)


def gen_ui_icons():
    for name, glyph in [("Coin", "coin"), ("Gold", "gold"), ("Gem", "gem"), ("Crystal", "crystal"),
                        ("Revive", "revive"), ("Speed", "chevrons"), ("Settings", "gear"), ("Lock", "lock"),
                        ("Check", "check"), ("Star", "star"), ("Chest", "chest"), ("ChestOpen", "chest_open"),
                        ("Ad", "tv"), ("Close", "close"), ("Info", "info"), ("Trophy", "trophy"), ("Quest", "scroll"),
                        ("Factory", "factory"), ("Home", "home"), ("Store", "store"), ("Research", "flask"),
                        ("Cards", "cards"), ("Achievements", "medal"), ("Gift", "gift"), ("Pause", "pause"),
                        ("Play", "play"), ("Plus", "plus"), ("Sound", "sound"), ("Music", "music"),
                        ("Vibration", "vibration"), ("Battle", "battle"), ("Timer", "clock")]:
        icon("Sprites/UI/Icon_" + name, 64, glyph)
    for name, glyph in [("Coin", "coin"), ("Gold", "gold"), ("Gem", "gem"), ("Crystal", "crystal")]:
        icon("Sprites/Pickups/" + name, 96, glyph, pad=0.08)


# --------------------------------------------------------------------------------------------------
# Interface chrome

def gen_buttons():
    for name, colour in [("Green", GREEN), ("Blue", BLUE), ("Orange", ORANGE), ("Grey", GREY)]:
        w, h = 320, 120
        S = Svg(w, h)
        e = 5
        S.add(rect(e, 14, w - 2 * e, h - 14 - e, 34, fill=dark(colour, 0.45), **ink(e)),   # the lip below
              rect(e, e, w - 2 * e, h - 14 - e, 34, fill=S.two(colour, 0.46), **ink(e)),
              rect(22, 14, w - 44, 26, 13, fill="#FFFFFF", fill_opacity=0.22),
              circle(34, 27, 6, fill="#FFFFFF", fill_opacity=0.5))
        save("Sprites/UI/Button_" + name, S)


def gen_panel():
    w, h = 600, 400
    S = Svg(w, h)
    S.add(rect(6, 6, w - 12, h - 12, 36, fill=S.lin([(0, NAVY[2]), (1, NAVY[1])]), **ink(8)),
          rect(14, 14, w - 28, h - 28, 30, fill="none", stroke=NAVY[4], stroke_width=5),
          rect(30, 22, w - 60, 10, 5, fill="#FFFFFF", fill_opacity=0.08))
    save("Sprites/UI/Panel", S)


def gen_hand():
    # The tutorial's pointing hand. The fingertip is at the top centre of the picture, so placing
    # the picture's top centre on a control points at it.
    # Hand_Down is the same hand pointing down, its fingertip at the bottom centre.
    for name, flip in [("Hand", None), ("Hand_Down", "translate(0 160) scale(1 -1)")]:
        S = Svg(128, 160)
        e = 6
        hand = [rect(26, 118, 76, 36, 12, fill=S.two(CYAN, 0.4), **ink(e)),                    # cuff
                rect(24, 62, 80, 66, 28, fill=S.two(WHITE, 0.18), **ink(e)),                   # palm
                rect(50, 6, 28, 84, 14, fill=S.two(WHITE, 0.18), **ink(e)),                     # index finger
                circle(86, 66, 13, fill=WHITE, **ink(e)),                                       # folded fingers
                circle(98, 80, 12, fill=WHITE, **ink(e)),
                ellipse(26, 88, 12, 22, fill=WHITE, transform="rotate(-28 26 88)", **ink(e)),  # thumb
                rect(58, 14, 8, 24, 4, fill="#FFFFFF", fill_opacity=0.6)]
        S.add(g(*hand, transform=flip) if flip else hand)
        save("Sprites/UI/" + name, S)


def bar(name, w, h, colour, back=False):
    S = Svg(w, h)
    e = max(2, round(h * 0.1))
    r = (h - e) / 2
    if back:
        S.add(rect(e / 2, e / 2, w - e, h - e, r, fill=NAVY[0], **ink(e)),
              rect(e * 1.5, h * 0.55, w - e * 3, h * 0.3, h * 0.15, fill="#FFFFFF", fill_opacity=0.06))
    else:
        S.add(rect(e / 2, e / 2, w - e, h - e, r, fill=S.two(colour, 0.45), **ink(e)),
              rect(h * 0.4, h * 0.22, w - h * 0.8, h * 0.18, h * 0.09, fill="#FFFFFF", fill_opacity=0.45))
    save(name, S)


def gen_bars():
    bar("Sprites/UI/BarBack", 400, 40, None, back=True)
    for name, colour in [("Red", RED), ("Green", GREEN), ("Blue", BLUE), ("Gold", COIN)]:
        bar("Sprites/UI/BarFill_" + name, 400, 40, colour)
    bar("Sprites/Enemies/HPBarBack", 140, 20, None, back=True)
    bar("Sprites/Enemies/HPBarFill", 140, 20, RED)


# --------------------------------------------------------------------------------------------------
# Turret (top-down). The combined picture aims up; the separate gun aims right, the direction the
# game's rotation of 0 degrees means, so rotating it by the shot's angle points it at the target.

def turret_base(S, c=128):
    out = [shadow(c, c + 10, 112, 104, 0.3)]
    for k in range(4):
        a = math.radians(45 + k * 90)
        x, y = c + 88 * math.cos(a), c + 88 * math.sin(a)
        out.append(rect(x - 22, y - 22, 44, 44, 12, fill=S.two(GUNMETAL), **ink(6),
                        transform="rotate(%d %s %s)" % (45 + k * 90, fmt(x), fmt(y))))
    out.append(poly(ngon(c, c, 8, 104, -22.5), fill=S.two(NAVY[3]), **ink(7)))
    out.append(poly(ngon(c, c, 8, 88, -22.5), fill=NAVY[2], stroke=NAVY[4], stroke_width=3))
    out.append(circle(c, c, 74, fill=S.two(STEEL), **ink(6)))
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        out.append(circle(c + 94 * math.cos(a), c + 94 * math.sin(a), 5, fill=CYAN, **ink(2.5)))
    out.append(circle(c, c, 62, fill="none", stroke=dark(STEEL, 0.3), stroke_width=4))
    return out


def turret_gun(S, c=128):
    """The gun aiming right, drawn about the picture's centre."""
    out = []
    for dy in (-19, 19):
        out.append(rect(c + 10, c + dy - 12, 104, 24, 8, fill=S.two(GUNMETAL), **ink(6)))
        out.append(rect(c + 92, c + dy - 15, 26, 30, 7, fill=S.two(NAVY[3]), **ink(5)))
        out.append(rect(c + 24, c + dy - 5, 60, 5, 2.5, fill="#FFFFFF", fill_opacity=0.25))
    out.append(circle(c, c, 56, fill=S.two(TEAL), **ink(7)))
    out.append(path(P("M", c - 40, c - 22, "A", 46, 46, 0, 0, 1, c + 22, c - 40), fill="none", stroke="#FFFFFF",
                    stroke_width=6, stroke_opacity=0.35, stroke_linecap="round"))
    out.append(circle(c, c, 30, fill=dark(TEAL, 0.35), **ink(4)))
    out.append(circle(c, c, 20, fill=S.rad([(0, "#FFFFFF"), (0.35, CYAN), (1, TEAL)]), **ink(3)))
    out.append(rect(c - 44, c - 10, 16, 20, 4, fill=S.two(GUNMETAL), **ink(4)))
    return out


def gen_turret():
    S = Svg(256, 256)
    S.add(turret_base(S))
    S.add(g(*turret_gun(S), transform="rotate(-90 128 128)"))
    save("Sprites/Turret/Turret", S)
    S = Svg(256, 256)
    S.add(turret_base(S))
    save("Sprites/Turret/TurretBase", S)
    S = Svg(256, 256)
    S.add(turret_gun(S))
    save("Sprites/Turret/TurretGun", S)

    S = Svg(256, 256)
    S.add(circle(128, 128, 122, fill=S.rad([(0, CYAN, 0.05), (0.7, CYAN, 0.18), (0.92, light(CYAN, 0.3), 0.45),
                                             (1, light(CYAN, 0.6), 0.8)])),
          circle(128, 128, 121, fill="none", stroke=light(CYAN, 0.5), stroke_width=5, stroke_opacity=0.9),
          path(arc_d(128, 128, 100, 195, 250), fill="none", stroke="#FFFFFF", stroke_width=10, stroke_opacity=0.6,
               stroke_linecap="round"),
          circle(190, 62, 7, fill="#FFFFFF", fill_opacity=0.7))
    for k in range(6):
        a = math.radians(k * 60)
        x, y = 128 + 70 * math.cos(a), 128 + 70 * math.sin(a)
        S.add(poly(ngon(x, y, 6, 26, 0), fill="none", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.18))
    save("Sprites/Turret/Shield", S)

    # The firing circle: short arcs with an ink rim, so it reads on snow as well as on lava.
    for name in ("AttackRange", "RangeCircle"):
        S = Svg(512, 512)
        S.add(circle(256, 256, 248, fill="#FFFFFF", fill_opacity=0.05))
        n = 48
        for k in range(n):
            a0 = k * 360 / n
            d = arc_d(256, 256, 248, a0, a0 + 360 / n * 0.55)
            S.add(path(d, fill="none", stroke=INK, stroke_width=10, stroke_opacity=0.45, stroke_linecap="round"),
                  path(d, fill="none", stroke="#EAF6FF", stroke_width=5, stroke_opacity=0.9, stroke_linecap="round"))
        save("Sprites/Turret/" + name, S)


# --------------------------------------------------------------------------------------------------
# Shots and weapons. Everything that flies points right.

def gen_projectiles():
    for name in ("TurretProjectile", "TurretBullet"):
        S = Svg(110, 60)
        S.add(ellipse(55, 30, 52, 27, fill=S.rad([(0, CYAN, 0.55), (1, CYAN, 0)])),
              path(P("M", 8, 30, "C", 30, 18, 60, 16, 82, 18, "C", 98, 20, 104, 26, 104, 30, "C", 104, 34, 98, 40, 82, 42,
                     "C", 60, 44, 30, 42, 8, 30, "Z"), fill=S.lin([(0, light(CYAN, 0.5)), (1, TEAL)]), **ink(4)),
              path(P("M", 34, 30, "C", 50, 25, 70, 24, 86, 26, "C", 94, 27, 96, 29, 96, 30, "C", 96, 31, 94, 33, 86, 34,
                     "C", 70, 36, 50, 35, 34, 30, "Z"), fill="#FFFFFF"))
        save("Sprites/Projectiles/" + name, S)
    for name in ("EnemyProjectile", "EnemyBullet"):
        S = Svg(64, 64)
        S.add(circle(32, 32, 31, fill=S.rad([(0, ORANGE, 0.6), (1, RED, 0)])),
              circle(32, 32, 18, fill=S.rad([(0, "#FFF0C0"), (0.4, ORANGE), (1, RED)], 0.4, 0.4, 0.6), **ink(3.5)),
              circle(26, 26, 4.5, fill="#FFFFFF", fill_opacity=0.8))
        save("Sprites/Projectiles/" + name, S)


def gen_weapons():
    S = Svg(128, 128)
    tail = P("M", 64, 40, "C", 40, 36, 18, 44, 4, 64, "C", 18, 84, 40, 92, 64, 88, "Z")
    inner = P("M", 64, 50, "C", 48, 48, 34, 54, 24, 64, "C", 34, 74, 48, 80, 64, 78, "Z")
    S.add(circle(76, 64, 50, fill=S.rad([(0, ORANGE, 0.5), (1, ORANGE, 0)])),
          path(tail, fill=S.two(RED), **ink(5)), path(inner, fill="#FFC640"),
          circle(78, 64, 30, fill=S.rad([(0, "#FFF8D0"), (0.45, "#FFD23F"), (1, ORANGE)], 0.58, 0.42, 0.6), **ink(5)),
          gloss(84, 52, 9, 5, 20, 0.6))
    save("Sprites/Weapons/Fireball", S)

    S = Svg(96, 96)
    S.add(shadow(48, 54, 40, 34, 0.3), g(*gl_mine(S), transform="translate(2 2) scale(0.92)"))
    save("Sprites/Weapons/Mine", S)

    # The mine's blinking light, drawn over its centre.
    S = Svg(32, 32)
    S.add(circle(16, 16, 15, fill=S.rad([(0, "#FF6A5A", 0.9), (1, "#FF3A2A", 0)])),
          circle(16, 16, 6, fill=S.rad([(0, "#FFFFFF"), (0.5, "#FFB0A0"), (1, "#FF4A3A")]), **ink(1.5)))
    save("Sprites/Weapons/MineLight", S)

    S = Svg(128, 64)
    S.add(path(P("M", 2, 32, "C", 10, 22, 18, 22, 26, 26, "L", 26, 38, "C", 18, 42, 10, 42, 2, 32, "Z"),
               fill=S.lin([(0, "#FFE27A"), (1, ORANGE)], 0, 0, 1, 0)),
          poly([(36, 24), (22, 6), (46, 6), (58, 24)], fill=S.two(GUNMETAL), **ink(4)),
          poly([(36, 40), (22, 58), (46, 58), (58, 40)], fill=S.two(GUNMETAL), **ink(4)),
          path(P("M", 26, 22, "L", 92, 22, "C", 108, 22, 120, 28, 124, 32, "C", 120, 36, 108, 42, 92, 42, "L", 26, 42, "Z"),
               fill=S.two("#E7ECF5"), **ink(4)),
          path(P("M", 92, 22, "C", 108, 22, 120, 28, 124, 32, "C", 120, 36, 108, 42, 92, 42, "Z"), fill=S.two(RED),
               **ink(4)),
          rect(58, 22, 10, 20, fill=S.two(RED)))
    save("Sprites/Weapons/Missile", S)


# --------------------------------------------------------------------------------------------------
# Effects

def gen_effects():
    S = Svg(256, 256)
    rng = random.Random(3)
    for x, y, r in [(70, 80, 34), (186, 76, 30), (196, 182, 32), (62, 184, 30)]:
        S.add(circle(x, y, r, fill=S.two("#8C8FA6"), fill_opacity=0.85, **ink(5)))
    S.add(poly(star_pts(128, 128, 12, 118, 70, -90), fill=S.two(RED), **ink(7)),
          poly(star_pts(128, 128, 12, 92, 54, -75), fill=S.two(ORANGE)),
          poly(star_pts(128, 128, 10, 62, 38, -90), fill="#FFD84A"),
          circle(128, 128, 30, fill="#FFF8DC"))
    save("Sprites/Effects/Explosion", S)

    S = Svg(128, 128)
    S.add(path(blob(64, 66, 40, 16, 0.3, rng), fill=S.two("#C2262E", top="#E0454A"), **ink(4)))
    for x, y, r in [(16, 28, 8), (108, 32, 7), (112, 100, 9), (18, 104, 6), (64, 14, 5)]:
        S.add(circle(x, y, r, fill="#C2262E", **ink(3)))
    S.add(gloss(50, 50, 10, 6, -30, 0.35))
    save("Sprites/Effects/Blood", S)

    S = Svg(128, 128)
    for x, y, r in [(40, 76, 28), (86, 78, 26), (64, 50, 32), (64, 88, 24)]:
        S.add(circle(x, y, r, fill=S.two("#B8BDD0"), fill_opacity=0.9, **ink(4)))
    S.add(circle(54, 42, 10, fill="#FFFFFF", fill_opacity=0.4))
    save("Sprites/Effects/Smoke", S)

    S = Svg(64, 64)
    S.add(poly(star_pts(32, 32, 4, 30, 8, -90), fill="#FFE27A", **ink(3)),
          poly(star_pts(32, 32, 4, 16, 5, -45), fill="#FFFFFF"))
    save("Sprites/Effects/Spark", S)

    S = Svg(128, 128)
    S.add(path(blob(64, 70, 48, 10, 0.18, random.Random(5), 0.8), fill="#6BD84A", fill_opacity=0.55,
               stroke=dark("#6BD84A", 0.3), stroke_width=4, stroke_opacity=0.8))
    for x, y, r in [(44, 64, 12), (78, 54, 9), (70, 86, 10), (94, 76, 6), (34, 88, 6)]:
        S.add(circle(x, y, r, fill=S.two("#9BEF6A"), **ink(3.5)), circle(x - r * 0.35, y - r * 0.35, r * 0.3,
                                                                         fill="#FFFFFF", fill_opacity=0.7))
    save("Sprites/Effects/Poison", S)

    S = Svg(256, 256)
    S.add(circle(128, 128, 124, fill=S.rad([(0, "#DDF4FF", 0.1), (0.8, "#BFE8FF", 0.3), (1, "#FFFFFF", 0.6)])),
          circle(128, 128, 122, fill="none", stroke="#FFFFFF", stroke_width=4, stroke_opacity=0.8))
    for k in range(9):
        a = math.radians(k * 40 + 10)
        r = 54 + (k % 3) * 24
        x, y = 128 + r * math.cos(a), 128 + r * math.sin(a)
        S.add(poly(star_pts(x, y, 6, 9, 3.5, k * 7), fill="#FFFFFF", fill_opacity=0.85))
    save("Sprites/Effects/SlowArea", S)

    # The slowing card's disc: white, because the game tints it with each world's own colour.
    S = Svg(256, 256)
    S.add(circle(128, 128, 124, fill=S.rad([(0, "#FFFFFF", 0.55), (0.8, "#FFFFFF", 0.8), (1, "#FFFFFF", 1)])),
          circle(128, 128, 120, fill="none", stroke="#FFFFFF", stroke_width=6),
          circle(128, 128, 104, fill="none", stroke="#C9D3E0", stroke_width=3, stroke_opacity=0.8))
    for k in range(9):
        a = math.radians(k * 40 + 30)
        r = 40 + (k % 3) * 24
        x, y = 128 + r * math.cos(a), 128 + r * math.sin(a)
        S.add(poly(star_pts(x, y, 6, 9, 3.5, k * 7), fill="#C9D3E0"))
    save("Sprites/Effects/SlowRange", S)

    S = Svg(128, 128)
    S.add(ellipse(64, 70, 50, 18, fill="none", stroke="#FFE27A", stroke_width=4, stroke_opacity=0.7))
    for k, (x, y, r) in enumerate([(20, 68, 14), (64, 86, 17), (108, 68, 14), (46, 52, 11), (84, 52, 11)]):
        S.add(gl_star(S, COIN, x, y, r))
    save("Sprites/Effects/Stun", S)

    S = Svg(256, 256)
    S.add(circle(128, 128, 124, fill=S.rad([(0, CYAN, 0), (0.72, CYAN, 0), (0.86, light(CYAN, 0.4), 0.7),
                                             (1, CYAN, 0)])),
          circle(128, 128, 108, fill="none", stroke="#FFFFFF", stroke_width=6, stroke_opacity=0.8))
    for k in range(12):
        a = k * 30
        x0, y0 = 128 + 70 * math.cos(math.radians(a)), 128 + 70 * math.sin(math.radians(a))
        x1, y1 = 128 + 100 * math.cos(math.radians(a)), 128 + 100 * math.sin(math.radians(a))
        S.add(line(x0, y0, x1, y1, stroke=light(CYAN, 0.5), stroke_width=7, stroke_linecap="round", stroke_opacity=0.85))
    save("Sprites/Effects/ShieldBlast", S)


# --------------------------------------------------------------------------------------------------
# Enemies: front-facing creatures on a 128 box (bosses on 256, drawn on the same 128 grid scaled
# twice). The kind gives the silhouette and base colour, the world a tint and a head piece, so the
# nine kinds of one battlefield never look alike and each world's crowd looks its own.

KIND_COLOURS = {"Crawler": RED, "Runner": ORANGE, "Spitter": PURPLE, "Brute": PINK, "Sniper": VIOLET,
                "Shieldbearer": RUST, "Warlord": "#D8383A", "HiveQueen": "#A24FD6", "Colossus": STONE}

WORLD_STYLE = {
    # world: (hue shift, tint colour, tint amount, accent)
    1: (0, None, 0, "#7BD54A"),
    2: (8, "#E8C27A", 0.12, "#F6EEDC"),
    3: (-12, "#DDE9FF", 0.18, "#BFEFFF"),
    4: (-22, "#3B4FA0", 0.15, "#FF8A7A"),
    5: (0, "#2A1E24", 0.38, "#FFB347"),
    6: (20, "#3A1E6E", 0.3, "#FF4FD8"),
}


class Look:
    def __init__(self, kind, world):
        shift, tint, amount, accent = WORLD_STYLE.get(world, WORLD_STYLE[1])
        base = hue(KIND_COLOURS[kind], shift)
        if tint:
            base = mix(base, tint, amount)
        self.body = base
        self.belly = light(base, 0.45)
        self.deep = dark(base, 0.3)
        self.accent = accent
        self.world = world
        glow = {5: "#FFD23F", 6: "#FF6FE0"}.get(world)
        self.eye = glow          # None: white eyes with a pupil
        self.e = 4.5             # outline width on the 128 grid


def eye(L, x, y, r, brow=0, look=(0, 1)):
    out = []
    if L.eye:
        out.append(circle(x, y, r, fill=L.eye, **ink(L.e * 0.7)))
        out.append(circle(x, y, r * 0.45, fill="#FFFFFF"))
    else:
        out.append(circle(x, y, r, fill="#FFFFFF", **ink(L.e * 0.7)))
        out.append(circle(x + look[0] * r * 0.25, y + look[1] * r * 0.25, r * 0.52, fill=INK))
        out.append(circle(x + look[0] * r * 0.25 - r * 0.2, y + look[1] * r * 0.25 - r * 0.22, r * 0.18, fill="#FFFFFF"))
    if brow:
        out.append(line(x - r * 1.1, y - r * 1.1 - brow * r * 0.3, x + r * 1.0, y - r * 1.1 + brow * r * 0.3,
                        **ink(L.e * 0.9)))
    return out


def limb(L, pts, colour, w):
    d = smooth(pts, closed=False) if len(pts) > 2 else P("M", *pts[0], "L", *pts[1])
    return [path(d, fill="none", **ink(w + 2 * L.e * 0.8)), path(d, fill="none", **ink(w, colour))]


def head_piece(S, L, x, y, w):
    """The world's mark on top of a head: sprout, desert wrap, ice, fin, flame, void crystal."""
    e = L.e
    a = L.accent
    if L.world == 1:
        return [path(P("M", x, y + 2, "C", x - 2, y - 8, x - 14, y - 14, x - 20, y - 10, "C", x - 16, y - 2, x - 8, y + 2,
                       x, y + 2, "Z"), fill=S.two(a), **ink(e * 0.8)),
                path(P("M", x, y + 2, "C", x + 2, y - 10, x + 12, y - 18, x + 20, y - 16, "C", x + 18, y - 6, x + 10, y,
                       x, y + 2, "Z"), fill=S.two(a), **ink(e * 0.8)),
                line(x, y + 4, x, y - 4, **ink(e * 0.8))]
    if L.world == 2:
        return [path(P("M", x - w * 0.55, y + 6, "C", x - w * 0.4, y - 4, x + w * 0.4, y - 4, x + w * 0.55, y + 6,
                       "L", x + w * 0.5, y + 12, "C", x + w * 0.2, y + 6, x - w * 0.2, y + 6, x - w * 0.5, y + 12, "Z"),
                     fill=S.two(a), **ink(e * 0.8)),
                path(P("M", x - w * 0.5, y + 6.5, "C", x - w * 0.2, y + 1, x + w * 0.2, y + 1, x + w * 0.5, y + 6.5),
                     fill="none", stroke=RED, stroke_width=2.5),
                path(P("M", x + w * 0.5, y + 8, "L", x + w * 0.5 + 12, y + 4, "L", x + w * 0.5 + 8, y + 14, "Z"),
                     fill=S.two(dark(a, 0.1)), **ink(e * 0.7))]
    if L.world == 3:
        return [poly([(x - 14, y + 4), (x - 12, y - 10), (x - 6, y + 2)], fill=S.side(a), **ink(e * 0.7)),
                poly([(x - 5, y + 4), (x + 1, y - 18), (x + 7, y + 4)], fill=S.side(a), **ink(e * 0.7)),
                poly([(x + 8, y + 4), (x + 14, y - 8), (x + 16, y + 4)], fill=S.side(a), **ink(e * 0.7))]
    if L.world == 4:
        fin = P("M", x - 12, y + 6, "C", x - 8, y - 10, x + 4, y - 20, x + 16, y - 20, "C", x + 10, y - 10, x + 12, y,
                x + 14, y + 6, "Z")
        return [path(fin, fill=S.two(a), **ink(e * 0.8)),
                line(x - 4, y + 4, x + 2, y - 8, stroke=dark(a, 0.3), stroke_width=2.5),
                line(x + 6, y + 4, x + 10, y - 12, stroke=dark(a, 0.3), stroke_width=2.5)]
    if L.world == 5:
        flame = P("M", x - 12, y + 6, "C", x - 18, y - 6, x - 8, y - 10, x - 6, y - 20, "C", x - 2, y - 12, x + 2, y - 14,
                  x + 4, y - 26, "C", x + 12, y - 16, x + 18, y - 6, x + 12, y + 6, "Z")
        return [path(flame, fill=S.lin([(0, "#FFE27A"), (1, "#F5602A")]), **ink(e * 0.8)),
                path(P("M", x - 4, y + 4, "C", x - 6, y - 2, x, y - 6, x + 2, y - 12, "C", x + 6, y - 4, x + 6, y, x + 4, y + 4,
                       "Z"), fill="#FFF4C0")]
    if L.world == 6:
        return [poly([(x - 7, y + 2), (x, y - 22), (x + 7, y + 2), (x, y + 8)], fill=S.side(a), **ink(e * 0.8)),
                circle(x - 13, y - 10, 3.5, fill=a, **ink(e * 0.5)), circle(x + 13, y - 12, 3, fill=a, **ink(e * 0.5))]
    return []


def body_spots(S, L, spots):
    """World texture on a body: moss, cracks of glowing lava, frost, barnacles, void specks."""
    out = []
    for (x, y, r) in spots:
        if L.world == 1:
            out.append(circle(x, y, r, fill=L.accent, fill_opacity=0.85))
        elif L.world == 3:
            out.append(circle(x, y, r * 0.8, fill="#FFFFFF", fill_opacity=0.75))
        elif L.world == 4:
            out.append(circle(x, y, r * 0.7, fill="#F2E8D5", **ink(1.8)))
        elif L.world == 5:
            out.append(path(P("M", x - r, y - r * 0.6, "L", x, y + r * 0.2, "L", x + r * 0.5, y - r * 0.4, "L", x + r,
                              y + r * 0.6), fill="none", stroke="#FFB347", stroke_width=2.6, stroke_linecap="round",
                            stroke_linejoin="round"))
        elif L.world == 6:
            out.append(poly(star_pts(x, y, 4, r, r * 0.35), fill=L.accent, fill_opacity=0.9))
        else:
            out.append(circle(x, y, r * 0.8, fill=L.deep, fill_opacity=0.5))
    return out


def crawler(S, L, pose):
    e = L.e
    out = [shadow(64, 110, 44, 9)]
    lift = {0: (0, 0), 1: (-7, 5), 2: (4, 4)}[pose]
    for side in (-1, 1):
        for i, (y0, y1, reach) in enumerate([(60, 48, 50), (72, 76, 54), (84, 104, 46)]):
            up = lift[0] if (i + (side > 0)) % 2 == 0 else lift[1]
            out += limb(L, [(64 + side * 24, y0 + 6), (64 + side * (reach - 10), y0 - 4 + up * 0.5),
                            (64 + side * reach, y1 + up)], L.deep, 5)
    lunge = 5 if pose == 2 else 0
    out.append(ellipse(64, 62 - lunge * 0.4, 37, 32, fill=S.two(L.body), **ink(e)))
    out.append(path(P("M", 64, 31 - lunge * 0.4, "L", 64, 86), fill="none", **ink(e * 0.8)))
    out += body_spots(S, L, [(46, 52, 6), (82, 54, 5), (50, 72, 4), (78, 72, 6)])
    out.append(gloss(44, 44, 9, 5, -35, 0.4))
    hy = 90 + lunge
    open_ = 10 if pose == 2 else 0
    for side in (-1, 1):
        out.append(path(P("M", 64 + side * 8, hy + 8, "C", 64 + side * (16 + open_), hy + 14, 64 + side * (14 + open_),
                          hy + 24, 64 + side * (4 + open_ * 0.3), hy + 24 - open_ * 0.2, "C", 64 + side * (10 + open_ * 0.5),
                          hy + 18, 64 + side * 8, hy + 14, 64 + side * 4, hy + 12, "Z"),
                        fill=S.two(BONE), **ink(e * 0.7)))
    out.append(ellipse(64, hy, 22, 15, fill=S.two(L.deep), **ink(e)))
    out += eye(L, 55, hy - 2, 6.5, 1, (0.2, 1)) + eye(L, 73, hy - 2, 6.5, -1, (-0.2, 1))
    out += head_piece(S, L, 64, 33, 30)
    return out


def runner(S, L, pose):
    e = L.e
    out = [shadow(64, 112, 30, 7)]
    feet = {0: [(50, 108), (78, 108)], 1: [(44, 100), (82, 110)], 2: [(46, 108), (82, 106)]}[pose]
    for (x0, fx), (px, py) in zip([(56, -1), (72, 1)], feet):
        out += limb(L, [(x0, 86), (x0 + fx * 4, 98), (px, py - 2)], L.deep, 6)
        out.append(ellipse(px + fx * 3, py + 1, 8, 4.5, fill=L.deep, **ink(e * 0.8)))
    if pose == 2:
        arms = [[(44, 72), (34, 60), (28, 44)], [(84, 72), (94, 60), (100, 44)]]
    elif pose == 1:
        arms = [[(44, 74), (34, 80), (30, 70)], [(84, 74), (94, 82), (100, 92)]]
    else:
        arms = [[(44, 74), (34, 82), (30, 92)], [(84, 74), (94, 82), (98, 92)]]
    for arm in arms:
        out += limb(L, arm, L.deep, 6)
        hx, hy = arm[-1]
        out.append(poly(star_pts(hx, hy, 3, 7, 3, -90 if pose == 2 else 90), fill=BONE, **ink(e * 0.6)))
    for side in (-1, 1):
        out.append(poly([(64 + side * 18, 52), (64 + side * 42, 26), (64 + side * 24, 64)], fill=S.two(L.body),
                        **ink(e)))
        out.append(poly([(64 + side * 22, 52), (64 + side * 36, 34), (64 + side * 25, 58)], fill=L.belly))
    out.append(ellipse(64, 68, 25, 26, fill=S.two(L.body), **ink(e)))
    out.append(ellipse(64, 80, 14, 11, fill=L.belly, fill_opacity=0.8))
    out += body_spots(S, L, [(48, 58, 4), (80, 60, 3.5)])
    out += eye(L, 55, 62, 8.5, 1, (0.1, 0.6)) + eye(L, 73, 62, 8.5, -1, (-0.1, 0.6))
    if pose == 2:
        out.append(ellipse(64, 80, 9, 7, fill=INK))
        out.append(poly([(57, 76), (60, 80), (63, 76)], fill="#FFFFFF"))
        out.append(poly([(65, 76), (68, 80), (71, 76)], fill="#FFFFFF"))
    else:
        out.append(path(P("M", 54, 77, "Q", 64, 85, 74, 77), fill="none", **ink(e * 0.8)))
        out.append(poly([(58, 78), (60, 83), (62, 79.5)], fill="#FFFFFF", **ink(1.5)))
        out.append(poly([(66, 79.5), (68, 83), (70, 78)], fill="#FFFFFF", **ink(1.5)))
    out += head_piece(S, L, 64, 44, 24)
    return out


def spitter(S, L, pose):
    e = L.e
    out = [shadow(64, 108, 48, 8)]
    body = []
    body.append(path(P("M", 16, 104, "C", 12, 70, 34, 44, 64, 44, "C", 94, 44, 116, 70, 112, 104, "Z"),
                     fill=S.two(L.body, 0.55), **ink(e)))
    body.append(circle(92, 58, 15, fill=S.rad([(0, "#F4FFB0"), (0.6, "#9BE34A"), (1, "#4E9E2A")], 0.4, 0.4, 0.6),
                       **ink(e * 0.8)))
    body.append(circle(88, 54, 4, fill="#FFFFFF", fill_opacity=0.8))
    body += body_spots(S, L, [(34, 82, 5), (100, 90, 4), (44, 62, 4)])
    body.append(path(P("M", 18, 100, "Q", 64, 108, 110, 100), fill="none", stroke=L.deep, stroke_width=3))
    for side, (bx, tx, ty) in ((-1, (52, 42, 22)), (1, (70, 76, 20))):
        body += limb(L, [(bx, 52), ((bx + tx) / 2 + side * 2, 36), (tx, ty + 8)], L.body, 5)
    body += eye(L, 42, 26, 8, 0, (0.3, 0.8)) + eye(L, 76, 24, 8, 0, (-0.3, 0.8))
    mouth = (15, 12) if pose != 2 else (19, 16)
    body.append(ellipse(56, 84, mouth[0], mouth[1], fill=S.two(L.deep), **ink(e)))
    body.append(ellipse(56, 86, mouth[0] * 0.55, mouth[1] * 0.55, fill=INK))
    if pose == 2:
        body.append(circle(56, 86, 8, fill=S.rad([(0, "#F4FFB0"), (1, "#7CCB3A")]), **ink(e * 0.6)))
        for x, y in [(40, 108), (74, 112), (56, 118)]:
            body.append(circle(x, y, 3.5, fill="#9BE34A", **ink(1.5)))
    if pose == 1:
        out.append(g(*body, transform="translate(64 106) scale(1.07 0.93) translate(-64 -106)"))
    else:
        out += body
    out.append(g(*head_piece(S, L, 60, 48, 30), transform="translate(-18 4)" if L.world != 2 else None))
    return out


def brute(S, L, pose):
    e = L.e
    out = [shadow(64, 110, 46, 9)]
    step = {0: (0, 0), 1: (-5, 3), 2: (0, 0)}[pose]
    out.append(rect(40, 90 + step[0], 18, 18, 6, fill=S.two(L.deep), **ink(e)))
    out.append(rect(70, 90 + step[1], 18, 18, 6, fill=S.two(L.deep), **ink(e)))
    if pose == 2:
        fists = [(38, 22), (90, 22)]
        arms = [[(34, 58), (26, 40), (36, 26)], [(94, 58), (102, 40), (92, 26)]]
    elif pose == 1:
        fists = [(20, 74), (108, 90)]
        arms = [[(34, 58), (22, 62), (20, 72)], [(94, 58), (106, 72), (108, 86)]]
    else:
        fists = [(20, 86), (108, 86)]
        arms = [[(34, 58), (22, 68), (20, 82)], [(94, 58), (106, 68), (108, 82)]]
    for arm in arms:
        out += limb(L, arm, L.body, 13)
    out.append(path(P("M", 24, 56, "C", 34, 36, 94, 36, 104, 56, "L", 98, 96, "C", 84, 104, 44, 104, 30, 96, "Z"),
                    fill=S.two(L.body), **ink(e)))
    out.append(ellipse(64, 80, 22, 16, fill=L.belly, fill_opacity=0.75))
    out += body_spots(S, L, [(36, 66, 5), (92, 64, 5), (84, 88, 4)])
    out += eye(L, 56, 54, 5, 1.4, (0.2, 0.5)) + eye(L, 72, 54, 5, -1.4, (-0.2, 0.5))
    out.append(path(P("M", 52, 66, "Q", 64, 72, 76, 66), fill="none", **ink(e * 0.8)))
    out.append(poly([(52, 66), (55, 56), (58, 67)], fill=BONE, **ink(e * 0.5)))
    out.append(poly([(70, 67), (73, 56), (76, 66)], fill=BONE, **ink(e * 0.5)))
    for fx, fy in fists:
        out.append(circle(fx, fy, 15, fill=S.two(L.deep), **ink(e)))
        out.append(path(P("M", fx - 8, fy - 4, "L", fx + 8, fy - 4), fill="none", stroke=dark(L.deep, 0.3),
                        stroke_width=2.5, stroke_linecap="round"))
    out += head_piece(S, L, 64, 40, 30)
    return out


def sniper(S, L, pose):
    e = L.e
    out = [shadow(62, 110, 36, 8)]
    feet = {0: [(52, 106), (74, 106)], 1: [(48, 104), (78, 108)], 2: [(52, 106), (74, 106)]}[pose]
    for fx, fy in feet:
        out.append(ellipse(fx, fy, 9, 5, fill=L.deep, **ink(e * 0.8)))
    hem = [(28, 102), (38, 96), (48, 104), (58, 96), (68, 104), (78, 96), (88, 104), (98, 100)]
    if pose == 1:
        hem = [(x + (3 if i % 2 else -2), y) for i, (x, y) in enumerate(hem)]
    d = P("M", 64, 26, "C", 86, 26, 96, 56, 98, 100) + " " + " ".join("L %s %s" % (fmt(x), fmt(y)) for x, y in reversed(hem)) + \
        " " + P("C", 32, 56, 42, 26, 64, 26, "Z")
    out.append(path(d, fill=S.two(L.body, 0.42), **ink(e)))
    out.append(path(P("M", 64, 30, "C", 56, 44, 54, 60, 58, 76), fill="none", stroke=L.belly, stroke_width=3,
                    stroke_opacity=0.6, stroke_linecap="round"))
    out += body_spots(S, L, [(84, 84, 5), (42, 86, 4)])
    out.append(ellipse(64, 52, 17, 15, fill=INK))
    glow = L.eye or "#FFD23F"
    out.append(circle(64, 52, 8, fill=glow, **ink(2)))
    out.append(ellipse(64, 52, 2.4, 6, fill=INK))
    recoil = -5 if pose == 2 else 0
    gun = [rect(0, -6, 92, 12, 5, fill=S.two(GUNMETAL), **ink(e * 0.9)),
           rect(18, -13, 24, 8, 3, fill=S.two(NAVY[3]), **ink(e * 0.7)),
           rect(84, -8, 12, 16, 3, fill=S.two(NAVY[3]), **ink(e * 0.8))]
    if pose == 2:
        gun.append(poly(star_pts(104, 0, 6, 16, 7, 0), fill="#FFE27A", **ink(e * 0.6)))
        gun.append(circle(104, 0, 5, fill="#FFFFFF"))
    out.append(g(*gun, transform="translate(%s %s) rotate(-34)" % (fmt(24 + recoil), fmt(98 - recoil * 0.6))))
    out.append(circle(44, 84, 7, fill=S.two(L.deep), **ink(e * 0.8)))
    out.append(circle(70, 68, 7, fill=S.two(L.deep), **ink(e * 0.8)))
    out += head_piece(S, L, 64, 28, 22)
    return out


def shieldbearer(S, L, pose):
    e = L.e
    out = [shadow(64, 112, 42, 8)]
    feet = {0: [(50, 108), (78, 108)], 1: [(46, 104), (80, 110)], 2: [(50, 110), (78, 110)]}[pose]
    for fx, fy in feet:
        out.append(ellipse(fx, fy, 10, 6, fill=S.two(L.deep), **ink(e * 0.8)))
    # spear behind, on the right
    spear_rot = 28 if pose == 2 else 0
    spear = [line(0, -56, 0, 40, **ink(6 + 2 * e * 0.8)), line(0, -56, 0, 40, **ink(6, BROWN)),
             poly([(-8, -52), (0, -74), (8, -52), (0, -46)], fill=S.side("#DDE3F0"), **ink(e * 0.8))]
    out.append(g(*spear, transform="translate(104 64) rotate(%d)" % spear_rot))
    out.append(rect(32, 38, 64, 62, 22, fill=S.two(L.body), **ink(e)))
    out.append(path(P("M", 40, 40, "C", 40, 14, 88, 14, 88, 40, "Z"), fill=S.two(GUNMETAL), **ink(e)))
    out.append(rect(44, 34, 40, 12, 5, fill=INK))
    glow = L.eye or "#FFD23F"
    out.append(circle(56, 40, 3.5, fill=glow))
    out.append(circle(72, 40, 3.5, fill=glow))
    out.append(poly([(60, 18), (64, 6), (68, 18)], fill=S.two(L.accent if L.world != 1 else RED), **ink(e * 0.7)))
    sh = P("M", 28, 54, "C", 44, 48, 84, 48, 100, 54, "L", 98, 86, "C", 94, 102, 78, 112, 64, 118,
           "C", 50, 112, 34, 102, 30, 86, "Z")
    shield = [path(sh, fill=S.two("#B9C3D8"), **ink(e)),
              path(sh, fill="none", stroke=L.body, stroke_width=5,
                   transform="translate(64 82) scale(0.8) translate(-64 -82)"),
              poly(star_pts(64, 80, 4, 14, 6), fill=S.two(L.body), **ink(e * 0.6))]
    for x, y in [(36, 60), (92, 60), (38, 88), (90, 88), (64, 108)]:
        shield.append(circle(x, y, 2.6, fill=GUNMETAL))
    shield += body_spots(S, L, [(48, 96, 4), (80, 64, 3.5)])
    if pose == 2:
        out.append(g(*shield, transform="translate(64 84) scale(1.1) translate(-64 -80)"))
    else:
        out += shield
    out += head_piece(S, L, 64, 20, 30) if L.world not in (1,) else head_piece(S, L, 50, 26, 24)
    return out


def warlord(S, L, pose):
    e = L.e
    out = [shadow(64, 112, 48, 9)]
    out.append(path(P("M", 36, 40, "L", 92, 40, "L", 110, 104, "C", 90, 110, 38, 110, 18, 104, "Z"),
                    fill=S.two(dark(L.body, 0.45)), **ink(e)))
    step = {0: (0, 0), 1: (-5, 3), 2: (0, 0)}[pose]
    for x, dy in ((44, step[0]), (72, step[1])):
        out.append(rect(x, 88 + dy, 14, 20, 5, fill=S.two(GUNMETAL), **ink(e)))
    axe_rot = 10 if pose == 1 else 0
    axe = [line(0, -52, 0, 36, **ink(6 + 2 * e)), line(0, -52, 0, 36, **ink(6, BROWN)),
           path(P("M", 2, -50, "C", 26, -54, 30, -30, 26, -18, "C", 18, -26, 10, -28, 2, -26, "Z"),
                fill=S.side("#DDE3F0"), **ink(e)),
           path(P("M", -2, -50, "C", -22, -52, -26, -34, -22, -24, "C", -16, -30, -8, -30, -2, -28, "Z"),
                fill=S.side("#DDE3F0"), **ink(e))]
    axe_g = g(*axe, transform="translate(98 58) rotate(-38)" if pose == 2 else "translate(102 76) rotate(%d)" % axe_rot)
    if pose != 2:
        out.append(axe_g)
    out.append(path(P("M", 32, 50, "C", 40, 40, 88, 40, 96, 50, "L", 90, 92, "C", 76, 98, 52, 98, 38, 92, "Z"),
                    fill=S.two(L.body), **ink(e)))
    out.append(rect(36, 80, 56, 10, 4, fill=S.two(COIN), **ink(e * 0.8)))
    out.append(rect(58, 79, 12, 12, 3, fill=S.two(L.accent), **ink(e * 0.7)))
    for sx in (-1, 1):
        out.append(ellipse(64 + sx * 30, 52, 15, 11, fill=S.two(GUNMETAL), **ink(e)))
        out.append(poly([(64 + sx * 36, 44), (64 + sx * 44, 34), (64 + sx * 42, 50)], fill=BONE, **ink(e * 0.6)))
    out += body_spots(S, L, [(48, 68, 4), (80, 70, 4)])
    arm = (88, 66) if pose != 2 else (92, 50)
    out.append(circle(102 if pose != 2 else 96, arm[1] + 8, 8, fill=S.two(L.deep), **ink(e * 0.8)))
    for sx in (-1, 1):
        out.append(path(P("M", 64 + sx * 14, 34, "C", 64 + sx * 30, 30, 64 + sx * 36, 16, 64 + sx * 30, 4,
                          "C", 64 + sx * 26, 14, 64 + sx * 20, 22, 64 + sx * 10, 26, "Z"), fill=S.two(BONE), **ink(e)))
    out.append(path(P("M", 46, 30, "C", 46, 14, 82, 14, 82, 30, "L", 80, 44, "C", 72, 52, 56, 52, 48, 44, "Z"),
                    fill=S.two(L.body), **ink(e)))
    out += eye(L, 57, 34, 4.5, 1.5, (0, 0.5)) + eye(L, 71, 34, 4.5, -1.5, (0, 0.5))
    out.append(path(P("M", 56, 44, "L", 72, 44), fill="none", **ink(e * 0.7)) if pose != 2 else
               ellipse(64, 45, 6, 4, fill=INK))
    crown = [(48, 20), (48, 6), (55, 13), (64, 2), (73, 13), (80, 6), (80, 20)]
    out.append(poly(crown, fill=S.two(COIN), **ink(e * 0.8)))
    out.append(circle(64, 14, 3, fill=GEM))
    if pose == 2:
        out.append(axe_g)
    out += head_piece(S, L, 30, 48, 20) if L.world in (3, 5, 6) else []
    return out


def hive_queen(S, L, pose):
    e = L.e
    out = [shadow(64, 112, 44, 8)]
    spread = {0: 0, 1: 8, 2: 14}[pose]
    for sx in (-1, 1):
        for k, (ang, rx, ry) in enumerate([(-30, 30, 13), (10, 26, 11)]):
            a = ang - sx * 0 + (spread if k == 0 else spread * 0.5) * -1
            out.append(ellipse(0, 0, rx, ry, fill=light(L.accent if L.world == 6 else "#CFE8FF", 0.3),
                               fill_opacity=0.55, **ink(e * 0.7),
                               transform="translate(%s %s) rotate(%s)" % (fmt(64 + sx * 34), fmt(48 + k * 14),
                                                                         fmt(sx * a if sx > 0 else 180 - a))))
    out.append(ellipse(64, 86, 26, 24, fill=S.two(L.body), **ink(e)))
    for y in (80, 92):
        out.append(path(P("M", 42, y, "Q", 64, y + 8, 86, y), fill="none", stroke=COIN, stroke_width=4.5))
    out += body_spots(S, L, [(50, 100, 3.5), (78, 100, 3.5)])
    legs = {0: 0, 1: 5, 2: -8}[pose]
    for sx in (-1, 1):
        out += limb(L, [(64 + sx * 12, 62), (64 + sx * 28, 66 + legs * sx * 0.5), (64 + sx * 32, 80 - legs)], L.deep, 5)
    out.append(ellipse(64, 60, 18, 14, fill=S.two(L.deep), **ink(e)))
    for sx in (-1, 1):
        out += limb(L, [(64 + sx * 6, 28), (64 + sx * 16, 12), (64 + sx * 24, 10)], L.deep, 3.5)
        out.append(circle(64 + sx * 25, 10, 4, fill=L.accent, **ink(e * 0.6)))
    out.append(ellipse(64, 40, 20, 17, fill=S.two(L.body), **ink(e)))
    out += eye(L, 55, 40, 6, 1, (0.1, 0.6)) + eye(L, 73, 40, 6, -1, (-0.1, 0.6))
    out.append(circle(64, 30, 3.5, fill=L.eye or "#FFD23F", **ink(2)))
    if pose == 2:
        out.append(ellipse(64, 52, 6, 4, fill=INK))
        out.append(circle(64, 56, 8, fill=S.rad([(0, "#FFFFFF"), (0.5, L.accent), (1, L.body)]), **ink(e * 0.6)))
    else:
        out.append(path(P("M", 58, 50, "Q", 64, 54, 70, 50), fill="none", **ink(e * 0.7)))
    crown = [(50, 28), (48, 14), (56, 20), (64, 10), (72, 20), (80, 14), (78, 28)]
    out.append(poly(crown, fill=S.two(COIN), **ink(e * 0.8)))
    out.append(circle(64, 21, 2.8, fill=GEM))
    out += head_piece(S, L, 96, 84, 18) if L.world in (3, 4, 5) else []
    return out


def colossus(S, L, pose):
    e = L.e
    out = [shadow(64, 112, 52, 9)]
    glow = L.eye or {1: "#9BE34A", 2: "#FFD23F", 3: "#BFEFFF", 4: "#FF8A7A"}.get(L.world, "#FFD23F")
    step = {0: (0, 0), 1: (-5, 3), 2: (0, 0)}[pose]
    for (x, dy) in ((38, step[0]), (70, step[1])):
        out.append(poly([(x, 90 + dy), (x + 20, 88 + dy), (x + 22, 108 + dy), (x - 2, 110 + dy)],
                        fill=S.two(L.deep), **ink(e)))
    if pose == 2:
        fists = [(34, 18), (94, 18)]
    elif pose == 1:
        fists = [(14, 70), (114, 88)]
    else:
        fists = [(14, 84), (114, 84)]
    for (fx, fy), sx in zip(fists, (-1, 1)):
        out += limb(L, [(64 + sx * 30, 50), ((64 + sx * 30 + fx) / 2 + sx * 6, (50 + fy) / 2), (fx, fy)], L.deep, 14)
    body = [(26, 50), (40, 34), (88, 34), (102, 50), (98, 92), (80, 100), (48, 100), (30, 92)]
    out.append(poly(body, fill=S.two(L.body), **ink(e)))
    out.append(poly([(40, 56), (60, 50), (64, 72), (44, 78)], fill=light(L.body, 0.2), **ink(e * 0.5)))
    out.append(poly([(68, 54), (88, 58), (84, 80), (66, 76)], fill=dark(L.body, 0.1), **ink(e * 0.5)))
    out.append(path(P("M", 48, 86, "L", 56, 80, "L", 62, 90, "L", 72, 82, "L", 80, 88), fill="none", stroke=glow,
                    stroke_width=3.5, stroke_linejoin="round", stroke_linecap="round"))
    out.append(circle(64, 64, 6, fill=glow, **ink(2.5)))
    for (fx, fy) in fists:
        out.append(poly(ngon(fx, fy, 6, 15, 10), fill=S.two(L.body), **ink(e)))
    for sx in (-1, 1):
        out.append(path(P("M", 64 + sx * 14, 26, "C", 64 + sx * 28, 22, 64 + sx * 34, 12, 64 + sx * 32, 0,
                          "C", 64 + sx * 26, 10, 64 + sx * 20, 14, 64 + sx * 12, 16, "Z"), fill=S.two(BONE), **ink(e)))
    out.append(poly([(46, 16), (82, 16), (86, 36), (76, 44), (52, 44), (42, 36)], fill=S.two(L.body), **ink(e)))
    out.append(rect(50, 26, 28, 8, 3, fill=INK))
    out.append(circle(57, 30, 3.4, fill=glow))
    out.append(circle(71, 30, 3.4, fill=glow))
    out += body_spots(S, L, [(36, 70, 4), (92, 72, 4)])
    out += head_piece(S, L, 64, 16, 30)
    return out


CREATURES = {"Crawler": crawler, "Runner": runner, "Spitter": spitter, "Brute": brute, "Sniper": sniper,
             "Shieldbearer": shieldbearer, "Warlord": warlord, "HiveQueen": hive_queen, "Colossus": colossus}
BOSS_KINDS = ("Warlord", "HiveQueen", "Colossus")


def enemy_sprite(resource, kind, world, boss):
    size = 256 if boss else 128
    for suffix, pose in (("", 0), ("_Walk2", 1), ("_Attack", 2)):
        S = Svg(size, size)
        L = Look(kind, world)
        items = CREATURES[kind](S, L, pose)
        S.add(g(*items, transform="scale(2)") if boss else items)
        save(resource + suffix, S)


def gen_enemies():
    data = load_json("Configs/Enemies.json")
    for index, e in enumerate(data["enemyList"]):
        resource = e.get("sprite") or "Sprites/Enemies/Enemy_%d" % index
        name = resource.rsplit("/", 1)[-1]
        folder = resource.rsplit("/", 2)[-2] if resource.count("/") >= 3 else ""
        kind = next((k for k in CREATURES if name == k), None)
        if kind is None:
            # An unnamed kind: its silhouette follows its role in the battle.
            kind = "Warlord" if e.get("isBoss") else ("Spitter" if e.get("atkType") == "RANGE" else "Crawler")
        world = int(folder[5:]) if folder.startswith("World") and folder[5:].isdigit() else 1 + index // 9
        enemy_sprite(resource, kind, world, e.get("isBoss", False) or kind in BOSS_KINDS)


# --------------------------------------------------------------------------------------------------
# Worlds: the battlefield under the fight (720 x 1280, top-down, kept quiet so enemies stand out)
# and the home-screen tile of each world (480 x 640, a framed scene with the turret).

THEMES = {
    1: dict(ground="#5B9A4C", hi="#69A957", lo="#4E8A42", path="#C8AE78", edge="#A68E5C", plaza="#9AA3AE",
            sky=("#7FD3F5", "#CFF1FF"), far="#7DBB6A", near="#4F8F40", deco="grass"),
    2: dict(ground="#E0BC7E", hi="#EAC98F", lo="#D1AC6D", path="#C99B5E", edge="#B3864C", plaza="#C4A98A",
            sky=("#F7A55A", "#FFE3A6"), far="#E7B46E", near="#C98F4E", deco="desert"),
    3: dict(ground="#DCE7F1", hi="#EEF4FA", lo="#CAD9E7", path="#AEBFD0", edge="#97AABD", plaza="#8C9AB0",
            sky=("#6C8FD8", "#CFE2FF"), far="#B7C9E8", near="#EEF4FB", deco="snow"),
    4: dict(ground="#4D6A49", hi="#5A7952", lo="#425E3F", path="#7A6B4C", edge="#66583C", plaza="#7E8A82",
            sky=("#3D6F73", "#A9D3B8"), far="#3F6148", near="#2F4A36", deco="swamp"),
    5: dict(ground="#3A3236", hi="#453B40", lo="#302A2D", path="#574842", edge="#473A36", plaza="#6A6068",
            sky=("#2A1420", "#D8502A"), far="#4A2E30", near="#251C20", deco="volcano"),
    6: dict(ground="#3A2E62", hi="#453871", lo="#312756", path="#574789", edge="#483A76", plaza="#6F6A9A",
            sky=("#130B2E", "#6A3FB0"), far="#3E2A78", near="#231848", deco="alien"),
}

MAP_W, MAP_H = 720, 1280
CENTRE = (360, 640)


def route_points(rng, start, end, wiggle):
    pts = [start]
    for t in (0.25, 0.5, 0.75):
        x = start[0] + (end[0] - start[0]) * t
        y = start[1] + (end[1] - start[1]) * t
        dx, dy = end[1] - start[1], start[0] - end[0]
        n = math.hypot(dx, dy) or 1
        off = rng.uniform(-wiggle, wiggle)
        pts.append((x + dx / n * off, y + dy / n * off))
    pts.append(end)
    return pts


def dist_to_polyline(p, pts):
    best = 1e9
    for a, b in zip(pts, pts[1:]):
        ax, ay = a
        bx, by = b
        vx, vy = bx - ax, by - ay
        l2 = vx * vx + vy * vy or 1
        t = max(0, min(1, ((p[0] - ax) * vx + (p[1] - ay) * vy) / l2))
        best = min(best, math.hypot(p[0] - ax - t * vx, p[1] - ay - t * vy))
    return best


def scatter(rng, count, keep_out, radius_range, w=MAP_W, h=MAP_H, margin=0):
    placed = []
    tries = 0
    while len(placed) < count and tries < count * 60:
        tries += 1
        r = rng.uniform(*radius_range)
        p = (rng.uniform(margin, w - margin), rng.uniform(margin, h - margin))
        if any(not ok(p, r) for ok in keep_out):
            continue
        if any(math.hypot(p[0] - q[0], p[1] - q[1]) < r + qr + 6 for q, qr in placed):
            continue
        placed.append((p, r))
    return placed


def deco_item(S, kind, x, y, r, rng, T):
    """One decoration seen from above, in the world's own look."""
    soft = dict(stroke=dark(T["ground"], 0.45), stroke_width=3, stroke_linejoin="round")
    if kind == "tree":
        return [ellipse(x + r * 0.25, y + r * 0.3, r, r * 0.9, fill="#000000", fill_opacity=0.18),
                path(blob(x, y, r, 9, 0.12, rng), fill=S.two("#4A8C3C", top="#66A851"), **soft),
                path(blob(x - r * 0.2, y - r * 0.25, r * 0.5, 7, 0.15, rng), fill="#7BBF63", fill_opacity=0.8)]
    if kind == "bush":
        return [path(blob(x, y, r, 8, 0.2, rng), fill=S.two("#5EA34D", top="#74B85F"), **soft),
                circle(x - r * 0.3, y - r * 0.3, r * 0.2, fill="#E8F29A", fill_opacity=0.7)]
    if kind == "flowers":
        return [circle(x + rng.uniform(-r, r), y + rng.uniform(-r, r), 4, fill=rng.choice(["#F4E27A", "#F7F2E8", "#F2A0B8"]),
                       fill_opacity=0.85) for _ in range(5)]
    if kind == "rock":
        col = {1: "#9AA0A8", 2: "#C79E6A", 3: "#8E9BB0", 4: "#6E7A6A", 5: "#554A4E", 6: "#5E5494"}[T["id"]]
        return [ellipse(x + r * 0.2, y + r * 0.35, r, r * 0.7, fill="#000000", fill_opacity=0.16),
                poly(ngon(x, y, 6, r, rng.uniform(0, 60)), fill=S.two(col), **soft)]
    if kind == "ripple":
        return [path(P("M", x - r, y, "Q", x, y - r * 0.35, x + r, y), fill="none", stroke=T["lo"], stroke_width=4,
                     stroke_linecap="round")]
    if kind == "cactus":
        return [ellipse(x + 6, y + 8, r, r, fill="#000000", fill_opacity=0.15),
                poly(star_pts(x, y, 8, r, r * 0.7), fill=S.two("#6FA65A", top="#86BD6C"), **soft),
                circle(x, y, r * 0.3, fill="#F2A0B8")]
    if kind == "bones":
        return [line(x - r, y - r * 0.3, x + r, y + r * 0.3, stroke="#F4ECD8", stroke_width=5, stroke_linecap="round"),
                circle(x + r * 1.1, y + r * 0.3, 4, fill="#F4ECD8"), circle(x - r * 1.1, y - r * 0.3, 4, fill="#F4ECD8")]
    if kind == "pine":
        out = [ellipse(x + r * 0.3, y + r * 0.35, r, r * 0.9, fill="#000000", fill_opacity=0.15)]
        for k, rr in enumerate((r, r * 0.72, r * 0.45)):
            out.append(poly(star_pts(x, y, 8, rr, rr * 0.72, k * 11), fill=S.two("#3F7A63", top="#5B9A80"), **soft))
        out.append(poly(star_pts(x, y, 8, r * 0.9, r * 0.6), fill="#FFFFFF", fill_opacity=0.35))
        return out
    if kind == "drift":
        return [path(blob(x, y, r, 8, 0.25, rng, 0.6), fill="#FFFFFF", fill_opacity=0.7)]
    if kind == "ice":
        return [path(blob(x, y, r, 8, 0.2, rng, 0.7), fill="#BFE3F5", fill_opacity=0.8, stroke="#9CCBE4", stroke_width=3),
                line(x - r * 0.4, y - r * 0.1, x + r * 0.2, y - r * 0.3, stroke="#FFFFFF", stroke_width=3,
                     stroke_linecap="round")]
    if kind == "pool":
        return [path(blob(x, y, r, 10, 0.22, rng, 0.75), fill="#355F63", stroke="#2C4B47", stroke_width=4),
                path(blob(x - r * 0.1, y - r * 0.1, r * 0.7, 8, 0.2, rng, 0.7), fill="#42747A", fill_opacity=0.8)]
    if kind == "lily":
        return [path(P("M", x, y, "L", x + r, y - r * 0.2, "A", r, r, 0, 1, 1, x + r * 0.8, y + r * 0.5, "Z"),
                     fill=S.two("#6FAE57"), stroke="#3C6A33", stroke_width=2.5),
                circle(x - r * 0.2, y - r * 0.2, r * 0.22, fill="#F2A0C8")]
    if kind == "reeds":
        out = []
        for k in range(5):
            dx = rng.uniform(-r, r)
            out.append(line(x + dx, y + r * 0.6, x + dx * 1.3, y - r * 0.8, stroke="#8CA35A", stroke_width=4,
                            stroke_linecap="round"))
            out.append(ellipse(x + dx * 1.3, y - r * 0.8, 3.5, 7, fill="#7A5A3A"))
        return out
    if kind == "log":
        a = rng.uniform(0, 180)
        return [g(rect(-r, -r * 0.28, 2 * r, r * 0.56, r * 0.28, fill=S.two("#7A5A3A"), **soft),
                  ellipse(r - 4, 0, r * 0.2, r * 0.26, fill="#B08A5A"),
                  circle(-r * 0.3, -r * 0.05, r * 0.16, fill="#7BD54A", fill_opacity=0.7),
                  transform="translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(a)))]
    if kind == "crater":
        return [ellipse(x, y, r, r * 0.8, fill=T["lo"], stroke=T["hi"], stroke_width=5),
                ellipse(x + r * 0.1, y + r * 0.1, r * 0.6, r * 0.45, fill=dark(T["lo"], 0.15))]
    if kind == "lava":
        pts = [(x - r, y), (x - r * 0.3, y + rng.uniform(-r * 0.4, r * 0.4)), (x + r * 0.3, y + rng.uniform(-r * 0.4, r * 0.4)),
               (x + r, y + rng.uniform(-r * 0.3, r * 0.3))]
        d = smooth(pts, closed=False)
        return [path(d, fill="none", stroke="#FF7A2A", stroke_width=12, stroke_opacity=0.25, stroke_linecap="round"),
                path(d, fill="none", stroke="#FF8A2A", stroke_width=5, stroke_linecap="round"),
                path(d, fill="none", stroke="#FFE07A", stroke_width=2, stroke_linecap="round")]
    if kind == "ember_rock":
        return deco_item(S, "rock", x, y, r, rng, T) + [circle(x, y, r * 0.25, fill="#FF8A2A", fill_opacity=0.8)]
    if kind == "crystals":
        col = rng.choice(["#6FE0FF", "#FF6FD8", "#9F7BFF"])
        out = [ellipse(x, y + r * 0.4, r * 1.1, r * 0.5, fill="#000000", fill_opacity=0.2)]
        for k in range(3):
            a = -90 + (k - 1) * 35
            L_ = r * (1.0 if k == 1 else 0.7)
            tx, ty = x + L_ * math.cos(math.radians(a)), y + L_ * math.sin(math.radians(a))
            nx, ny = -math.sin(math.radians(a)) * r * 0.22, math.cos(math.radians(a)) * r * 0.22
            out.append(poly([(x + nx, y + ny), (tx, ty), (x - nx, y - ny)], fill=S.side(col),
                            stroke=dark(col, 0.5), stroke_width=2.5, stroke_linejoin="round"))
        return out
    if kind == "glow":
        return [circle(x, y, r, fill=S.rad([(0, "#FF9BF0", 0.5), (1, "#FF9BF0", 0)])), circle(x, y, 2.5, fill="#FFD6F6")]
    return []


DECO_SETS = {
    "grass": [("tree", 16, (34, 52)), ("bush", 22, (16, 26)), ("rock", 10, (10, 18)), ("flowers", 16, (14, 20))],
    "desert": [("ripple", 40, (30, 60)), ("rock", 14, (12, 26)), ("cactus", 12, (14, 22)), ("bones", 5, (10, 14))],
    "snow": [("pine", 18, (28, 44)), ("drift", 20, (24, 44)), ("ice", 8, (26, 42)), ("rock", 8, (10, 18))],
    "swamp": [("pool", 9, (44, 70)), ("lily", 16, (10, 16)), ("reeds", 14, (14, 20)), ("log", 6, (26, 36)),
              ("bush", 10, (14, 22))],
    "volcano": [("lava", 14, (40, 80)), ("crater", 8, (26, 44)), ("ember_rock", 16, (12, 24)), ("rock", 10, (10, 16))],
    "alien": [("crystals", 20, (18, 32)), ("crater", 9, (22, 40)), ("glow", 24, (8, 14)), ("rock", 8, (10, 16))],
}


def battlefield(world):
    T = dict(THEMES[world], id=world)
    rng = random.Random(100 + world)
    S = Svg(MAP_W, MAP_H)
    # The ground overhangs the picture a little, so its edge pixels are fully covered at any size and
    # the whole map counts as opaque (copied, not blended, which is far cheaper for a software
    # renderer).
    S.add(rect(-8, -8, MAP_W + 16, MAP_H + 16, fill=S.rad([(0, T["hi"]), (0.6, T["ground"]), (1, T["lo"])], 0.5, 0.5, 0.75)))
    for _ in range(26):
        x, y = rng.uniform(0, MAP_W), rng.uniform(0, MAP_H)
        S.add(path(blob(x, y, rng.uniform(50, 120), 9, 0.3, rng, rng.uniform(0.5, 1)),
                   fill=rng.choice([T["hi"], T["lo"]]), fill_opacity=0.45))
    cx, cy = CENTRE
    ends = [(cx + rng.uniform(-60, 60), -30), (cx + rng.uniform(-60, 60), MAP_H + 30),
            (-30, cy + rng.uniform(-120, 120)), (MAP_W + 30, cy + rng.uniform(-120, 120))]
    routes = [route_points(rng, e, (cx, cy), 60) for e in ends]
    for pts in routes:
        d = smooth(pts, closed=False)
        S.add(path(d, fill="none", stroke=T["edge"], stroke_width=92, stroke_linecap="round", stroke_opacity=0.9))
    for pts in routes:
        d = smooth(pts, closed=False)
        S.add(path(d, fill="none", stroke=T["path"], stroke_width=76, stroke_linecap="round"),
              path(d, fill="none", stroke=light(T["path"], 0.15), stroke_width=22, stroke_linecap="round",
                   stroke_opacity=0.5))
    for pts in routes:
        for k in range(8):
            t = rng.uniform(0.05, 0.9)
            i = min(int(t * (len(pts) - 1)), len(pts) - 2)
            f = t * (len(pts) - 1) - i
            x = pts[i][0] + (pts[i + 1][0] - pts[i][0]) * f + rng.uniform(-22, 22)
            y = pts[i][1] + (pts[i + 1][1] - pts[i][1]) * f + rng.uniform(-22, 22)
            S.add(circle(x, y, rng.uniform(3, 6), fill=T["edge"], fill_opacity=0.7))
    # the turret's pad
    S.add(circle(cx, cy, 96, fill=T["edge"], fill_opacity=0.9), circle(cx, cy, 86, fill=S.two(T["plaza"])),
          circle(cx, cy, 86, fill="none", stroke=dark(T["plaza"], 0.35), stroke_width=5))
    for k in range(12):
        a = math.radians(k * 30 + 15)
        S.add(line(cx + 54 * math.cos(a), cy + 54 * math.sin(a), cx + 84 * math.cos(a), cy + 84 * math.sin(a),
                   stroke=dark(T["plaza"], 0.25), stroke_width=3))
    S.add(circle(cx, cy, 54, fill=dark(T["plaza"], 0.12), stroke=dark(T["plaza"], 0.3), stroke_width=4))

    def off_paths(p, r):
        return all(dist_to_polyline(p, pts) > 46 + r + 8 for pts in routes)

    def off_centre(p, r):
        return math.hypot(p[0] - cx, p[1] - cy) > 150 + r

    placed_all = []
    for kind, count, radii in DECO_SETS[T["deco"]]:
        placed = scatter(rng, count, [off_paths, off_centre,
                                      lambda p, r: all(math.hypot(p[0] - q[0], p[1] - q[1]) > r + qr for q, qr in placed_all)],
                         radii, margin=-10)
        placed_all += placed
        for (x, y), r in placed:
            S.add(deco_item(S, kind, x, y, r, rng, T))
    # a soft darkening at the edges frames the field
    S.add(rect(-8, -8, MAP_W + 16, MAP_H + 16, fill=S.rad([(0, "#000000", 0), (0.7, "#000000", 0), (1, "#000000", 0.28)],
                                              0.5, 0.5, 0.72)))
    return S


def skyline(S, T, rng, world, y0, colour, amp, n, spiky=False):
    pts = [(-10, 640), (-10, y0)]
    for i in range(n + 1):
        x = i * 500 / n
        if world == 6 or spiky:
            pts.append((x - 500 / n * 0.5, y0 - rng.uniform(0.2, 1) * amp))
            pts.append((x, y0 - rng.uniform(0, 0.2) * amp))
        else:
            pts.append((x, y0 - rng.uniform(0.3, 1) * amp))
    pts += [(500, y0), (500, 640)]
    if world in (3, 5, 6) or spiky:
        return poly(pts, fill=colour)
    top = pts[1:-2]
    d = smooth(top, closed=False)
    return path(d + P(" L", 500, 640, "L", -10, 640, "Z"), fill=colour)


def turret_silhouette(S, x, y, s):
    """The turret seen from the side, standing guard on its world."""
    body = [rect(-70, -6, 140, 40, 14, fill=S.two(GUNMETAL), **ink(6)),
            rect(-50, -40, 100, 44, 18, fill=S.two(NAVY[3]), **ink(6)),
            g(rect(0, -12, 120, 24, 8, fill=S.two(GUNMETAL), **ink(6)),
              rect(104, -16, 26, 32, 7, fill=S.two(NAVY[3]), **ink(5)), transform="translate(0 -62) rotate(-28)"),
            circle(0, -62, 42, fill=S.two(TEAL), **ink(6)),
            circle(0, -62, 17, fill=S.rad([(0, "#FFFFFF"), (0.4, CYAN), (1, TEAL)]), **ink(3)),
            path(P("M", -30, -78, "A", 34, 34, 0, 0, 1, 4, -96), fill="none", stroke="#FFFFFF", stroke_width=6,
                 stroke_opacity=0.4, stroke_linecap="round")]
    return [ellipse(x, y + 34 * s, 110 * s, 18 * s, fill="#000000", fill_opacity=0.3),
            g(*body, transform="translate(%s %s) scale(%s)" % (fmt(x), fmt(y), fmt(s)))]


def world_tile(world):
    T = dict(THEMES[world], id=world)
    rng = random.Random(200 + world)
    W, H = 480, 640
    S = Svg(W, H)
    S.add(rect(0, 0, W, H, fill=S.lin([(0, T["sky"][0]), (0.62, T["sky"][1]), (1, T["sky"][1])])))
    inner = []
    if world in (1, 2):
        inner.append(circle(360, 150, 52, fill="#FFF4C0", fill_opacity=0.9))
        inner.append(circle(360, 150, 80, fill="#FFF4C0", fill_opacity=0.25))
        for cx_, cy_ in [(110, 120), (250, 90)]:
            inner += [ellipse(cx_, cy_, 56, 18, fill="#FFFFFF", fill_opacity=0.8), ellipse(cx_ + 20, cy_ - 12, 30, 18,
                                                                                          fill="#FFFFFF", fill_opacity=0.8)]
    if world == 3:
        for _ in range(40):
            inner.append(circle(rng.uniform(20, 460), rng.uniform(20, 560), rng.uniform(2, 5), fill="#FFFFFF",
                                fill_opacity=0.85))
    if world == 4:
        inner.append(circle(130, 150, 44, fill="#E8F7D8", fill_opacity=0.6))
        for _ in range(3):
            inner.append(ellipse(rng.uniform(60, 420), rng.uniform(300, 360), 120, 14, fill="#DDEFE0",
                                 fill_opacity=0.25))
    if world == 5:
        inner.append(poly([(150, 330), (230, 170), (270, 170), (360, 330)], fill="#3A2226"))
        inner.append(path(P("M", 230, 172, "L", 240, 230, "L", 252, 200, "L", 262, 250, "L", 270, 172, "Z"),
                          fill="#FF8A2A"))
        inner.append(circle(250, 140, 40, fill="#FF8A2A", fill_opacity=0.35))
        for _ in range(30):
            inner.append(circle(rng.uniform(20, 460), rng.uniform(40, 420), rng.uniform(1.5, 3.5), fill="#FFB347",
                                fill_opacity=0.8))
    if world == 6:
        for _ in range(60):
            inner.append(circle(rng.uniform(20, 460), rng.uniform(20, 380), rng.uniform(1, 3), fill="#FFFFFF",
                                fill_opacity=rng.uniform(0.4, 1)))
        inner.append(circle(130, 130, 46, fill=S.two("#FF7FD8"), **ink(5)))
        inner.append(ellipse(130, 130, 80, 14, fill="none", stroke="#FFD6F6", stroke_width=5, transform="rotate(-18 130 130)"))
    S.add(inner)
    S.add(skyline(S, T, rng, world, 340, T["far"], 120, 6))
    S.add(skyline(S, T, rng, world, 410, T["near"], 70, 8))
    ground_top = 440
    S.add(path(P("M", -10, ground_top, "Q", 240, ground_top - 30, 490, ground_top, "L", 490, 650, "L", -10, 650, "Z"),
               fill=S.lin([(0, T["ground"]), (1, T["lo"])])))
    S.add(path(P("M", 170, 650, "Q", 220, 520, 240, 470, "Q", 260, 520, 320, 650, "Z"), fill=T["path"], fill_opacity=0.9))
    for _ in range(6):
        x = rng.choice([rng.uniform(30, 150), rng.uniform(340, 450)])
        y = rng.uniform(470, 600)
        kind = {1: "bush", 2: "cactus", 3: "pine", 4: "reeds", 5: "ember_rock", 6: "crystals"}[world]
        S.add(deco_item(S, kind, x, y, rng.uniform(16, 26), rng, T))
    S.add(turret_silhouette(S, 240, 500, 0.95))
    # the frame: ink edge, a light inner rim, and a darker band at the bottom for the world's name
    S.add(rect(0, 520, W, 120, fill=S.lin([(0, "#000000", 0), (1, "#000000", 0.45)])))
    S.add(path(P("M", 0, 0, "H", W, "V", H, "H", 0, "Z") + " " + rrect_d(10, 10, W - 20, H - 20, 32), fill=INK,
               fill_rule="evenodd"),
          rect(16, 16, W - 32, H - 32, 28, fill="none", stroke=light(T["sky"][1], 0.4), stroke_width=5,
               stroke_opacity=0.85))
    return S


def gen_worlds():
    for world in range(1, 7):
        S = battlefield(world)
        save("Sprites/Maps/World_%d" % world, S)
        save("Sprites/Worlds/World_%d" % world, S)
        save("Sprites/Worlds/World_%d_Tile" % world, world_tile(world))


# --------------------------------------------------------------------------------------------------
# Cards: a frame in the rarity's colour, the card's emblem on a glowing window, one pip per rarity step.

CARD_W, CARD_H = 240, 320


def card_frame(S, colour, level):
    out = [rect(4, 4, CARD_W - 8, CARD_H - 8, 24, fill=S.two(colour, 0.5), **ink(8)),
           rect(12, 12, CARD_W - 24, CARD_H - 24, 18, fill="none", stroke=light(colour, 0.55), stroke_width=3,
                stroke_opacity=0.9)]
    for x in (26, CARD_W - 26):
        out.append(poly([(x, 14), (x + 7, 22), (x, 30), (x - 7, 22)], fill=light(colour, 0.6), **ink(2.5)))
    return out


def card_window(S, colour, level, dim=False):
    x, y, w, h = 22, 34, CARD_W - 44, 212
    out = [rect(x, y, w, h, 14, fill=S.rad([(0, mix(colour, NAVY[1], 0.45)), (1, NAVY[0])], 0.5, 0.45, 0.6),
                **ink(5))]
    rays = (0, 6, 10, 14)[level]
    for k in range(rays):
        a = math.radians(k * 360 / rays - 90)
        cx, cy = CARD_W / 2, y + h * 0.47
        seg = []
        for da in (-6, 6):
            b = a + math.radians(da * 6 / max(rays, 1) * 1.5)
            seg.append((cx + 180 * math.cos(b), cy + 180 * math.sin(b)))
        # keep the rays inside the window
        pts = []
        for px, py in seg:
            c = clip_line(cx, cy, px, py, x + 3, y + 3, w - 6, h - 6)
            pts.append((c[2], c[3]) if c else (cx, cy))
        out.append(poly([(cx, cy)] + pts, fill=colour, fill_opacity=0.16))
    return out


def card_plate(S, colour, level):
    out = [rect(40, 258, CARD_W - 80, 40, 14, fill=dark(colour, 0.45), **ink(5))]
    n = level + 1
    for i in range(n):
        px = CARD_W / 2 + (i - (n - 1) / 2) * 30
        out.append(poly(star_pts(px, 278, 5, 11, 5), fill=S.two(light(colour, 0.3)), **ink(2.5)))
    return out


def card_emblem(S, glyph):
    return g(*GLYPHS[glyph](S), transform="translate(%s %s) scale(1.44)" % (fmt(CARD_W / 2 - 72), fmt(68)))


def card(resource, rarity, glyph, nxt=False):
    colour = RARITY_COLOURS[rarity]
    level = RARITIES.index(rarity)
    S = Svg(CARD_W, CARD_H)
    S.add(card_frame(S, colour, level), card_window(S, colour, level), card_emblem(S, glyph), card_plate(S, colour, level))
    if nxt:
        # Next drop level: shown dimmed, with the rising arrow that says it is the one to open next.
        S.add(rect(4, 4, CARD_W - 8, CARD_H - 8, 24, fill=NAVY[0], fill_opacity=0.55))
        S.add(circle(CARD_W - 40, 40, 28, fill=S.two(GREEN), **ink(5)),
              g(*gl_up(S), transform="translate(%s %s) scale(0.36)" % (fmt(CARD_W - 58), fmt(22))))
    save(resource, S)


def card_back(resource, rarity):
    colour = RARITY_COLOURS[rarity]
    level = RARITIES.index(rarity)
    S = Svg(CARD_W, CARD_H)
    S.add(card_frame(S, colour, level))
    x, y, w, h = 22, 34, CARD_W - 44, CARD_H - 68
    S.add(rect(x, y, w, h, 14, fill=S.lin([(0, dark(colour, 0.35)), (1, dark(colour, 0.6))]), **ink(5)))
    for k in range(-12, 13):
        for sign in (1, -1):
            x0 = x + k * 28
            c = clip_line(x0, y, x0 + sign * h, y + h, x + 4, y + 4, w - 8, h - 8)
            if c:
                S.add(line(*c, stroke=light(colour, 0.2), stroke_width=2.5, stroke_opacity=0.35))
    cx, cy = CARD_W / 2, y + h / 2
    S.add(circle(cx, cy, 62, fill=S.rad([(0, light(colour, 0.3)), (1, dark(colour, 0.2))]), **ink(6)),
          circle(cx, cy, 50, fill=NAVY[1], **ink(4)),
          g(*gl_turret_mini(S), transform="translate(%s %s) scale(0.8)" % (fmt(cx - 40), fmt(cy - 44))))
    for i in range(level + 1):
        a = math.radians(-90 + (i - level / 2) * 28)
        S.add(poly(star_pts(cx + 62 * math.cos(a), cy + 62 * math.sin(a), 5, 11, 5), fill=S.two(light(colour, 0.3)),
                   **ink(2.5)))
    save(resource, S)


def gen_cards():
    data = load_json("JSON/cardsJSONData.json")
    for name, record in data["listCard"].items():
        t = record.get("type", 0)
        rarity = RARITIES[t] if isinstance(t, int) else str(t)
        glyph = CARD_LOOKS.get(name) or (UPGRADE_LOOKS.get(name) or ("star", None))[0]
        base = "Sprites/Cards/%s/%s_%s_CARD" % (rarity, rarity, name)
        card(base, rarity, glyph)
        card(base + "_NEXT", rarity, glyph, nxt=True)
    for rarity in RARITIES:
        card_back("Sprites/Cards/%s/%s_CARD_BACK" % (rarity, rarity), rarity)
    S = Svg(CARD_W, CARD_H)
    S.add(card_frame(S, GREY, 0), card_window(S, GREY, 0),
          g(*gl_lock(S, GREY), transform="translate(%s %s) scale(1.2)" % (fmt(CARD_W / 2 - 60), fmt(80))),
          rect(40, 258, CARD_W - 80, 40, 14, fill=dark(GREY, 0.45), **ink(5)))
    save("Sprites/Cards/LOCKED/LOCKED_CARD", S)


# --- language flags (the settings' language button) ------------------------------------------------

FLAG_W, FLAG_H = 120, 80


def band_h(S, colours, weights=None):
    """Horizontal stripes, top to bottom."""
    weights = weights or [1] * len(colours)
    total, y, out = sum(weights), 0.0, []
    for c, wt in zip(colours, weights):
        h = FLAG_H * wt / total
        out.append(rect(0, y, FLAG_W, h + 0.5, fill=c))
        y += h
    return out


def band_v(S, colours, weights=None):
    weights = weights or [1] * len(colours)
    total, x, out = sum(weights), 0.0, []
    for c, wt in zip(colours, weights):
        w = FLAG_W * wt / total
        out.append(rect(x, 0, w + 0.5, FLAG_H, fill=c))
        x += w
    return out


def diagonal(t, colour, flip=False):
    """A band along a diagonal of the flag, kept inside it."""
    W, H, u = FLAG_W, FLAG_H, t * FLAG_H / FLAG_W
    pts = [(0, 0), (t, 0), (W, H - u), (W, H), (W - t, H), (0, u)]
    if flip:
        pts = [(W - x, y) for x, y in pts]
    return poly(pts, fill=colour)


def nordic_cross(outer, inner, width, inner_width):
    cx = FLAG_W * 0.36
    return [rect(cx - width / 2, 0, width, FLAG_H, fill=outer), rect(0, FLAG_H / 2 - width / 2, FLAG_W, width, fill=outer),
            rect(cx - inner_width / 2, 0, inner_width, FLAG_H, fill=inner),
            rect(0, FLAG_H / 2 - inner_width / 2, FLAG_W, inner_width, fill=inner)]


def flag_body(S, name):
    red, white, blue = "#D8263A", "#F4F6FB", "#2A4FA8"
    gold = "#F2C230"
    W, H = FLAG_W, FLAG_H
    if name == "Dutch":
        return band_h(S, ["#C8283A", white, "#22468F"])
    if name == "English":
        return [rect(0, 0, W, H, fill="#1F3A84"), diagonal(16, white), diagonal(16, white, True),
                diagonal(6, red), diagonal(6, red, True), rect(W / 2 - 11, 0, 22, H, fill=white),
                rect(0, H / 2 - 11, W, 22, fill=white), rect(W / 2 - 6, 0, 12, H, fill=red),
                rect(0, H / 2 - 6, W, 12, fill=red)]
    if name == "French":
        return band_v(S, ["#2648A0", white, "#E03344"])
    if name == "German":
        return band_h(S, ["#262631", "#D22C2C", gold])
    if name == "Japanese":
        return [rect(0, 0, W, H, fill=white), circle(W / 2, H / 2, 22, fill="#CC2233")]
    if name == "Korean":
        cx, cy, r = W / 2, H / 2, 20
        out = [rect(0, 0, W, H, fill=white),
               path("M %s %s A %s %s 0 0 1 %s %s Z" % (fmt(cx - r), fmt(cy), r, r, fmt(cx + r), fmt(cy)), fill="#CD2E3A"),
               path("M %s %s A %s %s 0 0 0 %s %s Z" % (fmt(cx - r), fmt(cy), r, r, fmt(cx + r), fmt(cy)), fill="#0F64CD")]
        for k, (dx, dy) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
            bx, by = cx + dx * 38, cy + dy * 23
            angle = 56 if dx * dy > 0 else -56
            bars = [rect(bx - 9, by - 8 + j * 6, 18, 3.6, fill="#1B1B22") for j in range(3)]
            out.append(g(*bars, transform="rotate(%s %s %s)" % (angle, fmt(bx), fmt(by))))
        return out
    if name == "Norwegian":
        return [rect(0, 0, W, H, fill="#C8283A")] + nordic_cross(white, "#1F3E82", 22, 11)
    if name == "Portuguese":
        return band_v(S, ["#1E7A3A", "#D8263A"], [2, 3]) + [circle(W * 0.4, H / 2, 15, fill=gold, **ink(2.5, "#8A5A10"))]
    if name == "Spanish":
        return band_h(S, ["#C8283A", gold, "#C8283A"], [1, 2, 1])
    if name == "Vietnamese":
        return [rect(0, 0, W, H, fill="#D8263A"), poly(star_pts(W / 2, H / 2 + 2, 5, 24, 9.5), fill="#FFD93A")]
    # Chinese: a lantern-red field with a golden coin, for the language rather than a state.
    return [rect(0, 0, W, H, fill="#C8283A"), circle(W / 2, H / 2, 24, fill=gold, **ink(3, "#8A5A10")),
            rect(W / 2 - 8, H / 2 - 8, 16, 16, fill="#C8283A", **ink(2.5, "#8A5A10"))]


def gen_flags():
    for name in ("Dutch", "English", "French", "German", "Japanese", "Korean", "Norwegian", "Portuguese", "Spanish",
                 "Vietnamese", "Chinese"):
        S = Svg(FLAG_W + 8, FLAG_H + 8)
        S.add(g(*flag_body(S, name), transform="translate(4 4)"),
              rect(4, 4, FLAG_W, FLAG_H, 6, fill="none", **ink(4)))
        save("Sprites/Flags/Flag_" + name, S)


def main(argv):
    global LIST_ONLY
    LIST_ONLY = "--list" in argv
    gen_ui_icons()
    gen_buttons()
    gen_panel()
    gen_hand()
    gen_bars()
    gen_turret()
    gen_projectiles()
    gen_weapons()
    gen_effects()
    gen_enemies()
    gen_worlds()
    gen_cards()
    gen_upgrade_icons()
    gen_research_icons()
    gen_quest_icons()
    gen_flags()
    if LIST_ONLY:
        print("\n".join(WRITTEN))
    else:
        print("wrote %d sprites under %s" % (len(WRITTEN), os.path.relpath(OUT, ROOT)))


if __name__ == "__main__":
    main(sys.argv[1:])
