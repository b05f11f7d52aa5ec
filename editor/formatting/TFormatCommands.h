#pragma once

#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "editor/window/TCommandArg.h"

#include <cstdint>
#include <optional>

class TDatei;
class TDCFile;
class TDChild;

// The format commands of a document window: the values 101 to 142 on the
// pending typing format and the selection, the attribute buttons and
// shortcuts, the paragraph attributes and templates, the format dialogs
// and pickers, the copy and paste of formats and the part settings. The
// dispatcher records the commands and closes the undo step of an id when
// Perform reports that it changed the text. Lives for one command.
class TFormatCommands {
public:
    explicit TFormatCommands(TDChild& W);

    // Whether Perform knows id; whether FormatDialog opens one for id.
    static bool Takes(int32_t id);
    static bool OpensDialog(int32_t id);
    // True when the id's undo step is to close.
    bool Perform(int32_t id, const TCommandArg& arg, bool Shift);
    // The dialog or picker of id; its result, or none when cancelled.
    std::optional<TCommandArg> FormatDialog(int32_t id);

    // ---- the typing format ----
    // Applies the whole typing format to the selection; true when there was one.
    bool ApplyTypingFont();
    void KeyboardsFollow();
    void KeyboardFromFont(const QString& Name);
    bool ToggleFontAttribute(int32_t id, int32_t LParam);
    bool SwitchFontAttribute(int32_t id);
    bool SetFontTemplate(int32_t ID);
    // The default character format of the paragraph at N for the caret's area.
    void GetDefaultFont(int32_t N, TSchrift& Schr);

    // ---- paragraphs ----
    void ChangeParagraphAttribute(int32_t id, int32_t LParam);
    void ApplyParagraphFormat(const TAbsatz& Arg);
    // NA into the caret's paragraph, or every paragraph of the selection.
    void WriteParagraphFormat(const TAbsatz& NA);
    // Shift drops the paragraphs' own differences from their templates.
    void SetParagraphTemplate(int32_t Nr, bool Shift);
    void ChangeAbsatz(int32_t N, int32_t M, const TAbsatz& NA, int32_t TempID, bool Intern);

    // ---- margins, copied formats, settings ----
    bool ApplyMarginFormat(const TMargin& Mrg);
    bool ApplyMarginTemplate(int32_t ID);
    void CopyFontFormat();
    bool PasteFontFormat();
    void CopyParagraphFormat();
    bool PasteParagraphFormat();
    bool EditPartSettings();

private:
    bool SetTypingValue(int32_t id, const TCommandArg& arg);
    // A range that ends at a paragraph's start leaves that paragraph out.
    int32_t ShortenedEnd(int32_t N, int32_t M);
    // The user confirms stopping a run over paragraphs.
    bool AbortConfirmed();
    QByteArray TemplateTagText(int32_t tag, int32_t Nr, bool Shift);
    void RewriteParagraphTag(int32_t end, const QByteArray& text);

    TDChild& W;
    TDCFile& F;
    TDatei* D;  // not owned
};

// The two-bit attribute an attribute button or shortcut id switches; 0 for
// underline, which is no two-bit field.
uint32_t AttributeOfCommand(int32_t id);
// The alignment letter command id (112 to 117) gives a paragraph aligned by
// current, in a part whose own alignment is partDefault.
char AlignmentAfterCommand(int32_t id, char current, char partDefault, int32_t LParam);
