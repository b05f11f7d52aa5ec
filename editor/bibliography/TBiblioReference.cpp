/*
 * Holds an ordered list of cited items and turns it into text in one of two ways: through the
 * bibliography's processor, or as a quick citation put together from the records. The parameters
 * carry the whole state, so after the dialog they are written before any content is refreshed. An
 * edit then refreshes this citation and the next one for each key it had or has, since these may
 * depend on it. For the processor the items are described as JSON, together with the footnote
 * number; the XML export works from the records directly.
 */
#include "editor/bibliography/TBiblioReference.h"

#include "core/TPreferences.h"
#include "core/format/FormatFields.h"
#include "core/markup/MarkupConversion.h"
#include "dialogs/bibliography/TBiblioRefDlg.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/references/TFieldServices.h"
#include "editor/bibliography/BiblioFieldKinds.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"
#include "reference/biblio/BiblioItemTEI.h"
#include "reference/biblio/TBiblio.h"
#include "reference/biblio/sources/TBiblioSource.h"
#include "resources/StringTable.h"

#include <QJsonArray>
#include <algorithm>
#include <utility>

namespace {

constexpr int32_t CitationUndoFormat = 1138;
constexpr int32_t CitationDeleteCaption = 457;
constexpr int32_t CitationDeleteText = 458;
constexpr int32_t CitationMakeTextQuestion = 5311;
const QByteArray EmptyCitationText = QByteArrayLiteral("!!!Empty Bibliographical Reference!!!");

QByteArray CitationMarkup(const QString& text)
{
    return StrToMarkup(text.trimmed(), false);
}

}  // namespace

TBiblioReference::TBiblioReference(TDCFile* AF, int32_t AA) : TBiblioListThing(AF, AA)
{
    Init();
}

const TFieldKind& TBiblioReference::Kind() const
{
    return BiblioFieldKinds::Kind(TypeID);
}

void TBiblioReference::Assign(const TTextObject& AT)
{
    TTextField::Assign(AT);
    const auto* other = dynamic_cast<const TBiblioReference*>(&AT);
    // Assigning a field to itself must stop here, because clearing FItems below would destroy the
    // very items to be copied.
    if (other == nullptr || other == this)
        return;
    citationID = other->citationID;
    Properties = other->Properties;
    FItems.clear();
    for (const auto& item : other->FItems) {
        auto copy = std::make_unique<TBiblioReferenceItem>();
        copy->AssignFrom(*item);
        // Each item points back to the field that owns it, so the copy must name this field and
        // not the source.
        copy->Ref = this;
        FItems.push_back(std::move(copy));
    }
}

// Items ---------------------------------------------------------------------

QString TBiblioReference::GetItemKey(int32_t index) const
{
    const TBiblioReferenceItem* item = Item(index);
    return item != nullptr ? item->Key : QString();
}

const void* TBiblioReference::GetItemAsObject(int32_t index) const
{
    return Item(index);
}

TBiblioReferenceItem* TBiblioReference::Item(int32_t index) const
{
    return index >= 0 && index < GetCount() ? FItems[size_t(index)].get() : nullptr;
}

// Repeated keys are accepted, unlike in the bibliography list: the same item may be cited twice
// with different locators.
void TBiblioReference::AddItem(const QString& key)
{
    auto item = std::make_unique<TBiblioReferenceItem>();
    item->Ref = this;
    item->Key = key;
    FItems.push_back(std::move(item));
}

void TBiblioReference::DeleteItem(int32_t index)
{
    if (index >= 0 && index < GetCount())
        FItems.erase(FItems.begin() + index);
}

bool TBiblioReference::ItemUp(int32_t index)
{
    if (GetCount() < 2 || index < 1 || index >= GetCount())
        return false;
    std::swap(FItems[size_t(index)], FItems[size_t(index - 1)]);
    return true;
}

