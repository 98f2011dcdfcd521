#!/usr/bin/env python3
"""Builds the editor's dot-matrix TrueType fonts from the glyph table.

    make_fonts.py --glyphs resources/glyphs.txt --out DIR

Writes DIR/fonts/OrreryDotFont1.ttf and OrreryDotFont1-Bold.ttf (the window font),
OrreryDotFont3.ttf and OrreryDotFont3-Bold.ttf (the display font) and OrreryBigFont.ttf (the large
scene number); the narrow faces OrreryDotFont1Narrow.ttf, OrreryDotFont1Narrow-Bold.ttf,
OrreryDotFont3Narrow.ttf and OrreryDotFont3Narrow-Bold.ttf ("Orrery Dot Font 1 Narrow", "Orrery
Dot Font 3 Narrow"), which take the four-column forms of the "condensed" section where it has
one (not the "cells" section's, narrower forms for the artwork generator's five-column cells: a
plus three dots across reads as a dot in running text); and DIR/fonts.qrc listing them under
":/fonts". Every family a text may ask bold for has a
bold face of its own: the rasteriser's made-up bold smears each dot a pixel right, fusing dots
one column apart (an umlaut's two) and lighting pixels between dots.

Every dot of the table becomes one contour, on a grid of 128 units a dot; the em is ten rows
(1280 units): seven for the capitals, one above them for accents and two below the baseline. At
10 pixels a dot is one pixel, at 20 two, and the scale from units to pixels is exact (1280 is
ten times a power of two), so every dot lands whole on the pixel grid at those sizes.

A dot is the whole square of its cell: at a whole-dot size it covers its pixels entirely, so the
rasteriser lights them in the text's own colour. A dot inset in its cell, or round, would cover
only part of its pixel at one pixel a dot and light it at a fraction of the colour; the faces
are drawn at no size where such a shape would show.

The bold face doubles every dot one column to the right; where that would close a one-column
gap between two dots of a row, the gap's column is first repeated, so that no two dots fuse. A
bold glyph is followed by two blank columns, a regular one by one.

The output is byte-for-byte stable: fixed time stamps, sorted tables.
"""
import argparse
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

PITCH = 128
EM = 10 * PITCH
ASCENT = 8 * PITCH
DESCENT = 2 * PITCH
LINE_GAP = PITCH
# 2024-01-01 in seconds since 1904-01-01, the format of the head table.
FIXED_TIME = 3786825600
VERSION = "Version 1.000"


def parse_table(path):
    """The "main" and "condensed" sections of the table: {section: {code point: rows}}. The
    other sections are the artwork generator's alone."""
    sections = {"main": {}, "condensed": {}}
    section = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("@"):
                section = line[1:]
                continue
            if section not in sections:
                continue
            parts = line.split()
            if not parts[0].startswith("U+") or len(parts) != 11:
                sys.exit("%s:%d: a %s glyph is a code point and 10 rows" % (path, number, section))
            cp = int(parts[0][2:], 16)
            rows = parts[1:]
            width = max((len(r) for r in rows if r != "-"), default=0)
            if width == 0:
                sys.exit("%s:%d: no row gives the width" % (path, number))
            bitmap = [("." * width if r == "-" else r) for r in rows]
            if any(len(r) != width for r in bitmap):
                sys.exit("%s:%d: rows of different widths" % (path, number))
            sections[section][cp] = bitmap
    for cp in range(0x20, 0x7F):
        if cp not in sections["main"]:
            sys.exit("%s: printable ASCII U+%04X is missing" % (path, cp))
    for cp in sections["condensed"]:
        if cp not in sections["main"]:
            sys.exit("%s: condensed U+%04X has no main form" % (path, cp))
    return sections


def embolden(bitmap):
    """Each dot doubled one column to the right, with every column that holds a one-column gap
    between two dots of a row repeated first: a gap narrows but never closes."""
    width = len(bitmap[0])
    gaps = {c for c in range(1, width - 1)
            if any(r[c - 1] == "#" and r[c] == "." and r[c + 1] == "#" for r in bitmap)}
    widened = ["".join(ch * (2 if c in gaps else 1) for c, ch in enumerate(r)) for r in bitmap]
    width = len(widened[0]) + 1
    return ["".join("#" if (c < len(r) and r[c] == "#") or (c > 0 and r[c - 1] == "#") else "."
                    for c in range(width)) for r in widened]


def dot(pen, x, y):
    """One dot: the whole square of its cell, clockwise (the outer contour direction of
    TrueType)."""
    pen.moveTo((x, y))
    pen.lineTo((x, y + PITCH))
    pen.lineTo((x + PITCH, y + PITCH))
    pen.lineTo((x + PITCH, y))
    pen.closePath()


STYLES = {
    "dot1": dict(file="OrreryDotFont1.ttf", family="Orrery Dot Font 1", sub="Regular", bold=False,
                 narrow=False),
    "dot1b": dict(file="OrreryDotFont1-Bold.ttf", family="Orrery Dot Font 1", sub="Bold", bold=True,
                  narrow=False),
    "dot3": dict(file="OrreryDotFont3.ttf", family="Orrery Dot Font 3", sub="Regular", bold=False,
                 narrow=False),
    "dot3b": dict(file="OrreryDotFont3-Bold.ttf", family="Orrery Dot Font 3", sub="Bold", bold=True,
                  narrow=False),
    "big": dict(file="OrreryBigFont.ttf", family="Orrery Big Font", sub="Regular", bold=False,
                narrow=False),
    "dot1n": dict(file="OrreryDotFont1Narrow.ttf", family="Orrery Dot Font 1 Narrow", sub="Regular",
                  bold=False, narrow=True),
    "dot1nb": dict(file="OrreryDotFont1Narrow-Bold.ttf", family="Orrery Dot Font 1 Narrow",
                   sub="Bold", bold=True, narrow=True),
    "dot3n": dict(file="OrreryDotFont3Narrow.ttf", family="Orrery Dot Font 3 Narrow", sub="Regular",
                  bold=False, narrow=True),
    "dot3nb": dict(file="OrreryDotFont3Narrow-Bold.ttf", family="Orrery Dot Font 3 Narrow",
                   sub="Bold", bold=True, narrow=True),
}


