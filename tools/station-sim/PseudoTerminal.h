#pragma once

// The pseudo-terminal that stands in for the serial port, and the link that names it.

#include <string>

namespace skz::sim {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() { Close(); }

    // Opens the master (non-blocking) and keeps one slave descriptor open, in raw mode,
    // for the simulator's whole life: the program may then open and close the slave as
    // often as it likes without the master ever seeing a hang-up. false and `error` set
    // on failure.
    bool Open(std::string& error);
    // Closes the master and the slave descriptor held here.
    void Close();

    int Master() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

private:
    int master_ = -1;
    int heldSlave_ = -1;
    std::string slavePath_;
};

// Makes `link` a symbolic link to `target`. An old symbolic link there is replaced;
// anything else there is refused.
bool CreateLink(const std::string& link, const std::string& target, std::string& error);
// Removes `link` if it is still the symbolic link to `target`.
void RemoveLink(const std::string& link, const std::string& target);

} // namespace skz::sim
