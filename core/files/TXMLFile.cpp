#include "core/files/TXMLFile.h"

#include "core/files/TypedStream.h"
#include "core/files/XmlText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QIODevice>
#include <algorithm>
#include <cerrno>

namespace {

// Normalising a handful of pending tags takes a few dozen steps; the bound
// only guarantees an end should a caller's tags ever keep the rules busy.
constexpr int32_t MaxNormaliseSteps = 100000;

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

qsizetype NameEnd(const QByteArray& tag)
{
    qsizetype end = 0;
    while (end < tag.size() && !IsXmlSpace(tag[end]))
        ++end;
    return end;
}

// Text and attribute values are escaped here, never by the callers.
QByteArray EscapedAttribute(const QByteArray& utf8Value)
{
    return XmlEscapeAttribute(QString::fromUtf8(utf8Value)).toUtf8();
}

// Where a quoted value ends: at the first matching quote that is followed
// by the end of the tag or by another attribute, so that a value may hold
// its own quote character.
qsizetype ValueEnd(const QByteArray& tag, qsizetype from, char quote)
{
    for (qsizetype q = tag.indexOf(quote, from); q >= 0; q = tag.indexOf(quote, q + 1)) {
        qsizetype k = q + 1;
        while (k < tag.size() && IsXmlSpace(tag[k]))
            ++k;
        if (k == tag.size())
            return q;
        if (k == q + 1)
            continue;
        while (k < tag.size() && !IsXmlSpace(tag[k]) && tag[k] != '=' && tag[k] != '"' && tag[k] != '\'')
            ++k;
        while (k < tag.size() && IsXmlSpace(tag[k]))
            ++k;
        if (k < tag.size() && tag[k] == '=')
            return q;
    }
    return -1;
}

// The start-tag text with every attribute written name="escaped value".
// Unquoted values run to the next white space; tokens that are no
// attribute are left out, as they would make the document unreadable.
QByteArray EscapedTagText(const QByteArray& tag)
{
    const qsizetype nameEnd = NameEnd(tag);
    QByteArray out = tag.left(nameEnd);
    qsizetype k = nameEnd;
    while (k < tag.size()) {
        while (k < tag.size() && IsXmlSpace(tag[k]))
            ++k;
        const qsizetype nameStart = k;
        while (k < tag.size() && !IsXmlSpace(tag[k]) && tag[k] != '=')
            ++k;
        const QByteArray name = tag.mid(nameStart, k - nameStart);
        while (k < tag.size() && IsXmlSpace(tag[k]))
            ++k;
        if (k >= tag.size() || tag[k] != '=')
            continue;
        ++k;
        while (k < tag.size() && IsXmlSpace(tag[k]))
            ++k;
        QByteArray value;
        if (k < tag.size() && (tag[k] == '"' || tag[k] == '\'')) {
            const char quote = tag[k];
            qsizetype end = ValueEnd(tag, k + 1, quote);
            if (end < 0)
                end = tag.size();
            value = tag.mid(k + 1, end - k - 1);
            k = end + 1;
        } else {
            const qsizetype start = k;
            while (k < tag.size() && !IsXmlSpace(tag[k]))
                ++k;
            value = tag.mid(start, k - start);
        }
        if (!name.isEmpty())
            out += ' ' + name + "=\"" + EscapedAttribute(value) + '"';
    }
    return out;
}

}  // namespace

TXMLFile::TXMLFile(int fd) : F(fd) {}

TXMLFile::TXMLFile(QIODevice& stream) : Stream(&stream) {}

TXMLFile::~TXMLFile()
{
    try {
        Close();
    } catch (const std::exception&) {
        // Callers that need to know call Close themselves.
    }
}

// --- announcing ---

void TXMLFile::ATag(const QByteArray& tag, uint8_t b, uint8_t h)
{
    Announce(TTag{tag, b, h, QString()}, false);
}

void TXMLFile::ATag(const QByteArray& tag, uint8_t b, uint8_t h, const QString& lang)
{
    Announce(TTag{tag, b, h, lang}, true);
}

