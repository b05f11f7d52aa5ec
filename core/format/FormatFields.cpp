/*
 * Encodes values as fields of bar-separated format strings and reads them back. Writers of text
 * escape the bytes that would end a field; readers cut the field first and unescape it afterwards,
 * so a bar inside a value survives the round trip. Long texts go through UTF-16 bytes, zlib,
 * Base64 lines and the escapes, and come back in reverse order. Bad input raises no error:
 * depending on the reader it gives an empty text, a marker coordinate or a skipped list item. The
 * functions keep no state between calls.
 */
#include "core/format/FormatFields.h"

#include "core/numbers/NumberParsing.h"

#include <zlib.h>

#include <limits>
#include <optional>

namespace {

constexpr char FieldEnd = '|';
constexpr char TextEnd = '\\';
constexpr char Caret = '^';
constexpr char GroupSeparator = 29;  // the "w" escape
constexpr qsizetype Base64LineLength = 76;
// A packed field expands at most 1032-fold; this bound keeps a forged field
// from taking all memory. 64 MiB is 32 Mi UTF-16 characters.
constexpr size_t MaxUnpackedBytes = 64u << 20;

// The bytes of p before a NUL, as a zero-terminated text would end.
QByteArrayView UpToNul(QByteArrayView p)
{
    const qsizetype nul = p.indexOf('\0');
    return nul < 0 ? p : p.first(nul);
}

// Decimal with an optional leading "-", nothing else; a lone "-" is 0. A
// number beyond the Integer range is no number here (it does not wrap).
std::optional<int32_t> StrictInt(QByteArrayView text)
{
    int64_t value = 0;
    if (!TryStrToInt64A(text, value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(value);
}

QByteArrayView Trimmed(QByteArrayView text)
{
    // Compared as unsigned, because bytes of 128 and more, as in UTF-8 letters, would be negative
    // in a signed char and get trimmed too.
    while (!text.isEmpty() && uint8_t(text.front()) <= ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && uint8_t(text.back()) <= ' ')
        text.chop(1);
    return text;
}

const char* EscapeOf(char c, bool full)
{
    // A null result means that the byte is written as it is.
    switch (c) {
    case '\\': return "^/";
    case '^': return "^\"";
    case '{': return "^[";
    case '}': return "^]";
    case ' ': return full ? "^s" : nullptr;
    case GroupSeparator: return full ? "^w" : nullptr;
    case '|': return full ? "^'" : nullptr;
    default: return nullptr;
    }
}

// What "^" + x stands for: -1 for nothing, -2 when x is no escape.
int UnescapedByte(char x)
{
    // More codes are understood here than EscapeOf writes: "^s", "^_" and "^." all give a blank,
    // but a blank is written back only as "^s" or plain.
    switch (x) {
    case '!': case '#': case '-': case '@': return -1;
    case '"': return '^';
    case '/': return '\\';
    case '[': return '{';
    case ']': return '}';
    case '\'': return '|';
    case 's': case '_': case '.': return ' ';
    case 'w': return GroupSeparator;
    case '*': return '.';
    case '+': return '-';
    default: return -2;
    }
}

QByteArray Base64InLines(const QByteArray& bytes)
{
    const QByteArray flat = bytes.toBase64();
    QByteArray lines;
    lines.reserve(flat.size() + flat.size() / Base64LineLength * 2);
    for (qsizetype at = 0; at < flat.size(); at += Base64LineLength) {
        // The break goes before each line but the first, so the text doesn't end with one: 100
        // characters become 76, a break and 24.
        if (at > 0)
            lines += "\r\n";
        lines += flat.mid(at, Base64LineLength);
    }
    return lines;
}

QByteArray Compress(const QByteArray& bytes)
{
    // compressBound gives the worst-case size, so the output always has room. compress2 then
    // replaces size with the length really used, to which the buffer is cut below.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

// The inflated bytes, or nothing when the stream is damaged or too large.
std::optional<QByteArray> Decompress(const QByteArray& bytes)
{
    // The zeroed struct selects zlib's default allocators and tells inflateInit that there is no
    // input yet.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    QByteArray out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        // Appended before the status is looked at, because the call that reports the end of the
        // stream can still deliver bytes.
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        // Checked after every chunk, so the output passes the bound by at most one chunk of 16 KiB
        // before the loop stops.
        if (size_t(out.size()) > MaxUnpackedBytes)
            status = Z_MEM_ERROR;
        else if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;  // input ends before the stream does
    }
    // Frees zlib's state on success and failure alike; a return from inside the loop would leak
    // it.
    inflateEnd(&stream);
    // A stream that was cut short arrives here with another status, and what was unpacked so far
    // is dropped rather than returned as half a text.
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

}  // namespace

QByteArray EscapeFormatStr(const QByteArray& text, bool full)
{
    QByteArray out;
    out.reserve(2 * text.size() + 1);
    for (const char c : text) {
        if (const char* escape = EscapeOf(c, full))
            out += escape;
        else
            out += c;
    }
    return out;
}

void EscapeFormatStrBuf(QByteArray& buffer, bool full)
{
    buffer = EscapeFormatStr(buffer, full);
}

QByteArray UnescapeFormatStr(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != Caret) {
            out += text[i];
            continue;
        }
        // A caret at the very end is paired with a NUL, which is no escape, and so becomes "?".
        const char x = i + 1 < text.size() ? text[i + 1] : '\0';
        const int byte = UnescapedByte(x);
        // Only the caret is used up here. In "^^s" the first caret gives "?", and the second still
        // forms "^s" and gives a blank.
        if (byte == -2) {
            out += '?';  // x stays and is read on its own
            continue;
        }
        if (byte >= 0)
            out += char(byte);
        // Skips the code letter, also for codes that stand for nothing, which vanish together with
        // their caret.
        ++i;
    }
    return out;
}

void UnescapeFormatStrBuf(QByteArray& buffer)
{
    buffer = UnescapeFormatStr(buffer);
}

QByteArray ReadField(QByteArrayView p)
{
    p = UpToNul(p);
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == FieldEnd || p[i] == TextEnd)
            return p.first(i).toByteArray();
    }
    return p.toByteArray();
}

