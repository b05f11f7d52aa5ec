/*
 * Reads a document's embedded objects and their bytes, hands them out by id and writes them back.
 * Loading builds the list from the "OLE" part, takes the data file and then checks the ranges
 * against it. FOFile and the ranges of the objects in FOA belong together: code that writes
 * another file must either replace FOFile or put the ranges back. Saving marks objects by their
 * position in FOA and writes their records with ranges that fit the file written beside them. New,
 * paste and import add an object first, let it fill itself, and delete it when it refuses.
 */
#include "document/objects/TQRXObjects.h"

#include "document/TDatei.h"
#include "document/container/TQRXMainFile.h"
#include "document/objects/ObjectDataFile.h"
#include "document/objects/TKeptObject.h"
#include "document/objects/TQRXObjectClasses.h"
#include "document/text/markup/TQRXObjRef.h"
#include "document/text/part/TDCFile.h"
#include "document/undo/TDocUndoStream.h"
#include "document/undo/TDocUndos.h"
#include "core/files/FileCompression.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>
#include <algorithm>
#include <cmath>

namespace {

struct TInstalledChooser {
    TQRXObjects::TKindChooser FChooser;
};

// An id read strictly: optional minus sign and digits only, within 32 bits.
bool ReadRecordID(const QByteArray& text, int32_t& id)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    // toLongLong itself accepts a plus sign and surrounding spaces, so "+7" and " 7" are refused
    // here by hand.
    if (!ok || text.isEmpty() || text.startsWith('+') || text.trimmed() != text || v < INT32_MIN || v > INT32_MAX)
        return false;
    id = int32_t(v);
    return true;
}

// The undo records hold inserted and deleted text as it stood; a "{L"
// followed by digits in them is taken as a reference. A false hit only
// keeps an object a little longer.
void CollectIDs(const QByteArray& bytes, std::vector<int32_t>& ids)
{
    for (qsizetype p = bytes.indexOf("{L"); p >= 0; p = bytes.indexOf("{L", p + 2)) {
        qsizetype q = p + 2;
        int64_t v = 0;
        while (q < bytes.size() && bytes[q] >= '0' && bytes[q] <= '9' && v <= INT32_MAX)
            v = v * 10 + (bytes[q++] - '0');
        if (q > p + 2 && v <= INT32_MAX)
            ids.push_back(int32_t(v));
    }
}

void CollectIDsOfStream(TDocUndoStream& stream, std::vector<int32_t>& ids)
{
    constexpr int64_t Chunk = int64_t(1) << 20;
    // "{L" and the ten digits of the largest id take 12 bytes, so 16 are enough. A reference in
    // the overlap may be read twice or cut short, which only adds an id to the list.
    constexpr int64_t Overlap = 16;  // a reference cut by a chunk end is read whole by the next
    const int64_t size = stream.size();
    for (int64_t at = 0; at < size; at += Chunk)
        CollectIDs(stream.ReadAt(at, std::min(Chunk + Overlap, size - at)), ids);
}

void RemoveFile(const QString& name)
{
    if (!name.isEmpty())
        QFile::remove(name);  // errors ignored: a temporary file
}

}  // namespace

std::vector<int32_t> ObjectIDsIn(const QByteArray& text)
{
    std::vector<int32_t> ids;
    CollectIDs(text, ids);
    return ids;
}

// The default object has no Owner and stays outside FOA, so it is not saved and finds neither a
// data file nor a document path.
TQRXObjects::TQRXObjects(TDatei* ADatei) : FDatei(ADatei), FDefaultObject(std::make_unique<TQRXObject>()) {}

TQRXObjects::TQRXObjects(TDatei* ADatei, TQRXMainFile& F, bool& Err) : TQRXObjects(ADatei)
{
    // The delegated constructor has finished by now, so an exception leaving Load still runs the
    // destructor, which removes a data file already taken.
    Load(F, Err);
}

TQRXObjects::~TQRXObjects()
{
    FOA.clear();
    RemoveFile(FOFile);
}

