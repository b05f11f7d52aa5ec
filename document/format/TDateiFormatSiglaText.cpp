// Witness lists written as sigla text: which sigla may stand for an
// entry's witnesses, and the text of the sigla, exceptions, comments and
// remaining witness numbers. Every text is built in a growable string.
#include "document/format/TDateiFormat.h"

#include "core/markup/MarkupConversion.h"
#include "core/tables/DefinitionTables.h"
#include "core/text/PlainText.h"
#include "core/text/SpaceCodes.h"
#include "core/witnesses/Constellations.h"
#include "core/witnesses/WitnessLists.h"
#include "document/text/entries/TAppFile.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <climits>

namespace {

const QByteArray EmptyWitnessList = "{Fb+\\!!!\\F}";

// The sigla's own matching rule: an entry not yet named, with the number
// and at least one attribute bit of the siglum's witness.
bool Matches(const TBlockMs& entry, const TMs& witness)
{
    return !entry.Done && entry.Ms == witness.Ms && (entry.Attr & witness.Attr) != 0;
}

bool IsInBlock(std::span<const TBlockMs> Mss, const TMs& witness)
{
    return std::any_of(Mss.begin(), Mss.end(), [&](const TBlockMs& e) { return Matches(e, witness); });
}

bool IsPresent(const std::vector<TBlockMs>& present, const TMs& witness)
{
    return MsInBlockArray(present, witness);
}

// Rules that cannot be evaluated (nested beyond the limit) never match:
// a siglum is then written as its single witnesses, which is always true.
bool RulesMatch(std::span<const TBlockMs> Mss, const TSiglum& Sig)
{
    if (Sig.Rules.isEmpty())
        return true;
    try {
        return MatchConstellation(Mss, Sig.Rules);
    } catch (const EConstellationTooDeep&) {
        return false;
    }
}

// The number and, for a witness other than the plain one, its lowest
// attribute's abbreviation in italics.
QByteArray WitnessNumber(const TBlockMs& entry)
{
    QByteArray text = QByteArray::number(entry.Ms);
    // Bit 0 marks the plain witness and wins over other bits. Without it the lowest set bit
    // counts: Attr 6 has bits 1 and 2 set and takes the abbreviation of bit 1.
    if (entry.Attr & 1)
        return text;
    for (size_t bit = 1; bit < WitnessAttributes.size(); ++bit)
        if (entry.Attr & (1u << bit)) {
            const std::string_view abbreviation = WitnessAttributes[bit].Abbreviation;
            return text + "{Fi+\\" + QByteArray(abbreviation.data(), qsizetype(abbreviation.size())) + "\\F}";
        }
    return text;
}

// The entries no siglum named, in list order, each followed by what
// commentOf gives for it.
template <class TCommentOf>
void AppendRemainingNumbers(QByteArray& out, std::span<const TBlockMs> Mss, TCommentOf commentOf)
{
    for (const TBlockMs& entry : Mss) {
        if (entry.Done)
            continue;
        if (!out.isEmpty())
            out += ", ";
        out += WitnessNumber(entry) + commentOf(entry);
    }
}

std::vector<TBlockMs> WithoutComments(std::vector<TBlockMs> list)
{
    for (TBlockMs& entry : list) {
        // A negative K1 means no comment. Without this the nested writer would print the comment
        // again after the witnesses it names.
        entry.K1 = entry.K2 = -1;
        entry.Done = false;
    }
    return list;
}

// One run of MssBlockToString over one witness list.
class TSiglaWriter {
public:
    // Mss is the caller's list, not a copy: Write changes its Done flags. What is held by
    // reference must outlive the writer.
    TSiglaWriter(TDateiFormat& format, std::span<TBlockMs> mss, int32_t doSigla, bool ausnahmen, int32_t realm,
                 TAppFile& f, int32_t a, TAppFile& fileK, const std::vector<TBlockMs>* present)
        : Format(format), Mss(mss), DoSigla(doSigla), Ausnahmen(ausnahmen), Realm(realm), F(f), A(a),
          FileK(fileK), Present(present)
    {
    }

