#pragma once

#include <QString>
#include <cstdint>

class TDatei;
class TDateiFormat;
class TDCFile;
class TDChild;
struct TAbsatz;
struct TSchrift;

// The document's paragraph and font templates made from the text at the
// caret: redefined from the format found there, edited in the format
// dialogs, or created new. Each change is one undo record of the document
// format; a refusal, a cancel or a No changes nothing. Lives for one command.
class TTemplateOperations {
public:
    explicit TTemplateOperations(TDChild& W);

    static bool Takes(int32_t id);
    void Perform(int32_t id);

    void RedefineParaVorl(int32_t A);
    void EditParaVorl(int32_t A);
    void NewParaVorl(int32_t A);
    void RedefineFontVorl(int32_t A);
    void EditFontVorl(int32_t A);
    // B < 0: no selection.
    void NewFontVorl(int32_t A, int32_t B);

private:
    // The character format of the paragraph part that formats A's area.
    TSchrift AreaFont(int32_t A);
    // The template id of the paragraph at A, or the part's standard template.
    int32_t ParagraphTemplateAt(int32_t A, TAbsatz& Format);
    bool AskNewTemplateName(QString& Name);
    int32_t OpenTypeSetting() const;

    TDChild& W;
    TDCFile& F;
    TDatei* D;            // not owned
    TDateiFormat* Format;  // not owned; none without a document
};
