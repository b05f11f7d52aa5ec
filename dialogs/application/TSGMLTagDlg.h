#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

class QListWidget;
class QPushButton;

// "Insert HTML Tag" / "Insert XML/TEI Tag": one tag chosen from the tag
// file of its kind ("HTML.txt", "TEI.txt"), one tag a line. A line "*name"
// stands for the pair "name||/name" (opening and closing tag around the
// selection). The list shows each line shortened; OK hands the whole line
// on as it was read, in any script.
class TSGMLTagDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t KindHtml = 0;
    static constexpr int32_t KindTei = 1;

    // PC is emptied now and receives the chosen line on OK.
    TSGMLTagDlg(QWidget* AOwner, QString& APC, int32_t AArt);

    // The file of tag kind Art the list comes from: the user's own
    // ("HTML_.txt", "TEI_.txt" in the settings folder) when it exists, else
    // the one shipped with the program.
    static QString TagFileName(int32_t Art);
    // What the list shows of a line.
    static QString ShownTag(const QString& line);

    // Whether the tag file could be read; when not, the launcher reports it
    // and cancels.
    bool Loaded() const { return FLoaded; }
    // The whole lines behind the list's items, in the same order.
    const QStringList& Lines() const { return LBTags1; }

    void BOKClick();

    QListWidget* LBTags = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void LoadTags();

    QString& PC;  // the caller's tag line
    int32_t Art;
    QStringList LBTags1;
    bool FLoaded = false;
};
