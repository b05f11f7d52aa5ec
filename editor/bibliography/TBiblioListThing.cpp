/*
 * Binds a field to one of the document's bibliographies and keeps that binding right through
 * reading, pasting and re-attaching. The pointer is used for the work and the id for the text: the
 * "B" parameter sets both, and it is written back from the pointer, so an unbound field writes
 * none. The item methods rest on the virtual accessors of the derived classes, which own the
 * actual items. Commands that need a bibliography go through CheckBiblio first, which may ask the
 * user and re-attach the field.
 */
#include "editor/bibliography/TBiblioListThing.h"

#include "core/tables/UniqueIds.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "reference/biblio/TBiblio.h"
#include "reference/biblio/sources/TBiblioSource.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t ListThingDeletedCaption = 462;
constexpr int32_t ListThingAttachQuestion = 463;
constexpr int32_t ListThingMissingItems = 466;
constexpr int32_t ListThingChangeToTextCaption = 392;
constexpr int32_t ListThingUndoChangeToText = 1142;

TDateiFormat* ListThingFormatOf(TDCFile* F)
{
    return F != nullptr ? dynamic_cast<TDateiFormat*>(F->DateiFormat()) : nullptr;
}

// Without a bibliography the active one would be made by asking the user:
// a field read from the text never asks.
TBiblio* ListThingActiveBiblio(TDateiFormat* format)
{
    if (format == nullptr || format->BiblioCount() == 0)
        return nullptr;
    return dynamic_cast<TBiblio*>(format->ActBiblio());
}

// The text form of the record with the key in the pool of deleted
// bibliographies; empty when it holds none.
QByteArray ListThingPoolItem(TDateiFormat* format, const QString& key)
{
    if (format == nullptr || !format->HasBiblioPool())
        return {};
    TBiblioBasic* pool = format->BiblioPool();
    // Each pool entry is parsed just to compare its key; the first match is returned in its
    // unparsed form, ready to be added to another bibliography.
    for (int32_t i = 0; i < pool->GetUsedItemCount(); ++i) {
        const QByteArray line = pool->GetUsedItem(i);
        TBiblioItemData item;
        item.FromString(line);
        if (item.Key == key)
            return line;
    }
    return {};
}

}  // namespace

TBiblioListThing::TBiblioListThing(TDCFile* AF, int32_t AA) : TTextField(AF, AA)
{
    Biblio = ListThingActiveBiblio(ListThingFormatOf(AF));
    if (Biblio != nullptr)
        FBiblioID = Biblio->ID();
}

TDateiFormat* TBiblioListThing::Format() const
{
    return ListThingFormatOf(F);
}

void TBiblioListThing::AddItem(int32_t sourceIndex)
{
    // Without a bibliography an index cannot be resolved, so even index 3 adds an item with an
    // empty key. With one, an index for which the source has no item adds nothing.
    if (sourceIndex < 0 || Biblio == nullptr) {
        AddItem(QString());
        return;
    }
    if (const TBiblioItemData* item = Biblio->Src().GetItem(sourceIndex))
        AddItem(item->Key);
}

void TBiblioListThing::DeleteItem(const void* object)
{
    for (int32_t i = 0; i < GetCount(); ++i)
        if (GetItemAsObject(i) == object) {
            // Deleting shifts the later indexes, so the loop ends with the first match.
            DeleteItem(i);
            return;
        }
}

int32_t TBiblioListThing::GetItemIndex(const QString& key) const
{
    // The comparison minds case, and of repeated keys the first index is returned.
    for (int32_t i = 0; i < GetCount(); ++i)
        if (GetItemKey(i) == key)
            return i;
    return -1;
}

QStringList TBiblioListThing::ItemKeys() const
{
    QStringList keys;
    for (int32_t i = 0; i < GetCount(); ++i)
        keys << GetItemKey(i);
    return keys;
}

void TBiblioListThing::SetParam(const QByteArray& P)
{
    if (P.startsWith('B') || P.startsWith('b')) {
        // The id is kept even if no bibliography here answers to it, since OnPaste looks it up in
        // the document the field came from.
        FBiblioID = PLettersToId(QByteArrayView(P).sliced(1));
        TDateiFormat* format = Format();
        Biblio = format != nullptr ? dynamic_cast<TBiblio*>(format->BiblioFromID(FBiblioID)) : nullptr;
        return;
    }
    TTextField::SetParam(P);
}

