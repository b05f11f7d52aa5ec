/*
 * Opens one face of a font file through FreeType and answers for its metrics, glyphs, coverage and
 * kerning in unscaled font units. The constructor chooses the character map first, because the
 * metrics and character sets it reads next depend on whether that is a symbol map. Glyph boxes are
 * cached one by one as they are asked for; coverage and kerning pairs are built together on the
 * first request for either. Even const methods may therefore change the caches and FreeType's
 * glyph slot, so one object must not be used by two threads at once.
 */
#include "platform/fonts/TFontFace.h"

#include "platform/fonts/EFontError.h"
#include "platform/fonts/KernTable.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>

namespace {

// A 'kern' table larger than this is damaged: 64 subtables of 65535 pairs
// stay below it.
constexpr FT_ULong MaxKernTableBytes = 32u << 20;
// Pairs by character after glyph pairs are spread over every character of
// each glyph; far above any real font, it bounds a hostile one.
constexpr size_t MaxKernPairs = size_t(1) << 20;

// Keeps outlines in design units, so that no result depends on a pixel size.
constexpr FT_Int32 DesignLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Windows character sets by OS/2 code-page bit, in the order reported.
struct TCodePageBit {
    int bit;
    uint8_t charset;
};
// The entry for charset 2 must stay last: ReadCharsets looks only at the last charset found to
// tell whether 2 is already listed.
constexpr TCodePageBit CodePageBits[] = {
    {0, 0},    {1, 238},  {2, 204},  {3, 161},  {4, 162},  {5, 177},  {6, 178},  {7, 186},
    {8, 163},  {16, 222}, {17, 128}, {18, 134}, {19, 129}, {20, 136}, {21, 130}, {31, 2},
};

char16_t ClampChar(uint32_t code)
{
    // Larger codes stop at 0xFFFF; a plain cast would turn 0x1F600 into 0xF600.
    return char16_t(std::min<uint32_t>(code, 0xFFFF));
}

}  // namespace

TFontFace::TFontFace(FT_LibraryRec_* library, const QString& file, int32_t faceIndex)
    : FFile(file), FFaceIndex(faceIndex)
{
    const QByteArray path = QFile::encodeName(file);
    if (FT_New_Face(library, path.constData(), faceIndex, &FFace) != 0 || !FFace)
        throw EFontError("cannot open font file " + path.toStdString());
    if (!FT_IS_SCALABLE(FFace) || FFace->units_per_EM == 0) {
        // A constructor that throws never reaches the destructor, so the face is released here.
        FT_Done_Face(FFace);
        throw EFontError("font has no outlines: " + path.toStdString());
    }
    // The symbol map is tried only when there is no Unicode map. This comes before the two reads
    // below, which both test SymbolCmap.
    if (FT_Select_Charmap(FFace, FT_ENCODING_UNICODE) != 0
        && FT_Select_Charmap(FFace, FT_ENCODING_MS_SYMBOL) == 0)
        FMetrics.SymbolCmap = true;
    ReadMetrics();
    ReadCharsets();
}

TFontFace::~TFontFace()
{
    // The library given to the constructor must still be open here, since closing it discards its
    // faces.
    FT_Done_Face(FFace);
}

QString TFontFace::FamilyName() const
{
    return QString::fromUtf8(FFace->family_name ? FFace->family_name : "");
}

QByteArray TFontFace::PostScriptName() const
{
    const char* name = FT_Get_Postscript_Name(FFace);
    return QByteArray(name ? name : "");
}

QString TFontFace::StyleName() const
{
    return QString::fromUtf8(FFace->style_name ? FFace->style_name : "");
}

uint32_t TFontFace::GlyphCount() const
{
    return uint32_t(FFace->num_glyphs);
}