bool TBiblioReference::ItemDown(int32_t index)
{
    // The last item has no successor to swap with; with three items the highest index that can
    // move down is 1.
    if (GetCount() < 2 || index < 0 || index >= GetCount() - 1)
        return false;
    std::swap(FItems[size_t(index)], FItems[size_t(index + 1)]);
    return true;
}

bool TBiblioReference::HasItem(const QString& key) const
{
    return GetItemIndex(key) >= 0;
}

// Parameters ----------------------------------------------------------------

void TBiblioReference::SetParam(const QByteArray& P)
{
    // The code below reads the first byte and slices it off, so an empty parameter has to leave
    // before that.
    if (P.isEmpty()) {
        TBiblioListThing::SetParam(P);
        return;
    }
    const QByteArrayView value = QByteArrayView(P).sliced(1);
    switch (P[0]) {
    case 'C':
    case 'c': citationID = ReadStrField(value); return;
    case 'P':
    case 'p':
        // The properties are a parameter list inside a parameter. "|U1" splits into an empty
        // piece, which is passed over, and "U1", whose 1 turns unsorted on; "U0" turns it off, and
        // other letters are ignored.
        for (const QByteArray& field : ReadFormatField(value).split('|'))
            if (field.startsWith('U') || field.startsWith('u'))
                Properties.unsorted = ReadField(QByteArrayView(field).sliced(1)).toInt() > 0;
        return;
    case 'R':
    case 'r':
        // Added with an empty key first, so that the item already has its owner set when
        // FromString fills in the rest.
        AddItem(QString());
        FItems.back()->FromString(ReadFormatField(value));
        return;
    default: TBiblioListThing::SetParam(P);
    }
}

QByteArray TBiblioReference::GetParam() const
{
    // The properties and items contain bars of their own, so they are escaped as a whole to keep
    // them from ending the outer parameter. SetParam undoes this with ReadFormatField before it
    // looks inside.
    QByteArray p = TBiblioListThing::GetParam() + "|C" + StrField(citationID) + "|P" +
                   EscapeFormatStr("|U" + QByteArray(Properties.unsorted ? "1" : "0"), true);
    for (const auto& item : FItems)
        p += "|R" + EscapeFormatStr(item->ToString(), true);
    return p;
}

// Content -------------------------------------------------------------------

void TBiblioReference::GetUpdate(bool, QByteArray& S)
{
    S.clear();
    // An unbound field yields an empty S, whereas a bound one whose processor fails or returns
    // nothing gets the placeholder text.
    if (Biblio == nullptr)
        return;
    try {
        // An exception from the processor ends here, so that a failed citation does not break off
        // the update of the text around it.
        S = Biblio->Citation(*this, QStringLiteral("html"));
    } catch (const std::exception&) {
        S.clear();
    }
    if (S.isEmpty())
        S = EmptyCitationText;
}

void TBiblioReference::GetQuickUpdate(bool Force, QByteArray& S)
{
    if (!Preferences().BiblioQuickReferences) {
        GetUpdate(Force, S);
        return;
    }
    S = QuickCitation();
}

// Only what is at hand: the used items and the items a source has loaded
// already; a quick citation never loads a source nor starts the processor.
QByteArray TBiblioReference::QuickCitation() const
{
    QByteArray S;
    for (const auto& item : FItems) {
        // The bibliography's used items are asked first and the source second; without a
        // bibliography no record is found and the result is the placeholder.
        const TBiblioItemData* record = Biblio != nullptr ? Biblio->GetItem(item->Key) : nullptr;
        if (record == nullptr && Biblio != nullptr)
            record = Biblio->Src().GetItemFromKey(item->Key);
        if (record == nullptr)
            continue;
        // Tested on the text so far and not on the item index, so that skipped items leave no
        // stray separator at the start.
        if (!S.isEmpty())
            S += "; ";
        if (!item->Prefix.isEmpty())
            S += CitationMarkup(item->Prefix) + ' ';
        // With prefix "see", name "Meyer", date "1999" and locator "12" the item reads "see Meyer
        // 1999:12". Suppressing the author leaves "see 1999:12"; author only leaves "see Meyer",
        // without date and locator.
        if (!item->suppressAuthor) {
            S += CitationMarkup(record->QuoteName());
            if (!item->authorOnly)
                S += ' ';
        }
        if (!item->authorOnly) {
            S += CitationMarkup(record->QuoteDate());
            if (!item->Loc.isEmpty())
                S += ':' + CitationMarkup(item->Loc);
        }
        if (!item->Suffix.isEmpty())
            S += ' ' + CitationMarkup(item->Suffix);
    }
    return S.isEmpty() ? EmptyCitationText : S;
}

