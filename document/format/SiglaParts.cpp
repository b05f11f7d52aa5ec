/*
 * Turns a list of sigla into the text of one container part and back. Writing joins the items of
 * each siglum with "|". Reading splits the text there and hands the pieces to one TSiglaReader,
 * which keeps the siglum at the back of the caller's list open until the next "N" or the closing
 * Finish. IDs go through a TIdRaiser filled from the list before reading, so appended sigla do not
 * take numbers already used there. Malformed witnesses or realms only set a flag that makes the
 * answer false; reading goes on.
 */
#include "document/format/SiglaParts.h"

#include "core/witnesses/Constellations.h"
#include "core/text/Cp1252Text.h"
#include "core/tables/DefinitionTables.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/FormatFields.h"
#include "core/text/LegacyCodePage.h"
#include "core/markup/MarkupConversion.h"
#include "core/numbers/NumberParsing.h"
#include "core/TDateiFormatBasic.h"
#include "document/container/TQRXMainFile.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr char PartName[] = "Sigla";
// The remainder keeps the sign of the dividend: 150 gives 49 and -150 gives -49, so every result
// fits an int8_t.
constexpr int32_t PercentModulus = 101;  // sizes, offsets and shares read as -100..100
constexpr int8_t SmallestSize = 50;      // smaller sizes read as LegacySize
constexpr int8_t LegacySize = 80;
constexpr uint8_t WeightedFactor = 51;   // share of a siglum whose weights became rules
constexpr uint32_t ItalicOn = 1;         // bit 0 of Flags
constexpr uint32_t BoldOn = 4;           // bit 2 of Flags

// Writing ---------------------------------------------------------------------

QByteArray WitnessListText(const std::vector<TMs>& mss)
{
    // A witness 12 with Attr 5 becomes "12" followed by the letters at places 0 and 2 of
    // WitnessAttributes. ReadWitness goes through the same table, so its order is part of the
    // format.
    QByteArray text;
    for (const TMs& ms : mss) {
        if (!text.isEmpty())
            text += ',';
        text += QByteArray::number(ms.Ms);
        for (size_t bit = 0; bit < WitnessAttributes.size(); ++bit) {
            if (ms.Attr & (1u << bit))
                text += WitnessAttributes[bit].Letter;
        }
    }
    return text;
}

QByteArray RealmsText(const std::vector<int32_t>& realms)
{
    // A realm 0 written here does not come back, since ReadRealms drops zeros.
    QByteArrayList parts;
    for (const int32_t realm : realms)
        parts += QByteArray::number(realm);
    return parts.join(',');
}

QByteArray SiglumToString(const TSiglum& sig, TDateiFormatBasic& format)
{
    // An item left out below comes back as the value in DefaultSiglum, from which the reader
    // starts each siglum.
    QByteArrayList items{"N"};
    items += 'I' + QByteArray::number(sig.ID);
    items += 'T' + StrToMarkup(sig.Txt, true);
    if (sig.Font1 >= 0)
        items += 'F' + format.IDToFontStr(sig.Font1).toUtf8();
    if (sig.Font2 >= 0)
        items += 'G' + format.IDToFontStr(sig.Font2).toUtf8();
    // Flags go out as one number with italic and bold in them; the separate items "i" and "b" are
    // only understood on reading.
    items += 'l' + QByteArray::number(sig.Flags);
    if (sig.Wide != FormatAlgebra::NotSetInt)
        items += 'w' + QByteArray::number(sig.Wide);
    items += 'S' + QByteArray::number(sig.Size);
    items += 'H' + QByteArray::number(sig.Position);
    if (sig.Color != FormatAlgebra::NotSetInt)
        items += 'c' + QByteArray::number(sig.Color);
    items += 'P' + QByteArray::number(sig.Factor);
    items += 'M' + WitnessListText(sig.Mss);
    if (!sig.Realms.empty())
        items += 'R' + RealmsText(sig.Realms);
    if (!sig.Rules.isEmpty())
        items += 'A' + EscapeFormatStr(sig.Rules, true);
    if (!sig.Comments.isEmpty())
        items += 'C' + EscapeFormatStr(sig.Comments.toUtf8(), true);
    return items.join('|');
}

// Reading ---------------------------------------------------------------------

// Hands out IDs not yet taken, raising a taken one to the next free number.
// Each taken ID remembers where the search for a free one went on, so a
// thousand sigla sharing one ID cost linear time, not quadratic.
class TIdRaiser {
public:
    explicit TIdRaiser(const std::vector<TSiglum>& sigla)
    {
        for (const TSiglum& sig : sigla)
            FTaken.insert(sig.ID);
    }