void TQRXObjects::Load(TQRXMainFile& F, bool& Err)
{
    try {
        ReadRecords(F.ReadPart("OLE"));
    } catch (const EDamagedData&) {
        Err = true;
        return;
    }
    if (Err)
        return;
    try {
        // If taking the file fails, FOFile stays empty and CheckRanges measures against size 0,
        // which clears every range that holds bytes.
        TakeDataFile(F);
    } catch (const EDamagedData&) {
        Err = true;
    }
    CheckRanges();
}

// A damaged record is skipped with a warning and the scan goes on, so
// that one bad record does not cost the others (or the whole document).
void TQRXObjects::ReadRecords(const QByteArray& part)
{
    qsizetype pos = 0;
    for (qsizetype start = part.indexOf("{ID", pos); start >= 0; start = part.indexOf("{ID", pos)) {
        // Moving past this "{ID" before any check makes each continue below resume behind it; only
        // a complete record moves pos past its end marker.
        pos = start + 3;
        const qsizetype bar1 = part.indexOf('|', start + 3);
        if (bar1 < 0) {
            FWarnings << QStringLiteral("An embedded object record has no fields.");
            break;
        }
        int32_t id = 0;
        if (!ReadRecordID(part.mid(start + 3, bar1 - start - 3), id) || id < 0) {
            FWarnings << QStringLiteral("An embedded object record with a bad id was skipped.");
            continue;
        }
        const QByteArray marker = "\\ID" + QByteArray::number(id) + "}";
        const qsizetype end = part.indexOf(marker, start);
        if (end < 0) {
            FWarnings << QStringLiteral("The record of embedded object %1 has no end and was skipped.").arg(id);
            continue;
        }
        const qsizetype bar2 = part.indexOf('|', bar1 + 1);
        // In "{ID7|%OLE||X100" bar1 is 4 and bar2 is 9, so the kind is the 3 bytes from 6 on and
        // the fields start at 10. A lone "%" is no kind.
        const bool hasKind = bar2 >= 0 && bar2 < end && bar2 - bar1 - 1 > 1 && part[bar1 + 1] == '%';
        const QByteArray kind = hasKind ? part.mid(bar1 + 2, bar2 - bar1 - 2) : QByteArray();
        const qsizetype dataStart = hasKind ? bar2 + 1 : bar1 + 1;
        const qsizetype dataEnd = std::max(dataStart, end - 1);  // the first of the two backslashes goes
        bool kindKnown = false;
        std::unique_ptr<TQRXObject> O = MakeObject(kind, kindKnown);
        // An OLE object standing in for an unknown kind gets the text from the kind field on; a
        // known class or a TKeptObject, which holds the kind itself, gets just what follows.
        const bool dataAfterKind = hasKind && (kindKnown || dynamic_cast<TKeptObject*>(O.get()) != nullptr);
        const qsizetype from = dataAfterKind ? dataStart : bar1 + 1;
        // ReadData runs before ID and Owner are set here, so an override cannot count on them or
        // on DocumentPath.
        O->ReadData(part.mid(from, std::max(dataEnd, from) - from));
        O->ID = id;
        O->Owner = this;
        FOA.push_back(std::move(O));
        pos = end + marker.size();
    }
    for (const QString& w : FWarnings)
        qWarning().noquote() << w;
}

// The class of the kind; a record of no known kind is an OLE object, as
// is one without a kind field. Without installed classes the record is
// kept as it stands.
std::unique_ptr<TQRXObject> TQRXObjects::MakeObject(const QByteArray& kind, bool& kindKnown) const
{
    if (const TQRXObjectClass* cls = TQRXObjectClasses::OfKind(kind)) {
        kindKnown = true;
        return cls->Create();
    }
    kindKnown = false;
    if (const TQRXObjectClass* ole = TQRXObjectClasses::OfKind("OLE"))
        return ole->Create();
    return std::make_unique<TKeptObject>(kind, !kind.isEmpty());
}

void TQRXObjects::TakeDataFile(TQRXMainFile& F)
{
    QString binary;
    F.GetBinary(binary);
    if (!binary.isEmpty() && QFileInfo(binary).size() > 0)
        FOFile = binary;
    else
        RemoveFile(binary);
}

