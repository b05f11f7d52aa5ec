#include "editor/spelling/TSpellScan.h"

#include "core/GeneralProcs.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/TTextFlags.h"
#include "core/search/SearchCodes.h"
#include "core/tables/TLanguageArray.h"
#include "core/text/StringRoutines.h"
#include "document/text/part/TDCFile.h"
#include "editor/PumpPaintMessages.h"
#include "editor/spelling/IgnoredWords.h"
#include "editor/spelling/TSpellEngines.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "resources/StringTable.h"

#include <QChar>
#include <cmath>

namespace {

// Options of the plain text of a word: as the spell check has always read it.
constexpr int32_t WordPlainText = 113;

// Areas whose text is no word of the running text.
constexpr uint16_t NonWordAreas =
    TTextFlags::KindSet(TTextFlags::KindCommand, TTextFlags::KindEntry, TTextFlags::KindSiglum,
                        TTextFlags::KindFootnote, TTextFlags::KindReference);

bool IsLetterOrDigit(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit: return true;
    default: return false;
    }
}

// An apostrophe inside a word ("wouldn't", "aujourd'hui"): the typewriter
// one or the typographic one.
bool IsApostrophe(char32_t c)
{
    return c == U'\'' || c == U'\u2019';
}

// Escapes that end a word: quotation mark, non-breaking space, full stop,
// backslash, at sign, braces and the non-breaking hyphen.
bool EndsWord(uint8_t escaped)
{
    switch (escaped) {
    case '"':
    case '+':
    case '.':
    case '/':
    case '@':
    case '[':
    case ']':
    case '_': return true;
    default: return false;
    }
}

}  // namespace

TSpellScan::TSpellScan(TDChild& AW, TSpellEngines& Engines) : W(AW), F(AW.Part()), FEngines(Engines)
{
    FEngines.SelectEngine(-1);
    A3 = std::max(W.GetPosCaret(), W.GetPosMark());
    while (A3 > 0 && IsWordChar(A3)) {
        const int32_t left = F.Left(A3);
        if (left >= A3)
            break;
        A3 = left;
    }
    A2 = A3;
}

TSpellChecker* TSpellScan::SpellChecker() const
{
    return FEngines.Current();
}

int32_t TSpellScan::Last() const
{
    return W.PosLast() - 2;
}

// The next visible position; past the end when the text has none.
int32_t TSpellScan::Next(int32_t A)
{
    const int32_t right = F.Right(A);
    return right > A ? right : Last() + 1;
}

bool TSpellScan::IsWordChar(int32_t P)
{
    const int32_t C = F.Pos2RightChar(P);
    const TTextFlags flags = F.Pos2Flag(C);
    if (C != P && flags.HasFlag(NonWordAreas))
        return false;
    if (flags.HasFlag(TTextFlags::KindCommand) && !flags.Equals(F.Pos2Flag(P)))
        return false;
    const char32_t c = F.GetWideChar(C);
    if (c == U'^')
        return !EndsWord(F.GetChar(C + 1));
    if (c < 256 && (c == U' ' || c == U'\r' || c == U'\t' || c == U'\n' || c == 29))
        return false;
    return IsLetterOrDigit(c);
}

bool TSpellScan::CheckNext()
{
    W.Host().SetStatusLine(LoadStr(659));
    BeginBusy();
    FEscape = TEscapePoller(1);
    for (;;) {
        bool reachedFormat = false;
        try {
            if (CheckWord(reachedFormat))
                return true;
        } catch (const std::exception&) {
            EndCheck();
            return reachedFormat;
        }
        if (A1 >= Last())
            return false;
    }
}

