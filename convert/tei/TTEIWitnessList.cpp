/*
 * Writes the nested witness list of a TEI header. Write first has Collect gather the cited
 * witnesses and mark the sigla in use, then writes the sigla, and last the witnesses that no group
 * has covered. WriteSiglum calls itself for groups inside groups, and both it and WriteWitness
 * give an id on first writing and "sameAs" after that. The sets of written ids hold for the whole
 * list, while Levels only tells what already stands at each open nesting depth.
 */
#include "convert/tei/TTEIWitnessList.h"

#include "convert/css/CssSchrift.h"
#include "convert/css/SgmlText.h"
#include "convert/tei/TDateiToTEI.h"
#include "core/TPreferences.h"
#include "core/files/TXMLFile.h"
#include "core/format/TFontList.h"
#include "core/format/TSchrift.h"
#include "core/numbers/CssValues.h"
#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "document/format/TBiblioBasic.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"

namespace {

constexpr uint8_t WitListRank = 4;
constexpr uint8_t WitAbbrRank = 5;
constexpr uint8_t WitHiRank = 10;

QByteArray WitAttr(const QByteArray& name, const QByteArray& value)
{
    return ' ' + name + "=\"" + value + '"';
}

QByteArray SiglumId(int32_t k)
{
    return "sig" + QByteArray::number(k);
}

// The witnesses of the blocks in From..To-1 added to L.
void UniteWitnesses(TAppFile& app, int32_t From, int32_t To, std::vector<TBlockMs>& L)
{
    std::vector<TBlockMs> mss;
    int32_t b1 = 0, b2 = 0, n = 0;
    // Moves on by at least one position even if the block's end lies before p, so the loop cannot
    // stall.
    for (int32_t p = From; p < To && app.GetMssBlock(p, b1, b2, mss, n, To); p = std::max(p + 1, b2 + 1))
        UniteBlockMss(L, std::span<const TBlockMs>(mss.data(), size_t(std::max(n, 0))));
}

}  // namespace

TTEIWitnessList::TTEIWitnessList(TDateiToTEI& exporter, TDateiFormat& format, const TSgmlPrefs& prefs)
    : X(exporter), Fl(exporter.XMLFile()), Frm(format), FPrefs(prefs)
{
}

bool TTEIWitnessList::Write()
{
    for (int32_t i = 0; i < Frm.BiblioCount(); ++i)
        if (TBiblioBasic* biblio = Frm.Biblio(i))
            biblio->PrepareXMLExport();
    Collect();
    const bool anyUsed = std::find(Used.begin(), Used.end(), true) != Used.end();
    // Tested before the first tag is written, so a false result leaves no empty list in the file.
    if (L.empty() && !anyUsed)
        return false;
    Fl.ATag("listWit", XmlTag::Opening, WitListRank);
    Levels.assign(1, {});
    // A group of the sigla table that no entry names yet is still one of
    // the edition's groups: it stays a group.
    for (int32_t k = 1; k <= Frm.nSigla(); ++k)
        if ((Used[size_t(k)] || Frm.Sigla[size_t(k - 1)].nMss() > 1) && !WrittenAtLevel(k))
            WriteSiglum(k);
    for (TBlockMs& ms : L)
        if (!ms.Done)
            WriteWitness(ms.AsMs());
    Fl.ATag("listWit", XmlTag::Closing, WitListRank);
    return true;
}