void TXMLFile::Announce(TTag tag, bool hasLang)
{
    const uint8_t state = tag.B & XmlTag::StateMask;
    if (state == 0)
        return;
    if (state == XmlTag::Opening && !(tag.B & XmlTag::Barrier)) {
        const qsizetype pos = OpeningPosition(tag.Tag.left(NameEnd(tag.Tag)), tag.H);
        if (!hasLang)
            tag.Lang = LanguageBefore(pos);
        Tags.insert(Tags.begin() + pos, std::move(tag));
        return;
    }
    if (state == XmlTag::Opening)
        Normalise();  // the tags before a barrier are settled first
    if (!hasLang)
        tag.Lang = LanguageBefore(qsizetype(Tags.size()));
    Tags.push_back(std::move(tag));
    if (state == XmlTag::Empty)
        WritePending();
}

// Pending openings of other names are passed over backwards, then the new
// one goes before the first pending opening of a deeper level, so that of
// several pending openings the outer comes first.
qsizetype TXMLFile::OpeningPosition(const QByteArray& name, uint8_t h) const
{
    qsizetype stop = qsizetype(Tags.size()) - 1;
    while (stop >= NewTags && GetState(stop) == XmlTag::Opening && !GetNewStyle(stop) && GetTag(stop) != name)
        --stop;
    qsizetype pos = stop + 1;
    while (pos < qsizetype(Tags.size()) && !(GetState(pos) == XmlTag::Opening && Tags[size_t(pos)].H > h))
        ++pos;
    return pos;
}

QString TXMLFile::LanguageBefore(qsizetype index) const
{
    return index > 0 ? Tags[size_t(index - 1)].Lang : QString();
}

// --- entries ---

QByteArray TXMLFile::GetTag(qsizetype i) const
{
    const QByteArray& tag = Tags[size_t(i)].Tag;
    return tag.left(NameEnd(tag));
}

uint8_t TXMLFile::GetState(qsizetype i) const
{
    if (i < 0 || i >= qsizetype(Tags.size()))
        return 255;
    return Tags[size_t(i)].B & XmlTag::StateMask;
}

bool TXMLFile::GetCanEmpty(qsizetype i) const
{
    return Tags[size_t(i)].B & XmlTag::CanEmpty;
}

bool TXMLFile::GetUnique(qsizetype i) const
{
    return Tags[size_t(i)].B & XmlTag::Unique;
}

bool TXMLFile::GetNewStyle(qsizetype i) const
{
    if (i < 0 || i >= qsizetype(Tags.size()))
        return false;
    const uint8_t b = Tags[size_t(i)].B;
    return (b & XmlTag::Opening) && (b & XmlTag::Barrier);
}

qsizetype TXMLFile::GetMatch(qsizetype i) const
{
    const uint8_t state = GetState(i);
    if (state == XmlTag::Empty)
        return i;
    if (state != XmlTag::Opening && state != XmlTag::Closing)
        return -1;
    const QByteArray name = GetTag(i);
    const qsizetype step = state == XmlTag::Opening ? 1 : -1;
    const uint8_t same = state;
    const uint8_t other = state == XmlTag::Opening ? XmlTag::Closing : XmlTag::Opening;
    int32_t depth = 0;
    for (qsizetype j = i + step; j >= 0 && j < qsizetype(Tags.size()); j += step) {
        const uint8_t s = GetState(j);
        if ((s != same && s != other) || GetTag(j) != name)
            continue;
        if (s == same)
            ++depth;
        else if (depth == 0)
            return j;
        else
            --depth;
    }
    return -1;
}

bool TXMLFile::HasAncestor(const QByteArray& name) const
{
    int32_t depth = 0;
    for (qsizetype i = qsizetype(Tags.size()) - 1; i >= 0; --i) {
        const uint8_t state = GetState(i);
        if (state == XmlTag::Empty || GetTag(i) != name)
            continue;
        if (state == XmlTag::Closing)
            ++depth;
        else if (depth == 0)
            return true;
        else
            --depth;
    }
    return false;
}

// --- normalising the pending tags ---

qsizetype TXMLFile::NormaliseStart() const
{
    for (qsizetype i = qsizetype(Tags.size()) - 1; i >= NewTags; --i) {
        if (GetNewStyle(i))
            return i;
    }
    return NewTags;
}

// First, opening at index first, closes before second, opened just after
// it: the two would overlap. An element not closed yet closes last.
bool TXMLFile::ClosesBefore(qsizetype first, qsizetype second) const
{
    const qsizetype firstEnd = GetMatch(first);
    const qsizetype secondEnd = GetMatch(second);
    return firstEnd >= 0 && (secondEnd < 0 || secondEnd > firstEnd);
}

