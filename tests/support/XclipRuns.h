#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The X clipboard judged by xclip. A test that needs a real X server runs
// its own program again under xvfb-run, with the helper variable set so that
// only the helper test runs there.

// Runs xclip with ARGS (feeding INPUT when given) and serves this process's
// events meanwhile, since xclip may read the selection from us.
QByteArray Xclip(const QStringList& args, const QByteArray& input = QByteArray());

// The clipboard's content of TARGET as xclip reads it.
QByteArray XclipOut(const QString& target);

// Why the X run cannot be made here (xvfb-run or xclip missing); empty when it can.
QString XclipRunMissing();

// Runs this test program under xvfb-run with HELPERVARIABLE set to 1 and the
// gtest filter FILTER; the helper's output, and whether it passed.
bool RunHelperUnderXvfb(const char* helperVariable, const QString& filter, QByteArray& output);