int32_t TBiblioReference::GetFootnoteNumber() const
{
    // Asked of the part once and then kept. A negative answer is not kept as final: the next call
    // asks again, and meanwhile the caller gets 0.
    if (FFootnoteNumber < 0 && F != nullptr)
        FFootnoteNumber = F->Pos2FootnoteNumber(A);
    return std::max(FFootnoteNumber, 0);
}

int64_t TBiblioReference::BiblioID() const
{
    return Biblio != nullptr ? Biblio->ID() : -1;
}

// Fields in the text carry no id of their own: their place in the part
// tells them apart for one run of the processor.
QString TBiblioReference::CitationID() const
{
    // A field at position 120 without an id of its own becomes "qrx-120", which changes when text
    // before it is inserted or removed, so it must not be stored.
    return !citationID.isEmpty() ? citationID : QStringLiteral("qrx-%1").arg(A);
}

QJsonObject TBiblioReference::CSLCitation() const
{
    const int32_t note = GetFootnoteNumber();
    QJsonArray items;
    for (const auto& item : FItems) {
        // The id and label are present for each item, while the other entries are added only when
        // they hold something. The label is therefore sent even without a locator.
        QJsonObject o{{"id", item->Key}, {"label", TBiblioReferenceItem::CSLLabel(item->LocType)}};
        if (!item->Loc.isEmpty())
            o.insert(QLatin1String("locator"), item->Loc);
        if (!item->Prefix.isEmpty())
            o.insert(QLatin1String("prefix"), item->Prefix);
        if (!item->Suffix.isEmpty())
            o.insert(QLatin1String("suffix"), item->Suffix);
        if (item->suppressAuthor)
            o.insert(QLatin1String("suppress-author"), true);
        if (item->authorOnly)
            o.insert(QLatin1String("author-only"), true);
        o.insert(QLatin1String("note-number"), note);
        items.append(o);
    }
    // The note index comes from the position in the text, not from Properties.noteIndex.
    return {{"citationID", citationID},
            {"citationItems", items},
            {"properties", QJsonObject{{"noteIndex", note}, {"unsorted", Properties.unsorted}}}};
}

// Editing -------------------------------------------------------------------

bool TBiblioReference::Dialog(QString* Content)
{
    if (!CheckBiblio())
        return false;
    return TBiblioRefDlg::Execute(*this, *Biblio);
}

bool TBiblioReference::Edit()
{
    // The keys from before the dialog count too, because a later citation of an item removed here
    // may now be the first of its kind. With a, b before and b, c after, the followers of a, b and
    // c are refreshed.
    QStringList keys;
    for (const QString& key : ItemKeys())
        if (!keys.contains(key))
            keys << key;
    if (!Dialog(nullptr))
        return false;
    // Comes before the updates, so that the text holds the new parameters when the content is
    // made; the single undo step after them covers the whole edit.
    WriteParam();
    for (const QString& key : ItemKeys())
        if (!keys.contains(key))
            keys << key;
    UpdateFollowing(keys);
    if (TDateiBasic* D = GetDatei())
        D->SetUndo(CitationUndoFormat, false);
    return true;
}

