/*
 * Formats a document's citations and bibliography through a CSL processor and keeps the document's
 * own copies of the items they use. The usual path collects the used items from the fields of all
 * parts, makes a processor for them on demand, feeds it citations in document order and turns its
 * output into markup. The processor is built from the used items, style and language, so a change
 * to these calls for ReleaseProcessor. A single citation normally comes from replaying earlier
 * ones; Update and numeric styles prepare a whole part at once and look the texts up by citation
 * id.
 */
#include "reference/biblio/TBiblio.h"

#include "convert/htmlimport/TDMHTMLBiblio.h"
#include "core/GeneralProcs.h"
#include "core/files/PathText.h"
#include "core/format/FormatFields.h"
#include "core/markup/MarkupEscapes.h"
#include "core/tables/TLanguageArray.h"
#include "core/tables/UniqueIds.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "platform/TUserInteraction.h"
#include "reference/biblio/BiblioBreakMarks.h"
#include "reference/biblio/CslProcessor.h"
#include "reference/biblio/CslStyles.h"
#include "reference/biblio/TBiblioDialogs.h"
#include "reference/biblio/TBiblioFields.h"
#include "reference/biblio/sources/TBiblioSourceList.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <set>
#include <utility>

namespace {

constexpr int32_t ProcessorMissingCaption = 495;
constexpr int32_t ProcessorMissingText = 496;
constexpr int32_t FormatBibliographyStep = 1170;
const QByteArray EmptyFontSpan = "{F\\\\F}";
const QByteArray CouldNotCreateBibliography = "{Fv+\\!!!Could not create bibliography!!!\\F}";
// Id of the made-up citation that only introduces items; PrepareCitations drops texts that come
// back under it.
const QString TransientCitationID = QStringLiteral("qrx-transient");

bool BiblioKeyIs(QByteArrayView field, const char* key)
{
    return field.size() >= 2 && QByteArrayView(key).compare(field.first(2), Qt::CaseInsensitive) == 0;
}

int32_t BiblioIntField(QByteArrayView value, int32_t fallback)
{
    bool ok = false;
    const int32_t n = ReadField(value).toInt(&ok);
    return ok ? n : fallback;
}

// The part's citations of one bibliography, released when it goes.
class THeldCitations {
public:
    // Holds nest on one part: PrepareCitations keeps one while CollectUsedItems takes and releases
    // another. Copying is forbidden so that each Release matches one Citations call.
    THeldCitations(TDCFile& part, int64_t ID) : FPart(part), FList(TBiblioFields::Current().Citations(part, ID)) {}
    ~THeldCitations() { TBiblioFields::Current().Release(FPart); }
    THeldCitations(const THeldCitations&) = delete;
    THeldCitations& operator=(const THeldCitations&) = delete;
    const std::vector<TBiblioCitation*>& List() const { return FList; }

private:
    TDCFile& FPart;
    std::vector<TBiblioCitation*> FList;
};

class TBiblioBusyHold {
public:
    TBiblioBusyHold() { BeginBusy(); }
    ~TBiblioBusyHold() { EndBusy(); }
    TBiblioBusyHold(const TBiblioBusyHold&) = delete;
    TBiblioBusyHold& operator=(const TBiblioBusyHold&) = delete;
};

std::vector<TDCFile*> BiblioParts(TDateiFormatOwner* D)
{
    std::vector<TDCFile*> parts;
    if (D == nullptr)
        return parts;
    for (int32_t i = 0; i < D->GetDCFileCount(); ++i)
        if (TDCFile* part = D->GetDCFile(i))
            parts.push_back(part);
    return parts;
}

// Follows the same rule as CitationOf: the CSL citationID first, the field's own id when that is
// empty. The two must agree, or PreparedCitation would look up an id under which nothing was
// stored.
QString BiblioCitationIdOf(const TBiblioCitation& C)
{
    const QString id = C.CSLCitation().value(QLatin1String("citationID")).toString();
    return id.isEmpty() ? C.CitationID() : id;
}

// The processor may also return other citations whose text changed, so the wanted one is picked by
// id; if that id is absent, the last entry serves.
QString BiblioCitationText(const QList<TCslCitationText>& list, const QString& citationID)
{
    for (const TCslCitationText& c : list)
        if (c.citationID == citationID)
            return c.text;
    return list.isEmpty() ? QString() : list.last().text;
}

}  // namespace