// A range is trusted only inside the data file; otherwise the object
// keeps no data and shows its frame.
void TQRXObjects::CheckRanges()
{
    const int64_t size = FOFile.isEmpty() ? 0 : QFileInfo(FOFile).size();
    for (const auto& O : FOA) {
        // Both at -1 mean no data and need no warning. With a file of 100 bytes [40, 100) stays,
        // while [40, 101) is cleared.
        if (O->A1 == -1 && O->A2 == -1)
            continue;
        if (O->A1 < 0 || O->A1 > O->A2 || O->A2 > size) {
            FWarnings << QStringLiteral("The data of embedded object %1 lie outside the data file.").arg(O->ID);
            qWarning().noquote() << FWarnings.last();
            O->A1 = -1;
            O->A2 = -1;
        }
    }
}

TQRXObject& TQRXObjects::ObjectFromID(int32_t ID) const
{
    const int32_t i = IndexOfID(ID);
    // Unknown ids share the one default object, so a change made through this reference shows for
    // all of them.
    return i >= 0 ? *FOA[size_t(i)] : *FDefaultObject;
}

bool TQRXObjects::GetRefObj(TQRXObjRef& ORef)
{
    ORef.O = &ObjectFromID(ORef.ID);
    return ORef.O != nullptr;
}

int32_t TQRXObjects::IndexOfID(int32_t ID) const
{
    for (size_t i = 0; i < FOA.size(); ++i)
        if (FOA[i]->ID == ID)
            return int32_t(i);
    return -1;
}

int32_t TQRXObjects::NewID() const
{
    int32_t id = 1;
    while (IndexOfID(id) >= 0)
        ++id;
    return id;
}

TQRXObject& TQRXObjects::AddObject(std::unique_ptr<TQRXObject> O)
{
    // An id already set is kept without a check for duplicates, so the caller must see to that.
    // The returned reference survives growth of FOA, as the objects live on the heap, and ends
    // with the object's removal.
    if (O->ID < 0)
        O->ID = NewID();
    O->Owner = this;
    FOA.push_back(std::move(O));
    return *FOA.back();
}

void TQRXObjects::DeleteObject(int32_t ID)
{
    const int32_t i = IndexOfID(ID);
    if (i >= 0)
        FOA.erase(FOA.begin() + i);
}

// On any failure the objects keep the ranges of the old file, which stays
// the data file, and the half-written file goes.
void TQRXObjects::WriteToFile(int32_t ID, const std::vector<bool>* marks, QString* ResFl)
{
    if (ID >= 0 && FDatei != nullptr)
        FDatei->IsDirty = true;
    std::vector<std::pair<int32_t, int32_t>> ranges;
    for (const auto& O : FOA)
        ranges.emplace_back(O->A1, O->A2);
    QFile newFile;
    try {
        OpenNewDataFile(newFile);
        // Until the loop is over FOFile must still name the old file, since ranges are copied from
        // it. Objects that left the list leave no gap: if [0, 100) is gone, [100, 150) becomes [0,
        // 50).
        for (size_t i = 0; i < FOA.size(); ++i) {
            if (marks != nullptr && !(*marks)[i])
                continue;
            TQRXObject& O = *FOA[i];
            if (O.ID == ID) {
                O.WriteDataTo(newFile);
            } else if (O.A1 >= 0) {
                const TObjectDataRange range = AppendDataRange(FOFile, O.A1, O.A2, newFile);
                O.A1 = range.A1;
                O.A2 = range.A2;
            }
        }
        // Buffered bytes are forced out before the old file is deleted, so a full disk shows up
        // while going back is still possible.
        if (!newFile.flush())
            throw EFileError("the object data file cannot be written", EIO);
    } catch (...) {
        for (size_t i = 0; i < FOA.size(); ++i)
            std::tie(FOA[i]->A1, FOA[i]->A2) = ranges[i];
        newFile.close();
        RemoveFile(newFile.fileName());
        throw;
    }
    newFile.close();
    // With marks, the marked objects now carry ranges of the new file while FOFile names the old
    // one; the caller has to restore them, as Save does.
    if (marks == nullptr) {
        RemoveFile(FOFile);
        FOFile = newFile.fileName();
    }
    // With ResFl the caller learns the name and, when marks are given, has to delete the file.
    // Without it no one could, so it goes here.
    if (ResFl != nullptr)
        *ResFl = newFile.fileName();
    else if (marks != nullptr)
        RemoveFile(newFile.fileName());
}