// A later citation of the same key may read differently now ("ibid.", a
// short form): the first one of each key follows. Updated from the last
// taken to the first, so that the earlier positions stay where they are.
void TBiblioReference::UpdateFollowing(QStringList keys)
{
    // Leaves before the list is requested, so there is nothing to release on this path.
    if (F == nullptr || Biblio == nullptr)
        return;
    TDCFile& part = *F;
    std::vector<TBiblioCitation*> taken;
    {
        const auto& list = part.GetBiblioReferences(Biblio->ID());
        for (const auto& entry : list) {
            auto* c = dynamic_cast<TBiblioCitation*>(entry.get());
            // Citations before this one are passed over. The walk counts on the part listing them
            // in the order of the text.
            if (c == nullptr || c->Position() < A)
                continue;
            // The first one at or after this position is normally this citation. It is taken
            // without using up its keys, so that the next citation of each key is still looked
            // for.
            if (taken.empty()) {
                taken.push_back(c);
                continue;
            }
            if (keys.isEmpty())
                break;
            bool cites = false;
            // A key is struck off by the first later citation that has it. With the keys a, b and
            // later citations of a, a, b, the first and the third are taken, and then the walk
            // ends as no key is left.
            for (const QString& key : c->Keys())
                if (keys.removeAll(key) > 0)
                    cites = true;
            if (cites)
                taken.push_back(c);
        }
        for (auto it = taken.rbegin(); it != taken.rend(); ++it)
            (*it)->Update();
    }
    // The taken pointers refer to entries of the part's list, so it is released only after the
    // last update.
    part.ReleaseBiblioReferences();
}

bool TBiblioReference::DblClick()
{
    // The click counts as handled even if the dialog was cancelled.
    Edit();
    return true;
}

int32_t TBiblioReference::Perform(int32_t Msg)
{
    namespace mc = ObjectMenuCommands;
    switch (Msg) {
    case mc::EditReference: Edit(); return 1;
    case mc::DeleteField: ConfirmDelete(Msg, LoadStr(CitationDeleteText), LoadStr(CitationDeleteCaption)); return 1;
    default: return PerformCommon(Msg, CitationMakeTextQuestion);
    }
}

bool TBiblioReference::Popup(TDChild&, QPoint MousePos)
{
    namespace mc = ObjectMenuCommands;
    std::vector<int32_t> items{mc::EditReference, mc::FormatBiblio, mc::UpdateBiblio, mc::MakeEditable,
                               mc::DeleteField};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// TEI -----------------------------------------------------------------------

QByteArray TBiblioReference::XMLTag() const
{
    // The same condition makes ToXML return true without writing anything, so the two have to
    // change together.
    return Biblio == nullptr || Biblio->XMLAsText() ? QByteArray() : QByteArrayLiteral("bibl");
}

// A list in the document holds the full entries, so every item is a
// reference to it; without one the first citation of an item carries it.
bool TBiblioReference::ToXML(TXMLFile& Export)
{
    if (Biblio == nullptr || Biblio->XMLAsText())
        return true;
    // Items without a record are sorted out beforehand, so that the loop below knows which item is
    // really the last and needs no null test when it looks the record up again.
    std::vector<const TBiblioReferenceItem*> held;
    for (const auto& item : FItems)
        if (Biblio->GetItem(item->Key) != nullptr)
            held.push_back(item.get());
    QByteArray out;
    for (size_t i = 0; i < held.size(); ++i) {
        const TBiblioReferenceItem& item = *held[i];
        const TBiblioItemData& record = *Biblio->GetItem(item.Key);
        // An entry already exported is only referred to, with the locator as text after it;
        // otherwise the full entry is written, and that one carries no locator.
        if (Biblio->IsExported(item.Key)) {
            out += BiblioItemTEI::Reference(record, Biblio->ID());
            if (!item.Loc.isEmpty())
                out += BiblioItemTEI::Text(": " + TBiblioReferenceItem::CSLLabel(item.LocType) + ' ' + item.Loc);
        } else {
            out += BiblioItemTEI::BiblStruct(record, Biblio->ID());
        }
        // Three items give two "; " between them and a single space after the last.
        out += i + 1 < held.size() ? QByteArrayLiteral("; ") : QByteArrayLiteral(" ");
    }
    BiblioItemTEI::Write(Export, out);
    return false;
}
