/*
 * Turns the text of a Format part into the fields of a TDateiFormat. ReadFromFile fetches the text
 * and converts it to UTF-8 where needed, FromString prepares the format and runs a TFormatReader
 * over it, and the reader splits the text into key=value items and offers each to a chain of
 * handlers until one knows the key. Items act on the format at once, so their order counts:
 * Version decides how later items are parsed, and the part counts decide which numbered parts
 * later items can find. Items no handler knows are collected in UnknownFormats. Once the last item
 * is read, pending template parents are resolved and the format is upgraded.
 */
#include "document/format/TDateiFormat.h"

#include "core/format/FormatFields.h"
#include "core/GeneralProcs.h"
#include "core/text/LegacyCodePage.h"
#include "core/markup/MarkupConversion.h"
#include "core/files/PathText.h"
#include "core/formatpart/StringArgument.h"
#include "document/format/PartSettingsDefaults.h"
#include "document/format/TBiblioBasic.h"
#include "document/format/TDateiFormatOwner.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/templates/TemplateKeys.h"
#include "document/text/part/PartSettings.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <QHash>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

// Reading the Format part. Items are handled in text order by the first
// key that matches; values that are no numbers or lie outside their range
// leave the field as it was. An item whose reader fails is skipped and
// named in ReadWarnings; reading goes on with the next item.

namespace {

constexpr uint32_t DescriptionVersion = 50201;  // from above it a description is stored
constexpr int32_t MaxPageLength = 20000;
constexpr int32_t MaxSpace = 10000;             // spaces are taken below this
constexpr int32_t MaxDropCapLines = 8;

// The whole value has to be a decimal number within 32 bits. An empty value, "12x" and
// "3000000000" all give nullopt, which the callers take as "leave the field alone".
std::optional<int32_t> Int(QByteArrayView value)
{
    bool ok = false;
    const int32_t n = value.toByteArray().toInt(&ok);
    return ok ? std::optional<int32_t>(n) : std::nullopt;
}

constexpr double MaxReal = 2e9;  // beyond the Integer range

// A decimal number; the range applies to it before it is rounded.
std::optional<double> Real(QByteArrayView value)
{
    bool ok = false;
    const double d = value.toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > MaxReal)
        return std::nullopt;
    return d;
}

void TakeInt(int32_t& field, QByteArrayView value)
{
    if (const auto n = Int(value))
        field = *n;
}

// Keeps the low eight bits of the number: 258 is stored as 2.
void TakeByte(uint8_t& field, QByteArrayView value)
{
    if (const auto n = Int(value))
        field = uint8_t(*n);
}

// Narrows to a byte before the test, as TakeByte does, so it is the low eight bits that decide
// between true and false.
void TakeBool(bool& field, QByteArrayView value)
{
    if (const auto n = Int(value))
        field = uint8_t(*n) != 0;
}

// Rounded to the nearest integer, halves to even, when inRange accepts it.
template <class T, class TRange>
void TakeReal(T& field, QByteArrayView value, TRange inRange)
{
    // Since the range sees the unrounded number, Within(0, 2) rejects 2.4 although it would round
    // to 2, and Below(0, 10000) accepts 9999.6, which is stored as 10000. Halves go to the even
    // neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    if (const auto d = Real(value); d && inRange(*d))
        field = T(std::nearbyint(*d));
}

auto Above(double low)
{
    return [low](double d) { return d > low; };
}

auto Within(double low, double high)
{
    return [low, high](double d) { return d >= low && d <= high; };
}

// Unlike Within, this excludes the upper bound.
auto Below(double low, double high)
{
    return [low, high](double d) { return d >= low && d < high; };
}

QString Markup(QByteArrayView value)
{
    // A view need not end in a zero byte, but MarkupBufToStr gets a bare pointer. toByteArray
    // makes a terminated copy, which lives until the call has returned.
    return MarkupBufToStr(value.toByteArray().constData(), true);
}