std::vector<bool> TQRXObjects::MarksOf(const std::vector<int32_t>& ids) const
{
    std::vector<bool> marks(FOA.size(), false);
    for (size_t i = 0; i < FOA.size(); ++i)
        marks[i] = std::find(ids.begin(), ids.end(), FOA[i]->ID) != ids.end();
    return marks;
}

std::vector<bool> TQRXObjects::ReferencedFromText() const
{
    std::vector<int32_t> ids;
    if (FDatei != nullptr) {
        for (int32_t n = 0; n < FDatei->GetDCFileCount(); ++n) {
            TDCFile* F = FDatei->GetDCFile(n);
            if (F == nullptr)
                continue;
            // Unlike the raw scan of the undo streams, each hit is parsed here, and it counts only
            // if GetObjRef accepts it.
            for (int32_t p = F->Search(1, "{L"); p >= 0; p = F->Search(p + 2, "{L")) {
                TQRXObjRef ref;
                if (GetObjRef(*F, p + 1, nullptr, ref))
                    ids.push_back(ref.ID);
            }
        }
    }
    return MarksOf(ids);
}

std::vector<bool> TQRXObjects::ReferencedFromUndos() const
{
    std::vector<int32_t> ids;
    if (FDatei != nullptr && FDatei->Undos) {
        CollectIDsOfStream(FDatei->Undos->U(), ids);
        CollectIDsOfStream(FDatei->Undos->R(), ids);
    }
    return MarksOf(ids);
}

void TQRXObjects::DeleteUnmarked(const std::vector<bool>& keep)
{
    // Going backwards, an erase moves only entries already dealt with, so i still fits both keep
    // and FOA.
    for (size_t i = FOA.size(); i-- > 0;)
        if (!keep[i])
            FOA.erase(FOA.begin() + std::ptrdiff_t(i));
}

QByteArray TQRXObjects::PartText(const std::vector<bool>& marks) const
{
    QByteArray text;
    for (size_t i = 0; i < FOA.size(); ++i) {
        if (!marks[i])
            continue;
        const TQRXObject& O = *FOA[i];
        const QByteArray id = QByteArray::number(O.ID);
        const auto* kept = dynamic_cast<const TKeptObject*>(&O);
        // A fresh base object 5 gives "{ID5|%*||X10000|Y10000|N-1|M-1", then two backslashes and
        // "ID5}". N and M are the ranges of this moment, so they must already fit the file written
        // with the part.
        const QByteArray head = kept != nullptr && !kept->HasKindField() ? QByteArray() : "%" + O.Kind() + "|";
        text += "{ID" + id + "|" + head + O.WriteData() + "\\\\ID" + id + "}";
    }
    return text;
}

