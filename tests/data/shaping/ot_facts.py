"""What fontTools reads from a font's OpenType layout tables, as JSON.

features FONT SCRIPT...
                       per script, the feature tags of its default language
                       system in GSUB and GPOS (required feature included)
alternates FONT SCRIPT FEATURE GLYPH
                       the number of alternates GLYPH (a glyph id) has in
                       the AlternateSubst lookups FEATURE names for SCRIPT
boxes FONT GLYPH...    xMin, yMin, xMax, yMax of each glyph id, font units
"""
import json
import sys

from fontTools.ttLib import TTFont


def default_features(font, table_tag, script_tag):
    if table_tag not in font:
        return []
    table = font[table_tag].table
    if not table.ScriptList or not table.FeatureList:
        return []
    for record in table.ScriptList.ScriptRecord:
        if record.ScriptTag != script_tag:
            continue
        langsys = record.Script.DefaultLangSys
        if langsys is None:
            return []
        indexes = list(langsys.FeatureIndex)
        if langsys.ReqFeatureIndex != 0xFFFF:
            indexes.insert(0, langsys.ReqFeatureIndex)
        return [table.FeatureList.FeatureRecord[i].FeatureTag for i in indexes]
    return []


def features(font, script_tag):
    tags = []
    for table_tag in ("GSUB", "GPOS"):
        for tag in default_features(font, table_tag, script_tag):
            if tag not in tags:
                tags.append(tag)
    return tags


def alternates(font, script_tag, feature_tag, glyph_id):
    name = font.getGlyphName(glyph_id)
    table = font["GSUB"].table
    lookups = set()
    for record in table.ScriptList.ScriptRecord:
        if record.ScriptTag != script_tag or record.Script.DefaultLangSys is None:
            continue
        for i in record.Script.DefaultLangSys.FeatureIndex:
            feature = table.FeatureList.FeatureRecord[i]
            if feature.FeatureTag == feature_tag:
                lookups.update(feature.Feature.LookupListIndex)
    count = 0
    for index in sorted(lookups):
        lookup = table.LookupList.Lookup[index]
        for sub in lookup.SubTable:
            if lookup.LookupType == 7:
                sub = sub.ExtSubTable
            if getattr(sub, "LookupType", lookup.LookupType) == 3 and name in sub.alternates:
                count += len(sub.alternates[name])
    return count


def boxes(font, glyph_ids):
    glyph_set = font.getGlyphSet()
    from fontTools.pens.boundsPen import BoundsPen
    result = []
    for glyph_id in glyph_ids:
        pen = BoundsPen(glyph_set)
        glyph_set[font.getGlyphName(glyph_id)].draw(pen)
        result.append(list(pen.bounds) if pen.bounds else [0, 0, 0, 0])
    return result


def main():
    command, path = sys.argv[1], sys.argv[2]
    font = TTFont(path, lazy=True)
    if command == "features":
        print(json.dumps({script: features(font, script.ljust(4)) for script in sys.argv[3:]}))
    elif command == "alternates":
        print(json.dumps(alternates(font, sys.argv[3].ljust(4), sys.argv[4], int(sys.argv[5]))))
    elif command == "boxes":
        print(json.dumps(boxes(font, [int(g) for g in sys.argv[3:]])))


main()
