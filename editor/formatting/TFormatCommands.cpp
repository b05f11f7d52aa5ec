/*
 * Carries out the format commands of a document window. Perform sorts an id into attribute
 * buttons, shortcuts, paragraph commands or single cases, and the character commands first change
 * the typing format shared through TDChild, then apply it to the selection. Without a selection
 * the typing format alone changes, and the false result tells the dispatcher that there is no undo
 * step to close.
 */
#include "editor/formatting/TFormatCommands.h"

#include "core/TPreferences.h"
#include "core/format/TFontList.h"
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/formatting/TFontKeyboard.h"
#include "editor/window/TDChild.h"

#include <cstdlib>

namespace {

// Values outside these bounds are ignored (tenths of a point).
constexpr int32_t MinSize = 30;
constexpr int32_t MaxSize = 1600;
constexpr int32_t MaxShift = 1600;

constexpr int32_t UnderlineButton = 107;
constexpr int32_t UnderlineShortcut = 41107;
// The shortcuts 41103 .. 41112 switch what the buttons 103 .. 110, 124, 125 set.
constexpr int32_t ShortcutBase = 41000;

}  // namespace

uint32_t AttributeOfCommand(int32_t id)
{
    // Shortcut 41103 becomes 103, bold. 41111 and 41112 become 111 and 112, which therefore share
    // the results of 124 and 125; as plain ids, Perform treats those two as paragraph commands.
    if (id > ShortcutBase)
        id -= ShortcutBase;
    switch (id) {
    case 103: return TSchrift::fsBold;
    case 104: return TSchrift::fsItalic;
    case 105: return TSchrift::fsCaps;
    case 106: return TSchrift::fsSmallCaps;
    case 108: return TSchrift::fsStrikeOut;
    case 109: return TSchrift::fsHidden;
    case 110: return TSchrift::fsRTL;
    case 111:
    case 124: return TSchrift::fsSuperscript;
    case 112:
    case 125: return TSchrift::fsSubscript;
    default: return 0;
    }
}

TFormatCommands::TFormatCommands(TDChild& AW) : W(AW), F(AW.Part()), D(AW.Document())
{
}

bool TFormatCommands::Takes(int32_t id)
{
    return (id >= 101 && id <= 142) || (id >= 41103 && id <= 41112) || (id >= 41043 && id <= 41047) ||
           id == 41093 || id == 41266;
}

bool TFormatCommands::Perform(int32_t id, const TCommandArg& arg, bool Shift)
{
    const int32_t lParam = ArgInt(arg);
    // The button range stops at 110 because 111 sets a paragraph template and 112 to 117 change
    // paragraphs.
    if ((id >= 103 && id <= 110) || id == 124 || id == 125)
        return ToggleFontAttribute(id, lParam);
    if (id >= 41103 && id <= 41112)
        return SwitchFontAttribute(id);
    if ((id >= 112 && id <= 117) || id == 128 || (id >= 135 && id <= 139)) {
        ChangeParagraphAttribute(id, lParam);
        return true;
    }
    switch (id) {
    case 111: {
        const QString name = ArgString(arg);
        // An empty name or a missing format gives 0, which is passed on as a template number; only
        // results below -1 stop the command.
        const int32_t nr = name.isEmpty() || D == nullptr || !D->Format ? 0 : D->Format->ParaVorlageToID(name);
        if (nr < -1)
            return false;  // no template of that name: the paragraphs stay as they are
        SetParagraphTemplate(nr, Shift);
        return true;
    }
    case 120:
        if (std::holds_alternative<TAbsatz>(arg))
            ApplyParagraphFormat(std::get<TAbsatz>(arg));
        return std::holds_alternative<TAbsatz>(arg);
    case 121:
        if (!std::holds_alternative<TSchrift>(arg))
            return false;
        TDChild::TypingSchrift() = std::get<TSchrift>(arg);
        {
            // The selection takes the format as it was passed. The keyboard follows afterwards, so
            // a change it makes to the right-to-left style reaches only the typing format.
            const bool applied = ApplyTypingFont();
            KeyboardsFollow();
            W.SetAbsatzChanged(true);
            W.CaretShow();
            return applied;
        }
    // Only the typing format changes, so no undo step is to be closed.
    case 123: TDChild::TypingSchrift().Charset = lParam; return false;
    case 129: {
        const int32_t vorlage = D != nullptr && D->Format ? D->Format->FontVorlageToID(ArgString(arg)) : -1;
        return SetFontTemplate(vorlage);
    }
    case 141:
        return std::holds_alternative<TMargin>(arg) && ApplyMarginFormat(std::get<TMargin>(arg));
    case 142: return ApplyMarginTemplate(lParam);
    case 41043: CopyFontFormat(); return false;
    case 41044: return PasteFontFormat();
    case 41045: CopyParagraphFormat(); return false;
    case 41046: return PasteParagraphFormat();
    case 41047: return EditPartSettings();
    case 41093: {
        // The selection and what is typed next take the paragraph's default font.
        int32_t n = 0, m = 0;
        W.CaretMarkToNM(n, m);
        if (m >= 0)
            F.DefaultFont(n, m, nullptr, false);
        // This runs with or without a selection, so text typed next loses earlier typing
        // attributes too.
        GetDefaultFont(W.GetPosCaret(), TDChild::TypingSchrift());
        TDChild::TypingFontVorlage() = 0;
        W.SetAbsatzChanged(true);
        return false;  // the part closes its own step
    }
    case 41266: {
        int32_t n = 0, m = 0;
        W.CaretMarkToNM(n, m);
        // Without a selection the range shrinks to the caret, which resets the caret's paragraph.
        F.DefaultParagraph(n, m < 0 ? n : m);
        W.SetAbsatzChanged(true);
        return false;  // the part closes its own step
    }
    // Ids without a case of their own get false from there and change nothing.
    default: return SetTypingValue(id, arg);
    }
}