    QByteArray Write()
    {
        for (TBlockMs& entry : Mss)
            entry.Done = false;
        // 1 admits sigla of exactly one witness, 2 admits larger ones too; other values give plain
        // numbers. Sigla are tried in list order, and an entry named by an earlier one no longer
        // counts for later ones.
        if (DoSigla == 1 || DoSigla == 2)
            for (const TSiglum& sig : Format.Sigla)
                TrySiglum(sig);
        WriteRemainingNumbers();
        return Out.isEmpty() ? EmptyWitnessList : Out;
    }

private:
    void TrySiglum(const TSiglum& sig)
    {
        if (DoSigla == 1 && sig.nMss() != 1)
            return;
        bool hasAusnahmen = false;
        if (!sig.InRealm(Realm) || !Format.SiglumApplies(Mss, sig, Ausnahmen, &hasAusnahmen, Present))
            return;
        if (!Out.isEmpty())
            Out += SpaceKindToCode(F.SpaceZwischenSigla);
        std::vector<TMs> missing;
        std::vector<TBlockMs> exceptions;
        // Must run before WriteComments: the matching rule skips entries already marked Done, so
        // afterwards the siglum's own witnesses would look as if they were not in the list.
        if (hasAusnahmen)
            SortOutAbsent(sig, missing, exceptions);
        Out += F.Siglum2String(sig, A, missing, int32_t(missing.size()), TDCFile::ucNo, Realm);
        // One pair of parentheses serves exceptions and comments together. Whichever comes first
        // opens it, and it is closed once below.
        FParenthesisOpen = false;
        if (!exceptions.empty())
            WriteExceptions(exceptions);
        WriteComments(sig, int32_t(missing.size()));
        if (FParenthesisOpen)
            Out += ')';
    }

    // The siglum's witnesses not in the entry: shown inside the siglum as
    // missing where the part hides absent witnesses and they are absent,
    // else named after it as exceptions.
    void SortOutAbsent(const TSiglum& sig, std::vector<TMs>& missing, std::vector<TBlockMs>& exceptions)
    {
        const bool hide = Present != nullptr && F.GetHideAbsentMss();
        for (const TMs& witness : sig.Mss) {
            if (IsInBlock(Mss, witness))
                continue;
            if (hide && !IsPresent(*Present, witness))
                missing.push_back(witness);
            else
                exceptions.push_back(MsToBlockMs(witness));
        }
    }

    void WriteExceptions(std::vector<TBlockMs>& exceptions)
    {
        Out += SpaceKindToCode(F.SpaceVorKlammer) + '(';
        Out += MinusSign();
        // The nested writer runs without exceptions, so they cannot nest further. Plain witnesses
        // 12 and 15 give "(-12, 15" with the default minus sign if no siglum names them.
        Out += TSiglaWriter(Format, exceptions, DoSigla, false, Realm, F, A, FileK, Present).Write();
        FParenthesisOpen = true;
    }

    QByteArray MinusSign()
    {
        if (Format.SiglumMinus.isEmpty())
            return "-";
        const QByteArray text = StrToMarkup(Format.SiglumMinus, false);
        if (Format.SiglumMinusFont.isEmpty())
            return "{V-\\" + text + "\\V}";
        const int32_t font = Format.FontToID(QString::fromUtf8(Format.SiglumMinusFont));
        return "{V-\\{Fg" + QByteArray::number(font) + '\\' + text + "\\F}\\V}";
    }

    // Every entry the siglum stands for is named now; the comments among
    // them follow the siglum, each once for the witnesses that share it.
    void WriteComments(const TSiglum& sig, int32_t nMissing)
    {
        for (size_t w = 0; w < sig.Mss.size(); ++w)
            for (TBlockMs& entry : Mss) {
                if (!Matches(entry, sig.Mss[w]))
                    continue;
                // Marked before the comment is written, so that GatherSameComment cannot collect
                // this entry a second time.
                entry.Done = true;
                if (entry.K1 >= 0)
                    WriteComment(sig, w, entry, nMissing);
            }
    }

