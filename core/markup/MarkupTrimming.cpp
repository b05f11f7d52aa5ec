#include "core/markup/MarkupTrimming.h"

#include "core/text/WordChars.h"

namespace {

constexpr QByteArrayView Rejoin = "\\F}{F";  // a format span closed and reopened at once
constexpr QByteArrayView FormatOpening = "{F";
constexpr QByteArrayView FormatClosing = "\\F}";

bool IsTrimByte(char b)
{
    return IsTrimChar(uint8_t(b));
}

void TrimEnd(QByteArray& s)
{
    qsizetype i = s.size() - 1;
    while (i >= 0) {
        const char b = s[i];
        if (b == '}') {
            i -= 3;  // an area closing
        } else if (b == '\\') {
            i = s.lastIndexOf('{', i) - 1;  // back over the area opening
            if (i < -1)
                return;
        } else if (IsTrimByte(b)) {
            s.remove(i, 1);
            --i;
        } else {
            return;
        }
    }
}

void TrimStart(QByteArray& s)
{
    qsizetype i = 0;
    while (i < s.size()) {
        const char b = s[i];
        if (b == '\\') {
            i += 3;  // an area closing
        } else if (b == '{') {
            const qsizetype separator = s.indexOf('\\', i);
            if (separator < 0)
                return;
            i = separator + 1;
        } else if (IsTrimByte(b)) {
            s.remove(i, 1);
        } else {
            return;
        }
    }
}

// The opening at `at` up to (not including) its "\"; empty when it has none.
QByteArrayView OpeningText(const QByteArray& buf, qsizetype at)
{
    const qsizetype separator = buf.indexOf('\\', at);
    return separator < 0 ? QByteArrayView() : QByteArrayView(buf).sliced(at, separator - at);
}

// The opening of the format span whose closing is at `closing`, counting
// nested spans; -1 when the text began inside it.
qsizetype MatchingOpening(const QByteArray& buf, qsizetype closing)
{
    const QByteArrayView view(buf);
    int32_t depth = 0;
    for (qsizetype j = closing - 1; j >= 0; --j) {
        if (view.sliced(j).startsWith(FormatClosing)) {
            ++depth;
        } else if (view.sliced(j).startsWith(FormatOpening)) {
            if (depth == 0)
                return j;
            --depth;
        }
    }
    return -1;
}

// The span to join is the one the closing ends, not merely the last opening
// before it: with a span nested at its end, joining to the inner one would
// move the new text into the outer span's format.
void JoinRepeatedSpans(QByteArray& buf)
{
    qsizetype at = buf.indexOf(Rejoin);
    while (at >= 0) {
        const qsizetype earlier = MatchingOpening(buf, at);
        const QByteArrayView next = OpeningText(buf, at + 3);
        if (earlier >= 0 && !next.isEmpty() && OpeningText(buf, earlier) == next) {
            buf.remove(at, 3 + next.size() + 1);
            at = buf.indexOf(Rejoin, at);
        } else {
            at = buf.indexOf(Rejoin, at + 1);
        }
    }
}

void RemoveEmptySpans(QByteArray& buf)
{
    qsizetype at = buf.indexOf(FormatOpening);
    while (at >= 0) {
        const qsizetype separator = buf.indexOf('\\', at);
        if (separator < 0)
            return;
        if (QByteArrayView(buf).sliced(separator + 1).startsWith(FormatClosing)) {
            buf.remove(at, separator + 1 + FormatClosing.size() - at);
            // The span around it may now be empty too.
            at = at > 0 ? buf.lastIndexOf(FormatOpening, at - 1) : -1;
            if (at < 0)
                at = buf.indexOf(FormatOpening);
        } else {
            at = buf.indexOf(FormatOpening, at + 1);
        }
    }
}

}  // namespace

QByteArray TrimMarkup(const QByteArray& s)
{
    QByteArray text = s;
    TrimEnd(text);
    TrimStart(text);
    MergeFormatAreasBuf(text);
    return text;
}

void MergeFormatAreasBuf(QByteArray& buf)
{
    JoinRepeatedSpans(buf);
    RemoveEmptySpans(buf);
}

QByteArray MergeFormatAreas(const QByteArray& s)
{
    QByteArray buf = s;
    MergeFormatAreasBuf(buf);
    return buf;
}
