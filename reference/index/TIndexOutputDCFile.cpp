/*
 * Builds an index as markup bytes and puts it into a part in one step. Write and WriteFromFile
 * append to a memory buffer that Flush moves to a temporary file whenever it grows large. Finish
 * closes the last paragraph, flushes, reads the file back and replaces the marked range. Release
 * then frees the marks and the file; it has to run once for each writer, which FFinished sees to.
 */
#include "reference/index/TIndexOutputDCFile.h"

#include "core/files/TempFiles.h"
#include "core/markup/MarkupAreas.h"
#include "core/markup/MarkupConversion.h"
#include "document/text/part/TDCFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileOps.h"
#include "reference/index/TIndexBuildFields.h"

#include <QBuffer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>

namespace {

constexpr qsizetype DCFileFlushBytes = 64 * 1024;
constexpr int32_t SeparateLetters = 1;
constexpr int32_t LetterHeading = -1;

// Areas whose content is no part of an entry's text: paragraph formats,
// sigla, quotations, index commands, objects, footnote marks, line and note
// references; and areas whose markers go but whose content stays.
const QByteArray GrabDeletedAreas = QByteArrayLiteral("PSQIO LN");
const QByteArray GrabUnmarkedAreas = QByteArrayLiteral("CWRTE");

QByteArray WithoutControlBytes(const QByteArray& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (const char c : s)
        if (uchar(c) >= 32 || c == '\t')
            out += c;
    return out;
}

}  // namespace

TIndexOutputDCFile::TIndexOutputDCFile(TIndexBuildFields& AIndDlg, TDCFile& ADCFile, int32_t APosA, int32_t APosB)
    : TIndexOutput(AIndDlg), FFile(ADCFile), PosA(APosA), PosB(APosB)
{
    FTempName = NewTempFileName();
    FFd = TAppContext::Current().Files().Open(FTempName, O_RDWR | O_TRUNC | O_CLOEXEC);
    // The destructor does not run when a constructor throws, so the file is removed here. The
    // marks are set only after this point and need no release yet.
    if (FFd < 0) {
        // Kept before Unlink, which may overwrite errno.
        const int error = errno;
        TAppContext::Current().Files().Unlink(FTempName);
        throw EFileError("cannot open the index's temporary file", error);
    }
    FFile.SetMark(PosA);
    FFile.SetMark(PosB);
}

// A writer that goes without Finish belongs to a build that failed: the
// part keeps its previous content rather than a part of an index.
TIndexOutputDCFile::~TIndexOutputDCFile()
{
    if (!FFinished)
        Release();
}

void TIndexOutputDCFile::Write(const QString& S)
{
    // An empty piece must not mark the paragraph as filled, or EndParagraph would write a
    // paragraph without text.
    if (S.isEmpty())
        return;
    Append(StrToMarkup(S, false));
    ParagraphEmpty = false;
}

int32_t TIndexOutputDCFile::ParagraphTemplate() const
{
    if (FParagraphType == LetterHeading)
        return Ind.NewLetterTemplate;
    if (FParagraphType > 0) {
        // Levels below the fourth share its template: type 6 is cut to 4 and reads index 3. A
        // negative template means that the level has none and takes the entries' one.
        const int32_t level = Ind.LevelTemplates[size_t(std::min(FParagraphType, 4) - 1)];
        return level >= 0 ? level : Ind.EntriesTemplate;
    }
    if (IsNewLetter && Ind.Alphabet == SeparateLetters)
        return Ind.NewLetterTemplate;
    return Ind.EntriesTemplate;
}

void TIndexOutputDCFile::EndParagraph()
{
    // Returns before the resets, so the letter flag and the paragraph type carry over to the next
    // paragraph that has text.
    if (ParagraphEmpty)
        return;
    // Has to be read before IsNewLetter is cleared, since the choice depends on it.
    const int32_t id = ParagraphTemplate();
    IsNewLetter = false;
    // Id 12 gives {P\P12\P}; zero or a negative id writes no template code.
    if (id > 0)
        Append("{P\\P" + QByteArray::number(id) + "\\P}");
    Append("\r\n");
    ParagraphEmpty = true;
    FParagraphType = 0;
}

void TIndexOutputDCFile::WriteFromFile(TDCFile& F, int32_t A1, int32_t A2)
{
    if (!Ind.GrabFormats) {
        TIndexOutput::WriteFromFile(F, A1, A2);
        return;
    }
    QByteArray s = F.GetFormatAnsiString(A1, A2);
    DeleteAreas(s, GrabDeletedAreas, int32_t(GrabDeletedAreas.size()));
    RemoveAreaMarkers(s, GrabUnmarkedAreas, int32_t(GrabUnmarkedAreas.size()));
    // Takes out CR and LF too, so a range that spans paragraphs cannot break the entry in two.
    s = WithoutControlBytes(s);
    if (s.isEmpty())
        return;
    Append(s);
    ParagraphEmpty = false;
}

void TIndexOutputDCFile::Append(const QByteArray& Bytes)
{
    FPending += Bytes;
    if (FPending.size() >= DCFileFlushBytes)
        Flush();
}

void TIndexOutputDCFile::Flush()
{
    if (FPending.isEmpty())
        return;
    const ssize_t done = PWriteAll(TAppContext::Current().Files(), FFd, FPending.constData(), size_t(FPending.size()),
                                   off_t(FWritten));
    // A negative result carries the error code; a short count has none and is reported as EIO.
    if (done != ssize_t(FPending.size()))
        throw EFileError("cannot write the index's temporary file", done < 0 ? int(-done) : EIO);
    // Moved on only after a complete write, because it is both the offset of the next write and
    // the length that ReadBack expects.
    FWritten += FPending.size();
    FPending.clear();
}

QByteArray TIndexOutputDCFile::ReadBack()
{
    QByteArray bytes(qsizetype(FWritten), Qt::Uninitialized);
    const ssize_t done = PReadAll(TAppContext::Current().Files(), FFd, bytes.data(), size_t(FWritten), 0);
    if (done != ssize_t(FWritten))
        throw EFileError("cannot read the index's temporary file", done < 0 ? int(-done) : EIO);
    return bytes;
}

void TIndexOutputDCFile::Finish()
{
    if (FFinished)
        return;
    // Set before the work, so that after a failure neither a second Finish nor the destructor
    // releases again.
    FFinished = true;
    try {
        if (!ParagraphEmpty)
            EndParagraph();
        Flush();
        // No bytes means that no paragraph had text, so the placeholder goes in.
        if (FWritten == 0) {
            FFile.ExpAndInsString(PosA - 1, PosB, EmptyIndex(), 0, true);
        } else {
            // Must outlive the buffer, which reads from this array without a copy of its own.
            QByteArray bytes = ReadBack();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            FFile.ExpAndInsFromFile(PosA, PosB, buffer);
        }
    } catch (...) {
        Release();
        throw;
    }
    Release();
}

void TIndexOutputDCFile::Release()
{
    // The marks have no guard against a second release, unlike the descriptor and the file name,
    // which are reset below.
    FFile.ReleaseMark(PosB);
    FFile.ReleaseMark(PosA);
    TFileOps& files = TAppContext::Current().Files();
    if (FFd >= 0)
        files.Close(FFd);
    FFd = -1;
    if (!FTempName.isEmpty())
        files.Unlink(FTempName);
    FTempName.clear();
}
