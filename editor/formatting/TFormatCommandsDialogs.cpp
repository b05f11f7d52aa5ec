/*
 * Turns the format commands that need user input into a command argument: the current format is
 * read, a dialog edits that local copy, and a confirmed copy is returned. Cancelling gives
 * nullopt. Nothing here writes the new format to the document; whoever receives the argument has
 * to apply it. The dialogs come from the installed TFormatDialogs, so with its defaults each
 * request ends as cancelled.
 */
#include "editor/formatting/TFormatCommands.h"

#include "core/SystemHelpers.h"
#include "core/format/TFontVorl.h"
#include "core/format/TMargin.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/macros/MacroRecording.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"

namespace {

constexpr int32_t EditFont = 41030;
constexpr int32_t EditParagraph = 41031;
constexpr int32_t EditTabs = 41035;
constexpr int32_t FormatMargin = 41289;
constexpr int32_t PickFontTemplate = 41345;
constexpr int32_t PickParagraphTemplate = 41346;
constexpr int32_t ParagraphFormatStep = 1113;

}  // namespace

bool TFormatCommands::OpensDialog(int32_t id)
{
    // These ids must match the cases in FormatDialog: an id accepted here without a case there
    // would come back as nullopt, like a cancel.
    return id == EditFont || id == EditParagraph || id == EditTabs || id == FormatMargin ||
           id == PickFontTemplate || id == PickParagraphTemplate;
}

// While a macro is recorded the dialogs start from nothing, so that the
// recorded format holds only what the user set.
std::optional<TCommandArg> TFormatCommands::FormatDialog(int32_t id)
{
    TFormatDialogs& dialogs = TFormatDialogs::Current();
    const bool recording = MacroIsRecording() || W.Host().MacroRecording();
    const int32_t openType = D != nullptr && D->Format && D->Format->OpenType() ? 1 : 0;
    int32_t n = 0, m = 0;
    // A negative m means there is no selection; the font case then reads the caret's font instead
    // of the one common to the range.
    W.CaretMarkToNM(n, m);
    switch (id) {
    case EditFont: {
        TSchrift schrift = TSchrift::UndefinedInstance();
        if (!recording && m >= 0) {
            F.GetCommonSchrift(n, m, schrift, false);
        } else if (!recording) {
            TFontVorl vorlage;
            W.GetCaretFont(schrift, vorlage);
        }
        if (dialogs.FontDialog(&W, schrift, openType, 1))
            return TCommandArg(schrift);
        return std::nullopt;
    }
    case EditParagraph:
    case EditTabs: {
        TAbsatz absatz;
        if (!recording)
            W.GetAbsatz(n, m, absatz, nullptr);
        const bool confirmed = id == EditTabs ? dialogs.TabsDialog(&W, absatz, false)
                                              : dialogs.ParagraphDialog(&W, absatz, 0, false, openType);
        if (confirmed)
            return TCommandArg(absatz);
        // The paragraph dialogs close their step also when cancelled.
        if (D != nullptr)
            D->SetUndo(ParagraphFormatStep, false);
        return std::nullopt;
    }
    case FormatMargin: {
        TMargin margin;
        // The test for a document comes first because MarginDialog receives *D. Without margin
        // data at these positions the user gets a beep and no dialog.
        if (D == nullptr || !F.GetMarginData(W.GetPosCaret(), W.GetPosMark(), margin)) {
            BeepWarning();
            return std::nullopt;
        }
        if (dialogs.MarginDialog(&W, *D, margin))
            return TCommandArg(margin);
        return std::nullopt;
    }
    case PickFontTemplate:
    case PickParagraphTemplate: {
        if (D == nullptr || !D->Format)
            return std::nullopt;
        // Passed in empty, so the picker preselects its first entry and not the template in use at
        // the caret.
        QString name;
        const bool chosen = id == PickFontTemplate ? dialogs.FontTemplatePicker(&W, *D->Format, name)
                                                   : dialogs.ParagraphTemplatePicker(&W, *D->Format, name);
        if (chosen)
            return TCommandArg(name);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}