// One word of the walk: true when it is shown; at the end of the text the
// walk is ended and A1 stands at or after the last position.
bool TSpellScan::CheckWord(bool& reachedFormat)
{
    A1 = F.Left(A3);
    while (A1 <= Last() && IsWordChar(A1))
        A1 = Next(A1);
    while (A1 <= Last() && !IsWordChar(A1))
        A1 = Next(A1);
    if (A1 >= Last()) {
        EndCheck();
        return false;
    }
    A2 = A3 = A1;
    while (A2 <= Last() && IsWordChar(A3)) {
        A2 = A3;
        A3 = Next(A3);
    }
    WortW = WordText(A1, A3);
    F.Pos2Schrift(F.Pos2RightChar(A1), FSchrift);
    reachedFormat = true;

    bool check = ShouldCheck();
    if (FSchrift.Lang != FLanguageID) {
        FLanguageID = FSchrift.Lang;
        if (check)
            FEngines.SelectEngine(FLanguageID);
    }
    if (check && SpellChecker() != nullptr && TakeWholeForm())
        check = false;
    if (check) {
        FFollowingChar = F.GetWideChar(F.Pos2RightChar(A3));
        check = !IsIgnoredWord(WortW);
    }
    if (F.PosLast() > 0)
        W.Host().SetStatusGauge(int32_t(std::nearbyint(double(A1) / F.PosLast() * 100)));
    FEscaped = FEscape.Pressed();
    PumpPaintMessages(FPumpWindow);
    const bool ask = check && SpellChecker() != nullptr && SpellChecker()->MustAsk(WortW, FFollowingChar);
    if (!ask && !FEscaped)
        return false;
    ShowWord();
    return true;
}

// The word's text from From up to After, without soft hyphens and ^!.
QString TSpellScan::WordText(int32_t From, int32_t After)
{
    return StringReplaceMulti(F.GetPlainWideString(From, After - 1, WordPlainText),
                              {QStringLiteral("^-"), QStringLiteral("^!")}, {QString(), QString()});
}

// A word that an apostrophe joins to the next ("wouldn't", "O'Brien's",
// "aujourd'hui") is asked about whole first: the dictionaries know such
// forms, and their pieces alone are no words. True when the whole form is
// accepted, and the walk then goes on after it; where it is unknown, its
// pieces are checked one by one.
bool TSpellScan::TakeWholeForm()
{
    int32_t end = A3;
    while (end < Last() && IsApostrophe(F.GetWideChar(F.Pos2RightChar(end)))) {
        const int32_t after = Next(end);
        if (after > Last() || !IsWordChar(after))
            break;
        end = after;
        while (end <= Last() && IsWordChar(end))
            end = Next(end);
    }
    if (end == A3)
        return false;
    const QString whole = WordText(A1, end);
    const char32_t following = F.GetWideChar(F.Pos2RightChar(end));
    if (!IsIgnoredWord(whole) && SpellChecker()->MustAsk(whole, following))
        return false;
    A3 = end;
    return true;
}

// Text marked as of no language or not to be proofed is passed over, and
// hidden text outside the edit view.
bool TSpellScan::ShouldCheck()
{
    const TLanguageArray& languages = LanguageArray();
    if (FSchrift.Lang == languages.GetID(0) || FSchrift.Lang == languages.GetID(1))
        return false;
    return FSchrift.GetFontStyle(TSchrift::fsHidden) != 1 || W.AnsichtModus() == 0;
}

void TSpellScan::ShowWord()
{
    SLSpell.clear();
    if (!FEscaped && SpellChecker() != nullptr)
        SpellChecker()->GetSuggestions(WortW, SLSpell);
    EndCheck();
    if (FEscaped)
        WortW.clear();
    W.SetCaretMark(F.Pos2RightChar(A1), A3);
}

void TSpellScan::EndCheck()
{
    W.Host().SetStatusGauge(-1);
    W.Host().SetStatusLine(QString());
    if (SpellChecker() != nullptr)
        SpellChecker()->CleanUp();
    EndBusy();
}

// The word goes whatever the window's preference for typing over a
// selection, and with the new text as one undo step.
void TSpellScan::ReplaceWord(const QString& Text)
{
    W.DeleteSelection(false, false);
    W.ExIns(SearchCodesToMarkupA(StrToMarkup(Text, false), false));
    A3 = W.GetPosCaret();
}
