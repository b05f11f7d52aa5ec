#pragma once

#include "document/container/TKeptBlocks.h"
#include "document/container/TQRXMainFile.h"
#include "document/container/TTextPartIndex.h"

class TPairTally;
class TQRXFile;

// The installation's update stamp, read once at start by the shell; the
// text container writes it into its header. Held by the application
// context (Global<TUpdateStamp>()).
struct TUpdateStamp {
    QString Text;
};

// A document as one UTF-8 byte stream:
//   EF BB BF "QRX_" version 01 stamp 01
//   "{" name "\" content "\" name "}" CR LF   for each part, in order written
//   "{ZIP\" zlib stream of the object data    (optional)
//   01                                         end byte, by CheckSaved
// Part contents carry no escaping of their own: the part texts cannot hold
// their closing tag. Marked-up parts are stored without their framing.
// Older files lack the BOM and store each byte as a character, with other
// characters escaped as 1E + 4 hex digits + 1F; ToUTF8 converts them.
//
// Parts are found through an index built in one pass on the first read
// after a change. Every write goes through one checked routine; the first
// failure is kept and fails CheckSaved.
class TQRXMainFileText : public TQRXMainFile {
public:
    // Over the file AName, created when missing; an empty file receives
    // the BOM at once (ignored when that fails on a read-only file).
    static std::unique_ptr<TQRXMainFileText> CreatePhysical(const QString& AName, bool AReadOnly);
    // In memory, holding lPC bytes of PC; without PC only the BOM.
    static std::unique_ptr<TQRXMainFileText> CreateVirtual(const char* PC = nullptr, int32_t lPC = -1);
    // The bytes of a memory container, for the clipboard; ends the container.
    static QByteArray TurnIntoHandle(std::unique_ptr<TQRXMainFileText> container);
    ~TQRXMainFileText() override;

    QString GetPathName() override;
    bool GetReadOnly() override;
    bool GetIsUTF8() override;
    bool GetIsVirtual() override;

    bool NewFile(const QString& Name) override;
    void Delete() override;
    void Rewrite() override;
    void Close() override;
    bool Rename(const QString& Name) override;
    QString SaveFailure() override;

    void WritePart(const QByteArray& C, const QByteArray& S) override;
    void WritePart(const QByteArray& C, TFile& Fl) override;
    void WritePart(const QByteArray& C, const TMarkedUpPart& Fl) override;
    // Part C holding bytes N..M of Fl between `opening` and `closing`, the
    // markup that makes the range stand alone (open font spans and areas,
    // computed by the part); used for document fragments.
    void WritePart(const QByteArray& C, TFile& Fl, int32_t N, int32_t M, const QByteArray& opening,
                   const QByteArray& closing);
    QByteArray ReadPart(const QByteArray& C) override;
    bool ReadPart(const QByteArray& C, TFile& F, bool RewriteBefore, bool& Err) override;
    bool ReadPart(const QByteArray& C, const TMarkedUpPart& F, bool RewriteBefore, bool& Err) override;
    std::unique_ptr<TFile> ReadPart(const QByteArray& C, bool& Err) override;

    // Without object data F is left empty for a memory container, and names
    // a file that does not exist for one on disk.
    void GetBinary(QString& F) override;
    void WriteBinary(const QString& F) override;
    std::unique_ptr<TQRXMainFile> ToUTF8(const TStatusGauge& statusGauge) override;
    // A file of this program's own form (BOM and header) whose last byte
    // is not the end byte that CheckSaved writes after everything else.
    bool IsCutShort() override;

    int32_t WriteError() const { return FWriteError; }  // errno of the first failed write, 0 none

protected:
    void DoSetPathName(const QString& Value) override;

private:
    explicit TQRXMainFileText(std::unique_ptr<TQRXFile> store);

    // The one way bytes reach the file: appends, and keeps the first failure.
    void Put(const char* bytes, int32_t count);
    void Put(const QByteArray& bytes) { Put(bytes.constData(), int32_t(bytes.size())); }
    void PutFrom(TFile& source, int32_t N, int32_t M);
    void NoteResult(int32_t appendResult);
    void NoteFailure(int errorNumber);
    void PutOpening(const QByteArray& C);
    void PutClosing(const QByteArray& C);

    const TTextPartIndex& Index();
    void InvalidateIndex();
    int32_t CopyInto(TFile& F, int32_t N, int32_t M, TPairTally* tally);
    bool ReadInto(const QByteArray& C, TFile& F, bool RewriteBefore, bool& Err, bool framed);
    static void AppendTo(TFile& F, const char* bytes);
    void ConvertLegacyText(TQRXMainFileText& target, int32_t limit, const TStatusGauge& statusGauge);

    std::unique_ptr<TQRXFile> MF;  // owned
    TTextPartIndex FIndex;
    bool FIndexValid = false;
    TKeptBlocks FKept;  // what the index pass read, while the index holds
    int FWriteError = 0;
};
