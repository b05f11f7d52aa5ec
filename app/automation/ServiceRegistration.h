#pragma once

#include <QString>
#include <QStringList>

// Registration of the automation server with the session bus: a service
// file per class object ("QRX.Application.service",
// "QRX.TextWindow.service") that lets the bus start the program with
// "-Automation" when a client asks for the name. "REGSERVERPERUSER" writes
// them into the user's session-service folder, "UNREGSERVERPERUSER"
// removes them; "REGSERVER" and "UNREGSERVER" do the same in the folder of
// all users (root only).

// The user's folder: $XDG_DATA_HOME/dbus-1/services, by default under
// ~/.local/share; else the folder of all users.
QString ServiceFolder(bool perUser);
QString ServiceFileText(const QString& busName, const QString& programPath);

// Both raise EFileError naming the file; removing a file that is not
// there is no failure.
void WriteServiceFiles(const QString& folder, const QString& programPath);
void RemoveServiceFiles(const QString& folder);

// Runs the registration switch among params; the exit status (0 done,
// 1 failed, with the reason on stderr).
int RunRegistration(const QStringList& params, const QString& programPath);
