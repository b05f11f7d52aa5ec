/*
 * Loads pattern and replacement pairs from a text file and rewrites texts with them. SetListFile
 * decodes the file, converts both halves of each line and stores them alternately in FRegExList.
 * Normalise joins the text with its context and hands the result of each pair to the next.
 * ApplyPair and FilledReplacement share FRegEx: the captures belong to the latest match, so a
 * replacement must be filled before the search goes on.
 */
#include "core/RegExNormalisation.h"

#include "core/SearchCodes.h"
#include "platform/TAppContext.h"

#include <QFile>
#include <QFileInfo>
#include <unicode/ucnv.h>

#include <optional>

namespace {

// A list of spellings is small; anything larger is not such a list, and
// reading it whole would only cost memory.
constexpr qint64 MaxListFileBytes = 16 * 1024 * 1024;

// Text without a byte-order mark is 8-bit text of the legacy code page.
const char* const LegacyCodePage = "windows-1252";

// References have a single digit, so with one group "$12" means group 1 followed by a literal "2".
constexpr int32_t MaxReferencedGroup = 9;

// Falls back to Latin-1 when the converter cannot be opened; a failed conversion gives an empty
// text.
QString FromLegacyCodePage(const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(LegacyCodePage, &status);
    if (U_FAILURE(status))
        return QString::fromLatin1(bytes);
    // Each byte of this code page becomes one UTF-16 unit; the extra unit leaves room for the
    // terminating null that ICU writes.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
        bytes.constData(), int32_t(bytes.size()), &status);
    ucnv_close(converter);
    text.truncate(U_SUCCESS(status) ? length : 0);
    return text;
}

// An odd last byte is dropped by the halving. The bytes 41 00 give U+0041 in little-endian order
// and U+4100 in big-endian order.
QString FromUtf16(QByteArrayView bytes, bool bigEndian)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype k = 0; k < text.size(); ++k) {
        const auto first = uint8_t(bytes[2 * k]);
        const auto second = uint8_t(bytes[2 * k + 1]);
        text[k] = QChar(bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
    }
    return text;
}

// The encoding by the byte-order mark: UTF-16 LE, UTF-16 BE, UTF-8; else the
// legacy code page.
QString DecodeTextFile(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE"))
        return FromUtf16(view.sliced(2), false);
    if (view.startsWith("\xFE\xFF"))
        return FromUtf16(view.sliced(2), true);
    if (view.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(view.sliced(3));
    return FromLegacyCodePage(bytes);
}

std::optional<QStringList> ReadLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxListFileBytes)
        return std::nullopt;
    // Asking for one byte more than the limit reveals a file that grew after the size check or
    // whose reported size was too small.
    const QByteArray bytes = file.read(MaxListFileBytes + 1);
    if (bytes.size() > MaxListFileBytes)
        return std::nullopt;
    QString text = DecodeTextFile(bytes);
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A line break at the end of the file would otherwise add an empty line to the list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QDateTime> FileDate(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return std::nullopt;
    const QDateTime date = info.lastModified();
    return date.isValid() ? std::optional(date) : std::nullopt;
}

}  // namespace

TRegExNormalisation::TRegExNormalisation(const QString& fileName)
{
    SetListFile(fileName);
}

void TRegExNormalisation::SetListFile(const QString& fileName)
{
    const std::optional<QDateTime> date = FileDate(fileName);
    // A file without a valid date never counts as unchanged, so it is looked for again on each
    // call.
    if (fileName == FFileName && date && *date == FFileDate)
        return;
    // The old pairs go before anything can fail, so a failure cannot leave the pairs of another
    // file in use. Name and date are also kept when reading fails, so the same file is not tried
    // again until its date changes.
    FRegExList.clear();
    FFileName = fileName;
    FFileDate = date.value_or(QDateTime());
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    const std::optional<QStringList> lines = ReadLines(fileName);
    if (!lines)
        return;
    for (const QString& line : *lines) {
        const qsizetype tab = line.indexOf(u'\t');
        const QString pattern = SearchCodesToRegEx(tab < 0 ? line : line.left(tab), false, true);
        // Skipping before either append keeps patterns at even and replacements at odd indexes.
        if (pattern.isEmpty())
            continue;
        FRegExList.append(pattern);
        FRegExList.append(tab < 0 ? QString() : SearchCodesToMarkup(line.mid(tab + 1), false));
    }
}

