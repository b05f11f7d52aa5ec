#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Runs a python3 script as an outside judge: input goes to its standard
// input, its standard output comes back as lines. Nothing when python3 is not
// installed (the caller skips its test); a failing script fails the test.
std::optional<QList<QByteArray>> RunPython3(const QString& script, const QByteArray& input = {});
