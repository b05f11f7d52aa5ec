#pragma once

#include "DocumentTestSupport.h"
#include "document/seams/TExportPhylipDlg.h"
#include "document/seams/TExportSalemansDlg.h"
#include "document/seams/TDateiShell.h"
#include "platform/TEscapeCheck.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class TAppFile;
class TDatei;

// A document for the witness matrices: sigla "A".."D" for witnesses 1..4,
// the main text "a b c ... n" and the apparatus entries given, its lines
// broken by the fake line breaker. With sources, a second apparatus part
// holds those entries and records the sources ("[" opens, "]" closes);
// without, every witness is present everywhere.
class TMatrixDoc {
public:
    explicit TMatrixDoc(const QByteArray& apparatus, const QByteArray& sigla = QByteArray(),
                        const QByteArray& sources = QByteArray());
    TDatei& D() { return *FD; }
    TAppFile& App();
    TDocumentTest& Test() { return FTest; }
    TRecordingInteraction& UI() { return FTest.UI(); }
    QString File(const QString& name) const { return FTest.Docs() + u'/' + name; }

private:
    TDocumentTest FTest;
    TDatei* FD = nullptr;
};

// An entry for main-text word W (one word) or W..W2.
QByteArray MatrixEntry(int32_t W, const QByteArray& text, int32_t W2 = -1);
std::vector<TBlockMs> MatrixWitnesses(std::vector<uint32_t> numbers);

// Dialogs that answer OK with the choices they were given.
struct TChosenPhylipDlg : TExportPhylipDlg {
    bool Execute() override { return true; }
};
struct TChosenSalemansDlg : TExportSalemansDlg {
    bool Execute() override { return true; }
};

// Records the save dialogs of the exports and answers them in turn; an
// empty queue cancels.
class TExportFileShell : public TDateiShell {
public:
    QString SaveFileDialog(TOpenDialogRequest& R) override;
    void SetStatusGauge(int32_t percent) override { FGauge.push_back(percent); }
    std::vector<TOpenDialogRequest> FRequests;
    QStringList FAnswers;
    std::vector<int32_t> FGauge;
};
TExportFileShell& UseExportFileShell();

// Esc is pressed at the n-th look (from 1); 0 never.
class TCountedEscape : public TEscapeCheck {
public:
    explicit TCountedEscape(int32_t at) : FAt(at) {}
    bool PeekEscape(int32_t) override { return ++FCalls == FAt; }
    int32_t FCalls = 0;

private:
    int32_t FAt;
};
TCountedEscape& UseCountedEscape(int32_t at);
