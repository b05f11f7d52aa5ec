/*
 * Holds the character and paragraph values shown by the formatting tool and turns user input into
 * commands. SetSchrift and SetAbsatz load the values from outside and only refresh the display.
 * Stepping, typing and choosing compute a new value, store it and go through Changed, which
 * refreshes and then sends. Measures are whole tenths, NotSetInt marks an undefined or mixed
 * value, and a negative Ab.Zeile means an exact line height.
 */
#include "editor/formattool/TFormatToolValues.h"

#include "core/format/FormatAlgebra.h"
#include "core/tables/TLanguageArray.h"
#include "editor/formattool/TFormatToolTarget.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

namespace {

using FormatAlgebra::NotSetInt;

constexpr int32_t MaxTypedOffset = 4200;  // tenths, exclusive
constexpr int32_t MaxZeile = 1600;        // tenths of a point
constexpr int32_t MaxStepSpace = 1600;
constexpr int32_t MaxTypedSpace = 3000;

struct TStepRule {
    int32_t divisor;
    int32_t factor;  // of the step without a font size
};
// Indexed by TStepValue, in the same order as Commands in Step: spacing, position, underline
// offset.
constexpr TStepRule StepRules[] = {{100, 1}, {50, 2}, {100, 1}};

// A number as the user writes it, in the user's format or with a point.
bool ReadNumber(const QString& text, double& x)
{
    bool ok = false;
    x = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        x = QLocale::c().toDouble(text.trimmed(), &ok);
    // A successful parse can still yield infinity or not-a-number, which must not reach the
    // rounding in Tenths.
    return ok && std::isfinite(x);
}

int32_t Tenths(double x)
{
    // Halves round away from zero: 1.25 becomes 13.
    return int32_t(std::lround(x * 10));
}

}  // namespace

void TFormatToolValues::SetSchrift(const TSchrift* ASch)
{
    Sch = ASch != nullptr ? *ASch : TSchrift::UndefinedInstance();
    if (OnRefresh)
        OnRefresh();
}

void TFormatToolValues::SetAbsatz(const TAbsatzTeil* AAb)
{
    if (AAb != nullptr)
        Ab = *AAb;
    else
        Ab.Undefine();
    if (OnRefresh)
        OnRefresh();
}

int32_t& TFormatToolValues::Field(int32_t command)
{
    // Returns a reference into Sch or Ab, so writing to it changes the stored value. The keep
    // switches are uint8_t and therefore handled in ToggleKeep; a command not listed here ends at
    // the colour.
    switch (command) {
    case CmdSpacing: return Sch.Wide;
    case CmdPosition: return Sch.Pos;
    case CmdLanguage: return Sch.Lang;
    case CmdUnderline: return Sch.Underline;
    case CmdUnderlineOffset: return Sch.UnderlineOffset;
    case CmdZeile: return Ab.Zeile;
    case CmdAbstVor: return Ab.AbstVor;
    case CmdAbstNach: return Ab.AbstNach;
    default: return Sch.Color;
    }
}

// Stored, shown, then sent: a document that may not be formatted directly
// still shows the value until the next format update.
void TFormatToolValues::Changed(int32_t command, int32_t value)
{
    // value is a copy, so a refresh that reloads the fields cannot alter what is sent.
    if (OnRefresh)
        OnRefresh();
    TFormatToolTarget& target = TFormatToolTarget::Current();
    if (!target.MayFormat())
        return;
    target.Command(command, value);
    target.FocusDocument();
}

int32_t TFormatToolValues::StepSize(TStepValue value, int32_t s) const
{
    const TStepRule rule = StepRules[value];
    if (Sch.Size == NotSetInt)
        return s * rule.factor;
    // Steps grow with the font: Size 240 and s = -1 give -2 for spacing (divisor 100) and -4 for
    // position (divisor 50). The minimum of 1 keeps small fonts from getting a step of 0.
    const int32_t size = std::max(1, Sch.Size * std::abs(s) / rule.divisor);
    return s < 0 ? -size : size;
}

void TFormatToolValues::Step(TStepValue value, int32_t s)
{
    static constexpr int32_t Commands[] = {CmdSpacing, CmdPosition, CmdUnderlineOffset};
    const int32_t command = Commands[value];
    const int32_t step = StepSize(value, s);
    int32_t& field = Field(command);
    if (field == NotSetInt) {
        field = step;
    } else {
        field += step;
        // Snaps to zero when closer than one step, so stepping cannot jump past it: -3 plus 2
        // gives -1, which becomes 0.
        if (std::abs(field) < std::abs(step))
            field = 0;
    }
    Changed(command, field);
}

