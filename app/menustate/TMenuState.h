#pragma once

#include "app/menustate/TMenuFacts.h"

#include <QHash>
#include <QString>
#include <optional>

// The state one item or action is given; what is not set stays as it is.
struct TMenuItemState {
    bool Enabled = true;
    bool Visible = true;
    std::optional<QString> Caption;
    std::optional<bool> Checked;
};

// The state of every managed menu item and action for one situation:
// each item of the mask table is evaluated once by its mask, then the
// items with further conditions are decided, then the hiding rule makes
// disabled items invisible when the preference asks for it. Items the
// evaluation does not reach are absent and keep their state.
class TMenuState {
public:
    static TMenuState Evaluate(const TMenuFacts& facts, const TMenuEnvironment& env);

    // The state of that item; none when it is left alone.
    const TMenuItemState* Item(const QString& name) const;
    const QHash<QString, TMenuItemState>& Items() const { return FItems; }

    // The command id the item or action carries (the first row naming it
    // as item, else as action); 0 when none.
    static int32_t CommandIdOfName(const char* name);

private:
    TMenuState(const TMenuFacts& facts, const TMenuEnvironment& env) : F(facts), E(env) {}
    void EvaluateMasks();
    void ApplyWindowMode();
    void ApplyUndo();
    void ApplySelectionNeeds();
    void ApplyEditSettings();
    void ApplyAlternateGlyph();
    void ApplySiglaSecurity();
    void ApplySearchScope();
    void ApplyLocationHistory();
    void ApplyInsertions();
    void ApplyLockAndVariant();
    void ApplyHiding();

    bool ByMask(const char* name, uint8_t mask, bool whileMinimised, bool restricted) const;
    bool LiveDocumentWindow() const { return F.DocumentWindow && !F.Minimised; }
    TMenuItemState& At(const char* name) { return FItems[QLatin1String(name)]; }
    void Set(const char* name, bool enabled) { At(name).Enabled = enabled; }
    void Need(const char* name, bool condition);  // an evaluated item stays enabled only when condition holds
    bool IsEnabled(const char* name) const;

    TMenuFacts F;
    TMenuEnvironment E;
    QHash<QString, TMenuItemState> FItems;
};
