#pragma once

#include "core/format/TSchrift.h"
#include "support/TTestContext.h"

#include <QString>
#include <QStringList>
#include <memory>

class TDeviceContext;
class TDrawTarget;

// A test's world for the font machines: a fresh application context on
// the project's font set.
class TShapingContext {
public:
    TShapingContext();
    TTestContext& Test() { return *FTest; }
    // A complete format of a family at a size in tenths of a point.
    static TSchrift Format(const QString& family, int32_t deciPt = 120);
    // The file the font store resolves a family to.
    QString FileOf(const QString& family);
    // A device context in logical units (1/100 mm) on a target.
    std::unique_ptr<TDeviceContext> DeviceContext(TDrawTarget& target);

private:
    std::unique_ptr<TTestContext> FTest;
};

// The answer of fontTools (tests/data/shaping/ot_facts.py); empty when
// python3 with fontTools cannot run it.
QString FontToolsFacts(const QStringList& arguments);
