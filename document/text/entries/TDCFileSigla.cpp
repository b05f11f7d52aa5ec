// Sigla in the text: a V area stores a siglum's identifier (and the
// witnesses missing at its place); its visible content is generated from
// the siglum's definition in the document format.
#include "document/text/part/TDCFile.h"

#include "core/markup/MarkupConversion.h"
#include "core/witnesses/TBlockMs.h"
#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "core/TDateiFormatBasic.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/references/TPartRefresh.h"
#include "document/text/part/TSystemColors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "platform/fonts/TFontStore.h"
#include "resources/StringTable.h"

#include <cmath>

namespace {

constexpr uint32_t FirstPartAttributes = 0xF0CF;
constexpr uint32_t SecondPartAttributes = 0xF300F;
constexpr int32_t DCFileSiglaStandByText = 11;
constexpr int32_t RefreshingSiglaCaption = 97;
constexpr uint8_t SymbolCharset = 2;

// End stays -1 for an area that is opened but never closed; code that replaces the area has to
// check for that.
struct TSiglumArea {
    QByteArray Params;   // between "{V" and "\"
    int32_t End = -1;    // after "\V}"
};

// Succeeds as soon as the opening is complete, even when the closing is absent, so identifier and
// witnesses can still be read from such an area.
bool ReadArea(TDCFile& part, int32_t A, TSiglumArea& area)
{
    if (A < 0 || part.GetChar(A) != '{' || part.GetChar(A + 1) != 'V')
        return false;
    const int32_t backslash = AreaScan::OpeningEnd(part, A);
    if (backslash < 0)
        return false;
    const int32_t closing = AreaScan::ClosingOf(part, A);
    area.Params = part.GetAnsiString(A + 2, backslash - 1);
    area.End = closing >= 0 ? closing + 3 : -1;
    return true;
}

// For "12|M..." this gives 12. Text that is not a number gives 0, which GetSiglumIndex treats as
// no siglum.
uint32_t AreaID(const QByteArray& params)
{
    const qsizetype bar = params.indexOf('|');
    return params.left(bar < 0 ? params.size() : bar).toUInt();
}

// One decimal, as the size and position items carry.
QByteArray OneDecimal(double value)
{
    return QByteArray::number(value, 'f', 1);
}

bool UsesSymbolCharset(TDCFile& part, int32_t font)
{
    TDateiFormatBasic* format = part.GetDateiFormat();
    const QString name = format != nullptr ? format->IDToFontStr(font) : QString();
    if (name.isEmpty())
        return false;
    try {
        TFontKey key;
        key.FaceName = name;
        return TAppContext::Current().Global<TFontStore>().Face(key).Metrics().SymbolCmap;
    } catch (...) {
        return false;  // a font that cannot be found is drawn as text
    }
}

}  // namespace

// The index counts from 1, so callers subtract 1 before using it on SiglaList; -1 means not found.
// B is set once an area and a sigla list exist, even if the identifier turns out to be unknown,
// and is left alone otherwise.
int32_t TDCFile::GetSiglumIndex(int32_t A, int32_t& B)
{
    TSiglumArea area;
    const std::vector<TSiglum>* sigla = PartRefresh::Events(*this).SiglaList();
    if (!ReadArea(*this, A, area) || sigla == nullptr)
        return -1;
    B = area.End;
    const uint32_t id = AreaID(area.Params);
    if (id == 0)
        return -1;
    for (size_t i = 0; i < sigla->size(); ++i)
        if ((*sigla)[i].ID == id)
            return int32_t(i) + 1;
    return -1;
}

// Clears the results first, so an unknown siglum yields an empty list and a count of 0.
void TDCFile::Siglum2Mss(int32_t A, int32_t& B, std::vector<TBlockMs>& HMss, int32_t& nMss)
{
    HMss.clear();
    nMss = 0;
    const int32_t index = GetSiglumIndex(A, B);
    if (index < 0)
        return;
    HMss = MsArrayToBlockMs((*PartRefresh::Events(*this).SiglaList())[size_t(index - 1)].Mss);
    nMss = int32_t(HMss.size());
}

// nMissing remains -1 when the area has no "|M" item, which tells it apart from a list that was
// read.
void TDCFile::GetSiglumData(int32_t A, uint32_t& ID, std::vector<TMs>& HMissing, int32_t& nMissing)
{
    HMissing.clear();
    nMissing = -1;
    ID = 0;
    TSiglumArea area;
    if (!ReadArea(*this, A, area))
        return;
    ID = AreaID(area.Params);
    const qsizetype item = area.Params.indexOf("|M");
    if (item < 0)
        return;
    // The witness list runs from behind "|M" to the end of the parameters, so that item has to be
    // the last one, as Siglum2String writes it.
    nMissing = ParseMsList(QByteArrayView(area.Params).sliced(item + 2), HMissing);
}

