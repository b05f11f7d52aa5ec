// Turning a footnote entry into a lemma entry: the note's quotation of the
// main text gives the lemma's words, the footnote mark goes, and the quoted
// words stay in the note under the "Old Entries" font template. Lives
// beside the document, as it defines that template in the document format.
#include "document/text/entries/TAppNotFile.h"

#include "core/TPreferences.h"
#include "core/text/PlainText.h"
#include "core/text/StringRoutines.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/format/templates/TemplateStore.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/find/TransliteratedText.h"

#include <QChar>
#include <optional>
#include <vector>

namespace {

constexpr int32_t AppNotFileFootnoteToEntryFramingTrail = 3;        // bytes after a part's last paragraph
constexpr int32_t QuoteSearchOptions = 46;  // no diacritics, whole word, may begin inside, skip combining
constexpr int32_t QuotePlainFlags = mpWordCharsOnly | mpKeepPunctCodes;
constexpr int32_t MainTextEndMargin = 6;    // bytes before the main text's end a forward match stays
constexpr uint16_t ConvertedFlag = 5;
constexpr int32_t ToleranceLevels = 3;
constexpr uint32_t HiddenOn = 0x400;  // attribute pair at bits 10-11 set to 01
const QString OldEntriesTemplate = QStringLiteral("Old Entries");
// Dashes and the ellipsis: they separate quoted words and stand for words
// the quotation leaves out.
const QString GapMarks = QStringLiteral(u"\u2026\u2013\u2012\u2014\u2015");

bool IsQuoteStop(uint8_t c)
{
    return c == '.' || c == ';' || c == ':' || c == '|' || c == ']';
}

bool IsWordBreak(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\t' || c == QChar(29) || GapMarks.contains(c);
}

// A quoted word; Gap: a dash or ellipsis stands between it and the word
// before it in the quotation.
struct TQuotedWord {
    QString Text;
    bool GapBefore = false;
};

std::vector<TQuotedWord> SplitQuote(const QString& quote)
{
    std::vector<TQuotedWord> words;
    QString word;
    bool gap = false;
    auto close = [&] {
        if (!word.isEmpty())
            words.push_back({word, gap && !words.empty()});
        if (!word.isEmpty())
            gap = false;
        word.clear();
    };
    for (const QChar c : quote) {
        if (!IsWordBreak(c)) {
            word += c;
            continue;
        }
        close();
        if (GapMarks.contains(c))
            gap = true;
    }
    close();
    return words;
}

QString WithoutCombiningMarks(const QString& s)
{
    QString out;
    for (const QChar c : s.normalized(QString::NormalizationForm_KD))
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing &&
            c.category() != QChar::Mark_SpacingCombining)
            out += c;
    return out;
}

QString WithoutSoftHyphens(QString s)
{
    return s.remove(QStringLiteral("^-")).remove(QChar(0xAD));
}

bool WordsMatch(const QString& quoted, const QString& main, int32_t level, bool gapAllowed)
{
    if (quoted == main || WithoutSoftHyphens(quoted) == WithoutSoftHyphens(main) ||
        quoted.normalized(QString::NormalizationForm_KD) == main.normalized(QString::NormalizationForm_KD))
        return true;
    if (level >= 1 && WithoutCombiningMarks(quoted) == WithoutCombiningMarks(main))
        return true;
    return level == 1 && !gapAllowed && quoted.size() > 2 && main.size() > 2 && SimilarDistance(quoted, main) >= 0;
}

// The part of one conversion that reads the main text: its words as the
// quotation is compared with them.
class TMainWords {
public:
    TMainWords(TTxtFile& text, const QString& transLit) : FText(text)
    {
        if (!transLit.isEmpty())
            FTable = TransliteratedText::Load(transLit);
    }

    // Words that begin inside a footnote mark, and what is left of one
    // after its number, carry no text of their own.
    bool Passed(int32_t W) { return FText.IsFootnote(W) || Text(W).isEmpty(); }

    QString Text(int32_t W)
    {
        QString word = FText.GetEntryText(W, W).trimmed().toLower();
        if (FTable && !word.isEmpty())
            word = QString::fromUtf8(TransliteratedText::Markup(*FTable, word.toUtf8()));
        return word;
    }

