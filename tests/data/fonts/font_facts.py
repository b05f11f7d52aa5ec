"""Prints, as JSON, what fontTools reads from a font file: the header
values behind the design metrics, advances and glyph boxes of the given
code points, kerning pairs of the legacy 'kern' table by character, and the
character map as ranges. Usage: font_facts.py FILE [CODEPOINT ...]"""
import json
import sys
from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])
os2, hhea, post, head = font["OS/2"], font["hhea"], font["post"], font["head"]
cmap = font.getBestCmap()
glyf = font["glyf"] if "glyf" in font else None
hmtx = font["hmtx"]

facts = {
    "unitsPerEm": head.unitsPerEm,
    "winAscent": os2.usWinAscent,
    "winDescent": os2.usWinDescent,
    "hheaAscender": hhea.ascent,
    "hheaDescender": hhea.descent,
    "lineGap": hhea.lineGap,
    "xAvgCharWidth": os2.xAvgCharWidth,
    "advanceWidthMax": hhea.advanceWidthMax,
    "underlinePosition": post.underlinePosition,
    "underlineThickness": post.underlineThickness,
    "strikeoutPosition": os2.yStrikeoutPosition,
    "strikeoutSize": os2.yStrikeoutSize,
}

glyphs = {}
for arg in sys.argv[2:]:
    code = int(arg)
    name = cmap.get(code, ".notdef")
    advance = hmtx[name][0]
    box = [0, 0, 0, 0]
    if glyf is not None and hasattr(glyf[name], "xMin") and glyf[name].numberOfContours != 0:
        g = glyf[name]
        box = [g.xMin, g.yMin, g.xMax, g.yMax]
    glyphs[str(code)] = [advance] + box
facts["glyphs"] = glyphs

chars_of = {}
for code, name in cmap.items():
    chars_of.setdefault(name, []).append(code)
amounts = {}
if "kern" in font:
    for table in font["kern"].kernTables:
        if getattr(table, "format", 0) != 0:
            continue
        for (left, right), value in table.kernTable.items():
            for a in chars_of.get(left, []):
                for b in chars_of.get(right, []):
                    amounts[(a, b)] = amounts.get((a, b), 0) + value
facts["kern"] = sorted([a, b, v] for (a, b), v in amounts.items() if v != 0)

ranges = []
for code in sorted(cmap):
    if ranges and code == ranges[-1][1] + 1:
        ranges[-1][1] = code
    else:
        ranges.append([code, code])
facts["coverage"] = ranges

json.dump(facts, sys.stdout)
