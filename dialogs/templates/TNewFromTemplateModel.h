#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// What the "Use Document Format" dialog shows and answers: the templates of
// the templates folder, the chosen file (a template or any document file
// ending in ".qrx"), its description, renaming and deleting templates, and
// the page and folder remembered between runs (settings "Preferences" /
// "TemplatesPage" and "Paths" / "TemplateDocs").
class TNewFromTemplateModel {
public:
    static constexpr int32_t TemplatePage = 0;
    static constexpr int32_t FilePage = 1;

    explicit TNewFromTemplateModel(const QString& folder);

    void Load();
    const QStringList& Templates() const { return FTemplates; }
    // The page to show first: the file page when there is no template.
    int32_t StartPage() const;
    // The folder the file page shows first.
    QString StartFolder() const;

    void ChooseTemplate(const QString& caption);
    // A folder or a file whose extension is not exactly ".qrx" chooses
    // nothing.
    void ChooseFile(const QString& path);
    void ChooseNothing();
    const QString& FileName() const { return FFileName; }
    const QString& Description() const { return FDescription; }
    bool OkEnabled() const { return !FFileName.isEmpty(); }
    // Whether OK may close the dialog now.
    bool CanAccept(bool filePageActive, bool templateSelected) const;

    // Renames the template file of oldCaption after the caption the user
    // typed. A caption that holds forbidden characters loses them; one that
    // becomes empty, "." or "..", or a file that cannot be moved, is
    // refused with a beep. The caption to show (the new or the old one).
    QString RenameTemplate(const QString& oldCaption, const QString& typed);
    // Asks first; true when the template was deleted.
    bool DeleteTemplate(const QString& caption);

    void StoreSettings(int32_t page, const QString& folder) const;

private:
    void RefreshDescription();

    QString FFolder;
    QStringList FTemplates;
    QString FFileName;
    QString FDescription;
};
