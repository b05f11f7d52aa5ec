#pragma once

#include "editor/popups/TTransparentForm.h"
#include "editor/window/TCommandTarget.h"

#include <cstdint>

// A floating tool window that takes the main window's commands as a
// document window does: activated, it becomes the command target; cut,
// copy, paste and undo then act on its focused control, every other
// command goes to WindowCommand. Its translucency follows the preference
// "Preferences"/"ToolWndTransparency". When it goes while it is the target,
// the target is cleared and the focus goes back to the main window's
// target or its active document window. It keeps nothing in the settings.
class TOtherWindow : public TTransparentForm, public TCommandTarget {
    Q_OBJECT
public:
    explicit TOtherWindow(QWidget* owner, Qt::WindowFlags flags = Qt::Tool | Qt::WindowTitleHint |
                                                                     Qt::WindowCloseButtonHint);
    ~TOtherWindow() override;

    // ---- TCommandTarget ----
    intptr_t PerformCommand(int32_t id, intptr_t lParam) final;
    bool IsToolWindow() const override { return true; }

protected:
    // The window's own commands; 0 when it has none for id.
    virtual intptr_t WindowCommand(int32_t id, intptr_t lParam) { return 0; }
    bool event(QEvent* e) override;
};

// Cut 24320, copy 24321, paste 24322 and undo 24325 on the focused control
// of window (an edit box, an editable combo box or a text box); false for
// other ids. True with no control to act on: the command is used up.
bool ToolWindowClipboardCommand(QWidget& window, int32_t id);