void TTEIWitnessList::Collect()
{
    for (int32_t i = 1; i <= Frm.nApp(); ++i) {
        TAppFile& app = *Frm.AppFile(i);
        // Each entry as it names its witnesses: where by sigla, its numbers are text.
        int32_t from = 0;
        // Cuts the text at its entry tags: with tags at 10 and 50 and the end at 80, the ranges
        // are 0 to 10, 10 to 50 and 50 to 80. A search that finds nothing makes the current range
        // the last one.
        for (int32_t tag = app.Search(0, "{W"); from < app.PosLast(); tag = app.Search(tag + 2, "{W")) {
            const int32_t to = tag < 0 ? app.PosLast() : tag;
            // This object must live until the end of the loop body, so that it is still in place
            // while UniteWitnesses reads the range.
            const TAppFile::TSiglaNameWitnesses sigla(from > 0 && app.NamesWitnessesBySigla(from));
            UniteWitnesses(app, from, to, L);
            if (tag < 0)
                break;
            from = tag;
        }
    }
    // From here on Done means "written", so any value left from the entry scan must go.
    for (TBlockMs& ms : L)
        ms.Done = false;
    // Slot 0 stays unused, so the 1-based siglum index can be used directly.
    Used.assign(size_t(Frm.nSigla()) + 1, false);
    for (int32_t i = 0; i < Frm.DCFileCount(); ++i) {
        TDCFile* part = Frm.DCFile(i);
        if (part == nullptr)
            continue;
        for (int32_t p = part->Search(0, "{V"); p >= 0; p = part->Search(p + 2, "{V")) {
            // Only a "{V" followed by a digit carries a siglum number; other tags that begin the
            // same way are skipped.
            const uint8_t digit = part->GetChar(p + 2);
            if (digit < '0' || digit > '9')
                continue;
            const int32_t k = Frm.SiglumIDToIndex(uint32_t(part->GetInt(p + 2)));
            if (k < 1 || Used[size_t(k)])
                continue;
            Used[size_t(k)] = true;
            UniteBlockMss(L, std::span<const TMs>(Frm.Sigla[size_t(k - 1)].Mss));
        }
    }
    // A witness of the sigla table that no entry names yet is still one of
    // the edition's: its description must reach the file.
    for (const TSiglum& sig : Frm.Sigla)
        UniteBlockMss(L, std::span<const TMs>(sig.Mss));
}

bool TTEIWitnessList::WrittenAtLevel(int32_t k) const
{
    return Levels.back().count(k) > 0;
}

// A siglum written in an inner group also stands within all the groups around it, so each open
// level must know of it or would write it again.
void TTEIWitnessList::MarkWrittenAtOpenLevels(int32_t k)
{
    for (std::set<int32_t>& level : Levels)
        level.insert(k);
}

void TTEIWitnessList::WriteSiglum(int32_t k)
{
    const TSiglum& sig = Frm.Sigla[size_t(k - 1)];
    const bool first = SiglaWithId.insert(k).second;
    // A single witness gets no list. Siglum 3 for witness M12 is first written with xml:id="sig3"
    // and sameAs="M12", later only with sameAs="sig3". Done stays unset here, so that Write still
    // gives M12 an element of its own for the reference to point to.
    if (sig.nMss() == 1) {
        const QByteArray attrs = first ? WitAttr("xml:id", SiglumId(k)) + WitAttr("sameAs", X.MsToWit(sig.Mss[0]))
                                       : WitAttr("sameAs", SiglumId(k));
        Fl.ATag("witness" + attrs, XmlTag::Opening, WitListRank);
        WriteAbbr(sig);
        Fl.ATag("witness", XmlTag::Closing, WitListRank);
        MarkWrittenAtOpenLevels(k);
        return;
    }
    Fl.ATag("listWit" + WitAttr(first ? "xml:id" : "sameAs", SiglumId(k)), XmlTag::Opening, WitListRank);
    Fl.ATag("head", XmlTag::Opening, WitListRank);
    WriteAbbr(sig);
    Fl.ATag("head", XmlTag::Closing, WitListRank);
    std::vector<bool> covered(sig.Mss.size(), false);
    if (Preferences().XMLHierarchicalWitnesses) {
        // The new level starts empty, so a subgroup that already stands elsewhere in the list can
        // be repeated here by "sameAs".
        Levels.emplace_back();
        // Only sigla after k in the table are tried, which also guarantees that the recursion
        // ends. If k has witnesses 1, 2, 3 and 4 and a later siglum has 1 and 2, that one is
        // nested and only 3 and 4 are left to write directly.
        for (int32_t j = k + 1; j <= Frm.nSigla(); ++j) {
            const TSiglum& inner = Frm.Sigla[size_t(j - 1)];
            if (WrittenAtLevel(j) || inner.Mss.empty() || !AllMsInArray(sig.Mss, inner.Mss))
                continue;
            WriteSiglum(j);
            for (size_t m = 0; m < sig.Mss.size(); ++m)
                if (MsInArray(inner.Mss, sig.Mss[m]))
                    covered[m] = true;
        }
        // Must come before k is marked below, so that the mark goes to the levels around this
        // group.
        Levels.pop_back();
    }
    for (size_t m = 0; m < sig.Mss.size(); ++m)
        if (!covered[m])
            WriteWitness(sig.Mss[m]);
    Fl.ATag("listWit", XmlTag::Closing, WitListRank);
    MarkWrittenAtOpenLevels(k);
}