TBiblio::TBiblio(TDateiFormatOwner* ADatei) : FDatei(ADatei) {}

TBiblio::~TBiblio() = default;

std::unique_ptr<TBiblioBasic> TBiblio::Make(TDateiFormatOwner* ADatei, const TBiblioBasic* Active)
{
    auto biblio = std::make_unique<TBiblio>(ADatei);
    biblio->SetID(NewUniqueId());
    if (Active != nullptr) {
        biblio->AssignFrom(*Active);
    } else {
        biblio->SetSourceType(3);
        biblio->SetStyleName(QString());
    }
    return biblio;
}

// Text form ---------------------------------------------------------------

void TBiblio::FromStringParam(QByteArrayView s)
{
    if (s.isEmpty())
        return;
    // The two-letter keys are tested before the single letter U, and whatever is left goes to the
    // base class. "FN12" sets entry 0 of FParaVorl to 12.
    if (BiblioKeyIs(s, "FL")) {
        FLang = BiblioIntField(s.sliced(2), LangUndefined);
    } else if (BiblioKeyIs(s, "FN")) {
        SetParaVorlID(0, BiblioIntField(s.sliced(2), -1));
    } else if (BiblioKeyIs(s, "FI")) {
        SetParaVorlID(1, BiblioIntField(s.sliced(2), -1));
    } else if (BiblioKeyIs(s, "FX")) {
        FXMLAsText = BiblioIntField(s.sliced(2), 0) > 0;
    } else if (s[0] == 'U' || s[0] == 'u') {
        TBiblioItemData item;
        item.FromString(ReadFormatField(s.sliced(1)));
        FUsedItems.push_back(item);
    } else {
        TBibliography::FromStringParam(s);
    }
}

// While the document has no path, the given path comes back unchanged, here and in AbsolutePath.
QString TBiblio::RelativePath(const QString& path) const
{
    const QString document = FDatei != nullptr ? FDatei->DocumentPath() : QString();
    return document.isEmpty() || path.isEmpty() ? path : MakeRelativePath(document, path);
}

QString TBiblio::AbsolutePath(const QString& path) const
{
    const QString document = FDatei != nullptr ? FDatei->DocumentPath() : QString();
    return document.isEmpty() || path.isEmpty() ? path : ExpandRelativePath(document, path);
}

// Writes the fields that FromStringParam reads. GetParaVorlID turns 0 into -1, so an entry set to
// 0 is written as "|FN-1" or "|FI-1".
QByteArray TBiblio::ToString() const
{
    QByteArray text = TBibliography::ToString() + "|FL" + QByteArray::number(FLang) + "|FX" +
                      (FXMLAsText ? "1" : "0") + "|FN" + QByteArray::number(GetParaVorlID(0)) + "|FI" +
                      QByteArray::number(GetParaVorlID(1));
    for (const TBiblioItemData& item : FUsedItems)
        text += "|U" + EscapeFormatStr(item.ToString(), true);
    return text;
}

// Language, XML flag and the two FParaVorl entries come only from another TBiblio; this override
// does not touch FUsedItems. The processor goes because it was made with the old settings.
void TBiblio::AssignFrom(const TBibliography& b)
{
    TBibliography::AssignFrom(b);
    if (const auto* other = dynamic_cast<const TBiblio*>(&b)) {
        FLang = other->FLang;
        FXMLAsText = other->FXMLAsText;
        FParaVorl[0] = other->FParaVorl[0];
        FParaVorl[1] = other->FParaVorl[1];
    }
    ReleaseProcessor();
}

// Copies through the text form, so a new field must be handled in both ToString and
// FromStringParam or clones lose it.
std::unique_ptr<TBibliography> TBiblio::Clone() const
{
    auto clone = std::make_unique<TBiblio>(FDatei);
    clone->FromString(ToString());
    return clone;
}

QByteArray TBiblio::GetUsedItem(int32_t i) const
{
    return i >= 0 && i < GetUsedItemCount() ? FUsedItems[size_t(i)].ToString() : QByteArray();
}

// An item whose key is already present is ignored, not replaced. A new one drops the processor,
// which knows just the items given to it at creation.
void TBiblio::AddItem(const QByteArray& item)
{
    TBiblioItemData record;
    record.FromString(item);
    if (UsedIndex(record.Key) >= 0)
        return;
    FUsedItems.push_back(record);
    ReleaseProcessor();
}

