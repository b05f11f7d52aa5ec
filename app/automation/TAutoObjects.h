#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class TAutoObject;

// Every automation object alive, with the clients that hold it. Each
// object handed to a client is held for that client (its unique bus name)
// until the client releases it or leaves the bus; an object that no client
// holds and no child leans on is ended once no call runs, children
// before parents. Objects made by the class objects count for the server's
// life: when the last of them ends, OnLastCountedRelease runs.
class TAutoObjects {
public:
    TAutoObjects();
    ~TAutoObjects();
    TAutoObjects(const TAutoObjects&) = delete;
    TAutoObjects& operator=(const TAutoObjects&) = delete;

    // Takes an object over and gives it its path ("/Range/3"); counted
    // when a class object made it. Unheld it lives until the next Collect.
    TAutoObject* Adopt(std::unique_ptr<TAutoObject> object, bool counted = false);
    // The object at path; none when there is none (or it ended).
    TAutoObject* Find(const QString& path) const;
    bool IsAlive(const TAutoObject* object) const;

    void Hold(TAutoObject& object, const QString& client);
    // Drops the client's hold; ends what nothing keeps any more.
    void Release(TAutoObject& object, const QString& client);
    // The client left the bus: all its holds go.
    void ClientGone(const QString& client);
    bool HoldsAny(const QString& client) const;

    // A call is served. Nothing ends while any call runs (a member that
    // asks the user lets further calls in, which may release the objects
    // the first one works on); the end of the outermost call collects.
    void BeginCall() { ++FCalls; }
    void EndCall();

    // Ends every object that nothing keeps, unless a call runs.
    void Collect();

    int32_t Count() const { return int32_t(FObjects.size()); }
    int32_t CountedCount() const;
    // The paths below a folder ("/Range": "/Range/1" ...) or the folders in use ("").
    QStringList ChildNames(const QString& folder) const;

    std::function<void()> OnLastCountedRelease;

    // The list of the running server, while one exists: editor objects
    // make their automation objects into it.
    static TAutoObjects* Current();

private:
    void End(TAutoObject* object);
    static bool Unkept(const TAutoObject& object);

    std::map<QString, std::unique_ptr<TAutoObject>> FObjects;  // by path
    std::map<QString, int32_t> FLastNumber;                      // by class
    int32_t FCalls = 0;                                          // calls running, nested
};