def glyph_name(cp):
    return "uni%04X" % cp


def build(style, sections, out_path):
    bold = style["bold"]
    glyphs = dict(sections["main"])
    if style["narrow"]:
        glyphs.update(sections["condensed"])
    order = [".notdef"] + [glyph_name(cp) for cp in sorted(glyphs)]
    fb = FontBuilder(EM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({cp: glyph_name(cp) for cp in sorted(glyphs)})
    outlines = {}
    metrics = {}
    # The missing-glyph box.
    pen = TTGlyphPen(None)
    x0, x1, y1, t = PITCH // 2, 9 * PITCH // 2, 7 * PITCH, PITCH // 2
    pen.moveTo((x0, 0)); pen.lineTo((x0, y1)); pen.lineTo((x1, y1)); pen.lineTo((x1, 0)); pen.closePath()
    pen.moveTo((x0 + t, t)); pen.lineTo((x1 - t, t)); pen.lineTo((x1 - t, y1 - t)); pen.lineTo((x0 + t, y1 - t))
    pen.closePath()
    outlines[".notdef"] = pen.glyph()
    metrics[".notdef"] = (5 * PITCH, 0)
    for cp in sorted(glyphs):
        bitmap = glyphs[cp]
        if bold:
            bitmap = embolden(bitmap)
        width = len(bitmap[0])
        pen = TTGlyphPen(None)
        for row, bits in enumerate(bitmap):
            # Row 0 is the accent row above the capitals; rows 1-7 stand on the baseline.
            y = (7 - row) * PITCH
            for col, b in enumerate(bits):
                if b == "#":
                    dot(pen, col * PITCH, y)
        outlines[glyph_name(cp)] = pen.glyph()
        # A blank column after a regular glyph, two after a bold one: the bold strokes are two
        # dots wide, and one blank column between two of them reads as touching ("MN").
        metrics[glyph_name(cp)] = ((width + (2 if bold else 1)) * PITCH, 0)
    fb.setupGlyf(outlines)
    # Left side bearings from the outlines themselves.
    glyf = fb.font["glyf"]
    hmtx = {}
    for name in order:
        g = glyf[name]
        g.recalcBounds(glyf)
        lsb = g.xMin if g.numberOfContours != 0 else 0
        hmtx[name] = (metrics[name][0], lsb)
    fb.setupHorizontalMetrics(hmtx)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=LINE_GAP)
    family = style["family"]
    sub = style["sub"]
    fb.setupNameTable({
        "familyName": family,
        "styleName": sub,
        "uniqueFontIdentifier": "%s %s %s" % (family, sub, VERSION),
        "fullName": family if sub == "Regular" else "%s %s" % (family, sub),
        "psName": (family + "-" + sub).replace(" ", ""),
        "version": VERSION,
        "copyright": "Generated by the Tamarin editor's build; the project's own design.",
    })
    fb.setupOS2(
        sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=LINE_GAP,
        usWinAscent=ASCENT + LINE_GAP, usWinDescent=DESCENT,
        usWeightClass=700 if bold else 400,
        fsSelection=(1 << 5) if bold else (1 << 6),
        sxHeight=5 * PITCH, sCapHeight=7 * PITCH, achVendID="VIRE",
        ulUnicodeRange1=(1 << 0) | (1 << 1), ulCodePageRange1=1,
    )
    # A mnemonic's underline a dot thick, with a clear row between it and the baseline: at the
    # baseline it would join the letters' stems ("F" would read "E").
    fb.setupPost(isFixedPitch=0, underlinePosition=-2 * PITCH, underlineThickness=PITCH)
    fb.setupHead(unitsPerEm=EM, created=FIXED_TIME, modified=FIXED_TIME, macStyle=1 if bold else 0)
    fb.font["head"].fontRevision = 1.0
    fb.setupMaxp()
    fb.font.save(out_path, reorderTables=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--glyphs", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    sections = parse_table(args.glyphs)
    fonts_dir = os.path.join(args.out, "fonts")
    os.makedirs(fonts_dir, exist_ok=True)
    files = []
    for key in ("dot1", "dot1b", "dot3", "dot3b", "big", "dot1n", "dot1nb", "dot3n", "dot3nb"):
        style = STYLES[key]
        path = os.path.join(fonts_dir, style["file"])
        tmp = path + ".part"
        build(style, sections, tmp)
        os.replace(tmp, path)
        files.append(style["file"])
    qrc = ['<!DOCTYPE RCC><RCC version="1.0">', '<qresource prefix="/fonts">']
    qrc += ['  <file alias="%s">fonts/%s</file>' % (f, f) for f in sorted(files)]
    qrc += ["</qresource>", "</RCC>", ""]
    with open(os.path.join(args.out, "fonts.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(qrc))
    print("make_fonts: %d fonts of %d glyphs" % (len(files), len(sections["main"])))


if __name__ == "__main__":
    main()
