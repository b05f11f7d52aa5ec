#pragma once

#include "core/format/TAbsatzTeil.h"
#include "core/format/TSchrift.h"

#include <QString>
#include <cstdint>
#include <functional>

// The values of the formatting tool window and every change the user makes
// to them: steps that follow the font size and land on zero, typed values
// within their ranges, resets, list choices and the keep switches. Each
// change is stored, the window refreshes, and the value goes out as its
// command (130 to 140) when the document may be formatted directly.
// Values in tenths of a point; undefined fields show as empty.
class TFormatToolValues {
public:
    // The values with steps; the button's step: small 1, large 10, signed
    // as the button moves the value (down arrows of the position and the
    // underline offset add).
    enum TStepValue { svSpacing, svPosition, svUnderlineOffset };
    // Typed values, by the command that sends them.
    static constexpr int32_t CmdSpacing = 130, CmdPosition = 131, CmdLanguage = 132, CmdUnderline = 133,
                             CmdUnderlineOffset = 134, CmdZeile = 135, CmdAbstVor = 136, CmdAbstNach = 137,
                             CmdKeepWithNext = 138, CmdKeepLines = 139, CmdColor = 140;

    // Null: mixed, shown as undefined.
    void SetSchrift(const TSchrift* ASch);
    void SetAbsatz(const TAbsatzTeil* AAb);

    void Step(TStepValue value, int32_t s);
    void StepZeile(int32_t s);
    void StepAbst(int32_t command, int32_t s);
    // Enter in an edit: true when the text was taken.
    bool TypeValue(int32_t command, const QString& text, bool exact);
    void Reset(int32_t command);
    void SetExact(bool exact);
    void ChooseLanguage(int32_t id);
    // Item 0 is "- None -", item k the underline style k - 1.
    void ChooseUnderline(int32_t item);
    void ChooseColor(int32_t color);
    void ToggleKeep(int32_t command);

    // What the controls show.
    static QString EditText(int32_t value);
    QString ZeileText() const;
    bool ExactChecked() const;
    bool ExactEnabled() const;
    int32_t UnderlineItem() const;  // -1 none selected
    QString LanguageName() const;   // empty: none selected

    TSchrift Sch = TSchrift::UndefinedInstance();
    TAbsatzTeil Ab;
    // The window shows the values again.
    std::function<void()> OnRefresh;

private:
    int32_t StepSize(TStepValue value, int32_t s) const;
    int32_t& Field(int32_t command);
    void Changed(int32_t command, int32_t value);
};
