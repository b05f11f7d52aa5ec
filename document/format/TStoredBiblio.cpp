/*
 * Creates bibliographies through an installed maker or, failing that, as a TStoredBiblio, which
 * keeps the fields it is given and writes them back. FromStringParam sorts the fields into items,
 * own fields and those of the base class, and ToString puts them together again. Items are held
 * escaped in FUsed, so AddItem escapes and GetUsedItem unescapes.
 */
#include "document/format/TStoredBiblio.h"

#include "core/files/PathText.h"
#include "core/format/FormatFields.h"
#include "core/tables/UniqueIds.h"
#include "document/format/TDateiFormatOwner.h"
#include "platform/TAppContext.h"

namespace {

// The engine's own fields: language, export mode and the two template ids.
bool IsOwnField(QByteArrayView field)
{
    // A lone "F" does not count and goes on to the base class.
    return field.size() >= 2 && (field[0] == 'F' || field[0] == 'f');
}

bool IsItemField(QByteArrayView field)
{
    return !field.isEmpty() && (field[0] == 'U' || field[0] == 'u');
}

// An item's key: its first field, "K" + the key.
QByteArray KeyOf(const QByteArray& item)
{
    return item.startsWith('K') ? ReadField(QByteArrayView(item).sliced(1)) : QByteArray();
}

struct TBiblioMaker {
    TBiblioBasic::TMaker FMaker;
};

}  // namespace

std::unique_ptr<TBiblioBasic> TBiblioBasic::Create(TDateiFormatOwner* ADatei, const TBiblioBasic* Active)
{
    // The maker lives in the application context, so Install has to run before the first Create
    // that should use it.
    if (const TMaker& maker = TAppContext::Current().Global<TBiblioMaker>().FMaker)
        return maker(ADatei, Active);
    auto biblio = std::make_unique<TStoredBiblio>(ADatei);
    biblio->SetID(NewUniqueId());
    if (Active != nullptr)
        biblio->AssignFrom(*Active);
    else
        biblio->SetSourceType(3);
    return biblio;
}

void TBiblioBasic::Install(TMaker maker)
{
    TAppContext::Current().Global<TBiblioMaker>().FMaker = std::move(maker);
}

std::unique_ptr<TBiblioBasic> TBiblioBasic::CloneBiblio() const
{
    std::unique_ptr<TBibliography> clone = Clone();
    auto* biblio = dynamic_cast<TBiblioBasic*>(clone.get());
    if (biblio == nullptr)
        return nullptr;
    // Ownership is given up only after the cast has succeeded; on failure the unique_ptr still
    // frees the clone.
    clone.release();
    return std::unique_ptr<TBiblioBasic>(biblio);
}

void TStoredBiblio::FromStringParam(QByteArrayView s)
{
    const QByteArray field = ReadField(s);
    // The leading letter is dropped here and ToString puts "|U" back in front. The rest stays
    // escaped as it was read.
    if (IsItemField(field))
        FUsed << field.mid(1);
    else if (IsOwnField(field))
        FOwnFields << field;
    else
        TBibliography::FromStringParam(s);
}

QString TStoredBiblio::RelativePath(const QString& path) const
{
    const QString document = FDatei != nullptr ? FDatei->DocumentPath() : QString();
    return document.isEmpty() || path.isEmpty() ? path : MakeRelativePath(document, path);
}

QString TStoredBiblio::AbsolutePath(const QString& path) const
{
    const QString document = FDatei != nullptr ? FDatei->DocumentPath() : QString();
    return document.isEmpty() || path.isEmpty() ? path : ExpandRelativePath(document, path);
}

QByteArray TStoredBiblio::ToString() const
{
    QByteArray text = TBibliography::ToString();
    for (const QByteArray& field : FOwnFields)
        text += '|' + field;
    for (const QByteArray& item : FUsed)
        text += "|U" + item;
    return text;
}

std::unique_ptr<TBibliography> TStoredBiblio::Clone() const
{
    auto clone = std::make_unique<TStoredBiblio>(FDatei);
    // The copy goes through the text form, so a field missing from ToString is not carried over by
    // it.
    clone->FromString(ToString());
    return clone;
}

QByteArray TStoredBiblio::GetUsedItem(int32_t i) const
{
    return i >= 0 && i < FUsed.size() ? UnescapeFormatStr(FUsed[i]) : QByteArray();
}

void TStoredBiblio::AddItem(const QByteArray& item)
{
    // The first item with a given key stays; a later one is dropped even if its other fields
    // differ. Stored items are unescaped before the comparison, because the new one is not yet
    // escaped.
    const QByteArray key = KeyOf(item);
    for (const QByteArray& used : FUsed)
        if (KeyOf(UnescapeFormatStr(used)) == key)
            return;
    FUsed << EscapeFormatStr(item, true);
}

bool TBiblioBasic::HasMaker()
{
    return bool(TAppContext::Current().Global<TBiblioMaker>().FMaker);
}
