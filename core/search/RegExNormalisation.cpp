#include "core/search/RegExNormalisation.h"

#include "core/search/SearchCodes.h"
#include "core/text/TTextFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// A list of spellings is small; anything larger is not such a list, and
// reading it whole would only cost memory.
constexpr qint64 MaxListFileBytes = 16 * 1024 * 1024;

constexpr int32_t MaxReferencedGroup = 9;

// The byte-order mark chooses the encoding; text without one is 8-bit text
// of the legacy code page. None when the file cannot be read or is too large
// to be a list.
std::optional<QStringList> ReadLines(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() > MaxListFileBytes)
        return std::nullopt;
    try {
        const std::unique_ptr<TTextFile> file = TTextFile::Create(fileName);
        file->SetConvertAnsi(true);
        QStringList lines;
        while (!file->Eof()) {
            if (file->GetPos() > MaxListFileBytes)
                return std::nullopt;  // grew while being read
            lines.append(file->ReadLine());
        }
        return lines;
    } catch (const ESilentAbort&) {
        return std::nullopt;
    } catch (const EFileError&) {
        return std::nullopt;
    }
}

std::optional<QDateTime> FileDate(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return std::nullopt;
    const QDateTime date = info.lastModified();
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// One pass from left to right, so a group's text is never read again as a
// reference. For each group the replacement uses "\" + digit when it holds
// that form anywhere, else "$" + digit.
QString FilledReplacement(const TRegEx& regEx, const QString& replacement)
{
    const int32_t groups = std::min(regEx.CaptureCount(), MaxReferencedGroup);
    bool backslashForm[MaxReferencedGroup + 1] = {};
    for (int32_t g = 0; g <= groups; ++g)
        backslashForm[g] = replacement.contains(QString(u'\\') + QString::number(g));
    QString out;
    qsizetype i = 0;
    while (i < replacement.size()) {
        const QChar ch = replacement[i];
        const int32_t g = i + 1 < replacement.size() ? replacement[i + 1].digitValue() : -1;
        const bool reference = g >= 0 && g <= groups && replacement[i + 1].unicode() < 128
            && ((ch == u'\\' && backslashForm[g]) || (ch == u'$' && !backslashForm[g]));
        if (reference) {
            out += regEx.Capture(g);
            i += 2;
        } else {
            out += ch;
            i += 1;
        }
    }
    return out;
}

}  // namespace

TRegExNormalisation::TRegExNormalisation(const QString& fileName, TNormalisationStyle style)
    : FStyle(style)
{
    SetListFile(fileName);
}

void TRegExNormalisation::SetOptions(uint32_t options)
{
    FOptions = options;
    FCompiled.clear();
}

void TRegExNormalisation::SetListFile(const QString& fileName)
{
    const std::optional<QDateTime> date = FileDate(fileName);
    if (fileName == FFileName && date && *date == FFileDate)
        return;
    FRegExList.clear();
    FCompiled.clear();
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
        if (pattern.isEmpty())
            continue;
        const QString replacement = tab < 0 ? QString() : line.mid(tab + 1);
        FRegExList.append(pattern);
        FRegExList.append(FStyle == TNormalisationStyle::Markup ? SearchCodesToMarkup(replacement, false)
                                                               : replacement);
    }
}

QString TRegExNormalisation::Normalise(const QString& s, const QString& bef, const QString& aft)
{
    QString text = bef + s + aft;
    for (qsizetype pair = 0; pair + 1 < FRegExList.size(); pair += 2)
        text = ApplyPair(text, pair, bef.size(), aft.size());
    return text.mid(bef.size(), text.size() - bef.size() - aft.size());
}

TRegEx* TRegExNormalisation::CompiledPattern(qsizetype pair)
{
    const auto index = size_t(pair / 2);
    if (FCompiled.size() <= index)
        FCompiled.resize(index + 1);
    std::unique_ptr<TRegEx>& regEx = FCompiled[index];
    if (!regEx) {
        regEx = std::make_unique<TRegEx>(FOptions);
        if (FStyle == TNormalisationStyle::PlainWords)
            regEx->SetLimits(WordRuleLimits);
        regEx->TryCompile(FRegExList[pair]);
    }
    return regEx->IsCompiled() ? regEx.get() : nullptr;
}

bool TRegExNormalisation::NextMatch(TRegEx& regEx, const TRegExSubject& subject, qsizetype from) const
{
    try {
        return regEx.Match(subject, int32_t(from), true);
    } catch (const ERegExTooComplex&) {
        if (FStyle == TNormalisationStyle::Markup)
            throw;
        return false;
    }
}

// Each search after a match sees only the rest of the text, as a subject of
// its own, so "^" matches where the previous match ended.
QString TRegExNormalisation::ApplyPair(const QString& text, qsizetype pair, qsizetype befLength,
    qsizetype aftLength)
{
    TRegEx* regEx = CompiledPattern(pair);
    if (!regEx)
        return text;
    const QString& replacement = FRegExList[pair + 1];
    const TRegExSubject subject(text);
    const qsizetype changeableEnd = text.size() - aftLength;
    QString done;
    qsizetype rest = 0;
    while (NextMatch(*regEx, subject, rest)) {
        const TRegExRange match = regEx->Range(0);
        if (match.Length == 0)
            break;
        const qsizetype end = match.Start + match.Length;
        if (match.Start >= befLength && end <= changeableEnd)
            done += QStringView(text).sliced(rest, match.Start - rest).toString()
                + FilledReplacement(*regEx, replacement);
        else
            done += QStringView(text).sliced(rest, end - rest);
        rest = end;
    }
    return done + text.sliced(rest);
}

TRegExNormalisation& GetRegExNormalisation()
{
    return TAppContext::Current().Global<TRegExNormalisation>();
}
