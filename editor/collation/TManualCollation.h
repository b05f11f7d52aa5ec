#pragma once

#include "editor/collation/CollationMoves.h"
#include "editor/toolwindows/TFrmDesigner.h"
#include "witnesses/collation/ManualVariant.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TAppFile;
class TDChild;
class TDatei;

// The "Manual Collation" tool window of one document: the keyboard moves
// through the main text by words and selects the words of a variant, and
// one key records the variant for the chosen witness in a critical
// apparatus part, one undo step each. Its keys act only while it is the
// active window. The moves reach the main text's window as keys of that
// window. There is at most one per document; it keeps its place and
// opacity in the settings section "ManualCollationTool".
class TManualCollation : public TFrmDesigner {
    Q_OBJECT
public:
    static constexpr int32_t ManualCollationHelp = 5080;

    // The document's window, made (owned by AOwner) when there is none; none
    // after the message that the document has no critical apparatus.
    static TManualCollation* Open(QWidget* AOwner, TDatei& ADatei);
    // The document's window while there is one.
    static TManualCollation* Of(const TDatei& ADatei);
    // The document goes: its window lets go of it and closes.
    static void DateiAbmelden(const TDatei& ADatei);

    // ADatei has a critical apparatus part.
    TManualCollation(QWidget* AOwner, TDatei& ADatei);
    ~TManualCollation() override;

    QString GetSettingsSection() const override { return QStringLiteral("ManualCollationTool"); }
    void LoadSettings() override;

    TDatei* Document() const { return D; }
    bool Selecting() const { return FSelectSpan; }
    // The witness as the chosen critical part writes it: the siglum's
    // witness or the number typed; empty when there is none.
    QByteArray Identification();
    // The actions are enabled exactly when a witness is identified.
    void UpdateActions();
    void DisableActions();

    void Move(TCollationMove move);
    // Selecting starts with the next word.
    void VariantStart();
    // Selecting ends; a selection in the main text goes.
    void ClearSelection();
    // Records the variant over the main text's selection; with ask the
    // reading's text is typed first.
    void Record(TManualKeyword keyword, bool ask);

    QWidget* PVariant = nullptr;
    QWidget* PSettings = nullptr;
    QWidget* PApp = nullptr;
    QWidget* PMssList = nullptr;  // never shown
    QTabWidget* PCSource = nullptr;
    QComboBox* CBSrc = nullptr;
    QLineEdit* ESrc = nullptr;
    QPushButton* BVariantStart = nullptr;
    QPushButton* BClearSel = nullptr;
    QComboBox* CBAppCrit = nullptr;
    QComboBox* CBAppMssList = nullptr;
    QAction* AOm = nullptr;
    QAction* AAdd = nullptr;
    QAction* APraem = nullptr;
    QAction* ATrans = nullptr;
    QAction* AIter = nullptr;
    QAction* AVariant = nullptr;
    QAction* AVarStart = nullptr;
    QAction* AClearSelection = nullptr;
    QAction* ALeft = nullptr;
    QAction* ARight = nullptr;
    QAction* AUp = nullptr;
    QAction* ADown = nullptr;
    QAction* APageUp = nullptr;
    QAction* APageDown = nullptr;
    QAction* AHome = nullptr;
    QAction* AEnd = nullptr;
    std::vector<QAction*> Actions;

protected:
    // The main text's window, opened when it is not shown; none when it
    // cannot be.
    virtual TDChild* TextWindow();
    // One key to the main text's window.
    virtual void SendKey(TDChild& window, const TKeyStroke& key);
    // The reading's text, starting from text; false when cancelled.
    virtual bool EnterText(QString& text);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildActions();
    QAction* MakeAction(const QString& caption, const QList<QKeySequence>& keys);
    void BuildVariantPanel();
    void BuildSettingsPanel();
    void BuildAppPanel();
    void FillLists();
    void FitHeight();
    TAppFile* TargetPart();
    void RecordOver(TDChild& window, TManualKeyword keyword, const QString& typed);
    void SendKeys(const std::vector<TKeyStroke>& keys);

    TDatei* D = nullptr;  // not owned; cleared when the document goes
    bool FSelectSpan = false;
};
