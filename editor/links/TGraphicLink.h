#pragma once

#include "core/numbers/Geometry.h"
#include "editor/links/TExternalLink.h"

#include <QString>

class TDateiFormat;
class TDeviceContext;

// A field drawn as a small picture that links an image file, optionally
// narrowed to polygon areas of it (pixels of the image). The file is kept
// as entry FDoc of the own document's referenced documents, or in
// FFileName while the field belongs to no document.
class TGraphicLink : public TExternalLink {
public:
    TGraphicLink(TDCFile* AF, int32_t AA) : TExternalLink(AF, AA) { Init(); }

    const TFieldKind& Kind() const override;
    void Assign(const TTextObject& AT) override;
    void SetParam(const QByteArray& P) override;
    QByteArray GetParam() const override;
    void GetUpdate(bool Force, QByteArray& S) override;
    QString Hint() override { return StoredFileName(); }
    bool Hover(QPoint P) override;
    bool FindTarget() override;
    void OnPaste(TDateiBasic& DOld) override;
    bool IsGraphic() const override { return true; }
    // A square of the character size, its baseline a fifth of the way up.
    QSize GetGraphicExtent(const TSchrift* S) const override;
    int32_t GetGraphicBaseline(const TSchrift* S) const override;
    // The link picture scaled into its box with the baseline at Y, faded
    // when the link is hidden; the box's outline when there is no picture.
    void RenderGraphic(TDeviceContext& DC, int32_t X, int32_t Y, const TSchrift* S) const override;
    bool ToXML(TXMLFile& Export) override;
    QByteArray XMLTag() const override { return QByteArrayLiteral("milestone"); }
    // The TEI "milestone" with unit "facs": the zone or graphic of its id in
    // the facsimile part of TEIDocument, whose address is TEIAddress.
    bool FromTEI(const QByteArray& Element, const QByteArray& TEIDocument, const QString& TEIAddress);
    bool FromTEI(const QByteArray& Element);

    // The field inside a hidden character-format area as the program's
    // clipboard block, with "FilePath=" naming the picture; empty when no
    // block can be made.
    QByteArray GetCopyHandle();
    // Puts that block on the clipboard; false when there is none.
    bool QRXCopy();

    QString FileName() const;
    void SetFileName(const QString& Name);
    // The id of the file in the own list (added when new); 0 without one.
    int32_t DocID() const;
    QString StoredFileName() const;
    bool TargetExists() const;

    TPolygonArray Area;
    QString ViewParams;

private:
    int32_t SideFine(const TSchrift* S) const;
    TDateiFormat* OwnFormat() const;

    mutable int32_t FDoc = -1;
    QString FFileName;
};
