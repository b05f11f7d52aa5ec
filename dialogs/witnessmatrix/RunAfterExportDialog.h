#pragma once

#include <QString>

class QWidget;

// "Application to execute after export": an open dialog listing the
// executable files, starting in the folder of current. The chosen file's
// path; empty on Cancel.
QString ChooseProgramToRun(QWidget* owner, const QString& current);