// ---- the typing format ----

bool TFormatCommands::SetTypingValue(int32_t id, const TCommandArg& arg)
{
    TSchrift& typing = TDChild::TypingSchrift();
    const int32_t value = ArgInt(arg);
    switch (id) {
    case 101:
        typing.SchriftSetFontName(ArgString(arg));
        typing.Charset = 0;  // every installed family here has the default set
        // The keyboard comes first here: it may set the right-to-left style, which the selection
        // should receive together with the font.
        KeyboardsFollow();
        return ApplyTypingFont();
    case 102:
        // Sizes from 3 to 160 points are accepted. A value of 2000 leaves the size alone, but the
        // rest of the typing format is still applied below.
        if (value >= MinSize && value <= MaxSize)
            typing.Size = value;
        break;
    case 130:
        if (std::abs(value) <= MaxShift)
            typing.Wide = value;
        break;
    case 131:
        if (std::abs(value) <= MaxShift)
            typing.Pos = value;
        break;
    case 132: typing.Lang = value; break;
    case 133: typing.Underline = value; break;
    case 134: typing.UnderlineOffset = value; break;
    case 140: typing.Color = value; break;
    default: return false;
    }
    W.SetAbsatzChanged(true);
    return ApplyTypingFont();
}

bool TFormatCommands::ApplyTypingFont()
{
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    // A negative m means no selection; the typing format then waits for the next typed text.
    if (m < 0)
        return false;
    F.ChangeSchrift(n, m, TDChild::TypingSchrift(), -1, false);
    return true;
}

// The outside keyboard program does not exist here, so only the internal
// keyboard follows the font.
void TFormatCommands::KeyboardsFollow()
{
    if (Preferences().KeyboardAuto == 1)
        KeyboardFromFont(TDChild::TypingSchrift().SchriftFontName());
}

void TFormatCommands::KeyboardFromFont(const QString& Name)
{
    TFontKeyboard& keyboard = TFontKeyboard::Current();
    keyboard.FromFont(Name);
    // The style is set both ways, so changing to a left-to-right font also clears it.
    TDChild::TypingSchrift().SetFontStyle(TSchrift::fsRTL, keyboard.FontIsRTL(Name));
}

bool TFormatCommands::ToggleFontAttribute(int32_t id, int32_t LParam)
{
    // Bit 0 of LParam is the wanted state, so the result does not depend on the current format.
    const bool down = (LParam & 1) != 0;
    TSchrift& typing = TDChild::TypingSchrift();
    if (id == UnderlineButton)
        typing.Underline = down ? 0 : -1;
    else if (const uint32_t mask = AttributeOfCommand(id); mask != 0)
        typing.SetFontStyle(mask, down);
    W.SetAbsatzChanged(true);
    W.UpdateAbsatz();
    const bool applied = ApplyTypingFont();
    W.SetAbsatzChanged(true);
    return applied;
}

// The caret's format already carries the defined fields of the typing
// format, so its state is the typing format's where that says something.
bool TFormatCommands::SwitchFontAttribute(int32_t id)
{
    TSchrift current;
    TFontVorl vorlage;
    // A shortcut carries no state, so the new one is the opposite of what the caret shows.
    W.GetCaretFont(current, vorlage);
    TSchrift& typing = TDChild::TypingSchrift();
    if (id == UnderlineShortcut)
        typing.Underline = current.Underline < 0 ? 0 : -1;
    else if (const uint32_t mask = AttributeOfCommand(id); mask != 0)
        typing.SetFontStyle(mask, current.GetFontStyle(mask) != 1);
    W.SetAbsatzChanged(true);
    W.UpdateAbsatz();
    const bool applied = ApplyTypingFont();
    W.SetAbsatzChanged(true);
    return applied;
}

bool TFormatCommands::SetFontTemplate(int32_t ID)
{
    TDChild::TypingFontVorlage() = ID;
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    if (m >= 0)
        F.ChangeSchrift(n, m, TSchrift::UndefinedInstance(), ID, false);
    W.SetAbsatzChanged(true);
    W.CaretShow();
    return m >= 0;
}

void TFormatCommands::GetDefaultFont(int32_t N, TSchrift& Schr)
{
    TAbsatz absatz;
    TParaVorl vorlage;
    // The area comes from the caret even when N lies in another paragraph; the first format entry
    // supplies the font.
    W.GetParagraphFormat(N, W.TextFlagAtCaret().Bereich(), absatz, vorlage);
    Schr = absatz.A[0].Schrift;
}