    int32_t LastWord() { return FText.Pos2Wort(std::max(FText.PosLast() - AppNotFileFootnoteToEntryFramingTrail - MainTextEndMargin, 1)); }

private:
    TTxtFile& FText;
    std::optional<TTranslitTable> FTable;
};

// Matches the quoted words from K on, backwards (the note follows the
// lemma) or forwards (the note follows the lemma's first word). Gives the
// farthest main-text word matched, or -1.
int32_t MatchQuote(TMainWords& main, const std::vector<TQuotedWord>& quote, int32_t K, bool forwards, int32_t level)
{
    const int32_t step = forwards ? 1 : -1;
    const int32_t limit = forwards ? main.LastWord() : 0;
    int32_t W = K, matched = -1;
    for (size_t n = 0; n < quote.size(); ++n) {
        const TQuotedWord& q = quote[forwards ? n : quote.size() - 1 - n];
        // The gap lies between this word and the one matched before it.
        const bool gap = n > 0 && (forwards ? q.GapBefore : quote[quote.size() - n].GapBefore);
        bool found = false;
        for (; forwards ? W <= limit : W >= limit; W += step) {
            if (main.Passed(W))
                continue;
            if (WordsMatch(q.Text, main.Text(W), level, gap)) {
                found = true;
                break;
            }
            if (!gap)
                return -1;
        }
        if (!found)
            return -1;
        matched = W;
        W += step;
    }
    return matched;
}

// The nearest word before W whose lemma text is not empty; -1 when none.
int32_t QuotedWordBefore(TTxtFile& text, int32_t W, QString& word)
{
    for (int32_t K = W - 1; K >= 0; --K) {
        word = text.GetEntryText(K, K).toLower();
        if (!word.isEmpty())
            return K;
    }
    return -1;
}

// Where the note text quotes word: the occurrence B1..B2 (B2 after it), the
// second one when it follows without a stop between. False when none.
bool FindQuotedWord(TDCFile& part, int32_t start, int32_t end, const QString& word, int32_t& B1, int32_t& B2)
{
    auto find = [&](int32_t from, int32_t& b1, int32_t& b2) {
        if (part.FindString(nullptr, from, end, word, QuoteSearchOptions, b1, b2) == 1)
            return true;
        part.FindSimilarWord(from, end, b2, b1, word);
        return b1 >= 0;
    };
    if (!find(start, B1, B2))
        return false;
    int32_t C1 = -1, C2 = -1;
    if (B2 < end && find(B2, C1, C2)) {
        bool stop = false;
        for (int32_t p = B2; p < C1 && !stop; ++p)
            stop = IsQuoteStop(part.GetChar(p));
        if (!stop) {
            B1 = C1;
            B2 = C2;
        }
    }
    return true;
}

QString QuotedText(TDCFile& part, int32_t start, int32_t end, const TDocumentEvents& events)
{
    QByteArray bytes = part.GetAnsiString(start, end - 1);
    bytes.replace(". . .", "\xE2\x80\xA6").replace("...", "\xE2\x80\xA6");
    const QByteArray plain = MarkupToPlain(bytes, QuotePlainFlags, events.InterpunktMinus(),
                                           events.InterpunktPlus() + GapMarks);
    return QString::fromUtf8(plain).trimmed().toLower();
}

// The "Old Entries" template, made or redefined; its id.
int32_t OldEntriesID(TDateiFormat& format)
{
    TSchrift S = TSchrift::UndefinedInstance();
    S.Flags = HiddenOn;
    const int32_t place = format.NeueFontVorlage(OldEntriesTemplate, 0, TemplateStore::UndefinedParent, S, false);
    return place >= 1 ? format.FontVorl[size_t(place) - 1].ID : 0;
}

// Deletes the footnote mark that carries word W, from its "{ " through its
// "\ }"; its position, -1 when there is none.
int32_t DeleteMark(TTxtFile& text, int32_t W)
{
    int32_t WP1 = 0, WP2 = 0;
    text.Wort2Pos(W, WP1, WP2);
    const int32_t mark = text.SearchBack(WP1 + 1, "{ ");
    const int32_t closing = mark >= 0 ? AreaScan::ClosingOf(text, mark) : -1;
    if (closing <= mark)
        return -1;
    text.Ins(mark - 1, closing + 3, "");
    return mark;
}

}  // namespace

