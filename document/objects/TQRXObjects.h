#pragma once

#include "document/objects/TQRXObject.h"
#include "document/text/markup/TQRXObjRef.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TDatei;
class TQRXMainFile;
class TQRXObjectClass;

// A document's embedded objects: the list of records read from the part
// "OLE" (in the order they joined) and the data file, a temporary file
// owned here that holds the bytes of every embedded object at the range
// [A1, A2) its record names. Ids are positive; a freed id is reused. An
// unknown id stands for DefaultObject, a plain 1 × 1 mm object.
//
// The record of one object in the "OLE" part:
//   "{ID" id "|%" kind "|" fields "\\" "\ID" id "}"
// where fields is the object's WriteData text, which starts with "|".
class TQRXObjects : public TQRXObjectsBasic {
public:
    // Reads the list of ADatei (may be null in tests) from F. Err is the
    // caller's error flag of the part reading: when set, the data file is
    // not taken.
    TQRXObjects(TDatei* ADatei, TQRXMainFile& F, bool& Err);
    explicit TQRXObjects(TDatei* ADatei);  // empty
    ~TQRXObjects() override;
    TQRXObjects(const TQRXObjects&) = delete;
    TQRXObjects& operator=(const TQRXObjects&) = delete;

    TDatei* Datei() const { return FDatei; }
    int32_t Count() const { return int32_t(FOA.size()); }
    TQRXObject& Object(int32_t i) const { return *FOA[size_t(i)]; }
    TQRXObject& ObjectFromID(int32_t ID) const;
    TQRXObject& DefaultObject() const { return *FDefaultObject; }
    bool GetRefObj(TQRXObjRef& ORef) override;
    int32_t IndexOfID(int32_t ID) const;
    int32_t NewID() const;
    // Gives O the lowest free id when it has none, appends it and makes
    // this list its owner.
    TQRXObject& AddObject(std::unique_ptr<TQRXObject> O);
    void DeleteObject(int32_t ID);
    // The data file; empty while no object keeps bytes.
    const QString& DataFile() const { return FOFile; }
    // Problems met while reading: one line per damaged record skipped.
    const QStringList& Warnings() const { return FWarnings; }
    bool HasData() const { return !FOA.empty(); }

    // Writes a new data file: the object with ID writes itself, every other
    // one copies its range; only the marked ones when marks is given (then
    // the old file stays the data file and ResFl receives the new one).
    void WriteToFile(int32_t ID, const std::vector<bool>* marks = nullptr, QString* ResFl = nullptr);

    // Writes the list into C. Without NoDelete the objects nothing refers
    // to any more (neither the text nor the undo history) leave the list
    // first; with NoDelete the list stays as it is. Only the objects the
    // text refers to (or those of MyObj, when given) go into C. An empty
    // selection writes neither an "OLE" part nor a binary tail.
    void Save(TQRXMainFile& C, bool NoDelete = false, const std::vector<int32_t>* MyObj = nullptr);
    // A fragment: exactly the objects of ids.
    void Save(TQRXMainFile& C, const std::vector<int32_t>& ids) { Save(C, true, &ids); }

    // Copies the objects of source in, each under the lowest id from its
    // own on that this list does not use yet, with its bytes appended to
    // the data file; pairs receives (new id, old id) for each, in source's
    // order.
    virtual void MakeNewIDs(TQRXObjects& source, std::vector<std::pair<int32_t, int32_t>>& pairs);

    // An object of cls made by the user; true with ORef filled.
    bool New(const TQRXObjectClass& cls, TQRXObjRef& ORef, bool Embed);

    // Objects from the clipboard.
    virtual bool CanPaste();
    virtual bool CanPaste(const QString& format);
    // At a screen position (a choice among several kinds shows there).
    virtual bool Paste(TQRXObjRef& ORef, QPoint screenPos);
    // From given data of a format; an empty format pastes with the first
    // class that can.
    virtual bool Paste(TQRXObjRef& ORef, const QString& format, const QByteArray& data);
    // With the class that takes whole objects (format "" in GetPasteList).
    virtual bool PasteOwn(TQRXObjRef& ORef);
    virtual void GetPasteList(QStringList& List, std::vector<QString>& Formats);
    bool Copy(int32_t ID);

    // An object from an imported TEI or HTML element, by the first class
    // that takes it; true with ORef filled (keeping the scale the element
    // gave).
    bool FromXML(const TImportElement& N, const QString& Path, TQRXObjRef& ORef);
    bool FromHTML(const TImportElement& N, const QString& Path, TQRXObjRef& ORef, TRemotePictures& remote);

    // The chooser among several kinds to paste as: captions in, the index
    // chosen out (-1 cancelled). The program installs the popup.
    using TKindChooser = std::function<int32_t(QPoint screenPos, const QStringList& captions)>;
    static void SetKindChooser(TKindChooser chooser);

private:
    void Load(TQRXMainFile& F, bool& Err);
    void ReadRecords(const QByteArray& part);
    void TakeDataFile(TQRXMainFile& F);
    void CheckRanges();
    std::unique_ptr<TQRXObject> MakeObject(const QByteArray& kind, bool& kindKnown) const;
    std::vector<bool> MarksOf(const std::vector<int32_t>& ids) const;
    std::vector<bool> ReferencedFromText() const;
    std::vector<bool> ReferencedFromUndos() const;
    void DeleteUnmarked(const std::vector<bool>& keep);
    QByteArray PartText(const std::vector<bool>& marks) const;
    bool PasteWith(const TQRXObjectClass& cls, TQRXObjRef& ORef);
    bool Import(const std::function<bool(TQRXObject&, TQRXObjRef&)>& build, TQRXObjRef& ORef);
    static void FillRef(TQRXObjRef& ORef, TQRXObject& O);

    TDatei* FDatei = nullptr;  // not owned; the owner
    std::vector<std::unique_ptr<TQRXObject>> FOA;
    std::unique_ptr<TQRXObject> FDefaultObject;
    QString FOFile;  // owned temporary file; empty while none
    QStringList FWarnings;
};

// The ids of the "{L" references in text, in their order.
std::vector<int32_t> ObjectIDsIn(const QByteArray& text);
