#pragma once

#include "editor/toolwindows/TFrmDesigner.h"

#include <QModelIndex>
#include <QVariant>
#include <cstdint>

class QCheckBox;
class QStandardItemModel;
class QTreeView;
class TDCFile;
class TDatei;

// The "Document Navigation" tool window: a tree of the open documents that
// show a window and have no parent document, with their associated
// documents and their parts; parts with an open window are drawn bold.
// Clicking a node (or Enter) brings its windows to the front, a double
// click opens a part's window. The tree is rebuilt whenever windows open
// or close, unless rebuilding is suspended (BeginUpdate/EndUpdate nest).
// Nodes name documents and parts that may have gone since the last
// rebuild: each use looks them up among the open documents first. At most
// one exists; it frees itself when closed.
class TDocNavigation : public TFrmSizeableDesigner {
    Q_OBJECT
public:
    explicit TDocNavigation(QWidget* owner);
    ~TDocNavigation() override;

    // The open window, none when closed.
    static TDocNavigation* Instance();
    // The open window shown, else one made owned by Owner and shown.
    static TDocNavigation* Show(QWidget* Owner);

    QString GetSettingsSection() const override { return QStringLiteral("DocumentNavigator"); }
    void LoadSettings() override;
    void SaveSettings() override;

    void BeginUpdate();
    void EndUpdate();
    // Rebuilds the tree unless rebuilding is suspended.
    void MyUpdate();

    // The part of the selected node (a document node's main text); none
    // when nothing is selected. Setting selects the first node of the part.
    TDCFile* SelectedDCFile() const;
    void SetSelectedDCFile(TDCFile* part);

    // The actions on a node: a click or Enter, a double click, the mouse
    // moving over it.
    void NodeClicked(const QModelIndex& index);
    void NodeDoubleClicked(const QModelIndex& index);
    void NodeHovered(const QModelIndex& index);

    // How a node is drawn now: a part with an open window, and every
    // document node, in bold.
    static bool DrawnBold(const QModelIndex& index);

    QTreeView* TV = nullptr;
    QCheckBox* BActivateOnHover = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first node of that kind whose data is object.
    void SelectNode(int32_t kind, const QVariant& object);

    QStandardItemModel* FModel = nullptr;  // owned by the window
    int32_t FUpdating = 0;                 // nesting of suspended rebuilds
};

// The document road's calls to the navigator, each doing nothing while it
// is closed.
namespace DocNavigationHooks {
void Update();
void BeginUpdate();
void EndUpdate();
void SelectPart(TDCFile& part);
}  // namespace DocNavigationHooks
