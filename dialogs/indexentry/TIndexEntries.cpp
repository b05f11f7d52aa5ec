#include "dialogs/indexentry/TIndexEntries.h"

#include "core/compare/Levenshtein.h"
#include "core/markup/TCommandStr.h"
#include "core/text/TTextFile.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {

constexpr char IndexCommandOpening[] = "{Q\\";
constexpr char IndexCommandLetter = 'i';

bool EntryBefore(const QString& a, const QString& b)
{
    const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
    return byLetters != 0 ? byLetters < 0 : a < b;
}

// A decimal number, 0 when the text is none: "3", " 3 " (3), "3e" (0).
int32_t EntryNumber(const QString& text)
{
    bool ok = false;
    const int32_t n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The "number TAB text" form when text follows the TAB; the whole line
// under 0 otherwise.
TIndexEntry EntryOfLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    const qsizetype tab = trimmed.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        const QString text = trimmed.mid(tab + 1).trimmed();
        if (!text.isEmpty())
            return {text, EntryNumber(trimmed.left(tab))};
    }
    return {trimmed, 0};
}

}  // namespace

bool TIndexEntries::Contains(const QString& Text) const
{
    return std::any_of(FItems.begin(), FItems.end(), [&](const TIndexEntry& e) { return e.Text == Text; });
}

int32_t TIndexEntries::Add(const QString& Text, int32_t Nr)
{
    if (Text.isEmpty() || Count() >= MaxEntries || Contains(Text))
        return -1;
    const auto at = std::upper_bound(FItems.begin(), FItems.end(), Text,
                                     [](const QString& t, const TIndexEntry& e) { return EntryBefore(t, e.Text); });
    const auto inserted = FItems.insert(at, {Text, Nr});
    return int32_t(inserted - FItems.begin());
}

// The number is the rest of the command's name after "i"; an end marker
// ("i3e") has none and counts as 0, but its text is its start's anyway.
void TIndexEntries::AddPart(TDCFile& F)
{
    for (int32_t p = F.Search(0, IndexCommandOpening); p >= 0; p = F.Search(p + 3, IndexCommandOpening)) {
        TCommandStr c;
        if (!F.GetCommand(p + 1, c) || !c.Command.startsWith(IndexCommandLetter))
            continue;
        const QString text = c.A1 <= c.A2 ? F.GetPlainWideString(c.A1, c.A2, 0) : QString();
        Add(text, EntryNumber(QString::fromLatin1(c.Command.mid(1))));
    }
}

void TIndexEntries::AddDocument(TDatei& D)
{
    if (D.Format == nullptr)
        return;
    for (int32_t i = 0; i < D.Format->DCFileCount(); ++i)
        if (TDCFile* part = D.Format->DCFile(i))
            AddPart(*part);
}

void TIndexEntries::AddFile(const QString& FileName)
{
    const QFileInfo info(FileName);
    if (!info.isFile())
        return;
    const QString extension = info.suffix().toLower();
    if (extension == QLatin1String("qrx"))
        AddDocumentFile(FileName);
    else if (extension == QLatin1String("txt"))
        AddTextFile(FileName);
}

// A read error keeps what was read before it.
void TIndexEntries::AddTextFile(const QString& FileName)
{
    try {
        std::unique_ptr<TTextFile> file = TTextFile::Create(FileName);
        while (!file->Eof() && Count() < MaxEntries) {
            const TIndexEntry entry = EntryOfLine(file->ReadLine());
            Add(entry.Text, entry.Nr);
        }
    } catch (const EQrxError&) {
    }
}

// The document reports its own failures to open; the list keeps what it
// had.
void TIndexEntries::AddDocumentFile(const QString& FileName)
{
    TDatei* D = nullptr;
    try {
        D = Dateien().Get(FileName, false, nullptr);
    } catch (const EQrxError&) {
        return;
    }
    if (D == nullptr)
        return;
    try {
        AddDocument(*D);
    } catch (...) {
        Dateien().Release(D, nullptr);
        throw;
    }
    Dateien().Release(D, nullptr);
}

// A later entry goes before the first candidate at least as far away: it
// enters when it is no farther than the nearest so far, or while there is
// room; a full list drops its last candidate for it.
std::vector<TIndexEntry> TIndexEntries::Candidates(const QString& Text, int32_t Nr) const
{
    struct TCandidate {
        const TIndexEntry* Entry;
        int32_t Distance;
    };
    std::vector<TCandidate> found;
    int32_t nearest = std::numeric_limits<int32_t>::max();
    for (const TIndexEntry& e : FItems) {
        if (e.Nr != Nr)
            continue;
        const int32_t d = LevenshteinDistance(e.Text, Text);
        if (d > nearest && int32_t(found.size()) >= MaxCandidates)
            continue;
        nearest = std::min(nearest, d);
        if (int32_t(found.size()) >= MaxCandidates)
            found.pop_back();
        const auto at =
            std::find_if(found.begin(), found.end(), [d](const TCandidate& c) { return c.Distance >= d; });
        found.insert(at, {&e, d});
    }
    std::vector<TIndexEntry> result;
    result.reserve(found.size());
    for (const TCandidate& c : found)
        result.push_back(*c.Entry);
    return result;
}

TIndexEntries& IndexEntryList()
{
    return TAppContext::Current().Global<TIndexEntries>();
}

int32_t SharedEntryParts(const QString& Item, const QString& Above)
{
    const QString above = Above + QLatin1Char(':');
    int32_t shared = 0;
    for (;;) {
        const qsizetype colon = Item.indexOf(QLatin1Char(':'), shared);
        if (colon < 0 || colon + 1 >= Item.size())
            return shared;
        const qsizetype part = colon + 1 - shared;
        if (above.mid(shared, part) != Item.mid(shared, part))
            return shared;
        shared = int32_t(colon + 1);
    }
}
