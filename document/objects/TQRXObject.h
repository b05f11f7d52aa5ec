#pragma once

#include "document/text/markup/TQRXObjRef.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QFile;
class TQRXObjects;
class TXMLFile;
struct TImportElement;
struct TRemotePictures;

// The base of all embedded objects: an id in its list, the natural size
// and how far it reaches below the text baseline (fine units, 1/10000 mm),
// and the byte range [A1, A2) of its data in the list's data file (-1 when
// it keeps none there, as a linked object). The record text it reads and
// writes is a sequence of "|"-separated fields whose first character is
// the key (case-insensitive). Painting is the layout's: see
// layout/ObjectPainting.h.
class TQRXObject : public TQRXObjectBasic {
public:
    static constexpr int32_t FreshSize = 10000;  // 1 mm
    static constexpr int32_t ObjectMenuItems = 10;

    TQRXObject();
    ~TQRXObject() override;
    TQRXObject(const TQRXObject&) = delete;
    TQRXObject& operator=(const TQRXObject&) = delete;

    int32_t CX() const override { return FCX; }
    int32_t CY() const override { return FCY; }
    int32_t BaseLine() const override { return FDBaseLine; }
    void SetSize(int32_t cx, int32_t cy);
    void SetBaseLine(int32_t dBaseLine) { FDBaseLine = dBaseLine; }
    bool HasData() const { return A1 >= 0; }

    // The kind written to the "OLE" part: "*" for the base.
    virtual QByteArray Kind() const { return "*"; }
    virtual QString Caption() const { return QString(); }
    virtual void Init();
    virtual void ReadData(const QByteArray& text);
    virtual QByteArray WriteData() const;
    // Appends the object's bytes to newFile and sets A1, A2 to the new
    // range; the base copies its range from the list's data file.
    virtual void WriteDataTo(QFile& newFile);
    virtual bool New(bool Embed) { return false; }
    virtual bool Paste() { return false; }
    virtual bool PasteFormat(const QString& format, const QByteArray& data) { return false; }
    virtual bool ToXML(TXMLFile& F, const QString& Path, const TQRXObjRef& ORef) { return false; }
    virtual QByteArray ToHTML(const TQRXObjRef& ORef, const QString& Path) { return QByteArray(); }
    // Builds the object from an imported element; Path is the imported
    // file's. The scale its size attributes give goes to ORef.
    virtual bool FromXML(const TImportElement& N, const QString& Path, TQRXObjRef& ORef) { return false; }
    virtual bool FromHTML(const TImportElement& N, const QString& Path, TQRXObjRef& ORef, TRemotePictures& remote)
    {
        return false;
    }
    virtual void Assign(const TQRXObject& O);
    virtual bool Copy() { return false; }
    virtual QString Hint() { return QString(); }
    // Captions of the ten object commands; an empty one is hidden.
    virtual QStringList InitMenu();
    virtual void ExecuteMenu(int32_t N);
    virtual void DoubleClick() { ExecuteMenu(0); }
    // A new object of the same class (and owner) with Assign applied.
    virtual std::unique_ptr<TQRXObject> Clone() const;

    int32_t ID = -1;
    TQRXObjects* Owner = nullptr;  // not owned
    int32_t A1 = -1;               // data range in the owner's data file
    int32_t A2 = -1;

protected:
    virtual std::unique_ptr<TQRXObject> CreateSame() const;
    // The document file's path, against which links are kept relative.
    QString DocumentPath() const;

    int32_t FCX = FreshSize;
    int32_t FCY = FreshSize;
    int32_t FDBaseLine = 0;
};

// The value of an integer field: optional minus sign, digits up to the
// first other character; 0 when there are none.
int32_t ObjectFieldInt(const QByteArray& value);
