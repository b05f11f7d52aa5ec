#pragma once

#include "document/text/part/TLocation.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <memory>

class TDCFile;
class TDateiBasic;
class TDeviceContext;
struct TSchrift;
class TXMLFile;

// One in-text field ("{T" or "{E" area) made into its object; freed by
// whoever asked for it.
class TTextFieldObject {
public:
    virtual ~TTextFieldObject() = default;

    // The field's text depends on references.
    virtual bool UpdateWithReferences() const = 0;
    // Recomputes the text and rewrites it in the part.
    virtual void Update(::TLocation* HasChanged) = 0;
    // The field refers into another document.
    virtual bool IsCrossdoc() const = 0;
    // Pagination must recompute it.
    virtual void SetNeedUmbruch() = 0;
    // For a citation: the cited bibliography entry, -1 for any other field.
    virtual int64_t GetBiblioID() const { return -1; }
    // For a citation: its 1-based place among the part's citations of the entry.
    virtual void SetSequence(int32_t) {}
    // A pasted or imported field of this kind must be refreshed.
    virtual bool NeedsUpdating() const { return false; }
    // A text reference carries a document-unique id that pasting renumbers;
    // -1 for any other field. Setting rewrites the field's parameters.
    virtual bool IsTextReference() const { return false; }
    virtual int64_t GetReferenceID() const { return -1; }
    virtual void SetReferenceID(int64_t) {}
    // The field was pasted or inserted from the document source.
    virtual void OnPaste(TDateiBasic& source) {}
    // A graphic field stands in a line as one box of this extent (1/10000
    // mm) in the character format S in force there, its baseline lying
    // GraphicBaseline above its bottom. DrawGraphic draws it with its
    // baseline at Y (X and Y logical units of DC).
    virtual bool IsGraphic() const { return false; }
    virtual int32_t GraphicWidth(const TSchrift& S) const { return 0; }
    virtual int32_t GraphicHeight(const TSchrift& S) const { return 0; }
    virtual int32_t GraphicBaseline(const TSchrift& S) const { return 0; }
    virtual void DrawGraphic(TDeviceContext& DC, int32_t X, int32_t Y, const TSchrift& S) const {}
    // Writes the field's TEI element; true when the field's content goes
    // inside it, to be closed by the element XMLTag names.
    virtual bool ToXML(TXMLFile& Export) { return false; }
    virtual QByteArray XMLTag() const { return QByteArray(); }
};

// The editor's fields and dialogs that the reference refresh uses. Until the
// editor installs its own, no area is a field, the cross-document dialog is
// cancelled and new references take no default flags.
class TFieldServices {
public:
    virtual ~TFieldServices() = default;

    // The field object of the area at A; none for an unknown kind.
    virtual std::unique_ptr<TTextFieldObject> GetField(TDCFile& part, int32_t A) { return nullptr; }
    // The cross-document reference dialog of kind Typ for the identifier
    // id; on OK true, with the "QRXReference" clipboard data in data.
    virtual bool CrossDocReferenceDialog(TDCFile& part, int32_t Typ, const QByteArray& id, QByteArray& data)
    {
        return false;
    }
    // The reference-attribute dialog's default flag bytes ("Make Default").
    virtual uint8_t DefaultLineRefFlag() const { return 0; }
    virtual uint8_t DefaultPageRefFlag() const { return 0; }
    // The markup of a new field of kind TypeID made from Params (a link: its
    // address, then its description): Opening is the field's opening tag,
    // its parameter text and the backslash before its content, Closing its
    // closing tag. False when the kind makes no field of these parameters.
    virtual bool NewFieldMarkup(TDCFile& part, int32_t TypeID, const QStringList& Params, QByteArray& Opening,
                                QByteArray& Closing)
    {
        return false;
    }

    // The one installed in the application context.
    static TFieldServices& Current();
    static void Install(std::unique_ptr<TFieldServices> services);
};
