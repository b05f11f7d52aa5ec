/*
 * Loads RTF from a file or from pasted bytes, checks its signature, and lets one TRtfReader write
 * it into the document part. The reader's result and its exceptions become a flag and a message,
 * apart from ESilentAbort, which passes through to the caller. After a file has been read, the
 * part itself is searched for text.
 */
#include "convert/rtf/RtfImport.h"

#include "convert/rtf/TRtfReader.h"
#include "document/text/part/TDCFile.h"
#include "platform/Errors.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QRegularExpression>

namespace {

constexpr int32_t RtfAbortedText = 608;
constexpr int32_t RtfDamagedText = 615;
constexpr int32_t RtfEndedInsideAGroupText = 687;
constexpr int32_t RtfNoTextText = 688;

bool ReadRtfFile(const QString& fileName, QByteArray& bytes, QString& failure)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        failure = file.errorString();
        return false;
    }
    return true;
}

// Paragraph, section and span tags and white space are no text; any other
// area (a field, a mark) is.
bool HoldsText(TDCFile& F)
{
    // A paragraph or section tag is removed whole, but of a span only its opening up to the
    // backslash and its closing, so the words between them remain and count as text.
    static const QRegularExpression noText(QStringLiteral(R"(\{[PS]\\[^\\]*\\[PS]\}|\{F[^\\]*\\|\\F\}|\s)"));
    const QString content = QString::fromUtf8(F.GetAnsiString(1, F.PosLast() - 5));
    return !QString(content).remove(noText).isEmpty();
}

}  // namespace

bool ImportRTF(const QString& FileName, const QByteArray& Data, TDatei& D, int32_t Pos, bool FromFile, TDCFile& F,
               QString& failure)
{
    failure.clear();
    QByteArray input;
    if (FromFile) {
        if (!ReadRtfFile(FileName, input, failure))
            return false;
    } else {
        input = Data.left(Data.indexOf('\0') < 0 ? Data.size() : Data.indexOf('\0'));
    }
    // An empty file gets its own message; an empty paste goes on to the signature check and is
    // reported as damaged.
    if (FromFile && input.isEmpty()) {
        failure = LoadStr(RtfNoTextText);
        return false;
    }
    if (!input.startsWith("{\\rtf")) {
        failure = LoadStr(RtfDamagedText);
        return false;
    }
    try {
        TRtfReader reader(D, F, std::max(0, Pos), FromFile);
        if (reader.Run(input)) {
            if (reader.EndedInsideAGroup())
                failure = LoadStr(RtfEndedInsideAGroupText);
            if (FromFile && !HoldsText(F)) {
                // The message about an open group, if set above, is kept.
                if (failure.isEmpty())
                    failure = LoadStr(RtfNoTextText);
                return false;
            }
            // A file can succeed with failure set, so callers must look at the message even on
            // true.
            return FromFile || failure.isEmpty();
        }
        failure = LoadStr(reader.Aborted() ? RtfAbortedText : RtfDamagedText);
    } catch (const ERtfDamaged&) {
        // This handler must stand before the one for std::exception, from which ERtfDamaged
        // derives, or the exception's raw text would be shown.
        failure = LoadStr(RtfDamagedText);
    } catch (const ESilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    return false;
}