    void WriteComment(const TSiglum& sig, size_t w, const TBlockMs& entry, int32_t nMissing)
    {
        Out += FParenthesisOpen ? QByteArray("; ") : SpaceKindToCode(F.SpaceVorKlammer) + '(';
        FParenthesisOpen = true;
        const QByteArray comment = FileK.GetFormatString(entry.K1, entry.K2);
        Out += comment;
        if (sig.nMss() <= 1)
            return;
        std::vector<TBlockMs> gathered{entry};
        GatherSameComment(sig, w + 1, MarkupToPlain(comment, 0), gathered);
        // The witnesses are named unless the comment covers the whole siglum. With five witnesses,
        // one of them missing, four sharing the comment give 4 + 1 = 5 and no names; three give 4
        // < 5 and are named.
        if (int32_t(gathered.size()) + nMissing < sig.nMss()) {
            std::vector<TBlockMs> named = WithoutComments(std::move(gathered));
            Out += ' ' + TSiglaWriter(Format, named, DoSigla, false, Realm, F, A, FileK, nullptr).Write();
        }
    }

    void GatherSameComment(const TSiglum& sig, size_t from, const QByteArray& plain, std::vector<TBlockMs>& gathered)
    {
        // Comments are compared as plain text, so two that differ in markup alone are written
        // once, in the form met first. Marking the entries Done keeps WriteComments from writing
        // them again.
        for (size_t w = from; w < sig.Mss.size(); ++w)
            for (TBlockMs& entry : Mss)
                if (Matches(entry, sig.Mss[w]) && entry.K1 >= 0
                    && MarkupToPlain(FileK.GetFormatString(entry.K1, entry.K2), 0) == plain) {
                    entry.Done = true;
                    gathered.push_back(entry);
                }
    }

    void WriteRemainingNumbers()
    {
        AppendRemainingNumbers(Out, Mss, [this](const TBlockMs& entry) {
            return entry.K1 < 0 ? QByteArray()
                                : SpaceKindToCode(F.SpaceVorKlammer) + '(' + FileK.GetFormatString(entry.K1, entry.K2)
                                      + ')';
        });
    }

    TDateiFormat& Format;
    std::span<TBlockMs> Mss;
    int32_t DoSigla;
    bool Ausnahmen;
    int32_t Realm;
    TAppFile& F;
    int32_t A;
    TAppFile& FileK;
    const std::vector<TBlockMs>* Present;
    QByteArray Out;
    bool FParenthesisOpen = false;
};

// The opening and closing bracket of Level from a blank-separated list of
// pairs; a list without whole pairs counts as "( )".
std::pair<QString, QString> Brackets(const QString& Parentheses, int32_t Level)
{
    QStringList items = Parentheses.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (items.size() < 2 || items.size() % 2 != 0)
        items = {QStringLiteral("("), QStringLiteral(")")};
    // Levels beyond the list start again from the first pair: "( ) [ ]" has four items, so level 1
    // starts at item 2 and level 2 at 4 % 4 = 0. The even item count keeps first + 1 in range.
    const qsizetype first = (2 * qsizetype(std::max(Level, 0))) % items.size();
    return {items[first], items[first + 1]};
}

}  // namespace

// Counts which of the siglum's witnesses are found in Mss and which are absent from HPresentMss,
// then decides from the counts. Entries marked Done are not found, which keeps two sigla from
// naming the same entry.
bool TDateiFormat::SiglumApplies(std::span<const TBlockMs> Mss, const TSiglum& Sig, bool Ausnahmen,
                                 bool* HasAusnahmen, const std::vector<TBlockMs>* HPresentMss) const
{
    const int32_t c = Sig.nMss();
    int32_t found = 0;   // j
    int32_t absent = 0;  // i
    for (const TMs& witness : Sig.Mss) {
        if (IsInBlock(Mss, witness))
            ++found;
        else if (HPresentMss != nullptr && !IsPresent(*HPresentMss, witness))
            ++absent;
        else if (!Ausnahmen)
            break;
    }
    // Also true when the missing witnesses are merely absent; TrySiglum then calls SortOutAbsent
    // to tell the two apart.
    if (HasAusnahmen != nullptr)
        *HasAusnahmen = found < c;
    // e is the number the found witnesses are measured against; where SiglumWantPresent is set and
    // exceptions are allowed, absent ones are left out of it. With c = 10, 7 found, 2 absent and
    // Factor 75, e is 8 and 700 >= 600 holds; with e = 10, 700 >= 750 would fail.
    const int32_t e = SiglumWantPresent != 0 && Ausnahmen ? c - absent : c;
    // Three ways suffice: the siglum is complete, or the rest is absent and more than half of e is
    // found, or exceptions are allowed and Factor percent of e is reached.
    const bool enough = found == c || (absent + found == c && e < 2 * found)
                        || (Ausnahmen && found * 100 >= e * int32_t(Sig.Factor));
    // A single found witness does not carry a siglum while others of it are absent, unless
    // SiglumWantPresent is 1.
    const bool notOnlyPresence = found > 1 || absent == 0 || SiglumWantPresent == 1;
    return found > 0 && enough && notOnlyPresence && RulesMatch(Mss, Sig);
}