// The number after a prefix: an integer of 1 or more, else 0.
int32_t PartNumber(QByteArrayView key, qsizetype prefixLength)
{
    // The key must be at least prefixLength long, which callers ensure by testing the prefix
    // first. "NotSect12" with length 7 gives 12; "NotSect" alone leaves an empty rest and gives 0.
    const auto n = Int(key.sliced(prefixLength));
    return n && *n >= 1 ? *n : 0;
}

bool DateiFormatReadIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// Serves a single reading: FromString creates it, calls Read once and then takes ReplacedVersion
// from it. It carries what has to last from one item to the next, namely the legacy EditMode and
// NoWidows values and the split list of unknown items. A second Read on the same object would join
// the list split during the first, not a fresh copy of UnknownFormats.
class TFormatReader {
public:
    TFormatReader(TDateiFormat& F, int32_t ChangeNr, bool Importing) : F(F), ChangeNr(ChangeNr), Importing(Importing)
    {
    }

    void Read(const QByteArray& Str)
    {
        for (const QByteArray& item : Str.split('\\')) {
            // Only the first "=" separates, so "A=b=c" gives the key "A" and the value "b=c". An
            // item without "=" is a key with an empty value.
            const qsizetype eq = item.indexOf('=');
            const QByteArray key = eq < 0 ? item : item.left(eq);
            const QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
            // A closing or doubled backslash yields an empty piece, which is no item.
            if (key.isEmpty())
                continue;
            // The try block encloses one item, so a failing reader costs that item alone. Whatever
            // it had already written to the format before throwing stays there.
            try {
                if (!Item(key, value))
                    KeepUnknown(key, value);
            } catch (const std::exception&) {
                F.FReadWarnings << QString::fromUtf8(key);
            }
        }
        FinishUnknown();
    }

    // The Version that the last Version item replaced. FromString sets CurrentVersion before the
    // reading, so a text with one such item, or with none, leaves CurrentVersion here.
    uint32_t ReplacedVersion = TDateiFormat::CurrentVersion;

private:
    // Asks the format each time instead of keeping a copy, so a Version item takes effect for the
    // items after it.
    uint32_t Vers() const { return F.Version; }

    // A format read again (an undo record applied twice) must not collect
    // the same unknown item twice: a key already kept takes the new value.
    // The kept items are split once per reading and joined at its end, so
    // a part of many unknown items reads in linear time.
    void KeepUnknown(const QByteArray& key, const QByteArray& value)
    {
        // UnknownFormats alternates keys and values, each closed by a backslash: "a\1\b\2\" splits
        // into a, 1, b, 2 and an empty last element. Keys therefore stand at even indices, and the
        // loop bound leaves out the last element, which has no value after it.
        if (!FKept) {
            FKept = F.UnknownFormats.split('\\');
            for (qsizetype i = 0; i + 1 < FKept->size(); i += 2)
                KeptAt((*FKept)[i], i);
        }
        // Replacing the value in place keeps the item's position among the kept ones.
        if (const auto found = FKeptAt.constFind(key); found != FKeptAt.constEnd()) {
            (*FKept)[*found + 1] = value;
            return;
        }
        // As appending "key\value\" to the joined text: the key joins the
        // last element, which is empty after a closing "\".
        const qsizetype at = FKept->size() - 1;
        // With no kept items the list is one empty element; adding key k with value v turns it
        // into k, v and an empty element, which joins to "k\v\". The new empty element is what the
        // next key is appended to.
        FKept->last() += key;
        *FKept << value << QByteArray();
        // Only an even index holds a key. If the stored text lacked its closing backslash, the
        // last element can be a value, and then it must not be indexed as a key.
        if (at % 2 == 0)
            KeptAt((*FKept)[at], at);
    }

    void KeptAt(const QByteArray& key, qsizetype at)
    {
        // The first occurrence wins, so when the stored text already holds a key twice, a new
        // value goes to the first and the later one stays as it is.
        if (!FKeptAt.contains(key))
            FKeptAt.insert(key, at);
    }

