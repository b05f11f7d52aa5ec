/*
 * Reads a table of source and target rows from a file and applies it to marked-up bytes in a
 * buffer or to a plain string. Setting another name reloads the rows and drops the marked-up forms
 * made from the old ones. Both passes try the rows in file order at each position and take the
 * first that fits. TranslitStr loads the table it is given, while TranslitString uses whatever is
 * loaded.
 */
#include "document/text/find/TTransliteration.h"

#include "core/GeneralProcs.h"
#include "core/markup/MarkupConversion.h"
#include "core/text/TTextFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t MissingFileText = 273;
constexpr int32_t MissingFileCaption = 272;

bool Vanishes(QChar c)
{
    return (c.unicode() < 33 && c != u'\t') || c.unicode() == 0xFEFF || c.unicode() == 0xFFFE;
}

// An EQrxError raised while reading passes through to Load, which reports it.
std::vector<std::pair<QString, QString>> ReadRows(const QString& fileName)
{
    std::vector<std::pair<QString, QString>> rows;
    auto file = TTextFile::Create(fileName);
    // Without a byte-order mark the file is in the legacy code page.
    if (file->Typ() == typ8bit)
        file->SetConvertAnsi(true);
    while (!file->Eof())
        if (auto row = TranslitRowOfLine(file->ReadLine()))
            rows.push_back(std::move(*row));
    file->Close();
    return rows;
}

}  // namespace

std::optional<std::pair<QString, QString>> TranslitRowOfLine(QStringView line)
{
    QString kept;
    kept.reserve(line.size());
    for (QChar c : line)
        if (!Vanishes(c))
            kept += c;
    const qsizetype tab = kept.indexOf(u'\t');
    // Covers both no TAB (-1) and a TAB in front (0), so a source is never empty. The target may
    // be, and such a row deletes its source. Spaces have vanished by now: "a b", TAB, "c" gives
    // the source "ab".
    if (tab <= 0)
        return std::nullopt;
    QString target = kept.mid(tab + 1);
    if (const qsizetype comment = target.indexOf(u'\t'); comment >= 0)
        target.truncate(comment);
    return std::make_pair(kept.left(tab), target);
}

QString TranslitFileName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot counts as the start of an extension only when no slash follows: "greek.tab" becomes
    // "greek", but "my.dir/greek" stays whole.
    const QString base = dot >= 0 && name.indexOf(u'/', dot) < 0 ? name.left(dot) : name;
    return GetAppDataSubDir(QStringLiteral("Translit")) + base + QStringLiteral(".txt");
}

void TTransliteration::SetTableName(const QString& Value)
{
    if (Value == FTableName)
        return;
    FTableName = Value;
    Load();
}

void TTransliteration::Load()
{
    FTable.Rows.clear();
    // The cached forms are found by row number, so they must go together with the rows; otherwise
    // row 0 of the new table would answer with the old one's text.
    FSrcQRX.clear();
    FDestQRX.clear();
    FMaxL = 0;
    if (FTableName.isEmpty())
        return;  // no table: nothing to read or report
    try {
        FTable.Rows = ReadRows(TranslitFileName(FTableName));
    } catch (const EQrxError&) {
        FTable.Rows.clear();
        ResFmtMessageBox(MissingFileText, MissingFileCaption, {FTableName}, MsgBox::Ok | MsgBox::IconWarning);
    }
    for (const auto& row : FTable.Rows)
        FMaxL = std::max(FMaxL, int32_t(row.first.size()));
}

// The reference points into the cache and holds until that cache grows or a table is loaded.
// Sources and targets have separate caches, so fetching a target leaves a source reference intact.
const QByteArray& TTransliteration::Cached(std::vector<std::optional<QByteArray>>& cache, qsizetype i, bool source)
{
    static const QByteArray none;
    if (i < 0 || i >= qsizetype(FTable.Rows.size()))
        return none;
    if (qsizetype(cache.size()) <= i)
        cache.resize(size_t(i + 1));
    auto& entry = cache[size_t(i)];
    if (!entry) {
        const auto& row = FTable.Rows[size_t(i)];
        entry = StrToMarkup(source ? row.first : row.second, false);
    }
    return *entry;
}

const QByteArray& TTransliteration::SrcQRX(qsizetype i)
{
    return Cached(FSrcQRX, i, true);
}

const QByteArray& TTransliteration::DestQRX(qsizetype i)
{
    return Cached(FDestQRX, i, false);
}

// The scan goes on behind each inserted target, so no target is examined
// again, and steps over a caret escape as one character, so no source is
// compared at an escape's second byte.
void TTransliteration::TranslitStr(const QString& ATableName, char* PC, int32_t lPC)
{
    SetTableName(ATableName);
    if (PC == nullptr || lPC <= 0)
        return;
    int32_t len = int32_t(strnlen(PC, size_t(lPC)));
    if (len >= lPC)
        return;  // not terminated within its buffer
    // A buffer of 10 bytes holding 4 bytes of text has room for 5 more.
    int32_t room = lPC - 1 - len;  // the terminator keeps its byte
    const qsizetype rows = qsizetype(FTable.Rows.size());
    int32_t p = 0;
    while (p < len) {
        int32_t next = p + (PC[p] == '^' && p + 1 < len ? 2 : 1);
        for (qsizetype i = 0; i < rows; ++i) {
            const QByteArray& src = SrcQRX(i);
            const int32_t ls = int32_t(src.size());
            if (ls == 0 || ls > len - p || std::memcmp(PC + p, src.constData(), size_t(ls)) != 0)
                continue;
            const QByteArray& dest = DestQRX(i);
            const int32_t ld = int32_t(dest.size());
            // With room 1, a source of 2 bytes and a target of 4 the result is -1: the source
            // stays as it is, the scan goes on behind it, and later rows are not tried.
            if (room + ls - ld < 0) {
                next = p + ls;
            } else {
                // The tail moves before the target is written, since a longer target would
                // overwrite it. The extra byte carries the terminator along.
                std::memmove(PC + p + ld, PC + p + ls, size_t(len - p - ls + 1));
                std::memcpy(PC + p, dest.constData(), size_t(ld));
                room += ls - ld;
                len += ld - ls;
                next = p + ld;
            }
            break;
        }
        p = next;
    }
}

QString TTransliteration::TranslitString(const QString& S) const
{
    QString result = S;
    qsizetype p = 0;
    while (p < result.size()) {
        qsizetype next = p + 1;
        for (const auto& [source, target] : FTable.Rows) {
            if (source.isEmpty() || !QStringView(result).mid(p).startsWith(source))
                continue;
            result.replace(p, source.size(), target);
            // With an empty target p stays where it is, but the loop still ends because the string
            // has become shorter.
            next = p + target.size();
            break;
        }
        p = next;
    }
    return result;
}

TTransliteration& Transliteration()
{
    return TAppContext::Current().Global<TTransliteration>();
}

// Returns a copy, which stays as it is when another table is loaded later.
TTranslitTable LoadGlobalTransliteration(const QString& name)
{
    TTransliteration& table = Transliteration();
    table.SetTableName(name);
    return table.Table();
}
