/*
 * Rewrites a stretch of marked-up text in place, either changing letter case or replacing
 * character sequences from a table loaded by name. Both operations walk from N to M and edit as
 * they go, so M is registered as a mark and follows the text as it grows or shrinks. After an edit
 * the walk resumes behind the new text, and atomic areas are stepped over whole. Esc ends a walk
 * early but keeps the edits already made, and SetUndo is called once afterwards to cover them.
 */
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/text/CaseMapping.h"
#include "core/text/Cp1252Text.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/store/TUndoSteps.h"
#include "document/text/find/TransliteratedText.h"
#include "platform/TAppContext.h"
#include "platform/TEscapeCheck.h"

#include <QByteArray>
#include <algorithm>

namespace {

constexpr uint32_t CapitalsOn = 0x100;  // the capitals attribute, set

// Narrower than StartsWord: punctuation does not end a word here. A caret in "one,two" therefore
// takes in both words, while the first-letter actions still see a new word after the comma.
bool IsWordDelimiter(uint8_t b)
{
    return b == ' ' || b == '\r' || b == '\t' || b == 29;
}

// Where a word begins for the first-letter actions.
bool StartsWord(char32_t c)
{
    static const QByteArray starters = QByteArray("\x1D \t\r\n\".,;:?!()[]{}");
    // Without the range check the cast would cut larger values down to one byte, and U+0120 would
    // pass for a space.
    return c < 0x100 && starters.contains(char(c));
}

// Registers a position for the time of one operation, also when it throws,
// and suspends window updates.
class TEditScope {
public:
    TEditScope(TDCFile& part, int32_t& position) : FPart(part), FPosition(position)
    {
        // The caller's own variable is registered, not a copy, so it must outlive this object and
        // its value changes with the edits.
        FPart.SetMark(FPosition);
        ++FPart.WindowUpdate;
    }
    ~TEditScope()
    {
        --FPart.WindowUpdate;
        FPart.ReleaseMark(FPosition);
    }
    TEditScope(const TEditScope&) = delete;
    TEditScope& operator=(const TEditScope&) = delete;

private:
    TDCFile& FPart;
    int32_t& FPosition;
};

QString Mapped(char32_t c, int32_t action, int32_t lang)
{
    switch (action) {
    case 1: return UpperCharLang(c, lang);
    case 4: {
        // Title case for the first character of the mapping, lower case for
        // the rest of it.
        const QList<uint32_t> title = TitleCharLang(c, lang).toUcs4();
        // An empty or one-character mapping has no rest to lower; a longer one such as "SS" goes
        // on below and becomes "Ss".
        if (title.size() <= 1)
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(title.constData()), title.size());
        const char32_t head = title[0];
        const QString rest = QString::fromUcs4(reinterpret_cast<const char32_t*>(title.constData()) + 1, title.size() - 1);
        return QString::fromUcs4(&head, 1) + LowerCaseLang(rest, lang);
    }
    default: return LowerCharLang(c, lang);
    }
}

int32_t VisibleCount(const QString& s)
{
    return int32_t(s.toUcs4().size());
}

// The caret and the mark of the part's window stay on the character
// replaced at p (old bytes up to end) when they were there.
void KeepWindowPlaces(TDCFile& f, int32_t p, int32_t end)
{
    if (f.Wnd == nullptr)
        return;
    if (f.Wnd->PosAtCaret() > p && f.Wnd->PosAtCaret() < end)
        f.Wnd->SetPosAtCaret(p);
    if (f.Wnd->PosAtMark() > p && f.Wnd->PosAtMark() < end)
        f.Wnd->SetPosAtMark(p);
}

}  // namespace

// Casing ---------------------------------------------------------------------------

