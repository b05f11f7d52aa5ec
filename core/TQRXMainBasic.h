#pragma once

#include <QString>
#include <cstdint>

class QObject;

// The kind of data that travels with a recorded command.
enum TRepeatMsgTypen : uint8_t {
    rm_None, rm_Absatz, rm_Schrift, rm_Abschnitt, rm_ParaVorlage, rm_ShiftState, rm_FindText,
    rm_WideText, rm_Text, rm_Chapter, rm_Mss, rm_Footnote, rm_Margin,
};

// What the lower layers know of the main window. The main window derives
// from it and implements every operation; as every operation is pure, a
// window that leaves one out does not compile. Controls and menus are
// passed as QObject: the upper layers hand in their widgets and cast back,
// while this layer stays free of widgets.
class TQRXMainBasic {
public:
    virtual ~TQRXMainBasic() = default;

    // Shows a text in the main window's status line.
    virtual void SetStatusLine(const QString& text) = 0;
    // The popup menu of the keyboard choices.
    virtual QObject* KeyboardPopupMenu() = 0;
    // Hands cut, copy, paste or undo to an edit or combo box that has the
    // focus in the active window; true when it was handled there.
    virtual bool TryPassMenuClick(int32_t cmMsg) = 0;
    // Opens the character map for a control, in the control's font.
    virtual void CharMapDialog(QObject* sender, char32_t wc, bool extChar, bool wildCards) = 0;
    // The text a key gives through the active keyboard definition and
    // whether the previous character is to be removed first.
    virtual void KeyboardGetResult(char32_t lastChar, char32_t thisChar, QString& result, bool& backSpace) = 0;
    // Switches to the keyboard chosen from the keyboard menu.
    virtual void MenuKeyboardDo(QObject* sender) = 0;
    // Performs a command and records it for the macro recorder; aData
    // points to the data of kind aTyp.
    virtual void RepeatMsgDo(uint32_t aMsg, uintptr_t aWParam, TRepeatMsgTypen aTyp, const void* aData) = 0;
};
