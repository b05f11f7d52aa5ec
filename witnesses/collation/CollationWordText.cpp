#include "witnesses/collation/CollationWordText.h"

#include "core/text/PlainText.h"
#include "core/text/WordChars.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/references/TPartRefresh.h"

#include <vector>

namespace {

// The lemma text's reduction without its last step: the marks stay, so
// that those inside a word can be told from those at its edges.
constexpr int32_t CollationTextFlags = mpDropSigla | mpKeepPunctCodes;

bool IsDash(const std::vector<char32_t>& s, size_t i)
{
    const char32_t c = s[i];
    if (c == 0x2012 || c == 0x2013 || c == 0x2014 || c == 0x2015)
        return true;
    // Two hyphens stand for a dash; one joins the parts of a word.
    return c == '-' && ((i + 1 < s.size() && s[i + 1] == '-') || (i > 0 && s[i - 1] == '-'));
}

// The apostrophes that are marks: inside a word they belong to it, at its
// edges they go (a closing quote is no part of the word before it). The
// modifier letter apostrophe is a letter, as the lemma reads it: the elided
// "μετʼ" keeps it wherever it stands.
bool IsApostrophe(char32_t c)
{
    return c == 0x2019 || c == '\'';
}

class TCollationWordsReducer {
public:
    TCollationWordsReducer(const QString& exclude, const QString& include) : FExclude(exclude), FInclude(include) {}

    QString Reduce(const QString& plain)
    {
        const QList<uint> units = plain.toUcs4();
        const std::vector<char32_t> s(units.begin(), units.end());
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '^' && i + 1 < s.size()) {
                Append(s[i]);
                Append(s[++i]);
            } else if (IsDash(s, i)) {
                FBlankDue = true;
            } else if (!IsApostrophe(s[i]) && IsReferenceableCharEx(s[i], FExclude, FInclude)) {
                Append(s[i]);
            } else if (!FBlankDue && InWord() && i + 1 < s.size() && IsWordChar(s[i + 1]) && !IsDash(s, i + 1)) {
                Append(s[i]);  // inside a word: "woman’s", "i.e"
            }
        }
        return FOut;
    }

private:
    bool IsWordChar(char32_t c) const { return c != ' ' && IsReferenceableCharEx(c, FExclude, FInclude); }
    bool InWord() const { return !FOut.isEmpty() && FOut.back() != u' '; }

    // A dash leaves a blank only between two words.
    void Append(char32_t c)
    {
        if (FBlankDue && c != ' ' && InWord())
            FOut += u' ';
        FBlankDue = false;
        FOut.append(QString::fromUcs4(&c, 1));
    }

    const QString& FExclude;
    const QString& FInclude;
    QString FOut;
    bool FBlankDue = false;
};

}  // namespace

QString CollationWords(const QString& plain, const QString& exclude, const QString& include)
{
    return TCollationWordsReducer(exclude, include).Reduce(plain);
}

QString CollationWordText(TTxtFile& text, int32_t W1, int32_t W2)
{
    const TDocumentEvents& events = PartRefresh::Events(text);
    return CollationWords(text.GetEntryText(W1, W2, CollationTextFlags), events.InterpunktPlus(),
                          events.InterpunktMinus());
}
