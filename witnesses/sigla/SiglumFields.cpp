/*
 * Reads and writes the siglum fields as plain values and searches the document's parts for tags
 * that name a siglum. The field readers raise no errors: what they can't read is dropped, or
 * counts as 0 in LeadingInteger.
 */
#include "witnesses/sigla/SiglumFields.h"

#include "core/markup/MarkupConversion.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"

#include <QByteArray>

#include <algorithm>
#include <limits>

std::vector<int32_t> ParseRealms(const QString& text)
{
    std::vector<int32_t> realms;
    QString run;
    // The added blank ends a run that reaches the end of the text.
    for (const QChar c : text + u' ') {
        if (c == u'-' || (c >= u'0' && c <= u'9')) {
            run += c;
            continue;
        }
        bool ok = false;
        // Empty runs fail here too, so several separators in a row add nothing.
        const int32_t n = run.toInt(&ok);
        if (ok)
            realms.push_back(n);
        run.clear();
    }
    return realms;
}

QString RealmsToText(const std::vector<int32_t>& realms)
{
    QString text;
    for (const int32_t realm : realms)
        text += QString::number(realm) + u' ';
    return text;
}

QString CleanSiglumText(const QString& text)
{
    // Decoding comes first, so that a brace written as an escape is removed as well.
    QString clean = DecodeHexEscapes(text, false);
    clean.remove(u'{').remove(u'}').remove(u'\\').remove(u'^').remove(u'|');
    return clean;
}

int32_t LeadingInteger(const QString& text)
{
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative)
        ++i;
    int64_t n = 0;
    // Capping at 2147483648 after each digit keeps n from overflowing however long the number is,
    // and still lets -2147483648 through.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        n = std::min<int64_t>(n * 10 + (text[i].unicode() - u'0'), int64_t(std::numeric_limits<int32_t>::max()) + 1);
    n = negative ? -n : n;
    return int32_t(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool SiglumTagIn(QByteArrayView text, uint32_t ID)
{
    for (qsizetype p = text.indexOf("{V"); p >= 0; p = text.indexOf("{V", p + 2)) {
        qsizetype q = p + 2;
        if (q >= text.size() || text[q] == '\\')
            continue;
        const qsizetype start = q;
        // The ID ends at "\", "|" or the end of the text: "{V12|" gives 12.
        while (q < text.size() && text[q] != '\\' && text[q] != '|')
            ++q;
        bool numeric = false;
        const uint32_t id = text.sliced(start, q - start).toByteArray().toUInt(&numeric);
        if (numeric && id == ID)
            return true;
    }
    return false;
}

bool SiglumUsedInText(TDateiFormat& format, uint32_t ID)
{
    for (int32_t i = 0; i < format.DCFileCount(); ++i) {
        TDCFile* part = format.DCFile(i);
        if (part != nullptr && SiglumTagIn(part->GetAnsiString(1, part->PosLast()), ID))
            return true;
    }
    return false;
}
