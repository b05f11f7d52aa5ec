#pragma once

#include <QString>
#include <functional>
#include <memory>

// Tells the running instances of the program of one user from each other:
// every instance holds a shared lock on one file in the temporary folder
// for as long as it runs. An instance that can take the lock exclusively
// runs alone, so files of the temporary folder that look left over are
// not held by another instance.
class TInstanceMarker {
public:
    // Marks this instance. whenAlone runs first, while no other instance
    // can start or run, when none runs. Without a usable marker file the
    // result is null and whenAlone does not run.
    static std::unique_ptr<TInstanceMarker> Enter(const QString& folder, const std::function<void()>& whenAlone);
    ~TInstanceMarker();
    TInstanceMarker(const TInstanceMarker&) = delete;
    TInstanceMarker& operator=(const TInstanceMarker&) = delete;

private:
    explicit TInstanceMarker(int fd) : FHandle(fd) {}

    int FHandle;
};