    void FinishUnknown()
    {
        // Without any unknown item the list was not split, and UnknownFormats stays untouched.
        if (FKept)
            F.UnknownFormats = FKept->join('\\');
    }

    // True when the key is one of the table's (handled or ignored).
    bool Item(const QByteArray& key, const QByteArray& value)
    {
        // A handler returns true as soon as it knows the key, even if it rejected the value. A
        // known key with a bad value is therefore dropped and does not end up among the unknown
        // items.
        if (VersionItem(key, value) || PageItem(key, value) || DocumentItem(key, value) || PartItem(key, value) ||
            NumberingItem(key, value) || BehaviourItem(key, value) || LegacyItem(key, value))
            return true;
        return PrefixItem(key, value);
    }

    bool VersionItem(const QByteArray& key, const QByteArray& value)
    {
        if (key == "Version") {
            if (const auto v = Int(value)) {
                // The old number has to be saved before the next line overwrites it.
                ReplacedVersion = F.Version;
                F.Version = uint32_t(*v);
            }
        } else if (key == "SaveAsVersion") {
            // An import keeps the higher of the two numbers: with 7 here and 5 in the text, 7
            // stays. A normal reading takes the text's number as it is. MinVersion below follows
            // the same rule.
            if (const auto v = Int(value))
                F.SetSavedVersion(Importing ? std::max(F.SavedVersion(), uint32_t(*v)) : uint32_t(*v));
        } else if (key == "MinVersion") {
            if (const auto v = Int(value))
                F.SetMinVersion(Importing ? std::max(F.MinVersion(), uint32_t(*v)) : uint32_t(*v));
        } else if (key == "FilePath") {
            F.PathName = DecodeSettingValue(value);
        } else {
            return false;
        }
        return true;
    }

    // PageBottom is checked against PageTop as it stands at that moment, so the text has to give
    // PageTop first. With a top of 1000, a bottom of 15000 is taken and one of 900 is ignored.
    bool PageItem(const QByteArray& key, const QByteArray& value)
    {
        if (key == "Rendering")
            TakeByte(F.Rendering, value);
        else if (key == "Mirror")
            TakeByte(F.Mirror, value);
        else if (key == "Header")
            TakeReal(F.Headline, value, Above(0));
        else if (key == "PageTop")
            TakeReal(F.PageTop, value, [](double d) { return d > 0 && d <= MaxPageLength; });
        else if (key == "PageBottom")
            TakeReal(F.PageBottom, value, [this](double d) { return d > F.PageTop && d <= MaxPageLength; });
        else if (key == "Footer")
            TakeReal(F.Footline, value, Above(0));
        else if (key == "Guidelines")
            F.Guidelines.FromString(value);
        else if (key == "PageFormat")
            F.PageFormat.FromStr(value);
        else if (key == "ApparatusCommands")
            F.AppComm.FromString(Vers(), value);
        else if (key == "Compatibility")
            F.Compatibility.FromString(Vers(), value);
        else if (key == "Index")
            F.Index = value;
        else if (key == "NotesOrder")
            F.NotesOrder = value;
        else if (key == "NotesSpacing")
            TakeReal(F.Spacing, value, Within(0, 2));
        else if (key == "LastPageSpacing")
            TakeReal(F.LastPageSpacing, value, Within(0, 2));
        else if (key == "MaxNotesSpacing")
            TakeReal(F.MaxAddSpacing, value, [](double d) { return d >= 0; });
        else if (key == "SpaceBeforeText")
            TakeReal(F.Int0, value, Below(0, MaxSpace));
        else if (key == "SpaceTextNotes")
            TakeReal(F.Int1, value, Below(0, MaxSpace));
        else if (key == "SpaceNoteNote")
            TakeReal(F.Int2, value, Below(0, MaxSpace));
        else if (key == "AdditionalPunctuation")
            F.InterpunktPlus = Markup(value);
        else if (key == "NotPunctuation")
            F.InterpunktMinus = Markup(value);
        else if (key == "UseOldCodes")
            TakeBool(F.UseOldCodes, value);
        else if (key == "QuotationMarks")
            TakeByte(F.QuotationMarks, value);
        else if (key == "LangPunctuation")
            TakeInt(F.PunctLang, value);
        else if (key == "MaxApparatusSpacing")
            TakeReal(F.maxApparatAbstand, value, Below(0, MaxSpace));
        else if (key == "PDFBookmarks")
            TakeByte(F.PDFBookmarks, value);
        else
            return false;
        return true;
    }

