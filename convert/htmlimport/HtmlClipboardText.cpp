#include "convert/htmlimport/HtmlClipboardText.h"

#include "convert/htmlimport/HtmlCharset.h"

#include <QChar>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace html_clipboard_detail {

constexpr int64_t NoOffset = -1;

// A header value: the decimal number one character after the name (after
// its ":"). Only the header, before the first "<", is searched, so text in
// the page that names an offset is never read as one; a name without a
// readable number counts as missing.
std::optional<int64_t> HeaderOffset(const QByteArray& header, const char* name)
{
    const qsizetype at = header.indexOf(name);
    if (at < 0)
        return std::nullopt;
    qsizetype i = at + qsizetype(qstrlen(name)) + 1;
    const bool negative = i < header.size() && header[i] == '-';
    if (negative)
        ++i;
    int64_t value = 0;
    bool digits = false;
    for (; i < header.size() && header[i] >= '0' && header[i] <= '9'; ++i) {
        digits = true;
        // Larger than any clipboard: clamped below anyway.
        if (value < std::numeric_limits<int32_t>::max())
            value = value * 10 + (header[i] - '0');
    }
    if (!digits)
        return std::nullopt;
    return negative ? -value : value;
}

struct TOffsets {
    int64_t StartHTML = 0, EndHTML = 0, StartFragment = NoOffset, EndFragment = 0;
    bool Named = false;  // the data name an offset
};

TOffsets ReadOffsets(const QByteArray& data)
{
    const qsizetype firstTag = data.indexOf('<');
    const QByteArray header = firstTag < 0 ? data : data.left(firstTag);
    TOffsets o;
    for (const char* name : {"StartFragment", "EndFragment", "StartHTML", "EndHTML"})
        o.Named = o.Named || header.contains(name);
    o.StartFragment = HeaderOffset(header, "StartFragment").value_or(NoOffset);
    o.EndFragment = HeaderOffset(header, "EndFragment").value_or(data.size());
    o.StartHTML = HeaderOffset(header, "StartHTML").value_or(o.StartFragment);
    const std::optional<int64_t> endHtml = HeaderOffset(header, "EndHTML");
    o.EndHTML = endHtml && *endHtml >= 0 ? *endHtml : o.EndFragment;
    return o;
}

// Offsets are clamped to the data; a header that then describes no range
// inside it, with the fragment inside the range, is ignored and the whole
// page is read, never a cut outside the buffer.
bool DescribesRange(TOffsets& o, int64_t size)
{
    o.EndHTML = std::min(o.EndHTML, size);
    o.EndFragment = std::min(o.EndFragment, size);
    return o.StartHTML >= 0 && o.StartHTML < o.EndHTML && o.StartHTML <= o.StartFragment &&
           o.StartFragment <= o.EndFragment && o.EndFragment <= o.EndHTML;
}

}  // namespace html_clipboard_detail

bool THtmlClipboardText::Read(const QByteArray& data)
{
    using namespace html_clipboard_detail;
    Html.clear();
    WithinFragment = true;
    if (data.isEmpty())
        return false;
    bool utf8 = false;
    QByteArray bytes = HtmlCharset::FromByteOrderMark(data, utf8);
    TOffsets o = ReadOffsets(bytes);
    if (o.StartFragment >= 0 && DescribesRange(o, bytes.size())) {
        bytes = bytes.mid(o.StartHTML, o.EndHTML - o.StartHTML);
        // The end marker first, so that the start offset stays valid.
        bytes.insert(o.EndFragment - o.StartHTML, "<endfragment />");
        bytes.insert(o.StartFragment - o.StartHTML, "<startfragment />");
        WithinFragment = false;
    } else if (o.Named) {
        // The header's lines are no text of the page.
        const qsizetype firstTag = bytes.indexOf('<');
        bytes = firstTag < 0 ? QByteArray() : bytes.mid(firstTag);
    }
    Html = utf8 ? HtmlCharset::DeclaredUtf8(bytes) : HtmlCharset::ToUtf8(bytes);
    return std::any_of(Html.cbegin(), Html.cend(), [](char c) { return !QChar::isSpace(uchar(c)); });
}