// Kinds are 0 and 1. The result -1 stands for a bad kind as well as for an entry that is zero or
// negative.
int32_t TBiblio::GetParaVorlID(int32_t kind) const
{
    if (kind < 0 || kind > 1)
        return -1;
    return FParaVorl[kind] > 0 ? FParaVorl[kind] : -1;
}

void TBiblio::SetParaVorlID(int32_t kind, int32_t value)
{
    if (kind >= 0 && kind <= 1)
        FParaVorl[kind] = value < 0 ? -1 : value;
}

// Items -------------------------------------------------------------------

TBiblioSource& TBiblio::Src() const
{
    return BiblioSources().Get(FSourceType, FSourcePath);
}

int32_t TBiblio::UsedIndex(const QString& key) const
{
    for (size_t i = 0; i < FUsedItems.size(); ++i)
        if (FUsedItems[i].Key == key)
            return int32_t(i);
    return -1;
}

// The pointer leads into FUsedItems and must not be kept across UseItem, AddItem or
// CollectUsedItems, which may add or erase records.
const TBiblioItemData* TBiblio::GetItem(const QString& key) const
{
    const int32_t i = UsedIndex(key);
    return i >= 0 ? &FUsedItems[size_t(i)] : nullptr;
}

QString TBiblio::GetItemCaption(const QString& key) const
{
    if (const TBiblioItemData* item = GetItem(key))
        return item->Caption();
    QString caption;
    Src().GetItemCaption(key, caption);
    return caption;
}

// Marks an item as used, copying it from the source at first use. A key known to neither the
// document nor the source is passed over silently. Adding a record, or taking over a changed first
// note number, drops the processor, so callers must fetch GetProcessor() again afterwards.
void TBiblio::UseItem(const QString& key)
{
    TBiblioSource& source = Src();
    source.GetItemCount();  // loads the source on first demand
    const TBiblioItemData* fromSource = source.GetItemFromKey(key);
    const int32_t i = UsedIndex(key);
    if (i < 0) {
        if (fromSource == nullptr)
            return;
        FUsedItems.push_back(*fromSource);
        FUsedItems.back().FUsed = true;
        ReleaseProcessor();
        return;
    }
    TBiblioItemData& used = FUsedItems[size_t(i)];
    used.FUsed = true;
    if (fromSource != nullptr && fromSource->firstReferenceNoteNumber != used.firstReferenceNoteNumber) {
        used.firstReferenceNoteNumber = fromSource->firstReferenceNoteNumber;
        used.Release();
        ReleaseProcessor();
    }
}

// Clears the marks, sets them again from the citations and lists of all parts, then erases what
// stayed unmarked. An item already held is kept while a field names it, even when the source no
// longer has it.
void TBiblio::CollectUsedItems()
{
    for (TBiblioItemData& item : FUsedItems)
        item.FUsed = false;
    for (TDCFile* part : BiblioParts(FDatei)) {
        {
            const THeldCitations held(*part, FID);
            for (const TBiblioCitation* c : held.List())
                for (const QString& key : c->Keys())
                    UseItem(key);
        }
        for (const auto& list : TBiblioFields::Current().Lists(*part, FID))
            for (const QString& key : list->Keys())
                UseItem(key);
    }
    // Runs backwards so that an erase does not move the records still to be checked.
    for (size_t i = FUsedItems.size(); i-- > 0;)
        if (!FUsedItems[i].FUsed)
            FUsedItems.erase(FUsedItems.begin() + std::ptrdiff_t(i));
}

// AddKeys come first in their given order, then the other used keys, each once: AddKeys {B} with
// A, B and C in use gives B, A, B, C and, after the last loop, B, A, C. Keys without a record in
// FUsedItems are dropped.
QStringList TBiblio::GetUsedKeyList(QStringList AddKeys)
{
    for (qsizetype i = AddKeys.size(); i-- > 0;)
        if (UsedIndex(AddKeys[i]) < 0)
            AddKeys.removeAt(i);
    for (const QString& key : std::as_const(AddKeys))
        UseItem(key);
    QStringList keys = AddKeys;
    for (const TBiblioItemData& item : FUsedItems)
        if (item.FUsed)
            keys << item.Key;
    for (qsizetype i = keys.size() - 1; i >= 1; --i)
        if (keys.indexOf(keys[i]) < i)
            keys.removeAt(i);
    return keys;
}