    bool DocumentItem(const QByteArray& key, const QByteArray& value)
    {
        // This list decides which keys reach DocumentValue and OwnerValue. A key added to either
        // of them has to be added here too, or it goes on to the other handlers and may end up as
        // an unknown item.
        static const QByteArray keys[] = {"WordOffset", "DocCrossRefs", "ReferencedDocs", "Bookmarks",
                                          "HyphenateParts", "NavigationMode", "SiglaExist", "MaxDropCap",
                                          "SecondaryDocs", "Bibliography", "BiblioItems", "TextChanged",
                                          "Master", "Consolidated", "IsAutoSaved"};
        if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
            return false;
        // These values belong to the one document, so an import does not apply them. It still
        // reports the key as known, which keeps the source's values out of UnknownFormats.
        if (!Importing)
            DocumentValue(key, value);
        return true;
    }

    void DocumentValue(const QByteArray& key, const QByteArray& value)
    {
        if (key == "WordOffset")
            TakeInt(F.WordOffset, value);
        else if (key == "DocCrossRefs")
            TakeBool(F.UpdateTextRef, value);
        else if (key == "ReferencedDocs")
            ReferencedDocs(value);
        else if (key == "Bookmarks")
            F.Lesezeichen.FromString(value);
        else if (key == "HyphenateParts")
            F.PrevHyphStore = value;
        else if (key == "NavigationMode")
            TakeInt(F.NavigationMode, value);
        else if (key == "SiglaExist")
            TakeBool(F.SiglaVorhanden, value);
        else if (key == "MaxDropCap") {
            // Larger values are capped, not rejected: 12 is stored as 8.
            if (const auto n = Int(value))
                F.maxDropCapLines = std::min(*n, MaxDropCapLines);
        } else if (key == "SecondaryDocs") {
            F.FileListFromString(value, F.CombinationFiles, true, false);
        } else if (key == "Bibliography")
            Bibliographies(value);
        else if (key == "BiblioItems") {
            // Dropping the old pool first keeps its entries from mixing with those about to be
            // read.
            F.FBiblioPool.reset();
            F.BiblioPool()->FromString(UnescapeFormatStr(value));
        } else
            OwnerValue(key, value);
    }

    void Bibliographies(const QByteArray& value)
    {
        F.FBiblio.clear();
        // The list is escaped in two layers. The first unescaping uncovers the "|" between the
        // entries, and each entry is then unescaped once more on its own. A "|" inside an entry
        // must still be escaped after the first step, or it would split that entry.
        for (const QByteArray& item : UnescapeFormatStr(value).split('|')) {
            if (item.isEmpty())
                continue;
            std::unique_ptr<TBiblioBasic> biblio = TBiblioBasic::Create(F.D, nullptr);
            biblio->FromString(UnescapeFormatStr(item));
            F.FBiblio.push_back(std::move(biblio));
        }
    }

    void ReferencedDocs(const QByteArray& value)
    {
        // Emptied first, so a repeated item replaces the list instead of extending it.
        F.DocRefFiles.clear();
        F.FileListFromString(value, F.DocRefFiles, false, true);
    }

