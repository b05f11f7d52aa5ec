#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TFile;

// The framing of a marked-up part's text in its store: one byte 01 before
// the text and 01 01 01 after it.
namespace PartFraming {
constexpr char Lead[] = "\x01";
constexpr char Trail[] = "\x01\x01\x01";
constexpr int32_t LeadBytes = 1;
constexpr int32_t TrailBytes = 3;
}  // namespace PartFraming

// A marked-up part as the containers see it: its store, whose text carries
// the framing above, and the upgrade a part read from an older text
// container needs (may be empty).
struct TMarkedUpPart {
    TFile& Store;
    std::function<void()> VersionUpdate;
};

// The parts read as one text (Format, Description, Fonts, Sigla, OLE, the
// settings parts) hold settings and lists that stay far below this in any
// real document. A larger one is damage, refused before it is read, so that
// a small file cannot make opening hold gigabytes in memory. The marked-up
// parts go to their stores on disk piece by piece and have no such cap.
namespace PartLimits {
constexpr int64_t MaxTextPartBytes = int64_t(8) << 20;  // 8 MiB
}  // namespace PartLimits

// Raises EDamagedData naming part C when it holds more bytes than a part
// read as one text may.
void CheckTextPartSize(const QByteArray& C, int64_t bytes);

// Shows the progress of a long conversion in percent; -1 hides it.
using TStatusGauge = std::function<void(int32_t percent)>;

// A document file: named parts (8-bit byte strings) plus at most one block
// of binary object data, whatever the layout on disk. Part names are
// "Format", "Text", "Notes1" ...; the object data travels as one file that
// the containers treat as opaque bytes.
//
// Damage never crashes a reader: the ReadPart forms with Err set it for a
// part that cannot be read whole, ReadPart (C) and GetBinary raise
// EDamagedData, and a missing part is no error (it reads as empty).
// Writes are checked one by one; CheckSaved fails the save when any failed.
class TQRXMainFile {
public:
    virtual ~TQRXMainFile() = default;

    QString PathName() { return GetPathName(); }
    void SetPathName(const QString& Value) { DoSetPathName(Value); }
    bool ReadOnly() { return GetReadOnly(); }
    bool IsUTF8() { return GetIsUTF8(); }
    bool IsVirtual() { return GetIsVirtual(); }

    virtual QString GetPathName() = 0;
    virtual bool GetReadOnly() = 0;
    virtual bool GetIsUTF8() { return true; }
    virtual bool GetIsVirtual() { return false; }

    virtual bool NewFile(const QString& Name) = 0;
    virtual void Delete() = 0;
    virtual void Rewrite() = 0;
    virtual void Close() = 0;
    virtual bool Rename(const QString& Name) = 0;
    virtual void StartDocument(const QString& AInternalPath) {}
    // Completes the writes; a failure is shown with its reason.
    virtual bool CheckSaved();
    // As CheckSaved, but shows nothing: the reason of the first failed
    // write, empty when every write succeeded.
    virtual QString SaveFailure() = 0;

    virtual void WritePart(const QByteArray& C, const QByteArray& S) = 0;
    virtual void WritePart(const QByteArray& C, TFile& Fl) = 0;
    virtual void WritePart(const QByteArray& C, const TMarkedUpPart& Fl) = 0;
    virtual QByteArray ReadPart(const QByteArray& C) = 0;
    virtual bool ReadPart(const QByteArray& C, TFile& F, bool RewriteBefore, bool& Err) = 0;
    virtual bool ReadPart(const QByteArray& C, const TMarkedUpPart& F, bool RewriteBefore, bool& Err) = 0;
    // A new store on a temporary file holding the part, or null; the caller
    // deletes its file.
    virtual std::unique_ptr<TFile> ReadPart(const QByteArray& C, bool& Err) = 0;

    // F receives the name of a new temporary file holding the object data
    // (see the containers for when it stays empty); the caller deletes it.
    virtual void GetBinary(QString& F) = 0;
    virtual void WriteBinary(const QString& F) = 0;
    // The file lost its tail: whole parts may be missing without a trace
    // in the parts that are there.
    virtual bool IsCutShort() { return false; }
    // A converted copy when the parts are not UTF-8, else null.
    virtual std::unique_ptr<TQRXMainFile> ToUTF8(const TStatusGauge& statusGauge) { return nullptr; }

    // The main text of a new document: one empty section.
    void AddEmptyText();

    // The container for a file on disk: the zip container for a valid zip
    // archive, else the text container. Raises EDamagedData for a file that
    // begins like a zip archive but is not a sound one.
    static std::unique_ptr<TQRXMainFile> GetPhysical(const QString& AName, bool AReadOnly);
    // Whether the file is a document of this program.
    static bool IsValid(const QString& FileName);

protected:
    virtual void DoSetPathName(const QString& Value) = 0;
};
