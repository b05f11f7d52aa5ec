#pragma once

#include "editor/popups/TTransparentForm.h"

#include <QString>

class QCheckBox;
class QToolButton;

// A floating tool window that keeps its place and opacity in the user's
// settings, in the section GetSettingsSection names (none in the base).
// Floating, it is kept inside the screen; docked (Parented), inside its
// host. Opaque stands for TransparencyMode above 0; clearing it returns to
// the preference "Preferences"/"ToolWndTransparency". The window frees
// itself when closed, saving first.
class TFrmDesigner : public TTransparentForm {
    Q_OBJECT
public:
    explicit TFrmDesigner(QWidget* parent = nullptr);

    bool Parented() const { return !isWindow(); }
    bool Opaque() const { return TransparencyMode() > 0; }
    void SetOpaque(bool opaque);

    virtual QString GetSettingsSection() const { return {}; }
    virtual void LoadSettings();
    virtual void SaveSettings();

    int HelpContext = 0;  // the window's topic in the help file
    QToolButton* BHelp = nullptr;
    QCheckBox* BOpaque = nullptr;

signals:
    // The help button asks for the topic of the window's help context.
    void HelpRequested(int helpContext);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The area the window is kept inside: its host's or the screen's.
    QSize Bounds() const;

private:
    void PlaceButtons();
    void InstallSnapping();

    bool FSnapping = false;
};

// Also keeps "Width" and "Height", loaded and saved before the place.
class TFrmSizeableDesigner : public TFrmDesigner {
    Q_OBJECT
public:
    explicit TFrmSizeableDesigner(QWidget* parent = nullptr);
    void LoadSettings() override;
    void SaveSettings() override;
};

// The preference for tool windows: 0 translucent when inactive, 1 opaque.
int32_t ToolWndTransparency();
