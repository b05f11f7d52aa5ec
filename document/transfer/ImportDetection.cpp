#include "document/transfer/ImportDetection.h"

#include "document/container/TQRXMainFile.h"
#include "document/container/TZipArchive.h"
#include "platform/TAppContext.h"

#include <QByteArray>
#include <QFileInfo>
#include <fcntl.h>

namespace {

// The farthest start any rule looks at, plus room for the longest pattern
// and for the namespace bindings of a document element that starts there.
constexpr int32_t BytesLookedAt = 1000 + 3000;

// A pattern lies "within the first n bytes" when it begins at an offset
// from 0 to n.
bool Within(const QByteArray& start, const QByteArray& pattern, int32_t n)
{
    const qsizetype found = start.indexOf(pattern);
    return found >= 0 && found <= n;
}

bool ReadStart(const QString& FN, QByteArray& start)
{
    TFileOps& files = TAppContext::Current().Files();
    const int fd = files.Open(FN, O_RDONLY);
    if (fd < 0)
        return false;
    start.resize(BytesLookedAt);
    const ssize_t got = PReadAll(files, fd, start.data(), size_t(start.size()), 0);
    files.Close(fd);
    if (got < 0)
        return false;
    start.truncate(got);
    return true;
}

// XML in UTF-16 is told by its byte-order mark or by the declaration's
// first characters; its rules then look at the text, not at the bytes.
QByteArray AsUtf8IfUtf16(const QByteArray& start)
{
    auto decode = [&](qsizetype from, bool bigEndian) {
        const QByteArray body = start.mid(from);
        QString text(body.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto hi = uchar(body[2 * i + (bigEndian ? 0 : 1)]);
            const auto lo = uchar(body[2 * i + (bigEndian ? 1 : 0)]);
            text[i] = QChar(char16_t((hi << 8) | lo));
        }
        return text.toUtf8();
    };
    if (start.startsWith("\xFF\xFE"))
        return decode(2, false);
    if (start.startsWith("\xFE\xFF"))
        return decode(2, true);
    if (start.startsWith(QByteArray("<\0?\0", 4)))
        return decode(0, false);
    if (start.startsWith(QByteArray("\0<\0?", 4)))
        return decode(0, true);
    return start;
}

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The offset after the construct that opens at `at` and ends with `close`;
// -1 when it does not end within the bytes looked at.
qsizetype After(const QByteArray& start, qsizetype at, const char* close)
{
    const qsizetype end = start.indexOf(close, at);
    return end < 0 ? -1 : end + qsizetype(qstrlen(close));
}

// A document type declaration may hold an internal subset in brackets,
// whose declarations contain ">" of their own.
qsizetype AfterDoctype(const QByteArray& start, qsizetype at)
{
    const qsizetype bracket = start.indexOf('[', at);
    const qsizetype close = start.indexOf('>', at);
    if (bracket < 0 || (close >= 0 && close < bracket))
        return close < 0 ? -1 : close + 1;
    const qsizetype subsetEnd = start.indexOf(']', bracket);
    return subsetEnd < 0 ? -1 : After(start, subsetEnd, ">");
}

// Where the document element's start tag begins: after a byte-order mark
// and the prolog (declaration, comments, processing instructions, document
// type), all optional in XML. -1 when the bytes start otherwise, or when
// the tag does not begin within the first 1000 bytes.
qsizetype RootTagStart(const QByteArray& start)
{
    qsizetype at = start.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at >= 0 && at <= 1000) {
        while (at < start.size() && IsXmlSpace(start[at]))
            ++at;
        const QByteArray rest = start.mid(at);
        if (rest.startsWith("<?"))
            at = After(start, at, "?>");
        else if (rest.startsWith("<!--"))
            at = After(start, at + 4, "-->");
        else if (rest.startsWith("<!DOCTYPE"))
            at = AfterDoctype(start, at);
        else
            return rest.startsWith("<") && at <= 1000 ? at : -1;
    }
    return -1;
}

bool IsNameByte(char c)
{
    return !IsXmlSpace(c) && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'';
}

