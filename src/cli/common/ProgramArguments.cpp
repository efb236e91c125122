/*
 * Converts wide arguments to UTF-8 through QString, starting at index 1 to leave out the program's
 * name; an empty list gives none.
 */
#include "cli/common/ProgramArguments.h"

#include <QString>

namespace skz::cli {

std::vector<std::string> Utf8Arguments(const std::vector<std::u16string>& wide) {
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < wide.size(); ++i) {
        arguments.push_back(
            QString::fromUtf16(wide[i].data(), static_cast<qsizetype>(wide[i].size()))
                .toStdString());
    }
    return arguments;
}

} // namespace skz::cli