void TXMLFile::Normalise()
{
    for (int32_t step = 0; step < MaxNormaliseSteps; ++step) {
        const qsizetype start = NormaliseStart();
        // Nothing may move before a barrier, the barrier itself included.
        const qsizetype swapStart = GetNewStyle(start) ? start + 1 : start;
        if (RemoveUnmatchedClosing(start) || CloseBeforeOpening(swapStart) || NestOpenings(swapStart) ||
            SplitOverlap(start) || MergeEmptyPair(start) || OrderByLevel(swapStart))
            continue;
        return;
    }
}

bool TXMLFile::RemoveUnmatchedClosing(qsizetype start)
{
    for (qsizetype k = start; k < qsizetype(Tags.size()); ++k) {
        if (GetState(k) == XmlTag::Closing && GetMatch(k) < 0) {
            Tags.erase(Tags.begin() + k);
            return true;
        }
    }
    return false;
}

bool TXMLFile::CloseBeforeOpening(qsizetype start)
{
    for (qsizetype i = start; i + 1 < qsizetype(Tags.size()); ++i) {
        if (GetState(i) == XmlTag::Opening && GetState(i + 1) == XmlTag::Closing && GetTag(i) != GetTag(i + 1)) {
            std::swap(Tags[size_t(i)], Tags[size_t(i + 1)]);
            return true;
        }
    }
    return false;
}

bool TXMLFile::NestOpenings(qsizetype start)
{
    for (qsizetype i = start; i + 1 < qsizetype(Tags.size()); ++i) {
        if (GetState(i) == XmlTag::Opening && GetState(i + 1) == XmlTag::Opening && ClosesBefore(i, i + 1)) {
            std::swap(Tags[size_t(i)], Tags[size_t(i + 1)]);
            return true;
        }
    }
    return false;
}

// An element closes while elements opened inside it are still open: those
// are closed just before it and, unless unique, opened again just after.
bool TXMLFile::SplitOverlap(qsizetype start)
{
    for (qsizetype k = start; k < qsizetype(Tags.size()); ++k) {
        if (GetState(k) != XmlTag::Closing)
            continue;
        const qsizetype opening = GetMatch(k);
        std::vector<qsizetype> inner;
        for (qsizetype j = opening + 1; j < k; ++j) {
            if (GetState(j) == XmlTag::Opening && (GetMatch(j) < 0 || GetMatch(j) > k))
                inner.push_back(j);
        }
        if (inner.empty())
            continue;
        std::vector<TTag> closings;
        std::vector<TTag> reopenings;
        for (auto j = inner.rbegin(); j != inner.rend(); ++j) {
            const TTag& tag = Tags[size_t(*j)];
            closings.push_back(TTag{GetTag(*j), XmlTag::Closing, tag.H, tag.Lang});
        }
        for (const qsizetype j : inner) {
            if (GetUnique(j))
                continue;
            TTag again = Tags[size_t(j)];
            again.B &= uint8_t(~XmlTag::Barrier);  // the barrier stays where it was announced
            reopenings.push_back(again);
        }
        Tags.insert(Tags.begin() + k + 1, reopenings.begin(), reopenings.end());
        Tags.insert(Tags.begin() + k, closings.begin(), closings.end());
        return true;
    }
    return false;
}

bool TXMLFile::MergeEmptyPair(qsizetype start)
{
    for (qsizetype i = start; i + 1 < qsizetype(Tags.size()); ++i) {
        if (GetState(i) != XmlTag::Opening || GetState(i + 1) != XmlTag::Closing || GetTag(i) != GetTag(i + 1))
            continue;
        if (GetCanEmpty(i)) {
            TTag& tag = Tags[size_t(i)];
            tag.B = uint8_t((tag.B & ~XmlTag::StateMask) | XmlTag::Empty);
            Tags.erase(Tags.begin() + i + 1);
        } else {
            Tags.erase(Tags.begin() + i, Tags.begin() + i + 2);
        }
        return true;
    }
    return false;
}