void TFontFace::ReadMetrics()
{
    TDesignMetrics& m = FMetrics;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_HHEA));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_POST));
    // FreeType marks a font without an OS/2 table by this version; the fallbacks below then apply.
    if (os2 && os2->version == 0xFFFF)
        os2 = nullptr;

    m.UnitsPerEm = FFace->units_per_EM;
    // The win values count unless both are zero. Descent is kept positive, while FreeType's
    // descender is normally negative, hence the sign change in the other branch.
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        m.Ascent = os2->usWinAscent;
        m.Descent = os2->usWinDescent;
    } else {
        m.Ascent = FFace->ascender;
        m.Descent = -FFace->descender;
    }
    // Ascent 1900 and descent 500 on an em of 2048 leave 352.
    m.InternalLeading = m.Ascent + m.Descent - m.UnitsPerEm;
    // Windows keeps the line gap of the hhea cell, less what the taller win
    // cell already adds to it.
    if (hhea) {
        const int32_t hheaCell = hhea->Ascender - hhea->Descender;
        // With a gap of 100 and an hhea cell of 2300, a win cell of 2360 leaves 40, and one of
        // 2400 or more leaves 0.
        m.ExternalLeading = std::max(0, hhea->Line_Gap - ((m.Ascent + m.Descent) - hheaCell));
    }
    m.MaxCharWidth = hhea ? hhea->advance_Width_Max : FFace->max_advance_width;
    m.AveCharWidth = os2 ? os2->xAvgCharWidth : CharAbc(U'x').Advance();
    m.UnderlinePosition = post ? post->underlinePosition : FFace->underline_position;
    m.UnderlineThickness = post ? post->underlineThickness : FFace->underline_thickness;
    m.StrikeoutPosition = os2 ? os2->yStrikeoutPosition : m.Ascent / 3;
    m.StrikeoutSize = os2 ? os2->yStrikeoutSize : m.UnderlineThickness;

    uint32_t first = os2 ? os2->usFirstCharIndex : 0x20;
    uint32_t last = os2 ? os2->usLastCharIndex : 0xFFFF;
    // A symbol font may state its range in the private use area; it is brought down to the 8-bit
    // codes that GlyphIndex accepts, so 0xF020 becomes 0x20.
    if (m.SymbolCmap) {
        first = first >= 0xF000 ? first - 0xF000 : first;
        last = last >= 0xF000 ? last - 0xF000 : last;
    }
    // The range is only ever widened: a first character of 0x20 is reported as 0x1E, and a last
    // one below 0x20 as 0x20.
    m.FirstChar = std::min<char16_t>(ClampChar(first), 0x1E);
    m.LastChar = std::max<char16_t>(ClampChar(last), 0x20);
    m.Outline = FT_IS_SCALABLE(FFace);
}

void TFontFace::ReadCharsets()
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
    // The code-page bits exist only from version 1 of the table on.
    if (os2 && os2->version != 0xFFFF && os2->version >= 1)
        for (const TCodePageBit& bit : CodePageBits)
            if (os2->ulCodePageRange1 & (FT_ULong(1) << bit.bit))
                FCharsets.push_back(bit.charset);
    // The list is never left empty, and a symbol font has charset 2 in it whatever its code-page
    // bits say.
    if (FCharsets.empty())
        FCharsets.push_back(FMetrics.SymbolCmap ? 2 : 0);
    else if (FMetrics.SymbolCmap && FCharsets.back() != 2)
        FCharsets.push_back(2);
}

uint32_t TFontFace::GlyphIndex(char32_t c) const
{
    if (c > 0x10FFFF)
        return 0;
    // Symbol fonts map their 8-bit codes into the private use area.
    if (FMetrics.SymbolCmap && c < 0x100)
        if (const FT_UInt glyph = FT_Get_Char_Index(FFace, 0xF000 + c))
            return glyph;
    // Also reached by a symbol font that has no glyph at the shifted code; 0 means that the map
    // lacks the character.
    return FT_Get_Char_Index(FFace, c);
}

TGlyphBox TFontFace::GlyphBox(uint32_t glyph) const
{
    if (auto found = FBoxes.find(glyph); found != FBoxes.end())
        return found->second;
    TGlyphBox box;
    // A glyph that is out of range or fails to load leaves the box as constructed, and that is
    // cached too, so the load is not tried again.
    if (glyph < GlyphCount() && FT_Load_Glyph(FFace, glyph, DesignLoadFlags) == 0) {
        const FT_GlyphSlot slot = FFace->glyph;
        box.Advance = int32_t(slot->metrics.horiAdvance);
        // A glyph without points, such as a space, gets its advance only.
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
            FT_BBox cbox;
            // The box spans the curves' control points as well, so it may be larger than the ink
            // but not smaller.
            FT_Outline_Get_CBox(&slot->outline, &cbox);
            box.XMin = int32_t(cbox.xMin);
            box.YMin = int32_t(cbox.yMin);
            box.XMax = int32_t(cbox.xMax);
            box.YMax = int32_t(cbox.yMax);
        }
    }
    FBoxes.emplace(glyph, box);
    return box;
}

TAbcWidths TFontFace::GlyphAbc(uint32_t glyph) const
{
    const TGlyphBox box = GlyphBox(glyph);
    // The three widths add up to the advance: XMin 50, XMax 450 and advance 500 give 50, 400 and
    // 50. A blank glyph puts its whole advance in the last.
    if (box.XMin == box.XMax && box.YMin == box.YMax)
        return {0, 0, box.Advance};
    return {box.XMin, box.XMax - box.XMin, box.Advance - box.XMax};
}