// Replaces each copy by the source's current record. FUsed is saved across that because it
// describes the document, not the source. Items the source lacks keep their old data.
void TBiblio::RefreshItems()
{
    TBiblioSource& source = Src();
    source.GetItemCount();
    for (TBiblioItemData& item : FUsedItems)
        if (const TBiblioItemData* fresh = source.GetItemFromKey(item.Key)) {
            const bool used = item.FUsed;
            item = *fresh;
            item.FUsed = used;
        }
    ReleaseProcessor();
}

void TBiblio::Refresh()
{
    Src().Refresh();
}

// The processor -------------------------------------------------------------

bool TBiblio::ProcessorReady()
{
    try {
        TCslBackend::Current().CheckAvailable();
        return true;
    } catch (const ECslUnavailable&) {
        ResMessageBox(ProcessorMissingText, ProcessorMissingCaption, MsgBox::IconError | MsgBox::Ok);
        return false;
    }
}

// Makes the processor on first need from the items marked FUsed, so the marks must be set before.
// The reference is good until ReleaseProcessor, which UseItem may call.
CslProcessor& TBiblio::GetProcessor()
{
    if (FJCSL)
        return *FJCSL;
    QJsonArray items;
    for (const TBiblioItemData& item : FUsedItems)
        if (item.FUsed)
            items.append(item.CSLItemData());
    // A non-empty FStyle wins over FStyleName. An undefined language passes an empty locale, which
    // selects the style's default.
    const QString style = !FStyle.isEmpty() ? FStyle : FStyleName;
    const QString locale = FLang != LangUndefined ? QString::fromLatin1(TLanguageArray::GetISO639Locale(FLang)) : QString();
    FJCSL = CslProcessor::Create(items, style, locale);
    // The new processor has not been given a format yet; with the old value kept, SetOutputFormat
    // would skip the call.
    FOutputFormat.clear();
    return *FJCSL;
}

void TBiblio::ReleaseProcessor()
{
    FJCSL.reset();
    FOutputFormat.clear();
}

void TBiblio::SetOutputFormat(const QString& format)
{
    // Fetched before the comparison, since making a processor clears FOutputFormat.
    CslProcessor& processor = GetProcessor();
    if (format == FOutputFormat)
        return;
    processor.SetOutputFormat(format);
    FOutputFormat = format;
}

void TBiblio::GetSupportedStyles(QStringList& list)
{
    if (!ProcessorReady())
        return;
    list = CslProcessor::GetSupportedStyles();
}

// Formatting ----------------------------------------------------------------

QByteArray TBiblio::FormatBibliography(const QStringList& AddKeys, const QString& outputFormat)
{
    if (!ProcessorReady())
        return {};
    CollectUsedItems();
    QString text;
    // The key list first: an item it adds releases the processor.
    const QStringList keys = GetUsedKeyList(AddKeys);
    // The processor is made inside the try as well, so a rejected style gives the error markup
    // instead of an exception.
    try {
        SetOutputFormat(outputFormat);
        GetProcessor().Reset();
        GetProcessor().RegisterCitationItems(keys, false);
        text = GetProcessor().MakeBibliography();
    } catch (const ECslError&) {
        // A style the processor rejects fails here as well as in the list.
        ReleaseProcessor();
        return CouldNotCreateBibliography;
    }
    const QByteArray markup = OutputToMarkup(text);
    return markup.isEmpty() ? markup : EmptyFontSpan + markup;
}

// The field's citation with its id for the run, and only the items the
// processor holds: a key the source lacks would fail the whole citation.
QJsonObject TBiblio::CitationOf(const TBiblioCitation& C) const
{
    QJsonObject citation = C.CSLCitation();
    if (citation.value(QLatin1String("citationID")).toString().isEmpty())
        citation.insert(QLatin1String("citationID"), C.CitationID());
    QJsonArray known;
    for (const QJsonValue& item : citation.value(QLatin1String("citationItems")).toArray()) {
        const TBiblioItemData* used = GetItem(item.toObject().value(QLatin1String("id")).toString());
        if (used != nullptr && used->FUsed)
            known.append(item);
    }
    citation.insert(QLatin1String("citationItems"), known);
    return citation;
}

bool TBiblio::HasItems(const QJsonObject& citation)
{
    return !citation.value(QLatin1String("citationItems")).toArray().isEmpty();
}

