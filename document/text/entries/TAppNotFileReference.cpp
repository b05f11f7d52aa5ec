// The reference texts of an apparatus or notes part: the lemma of each
// entry, or the number of the footnote mark it is tied to.
#include "document/text/entries/TAppNotFile.h"

#include "core/markup/MarkupConversion.h"
#include "core/sections/TFootnote.h"
#include "core/text/PlainText.h"
#include "document/text/entries/TEntryReference.h"
#include "document/text/maintext/TTxtFile.h"

namespace {

constexpr int32_t MarkContentFlags = 512;
constexpr int32_t SecondMarkFlags = 514;
constexpr uint16_t ReferenceShowAll = 0x02;

// The content of a footnote mark: what lies after its first "\" and before
// its last, as plain text.
QByteArray MarkContent(TTxtFile& text, int32_t W11, int32_t W12, int32_t flags)
{
    // W12 is one past the mark, so the last byte read is W12 - 1.
    QByteArray bytes = text.GetAnsiString(W11, W12 - 1);
    const qsizetype first = bytes.indexOf('\\');
    const qsizetype last = bytes.lastIndexOf('\\');
    bytes = first >= 0 && last > first ? bytes.mid(first + 1, last - first - 1) : QByteArray();
    return MarkupToPlain(bytes, flags);
}

}  // namespace

// Needs a TTxtFile as main text, since the reference is worked out from its words; with another
// kind of main text the entry stays as it is.
void TAppNotFile::UpdateReference(int32_t A, ::TLocation* HasChanged, int32_t FromWord)
{
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    if (text == nullptr)
        return;
    TEntryReference(*this, *text).Update(A, HasChanged, FromWord);
}

// Appends to PC and keeps what the caller already put there. False comes back only when there is
// no main text, and PC is then untouched.
bool TAppNotFile::GetFootnoteNumber(int32_t A, int32_t W11, int32_t W12, const TAppEintrag& Eint, QByteArray& PC,
                                    bool WithFont, const QByteArray& Bracket)
{
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    if (text == nullptr)
        return false;
    // The number's font is written against the font in force at A; a position below 1 has no text
    // to ask, so the first paragraph format's font stands in.
    TSchrift base = Ab.A[0].Schrift;
    if (A >= 1)
        Pos2Schrift(A, base);
    QByteArray font;
    FFootnotes.ToString(GetDateiFormat(), &base, 0, font);
    if (WithFont)
        PC += "{F" + font + "\\";
    PC += MarkContent(*text, W11, W12, MarkContentFlags);
    // Both words are corrected before they are compared, so two stored numbers that end up on the
    // same word give a single number.
    const int32_t W1 = Events().CorrectWort(Eint.W1);
    const int32_t W2 = Events().CorrectWort(Eint.W2);
    if (W2 != W1 && (Eint.Flag & ReferenceShowAll) != 0) {
        int32_t W21 = 0, W22 = 0;
        text->Wort2Pos(W2, W21, W22);
        // The flags are read one byte inside the word, hence the demand for at least two bytes. A
        // last word that is no footnote mark adds nothing.
        if (W22 - W21 >= 2 && text->Pos2Flag(W21 + 1).HasFlag(TTextFlags::KindFootnote)) {
            TFootnote second;
            const bool refersOther = text->ReadFootnote(W21 + 1, second) && second.Ref > 0 && second.IsRef != 0;
            if (WithFont) {
                // Works on a copy, because Modify would otherwise change the part's own footnote
                // font.
                TSchrift numbers = FFootnotes;
                if (FootnoteStyle == 2 || refersOther)
                    numbers.Modify(FFootnotesRef);
                QByteArray secondFont;
                numbers.ToString(GetDateiFormat(), &base, 0, secondFont);
                // Closes the first font area before opening the second, so the single "\F}" at the
                // end balances either case.
                PC += "\\F}{F" + secondFont + "\\";
            }
            PC += StrToMarkup(BisZeichen, false) + MarkContent(*text, W21, W22, SecondMarkFlags);
        }
    }
    PC += Bracket;
    if (WithFont)
        PC += "\\F}";
    return true;
}
