#pragma once

#include "core/files/Deflate64.h"
#include "document/container/TQRXMainFile.h"

#include <vector>

class TZipArchive;

// A document as a zip archive: one deflated entry per part, named after
// the part (behind the internal path of a document in a group: "1/Text"),
// holding the part's store whole, framing included; the object data in the
// entry "BIN", never behind the internal path. No header, no end byte.
// Entry names are written with "/" and found with either separator.
//
// The archive is written when it is committed: by CheckSaved, Close,
// Rename, NewFile and the destructor. Parts and object data are copied to
// staging files when written, so the part stores may change or go before
// that moment.
class TQRXMainFileZip : public TQRXMainFile {
public:
    // Opens the archive: for writing when the file does not exist, for
    // reading when AReadOnly and it is a sound archive, else for reading and
    // writing. Raises ESilentAbort when it cannot be opened.
    static std::unique_ptr<TQRXMainFileZip> CreatePhysical(const QString& ZipFileName, bool AReadOnly);
    ~TQRXMainFileZip() override;

    QString GetPathName() override { return FPathName; }
    bool GetReadOnly() override { return FReadOnly; }

    bool NewFile(const QString& Name) override;
    void Delete() override;
    void Rewrite() override;
    void Close() override;
    bool Rename(const QString& Name) override;
    void StartDocument(const QString& AInternalPath) override { FInternalPath = AInternalPath; }
    QString SaveFailure() override;

    void WritePart(const QByteArray& C, const QByteArray& S) override;
    void WritePart(const QByteArray& C, TFile& Fl) override;
    void WritePart(const QByteArray& C, const TMarkedUpPart& Fl) override;
    QByteArray ReadPart(const QByteArray& C) override;
    bool ReadPart(const QByteArray& C, TFile& F, bool RewriteBefore, bool& Err) override;
    bool ReadPart(const QByteArray& C, const TMarkedUpPart& F, bool RewriteBefore, bool& Err) override;
    // A store on a new temporary file, empty when the entry is missing.
    std::unique_ptr<TFile> ReadPart(const QByteArray& C, bool& Err) override;

    // Without the entry "BIN", F names a file that does not exist.
    void GetBinary(QString& F) override;
    void WriteBinary(const QString& F) override;

    // Whether the archive holds the entries every document has.
    bool HasDocumentEntries();

protected:
    void DoSetPathName(const QString& Value) override { FPathName = Value; }

private:
    TQRXMainFileZip(std::unique_ptr<TZipArchive> archive, const QString& path, bool readOnly);

    TZipArchive& Archive();  // reopened after a commit
    QByteArray EntryName(const QByteArray& C) const;
    int64_t Locate(const QByteArray& entry);
    bool Commit();
    void DropArchive();
    void NoteFailure(const QString& text);
    QString NewStagingFile();  // deleted after the commit
    void AddStaged(const QByteArray& entry, const QString& staged);
    bool ReadInto(const QByteArray& C, TFile& F, bool& Err, bool framed);
    void Extract(int64_t index, const TByteSink& sink);

    std::unique_ptr<TZipArchive> MF;  // owned; null between a commit and the next use
    QString FPathName;
    QString FInternalPath;
    bool FReadOnly = false;
    std::vector<QString> FStaged;  // staging files, deleted after the commit
    QString FWriteError;           // the first failed write, empty when none
    int64_t FBudget = -1;          // bytes all entries read may inflate to; -1 until the first read
    int64_t FInflated = 0;         // bytes inflated so far
};
