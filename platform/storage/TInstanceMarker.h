#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

// Tells the running instances of the program of one user from each other.
// The marker file "Lectiora-<uid>.running" lies in a folder that every
// instance of the user shares whatever its runtime or temporary folder (the
// state folder). Each instance holds a lock on one byte of it, its number
// (1 to 65535), for as long as it runs; the kernel drops the lock however
// the process ends, so a number nobody holds belongs to no running
// instance. Byte 0 is held while an instance enters: instances take their
// numbers one at a time.
// Beside the marker, "Lectiora-<uid>-<number>.folders" records the folders
// in which the instance of that number made temporary files; the first
// start after it has gone takes the record over, to clear those folders.
class TInstanceMarker {
public:
    static constexpr uint16_t NoNumber = 0;

    // Marks this instance. whenAlone runs first, while no other instance
    // can enter, when no other one runs. Without a usable marker file the
    // result is null and whenAlone does not run.
    static std::unique_ptr<TInstanceMarker> Enter(const QString& folder, const std::function<void()>& whenAlone);
    // Removes the marker file an earlier build kept in folder (whole-file
    // locks), unless an instance of that build still holds it.
    static void RemoveUnusedMarker(const QString& folder);
    ~TInstanceMarker();
    TInstanceMarker(const TInstanceMarker&) = delete;
    TInstanceMarker& operator=(const TInstanceMarker&) = delete;

    uint16_t Number() const { return FNumber; }
    // This instance or another running one holds number. When the marker
    // cannot be asked, the number counts as running: nothing of it goes.
    bool IsRunning(uint16_t number) const;
    // Records folder (once per run) as holding temporary files of this
    // instance. A record that cannot be written only costs the clean-up.
    void NoteFolder(const QString& folder);
    // The folders that instances no longer running had recorded, taken over
    // while this one entered.
    const QStringList& LeftOverFolders() const { return FLeftOverFolders; }

private:
    TInstanceMarker(int fd, const QString& folder) : FHandle(fd), FFolder(folder) {}
    void TakeLeftOverRecords();
    bool TakeNumber();
    bool OthersRun() const;
    QString RecordPath(uint16_t number) const;

    int FHandle;
    QString FFolder;
    uint16_t FNumber = NoNumber;
    QStringList FLeftOverFolders;
    QSet<uint16_t> FTakenOver;  // numbers whose records were taken: not picked again by this start
    QSet<QString> FNotedFolders;
};
