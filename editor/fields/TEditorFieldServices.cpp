#include "editor/fields/TEditorFieldServices.h"

#include "document/text/references/CrossRefDefaultFlags.h"
#include "document/text/references/TRtfFieldText.h"
#include "editor/fields/TFieldKind.h"
#include "editor/fields/TTextField.h"
#include "editor/links/TCrossDocIndexReference.h"
#include "editor/links/TCrossDocLineReference.h"
#include "editor/links/THyperLink.h"

namespace {

// A field as the part text sees it.
class TFieldAdapter : public TTextFieldObject, public TRtfFieldText {
public:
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
        return r ? r->GetReferenceID() : -1;
    }
    void SetReferenceID(int64_t id) override
    {
        if (auto* r = dynamic_cast<TTextReference*>(FField.get())) {
            r->SetReferenceID(id);
            FField->WriteParam();
        }
    }
    void OnPaste(TDateiBasic& source) override { FField->OnPaste(source); }
    bool IsGraphic() const override { return FField->IsGraphic(); }
    int32_t GraphicWidth() const override { return FField->GetGraphicExtent(nullptr).width(); }
    int32_t GraphicHeight() const override { return FField->GetGraphicExtent(nullptr).height(); }
    int32_t GraphicBaseline() const override { return FField->GetGraphicBaseline(nullptr); }
    bool ToXML(TXMLFile& Export) override { return FField->ToXML(Export); }
    QByteArray XMLTag() const override { return FField->XMLTag(); }
    QByteArray ToRTF1() const override { return FField->ToRTF1(); }
    QByteArray ToRTF2() const override { return FField->ToRTF2(); }

private:
    std::unique_ptr<TTextField> FField;
};

}  // namespace

std::unique_ptr<TTextFieldObject> TEditorFieldServices::GetField(TDCFile& part, int32_t A)
{
    std::unique_ptr<TTextField> field = TTextField::Get(part, A);
    if (!field)
        return nullptr;
    return std::make_unique<TFieldAdapter>(std::move(field));
}

bool TEditorFieldServices::CrossDocReferenceDialog(TDCFile& part, int32_t Typ, const QByteArray& id, QByteArray& data)
{
    std::unique_ptr<TCrossDocCommandReference> reference;
    if (Typ == 0)
        reference = std::make_unique<TCrossDocLineReference>(&part, -1);
    else if (Typ == 1)
        reference = std::make_unique<TCrossDocIndexReference>(&part, -1);
    if (!reference)
        return false;
    reference->Doc = 0;
    reference->Tag = id;
    if (!reference->Dialog(nullptr))
        return false;
    data = reference->GetCopyHandle();
    return !data.isEmpty();
}

bool TEditorFieldServices::NewFieldMarkup(TDCFile& part, int32_t TypeID, const QStringList& Params,
                                          QByteArray& Opening, QByteArray& Closing)
{
    const TFieldKind* kind = FieldRegistry::KindOf(TypeID);
    if (kind == nullptr || Params.isEmpty())
        return false;
    std::unique_ptr<THyperLink> link = THyperLink::Get(&part, Params.first());
    if (!link || &link->Kind() != kind)
        return false;
    link->Description = Params.value(1);
    Opening = kind->OpeningTag() + link->GetParam() + '\\';
    Closing = kind->ClosingTag();
    return true;
}

uint8_t TEditorFieldServices::DefaultLineRefFlag() const
{
    return CrossRefDefaultFlags().Line;
}

uint8_t TEditorFieldServices::DefaultPageRefFlag() const
{
    return CrossRefDefaultFlags().Page;
}
