#include "convert/xml/ImportedText.h"

#include "core/formatpart/TFormatAppComm.h"
#include "core/markup/MarkupConversion.h"

#include <algorithm>
#include <vector>

namespace ImportedText {

// From the end to the start, each control character judged by its left
// neighbour as read and its right one as already cleaned; one pass, so
// that a long run of controls costs no more than other text.
QString CleanControls(QString s)
{
    QString reversed;
    reversed.reserve(s.size());
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const char16_t c = s[i].unicode();
        if (c >= 32 || c == 9) {
            reversed += s[i];
            continue;
        }
        const bool atEnd = i == 0 || reversed.isEmpty();
        if (!atEnd && s[i - 1] != u' ' && reversed.back() != u' ')
            reversed += u' ';
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QString SpecialsToCodes(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case 0x00A0: out += QLatin1String("^."); break;
        case 0x00AD: out += QLatin1String("^-"); break;
        case 0x200C: out += QChar(29); break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// The visible text's starts: no area parameters or ends, no escape's
// second byte.
std::vector<bool> VisibleStarts(const QString& markup)
{
    std::vector<bool> visible(size_t(markup.size()), false);
    for (qsizetype i = 0; i < markup.size(); ++i) {
        if (markup[i] == u'{') {
            const qsizetype params = markup.indexOf(u'\\', i);
            i = params < 0 ? markup.size() : params;
        } else if (markup[i] == u'^') {
            ++i;
        } else if (markup[i] == u'\\') {  // an area's end
            const qsizetype close = markup.indexOf(u'}', i);
            i = close < 0 ? markup.size() : close;
        } else if (markup[i] != u'}') {
            visible[size_t(i)] = true;
        }
    }
    return visible;
}

// The text with the character at each of the ascending positions in a
// siglum area that names no siglum.
QByteArray InLiteralAreas(const QString& text, const std::vector<qsizetype>& positions)
{
    QString out;
    qsizetype from = 0;
    for (const qsizetype at : positions) {
        const qsizetype length = text[at].isHighSurrogate() ? 2 : 1;
        out += text.mid(from, at - from) + QStringLiteral("{V\\") + text.mid(at, length) + QStringLiteral("\\V}");
        from = at + length;
    }
    return (out + text.mid(from)).toUtf8();
}

}  // namespace

QByteArray DigitsAsSigla(const QByteArray& markup)
{
    const QString text = QString::fromUtf8(markup);
    const std::vector<bool> visible = VisibleStarts(text);
    std::vector<qsizetype> digits;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (visible[size_t(i)] && text[i] >= u'0' && text[i] <= u'9')
            digits.push_back(i);
    return digits.empty() ? markup : InLiteralAreas(text, digits);
}

QByteArray KeywordsAsText(const QByteArray& markup, const QStringList& keywords)
{
    const QString text = QString::fromUtf8(markup);
    const std::vector<bool> visible = VisibleStarts(text);
    std::vector<qsizetype> starts;
    for (const QString& keyword : keywords) {
        const QString k = QString::fromUtf8(StrToMarkup(keyword.trimmed(), false));
        if (k.isEmpty())
            continue;
        for (qsizetype at = text.indexOf(k); at >= 0; at = text.indexOf(k, at + 1))
            if (visible[size_t(at)] && TFormatAppComm::StandsAlone(text, at, k))
                starts.push_back(at);
    }
    if (starts.empty())
        return markup;
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return InLiteralAreas(text, starts);
}

}  // namespace ImportedText
