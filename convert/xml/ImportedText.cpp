#include "convert/xml/ImportedText.h"

#include <algorithm>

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

QByteArray DigitsAsSigla(const QByteArray& markup)
{
    QByteArray out;
    out.reserve(markup.size());
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '{') {
            // An area's parameters are no visible text.
            const qsizetype params = markup.indexOf('\\', i);
            const qsizetype end = params < 0 ? markup.size() - 1 : params;
            out += markup.mid(i, end - i + 1);
            i = end;
        } else if (c == '^' && i + 1 < markup.size()) {
            out += markup.mid(i, 2);
            ++i;
        } else if (c >= '0' && c <= '9') {
            out += QByteArray("{V\\") + c + "\\V}";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace ImportedText