    // Does not reserve the answer; the caller does that with Take. With 5, 6 and 7 taken,
    // FreeFrom(5) passes all three, answers 8 and notes 8 for each; once 8 is taken too, the next
    // search goes from 5 straight to 8 and then 9.
    uint32_t FreeFrom(uint32_t id)
    {
        std::vector<uint32_t> passed;
        while (FTaken.contains(id)) {
            passed.push_back(id);
            const auto next = FNext.find(id);
            id = next != FNext.end() ? next->second : id + 1;
        }
        // A noted jump stays valid because numbers are never given back: all those between a taken
        // ID and its noted successor remain taken.
        for (const uint32_t taken : passed)
            FNext[taken] = id;
        return id;
    }

    void Take(uint32_t id) { FTaken.insert(id); }

private:
    std::unordered_set<uint32_t> FTaken;
    std::unordered_map<uint32_t, uint32_t> FNext;
};

// Reads the items of a Sigla part one by one into the list.
class TSiglaReader {
public:
    // Keeps references, so the list and the format must outlive the reader.
    TSiglaReader(std::vector<TSiglum>& sigla, TDateiFormatBasic& format, bool isUTF8)
        : FSigla(sigla), FFormat(format), FIsUTF8(isUTF8), FIds(sigla) {}

    void Item(const QByteArray& item)
    {
        // Leading, trailing or doubled separators give empty items; they do not count as skipped.
        if (item.isEmpty())
            return;
        const char key = item[0];
        if (key == 'N') {
            // The old siglum must be closed first, because closing works on the back of the list,
            // which starting a new one replaces.
            FinishSiglum();
            StartSiglum();
            return;
        }
        if (!FReading) {
            FSkipped = true;  // an item before any siglum has nowhere to go
            return;
        }
        // The text may hold a "\" of its own; every other value ends there.
        const QByteArray value = key == 'T' ? item.mid(1) : ReadField(QByteArrayView(item).sliced(1));
        ReadItem(FSigla.back(), key, value);
    }

    // Needed after the last item, as no further "N" closes the last siglum; a second call does
    // nothing.
    void Finish() { FinishSiglum(); }
    bool Skipped() const { return FSkipped; }

private:
    void StartSiglum()
    {
        TSiglum sig = DefaultSiglum;
        // Witness items append, so the default's witnesses would otherwise stay in front of those
        // read.
        sig.Mss.clear();
        FSigla.push_back(std::move(sig));
        FWeights.clear();
        FReading = true;
    }

    void FinishSiglum()
    {
        // Before the first "N" the back of the list may be a siglum from before this reading, or
        // the list may be empty.
        if (!FReading)
            return;
        TSiglum& sig = FSigla.back();
        // Taken only now, so that a second "I" item in the same siglum does not collide with the
        // first.
        FIds.Take(sig.ID);
        // Written rules win over weights. The test waits for the end because "A" may come after
        // "W".
        if (!FWeights.isEmpty() && sig.Rules.isEmpty()) {
            sig.Rules = ConstellationToText(sig, FWeights);
            sig.Factor = WeightedFactor;
        }
        FReading = false;
    }

    // A repeated item replaces the earlier value, except that witnesses and realms add up and "i"
    // and "b" only set their bit; an "l" after them replaces the flags whole.
    void ReadItem(TSiglum& sig, char key, const QByteArray& value)
    {
        const char* number = value.constData();
        switch (key) {
        case 'I': sig.ID = FIds.FreeFrom(PAnsiCharToUInt(number)); break;
        case 'T': sig.Txt = ReadText(value); break;
        case 'F': sig.Font1 = FFormat.FontToID(QString::fromUtf8(value)); break;
        case 'G': sig.Font2 = FFormat.FontToID(QString::fromUtf8(value)); break;
        case 'S': sig.Size = ReadSize(PAnsiCharToInt(number)); break;
        case 'H': sig.Position = int8_t(PAnsiCharToInt(number) % PercentModulus); break;
        // A negative share would wrap to a large byte; none is meant.
        case 'P': sig.Factor = uint8_t(std::max(0, PAnsiCharToInt(number) % PercentModulus)); break;
        case 'l': sig.Flags = PAnsiCharToUInt(number); break;
        case 'w': sig.Wide = PAnsiCharToInt(number); break;
        case 'c': sig.Color = PAnsiCharToInt(number); break;
        case 'i': sig.Flags |= ItalicOn; break;
        case 'b': sig.Flags |= BoldOn; break;
        case 'M': ReadWitnesses(sig, value); break;
        case 'R': ReadRealms(sig, value); break;
        case 'A': sig.Rules = UnescapeFormatStr(value); break;
        case 'C': sig.Comments = QString::fromUtf8(UnescapeFormatStr(value)); break;
        // Weights are checked against the witnesses read so far, so "M" has to come before "W".
        case 'W': ReadWeights(sig, value); break;
        default: break;  // items of later versions
        }
    }

