/*
 * Turns a numbered space setting into marked-up text and appends it to fixed C buffers.
 */
#include "core/text/SpaceCodes.h"

#include "core/markup/MarkupConversion.h"

#include <QString>
#include <cstring>

namespace {

QByteArray MarkedUp(char16_t ch)
{
    return StrToMarkup(QString(QChar(ch)), false);
}

}  // namespace

QByteArray SpaceKindToCode(int32_t kind)
{
    switch (kind) {
    case 1: return " ";
    case 2: return "^!";
    case 3: return "^_";
    case 4: return "^.";
    case 5: return MarkedUp(0x200B);
    case 6: return MarkedUp(0x2008) + "^!";
    case 7: return MarkedUp(0x2006) + "^!";
    case 8: return MarkedUp(0x200A) + "^!";
    case 9: return MarkedUp(0x2006);
    default: return {};
    }
}

void SpaceKindToPChar(int32_t kind, char* pc, int32_t size)
{
    if (!pc || size <= 0)
        return;
    const QByteArray code = SpaceKindToCode(kind);
    const size_t used = strnlen(pc, size_t(size));
    // The terminating NUL needs a byte too: with "a" in a buffer of 4, "^!" needs 1 + 2 + 1 = 4
    // and fits. A buffer without a NUL in its size bytes stays untouched.
    if (used >= size_t(size) || used + size_t(code.size()) + 1 > size_t(size))
        return;
    std::memcpy(pc + used, code.constData(), size_t(code.size()) + 1);
}
