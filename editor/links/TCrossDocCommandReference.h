#pragma once

#include "editor/links/TCrossDocReference.h"

// A cross-document reference to an anchor: a command "{Q\r:" + Tag + "\Q}"
// in the target text, a second one of the same name closing a range.
class TCrossDocCommandReference : public TCrossDocReference {
public:
    using TCrossDocReference::TCrossDocReference;

    void Assign(const TTextObject& AT) override;
    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    bool Dialog(QString* Content) override { return true; }
    bool FindTarget() override;
    int32_t Perform(int32_t Msg) override;
    bool ToXML(TXMLFile& Export) override;
    QByteArray XMLTag() const override { return QByteArrayLiteral("ref"); }

    // The line reference's own parameters; empty here.
    virtual QByteArray GetExtraParam() const { return QByteArray(); }
    // The kind's TEI "rend" value.
    virtual QByteArray RendValue() const = 0;
    virtual void GetDefault() {}

    // The TEI "ref" element (its start-tag text) as a reference of this
    // kind: false when the element is not one.
    bool FromTEI(const QByteArray& Element);

    QByteArray Tag;  // UTF-8

    // Both anchors' "{" of the tag in Part, in text order, or -1.
    static int32_t FindAnchor(TDCFile& Part, const QByteArray& Tag, int32_t From);
};

// Parameter values: "^", "\", "{", "}" and "|" escaped; read back exactly.
QByteArray EscapeParamValue(const QByteArray& S);
QByteArray UnescapeParamValue(const QByteArray& S);
