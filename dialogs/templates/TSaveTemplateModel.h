#pragma once

#include <QString>
#include <vector>

// What the "Save As Document Template" dialog shows and answers: the
// templates already in the templates folder with the time of their last
// change, and the name the user settles on.
class TSaveTemplateModel {
public:
    struct TEntry {
        QString Caption;  // the template's name
        QString Info;     // date and time of its file
    };

    explicit TSaveTemplateModel(const QString& folder);

    // Lists the folder again; a folder that is not there lists nothing.
    void Load();
    const std::vector<TEntry>& Entries() const { return FEntries; }
    // An item chosen in the list proposes its name.
    void Choose(int32_t i);

    QString Name;  // the name typed or chosen

private:
    QString FFolder;
    std::vector<TEntry> FEntries;
};
