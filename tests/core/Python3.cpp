/*
 * Runs a Python 3 script on the given input and returns its output lines, or no value where
 * python3 is not installed.
 */
#include "Python3.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

std::optional<QList<QByteArray>> RunPython3(const QString& script, const QByteArray& input)
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(python, {"-c", script});
    EXPECT_TRUE(process.waitForStarted());
    process.write(input);
    // A script that reads to the end of its input would otherwise wait until the time limit.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}