void TFontFace::ReadCharacterMap() const
{
    std::vector<std::pair<char32_t, uint32_t>> mapped;  // character, glyph
    FT_UInt glyph = 0;
    // FreeType reports the end of the map by glyph 0, not by a code.
    for (FT_ULong code = FT_Get_First_Char(FFace, &glyph); glyph != 0;
         code = FT_Get_Next_Char(FFace, code, &glyph)) {
        if (code > 0x10FFFF)
            continue;
        mapped.emplace_back(char32_t(code), glyph);
        // Mirrors the shift in GlyphIndex: a glyph at 0xF041 is also recorded under 0x41.
        if (FMetrics.SymbolCmap && code >= 0xF000 && code <= 0xF0FF)
            mapped.emplace_back(char32_t(code - 0xF000), glyph);
    }
    // The shifted codes were added out of order, and the merging below needs ascending ones.
    std::sort(mapped.begin(), mapped.end());

    std::vector<TCodeRange> ranges;
    for (const auto& [code, g] : mapped) {
        // Codes that repeat or follow on extend the range: 0x41, 0x42 and 0x44 give 0x41-0x42 and
        // 0x44-0x44.
        if (!ranges.empty() && code <= ranges.back().Last + 1)
            ranges.back().Last = std::max(ranges.back().Last, code);
        else
            ranges.push_back({code, code});
    }
    FCoverage = std::move(ranges);

    std::vector<TKernPair> pairs;
    FT_ULong length = 0;
    // Without a buffer this call only asks for the table's length, which is checked before memory
    // is taken.
    if (FT_Load_Sfnt_Table(FFace, TTAG_kern, 0, nullptr, &length) == 0 && length > 0
        && length <= MaxKernTableBytes) {
        QByteArray table(qsizetype(length), Qt::Uninitialized);
        if (FT_Load_Sfnt_Table(FFace, TTAG_kern, 0, reinterpret_cast<FT_Byte*>(table.data()), &length) == 0) {
            // Several characters may share a glyph, so a glyph pair becomes each combination of
            // them: two on the left and three on the right give six pairs.
            std::unordered_multimap<uint32_t, char32_t> charsOfGlyph;
            for (const auto& [code, g] : mapped)
                charsOfGlyph.emplace(g, code);
            for (const TGlyphKernPair& pair : ReadKernTable(table)) {
                const auto lefts = charsOfGlyph.equal_range(pair.Left);
                const auto rights = charsOfGlyph.equal_range(pair.Right);
                for (auto l = lefts.first; l != lefts.second && pairs.size() < MaxKernPairs; ++l)
                    for (auto r = rights.first; r != rights.second && pairs.size() < MaxKernPairs; ++r)
                        pairs.push_back({l->second, r->second, pair.Amount});
            }
        }
    }
    // KernAmount searches by halves and relies on this order; so does the removal of repeats,
    // which only sees neighbours.
    std::sort(pairs.begin(), pairs.end(), [](const TKernPair& a, const TKernPair& b) {
        return a.First != b.First ? a.First < b.First : a.Second < b.Second;
    });
    // A character pair can come up twice, for instance where a symbol font maps both 0x41 and
    // 0xF041, to different glyphs.
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const TKernPair& a, const TKernPair& b) {
                                return a.First == b.First && a.Second == b.Second;
                            }),
                pairs.end());
    // Stored even when empty, so that a font without kerning is not read again at each request.
    FKernPairs = std::move(pairs);
}

const std::vector<TKernPair>& TFontFace::KernPairs() const
{
    if (!FKernPairs)
        ReadCharacterMap();
    return *FKernPairs;
}

int32_t TFontFace::KernAmount(char32_t first, char32_t second) const
{
    const std::vector<TKernPair>& pairs = KernPairs();
    // Finds the first pair not before the key, which may be a different pair or the end; a pair
    // not listed kerns by 0.
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(first, second),
                                        [](const TKernPair& pair, const std::pair<char32_t, char32_t>& key) {
                                            return std::make_pair(pair.First, pair.Second) < key;
                                        });
    return found != pairs.end() && found->First == first && found->Second == second ? found->Amount : 0;
}

const std::vector<TCodeRange>& TFontFace::Coverage() const
{
    // This fills the kerning pairs as well, so a later KernPairs call costs nothing more.
    if (!FCoverage)
        ReadCharacterMap();
    return *FCoverage;
}
