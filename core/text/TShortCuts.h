#pragma once

#include "core/markup/TTextFlags.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// One autotext entry: the abbreviation and the marked-up text it stands for.
struct TShortCut {
    QString S;     // at most MaxAbbreviation UTF-16 units, never empty
    QByteArray T;  // marked-up UTF-8 text
};

// The autotext list: entries sorted by their abbreviations compared as
// UTF-16 code units (upper case before lower case), no abbreviation twice,
// at most MaxEntries entries. Kept in a settings section, one value per
// entry named by its abbreviation. One global object of the application
// context (ShortCuts()). The edit dialog over the list is opened by its
// launcher, ExecuteShortcutEditDlg.
class TShortCuts {
public:
    static constexpr int32_t MaxEntries = 255;
    static constexpr int32_t MaxAbbreviation = 255;  // UTF-16 units

    void Clear() { SC.clear(); }
    // Replaces the text of an entry with abbreviation s, or inserts a new
    // entry at its sorted place; false (nothing changed) when the list is
    // full. s is cut to MaxAbbreviation.
    bool Add(const QString& s, const QByteArray& txt);
    // Index outside the list: nothing happens.
    void Delete(int32_t i);
    int32_t Count() const { return int32_t(SC.size()); }
    // The longest abbreviation, at least 6; callers size their search with it.
    int32_t MaxLength() const;
    // The longest text in bytes, at least 7; callers size their buffers with it.
    int32_t MaxTextLength() const;
    static bool ShortcutOK(const QString& s) { return !s.isEmpty(); }

    // Asks for the abbreviation of a new entry with text txt; the warning
    // beep and false when the list is full, the answer is empty or
    // cancelled.
    bool New(const QByteArray& txt);
    // Asks for a new abbreviation of entry i, which moves to its sorted
    // place (replacing an entry that had that abbreviation); the warning
    // beep and false when cancelled or emptied.
    bool Modify(int32_t i);

    // Looks back from position B of a part's text F for an abbreviation
    // that ends there, or for 4 to 6 hexadecimal digits naming a character
    // from 32 up: the position where it begins, with its marked-up text in
    // T; -1 (T untouched) when there is none. Only plain text and the text
    // of chapter, margin, command and field areas is searched, so nothing
    // is found across a footnote mark, an entry or an object. F is a part
    // text (Left, Pos2RightChar, Pos2Flag, GetWideChar); a template keeps
    // the list below the document layer.
    template <class TPart>
    int32_t GetText(TPart& F, int32_t B, QByteArray& T) const;

    // Loads the section of the user's settings, replacing the list.
    void ReadIni(const QString& section);
    // Replaces the section with the list.
    void WriteIni(const QString& section) const;

    std::vector<TShortCut> SC;  // sorted; see the class comment

private:
    static bool IsSearchedArea(const TTextFlags& flags);
    // The position of the visible character left of A; -1 at the start.
    template <class TPart>
    static int32_t CharLeftOf(TPart& F, int32_t A);
    // Puts c (at pos) in front of collected and notes a match in result and
    // T; true when an abbreviation matched, which ends the search.
    bool Collect(QString& collected, char32_t c, int32_t pos, int32_t& result, QByteArray& T) const;
    static bool AskAbbreviation(int32_t captionId, QString& s);
};

// The caret places at either side of an area's closing show the same
// place: stepping left from behind a span's end reaches the place inside
// it, where the character lies one step further.
template <class TPart>
int32_t TShortCuts::CharLeftOf(TPart& F, int32_t A)
{
    int32_t from = A;
    for (;;) {
        const int32_t left = F.Left(from);
        if (left >= from)
            return -1;
        const int32_t c = F.Pos2RightChar(left);
        if (c < A)
            return c;
        from = left;
    }
}

template <class TPart>
int32_t TShortCuts::GetText(TPart& F, int32_t B, QByteArray& T) const
{
    const int32_t steps = MaxLength();
    QString collected;
    int32_t result = -1;
    int32_t pos = B;
    for (int32_t i = 0; i < steps; ++i) {
        const int32_t left = CharLeftOf(F, pos);
        if (left < 1 || !IsSearchedArea(F.Pos2Flag(left)))
            break;
        pos = left;
        if (Collect(collected, F.GetWideChar(pos), pos, result, T))
            break;
    }
    return result;
}

// The current application context's autotext list.
TShortCuts& ShortCuts();