// Objects the undo history still refers to stay in the list and the data
// file: an undo after the save brings their references back.
void TQRXObjects::Save(TQRXMainFile& C, bool NoDelete, const std::vector<int32_t>* MyObj)
{
    if (FOA.empty())
        return;
    std::vector<bool> inFile = MyObj != nullptr ? MarksOf(*MyObj) : ReferencedFromText();
    if (!NoDelete && MyObj == nullptr) {
        std::vector<bool> keep = ReferencedFromUndos();
        // Objects known only to the history stay in the list but not in inFile: with 1 and 3 in
        // the text and 2 in an undo record, all three are kept and only 1 and 3 go into C.
        for (size_t i = 0; i < keep.size(); ++i)
            keep[i] = keep[i] || inFile[i];
        DeleteUnmarked(keep);
        // -1 matches no object, so this just drops the bytes of deleted ones, without setting
        // IsDirty.
        WriteToFile(-1);
        // Positions have shifted with the deletion, so the marks are made again.
        inFile = ReferencedFromText();
    }
    if (std::none_of(inFile.begin(), inFile.end(), [](bool b) { return b; }))
        return;
    const bool all = std::all_of(inFile.begin(), inFile.end(), [](bool b) { return b; });
    std::vector<std::pair<int32_t, int32_t>> ranges;
    for (const auto& O : FOA)
        ranges.emplace_back(O->A1, O->A2);
    QString dataFile = FOFile;
    // Writing a selection moves the ranges in FOA to the partial file; PartText needs those, and
    // restore puts back the ones for FOFile.
    if (!all)
        WriteToFile(-1, &inFile, &dataFile);
    const auto restore = [&] {
        for (size_t i = 0; i < FOA.size(); ++i)
            std::tie(FOA[i]->A1, FOA[i]->A2) = ranges[i];
        if (!all)
            RemoveFile(dataFile);
    };
    try {
        C.WritePart("OLE", PartText(inFile));
        if (!dataFile.isEmpty() && QFileInfo(dataFile).size() > 0)
            C.WriteBinary(dataFile);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TQRXObjects::MakeNewIDs(TQRXObjects& source, std::vector<std::pair<int32_t, int32_t>>& pairs)
{
    pairs.clear();
    if (source.FOA.empty())
        return;
    QFile data;
    // source must be another list, since FOA grows during this loop.
    for (const auto& O : source.FOA) {
        // Copies join FOA at once and count here. With 1, 2 and 3 in this list, source's 2 becomes
        // 4 and its 4 becomes 5.
        int32_t n = std::max(O->ID, 1);
        while (IndexOfID(n) >= 0)
            ++n;
        std::unique_ptr<TQRXObject> copy = O->Clone();
        copy->Owner = this;
        copy->ID = n;
        if (copy->A1 >= 0) {
            if (!data.isOpen()) {
                if (FOFile.isEmpty()) {
                    OpenNewDataFile(data);
                    // Naming the file now lets the destructor remove it even if a later copy
                    // fails.
                    FOFile = data.fileName();
                } else {
                    data.setFileName(FOFile);
                    // WriteOnly alone would cut the file to nothing; ReadWrite keeps the bytes the
                    // objects already have there.
                    if (!data.open(QIODevice::ReadWrite))
                        throw EFileError("the object data file cannot be written", EIO);
                }
            }
            // The clone still carries its range in source's file, which gives way to the range in
            // this list's file.
            const TObjectDataRange range = AppendDataRange(source.FOFile, copy->A1, copy->A2, data);
            copy->A1 = range.A1;
            copy->A2 = range.A2;
        }
        pairs.emplace_back(n, O->ID);
        FOA.push_back(std::move(copy));
    }
}

void TQRXObjects::FillRef(TQRXObjRef& ORef, TQRXObject& O)
{
    ORef.ID = O.ID;
    ORef.SX = O.CX();
    ORef.SY = O.CY();
    ORef.DBaseLine = O.BaseLine();
    ORef.RX = 1.0;
    ORef.RY = 1.0;
    ORef.Isotropic = true;
    ORef.O = &O;
}

// The new object is in the list while it is made, so that it can write
// its data; a failure takes it out again.
bool TQRXObjects::New(const TQRXObjectClass& cls, TQRXObjRef& ORef, bool Embed)
{
    TQRXObject& O = AddObject(cls.Create());
    const int32_t id = O.ID;
    if (!O.New(Embed)) {
        DeleteObject(id);
        return false;
    }
    FillRef(ORef, O);
    return true;
}

bool TQRXObjects::PasteWith(const TQRXObjectClass& cls, TQRXObjRef& ORef)
{
    TQRXObject& O = AddObject(cls.Create());
    const int32_t id = O.ID;
    if (!O.Paste()) {
        DeleteObject(id);
        return false;
    }
    FillRef(ORef, O);
    return true;
}

bool TQRXObjects::CanPaste()
{
    for (const auto& cls : TQRXObjectClasses::Table())
        if (cls->CanPaste())
            return true;
    return false;
}

bool TQRXObjects::CanPaste(const QString& format)
{
    for (const auto& cls : TQRXObjectClasses::Table())
        if (cls->CanPasteFormat(format))
            return true;
    return false;
}

bool TQRXObjects::Paste(TQRXObjRef& ORef, QPoint screenPos)
{
    std::vector<const TQRXObjectClass*> candidates;
    for (const auto& cls : TQRXObjectClasses::Table())
        if (cls->CanPaste())
            candidates.push_back(cls.get());
    if (candidates.empty())
        return false;
    size_t chosen = 0;
    const TKindChooser& chooser = TAppContext::Current().Global<TInstalledChooser>().FChooser;
    // One candidate, or no chooser installed, means the first class without asking. The captions
    // keep the candidates' order, so the answer is an index into both, and one out of range
    // cancels.
    if (candidates.size() > 1 && chooser) {
        QStringList captions;
        for (const TQRXObjectClass* c : candidates)
            captions << c->Caption();
        const int32_t i = chooser(screenPos, captions);
        if (i < 0 || size_t(i) >= candidates.size())
            return false;
        chosen = size_t(i);
    }
    return PasteWith(*candidates[chosen], ORef);
}

bool TQRXObjects::Paste(TQRXObjRef& ORef, const QString& format, const QByteArray& data)
{
    if (format.isEmpty()) {
        for (const auto& cls : TQRXObjectClasses::Table())
            if (cls->CanPaste())
                return PasteWith(*cls, ORef);
        return false;
    }
    // Each class is tried with a real object in the list; a refusal removes it and frees its id
    // before the next try.
    for (const auto& cls : TQRXObjectClasses::Table()) {
        TQRXObject& O = AddObject(cls->Create());
        const int32_t id = O.ID;
        if (O.PasteFormat(format, data)) {
            FillRef(ORef, O);
            return true;
        }
        DeleteObject(id);
    }
    return false;
}

bool TQRXObjects::PasteOwn(TQRXObjRef& ORef)
{
    for (const auto& cls : TQRXObjectClasses::Table())
        if (cls->CanPasteFormat(QString()))
            return PasteWith(*cls, ORef);
    return false;
}

void TQRXObjects::GetPasteList(QStringList& List, std::vector<QString>& Formats)
{
    for (const auto& cls : TQRXObjectClasses::Table())
        cls->GetPasteList(List, Formats);
}

bool TQRXObjects::Copy(int32_t ID)
{
    const int32_t i = IndexOfID(ID);
    return i >= 0 && FOA[size_t(i)]->Copy();
}

// The object is numbered once more when it is made, so that it takes the
// lowest id no other object uses.
bool TQRXObjects::Import(const std::function<bool(TQRXObject&, TQRXObjRef&)>& build, TQRXObjRef& ORef)
{
    for (const auto& cls : TQRXObjectClasses::Table()) {
        TQRXObject& O = AddObject(cls->Create());
        const int32_t id = O.ID;
        TQRXObjRef made;
        if (build(O, made)) {
            // Without this its own id would count as used: an object added as 3 after 1 and 2
            // would become 4.
            O.ID = -1;
            O.ID = NewID();
            // FillRef sets the scale to 1, so the element's goes in afterwards: a width of 10000
            // at 0.5 gives SX 5000. Unequal scales clear Isotropic.
            const double rx = made.RX, ry = made.RY;
            FillRef(ORef, O);
            ORef.RX = rx;
            ORef.RY = ry;
            ORef.SX = int32_t(std::lround(O.CX() * rx));
            ORef.SY = int32_t(std::lround(O.CY() * ry));
            ORef.Isotropic = rx == ry;
            return true;
        }
        DeleteObject(id);
    }
    return false;
}

bool TQRXObjects::FromXML(const TImportElement& N, const QString& Path, TQRXObjRef& ORef)
{
    return Import([&](TQRXObject& O, TQRXObjRef& made) { return O.FromXML(N, Path, made); }, ORef);
}

bool TQRXObjects::FromHTML(const TImportElement& N, const QString& Path, TQRXObjRef& ORef, TRemotePictures& remote)
{
    return Import([&](TQRXObject& O, TQRXObjRef& made) { return O.FromHTML(N, Path, made, remote); }, ORef);
}

void TQRXObjects::SetKindChooser(TKindChooser chooser)
{
    // An empty function takes the chooser away, and Paste then uses its first candidate.
    TAppContext::Current().Global<TInstalledChooser>().FChooser = std::move(chooser);
}
