#pragma once

#include "document/objects/TQRXObject.h"
#include "document/objects/TImportElement.h"
#include "editor/TPicture.h"
#include "layout/ObjectPainting.h"

#include <QByteArray>
#include <QString>
#include <functional>

// A picture in the text: linked (Source names the file, A1 is -1) or
// embedded (its file bytes, in format Extension, lie in the list's data
// file). The decoded picture is not kept here but borrowed from the shared
// cache each time it is needed, and decoded again when the cache gave the
// entry to another object in between. Metafiles are not drawn: they keep
// their stated size and equation baseline and show their frame.
class TQRXImageObject : public TQRXObject, public TPaintedObject {
public:
    TQRXImageObject() = default;
    ~TQRXImageObject() override;

    QByteArray Kind() const override { return "IMG"; }
    QString Caption() const override;
    void ReadData(const QByteArray& text) override;
    QByteArray WriteData() const override;
    void WriteDataTo(QFile& newFile) override;
    bool New(bool Embed) override;
    bool Paste() override;
    bool PasteFormat(const QString& format, const QByteArray& data) override;
    bool Copy() override;
    QString Hint() override;
    void Paint(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y) override;
    void Assign(const TQRXObject& O) override;
    bool ToXML(TXMLFile& F, const QString& Path, const TQRXObjRef& ORef) override;
    bool FromXML(const TImportElement& N, const QString& Path, TQRXObjRef& ORef) override;
    bool FromHTML(const TImportElement& N, const QString& Path, TQRXObjRef& ORef, TRemotePictures& remote) override;
    QByteArray ToHTML(const TQRXObjRef& ORef, const QString& Path) override;

    // Loads the picture file into the object (embedded: its bytes go to the
    // data file; linked: its path is kept) and sizes it. False when the file
    // is missing or no decoder reads it.
    bool ImportFile(const QString& FileName, bool Embed);
    // The same for bytes of a known extension (clipboard, imports).
    bool ImportBytes(const QByteArray& bytes, const QString& extension, const QString& name);
    // The cache's picture, decoded when it was not; null when the object has
    // nothing to decode (a missing file, no data).
    const TPicture* EnsurePicture();
    // The bytes the picture is kept as: the linked file or the embedded data.
    QByteArray PictureBytes() const;
    bool IsLinked() const { return A1 < 0 && !Source.isEmpty(); }

    QString Source;     // full path of the linked file; empty when embedded
    QString Name;       // by default the file name without extension
    QString Extension;  // the format of the bytes, without the dot

    // Whether Shift is down (a file list then pastes embedded); the program
    // asks the keyboard, tests set their answer.
    static std::function<bool()>& ShiftDown();
    // The open-picture dialog: a file name, empty when cancelled.
    static std::function<QString()>& OpenPictureDialog();
    // Fetches a remote picture into the file; the program shows the
    // download window, tests answer themselves.
    static std::function<bool(const QString& url, const QString& file)>& DownloadPicture();

protected:
    std::unique_ptr<TQRXObject> CreateSame() const override;

private:
    bool TakeBytes(const QByteArray& bytes, const QString& fileName);
    void SizeFrom(const QByteArray& bytes, const TPicture& P, const QString& fileName);
    bool PasteFileList(const QByteArray& uriList);
    const void* DocumentKey() const;
    void KeepLinked(const QString& source);
    void ScaleFrom(const TImportElement& N, bool withStyle, TQRXObjRef& ORef) const;
    bool ImportData(const QString& mimeType, const QString& base64, const QString& name);
    bool ImportImgSource(const QString& src, const QString& Path, TRemotePictures& remote);

    TPicture* FP = nullptr;  // lent by the cache
    QByteArray FNewBytes;    // to be written to the data file next
};

// "12.5mm": fine units as millimetres with at most one decimal.
QByteArray FineToMmText(int32_t fine);