void TDCFile::ChangeCasing(int32_t N, int32_t M, int32_t Action)
{
    if (N < 0)
        return;
    if (M < 0) {
        // A negative M stands for the word around N: N moves left and M right until each meets a
        // delimiter or can move no further. Between two delimiters both stay put and nothing is
        // done.
        M = N;
        for (int32_t left = Left(N); N > 2 && left < N && !IsWordDelimiter(GetChar(Pos2RightChar(left))); left = Left(N))
            N = left;
        while (M < PosLast() - 5 && !IsWordDelimiter(GetChar(Pos2RightChar(M)))) {
            const int32_t next = Right(M);
            if (next <= M)
                break;
            M = next;
        }
    }
    if (M == N)
        return;
    if (M < N)
        std::swap(N, M);
    TEditScope scope(*this, M);
    TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Busy);
    TEscapePoller escape;
    // The range's first letter counts as a word start even in mid-word: action 4 on the "ouse" of
    // "house" gives "hOuse".
    bool first = true;
    bool changed = false;
    int32_t p = Pos2RightChar(N);
    while (p < M && p < PosLast() - 5 && !escape.Pressed()) {
        const uint8_t b = GetChar(p);
        if (b == '{') {  // an atomic area: passed as one unit
            p = Pos2RightChar(Right(p));
            continue;
        }
        if (b == '^') {
            first = GetChar(p + 1) == '#' ? true : first;
            p = Pos2RightChar(p + 2);
            continue;
        }
        const char32_t c = GetWideChar(p);
        int32_t end = p + std::max(1, MarkupCharLen(b));
        if (b == '\r' && GetChar(p + 1) == '\n')
            end = p + 2;
        // The byte after the character, moved by the edits: the walk goes
        // on there, past the new text.
        int32_t next = end;
        SetMark(next);
        // Actions up to 2 map every character, higher ones only the first of a word. Action 4
        // turns "old town" into "Old Town" and leaves the other letters as they are.
        if (first || Action <= 2) {
            TSchrift s;
            Pos2Schrift(p, s);
            const QString now = Mapped(c, Action, s.Lang);
            if (!now.isEmpty() && now != QString::fromUcs4(&c, 1)) {
                const QByteArray bytes = StrToMarkup(now, false);
                // The first argument is the byte before the replaced text and the second the byte
                // after it, so exactly p to end - 1 is exchanged.
                Ins(p - 1, end, bytes.constData());
                KeepWindowPlaces(*this, p, end);
                changed = true;
            }
        }
        if (Action == 2 || (Action == 5 && first)) {
            TSchrift caps;
            caps.Undefine();
            caps.Flags = CapitalsOn;
            ChangeSchrift(p, next, caps, 0, true);
            changed = true;
        }
        ReleaseMark(next);
        // Characters in neither group leave the state alone: the apostrophe in "don't" does not
        // make the "t" a word start.
        if (StartsWord(c))
            first = true;
        else if (QChar::isLetterOrNumber(c))
            first = false;
        const int32_t following = Pos2RightChar(next);
        // The fallback forces a step forward when the position after the edit does not lie beyond
        // p, as the loop would otherwise stay on the same character.
        p = following > p ? following : Pos2RightChar(Right(p));
    }
    if (changed && D != nullptr)
        D->SetUndo(TUndoSteps::Casing, false);
    // The scope above still holds its own count of one here, so a higher value means an enclosing
    // operation has suspended updates too.
    if (Wnd != nullptr && WindowUpdate <= 1)
        Wnd->UpdateAll();
}

// Transliterating -------------------------------------------------------------------

