/*
 * Gives a test a folder of its own and moves whole files in and out of it as raw bytes. The
 * constructor creates the folder under the system's temporary directory, and the destructor
 * restores write access and then deletes the tree.
 */
#include "TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace skz::test {

TempFolder::TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::temp_directory_path() / ("skz-test-" + std::to_string(random()));
        // Returns false when the name is already taken, so creation itself is the check and two
        // test processes cannot share a folder. Other failures throw at once.
        if (std::filesystem::create_directory(path_)) {
            return;
        }
    }
    throw std::runtime_error("No free name for a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken the write right away; give it back so that the folder can go.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Cannot read " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("Cannot write " + file.string());
    }
}

} // namespace skz::test
