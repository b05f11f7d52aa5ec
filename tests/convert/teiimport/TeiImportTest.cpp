// The TEI import: each case a small file whose parts' markup is compared.
#include "TeiImportSupport.h"

#include "document/TDatei.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(TeiImport, Explore)
{
    const QDir dir(TestData(QStringLiteral("tei/import")));
    for (const QString& name : dir.entryList({QStringLiteral("*.xml")})) {
        TDocumentTest t;
        TDatei* D = ImportTeiFile(dir.filePath(name));
        if (D == nullptr) {
            std::cout << name.toStdString() << ": FAILED " << t.Boxes().toStdString() << "\n";
            continue;
        }
        std::cout << name.toStdString() << ":\n  T: [" << TeiPartText(*D, "Text").toStdString() << "]\n  A1: ["
                  << TeiPartText(*D, "A1").toStdString() << "]\n  boxes: " << t.Boxes().toStdString() << "\n";
    }
}
