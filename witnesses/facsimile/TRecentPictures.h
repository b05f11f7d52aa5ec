#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TQRXIniFile;

// The recently viewed pictures with their view parameters, most recent
// first, each address once. Kept in the settings section "GraphicFiles"
// (value name = address, value = view parameters): read when the viewer
// module starts, rewritten when it ends.
class TRecentPictures {
public:
    static constexpr int MaxCount = 24;

    void Read(TQRXIniFile& settings);
    // Erases the section and writes one value per entry with an address.
    void Write(TQRXIniFile& settings) const;

    // The stored parameters of address; empty when it has none.
    QString ParamsOf(const QString& address) const;
    // Sets the parameters of address where it stands, first when it is new.
    void Store(const QString& address, const QString& params);
    // Puts address first with params, drops other entries of it and those
    // past MaxCount. An empty address is not stored.
    void MoveToTop(const QString& address, const QString& params);
    QStringList Addresses() const;

    // The program's list: read from the settings on first use.
    static TRecentPictures& Current();
    // Writes the program's list back, at the end of the program.
    static void WriteCurrent();

private:
    std::vector<std::pair<QString, QString>> FEntries;  // address, params
};