void TFormatToolValues::StepZeile(int32_t s)
{
    if (Ab.Zeile == NotSetInt)
        return;
    // Steps the height without its sign and puts the sign back afterwards: -120 with s = 10
    // becomes -130, still exact. A step out of range is ignored, not clamped.
    const int32_t height = std::abs(Ab.Zeile) + s;
    if (height < 1 || height > MaxZeile)
        return;
    Ab.Zeile = Ab.Zeile < 0 ? -height : height;
    Changed(CmdZeile, Ab.Zeile);
}

void TFormatToolValues::StepAbst(int32_t command, int32_t s)
{
    int32_t& field = Field(command);
    // An undefined or negative space counts as 0, so the first step up starts from there.
    const int32_t space = (field == NotSetInt || field < 0 ? 0 : field) + s;
    if (space < 0 || space > MaxStepSpace)
        return;
    field = space;
    Changed(command, field);
}

bool TFormatToolValues::TypeValue(int32_t command, const QString& text, bool exact)
{
    double x = 0;
    if (!ReadNumber(text, x))
        return false;
    int32_t value = 0;
    switch (command) {
    case CmdSpacing:
    case CmdPosition:
    case CmdUnderlineOffset:
        // Limits are checked on the double before rounding, so the conversion to an integer cannot
        // overflow. 420 is refused, 419.9 accepted.
        if (!(std::abs(x * 10) < MaxTypedOffset))
            return false;
        value = Tenths(x);
        break;
    case CmdZeile:
        if (!(std::abs(x * 10) >= 1 && std::abs(x * 10) <= MaxZeile))
            return false;
        // A typed sign is dropped; only exact decides it. "12" is stored as -120 when exact,
        // otherwise as 120.
        value = exact ? -std::abs(Tenths(x)) : std::abs(Tenths(x));
        break;
    case CmdAbstVor:
    case CmdAbstNach:
        if (!(x >= 0 && x * 10 <= MaxTypedSpace))
            return false;
        value = Tenths(x);
        break;
    default: return false;
    }
    Field(command) = value;
    Changed(command, value);
    return true;
}

void TFormatToolValues::Reset(int32_t command)
{
    Field(command) = 0;
    Changed(command, 0);
}

void TFormatToolValues::SetExact(bool exact)
{
    if (Ab.Zeile == NotSetInt)
        return;
    Ab.Zeile = exact ? -std::abs(Ab.Zeile) : std::abs(Ab.Zeile);
    Changed(CmdZeile, Ab.Zeile);
}

void TFormatToolValues::ChooseLanguage(int32_t id)
{
    Sch.Lang = id;
    Changed(CmdLanguage, id);
}

void TFormatToolValues::ChooseUnderline(int32_t item)
{
    // Item 0 stands for -1, item 1 for 0 and so on; UnderlineItem is the reverse and must change
    // along with it.
    Sch.Underline = item - 1;
    Changed(CmdUnderline, Sch.Underline);
}

void TFormatToolValues::ChooseColor(int32_t color)
{
    Sch.Color = color;
    Changed(CmdColor, color);
}

// Undefined or mixed switches on.
void TFormatToolValues::ToggleKeep(int32_t command)
{
    uint8_t& keep = command == CmdKeepWithNext ? Ab.AbsNichtTrennen : Ab.ZeilenNichtTrennen;
    keep = keep == 1 ? 0 : 1;
    Changed(command, keep);
}

QString TFormatToolValues::EditText(int32_t value)
{
    // 125 is shown as "12.5" and 120 as "12"; an undefined value leaves the field empty.
    return value == NotSetInt ? QString() : QString::number(value / 10.0, 'g', 8);
}

QString TFormatToolValues::ZeileText() const
{
    return Ab.Zeile == NotSetInt ? QString() : EditText(std::abs(Ab.Zeile));
}

bool TFormatToolValues::ExactChecked() const
{
    return Ab.Zeile != NotSetInt && Ab.Zeile < 0;
}

bool TFormatToolValues::ExactEnabled() const
{
    return Ab.Zeile != NotSetInt;
}

int32_t TFormatToolValues::UnderlineItem() const
{
    // Has to be tested before the sign, or an undefined value would select an item; -1 selects
    // none.
    if (Sch.Underline == NotSetInt)
        return -1;
    return Sch.Underline < 0 ? 0 : Sch.Underline + 1;
}

QString TFormatToolValues::LanguageName() const
{
    return Sch.Lang == NotSetInt ? QString() : LanguageArray().GetName(Sch.Lang);
}