    void OwnerValue(const QByteArray& key, const QByteArray& value)
    {
        // A format can exist without an owning document, and then these values have nowhere to go.
        if (F.D == nullptr)
            return;
        if (key == "TextChanged") {
            // A count of zero is not passed on, so the document keeps the counter it has.
            if (const auto n = Int(value); n && *n != 0)
                F.D->SetTextChanged(*n);
        } else if (key == "Master") {
            F.D->SetConsolidateMaster(DecodeSettingValue(value));
        } else if (key == "Consolidated") {
            std::vector<int32_t> pages;
            // Entries that are negative or no numbers are left out and the rest close up: "3|x|5"
            // gives 3 and 5. The owner takes the length of this list as its page count.
            for (const QByteArray& item : value.split('|'))
                if (const auto n = Int(item); n && *n >= 0)
                    pages.push_back(*n);
            F.D->SetConsolidated(pages);
        } else if (key == "IsAutoSaved") {
            // The presence of the key is enough; its value is not looked at.
            F.D->SetIsAutoBackup(true);
        }
    }

    void ReadPara(TDCFile& part, const QByteArray& value)
    {
        // BasedOn and Ab are handed over to be filled in directly, so the part changes while its
        // text is being parsed.
        F.ParaTemplateFromString(Vers(), value, part.BasedOn, part.Ab);
    }

    void ReadSettings(TDCFile& part, const QByteArray& value, const QByteArray& defaults)
    {
        // EditMode is the value of an EditMode item read earlier in the same text, or 0 if none
        // has come yet.
        F.ReadPartSettings(Vers(), value, EditMode, part, defaults);
    }

    bool PartItem(const QByteArray& key, const QByteArray& value)
    {
        if (key == "Text") {
            ReadPara(*F.TxtFile, value);
            // Has to follow ReadPara, which fills the same Ab and could otherwise overwrite both
            // settings. It takes effect only if the NoWidows item stood before this one.
            if (NoWidows) {
                F.TxtFile->Ab.A[0].Waisenkontr = *NoWidows;
                F.TxtFile->Ab.A[0].Witwenkontr = *NoWidows;
            }
        } else if (key == "TextSect") {
            F.TxtFile->Abschnitt.FromString(value);
        } else if (key == "TextWindow") {
            ReadSettings(*F.TxtFile, value, PartSettingsDefaults::Window);
        } else if (key == "Header&Footer") {
            ReadPara(*F.HdlFile(), value);
        } else if (key == "Header&FooterWnd") {
            ReadSettings(*F.HdlFile(), value, PartSettingsDefaults::Window);
        } else if (key == "nNotes") {
            // The clamp comes before the narrowing to 16 bits: 70000 becomes 65535, where a bare
            // cast would give 4464. The wish is tested with the unclamped number.
            if (const auto n = Int(value); n && PartCountWanted(*n, F.nNot()))
                F.SetNNot(uint16_t(std::clamp(*n, 0, 0xFFFF)));
        } else if (key == "nApparatus") {
            if (const auto n = Int(value); n && PartCountWanted(*n, F.nApp()))
                F.SetNApp(uint16_t(std::clamp(*n, 0, 0xFFFF)));
        } else {
            return false;
        }
        return true;
    }

    bool PartCountWanted(int32_t n, int32_t current) const
    {
        // With ChangeNr 0 the counts of parts stay as they are, with 1 they can only grow, and
        // from 2 on the text's count is taken. With three parts present, a text naming five adds
        // two under 1, while a text naming two removes one only from 2 on. ImportFrom reads with
        // 1, so an import takes no parts away through these counts.
        return ChangeNr >= 2 || (ChangeNr == 1 && n > current);
    }

    bool NumberingItem(const QByteArray& key, const QByteArray& value)
    {
        if (key == "TemplateSpacing") {
            // The list holds each pair of IDs once; sorted once, not after
            // every entry, which took minutes for thousands.
            F.ParaVorlAbst = TParaVorlAbst::ListFromString(value);
            F.SortParaVorlAbst();
        } else if (key == "LineNumbers") {
            F.LineNumbers.FromString(Vers(), value);
        } else if (key == "MarginSep") {
            F.MrgTrennung = GetStringArgument(Vers(), value);
        } else if (key == "MarginCtrl") {
            TakeBool(F.ShiftMargins, value);
        } else if (key == "AfterChapter") {
            F.KapitelBeistrich = GetStringArgument(Vers(), value);
        } else if (key == "PageNr") {
            F.PageNr.FromString(Vers(), value, &F);
        } else if (key == "Hyphenation") {
            F.Silbentrennung.FromString(value);
        } else {
            return false;
        }
        return true;
    }