// Cites each used item outside citedKeys so that the processor knows it: with A, B and C in use
// and B cited, the items are A and C. When all are cited the list is empty, which callers test
// with HasItems.
QJsonObject TBiblio::TransientCitation(const QStringList& citedKeys) const
{
    QJsonArray items;
    for (const TBiblioItemData& item : FUsedItems)
        if (item.FUsed && !citedKeys.contains(item.Key))
            items.append(QJsonObject{{"id", item.Key}});
    return {{"citationID", TransientCitationID},
            {"citationItems", items},
            {"properties", QJsonObject{{"noteIndex", 0}}}};
}

// During Update the text comes from the prepared part; outside it, a numeric style prepares the
// part for this one call. Otherwise, or when preparing gave no text, the needed earlier citations
// are replayed. Throws when the processor is missing or none of the citation's items is in use.
QByteArray TBiblio::Citation(const TBiblioCitation& C, const QString& outputFormat)
{
    if (!ProcessorReady())
        throw ECslUnavailable("no CSL processor");
    if (FUpdating) {
        if (const QByteArray* prepared = PreparedCitation(C, outputFormat))
            return *prepared;
    } else if (NumericStyle() && C.Part() != nullptr) {
        // A number belongs to the item's first citation: the replay, which
        // cites every other item first, cannot give it.
        const auto forget = qScopeGuard([this] { ForgetPreparedCitations(); });
        // The text is copied into the return value before the guard clears the map that holds it.
        if (const QByteArray* prepared = PreparedCitation(C, outputFormat))
            return *prepared;
    }
    TDCFile* part = C.Part();
    std::unique_ptr<THeldCitations> held;
    if (part != nullptr)
        held = std::make_unique<THeldCitations>(*part, FID);
    const std::vector<TBiblioCitation*> list = held ? held->List() : std::vector<TBiblioCitation*>();
    CollectUsedItems();
    // A citation not found in its part keeps own at the list's end and so counts as coming after
    // the others. Matching is by position, so C need not be the listed object itself.
    int32_t own = int32_t(list.size());
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k]->Position() == C.Position()) {
            own = int32_t(k);
            break;
        }
    // The replay starts at the earliest of the latest earlier mentions of
    // the citation's keys, so that "ibid." and short forms come out right.
    const QStringList keys = C.Keys();
    std::set<QString> found;
    // Example: earlier citations of A, B, A, C and now one of A and B. Going back, index 2 gives A
    // and index 1 gives B; the search stops and the replay covers indexes 1 to 3.
    int32_t start = own;
    for (int32_t k = own - 1; k >= 0 && found.size() < size_t(keys.size()); --k)
        for (const QString& key : keys)
            if (!found.count(key) && list[size_t(k)]->Keys().contains(key)) {
                found.insert(key);
                start = k;
            }
    CslProcessor& processor = GetProcessor();
    processor.Reset();
    SetOutputFormat(outputFormat);
    const QJsonObject transient = TransientCitation(keys);
    if (HasItems(transient))
        GetProcessor().MakeCitation(transient);
    for (int32_t k = start; k < own; ++k) {
        for (const QString& key : list[size_t(k)]->Keys())
            UseItem(key);
        if (const QJsonObject earlier = CitationOf(*list[size_t(k)]); HasItems(earlier))
            GetProcessor().MakeCitation(earlier);
    }
    const QJsonObject citation = CitationOf(C);
    if (!HasItems(citation))
        throw ECslError("the citation names no item of the source");
    const QString text =
        BiblioCitationText(GetProcessor().MakeCitation(citation), citation.value(QLatin1String("citationID")).toString());
    return EmptyFontSpan + OutputToMarkup(text);
}

// Null means that the citation has no part or that preparing gave no text for it; the caller then
// replays. The pointer is good until ForgetPreparedCitations, which a different output format
// triggers here.
const QByteArray* TBiblio::PreparedCitation(const TBiblioCitation& C, const QString& outputFormat)
{
    TDCFile* part = C.Part();
    if (part == nullptr)
        return nullptr;
    if (outputFormat != FPreparedFormat) {
        ForgetPreparedCitations();
        FPreparedFormat = outputFormat;
    }
    if (!FPreparedParts.count(part))
        PrepareCitations(*part, outputFormat);
    const auto found = FPreparedTexts.find({part, BiblioCitationIdOf(C)});
    return found != FPreparedTexts.end() ? &found->second : nullptr;
}

void TBiblio::ForgetPreparedCitations()
{
    FPreparedFormat.clear();
    FPreparedParts.clear();
    FPreparedTexts.clear();
}