int32_t TDateiFormat::AllocMssBlockString(std::span<const TBlockMs> Mss) const
{
    // Allocates nothing and returns an estimated text size, summed in 64 bits so that it can be
    // capped instead of overflowing. One entry with K1 = 10 and K2 = 29 gives 510 + 20 + 1023 =
    // 1553.
    int64_t size = 255 + 255 * int64_t(Mss.size());
    for (const TBlockMs& entry : Mss)
        if (entry.K1 >= 0)
            size += std::max(entry.K2 - entry.K1 + 1, 0) + 1023;
    return int32_t(std::min<int64_t>(size, INT32_MAX));
}

QByteArray TDateiFormat::MssBlockToString(std::span<TBlockMs> Mss, int32_t DoSigla, bool Ausnahmen, int32_t Realm,
                                          TAppFile& F, int32_t A, TAppFile* FileK,
                                          const std::vector<TBlockMs>* HPresentMss)
{
    TAppFile& commentPart = FileK != nullptr ? *FileK : F;
    return TSiglaWriter(*this, Mss, DoSigla, Ausnahmen, Realm, F, A, commentPart, HPresentMss).Write();
}

QByteArray TDateiFormat::MssBlockToMssList(std::span<TBlockMs> Mss, int32_t Realm, TAppFile& F, int32_t A,
                                           const std::vector<TBlockMs>* HPresentMss, const QString& Parentheses,
                                           int32_t Level, int32_t FromSig)
{
    for (TBlockMs& entry : Mss)
        entry.Done = false;
    QByteArray out;
    // A nested call starts at the siglum after the one being expanded, so the recursion ends and a
    // siglum cannot appear inside its own brackets. With sigla A = 1, 2, 3 and B = 1, 2 in this
    // order, the entries 1, 2, 3 give "A (B (1, 2), 3)" with round brackets at both levels.
    for (int32_t s = std::max(FromSig, 1); s <= nSigla(); ++s) {
        const TSiglum& sig = Sigla[size_t(s - 1)];
        if (!sig.InRealm(Realm) || !SiglumApplies(Mss, sig, true, nullptr, HPresentMss))
            continue;
        if (!out.isEmpty())
            out += SpaceKindToCode(F.SpaceZwischenSigla);
        out += F.Siglum2String(sig, A, {}, 0, TDCFile::ucNo, Realm);
        std::vector<TBlockMs> sub;
        for (const TMs& witness : sig.Mss)
            for (TBlockMs& entry : Mss)
                if (Matches(entry, witness)) {
                    // Marking at once keeps an entry that matches two of the siglum's witnesses
                    // from entering sub twice. The copies in sub have their flags reset by the
                    // nested call.
                    entry.Done = true;
                    sub.push_back(entry);
                }
        if (sig.nMss() > 1) {
            const auto [open, close] = Brackets(Parentheses, Level);
            out += SpaceKindToCode(F.SpaceVorKlammer) + StrToMarkup(open, false);
            out += MssBlockToMssList(sub, Realm, F, A, HPresentMss, Parentheses, Level + 1, s + 1);
            out += StrToMarkup(close, false);
        }
    }
    AppendRemainingNumbers(out, Mss, [](const TBlockMs&) { return QByteArray(); });
    return out.isEmpty() ? EmptyWitnessList : out;
}

QByteArray TDateiFormat::MsToString(const TBlockMs& Ms, TAppFile& F, int32_t A)
{
    // Works on a copy, so the caller's entry keeps its comment range and Done flag.
    std::vector<TBlockMs> single{Ms};
    single[0].K1 = single[0].K2 = -1;
    return MssBlockToString(single, 2, false, -1, F, A, nullptr, nullptr);
}
