// The witness blocks of an apparatus window: where a block starts, building
// and resolving its sigla, and the witness groupings shown for a block and
// for the readings of an entry.
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "editor/apparatus/TAppWnd.h"
#include "editor/apparatus/TApparatusDialogs.h"

#include <QChar>
#include <algorithm>

namespace {

constexpr int32_t ResolveSiglaStep = 1117;
constexpr uint8_t Belongs = 1;
constexpr uint8_t PassOver = 2;
constexpr uint8_t Stop = 3;

bool IsDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// The letter of the tag whose boundary is at a: "{X", "\X}", or the "\"
// that ends the parameters of the opening before it.
char TagLetter(TDCFile& F, int32_t a)
{
    if (F.GetChar(a) == '{')
        return char(F.GetChar(a + 1));
    if (F.GetChar(a + 2) == '}')
        return char(F.GetChar(a + 1));
    const int32_t opening = F.SearchBack(a, "{");
    return opening >= 0 ? char(F.GetChar(opening + 1)) : '\0';
}

// A siglum tag "{V" between a and the visible character at c: a witness
// number (as parameter or as content) belongs to the block.
uint8_t SiglumBetween(TDCFile& F, int32_t a, int32_t c, bool& found)
{
    const int32_t s = F.SearchUntil(a, c, "{V");
    found = s >= 0 && s < c;
    if (!found)
        return PassOver;
    const char32_t first = F.GetChar(s + 2);
    const bool digit = IsDigit(first) || (first == '\\' && IsDigit(F.GetChar(s + 3)));
    return digit ? Belongs : Stop;
}

uint8_t ByCharacter(TDCFile& F, int32_t c, char32_t ch, int32_t& depth)
{
    switch (ch) {
    case '(': depth = std::max(depth - 1, 0); return PassOver;
    case ')': ++depth; return PassOver;
    case ',': return PassOver;
    case '^': {
        const char next = char(F.GetChar(c + 1));
        return next == '!' || next == '#' || next == '.' || next == '@' || next == '_' ? PassOver : Stop;
    }
    default: break;
    }
    if (IsDigit(ch))
        return Belongs;
    return QChar::isSpace(ch) ? PassOver : Stop;
}

}  // namespace

int32_t TAppWnd::BlockStart(int32_t A)
{
    TDCFile& F = Part();
    const bool editView = AnsichtModus() == 0;
    int32_t depth = 0;
    int32_t result = A;
    for (int32_t a = A;;) {
        const int32_t left = F.Left(a);
        if (left >= a || left < PosFirst())
            break;
        a = left;
        const bool atFirst = a <= PosFirst();
        if (!editView && !F.Pos2Flag(a).IsNormalText()) {
            if (atFirst)
                break;
            continue;
        }
        const int32_t c = F.Pos2RightChar(a);
        const char32_t ch = F.GetWideChar(c);
        uint8_t kind = Stop;
        if (ch == '\r') {
            kind = Stop;
        } else if (F.GetChar(a) == '\\' || F.GetChar(a) == '{') {
            const char letter = TagLetter(F, a);
            if (letter != 'F' && letter != 'V')
                break;
            bool siglum = false;
            kind = SiglumBetween(F, a, c, siglum);
            if (!siglum)
                kind = ByCharacter(F, c, ch, depth);
        } else {
            kind = ByCharacter(F, c, ch, depth);
        }
        if (kind == Belongs && depth <= 0)
            result = a;
        if (kind == Stop && depth < 1)
            break;
        if (atFirst)
            break;
    }
    return result;
}

void TAppWnd::GoToBlockStart()
{
    EndSelection(false);
    SetMarkPos(-1);
    SetCaretActPos(BlockStart(GetPosCaret()));
}

bool TAppWnd::SiglaBlockBilden(int32_t N, int32_t Realm, int32_t Sigla)
{
    TDatei* D = Document();
    if (D == nullptr || !App().SiglaBlockBilden(N, Realm, Sigla))
        return false;
    D->SetUndo(ResolveSiglaStep + Sigla, false);
    return true;
}

int32_t TAppWnd::GetCaretSiglumRealm()
{
    return App().Pos2SiglumRealm(GetPosCaret());
}

void TAppWnd::ShowAt(int32_t A)
{
    Show();
    MoveCaretTo(A);
    SetCaretToActPos(true, false);
}

void TAppWnd::ShowBlockWitnesses()
{
    TDatei* D = Document();
    int32_t B1 = 0, B2 = 0, n = 0;
    std::vector<TBlockMs> mss;
    if (D == nullptr || D->Format == nullptr || !App().GetMssBlock(BlockStart(GetPosCaret()), B1, B2, mss, n))
        return;
    mss.resize(size_t(std::max(n, 0)));
    TApparatusDialogs::Current().ShowWitnessGroups({}, App().Pos2SiglumRealm(B1), mss, *D->Format);
}

// Each present witness gets the number of the reading that cites it; a
// witness cited by two readings is marked -2.
void TAppWnd::ShowVariantGroups()
{
    TDatei* D = Document();
    if (D == nullptr || D->Format == nullptr)
        return;
    std::vector<TBlockMs> present;
    if (!D->GetPresentMss(App().GetRelevantWord(GetPosCaret()), present) || present.empty()) {
        ResMessageBox(379, 378, MsgBox::IconWarning);
        return;
    }
    std::vector<TWitnessReading> readings;
    for (const TBlockMs& ms : present)
        readings.push_back({ms, 0});
    TVariants variants;
    const int32_t count = App().GetVariants(GetPosCaret(), variants, true);
    for (int32_t i = 0; i < count && i < int32_t(variants.size()); ++i) {
        int32_t B1 = 0, B2 = 0, n = 0;
        std::vector<TBlockMs> mss;
        const TVariant& v = variants[size_t(i)];
        // The block starts at M1; a limit at its end would cut off what
        // tells where it ends.
        if (!App().GetMssBlock(v.M1, B1, B2, mss, n))
            continue;
        mss.resize(size_t(std::max(n, 0)));
        for (TWitnessReading& r : readings)
            if (std::any_of(mss.begin(), mss.end(), [&](const TBlockMs& m) { return IsSameWitness(m, r.Ms); }))
                r.Reading = r.Reading == 0 ? i + 1 : -2;
    }
    TApparatusDialogs::Current().ShowWitnessGroups(readings, GetCaretSiglumRealm(), present, *D->Format);
}
