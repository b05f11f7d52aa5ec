#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QListWidget;
struct TSiglum;

// Picks sigla to insert from a document's list: one row per siglum, as
// many rows as the user selects. On OK Chosen holds one byte per siglum,
// 1 for a chosen one; on Cancel it stays as it was.
class TSiglaChoiceDlg : public QDialog {
public:
    TSiglaChoiceDlg(QWidget* Owner, const std::vector<TSiglum>& Sigla, std::vector<uint8_t>& Chosen);

    void accept() override;

private:
    std::vector<uint8_t>& FChosen;
    QListWidget* FList;
};

// The dialog above, run modally; true on OK with at least one siglum chosen.
bool ExecuteSiglaChoiceDlg(QWidget* Owner, const std::vector<TSiglum>& Sigla, std::vector<uint8_t>& Chosen);
