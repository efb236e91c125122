#pragma once

// A fresh empty working folder for one test, as the program's current folder: "Preset.ini"
// is read and written there.

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace skz::test {

class WorkFolder {
public:
    WorkFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
    ~WorkFolder() { QDir::setCurrent(previous_); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    QString Path(const QString& name) const { return folder_.filePath(name); }
    // Writes a file in the folder.
    void Write(const QString& name, const std::string& content) const;
    std::string Read(const QString& name) const;

private:
    QString previous_;
    QTemporaryDir folder_;
};

} // namespace skz::test