    QString ReadText(const QByteArray& value) const
    {
        // Uses the format's Version, which must therefore be known before the sigla are read.
        if (FIsUTF8)
            return UpgradeLegacyText(int32_t(FFormat.Version), MarkupToStr(value, true));
        return DecodeHexEscapes(FromLegacyCodePage(value), false);
    }

    static int8_t ReadSize(int32_t number)
    {
        // 100 stays 100, 30 becomes 80, and 101 leaves 0 and so becomes 80 as well; negative
        // numbers also end at 80.
        const auto size = int8_t(number % PercentModulus);
        return size < SmallestSize ? LegacySize : size;
    }

    void ReadWitnesses(TSiglum& sig, const QByteArray& value)
    {
        // A bad witness costs only itself, unlike a bad realm.
        for (const QByteArray& element : value.split(',')) {
            if (element.isEmpty())
                continue;
            if (const std::optional<TMs> ms = ReadWitness(element))
                sig.Mss.push_back(*ms);
            else
                FSkipped = true;
        }
    }

    // The leading number and the bits of the attribute letters found
    // anywhere in the element; none found is the plain witness.
    static std::optional<TMs> ReadWitness(const QByteArray& element)
    {
        // The digits are cut off first because toUInt refuses a text with letters behind the
        // number.
        qsizetype digits = 0;
        while (digits < element.size() && element[digits] >= '0' && element[digits] <= '9')
            ++digits;
        bool ok = false;
        const uint32_t number = element.left(digits).toUInt(&ok);
        // Reached when the element starts with no digit or its number exceeds 32 bits.
        if (!ok)
            return std::nullopt;
        TMs ms{number, 0};
        for (size_t bit = 0; bit < WitnessAttributes.size(); ++bit) {
            if (element.contains(WitnessAttributes[bit].Letter))
                ms.Attr |= uint8_t(1u << bit);
        }
        if (ms.Attr == 0)
            ms.Attr = 1;
        return ms;
    }

    // One element that is no number spoils the item: it is left out whole
    // rather than read as a narrower list of realms.
    void ReadRealms(TSiglum& sig, const QByteArray& value)
    {
        // Collected apart so that leaving early keeps sig.Realms untouched.
        std::vector<int32_t> realms;
        for (const QByteArray& element : value.split(',')) {
            int32_t realm = 0;
            if (!TryStrToIntA(element, realm)) {
                FSkipped = true;
                return;
            }
            if (realm != 0)
                realms.push_back(realm);
        }
        sig.Realms.insert(sig.Realms.end(), realms.begin(), realms.end());
    }

    void ReadWeights(const TSiglum& sig, const QByteArray& value)
    {
        // Element i belongs to witness i. A refused weight keeps its place as 0: "50,0,30" for
        // three witnesses gives the bytes 50, 0 and 30, while refused ones at the end leave the
        // array short.
        const QByteArrayList elements = value.split(',');
        for (qsizetype i = 0; i < elements.size(); ++i) {
            int32_t weight = 0;
            if (!TryStrToIntA(elements[i], weight) || weight < 1 || weight > 100 || i >= sig.nMss())
                continue;
            if (FWeights.size() <= i)
                FWeights.resize(i + 1, '\0');
            FWeights[i] = char(weight);
        }
    }

    std::vector<TSiglum>& FSigla;
    TDateiFormatBasic& FFormat;
    bool FIsUTF8;
    TIdRaiser FIds;
    QByteArray FWeights;  // per witness of the newest siglum, 0: none
    // True while the back of FSigla is a siglum this reader began and has not closed.
    bool FReading = false;
    bool FSkipped = false;
};

}  // namespace

QByteArray SiglaToString(const std::vector<TSiglum>& Sigla, TDateiFormatBasic& format)
{
    QByteArrayList sigla;
    for (const TSiglum& sig : Sigla)
        sigla += SiglumToString(sig, format);
    return sigla.join('|');
}

bool SiglaFromString(std::vector<TSiglum>& Sigla, TDateiFormatBasic& format, const QByteArray& Str, bool IsUTF8)
{
    TSiglaReader reader(Sigla, format, IsUTF8);
    for (const QByteArray& item : Str.split('|'))
        reader.Item(item);
    reader.Finish();
    return !reader.Skipped();
}

void WriteSigla(const std::vector<TSiglum>& Sigla, TDateiFormatBasic& format, TQRXMainFile& F)
{
    F.WritePart(PartName, SiglaToString(Sigla, format));
}

bool ReadSigla(std::vector<TSiglum>& Sigla, TDateiFormatBasic& format, TQRXMainFile& F, bool& SiglaVorhanden)
{
    const QByteArray text = F.ReadPart(PartName);
    // Only the empty case touches SiglaVorhanden; otherwise it stays as the caller set it.
    if (text.isEmpty()) {
        SiglaVorhanden = false;
        return true;
    }
    return SiglaFromString(Sigla, format, text, F.IsUTF8());
}
