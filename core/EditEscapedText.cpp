#include "core/EditEscapedText.h"

#include "core/MarkupConversion.h"
#include "core/MarkupEscapes.h"

#include <QObject>
#include <QVariant>

namespace {

constexpr const char* TextProperty = "text";
constexpr char16_t EscapedCaret[] = u"^\"";

// The wildcard codes: control character and the letter typed after "^".
struct TWildcard {
    char16_t control;
    char16_t letter;
};
constexpr TWildcard Wildcards[] = {
    {1, u'?'}, {2, u'd'}, {3, u'1'}, {4, u'A'}, {5, u'B'}, {6, u'b'},
    {7, u'R'}, {8, u'L'}, {11, u'G'}, {12, u'F'}, {14, u'S'}, {15, u'w'},
};

// The character codes: the letter typed after "^" and the marked-up text it
// stands for, in the order the typed text is resolved.
struct TCharCode {
    char16_t letter;
    const char16_t* markup;
};
constexpr TCharCode CharCodes[] = {
    {u'p', u"\r\n"}, {u'l', u"\r"}, {u't', u"\t"}, {u':', u"\x1D"}, {u'n', u"\x85"},
    {u'_', u"^+"}, {u's', u"^_"}, {u'.', u"^."}, {u'*', u"^*"}, {u'-', u"^-"},
    {u'!', u"^!"}, {u'=', u"^@"}, {u'#', u"^#"},
};

void Replace(QString& text, const char16_t* from, const char16_t* to)
{
    text.replace(QString::fromUtf16(from), QString::fromUtf16(to));
}

QString Typed(char16_t letter)
{
    return QString(QChar(u'^')) + QChar(letter);
}

// Private stand-in for the shared translation of marked-up text to search
// codes (UTF-16 form).
QString MarkupToSearchCodesLocal(const QString& s)
{
    QString text = s;
    Replace(text, u"^[", u"{");
    Replace(text, u"^]", u"}");
    Replace(text, u"^/", u"\\");
    for (const TWildcard& w : Wildcards)
        text.replace(QChar(w.control), Typed(w.letter));
    struct { const char16_t* from; const char16_t* to; } steps[] = {
        {u"\r\n", u"^p"}, {u"\r", u"^l"}, {u"\t", u"^t"}, {u"\x1D", u"^:"}, {u"\x85", u"^n"},
        {u"^_", u"^s"}, {u"^+", u"^_"}, {u"^@", u"^="}, {EscapedCaret, u"^"},
    };
    for (const auto& step : steps)
        Replace(text, step.from, step.to);
    return text;
}

// Private stand-in for the shared translation of typed search codes to
// marked-up text (UTF-16 form). A lone "^" at the end begins no code and is
// dropped.
QString SearchCodesToMarkupLocal(const QString& s, bool codes)
{
    QString text = DecodeHexEscapes(s, false);
    qsizetype carets = 0;
    while (carets < text.size() && text[text.size() - 1 - carets] == u'^')
        ++carets;
    if (carets % 2 == 1)
        text.chop(1);
    text = EscapeMarkup(text);
    const QString escapedCaret = QString::fromUtf16(EscapedCaret);
    if (codes) {
        for (auto w = std::rbegin(Wildcards); w != std::rend(Wildcards); ++w)
            text.replace(escapedCaret + QChar(w->letter), QChar(w->control));
    }
    for (const TCharCode& c : CharCodes)
        text.replace(escapedCaret + QChar(c.letter), QString::fromUtf16(c.markup));
    text.replace(escapedCaret + escapedCaret, escapedCaret);
    return text;
}

bool IsBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == QChar(0x1D);
}

}  // namespace

void SetEditEscapedText(QObject* edit, const QString& s)
{
    if (edit)
        edit->setProperty(TextProperty, MarkupToSearchCodesLocal(s));
}

QString GetEditEscapedText(QObject* edit, bool codes, bool removeBlanks)
{
    if (!edit)
        return {};
    const QString typed = edit->property(TextProperty).toString();
    if (typed.isEmpty())
        return {};
    QString text = SearchCodesToMarkupLocal(typed, codes);
    if (removeBlanks)
        text.removeIf(IsBlank);
    return text;
}
