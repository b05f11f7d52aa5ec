#pragma once

#include "document/text/markup/TQRXObjRef.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class TQRXMainFile;

// A document's embedded pictures and objects. Until the editor's objects
// take its place it understands none of them: it keeps the part "OLE" and
// the container's object data byte for byte and writes them back, so that
// saving never drops what it cannot show. The object data lives in a
// temporary file owned here.
class TQRXObjects : public TQRXObjectsBasic {
public:
    // Reads from F; Err is set when the object data is damaged.
    TQRXObjects(TQRXMainFile& F, bool& Err);
    ~TQRXObjects() override;
    TQRXObjects(const TQRXObjects&) = delete;
    TQRXObjects& operator=(const TQRXObjects&) = delete;

    bool GetRefObj(TQRXObjRef& ORef) override { return false; }

    // Writes what was read into C. With a list of ids (a fragment) only
    // those objects belong in C; the kept data cannot be split, so it goes
    // whole when any id is listed and not at all otherwise.
    void Save(TQRXMainFile& C);
    void Save(TQRXMainFile& C, const std::vector<int32_t>& ids);

    bool HasData() const { return !FOle.isEmpty() || !FBinary.isEmpty(); }

    // Copies the objects of source in under new ids; pairs receives (new
    // id, old id) for each id that changed. Data kept byte for byte can be
    // neither split nor renumbered: it is taken over whole, its ids as they
    // are, and only into a store that holds none of its own.
    virtual void MakeNewIDs(TQRXObjects& source, std::vector<std::pair<int32_t, int32_t>>& pairs);

    // Objects from the clipboard: the store knows no object kinds yet, so
    // it can make none and offers nothing to paste.
    virtual bool CanPaste() { return false; }
    virtual bool CanPaste(const QString& format) { return false; }
    // At a screen position (a choice may show there), from given data, or
    // the store's own paste; true with ORef filled when an object was made.
    virtual bool Paste(TQRXObjRef& ORef, QPoint screenPos) { return false; }
    virtual bool Paste(TQRXObjRef& ORef, const QString& format, const QByteArray& data) { return false; }
    virtual bool PasteOwn(TQRXObjRef& ORef) { return false; }
    // Entries of the "Paste as" list and their formats.
    virtual void GetPasteList(QStringList& List, std::vector<QString>& Formats) {}

private:
    QByteArray FOle;   // the part "OLE" as read; empty when absent
    QString FBinary;   // temporary file with the object data; empty when none
};
