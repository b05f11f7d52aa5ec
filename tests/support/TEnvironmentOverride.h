#pragma once

#include <QByteArray>

// Sets an environment variable for as long as it lives and then gives the
// variable back its old state (its value, or unset).
class TEnvironmentOverride {
public:
    TEnvironmentOverride(const char* name, const QByteArray& value)
        : FName(name), FWasSet(qEnvironmentVariableIsSet(name)), FOldValue(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~TEnvironmentOverride()
    {
        if (FWasSet)
            qputenv(FName, FOldValue);
        else
            qunsetenv(FName);
    }
    TEnvironmentOverride(const TEnvironmentOverride&) = delete;
    TEnvironmentOverride& operator=(const TEnvironmentOverride&) = delete;

private:
    const char* FName;
    bool FWasSet;
    QByteArray FOldValue;
};
