#include "document/transfer/ImportDetection.h"

#include "document/container/TQRXMainFile.h"
#include "document/container/TZipArchive.h"
#include "platform/TAppContext.h"

#include <QByteArray>
#include <QFileInfo>
#include <fcntl.h>

namespace {

// The farthest start any rule looks at, plus the longest pattern.
constexpr int32_t BytesLookedAt = 1000 + 16;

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

int32_t KindOfForeignFile(const QByteArray& bytes, const QString& ext)
{
    const QByteArray start = AsUtf8IfUtf16(bytes);
    if (Within(start, QByteArray("\xD0\xCF\x11\xE0", 4), 10))
        return ImportKind::Word;
    if (start.startsWith(QByteArray("PK\x03\x04", 4)) && ext == QLatin1String("docx"))
        return ImportKind::Word;
    if (Within(start, "\\rtf", 100))
        return ImportKind::Rtf;
    if (Within(start, "<?xml", 100)) {
        if (Within(start, "<TEI ", 1000))
            return ImportKind::Tei;
        if (Within(start, "<ns3:mets ", 1000))
            return ImportKind::Mets;
        return ImportKind::PlainText;
    }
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
