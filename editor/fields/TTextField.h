#pragma once

#include "editor/intext/TTextObject.h"
#include "editor/intext/TTextObjectClass.h"

#include <QByteArray>
#include <QSize>

class TFieldKind;
class TXMLFile;
class TDeviceContext;
struct TSchrift;
class TDateiBasic;
struct TLocation;

// A computed ("{T") or editable ("{E") field of a part's text: opening,
// the type id and "|" parameters, "\", the content, the closing tag. Kinds
// derive from it; the field is only its markup, the object is made for one
// operation.
class TTextField : public TTextObject {
public:
    TTextField(TDCFile* AF, int32_t AA) : TTextObject(AF, AA) {}
    // Sets F and A and reads the parameters; kinds set their defaults first
    // and call it from their constructors.
    void Init();
    // The field now stands at Pos of its part.
    void Place(int32_t Pos) { A = Pos; }

    const TTextObjectClass& Class() const override;
    virtual const TFieldKind& Kind() const = 0;
    int32_t TypeID() const;

    // One parameter; P starts with its key (after the "|").
    virtual void SetParam(const QByteArray& P) {}
    // The type id, then each parameter behind a "|".
    virtual QByteArray GetParam() const;
    // The current content as marked-up text; empty: leave it as it is.
    virtual void GetUpdate(bool Force, QByteArray& S) { S.clear(); }
    void GetUpdateAt(int32_t Pos, bool Force, QByteArray& S);
    virtual void GetQuickUpdate(bool Force, QByteArray& S) { GetUpdate(Force, S); }
    virtual bool UpdateReplacesWhole() const { return false; }
    virtual bool UpdateInBackground() const { return false; }
    virtual int32_t UpdateInsertFlags() const { return 2; }
    virtual int32_t UndoID() const { return 1138; }
    // Marks in the pagination state what the field needs for its value.
    virtual void SetNeedUmbruch() {}
    bool Edit();
    virtual bool IsCrossdoc() const { return false; }
    virtual bool UpdateWithReferences() const { return false; }
    // A graphic field is one box of this extent (1/10000 mm) whose baseline
    // lies the given distance above its bottom.
    virtual bool IsGraphic() const { return false; }
    virtual QSize GetGraphicExtent(const TSchrift* S) const { return QSize(0, 0); }
    virtual int32_t GetGraphicBaseline(const TSchrift* S) const { return 0; }
    // Draws the box with its baseline at Y (X, Y logical units of DC).
    virtual void RenderGraphic(TDeviceContext& DC, int32_t X, int32_t Y, const TSchrift* S) const {}
    // The parameters (and with Content the text) in the kind's dialog; true on OK.
    virtual bool Dialog(QString* Content) { return false; }
    virtual void OnPaste(TDateiBasic& DOld) {}
    virtual void Update(::TLocation* HasChanged, bool Quick);
    virtual bool FindTarget() { return false; }
    // Writes the field's TEI element; true: its content goes inside it.
    virtual bool ToXML(TXMLFile& Export) { return false; }
    virtual QByteArray ToRTF1() const { return QByteArray(); }
    virtual QByteArray ToRTF2() const { return QByteArray(); }
    virtual QByteArray XMLTag() const { return QByteArray(); }
    void InsertNew(int32_t Pos);
    virtual QByteArray Placeholder() const { return QByteArrayLiteral("##"); }

    // The plain text of the content.
    QString GetTextContent() const;
    void WriteParam();
    bool IsHidden(const TSchrift* S) const;
    void ParseParams(const QByteArray& P);
    TDateiBasic* GetDatei() const;

    // The type id of the field at A; 0 when none can be read.
    static int32_t GetTyp(TDCFile& F, int32_t A);
    // The field at A by its type id; null for an unknown one.
    static std::unique_ptr<TTextField> Get(TDCFile& F, int32_t A);
    // The field meant by the hit range A1..A2; -1 when none.
    static int32_t GetPos(TDCFile& AF, int32_t A1, int32_t A2);
    // The class object the in-text object registry asks.
    static const TTextObjectClass& ObjectClass();
};

// Tells the reference refresh to visit the fields of F's document.
void SetUpdateTextRef(TDCFile& F);

// A text field that carries a document-unique id.
class TTextReference : public TTextField {
public:
    using TTextField::TTextField;
    virtual int64_t GetReferenceID() const { return -1; }
    virtual void SetReferenceID(int64_t) {}
};
