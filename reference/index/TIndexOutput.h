#pragma once

#include <QString>
#include <cstdint>

class TDCFile;
class TIndexBuildFields;

// Where the index builder writes a built index, paragraph by paragraph:
// any of Write, WriteFromFile, WriteIndent, WriteAfterLemma, WriteSeparator
// and StartKWICCore, then EndParagraph; NewLetter before a letter heading;
// ParagraphType set before EndParagraph (0 an entry, n > 0 a level-n
// sub-entry, -1 a letter heading).
class TIndexOutput {
public:
    explicit TIndexOutput(TIndexBuildFields& AIndDlg) : Ind(AIndDlg) {}
    virtual ~TIndexOutput() = default;
    TIndexOutput(const TIndexOutput&) = delete;
    TIndexOutput& operator=(const TIndexOutput&) = delete;

    virtual void EndParagraph();
    virtual void NewLetter() { IsNewLetter = true; }
    virtual void Write(const QString& S) = 0;
    // The text of F from A1 to A2 as the entry shows it.
    virtual void WriteFromFile(TDCFile& F, int32_t A1, int32_t A2);
    virtual void StartKWICCore();
    void WriteIndent();
    void WriteAfterLemma();
    void WriteSeparator();

    int32_t ParagraphType() const { return FParagraphType; }
    void SetParagraphType(int32_t Type) { FParagraphType = Type; }

    // Plain text of a part range without control characters (TAB stays).
    static QString PlainFromFile(TDCFile& F, int32_t A1, int32_t A2);

protected:
    TIndexBuildFields& Ind;  // not owned: the settings that apply
    bool IsNewLetter = false;
    int32_t FParagraphType = 0;
};