// Only openings not closed yet are ordered by level: moving one that closes
// among the pending tags would make the pair overlap again.
bool TXMLFile::OrderByLevel(qsizetype start)
{
    for (qsizetype i = start; i + 1 < qsizetype(Tags.size()); ++i) {
        if (GetState(i) == XmlTag::Opening && GetState(i + 1) == XmlTag::Opening &&
            Tags[size_t(i + 1)].H < Tags[size_t(i)].H && GetMatch(i) < 0 && GetMatch(i + 1) < 0) {
            std::swap(Tags[size_t(i)], Tags[size_t(i + 1)]);
            return true;
        }
    }
    return false;
}

// --- writing ---

void TXMLFile::WritePending()
{
    Normalise();
    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < NewTags; ++i)
        open.push_back(i);
    for (qsizetype i = NewTags; i < qsizetype(Tags.size()); ++i) {
        const uint8_t state = GetState(i);
        if (state == XmlTag::Closing) {
            const QByteArray name = GetTag(i);
            const auto found = std::find_if(open.rbegin(), open.rend(), [&](qsizetype j) { return GetTag(j) == name; });
            if (found != open.rend())
                open.erase(std::next(found).base());
        }
        WriteEntry(i, open);
        if (state == XmlTag::Opening)
            open.push_back(i);
        // A line break between paragraphs keeps the file readable.
        if (state == XmlTag::Closing && Tags[size_t(i)].Tag == "p" && GetState(i + 1) == XmlTag::Opening &&
            Tags[size_t(i + 1)].Tag == "p")
            AppendToBuffer("\r\n");
    }
    KeepOpenElements();
}

// xml:lang is written where the language changes against the nearest
// enclosing element; the outermost element does not count as enclosing.
void TXMLFile::WriteEntry(qsizetype i, const std::vector<qsizetype>& open)
{
    const TTag& tag = Tags[size_t(i)];
    const uint8_t state = GetState(i);
    if (state == XmlTag::Closing) {
        AppendToBuffer("</" + GetTag(i) + '>');
        return;
    }
    QByteArray text = '<' + EscapedTagText(tag.Tag);
    const bool hasEnclosing = !open.empty() && open.back() != 0;
    if (!tag.Lang.isEmpty() && (!hasEnclosing || Tags[size_t(open.back())].Lang != tag.Lang))
        text += " xml:lang=\"" + XmlEscapeAttribute(tag.Lang).toUtf8() + '"';
    text += state == XmlTag::Empty ? " />" : ">";
    AppendToBuffer(text);
}

// What stays after writing are the open elements: empty elements and every
// opening with its closing leave the list.
void TXMLFile::KeepOpenElements()
{
    std::vector<TTag> open;
    for (qsizetype i = 0; i < qsizetype(Tags.size()); ++i) {
        const uint8_t state = GetState(i);
        if (state == XmlTag::Opening) {
            open.push_back(Tags[size_t(i)]);
        } else if (state == XmlTag::Closing) {
            const QByteArray name = GetTag(i);
            for (auto j = open.rbegin(); j != open.rend(); ++j) {
                if (j->Tag.left(NameEnd(j->Tag)) == name) {
                    open.erase(std::next(j).base());
                    break;
                }
            }
        }
    }
    Tags = std::move(open);
    NewTags = qsizetype(Tags.size());
}

void TXMLFile::Append(const QByteArray& text)
{
    WritePending();
    AppendToBuffer(text);
}

void TXMLFile::AppendW(const QString& text)
{
    Append(text.toUtf8());
}

void TXMLFile::AppendWProcess(const QString& text)
{
    Append(XmlEscapeText(text).toUtf8());
}

void TXMLFile::AppendToBuffer(const QByteArray& bytes)
{
    Ins += bytes;
    if (Ins.size() >= BlockSize)
        WriteBuffer();
}

void TXMLFile::WriteBuffer()
{
    if (Ins.isEmpty())
        return;
    const QByteArray block = std::exchange(Ins, QByteArray());
    if (Stream) {
        if (Stream->write(block) != block.size())
            throw EStreamWriteError();
        return;
    }
    TFileOps& files = TAppContext::Current().Files();
    const off_t end = files.FileSize(F);
    if (end < 0)
        throw EFileError("cannot write the XML file", errno);
    const ssize_t put = PWriteAll(files, F, block.constData(), size_t(block.size()), end);
    if (put < 0)
        throw EFileError("cannot write the XML file", int(-put));
}

void TXMLFile::Close()
{
    if (FClosed)
        return;
    FClosed = true;
    WritePending();
    WriteBuffer();
}