// Builds the whole area, from "{V" to "\V}", without touching the part. A selects the base size: a
// negative A is the size itself negated (-80 means 80), a positive A is a text position whose font
// size is taken, and 0 keeps 100.
QByteArray TDCFile::Siglum2String(const TSiglum& S, int32_t A, const std::vector<TMs>& HMissing, int32_t nMissing,
                                  TUseColor UseColor, int32_t Realm)
{
    int32_t base = 100;
    if (A < 0) {
        base = -A;
    } else if (A > 0) {
        TSchrift here;
        Pos2Schrift(A, here);
        // A position without a usable size keeps the base of 100, on which the sizes below depend.
        if (here.Size != FormatAlgebra::NotSetInt && here.Size > 0)
            base = here.Size;
    }
    QByteArray colour;
    if (UseColor == ucUse) {
        // A siglum without witnesses, or outside the requested realm, gets the disabled colour,
        // even if it has a colour of its own. A negative Realm switches the realm test off.
        const bool active = S.nMss() > 0 && (Realm < 0 || S.InRealm(Realm));
        const int32_t c = !active ? TSystemColors::Current().DisabledText()
                          : S.Color != FormatAlgebra::NotSetInt ? S.Color
                                                                : TSystemColors::Current().EditText();
        colour = 'q' + QByteArray::number(c) + '|';
    } else if (UseColor == ucSelected) {
        colour = 'q' + QByteArray::number(TSystemColors::Current().HighlightedText()) + '|';
    }
    const QByteArray text = StrToMarkup(S.Txt, false);
    // Only the first space divides the siglum: "A b c" gives "A" and "b c". The space itself is
    // not written, and each half gets its own font area.
    const qsizetype space = text.indexOf(' ');
    const QByteArray first = space < 0 ? text : text.left(space);
    const QByteArray second = space < 0 ? QByteArray() : text.mid(space + 1);

    QByteArray content;
    const uint32_t firstFlags = S.Flags & FirstPartAttributes;
    if (S.Font1 >= 0 || firstFlags != 0 || !colour.isEmpty() || base != 100) {
        QByteArray items;
        if (S.Font1 >= 0) {
            items += 'g' + QByteArray::number(S.Font1) + '|';
            // The charset item is added only for fonts with a symbol character map, which the
            // font's metrics tell.
            if (UsesSymbolCharset(*this, S.Font1))
                items += "a" + QByteArray::number(SymbolCharset) + '|';
        }
        TSchrift::SchriftFlagsToString(firstFlags, nullptr, items);
        if (base != 100)
            items += 's' + QByteArray::number(base) + '|';
        // The width is scaled with the base size: at base 100 a Wide of 12 becomes 100 / 120 * 12
        // = 10.
        if (S.Wide != FormatAlgebra::NotSetInt)
            items += 'w' + QByteArray::number(std::lround(double(base) / 120.0 * S.Wide)) + '|';
        items += colour;
        // Items carry their separator behind them, so the last one is dropped before the backslash
        // that ends the list.
        if (items.endsWith('|'))
            items.chop(1);
        content = "{F" + items + '\\' + first + "\\F}";
    } else {
        content = first;
    }
    if (space >= 0) {
        QByteArray items;
        if (S.Font2 >= 0)
            items += 'g' + QByteArray::number(S.Font2) + '|';
        TSchrift::SchriftFlagsToString(S.Flags & SecondPartAttributes, nullptr, items);
        // Size and Position are percentages of the base: base 80 with Size 70 writes "s56.0". When
        // the caller gave the size through a negative A, the item is written even at 100 percent.
        if (S.Size != 100 || A < 0)
            items += 's' + OneDecimal(base * S.Size / 100.0) + '|';
        if (S.Position != 0)
            items += 'h' + OneDecimal(base * S.Position / 100.0) + '|';
        items += colour;
        if (items.endsWith('|'))
            items.chop(1);
        content += items.isEmpty() ? second : "{F" + items + '\\' + second + "\\F}";
    }
    // The count of missing witnesses is shown as a negative number behind the siglum, so two
    // missing ones appear as -2. Both 0 and -1 show nothing.
    if (nMissing > 0)
        content += "{Fv+\\-" + QByteArray::number(nMissing) + "\\F}";
    QByteArray area = "{V" + QByteArray::number(S.ID);
    // The list is stored in the parameters as well, because the visible count alone could not
    // restore it at the next refresh.
    if (nMissing > 0)
        area += "|M" + MsArrayToText(HMissing).toUtf8();
    return area + '\\' + content + "\\V}";
}

// Regenerates one area from its definition while carrying over its missing witnesses. An area that
// is unclosed, has no parameters or names an unknown siglum keeps its present content.
void TDCFile::UpdateSiglum(int32_t A, ::TLocation* HasChanged)
{
    TSiglumArea area;
    if (!ReadArea(*this, A, area) || area.Params.isEmpty() || area.End < 0)
        return;
    int32_t B = 0;
    const int32_t index = GetSiglumIndex(A, B);
    if (index < 0)
        return;
    uint32_t id = 0;
    std::vector<TMs> missing;
    int32_t nMissing = -1;
    GetSiglumData(A, id, missing, nMissing);
    const TSiglum& S = (*PartRefresh::Events(*this).SiglaList())[size_t(index - 1)];
    const QByteArray text = Siglum2String(S, A, missing, nMissing, ucNo, -1);
    // An area that already matches is not rewritten, so a refresh edits only the sigla whose
    // appearance differs.
    if (GetAnsiString(A, area.End - 1) == text)
        return;
    // Reported before the insertion, while A and area.End still describe the old text.
    GetHasChanged(HasChanged, A - 1, -1, -1, text, area.End);
    // Both bounds lie outside the replaced range: the bytes from A to area.End - 1 are exchanged.
    Ins(A - 1, area.End, text.constData());
}

// Returns false when the pass was stopped early; areas handled up to then keep their new content.
// Window updates are held for as long as the local object lives.
bool TDCFile::RefreshSigla()
{
    const PartRefresh::TWindowUpdateHeld held(*this);
    const std::unique_ptr<TProgress> progress = TAppContext::Current().UI().OpenProgress(
        LoadStr(DCFileSiglaStandByText), LoadStr(RefreshingSiglaCaption), true);
    PartRefresh::TPassProgress pass(*this, *progress, nullptr);
    // Searching on from p + 2 steps over the "{V" just handled and stays valid when UpdateSiglum
    // changes the area's length, since its start does not move.
    for (int32_t p = Search(0, "{V"); p >= 0; p = Search(p + 2, "{V")) {
        UpdateSiglum(p, nullptr);
        if (pass.Step(p))
            return false;
    }
    return true;
}