    bool BehaviourItem(const QByteArray& key, const QByteArray& value)
    {
        // These switches come from the table AssocOptionKeys, so a new entry there is read here
        // without further code.
        for (const auto& [name, option] : TDateiFormat::AssocOptionKeys) {
            if (key != name)
                continue;
            if (const auto n = Int(value))
                F.SetAssocOption(option, uint8_t(*n) != 0);
            return true;
        }
        if (key == "SecuritySigla")
            TakeByte(F.SiglaSecurity, value);
        else if (key == "MssExc")
            F.SiglumMinus = GetStringArgument(Vers(), value);
        else if (key == "MssExcFont")
            F.SiglumMinusFont = value;
        else if (key == "MssPresentWant")
            TakeByte(F.SiglumWantPresent, value);
        else if (key == "NotesSigla")
            TakeBool(F.SiglaAcceptInNotes, value);
        else if (key == "HTMLChapter")
            TakeBool(F.HTMLWriteChapter, value);
        else if (key == "HTMLCite")
            TakeByte(F.HTMLChapterAndLine, value);
        else if (key == "CleanupFootnoteNumbers")
            TakeBool(F.CleanFootnotes, value);
        else if (key == "HierarchicalNoteLines")
            TakeBool(F.LineHierarchy, value);
        else if (key == "LineRangeMinDigits")
            TakeInt(F.minDigits, value);
        else if (key == "OpenCombFiles")
            TakeBool(F.OpenCombFiles, value);
        else if (key == "FloatingHeader")
            TakeBool(F.FloatingHeader, value);
        else if (key == "CombineFiles")
            TakeByte(F.FileCombination, value);
        else if (key == "SyncFiles")
            TakeByte(F.FileSync, value);
        else if (key == "SyncStrictness")
            TakeByte(F.FileSyncStrictness, value);
        else if (key == "FloatDirection")
            TakeByte(F.FloatDirection, value);
        else if (key == "NoIndividualFormats")
            TakeBool(F.RestrictedFormatting, value);
        else if (key == "AdjustToWindow")
            TakeByte(F.AdjustToWindow, value);
        else
            return false;
        return true;
    }

    bool LegacyItem(const QByteArray& key, const QByteArray& value)
    {
        if (key == "EditMode") {
            // Only remembered here; the settings items that follow it in the text hand it on as
            // their mode.
            if (const auto n = Int(value))
                EditMode = uint8_t(*n);
        } else if (key == "NoWidows") {
            if (const auto n = Int(value))
                NoWidows = *n != 0;
        } else if (key == "EndNotesOrder") {
            F.EndNotesOrder = value;
        } else if (key == "TextPunctuation") {
            F.LegacyPunctuation(value);
        } else if (key == "PunctuationNoUnicode") {
            if (const auto n = Int(value))
                F.PunctuationNoUnicode(*n);
        } else if (key == "InnerMargin" || key == "OuterMargin") {
            // FromString parses into a whole TAbsatz, so the margin's entry is carried through
            // slot 0 of a temporary one: InnerMargin uses A[1], OuterMargin A[2]. Copying the
            // present values in first keeps those the text does not mention, and if the parsing
            // throws, the part is still unchanged.
            TAbsatz margin;
            const int32_t index = key == "InnerMargin" ? 1 : 2;
            margin.A[0] = F.TxtFile->Ab.A[index];
            margin.FromString(value, false, &F, nullptr);
            F.TxtFile->Ab.A[index] = margin.A[0];
        } else {
            return false;
        }
        return true;
    }

