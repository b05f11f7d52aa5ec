/*
 * Keeps the list's own keys beside the bibliography they belong to and produces the bibliography
 * text from both. Parameters read from the text fill the keys, the same keys are written back in
 * order, and an update hands them to the bibliography, whose HTML is then converted for the text.
 * After the settings dialog the parameters are written first, then the content is refreshed, and
 * the undo step comes last. The XML export does not use the formatted text but builds its entries
 * from the records.
 */
#include "editor/bibliography/TBiblioList.h"

#include "convert/htmlimport/TDMHTMLBiblio.h"
#include "core/format/FormatFields.h"
#include "core/files/TXMLFile.h"
#include "dialogs/bibliography/TBiblioListDlg.h"
#include "document/text/part/TDateiBasic.h"
#include "editor/bibliography/BiblioFieldKinds.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"
#include "reference/biblio/BiblioItemTEI.h"
#include "reference/biblio/CslProcessor.h"
#include "reference/biblio/TBiblio.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace {

constexpr int32_t ListUndoFormatBibliography = 1170;
constexpr int32_t ListDeleteCaption = 455;
constexpr int32_t ListDeleteText = 456;
constexpr int32_t ListMakeTextQuestion = 5312;
constexpr uint8_t ListXMLLevel = 5;
const QByteArray EmptyBibliographyText = QByteArrayLiteral("!!!Empty Bibliography!!!");

// The backend reports an unusable processor by throwing, which becomes a plain false here;
// exceptions of other types pass through.
bool ListProcessorRuns()
{
    try {
        TCslBackend::Current().CheckAvailable();
        return true;
    } catch (const ECslError&) {
        return false;
    }
}

}  // namespace

TBiblioList::TBiblioList(TDCFile* AF, int32_t AA) : TBiblioListThing(AF, AA)
{
    Init();
}

const TFieldKind& TBiblioList::Kind() const
{
    return BiblioFieldKinds::Kind(TypeID);
}

void TBiblioList::Assign(const TTextObject& AT)
{
    TTextField::Assign(AT);
    if (const auto* other = dynamic_cast<const TBiblioList*>(&AT)) {
        // Both fields then point to the same bibliography, which neither owns, while each has its
        // own key list.
        Biblio = other->Biblio;
        FItems = other->FItems;
    }
}

QString TBiblioList::GetItemKey(int32_t index) const
{
    return index >= 0 && index < GetCount() ? FItems[index] : QString();
}

const void* TBiblioList::GetItemAsObject(int32_t index) const
{
    // The address of the string inside FItems is the identity. Adding or removing keys can move
    // the strings, so it has to be fetched again after a change.
    return index >= 0 && index < GetCount() ? &FItems[index] : nullptr;
}

void TBiblioList::AddItem(const QString& key)
{
    if (!FItems.contains(key))
        FItems << key;
}

void TBiblioList::DeleteItem(int32_t index)
{
    if (index >= 0 && index < GetCount())
        FItems.removeAt(index);
}

void TBiblioList::SetParam(const QByteArray& P)
{
    if (P.startsWith('R') || P.startsWith('r')) {
        // Keys stand as the text holds them, repeated ones included.
        FItems << ReadStrField(QByteArrayView(P).sliced(1));
        return;
    }
    TBiblioListThing::SetParam(P);
}

QByteArray TBiblioList::GetParam() const
{
    QByteArray p = TBiblioListThing::GetParam();
    for (const QString& key : FItems)
        p += "|R" + StrField(key);
    return p;
}

void TBiblioList::GetUpdate(bool, QByteArray& S)
{
    S.clear();
    // S stays empty here, unlike the case of a bibliography that formats to nothing, which gets
    // the placeholder below.
    if (Biblio == nullptr || !ListProcessorRuns())
        return;
    S = Biblio->FormatBibliography(FItems, QStringLiteral("html"));
    if (S.isEmpty())
        S = EmptyBibliographyText;
    else if (S.contains("<html>")) {
        // Converted into a second buffer, as S is still the input; a result without an html tag is
        // kept as it came.
        QByteArray again;
        BiblioHTMLToText(*Biblio, QString::fromUtf8(S), again);
        S = again;
    }
}

bool TBiblioList::Dialog(QString*)
{
    if (!CheckBiblio())
        return false;
    return TBiblioListDlg::Execute(*this, *Biblio);
}

bool TBiblioList::DblClick()
{
    TTextField::Edit();
    return true;
}

int32_t TBiblioList::Perform(int32_t Msg)
{
    namespace mc = ObjectMenuCommands;
    switch (Msg) {
    case mc::BiblioSettings:
        // A cancelled dialog changes nothing and sets no undo step, yet the command still counts
        // as handled.
        if (Dialog(nullptr)) {
            WriteParam();
            Update(nullptr, false);
            if (TDateiBasic* D = GetDatei())
                D->SetUndo(ListUndoFormatBibliography, false);
        }
        return 1;
    case mc::DeleteField: ConfirmDelete(Msg, LoadStr(ListDeleteText), LoadStr(ListDeleteCaption)); return 1;
    default: return PerformCommon(Msg, ListMakeTextQuestion);
    }
}

bool TBiblioList::Popup(TDChild&, QPoint MousePos)
{
    namespace mc = ObjectMenuCommands;
    std::vector<int32_t> items{mc::UpdateBiblio, mc::BiblioSettings, mc::FormatBiblio, mc::MakeEditable,
                               mc::DeleteField};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

int64_t TBiblioList::BiblioID() const
{
    return Biblio != nullptr ? Biblio->ID() : -1;
}

// Every item the document cites and every key of the list, ordered by
// their quotes as a string list sorts: without regard to case.
bool TBiblioList::ToXML(TXMLFile& Export)
{
    // True means that at most the opening tag was written; the path below writes the entries
    // itself and returns false.
    if (Biblio == nullptr || Biblio->XMLAsText()) {
        Export.ATag(XMLTag(), XmlTag::Opening, ListXMLLevel);
        return true;
    }
    Biblio->CollectUsedItems();
    std::vector<const TBiblioItemData*> records;
    // Keys without a record are dropped, so the sort below never meets a null pointer.
    for (const QString& key : Biblio->GetUsedKeyList(FItems))
        if (const TBiblioItemData* record = Biblio->GetItem(key))
            records.push_back(record);
    // Quotes that differ only in case compare equal and keep the order of the key list: "adams",
    // "Baker", "BAKER" stays as it is.
    std::stable_sort(records.begin(), records.end(), [](const TBiblioItemData* a, const TBiblioItemData* b) {
        return a->Quote().compare(b->Quote(), Qt::CaseInsensitive) < 0;
    });
    QByteArray out;
    for (const TBiblioItemData* record : records)
        out += BiblioItemTEI::BiblStruct(*record, Biblio->ID());
    BiblioItemTEI::Write(Export, out);
    return false;
}
