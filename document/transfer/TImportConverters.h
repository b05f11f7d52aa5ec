#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class TDatei;
class TDCFile;
class TQRXMainFile;

// The converters the import road hands files to. They belong to the
// import and export subsystem; until it exists the stand-in here says
// that each converter is not available, so the road itself, its order
// of steps and its clean-up work and can be tested with fakes. Held by
// the application context.
class TImportConverters {
public:
    virtual ~TImportConverters() = default;

    // Writes the parts of a VRNA project (Sigla, Text, Apparatus1) into C.
    virtual bool ImportVRNA(const QString& file, TQRXMainFile& C);
    // Reads an RTF file into part F of D at position A.
    virtual bool ImportRTF(const QString& file, TDatei& D, TDCFile& F, int32_t A);
    // Reads a TEI file into D.
    virtual bool ImportTEI(const QString& file, TDatei& D);
    // Turns a Word document into a new temporary RTF file and returns its
    // name; empty when no program for it can be reached.
    virtual QString WordToRtf(const QString& file);

    // Clipboard data. The stand-ins insert the plain content of the text,
    // so a paste from another program still brings its words where the
    // program's readers are not installed. RTF goes in after byte A of F,
    // HTML before byte N.
    virtual bool ImportRTF(const QByteArray& text, TDatei& D, int32_t A, int32_t Flags, TDCFile& F);
    virtual bool ImportHTML(const QByteArray& text, TDCFile& F, int32_t N);

    // Why the last RTF reading returned false (aborted, damaged data, the
    // error's text); empty when nothing is left to tell.
    const QString& RtfFailure() const { return FRtfFailure; }
    // The user is told that text is missing: message 607 with the reason.
    void ReportRtfFailure() const;

protected:
    static bool ReportMissing();  // says the converter is not available; false

    QString FRtfFailure;
};

TImportConverters& ImportConverters();
void SetImportConverters(std::unique_ptr<TImportConverters> converters);
