/*
 * Strips area markers, or areas with their content, one kind after another, each pass rebuilding
 * the text that the previous one left. Deletion ends with marker removal over the same kinds,
 * which clears end markers left without a beginning. The buffer forms run the same code on a copy.
 */
#include "core/markup/MarkupAreas.h"

#include "core/markup/MarkupBrackets.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char Backslash = '\\';

// Clipping makes a last of 0 or less handle no kind; with kinds "FH", a last of 5 handles both.
QByteArray HandledKinds(const QByteArray& kinds, int32_t last)
{
    return kinds.left(std::clamp<qsizetype>(last, 0, kinds.size()));
}

bool IsBeginAt(const QByteArray& s, qsizetype i, char kind)
{
    return s[i] == '{' && i + 1 < s.size() && s[i + 1] == kind;
}

void RemoveBeginMarkers(QByteArray& s, char kind)
{
    QByteArray out;
    out.reserve(s.size());
    // Without this flag, each further begin marker would search to the end of the text again for
    // nothing.
    bool backslashAhead = true;  // false once no "\" is left after the scan position
    for (qsizetype i = 0; i < s.size();) {
        if (backslashAhead && IsBeginAt(s, i, kind)) {
            const qsizetype close = s.indexOf(Backslash, i + 2);
            if (close >= 0) {
                i = close + 1;
                continue;
            }
            backslashAhead = false;
        }
        out += s[i++];
    }
    s = out;
}

void RemoveMarkers(QByteArray& s, char kind)
{
    RemoveBeginMarkers(s, kind);
    s.replace(AreaEndStr(kind), QByteArray());
}

void DeleteAreasOf(QByteArray& s, char kind)
{
    const QByteArray end = AreaEndStr(kind);
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        if (!IsBeginAt(s, i, kind)) {
            out += s[i++];
            continue;
        }
        // The first end marker closes the area, even with another area of the kind inside:
        // "{F\a{F\b\F}c\F}d" becomes "c\F}d" here, and "cd" once DeleteAreas has removed the
        // leftover marker.
        const qsizetype close = s.indexOf(end, i + 2);
        if (close < 0)
            break;
        i = close + end.size();
    }
    s = out;
}

// The buffer forms: the text only shrinks, so it is copied back in place.
template <class TWork>
void InBuffer(char* buffer, TWork work)
{
    if (!buffer)
        return;
    QByteArray s(buffer);
    work(s);
    // The extra byte is the terminating NUL, which cuts off the old tail of the buffer.
    std::memcpy(buffer, s.constData(), size_t(s.size()) + 1);
}

}  // namespace

void RemoveAreaMarkers(QByteArray& s, const QByteArray& kinds, int32_t last)
{
    for (const char kind : HandledKinds(kinds, last))
        RemoveMarkers(s, kind);
}

void DeleteAreas(QByteArray& s, const QByteArray& kinds, int32_t last)
{
    for (const char kind : HandledKinds(kinds, last))
        DeleteAreasOf(s, kind);
    RemoveAreaMarkers(s, kinds, last);
}

void RemoveAreaMarkersW(char* buffer, const QByteArray& kinds, int32_t last)
{
    InBuffer(buffer, [&](QByteArray& s) { RemoveAreaMarkers(s, kinds, last); });
}

void DeleteAreasW(char* buffer, const QByteArray& kinds, int32_t last)
{
    InBuffer(buffer, [&](QByteArray& s) { DeleteAreas(s, kinds, last); });
}
