/*
 * Connects the part text with the editor's fields, so that the text can work with them through the
 * interfaces it knows. GetField reads a field at a position and wraps it in an adapter that owns
 * it and forwards the calls; citations and bibliography lists get adapters that also serve the
 * bibliography interfaces. The other services run the dialog for a cross-document reference, build
 * the markup of a new hyperlink and give the default reference flags.
 */
#include "editor/fields/TEditorFieldServices.h"

#include "document/text/references/CrossRefDefaultFlags.h"
#include "document/text/references/TRtfFieldText.h"
#include "editor/bibliography/TBiblioList.h"
#include "editor/bibliography/TBiblioReference.h"
#include "editor/fields/TFieldKind.h"
#include "editor/fields/TTextField.h"
#include "editor/links/TCrossDocIndexReference.h"
#include "editor/links/TCrossDocLineReference.h"
#include "editor/links/THyperLink.h"

namespace {

// A field as the part text sees it.
class TFieldAdapter : public TTextFieldObject, public TRtfFieldText {
public:
    // The field must not be null, since the forwarding methods use it untested; GetField returns
    // before it would wrap an empty one.
    explicit TFieldAdapter(std::unique_ptr<TTextField> field) : FField(std::move(field)) {}

    bool UpdateWithReferences() const override { return FField->UpdateWithReferences(); }
    void Update(::TLocation* HasChanged) override { FField->Update(HasChanged, false); }
    bool IsCrossdoc() const override { return FField->IsCrossdoc(); }
    void SetNeedUmbruch() override { FField->SetNeedUmbruch(); }
    bool NeedsUpdating() const override { return FField->Kind().NeedsUpdating(); }
    bool IsTextReference() const override { return dynamic_cast<TTextReference*>(FField.get()) != nullptr; }
    int64_t GetReferenceID() const override
    {
        const auto* r = dynamic_cast<TTextReference*>(FField.get());
        // Fields that are not text references answer -1.
        return r ? r->GetReferenceID() : -1;
    }
    void SetReferenceID(int64_t id) override
    {
        if (auto* r = dynamic_cast<TTextReference*>(FField.get())) {
            r->SetReferenceID(id);
            // The parameters are written after the id has changed, so that they are written with
            // the new one. For a field that is no text reference the whole call does nothing.
            FField->WriteParam();
        }
    }
    void OnPaste(TDateiBasic& source) override { FField->OnPaste(source); }
    bool IsGraphic() const override { return FField->IsGraphic(); }
    int32_t GraphicWidth(const TSchrift& S) const override { return FField->GetGraphicExtent(&S).width(); }
    int32_t GraphicHeight(const TSchrift& S) const override { return FField->GetGraphicExtent(&S).height(); }
    int32_t GraphicBaseline(const TSchrift& S) const override { return FField->GetGraphicBaseline(&S); }
    void DrawGraphic(TDeviceContext& DC, int32_t X, int32_t Y, const TSchrift& S) const override
    {
        FField->RenderGraphic(DC, X, Y, &S);
    }
    bool ToXML(TXMLFile& Export) override { return FField->ToXML(Export); }
    QByteArray XMLTag() const override { return FField->XMLTag(); }
    QByteArray ToRTF1() const override { return FField->ToRTF1(); }
    QByteArray ToRTF2() const override { return FField->ToRTF2(); }

protected:
    std::unique_ptr<TTextField> FField;
};

// A citation as the part's list of citations and the bibliography engine
// see it: its bibliography, its place in that list, and the engine's view.
class TCitationFieldAdapter : public TFieldAdapter, public TBiblioCitation {
public:
    // The base is built first and takes the field over, so the reference has to come from FField;
    // the parameter is already empty by then. The parameter's type guarantees that the downcast
    // fits.
    explicit TCitationFieldAdapter(std::unique_ptr<TBiblioReference> field)
        : TFieldAdapter(std::move(field)), FCitation(static_cast<TBiblioReference&>(*FField))
    {
    }
    int64_t GetBiblioID() const override { return FCitation.BiblioID(); }
    void SetSequence(int32_t sequence) override { FCitation.SetSequence(sequence); }