// The answer is kept together with its style, so a changed style is examined again. A style that
// cannot be loaded counts as not numeric; its error is left to the formatting calls.
bool TBiblio::NumericStyle()
{
    const QString style = !FStyle.isEmpty() ? FStyle : FStyleName;
    if (!FNumericStyle || FNumericStyle->first != style) {
        bool numeric = false;
        try {
            numeric = CslStyles::StyleXml(style).contains(QLatin1String("citation-format=\"numeric\""));
        } catch (const ECslError&) {
        }
        FNumericStyle = std::pair{style, numeric};
    }
    return FNumericStyle->second;
}

// Each citation is formatted after every earlier one, which gives the
// replay's positions (first, subsequent, ibid, near note); a citation's
// text is the last the processor gave it, after the later citations have
// made their items known, as the replay's transient citation of the other
// used items does. Used items this part does not cite come first in a
// transient citation of their own. Anything unusual leaves the part to the
// replay: a duplicate id, a failing citation, a processor made anew.
void TBiblio::PrepareCitations(TDCFile& part, const QString& outputFormat)
{
    // Entered before anything can fail, so a part that could not be prepared is not tried again
    // for each of its citations.
    FPreparedParts.insert(&part);
    const THeldCitations held(part, FID);
    CollectUsedItems();
    std::vector<QJsonObject> citations;
    QStringList cited;
    std::set<QString> ids;
    for (const TBiblioCitation* c : held.List()) {
        QJsonObject citation = CitationOf(*c);
        if (!HasItems(citation))
            continue;
        // Texts are stored by id, so two citations sharing one could not be told apart.
        if (!ids.insert(citation.value(QLatin1String("citationID")).toString()).second)
            return;
        for (const QJsonValue& item : citation.value(QLatin1String("citationItems")).toArray())
            cited << item.toObject().value(QLatin1String("id")).toString();
        citations.push_back(std::move(citation));
    }
    std::map<QString, QString> texts;
    try {
        CslProcessor& processor = GetProcessor();
        processor.Reset();
        SetOutputFormat(outputFormat);
        if (const QJsonObject transient = TransientCitation(cited); HasItems(transient))
            processor.MakeCitation(transient);
        for (const QJsonObject& citation : citations) {
            // A processor made anew would lack the citations fed so far, and the reference would
            // no longer be valid.
            if (FJCSL.get() != &processor)
                return;
            // A later citation may change an earlier text, so the newest text for an id overwrites
            // the one before.
            for (const TCslCitationText& changed : processor.MakeCitation(citation))
                if (ids.count(changed.citationID))
                    texts[changed.citationID] = changed.text;
        }
    } catch (const ECslError&) {
        return;
    }
    // Reached only when the whole run succeeded, so a failure leaves no partial results behind.
    for (const auto& [id, text] : texts)
        FPreparedTexts.emplace(std::pair{&part, id}, EmptyFontSpan + OutputToMarkup(text));
}

// Formats one citation among neighbours given by the caller, without replaying them. The others
// are passed as id and note number, counted from 1: for index 1 of three citations, before holds
// the first with note 1 and after the third with note 3.
QByteArray TBiblio::CitationEx(const std::vector<TBiblioCitation*>& citations, int32_t index,
                               const QString& outputFormat)
{
    if (index < 0 || index >= int32_t(citations.size()))
        return {};
    if (!ProcessorReady())
        throw ECslUnavailable("no CSL processor");
    const TBiblioBusyHold busy;
    GetProcessor().Reset();
    QList<TCslCitationPlace> before, after;
    for (int32_t k = 0; k < int32_t(citations.size()); ++k) {
        if (k == index)
            continue;
        (k < index ? before : after) << TCslCitationPlace{CitationOf(*citations[size_t(k)])
                                                              .value(QLatin1String("citationID"))
                                                              .toString(),
                                                          k + 1};
    }
    QStringList keys;
    for (const TBiblioItemData& item : FUsedItems)
        keys << item.Key;
    for (const QString& key : keys)
        UseItem(key);
    SetOutputFormat(outputFormat);
    const QJsonObject citation = CitationOf(*citations[size_t(index)]);
    if (!HasItems(citation))
        throw ECslError("the citation names no item of the source");
    const QString text = BiblioCitationText(GetProcessor().MakeCitation(citation, before, after),
                                      citation.value(QLatin1String("citationID")).toString());
    return EmptyFontSpan + OutputToMarkup(text);
}

