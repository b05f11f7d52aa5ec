#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;

// The "Legacy" tab of the document format dialog: only its controls, laid
// out. What they show and write is TLegacyTabPresenter's.
class TLegacyTab : public QWidget {
    Q_OBJECT
public:
    explicit TLegacyTab(QWidget* parent);

    QCheckBox* BHTMLChapter = nullptr;
    QButtonGroup* RGHTMLChapterLine = nullptr;  // ids 0..3
    QCheckBox* BRedirect0901 = nullptr;
    QComboBox* CBSavedVersion = nullptr;  // item data: the file version
};
