/*
 * Opens a pseudo-terminal pair, puts the slave in raw mode and manages a symbolic link that names
 * it. When Open fails, the descriptors it has opened stay in the members until Close or the
 * destructor releases them. The link functions keep no state, so the caller passes the same target
 * to both.
 */
#include "station-sim/PseudoTerminal.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace skz::sim {

namespace {

std::string Failure(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

bool PseudoTerminal::Open(std::string& error) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        error = Failure("posix_openpt");
        return false;
    }
    // The slave cannot be opened until both calls have succeeded.
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        error = Failure("grantpt/unlockpt");
        return false;
    }
    const char* name = ptsname(master_);
    if (name == nullptr) {
        error = Failure("ptsname");
        return false;
    }
    slavePath_ = name;
    heldSlave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    if (heldSlave_ < 0) {
        error = Failure("open " + slavePath_);
        return false;
    }
    termios settings{};
    if (tcgetattr(heldSlave_, &settings) != 0) {
        error = Failure("tcgetattr");
        return false;
    }
    // Raw mode turns off echo, line editing and CR/LF translation, which would alter the bytes
    // passing through.
    cfmakeraw(&settings);
    if (tcsetattr(heldSlave_, TCSANOW, &settings) != 0) {
        error = Failure("tcsetattr");
        return false;
    }
    const int flags = fcntl(master_, F_GETFL);
    if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = Failure("fcntl");
        return false;
    }
    return true;
}

void PseudoTerminal::Close() {
    if (heldSlave_ >= 0) {
        close(heldSlave_);
        // Marking it closed lets the destructor call Close again without harm.
        heldSlave_ = -1;
    }
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
}

bool CreateLink(const std::string& link, const std::string& target, std::string& error) {
    struct stat existing {};
    // lstat looks at the link itself, so a link whose target is gone is still found and replaced.
    if (lstat(link.c_str(), &existing) == 0) {
        if (!S_ISLNK(existing.st_mode)) {
            error = link + " exists and is not a symbolic link; not replacing it";
            return false;
        }
        if (unlink(link.c_str()) != 0) {
            error = Failure("unlink " + link);
            return false;
        }
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        error = Failure("symlink " + link);
        return false;
    }
    return true;
}

void RemoveLink(const std::string& link, const std::string& target) {
    std::array<char, 4096> pointsTo{};
    const ssize_t length = readlink(link.c_str(), pointsTo.data(), pointsTo.size() - 1);
    // A link that has since been pointed elsewhere is left alone.
    if (length > 0 && std::string(pointsTo.data(), static_cast<std::size_t>(length)) == target) {
        unlink(link.c_str());
    }
}

} // namespace skz::sim