    TDCFile* Part() const override { return FCitation.Part(); }
    int32_t Position() const override { return FCitation.Position(); }
    QStringList Keys() const override { return FCitation.Keys(); }
    QString CitationID() const override { return FCitation.CitationID(); }
    QJsonObject CSLCitation() const override { return FCitation.CSLCitation(); }
    // This Update without arguments would hide the inherited one that takes a location; the using
    // declaration below keeps both callable.
    void Update() override { FCitation.Update(); }
    using TFieldAdapter::Update;

private:
    // Valid as long as FField keeps the same object, so the field must not be exchanged during the
    // adapter's life.
    TBiblioReference& FCitation;  // the adapter's own field
};

// A bibliography list as the engine sees it.
class TListFieldAdapter : public TFieldAdapter, public TBiblioListField {
public:
    explicit TListFieldAdapter(std::unique_ptr<TBiblioList> field)
        : TFieldAdapter(std::move(field)), FList(static_cast<TBiblioList&>(*FField))
    {
    }
    int64_t BiblioID() const override { return FList.BiblioID(); }
    QStringList Keys() const override { return FList.Keys(); }
    void Update() override { FList.Update(); }
    using TFieldAdapter::Update;

private:
    // Tied to FField in the same way as the citation's reference.
    TBiblioList& FList;  // the adapter's own field
};

}  // namespace

std::unique_ptr<TTextFieldObject> TEditorFieldServices::GetField(TDCFile& part, int32_t A)
{
    // No field at this position gives a null result, which the caller has to expect.
    std::unique_ptr<TTextField> field = TTextField::Get(part, A);
    if (!field)
        return nullptr;
    // The special kinds are tested before the general adapter, which would accept them too but
    // without their bibliography side. The released pointer goes straight into a new unique_ptr of
    // the exact type, so the field has one owner throughout.
    if (dynamic_cast<TBiblioReference*>(field.get()) != nullptr)
        return std::make_unique<TCitationFieldAdapter>(
            std::unique_ptr<TBiblioReference>(static_cast<TBiblioReference*>(field.release())));
    if (dynamic_cast<TBiblioList*>(field.get()) != nullptr)
        return std::make_unique<TListFieldAdapter>(
            std::unique_ptr<TBiblioList>(static_cast<TBiblioList*>(field.release())));
    return std::make_unique<TFieldAdapter>(std::move(field));
}

bool TEditorFieldServices::CrossDocReferenceDialog(TDCFile& part, int32_t Typ, const QByteArray& id, QByteArray& data)
{
    // Typ 0 makes a line reference and 1 an index reference; any other value leaves this empty and
    // the call returns false without a dialog.
    std::unique_ptr<TCrossDocCommandReference> reference;
    if (Typ == 0)
        reference = std::make_unique<TCrossDocLineReference>(&part, -1);
    else if (Typ == 1)
        reference = std::make_unique<TCrossDocIndexReference>(&part, -1);
    if (!reference)
        return false;
    // Set before the dialog runs, so that it starts from the given tag.
    reference->Doc = 0;
    reference->Tag = id;
    if (!reference->Dialog(nullptr))
        return false;
    // Reached only when the dialog was accepted; a refused one leaves data untouched. An empty
    // result counts as failure although data has been overwritten.
    data = reference->GetCopyHandle();
    return !data.isEmpty();
}

bool TEditorFieldServices::NewFieldMarkup(TDCFile& part, int32_t TypeID, const QStringList& Params,
                                          QByteArray& Opening, QByteArray& Closing)
{
    const TFieldKind* kind = FieldRegistry::KindOf(TypeID);
    // An empty list is refused here because first() below needs an entry.
    if (kind == nullptr || Params.isEmpty())
        return false;
    std::unique_ptr<THyperLink> link = THyperLink::Get(&part, Params.first());
    // Kinds are compared by address, so the link must use the very object the registry holds. A
    // type id of another kind is refused even if the first parameter makes a valid link.
    if (!link || &link->Kind() != kind)
        return false;
    // value(1) gives an empty string when there is no second parameter. The description must be
    // set before GetParam() is called for the opening.
    link->Description = Params.value(1);
    // The opening consists of the kind's tag, the parameters and a backslash that ends them; the
    // field's content belongs between Opening and Closing. Both are written only on success.
    Opening = kind->OpeningTag() + link->GetParam() + '\\';
    Closing = kind->ClosingTag();
    return true;
}

uint8_t TEditorFieldServices::DefaultLineRefFlag() const
{
    // Asked for at each call; nothing is kept here.
    return CrossRefDefaultFlags().Line;
}

uint8_t TEditorFieldServices::DefaultPageRefFlag() const
{
    return CrossRefDefaultFlags().Page;
}
