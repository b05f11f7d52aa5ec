#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QMenu;
class QToolBar;
class QWidget;
class TDatei;
class TFontNameBox;
class TFontSizeBox;
class TTemplateBox;
struct TToolbarFormatView;

// What the format boxes hand on: the commands go to the command target
// (or the active document window), the focus back to the document.
struct TFormatBoxActions {
    std::function<void(int32_t command, const QString& name)> SendTemplate;  // 111 paragraph, 129 font template
    std::function<void(const QString& name)> SendFont;                        // 101
    std::function<void(int32_t tenths)> SendSize;                             // 102
    std::function<void()> FocusDocument;
};

// The template, font and size boxes of the tool bar and what they show:
// the active document's templates, the format at the caret, the recent
// fonts. The boxes are children of the tool bar.
class TFormatBoxes {
public:
    static constexpr int32_t ParaTemplateCommand = 111;
    static constexpr int32_t FontTemplateCommand = 129;
    static constexpr int32_t FontCommand = 101;
    static constexpr int32_t SizeCommand = 102;

    // recent: the program's recent fonts, kept in step with the font box.
    TFormatBoxes(QToolBar& bar, QStringList& recent, TFormatBoxActions actions);
    // The boxes outlive this (the tool bar goes later) and are told so.
    ~TFormatBoxes();

    // The boxes open these menus on a right click; "Edit font template..."
    // follows the font-template box.
    void SetPopupMenus(QMenu* paraMenu, QMenu* fontMenu);

    // The templates of D (none: both boxes empty); the font and size boxes
    // are enabled when D allows free formatting.
    void UpdateToolbar(TDatei* D);
    // The format at the caret; a name that is not given disables its box.
    // button gives the tool bar's button of a command id (or none).
    void UpdateToolbarFormat(const std::optional<QString>& paraVorlage, const std::optional<QString>& fontVorlage,
                             const TToolbarFormatView& view,
                             const std::function<QAbstractButton*(int32_t)>& button);

    void FillFontNames(const QStringList& families);
    void SelectRecentFont(const QString& name);
    // Focuses a box and drops its list down (the three shortcut actions).
    void DropDown(QWidget* box);

    TTemplateBox* ParaTemplates() const { return FParaBox; }
    TTemplateBox* FontTemplates() const { return FFontVorlBox; }
    QWidget* FontTemplatePanel() const { return FFontVorlPanel; }
    bool FontTemplatePanelShown() const;
    TFontNameBox* FontNames() const { return FFontBox; }
    TFontSizeBox* FontSizes() const { return FSizeBox; }

private:
    void ShowButtons(const TToolbarFormatView& view, const std::function<QAbstractButton*(int32_t)>& button);

    TFormatBoxActions FActions;
    TTemplateBox* FParaBox = nullptr;  // owned by the tool bar, as are the others
    QWidget* FFontVorlPanel = nullptr;
    QAction* FFontVorlAction = nullptr;  // shows and hides the panel on the tool bar
    TTemplateBox* FFontVorlBox = nullptr;
    TFontNameBox* FFontBox = nullptr;
    TFontSizeBox* FSizeBox = nullptr;
};