    bool PrefixItem(const QByteArray& key, const QByteArray& value)
    {
        // The digit separates the numbered parts, such as "Notes1", from other keys beginning with
        // "Notes"; one of those that no handler knows is kept as unknown. The size test must come
        // first, as it guards key[5]. For this and the other numbered prefixes, an item whose part
        // does not exist counts as known and is dropped.
        if (key.startsWith("Notes") && key.size() > 5 && DateiFormatReadIsDigit(key[5])) {
            if (TNotFile* part = F.NotFile(PartNumber(key, 5)))
                ReadPara(*part, value);
        } else if (key.startsWith("NotSect")) {
            if (TNotFile* part = F.NotFile(PartNumber(key, 7)))
                part->Abschnitt.FromString(value);
        } else if (key.startsWith("NotSet")) {
            if (TNotFile* part = F.NotFile(PartNumber(key, 6))) {
                ReadSettings(*part, value, PartSettingsDefaults::Notes);
                // Set after the settings are read, so it overrides whatever they put there.
                part->SpaceVorKlammer = 0;
            }
        } else if (key.startsWith("Apparatus") && key.size() > 9 && DateiFormatReadIsDigit(key[9])) {
            if (TAppFile* part = F.AppFile(PartNumber(key, 9)))
                ReadPara(*part, value);
        } else if (key.startsWith("AppSect")) {
            if (TAppFile* part = F.AppFile(PartNumber(key, 7)))
                part->Abschnitt.FromString(value);
        } else if (key.startsWith("AppSet")) {
            if (TAppFile* part = F.AppFile(PartNumber(key, 6))) {
                ReadSettings(*part, value, PartSettingsDefaults::Apparatus);
                // Only reported: the settings just read stay in the part, and the key enters the
                // warnings with a suffix that tells this case from an item that threw.
                if (part->MalformedRoadmapPosition)
                    F.FReadWarnings << QString::fromUtf8(key) + QStringLiteral(" ARP");
            }
        } else if (key.startsWith("User")) {
            ParaTemplate(key.sliced(4), value);
        } else if (key.startsWith("FontUser")) {
            FontTemplate(key.sliced(8), value);
        } else if (key.startsWith("MarginUser")) {
            MargTemplate(key.sliced(10), value);
        } else {
            return false;
        }
        return true;
    }

    void ParaTemplate(QByteArrayView rest, const QByteArray& value)
    {
        QString name;
        int32_t id = 0;
        // A key whose rest cannot be parsed makes no template. The item still counts as known and
        // is not kept in UnknownFormats.
        if (!TemplateKeys::Parse(rest, name, id))
            return;
        TAbsatz ab;
        int32_t parent = 0;
        F.ParaTemplateFromString(Vers(), value, parent, ab);
        F.NeueParaVorlage(name, id, parent, ab, true);
    }

    void FontTemplate(QByteArrayView rest, const QByteArray& value)
    {
        QString name;
        int32_t id = 0;
        if (!TemplateKeys::Parse(rest, name, id))
            return;
        TSchrift s;
        int32_t parent = 0;
        F.FontTemplateFromString(Vers(), value, parent, s);
        // NeueFontVorlage returns a number counted from 1, hence the index nr - 1; without a
        // positive number there is no entry to refer to. The template's ID is read back from the
        // list, as it need not be the one in the text. The parent is still an ID of the text, so
        // the pair waits until every item has been read.
        if (const int32_t nr = F.NeueFontVorlage(name, id, parent, s, true); nr > 0 && parent > 0)
            F.FPendingFontParents.emplace_back(F.FontVorl[size_t(nr - 1)].ID, parent);
    }

