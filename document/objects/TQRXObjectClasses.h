#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TQRXObject;

// One kind of embedded object as the list sees it before any instance
// exists: its kind name, its menu caption, what it can take from the
// clipboard, and a factory.
class TQRXObjectClass {
public:
    virtual ~TQRXObjectClass() = default;
    virtual QByteArray Kind() const = 0;
    virtual QString Caption() const = 0;
    virtual std::unique_ptr<TQRXObject> Create() const = 0;
    virtual bool CanPaste() const { return false; }
    virtual bool CanPasteFormat(const QString& format) const { return false; }
    // Appends the names of the formats it can take now and their formats.
    virtual void GetPasteList(QStringList& SL, std::vector<QString>& Frms) const {}
};

// The class table, searched in its order (pictures, then OLE objects). The
// program installs the real classes; without them (batch commands,
// document tests) the table is empty and every record is kept as read.
class TQRXObjectClasses {
public:
    static const std::vector<std::unique_ptr<TQRXObjectClass>>& Table();
    static void Install(std::vector<std::unique_ptr<TQRXObjectClass>> classes);
    // The class of that kind (case-sensitive as written); null when none.
    static const TQRXObjectClass* OfKind(const QByteArray& kind);
};
