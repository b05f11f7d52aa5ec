#pragma once

#include "core/format/TSchrift.h"
#include "editor/charmap/TCharmapModel.h"
#include "editor/toolwindows/TFrmDesigner.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TCharGrid;

// The character map: a sizeable tool window that shows a font's characters
// by block, script, glyph set or user block and types the chosen one into
// the document window (modeless, one at most) or into the edit control it
// serves (modal). Its state and behaviour live in TCharmapModel; this
// shows them and passes the user's actions on.
class TCharmapDlg : public TFrmSizeableDesigner {
    Q_OBJECT
public:
    // wnd: the control that receives inserted text; none types into the
    // active document window.
    TCharmapDlg(QWidget* parent, QWidget* wnd, const TSchrift& schrift, char32_t c, bool extChar, bool wildcards,
                bool modal);
    ~TCharmapDlg() override;

    QString GetSettingsSection() const override { return QStringLiteral("CharacterMap"); }
    void LoadSettings() override;
    void SaveSettings() override;

    void SetChar(char32_t c, bool extChar, bool retrieveFocus);
    void SetSchrift(const TSchrift& value);
    bool Track() const;
    TCharmapModel& Model() { return *FModel; }

    // The controls, for tests and for the window's own wiring.
    QTabWidget* PageControl;
    QComboBox* CBDefinitions;
    QComboBox* CBBlocks;
    QToolButton* SBPlus;
    QToolButton* SBMinus;
    TCharGrid* LBChars;
    TCharGrid* LBUsed;
    TCharGrid* EChar;
    QLabel* LKey;
    QLabel* LNumber;
    QLabel* LUnicodeBlock;
    QListWidget* LBSpecial;
    QListWidget* LBWildcards;
    QPushButton* BInsert;
    QPushButton* BSpace;
    QPushButton* BParagraph;
    QPushButton* BClose;
    QCheckBox* BTrack;

public slots:
    // Shows the character the window was opened with.
    void ShowHighlitChar();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeCharsPage();
    QWidget* MakeListPage(QListWidget*& list);
    void Connect();
    void Output(const QString& s);
    void ShowKinds();
    void ShowBlocks();
    void ShowGrid();
    void ShowInfo();
    void ShowPage();
    void ShowAll();
    void ApplyCellSize();

    std::unique_ptr<TCharmapModel> FModel;
    QPointer<QWidget> FWnd;
    TSchrift FStartSchrift;
    char32_t FHighlitChar;
    bool FIsExtChar;
    bool FModal;
    int32_t FBlocksShown = -1;  // the model's block list revision in CBBlocks
};

// The modeless map, none when closed.
TCharmapDlg* CharmapWnd();
// Opens the modeless map (once) over the main window and shows c.
void ShowCharmap(const TSchrift& schrift, char32_t c, bool isExtChar);
// The map for an edit control, modal; it frees itself when closed.
void ExecuteCharmapDlg(QWidget* parent, QWidget* wnd, const TSchrift& schrift, char32_t c, bool extChar,
                       bool wildcards);
// The active document window's caret moved to after c (escaped: "^c"); a
// map that follows the caret shows it.
void CharmapFollowCaret(char32_t c, bool escaped);
// The caret's font changed; an open map shows it.
void CharmapSetSchrift(const TSchrift& schrift);