QByteArray ReadFormatField(QByteArrayView p)
{
    // The order matters: "a^'b|c" is cut to "a^'b" and then becomes "a|b". Unescaped first, the
    // value's own bar would end the field after "a".
    return UnescapeFormatStr(ReadField(p));
}

QByteArray CopyToBackslashA(QByteArrayView p)
{
    p = UpToNul(p);
    const qsizetype end = p.indexOf(TextEnd);
    // Unlike ReadField, which takes the whole rest, a text without the end mark counts as having
    // no content.
    return end < 0 ? QByteArray() : p.first(end).toByteArray();
}

QByteArray StrField(const QString& text)
{
    return EscapeFormatStr(text.toUtf8(), true);
}

QString ReadStrField(QByteArrayView p)
{
    return QString::fromUtf8(ReadFormatField(p));
}

QByteArray PackStrField(const QString& text)
{
    if (text.isEmpty())
        return {};
    QByteArray utf16;
    utf16.reserve(text.size() * 2);
    for (const QChar c : text) {
        // Low byte first by explicit arithmetic, so the field is the same whatever the byte order
        // of the machine: "A" gives the bytes 41 00 (hex).
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    return EscapeFormatStr(Base64InLines(Compress(utf16)), false);
}

QString UnpackStrField(QByteArrayView p)
{
    // The default decoding skips bytes outside the alphabet, line breaks too.
    const QByteArray packed = QByteArray::fromBase64(ReadFormatField(p));
    if (packed.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = Decompress(packed);
    if (!bytes)
        return {};
    QString text;
    text.reserve(bytes->size() / 2);
    // Joins the bytes in the order PackStrField wrote them; an odd last byte has no partner and is
    // left out.
    for (qsizetype i = 0; i + 1 < bytes->size(); i += 2)
        text += QChar(char16_t(uint8_t((*bytes)[i]) | uint8_t((*bytes)[i + 1]) << 8));
    return text;
}

uint32_t GetBits2(uint32_t value, int32_t index)
{
    if (index < 0 || index > 15)
        return 0;
    return (value >> (2 * index)) & 3u;
}

void SetBits2(uint32_t& value, int32_t index, uint32_t bits)
{
    // Besides protecting the word, this keeps the shift within 0 to 30; a shift by a negative
    // count or by 32 and more is undefined.
    if (index < 0 || index > 15)
        return;
    const int shift = 2 * index;
    // Clears the field, then puts in the two low bits of bits, leaving the neighbours alone: index
    // 3 with bits 2 shifts by 6 and turns 0 into 0x80.
    value = (value & ~(3u << shift)) | ((bits & 3u) << shift);
}

void SetBits2(int32_t& value, int32_t index, uint32_t bits)
{
    // Works on an unsigned copy, which selects the overload above and keeps the sign bit, part of
    // field 15, out of signed arithmetic.
    uint32_t word = uint32_t(value);
    SetBits2(word, index, bits);
    value = int32_t(word);
}

void SetBits2Bool(uint32_t& value, int32_t index, bool flag)
{
    // False stores 00, so the field then reads as not set, not as off (10).
    SetBits2(value, index, flag ? 1u : 0u);
}

void SetBits2Bool(int32_t& value, int32_t index, bool flag)
{
    SetBits2(value, index, flag ? 1u : 0u);
}

int32_t FlagToCheckState(uint32_t flags, uint32_t mask)
{
    if ((flags & mask) == 0)
        return 2;
    // mask must cover both bits of exactly one field; mask & (mask >> 1) is then its lower, "on"
    // bit. For field 1 the mask is 0x0C and that bit 0x04: flags 0x04 give 1, 0x08 give 0, and 0
    // has already given 2.
    return (flags & mask & (mask >> 1)) != 0 ? 1 : 0;
}

char PlusMinusChar(bool flag)
{
    return flag ? '+' : '-';
}

QByteArray BoolToFlagStr(bool flag)
{
    return flag ? QByteArrayLiteral("+|") : QByteArrayLiteral("-|");
}

char LtGtStr(bool flag)
{
    return flag ? '<' : '>';
}

bool IsPlusMinus(QByteArrayView p)
{
    return !p.isEmpty() && (p.front() == '+' || p.front() == '-');
}

bool IsOnFlagA(QByteArrayView p)
{
    return !p.isEmpty() && (p.front() == '+' || p.front() == '1');
}

bool IsOnFlag(QStringView p)
{
    return !p.isEmpty() && (p.front() == u'+' || p.front() == u'1');
}

QByteArray PointToStr(QPoint point)
{
    return QByteArray::number(point.x()) + ',' + QByteArray::number(point.y());
}

QPoint StrToPoint(QByteArrayView text)
{
    QPoint point(NoCoordinate, NoCoordinate);
    const qsizetype comma = text.indexOf(',');
    const QByteArrayView x = comma < 0 ? text : text.first(comma);
    // Without an x the point is unreadable as a whole, even if a y follows. Otherwise each
    // coordinate is read on its own and may alone be NoCoordinate.
    if (x.isEmpty())
        return point;
    const QByteArrayView y = comma < 0 ? QByteArrayView() : text.sliced(comma + 1);
    point.setX(StrictInt(x).value_or(NoCoordinate));
    point.setY(StrictInt(y).value_or(NoCoordinate));
    return point;
}

QByteArray PolygonToStr(const QList<QPoint>& polygon)
{
    QByteArray text;
    for (const QPoint& point : polygon) {
        // An empty text reliably means the first point, since each point adds at least its comma.
        if (!text.isEmpty())
            text += '-';
        text += PointToStr(point);
    }
    return text;
}

// A "-" at the start of a point or right after its "," is the sign of a
// coordinate; only a "-" after a complete point separates points. Texts
// without negative coordinates read as they always did.
QList<QPoint> StrToPolygon(QByteArrayView p)
{
    const QByteArray field = ReadField(p);
    QList<QPoint> polygon;
    qsizetype start = 0;
    // Runs one step past the last byte, so that the end of the field closes the last point just as
    // a separator does.
    for (qsizetype i = 0; i <= field.size(); ++i) {
        // In "1,-2--3,4" the "-" at 2 follows a comma and is a sign, the one at 4 separates, and
        // the one at 5 stands at the new start and is a sign again: (1,-2) and (-3,4).
        const bool isSign = i < field.size() && field[i] == '-' && (i == start || field[i - 1] == ',');
        if (i < field.size() && (field[i] != '-' || isSign))
            continue;
        const QPoint point = StrToPoint(QByteArrayView(field).sliced(start, i - start));
        // A point with an unreadable coordinate is dropped and reading goes on, so the polygon may
        // have fewer points than the text.
        if (point.x() != NoCoordinate && point.y() != NoCoordinate)
            polygon.append(point);
        start = i + 1;
    }
    return polygon;
}

QByteArray IntArrToStr(const QList<int32_t>& values)
{
    QByteArray text;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ',';
        text += QByteArray::number(values[i]);
    }
    return text;
}

QList<int32_t> StrToIntArr(QByteArrayView p)
{
    // Kept in a local because rest is only a view into it throughout the loop.
    const QByteArray field = ReadField(p);
    QList<int32_t> values;
    QByteArrayView rest = Trimmed(field);
    while (true) {
        const qsizetype comma = rest.indexOf(',');
        // A part that is no number is skipped without a placeholder, so later values move up:
        // "1,x,3" gives 1 and 3. Callers can't rely on positions in a damaged list.
        if (const std::optional<int32_t> value = StrictInt(comma < 0 ? rest : rest.first(comma)))
            values.append(*value);
        // Tested only after the part was read, so the last number, which no comma follows, is
        // included.
        if (comma < 0)
            return values;
        rest = rest.sliced(comma + 1);
    }
}