bool TAppNotFile::FootnoteToEntry(int32_t A, bool Refresh)
{
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    auto* doc = dynamic_cast<TDatei*>(D);
    TAppEintrag E;
    if (text == nullptr || doc == nullptr || A <= 0 || GetChar(A + 1) != 'W' || !ReadEintrag(A, E, nullptr) ||
        !text->IsFootnote(E.W1))
        return false;
    const uint16_t flag = uint16_t((ConvertedFlag & ~DefaultFlagRaster) | DefaultFlag);

    if (E.W2 != E.W1 && text->IsFootnote(E.W2)) {
        SetMark(A);
        DeleteMark(*text, E.W2);
        const int32_t first = DeleteMark(*text, E.W1);
        doc->UpdateWordChanges();
        TAppEintrag lemma = E;
        lemma.W1 = E.W1 - 1;
        lemma.W2 = E.W2 - 3;
        ChangeEintragWords(A, lemma);
        ChangeEintragFlagExact(A, flag, 0xFFFF);
        UpdateReference(A);
        ReleaseMark(A);
        if (first >= 0)
            text->RefreshFootnotes(first, *this);
        return true;
    }

    const int32_t closing = AreaScan::ClosingOf(*this, A);
    if (closing < 0)
        return false;
    const int32_t noteStart = closing + 3;
    const int32_t cr = SearchUntil(noteStart, PosLast() - AppNotFileFootnoteToEntryFramingTrail - 1, "\r\n");
    const int32_t noteEnd = cr >= 0 ? cr : PosLast() - AppNotFileFootnoteToEntryFramingTrail;
    QString word;
    const int32_t K = QuotedWordBefore(*text, E.W1, word);
    int32_t B1 = -1, foundEnd = -1;
    if (K < 0 || !FindQuotedWord(*this, noteStart, noteEnd, word, B1, foundEnd))
        return false;
    const bool atStart = Preferences().RTFFootnoteAtStart;
    if (atStart) {
        while (foundEnd < noteEnd && GetChar(foundEnd) != ':' && GetChar(foundEnd) != ']')
            ++foundEnd;
        if (foundEnd >= noteEnd)
            return false;
    }
    const std::vector<TQuotedWord> quote = SplitQuote(QuotedText(*this, noteStart, foundEnd, Events()));
    if (quote.empty())
        return false;
    TMainWords main(*text, TransLitFile);
    int32_t matched = -1;
    for (int32_t level = 0; level < ToleranceLevels && matched < 0; ++level)
        matched = MatchQuote(main, quote, K, atStart, level);
    if (matched < 0)
        return false;

    const int32_t templateID = OldEntriesID(*doc->Format);
    int32_t quoteEnd = foundEnd;
    while (quoteEnd < noteEnd && (GetChar(quoteEnd) == ' ' || IsQuoteStop(GetChar(quoteEnd))))
        ++quoteEnd;
    if (templateID > 0)
        ChangeSchrift(noteStart, quoteEnd, TSchrift::UndefinedInstance(), templateID, true);
    SetMark(A);
    const int32_t mark = DeleteMark(*text, E.W1);
    doc->UpdateWordChanges();
    TAppEintrag lemma = E;
    if (atStart) {
        int32_t W1 = E.W1 - 1;
        while (W1 > 0 && text->IsFootnote(W1))
            --W1;
        lemma.W1 = W1;
        lemma.W2 = matched + 1 - 3;
    } else {
        lemma.W1 = matched;
        lemma.W2 = E.W1 - 1;
    }
    ChangeEintragWords(A, lemma);
    ChangeEintragFlagExact(A, flag, 0xFFFF);
    UpdateReference(A);
    if (Refresh && mark >= 0)
        text->RefreshFootnotes(mark, *this);
    ReleaseMark(A);
    FixEntryPosition(A);
    return true;
}