QString TRegExNormalisation::Normalise(const QString& s, const QString& bef, const QString& aft)
{
    QString text = bef + s + aft;
    for (qsizetype pair = 0; pair + 1 < FRegExList.size(); pair += 2)
        text = ApplyPair(text, pair, bef.size(), aft.size());
    // No pair changes the context, so its original lengths still cut out exactly the normalised
    // text.
    return text.mid(bef.size(), text.size() - bef.size() - aft.size());
}

// Each search after a match sees only the rest of the text, as a subject of
// its own, so "^" matches where the previous match ended.
QString TRegExNormalisation::ApplyPair(const QString& text, qsizetype pair, qsizetype befLength,
    qsizetype aftLength)
{
    if (!FRegEx.TryCompile(FRegExList[pair]))
        return text;
    const QString& replacement = FRegExList[pair + 1];
    const TRegExSubject subject(text);
    // Worked out anew for each pair, because earlier replacements may have changed the length of
    // the text.
    const qsizetype changeableEnd = text.size() - aftLength;
    QString done;
    qsizetype rest = 0;
    while (FRegEx.Match(subject, int32_t(rest), true)) {
        const TRegExRange match = FRegEx.Range(0);
        // An empty match at rest would leave rest where it is, and the loop would find it again
        // forever.
        if (match.Length == 0)
            break;
        const qsizetype end = match.Start + match.Length;
        // With bef "a " and s "b", a match of " b" starts at 1, before befLength 2, so it is
        // copied unchanged. It is still consumed, and the search goes on behind it.
        if (match.Start >= befLength && end <= changeableEnd)
            done += QStringView(text).sliced(rest, match.Start - rest).toString() + FilledReplacement(replacement);
        else
            done += QStringView(text).sliced(rest, end - rest);
        rest = end;
    }
    return done + text.sliced(rest);
}

// One pass from left to right, so a group's text is never read again as a
// reference. For each group the replacement uses "\" + digit when it holds
// that form anywhere, else "$" + digit.
QString TRegExNormalisation::FilledReplacement(const QString& replacement) const
{
    const int32_t groups = std::min(FRegEx.CaptureCount(), MaxReferencedGroup);
    bool backslashForm[MaxReferencedGroup + 1] = {};
    for (int32_t g = 0; g <= groups; ++g)
        backslashForm[g] = replacement.contains(QString(u'\\') + QString::number(g));
    QString out;
    qsizetype i = 0;
    while (i < replacement.size()) {
        const QChar ch = replacement[i];
        // A sign at the very end has no digit after it; -1 makes it an ordinary character.
        const int32_t g = i + 1 < replacement.size() ? replacement[i + 1].digitValue() : -1;
        // digitValue also accepts digits of other scripts, hence the ASCII test. With two groups,
        // "\1-$1-$2" fills "\1" and "$2" but keeps "$1" as text, because group 1 occurs in its
        // backslash form.
        const bool reference = g >= 0 && g <= groups && replacement[i + 1].unicode() < 128
            && ((ch == u'\\' && backslashForm[g]) || (ch == u'$' && !backslashForm[g]));
        if (reference) {
            out += FRegEx.Capture(g);
            i += 2;
        } else {
            out += ch;
            i += 1;
        }
    }
    return out;
}

// Callers share this one object, so a list file or options set by one of them apply to the others
// too.
TRegExNormalisation& GetRegExNormalisation()
{
    return TAppContext::Current().Global<TRegExNormalisation>();
}
