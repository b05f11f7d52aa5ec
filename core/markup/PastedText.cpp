/*
 * Moves text between raw data blocks and UTF-8 strings. The readers decode a block to UTF-16,
 * convert that to UTF-8 and only then run CleanPastedText. The order matters because the cleaning
 * works on single bytes: all it drops or inserts is below 128, so no multi-byte UTF-8 sequence is
 * ever split.
 */
#include "core/markup/PastedText.h"

#include "core/text/LegacyCodePage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool IsDroppedControl(uint8_t b)
{
    // TAB, LF, CR and everything from 29 up pass.
    return b <= 8 || b == 11 || b == 12 || (b >= 14 && b <= 28);
}

QString WideBlockText(const QByteArray& mem)
{
    // The division drops an odd last byte: 7 bytes give 3 units.
    const qsizetype units = mem.size() / qsizetype(sizeof(char16_t));
    QString text(units, Qt::Uninitialized);
    std::memcpy(text.data(), mem.constData(), size_t(units) * sizeof(char16_t));
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

QByteArray CleanUtf8OfWideBlock(const QByteArray& mem)
{
    QByteArray text = WideBlockText(mem).toUtf8();
    CleanPastedText(text);
    return text;
}

}  // namespace

void Utf8ToGlobalWide(const char* pc, QByteArray& mem)
{
    const QString text = QString::fromUtf8(pc ? pc : "");
    // One extra unit holds the terminator, so "ab" takes 6 bytes.
    const qsizetype bytes = (text.size() + 1) * qsizetype(sizeof(char16_t));
    mem.resize(bytes);
    std::memcpy(mem.data(), text.utf16(), size_t(bytes));  // utf16() is zero-terminated
}

QString Utf8PCharToString(const char* pc)
{
    QByteArray mem;
    Utf8ToGlobalWide(pc, mem);
    return WideBlockText(mem);
}

void CleanPastedText(QByteArray& s)
{
    std::string reversed;
    reversed.reserve(size_t(s.size()) + size_t(s.size()) / 8);
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const uint8_t b = uint8_t(s[i]);
        if (IsDroppedControl(b))
            continue;
        reversed += char(b);
        // The output is built backwards, so the CR is appended after its LF: "a", LF, "b" is
        // collected as "b", LF, CR, "a" and then reversed.
        if (b == '\n' && (i == 0 || s[i - 1] != '\r'))
            reversed += '\r';
    }
    std::reverse(reversed.begin(), reversed.end());
    s = QByteArray(reversed.data(), qsizetype(reversed.size()));
}

bool TextFromGlobalAnsi(const QByteArray& mem, QByteArray& s)
{
    // Null means no block; an empty block that is not null succeeds with empty text.
    if (mem.isNull())
        return false;
    const qsizetype nul = mem.indexOf('\0');
    QByteArray text = FromLegacyCodePage(nul < 0 ? mem : mem.left(nul)).toUtf8();
    CleanPastedText(text);
    s = text;
    return true;
}

bool TextFromGlobalWideBuf(const QByteArray& mem, std::unique_ptr<char[]>& buffer, int32_t& len)
{
    if (mem.isNull())
        return false;
    const QByteArray text = CleanUtf8OfWideBlock(mem);
    buffer = std::make_unique<char[]>(size_t(text.size()) + 1);
    // The extra byte copied is the NUL that QByteArray keeps behind its data.
    std::memcpy(buffer.get(), text.constData(), size_t(text.size()) + 1);
    len = int32_t(text.size()) + 1;
    return true;
}

bool TextFromGlobalWide(const QByteArray& mem, QByteArray& s)
{
    if (mem.isNull())
        return false;
    s = CleanUtf8OfWideBlock(mem);
    return true;
}