// Text without "<" and "&" needs no HTML reading and is only escaped; anything else is wrapped as
// a page and goes through the HTML import. Break marks are inserted in both cases.
QByteArray TBiblio::OutputToMarkup(const QString& text) const
{
    QByteArray markup;
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&')))
        // Plain output still may hold braces or carets; escaped, they cannot open markup.
        markup = EscapeMarkupA(text.toUtf8(), false);
    else
        BiblioHTMLToText(*this, QStringLiteral("<html><head /><body>") + text + QStringLiteral("</body></html>"),
                         markup);
    return BiblioBreakMarks::Insert(markup);
}

// The document --------------------------------------------------------------

bool TBiblio::Dialog()
{
    const bool accepted = TBiblioDialogs::Current().Settings(*this);
    ReleaseProcessor();
    return accepted;
}

// The undo step needs the format before and after the dialog, so Prepare1 runs ahead of it and
// Prepare2 behind. On cancel the step is discarded and no field is updated. It is handed over
// after Update, and only when the document has undos.
bool TBiblio::Edit()
{
    auto* D = dynamic_cast<TDatei*>(FDatei);
    TDateiFormat* format = D != nullptr ? D->Format.get() : nullptr;
    auto undo = std::make_unique<TUndoDocumentFormat>();
    if (format != nullptr)
        undo->Prepare1(*format, -1, -1);
    if (!TBiblioDialogs::Current().Settings(*this))
        return false;
    if (format != nullptr)
        undo->Prepare2(*format, true);
    ReleaseProcessor();
    Update();
    if (D != nullptr && D->HasUndos())
        D->AddUndo(std::move(undo), FormatBibliographyStep);
    return true;
}

// Updates the citations of all parts first and the lists after them. FUpdating makes Citation look
// for prepared texts, so a part is normally run through the processor once instead of being
// replayed for each field.
void TBiblio::Update()
{
    if (!ProcessorReady())
        return;
    auto* D = dynamic_cast<TDatei*>(FDatei);
    const TBiblioBusyHold busy;
    if (D != nullptr)
        D->IncWindowUpdates(1);
    FUpdating = true;
    // Prepared texts must not outlive this run, since later edits would make them stale; the guard
    // drops them on exceptions too.
    const auto prepared = qScopeGuard([this] {
        FUpdating = false;
        ForgetPreparedCitations();
    });
    {
        std::vector<std::unique_ptr<THeldCitations>> held;
        for (TDCFile* part : BiblioParts(FDatei))
            held.push_back(std::make_unique<THeldCitations>(*part, FID));
        // Goes from last to first, so a text that changes its length does not shift the fields
        // still waiting in that part.
        for (const auto& part : held)
            for (auto it = part->List().rbegin(); it != part->List().rend(); ++it) {
                try {
                    (*it)->Update();
                } catch (const std::exception&) {
                    // A field that fails keeps its text; the others go on.
                }
            }
        for (TDCFile* part : BiblioParts(FDatei))
            for (const auto& list : TBiblioFields::Current().Lists(*part, FID)) {
                try {
                    list->Update();
                } catch (const std::exception&) {
                }
            }
    }
    if (D != nullptr) {
        D->IncWindowUpdates(-1);
        D->Update();
    }
}

bool TBiblio::ListExists() const
{
    for (TDCFile* part : BiblioParts(FDatei))
        if (!TBiblioFields::Current().Lists(*part, -1).empty())
            return true;
    return false;
}

// With a bibliography list in the document, Exported stays unset. Without one, each used item gets
// a flag, by which IsExported tells the first request for it from later ones.
void TBiblio::PrepareXMLExport()
{
    Exported.reset();
    if (!ListExists())
        Exported = std::vector<bool>(FUsedItems.size(), false);
}

// Asks and marks in one call: without a list, the first call for a used key gives false and later
// ones true. Flags go by index in FUsedItems, so records must not be added, erased or reordered
// between PrepareXMLExport and the last call. A key without a flag gives false each time.
bool TBiblio::IsExported(const QString& key)
{
    if (!Exported)
        return true;
    const int32_t i = UsedIndex(key);
    if (i < 0 || size_t(i) >= Exported->size())
        return false;
    const bool was = (*Exported)[size_t(i)];
    (*Exported)[size_t(i)] = true;
    return was;
}