    void MargTemplate(QByteArrayView rest, const QByteArray& value)
    {
        QString name;
        int32_t id = 0;
        if (!TemplateKeys::Parse(rest, name, id))
            return;
        TMargin m;
        int32_t parent = 0;
        F.MargTemplateFromString(Vers(), value, parent, m);
        // Handled like the font templates: the pair of own ID and parent ID waits for
        // ResolvePendingParents.
        if (const int32_t nr = F.NeueMargVorlage(name, id, parent, m, true); nr > 0 && parent > 0)
            F.FPendingMargParents.emplace_back(F.MargVorl[size_t(nr - 1)].ID, parent);
    }

    TDateiFormat& F;
    int32_t ChangeNr;
    bool Importing;
    uint8_t EditMode = 0;
    // Empty means that no such item was read, which differs from false: false is written over the
    // paragraph's settings too.
    std::optional<bool> NoWidows;
    std::optional<QList<QByteArray>> FKept;            // UnknownFormats split at "\\" once needed
    QHash<QByteArray, qsizetype> FKeptAt;               // key -> its first index in FKept
};

void TDateiFormat::FromString(const QByteArray& Str, int32_t ChangeNr, bool Importing)
{
    FReadWarnings.clear();
    // Runs before the text is read, so the text's items have the last word over anything it sets.
    if (ChangeNr > 2)
        ReadIni(false);
    // A text without a Version item is parsed as one of the current version.
    Version = CurrentVersion;
    // A text without a ReferencedDocs item would otherwise leave the previous list standing.
    if (!Importing)
        DocRefFiles.clear();
    TFormatReader reader(*this, ChangeNr, Importing);
    {
        // Parts made for the counts the text names are listed by the text's
        // own print order, which comes before them.
        const bool reading = std::exchange(FReadingItems, true);
        reader.Read(Str);
        // Puts back the earlier value instead of false, so a reading started inside another one
        // does not end the outer one's state.
        FReadingItems = reading;
    }
    // Needs the complete template lists, so it cannot run before the last item.
    ResolvePendingParents();
    UpgradeFormat();
    // Comes after UpgradeFormat, which thus still finds the version the text gave. If the text
    // says 5 and the current version is 9, an import parses and upgrades as 5 and ends with 9; a
    // text with 12 leaves 12.
    if (Importing)
        Version = std::max(Version, reader.ReplacedVersion);
}

void TDateiFormat::ReadFromFile(TQRXMainFile& F, int32_t ChangeNr, bool Importing, QString* Beschreibung)
{
    QByteArray text = F.ReadPart("Format");
    // A missing or empty part changes nothing; even the warnings of an earlier reading remain.
    if (text.isEmpty())
        return;
    // The conversion has to come before FromString, whose readers take the bytes as UTF-8.
    if (!F.IsUTF8())
        text = LegacyToUtf8(text);
    FromString(text, ChangeNr, Importing);
    // Version is the number FromString has just settled, so this test cannot move up. 50201 itself
    // does not qualify, 50202 does. Callers that do not want the description pass null.
    if (Version > DescriptionVersion && Beschreibung != nullptr)
        ReadBeschreibung(F, *Beschreibung);
}

void TDateiFormat::ReadBeschreibung(TQRXMainFile& F, QString& Beschreibung)
{
    const QByteArray text = F.ReadPart("Description");
    // Escapes are resolved on the bytes before decoding, and only in UTF-8 files; legacy text is
    // decoded just as it stands.
    if (F.IsUTF8())
        Beschreibung = QString::fromUtf8(UnescapeFormatStr(text));
    else
        Beschreibung = FromLegacyCodePage(text);
}

void TDateiFormat::ReadPartSettings(uint32_t Vers, const QByteArray& text, uint8_t mode, TDCFile& part,
                                    const QByteArray& defaults)
{
    // The defaults go in first and the text is read over them, so settings the text omits get
    // their default value. They are read as CurrentVersion + 1, independent of the text's version.
    // For a text newer than CurrentVersion this step is left out, and omitted settings keep what
    // the part already had.
    if (Vers <= CurrentVersion)
        ReadSettingsString(part, this, CurrentVersion + 1, defaults, mode);
    ReadSettingsString(part, this, Vers, text, mode);
}
