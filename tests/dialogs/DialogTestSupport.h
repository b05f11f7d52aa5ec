#pragma once

#include "platform/draw/TRecordingTarget.h"
#include "support/TTestContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QListWidget;

// The texts of a list's items, in order.
QStringList Captions(const QListWidget& list);

// The text runs a recording holds, in drawing order.
std::vector<TTextRun> TextRuns(const TRecordingTarget& target);

// A QApplication for widget tests, made on first use and kept for the run.
void EnsureApplication();

// A test context whose data folder (with its "Templates" folder) and
// documents folder lie in its temporary folder.
class TDialogTest {
public:
    TDialogTest();
    TTestContext& Test() { return FTest; }
    QString Templates() const;  // with a closing "/"
    QString Docs() const { return FDocs; }
    // A document file holding a Format part and the description.
    QString WriteDocument(const QString& path, const QString& description) const;

private:
    TTestContext FTest;
    QString FDocs;
};