// Whether the start tag binds the prefix (empty: the default namespace) to uri.
bool BindsNamespace(const QByteArray& tag, const QByteArray& prefix, const QByteArray& uri)
{
    const QByteArray attribute = prefix.isEmpty() ? QByteArray("xmlns") : "xmlns:" + prefix;
    for (qsizetype at = tag.indexOf(attribute); at >= 0; at = tag.indexOf(attribute, at + 1)) {
        qsizetype i = at + attribute.size();
        if (at == 0 || IsNameByte(tag[at - 1]) || (i < tag.size() && IsNameByte(tag[i])))
            continue;
        while (i < tag.size() && (IsXmlSpace(tag[i]) || tag[i] == '='))
            ++i;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'') && tag.mid(i + 1).startsWith(uri) &&
            tag.mid(i + 1 + uri.size()).startsWith(tag[i]))
            return true;
    }
    return false;
}

// A file is TEI or a METS export by its document element, whatever comes
// before it: the declaration is optional, and a METS file may bind any
// prefix to its namespace.
int32_t KindOfRootElement(const QByteArray& start)
{
    const qsizetype at = RootTagStart(start);
    if (at < 0)
        return ImportKind::PlainText;
    qsizetype end = at + 1;
    while (end < start.size() && IsNameByte(start[end]))
        ++end;
    const QByteArray name = start.mid(at + 1, end - at - 1);
    const qsizetype colon = name.indexOf(':');
    const QByteArray local = name.mid(colon + 1);
    if (local == "TEI" || local == "teiCorpus")
        return ImportKind::Tei;
    const qsizetype tagEnd = start.indexOf('>', end);
    const QByteArray tag = start.mid(end, tagEnd < 0 ? -1 : tagEnd - end);
    if (local == "mets" && BindsNamespace(tag, colon < 0 ? QByteArray() : name.left(colon), "http://www.loc.gov/METS/"))
        return ImportKind::Mets;
    return ImportKind::PlainText;
}

int32_t KindOfForeignFile(const QByteArray& bytes, const QString& ext)
{
    const QByteArray start = AsUtf8IfUtf16(bytes);
    if (Within(start, QByteArray("\xD0\xCF\x11\xE0", 4), 10))
        return ImportKind::Word;
    if (start.startsWith(QByteArray("PK\x03\x04", 4)) && ext == QLatin1String("docx"))
        return ImportKind::Word;
    if (Within(start, "\\rtf", 100))
        return ImportKind::Rtf;
    const bool declared = Within(start, "<?xml", 100);
    if (declared && Within(start, "<TEI ", 1000))
        return ImportKind::Tei;
    if (declared && Within(start, "<ns3:mets ", 1000))
        return ImportKind::Mets;
    const int32_t byRoot = KindOfRootElement(start);
    if (declared || byRoot != ImportKind::PlainText)
        return byRoot;
    if (Within(start, "FORMAT=", 500))
        return ImportKind::Vrna;
    return ImportKind::PlainText;
}

}  // namespace

// The extension compares with letter case counting: an empty "x.QRX" is
// imported as text, an empty "x.qrx" opened as a new document. A file that
// begins like a zip archive but is no sound one is a damaged container:
// opening reports it, where an import would make a document of its bytes.
// Word documents keep their own road, which reports their damage.
int32_t DetectImportKind(const QString& FN)
{
    if (TQRXMainFile::IsValid(FN))
        return ImportKind::Document;
    QByteArray start;
    if (!ReadStart(FN, start))
        return ImportKind::Unreadable;
    const QString ext = QFileInfo(FN).suffix();
    if (ext != QLatin1String("docx") && TZipArchive::HasZipSignature(FN) && !TZipArchive::IsSound(FN))
        return ImportKind::Document;
    if (Within(start, "QRX_", 10) || Within(start, "{Format\\Version=", 50) ||
        (start.isEmpty() && ext == QLatin1String("qrx")))
        return ImportKind::Document;
    // An empty file named as RTF or Word goes to its reader, which refuses
    // it: made an empty text document, it would pass for a good import.
    if (start.isEmpty() && ext.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
        return ImportKind::Rtf;
    if (start.isEmpty() && (ext.compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0 ||
                            ext.compare(QLatin1String("docx"), Qt::CaseInsensitive) == 0))
        return ImportKind::Word;
    return KindOfForeignFile(start, ext);
}