namespace {

struct TCollected {
    QString Text;                   // the characters, escapes read as what they show
    std::vector<int32_t> Starts;    // the first byte of each character (per UTF-16 unit)
    std::vector<int32_t> Ends;      // the byte after it
};

bool MayTransliterate(TDCFile& f, int32_t p)
{
    // A position of any other kind ends the collected text, so no match reaches across it.
    const uint16_t kinds = TTextFlags::KindSet(TTextFlags::KindText, TTextFlags::KindChapter,
                                               TTextFlags::KindInnerMargin, TTextFlags::KindOuterMargin,
                                               TTextFlags::KindField);
    return f.GetChar(p) != '{' && f.Pos2Flag(p).NoOthers(kinds);
}

TCollected Collect(TDCFile& f, int32_t from, int32_t M, int32_t maxL)
{
    TCollected c;
    int32_t p = from;
    for (int32_t k = 0; k < maxL && p < M && p < f.PosLast() - 5 && MayTransliterate(f, p); ++k) {
        const uint8_t b = f.GetChar(p);
        char32_t ch = 0;
        int32_t end = p + std::max(1, MarkupCharLen(b));
        bool last = false;
        if (b == '^') {
            const uint8_t letter = f.GetChar(p + 1);
            // An escape other than these three is read as a caret and ends the collection, so it
            // can only match as the last character of a key.
            ch = letter == '/' ? U'\\' : letter == '[' ? U'{' : letter == ']' ? U'}' : U'^';
            end = p + 2;
            last = ch == U'^';
        } else {
            ch = f.GetWideChar(p);
            if (ch >= 0x80 && ch <= 0x9F)
                ch = AnsiCharToWide(uint8_t(ch));
            if (b == '\r' && f.GetChar(p + 1) == '\n')
                end = p + 2;
        }
        const QString unit = QString::fromUcs4(&ch, 1);
        for (qsizetype u = 0; u < unit.size(); ++u) {
            // A character outside the BMP fills two entries with the same bytes, which keeps the
            // indexes in step with Text.
            c.Starts.push_back(p);
            c.Ends.push_back(end);
        }
        c.Text += unit;
        if (last)
            break;
        p = f.Pos2RightChar(f.Right(p));
    }
    return c;
}

}  // namespace

void TDCFile::Transliterate(int32_t N, int32_t M, const QString& FileName)
{
    const TTranslitTable table = TransliteratedText::Load(FileName);
    if (M < N)
        std::swap(N, M);
    if (N < 0 || M <= N || table.Rows.empty())
        return;
    int32_t maxL = 0;
    // The longest key, in code points, limits how far Collect reads ahead at each position.
    for (const auto& row : table.Rows)
        maxL = std::max(maxL, int32_t(row.first.toUcs4().size()));
    TEditScope scope(*this, M);
    const bool reselect = Wnd != nullptr && Wnd->PosAtCaret() == N && Wnd->PosAtMark() == M;
    int32_t afterM = M + 1;
    if (reselect)
        SetMark(afterM);
    TEscapePoller escape;
    bool replaced = false;
    int32_t p = Pos2RightChar(N);
    while (p < M && p < PosLast() - 5 && !escape.Pressed()) {
        const TCollected collected = Collect(*this, p, M, maxL);
        const auto* row = collected.Text.isEmpty() ? nullptr : TransliteratedText::MatchingRow(table, collected.Text);
        if (row == nullptr) {
            const int32_t next = Pos2RightChar(Right(p));
            if (next <= p)
                break;
            p = next;
            continue;
        }
        const int32_t first = collected.Starts.front();
        // The key's length in UTF-16 units indexes Ends directly: a key of two units ends at
        // Ends[1].
        const int32_t end = collected.Ends[size_t(row->first.size() - 1)];
        ExpAndInsString(first - 1, end, StrToMarkup(row->second, false), 0, false);
        replaced = true;
        p = Pos2RightChar(first);
        // Stepping over the replacement keeps it from being matched again: with rows a to b and b
        // to c, "a" becomes "b", not "c".
        for (int32_t k = VisibleCount(row->second); k > 0 && p < M; --k)
            p = Pos2RightChar(Right(p));
    }
    if (reselect) {
        Wnd->SetPosAtMark(afterM - 1);
        ReleaseMark(afterM);
    }
    if (replaced && D != nullptr)
        D->SetUndo(TUndoSteps::Transliterate, false);
}