void TTEIWitnessList::WriteWitness(const TMs& ms)
{
    // Ticks the witness off in the collected list, so that the closing loop of Write does not
    // repeat one already written within a group.
    for (TBlockMs& listed : L)
        if (IsSameWitness(listed, ms))
            listed.Done = true;
    const QByteArray id = X.MsToWit(ms);
    const bool first = WitnessIds.insert(id).second;
    Fl.ATag("witness" + WitAttr(first ? "xml:id" : "sameAs", id), XmlTag::Opening, WitListRank);
    // Only the element that carries the xml:id may take a siglum; a repeat shows the plain id as
    // its text.
    const int32_t k = first ? UnwrittenSiglumOf(ms) : 0;
    if (k >= 1) {
        WriteAbbr(Frm.Sigla[size_t(k - 1)]);
        SiglaInWitnesses.insert(k);
    } else {
        Fl.AppendWProcess(QString::fromUtf8(id));
    }
    Fl.ATag("witness", XmlTag::Closing, WitListRank);
}

// A siglum that the list writes nowhere else names its witness in the
// witness's own element, so that a reader of "wit" finds the siglum and
// description there; one written with its own id is found by its "sameAs".
int32_t TTEIWitnessList::UnwrittenSiglumOf(const TMs& ms) const
{
    for (int32_t k = 1; k <= Frm.nSigla(); ++k) {
        const TSiglum& sig = Frm.Sigla[size_t(k - 1)];
        // Used sigla are ruled out even before their turn comes, because Write gives each of them
        // an element of its own.
        const bool written = Used[size_t(k)] || SiglaWithId.count(k) > 0 || SiglaInWitnesses.count(k) > 0;
        if (sig.nMss() == 1 && IsSameWitness(sig.Mss[0], ms) && !written)
            return k;
    }
    return 0;
}

void TTEIWitnessList::WriteAbbr(const TSiglum& sig)
{
    Fl.ATag("abbr", XmlTag::Opening | XmlTag::CanEmpty, WitAbbrRank);
    // Only the first blank splits the text: "P 46 x" gives "P" in the first font with the low four
    // flag bits and normal position and size, then "46 x" in the second font with all flags and
    // the siglum's own position and size.
    const qsizetype blank = sig.Txt.indexOf(u' ');
    WriteHi(blank < 0 ? sig.Txt : sig.Txt.left(blank), sig.Flags & 0xF, sig.Font1, 100, 100);
    const QString rest = blank < 0 ? QString() : sig.Txt.mid(blank + 1).trimmed();
    if (!rest.isEmpty())
        WriteHi(rest, sig.Flags, sig.Font2, sig.Position, sig.Size);
    Fl.ATag("abbr", XmlTag::Closing, WitAbbrRank);
    if (!sig.Comments.isEmpty())
        Fl.Append(": " + ::WideToSgml(sig.Comments, false, FPrefs));
}

void TTEIWitnessList::WriteHi(const QString& text, uint32_t flags, int32_t font, int32_t position, int32_t size)
{
    TSchrift S;
    S.Undefine();
    S.Flags = flags;
    // A negative number, or one without a font name, leaves the font undefined.
    if (font >= 0) {
        const QString name = Frm.IDToFontStr(font);
        if (!name.isEmpty())
            S.NID = int16_t(FontList().GetID(name));
    }
    QByteArray style = SchriftToCss(S, Frm.OpenType(), false, FPrefs);
    if (position != 100)
        style += CssDeclaration("position", "relative") +
                 CssDeclaration("top", QByteArray::number(position / 100.0, 'g', 6) + "em");
    // 100 is the normal size and needs no declaration; 70 gives a font-size of 70%.
    if (size != 100)
        style += CssDeclaration("font-size", QByteArray::number(size) + '%');
    QByteArray content;
    for (const char32_t c : text.toUcs4())
        content += CharToSgml(c, false, FPrefs);
    // Text without any formatting goes out bare, with no "hi" around it.
    if (style.isEmpty()) {
        Fl.Append(content);
        return;
    }
    QByteArray tag = "hi" + WitAttr("rend", style);
    if (Preferences().XMLRenderCSS != 0)
        tag += WitAttr("style", style);
    Fl.ATag(tag, XmlTag::Opening | XmlTag::CanEmpty, WitHiRank);
    Fl.Append(content);
    Fl.ATag("hi", XmlTag::Closing, WitHiRank);
}
