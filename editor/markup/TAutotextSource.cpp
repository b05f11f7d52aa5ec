#include "editor/markup/TAutotextSource.h"

#include "core/markup/MarkupConversion.h"
#include "core/text/TShortCuts.h"
#include "resources/NotAvailable.h"

namespace {

std::unique_ptr<TAutotextSource>& Installed()
{
    static std::unique_ptr<TAutotextSource> source = std::make_unique<TAutotextSource>();
    return source;
}

bool IsHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The longest run of 4 to 6 hexadecimal digits ending Before that names a
// character.
bool HexCharacter(const QString& Before, int32_t& Length, QByteArray& Text)
{
    int32_t digits = 0;
    while (digits < 6 && digits < Before.size() && IsHexDigit(Before.at(Before.size() - 1 - digits)))
        ++digits;
    for (; digits >= 4; --digits) {
        const uint32_t code = Before.right(digits).toUInt(nullptr, 16);
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        const char32_t c = char32_t(code);
        Length = digits;
        Text = StrToMarkup(QString::fromUcs4(&c, 1), false);
        return true;
    }
    return false;
}

}  // namespace

TAutotextSource& TAutotextSource::Current()
{
    return *Installed();
}

void TAutotextSource::Install(std::unique_ptr<TAutotextSource> source)
{
    Installed() = source ? std::move(source) : std::make_unique<TAutotextSource>();
}

int32_t TAutotextSource::MaxLength()
{
    return ShortCuts().MaxLength();
}

// Of the abbreviations that end Before the longest wins.
bool TAutotextSource::GetText(const QString& Before, int32_t& Length, QByteArray& Text)
{
    const TShortCut* best = nullptr;
    for (const TShortCut& entry : ShortCuts().SC)
        if (Before.endsWith(entry.S) && (best == nullptr || entry.S.size() > best->S.size()))
            best = &entry;
    if (best != nullptr) {
        Length = int32_t(best->S.size());
        Text = best->T;
        return true;
    }
    return HexCharacter(Before, Length, Text);
}

void TAutotextSource::New(const QByteArray&)
{
    SayNotAvailable();
}
