#include "core/markup/MarkupCase.h"

#include "core/text/CaseMapping.h"
#include "core/text/Utf8.h"

#include <QString>

namespace {

// Index just past the first `until` at or after from (the rest of the text
// when there is none).
qsizetype Through(const QString& s, qsizetype from, char16_t until)
{
    const qsizetype at = s.indexOf(QChar(until), from);
    return at < 0 ? s.size() : at + 1;
}

// The code point at i and the units it takes.
std::pair<uint32_t, qsizetype> CodePointAt(const QString& s, qsizetype i)
{
    uint32_t cp = s[i].unicode();
    if (i + 1 < s.size() && SurrogatesToUcs4(s[i].unicode(), s[i + 1].unicode(), cp))
        return {cp, 2};
    return {s[i].unicode(), 1};
}

// End of an area closing (through its "}"), an area opening (through its
// "\") or a caret code (the caret and the character after it) at i.
qsizetype UnchangedElementEnd(const QString& s, qsizetype i)
{
    switch (s[i].unicode()) {
    case u'\\': return Through(s, i + 1, u'}');
    case u'{': return Through(s, i + 1, u'\\');
    default: return i + 1 < s.size() ? i + 1 + CodePointAt(s, i + 1).second : s.size();
    }
}

QString ChangeCase(uint32_t cp, char mode, int32_t lang)
{
    if (mode == 'l')
        return LowerCharLang(cp, lang);
    if (mode == 'u')
        return UpperCaseLang(Ucs4ToStr(cp), lang);
    return Ucs4ToStr(cp);
}

}  // namespace

QByteArray ChangeCaseMarkup(const QByteArray& s, char mode, int32_t lang)
{
    const QString text = QString::fromUtf8(s);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t ch = text[i].unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'^') {
            const qsizetype next = UnchangedElementEnd(text, i);
            out.append(QStringView(text).sliced(i, next - i));
            i = next;
            continue;
        }
        const auto [cp, units] = CodePointAt(text, i);
        out.append(ChangeCase(cp, mode, lang));
        i += units;
    }
    return out.toUtf8();
}