QByteArray TBiblioListThing::GetParam() const
{
    QByteArray p = TTextField::GetParam();
    if (Biblio != nullptr)
        p += "|B" + IdToLetters(Biblio->ID());
    return p;
}

// The "B" parameter names the bibliography in the document the field came
// from: its name finds the one it belongs to here.
void TBiblioListThing::OnPaste(TDateiBasic& DOld)
{
    TTextField::OnPaste(DOld);
    TDateiBasic* D = GetDatei();
    auto* old = dynamic_cast<TDatei*>(&DOld);
    TDateiFormat* format = Format();
    // Within one document the id still means the same bibliography, so nothing needs translating.
    if (D == nullptr || old == nullptr || format == nullptr || !old->Format || DOld.DateiID() == D->DateiID())
        return;
    const TBiblioBasic* there = old->Format->BiblioFromID(FBiblioID);
    if (there == nullptr)
        return;
    // The id may belong to a different bibliography here, so the name decides. If none here has
    // that name, the field ends up unbound and WriteParam drops the "B" parameter.
    Biblio = dynamic_cast<TBiblio*>(format->BiblioFromName(there->Name()));
    if (Biblio != nullptr)
        FBiblioID = Biblio->ID();
    WriteParam();
}

bool TBiblioListThing::CheckBiblio()
{
    if (Biblio != nullptr)
        return true;
    if (ResMessageBox(ListThingAttachQuestion, ListThingDeletedCaption, MsgBox::IconWarning | MsgBox::YesNo) !=
        MsgBox::IdYes)
        return false;
    // Null when the document has no bibliography, which AttachToBiblio refuses. A true result
    // therefore means that Biblio is set, and callers use it without a further test.
    return AttachToBiblio(ListThingActiveBiblio(Format()));
}

bool TBiblioListThing::AttachToBiblio(TBiblio* B)
{
    if (B == nullptr)
        return false;
    int32_t missing = 0;
    for (const QString& key : ItemKeys()) {
        QByteArray record;
        // A bound field looks only in its own bibliography; the pool is searched only for an
        // unbound one.
        if (Biblio != nullptr) {
            if (const TBiblioItemData* item = Biblio->GetItem(key))
                record = item->ToString();
        } else {
            record = ListThingPoolItem(Format(), key);
        }
        // Counted per item, not per key: for the keys a, b, b with b not found the count is 2. The
        // items themselves stay in the field.
        if (record.isEmpty())
            ++missing;
        else
            B->AddItem(record);
    }
    // Rebound only after the loop, which still reads the records from the former bibliography, and
    // before WriteParam, which writes the id of the new one.
    Biblio = B;
    FBiblioID = B->ID();
    WriteParam();
    if (missing > 0)
        TAppContext::Current().UI().MessageBox(LoadStr(ListThingMissingItems).replace(QLatin1String("%d"),
                                                                                      QString::number(missing)),
                                               LoadStr(ListThingDeletedCaption), MsgBox::IconWarning | MsgBox::Ok);
    // Missing items are reported but do not undo the attachment.
    return true;
}

int32_t TBiblioListThing::PerformCommon(int32_t Msg, int32_t MakeTextQuestion)
{
    namespace mc = ObjectMenuCommands;
    TDateiBasic* D = GetDatei();
    switch (Msg) {
    case mc::MakeEditable:
        // An answer other than yes passes the command on to the base class instead of ending it
        // here.
        if (ResMessageBox(MakeTextQuestion, ListThingChangeToTextCaption, MsgBox::YesNo | MsgBox::IconQuestion) !=
            MsgBox::IdYes)
            return TTextField::Perform(Msg);
        // D was fetched before this conversion, so the undo step need not ask the field for its
        // document afterwards.
        MakeNormalText();
        if (D != nullptr)
            D->SetUndo(ListThingUndoChangeToText, false);
        return 1;
    case mc::FormatBiblio:
        // Declining to attach skips the action but still returns 1, as the command was recognised.
        if (CheckBiblio())
            Biblio->Edit();
        return 1;
    case mc::UpdateBiblio:
        if (CheckBiblio())
            Biblio->Update();
        return 1;
    default: return 0;
    }
}
