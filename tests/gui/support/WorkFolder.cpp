/*
 * Writes and reads whole files in the test's folder, throwing when a write fails.
 */
#include "WorkFolder.h"

#include <QFile>
#include <stdexcept>

namespace skz::test {

void WorkFolder::Write(const QString& name, const std::string& content) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(content.data(), static_cast<qint64>(content.size())) !=
            static_cast<qint64>(content.size())) {
        throw std::runtime_error("cannot write " + name.toStdString());
    }
}

std::string WorkFolder::Read(const QString& name) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened reads as empty, so a missing file and an empty one look
        // alike here.
        return {};
    }
    return file.readAll().toStdString();
}

} // namespace skz::test
