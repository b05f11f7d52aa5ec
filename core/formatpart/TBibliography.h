#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>

// The part of a document's bibliography that the document format stores
// and copies: its id, name, source and citation style. The bibliography
// subsystem derives the working class and implements the abstract
// operations; the text form is written and read here, and a derived class
// extends it by appending entries and overriding FromStringParam.
class TBibliography {
public:
    virtual ~TBibliography() = default;

    // Reads the one entry at the start of s (s runs on to the end of the
    // text); an unknown key is skipped.
    virtual void FromStringParam(QByteArrayView s);
    // A source path in its stored form, and back.
    virtual QString RelativePath(const QString& path) const = 0;
    virtual QString AbsolutePath(const QString& path) const = 0;
    virtual QByteArray ToString() const;
    // FromStringParam on the text and after each of its bars.
    virtual void FromString(QByteArrayView s);
    // Source and style; not the id and not the name.
    virtual void AssignFrom(const TBibliography& b);
    virtual std::unique_ptr<TBibliography> Clone() const = 0;
    virtual bool Dialog() = 0;  // true when the user accepts
    virtual void Refresh() = 0;
    virtual void RefreshItems() = 0;
    virtual void PrepareXMLExport() = 0;

    // Refresh, then asks whether the references in the text are to be
    // brought up to date too, and on Yes RefreshItems.
    void RefreshAskItems();

    int64_t ID() const { return FID; }
    void SetID(int64_t id) { FID = id; }
    QString Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    int32_t SourceType() const { return FSourceType; }
    void SetSourceType(int32_t sourceType) { FSourceType = sourceType; }
    QString SourcePath() const { return FSourcePath; }
    void SetSourcePath(const QString& path) { FSourcePath = path; }
    QString Style() const { return FStyle; }
    void SetStyle(const QString& style) { FStyle = style; }
    QString StyleName() const { return FStyleName; }
    void SetStyleName(const QString& name) { FStyleName = name; }
    QString StylePath() const { return FStylePath; }
    void SetStylePath(const QString& path) { FStylePath = path; }

protected:
    int64_t FID = 0;
    QString FName;
    int32_t FSourceType = 0;
    QString FSourcePath;  // usable form; stored through RelativePath
    QString FStyle;       // the style definition itself, stored packed
    QString FStyleName;
    QString FStylePath;
};
