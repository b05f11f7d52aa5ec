#include "convert/xml/ImportedText.h"

namespace ImportedText {

QString CleanControls(QString s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const char16_t c = s[i].unicode();
        if (c >= 32 || c == 9)
            continue;
        const bool atEnd = i == 0 || i == s.size() - 1;
        if (atEnd || s[i - 1] == u' ' || s[i + 1] == u' ')
            s.remove(i, 1);
        else
            s[i] = u' ';
    }
    return s;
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
    for (const char c : markup) {
        if (c >= '0' && c <= '9')
            out += QByteArray("{V\\") + c + "\\V}";
        else
            out += c;
    }
    return out;
}

}  // namespace ImportedText
