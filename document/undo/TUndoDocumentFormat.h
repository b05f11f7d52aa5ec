#pragma once

#include "document/undo/TUndoAnsiStrFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDCFile;
class TDocUndoStream;

// An undo record of a change of the document format, kept as a delta of
// the format's text. When the change removes apparatus or notes parts,
// their texts are spooled aside into FAN (a temporary file), so that
// undoing the change brings them back.
// Payload: the delta, nAN (int32), then per saved part its length n
// (int32) and its n + 1 bytes (positions 0 to n).
class TUndoDocumentFormat : public TUndoAnsiStrFormat {
public:
    // The open documents associated with a document that take over its
    // format changes; none until the combined documents provide them.
    using TAssociates = std::function<std::vector<TDatei*>(TDatei&)>;
    static TAssociates& OpenCombFiles();

    TUndoDocumentFormat();
    ~TUndoDocumentFormat() override;

    // Before the change. nApp and nNot above 0: the counts the change will
    // leave, whose parts beyond are saved; -1 saves none.
    void Prepare1(TDateiFormat& OldFormat, int32_t nApp, int32_t nNot);
    // After the change; with Propagate the change is carried into the
    // associated open documents, each as a step of its own.
    void Prepare2(TDateiFormat& NewFormat, bool Propagate);
    void Prepare2(TDateiFormat& NewFormat) override { Prepare2(NewFormat, false); }

    QByteArray FormatToString(TDateiFormat& Format) override;
    void ReadFromStream(QIODevice& S) override;
    void WriteToStream(QIODevice& S) const override;
    int32_t ClassIndex() const override { return ciUndoDocumentFormat; }
    // Returns the format to its text before the change and recreates the
    // parts that were removed, with their texts and windows.
    std::unique_ptr<TUndo> Apply(TDateiBasic& D, bool Redo, TUpdateInfo& UI) override;
    // Two format changes in a row fold into one, unless either saved parts.
    bool Merge(TDateiBasic& D, TUndo& AU) override;

    int32_t nAN = 0;  // parts saved in FAN

private:
    void SavePart(TDCFile& part);
    void RestoreParts(TDatei& D, int32_t oldApp, int32_t oldNot);
    void Propagate(TDatei& D, TDateiFormat& NewFormat);

    std::unique_ptr<TDocUndoStream> FAN;  // owned; created with the first saved part
};

// The apparatus and notes counts a format text names ("nApparatus",
// "nNotes" items); a count the text does not name is left as passed in.
void PartCountsOfFormat(const QByteArray& Format, int32_t& nApp, int32_t& nNot);
