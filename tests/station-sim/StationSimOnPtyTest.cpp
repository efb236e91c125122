// The simulator binary on a real pseudo-terminal, driven the way the program drives its
// serial port. Every read waits with poll() under a generous bound, so nothing can hang.

#include "GoldenFrames.h"
#include "LineBytes.h"
#include "TrafficLogFile.h"
#include "proto/modbus/MasterAnsw.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

// POSIX expects programs to declare this themselves. It has to stay at global scope: inside the
// namespace it would name a different variable and fail to link.
extern char** environ;

namespace skz {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Applies to each waiting call, not to a whole test: ReadLine, for instance, starts a new bound
// for every character.
constexpr std::chrono::seconds BOUND{20};
// How long the line is watched to show that nothing more comes.
constexpr std::chrono::milliseconds QUIET{200};

// Waits for `events` on `fd` until `deadline`; false when the deadline passed first.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline,
             short* revents = nullptr) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast drops fractions, so with less than a millisecond left, or just overrun, the
        // count is 0 and one last short poll still follows.
        if (left.count() < 0) {
            return false;
        }
        pollfd p{fd, events, 0};
        // The extra millisecond makes up for the dropped fraction: 0.4 ms left becomes 0, and a
        // timeout of 0 would spin instead of wait.
        const int ready = poll(&p, 1, static_cast<int>(left.count()) + 1);
        if (ready > 0) {
            // poll() also reports POLLHUP and POLLERR when they were not asked for, so a true
            // result does not promise data; callers that care look here.
            if (revents != nullptr) {
                *revents = p.revents;
            }
            return true;
        }
        // A signal only interrupts the wait, so the loop goes on with the time still left. Other
        // errors end it as a timeout would.
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// The tests declare this before their SimProcess, so the simulator is gone before the directory
// and everything in it is removed.
class TempDir {
public:
    TempDir() {
        std::string pattern = testing::TempDir() + "skz-sim-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, which is why it needs a writable buffer and not a
        // literal.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Owns the child process and the read end of a pipe connected to its standard output. A positive
// pid_ means a child that has not been reaped yet.
class SimProcess {
public:
    explicit SimProcess(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The order matters: the write end first becomes the child's standard output, and only
        // then are both original descriptors closed in the child.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        std::vector<std::string> words = {SKZ_STATION_SIM};
        words.insert(words.end(), args.begin(), args.end());
        // argv points into the strings of `words`, so `words` must not change from here until the
        // spawn.
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, SKZ_STATION_SIM, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The child must hold the only write end. If this copy stayed open, reading would never
        // see the end of the output when the simulator exits.
        close(out[1]);
        stdout_ = out[0];
    }

    ~SimProcess() {
        // Skipped once WaitExit has reaped the child, as its number may belong to another process
        // by then. SIGKILL cannot be ignored, so the waitpid does not hang.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(stdout_);
    }

    // Everything the simulator printed until it closed its standard output (it exited) or
    // until `until` appeared.
    std::string ReadOutput(const std::string& until) {
        const auto deadline = std::chrono::steady_clock::now() + BOUND;
        // Searches everything read so far, so text that has already come returns at once, and
        // later calls still return the earlier output. A read may also take in more than `until`.
        while (output_.find(until) == std::string::npos && WaitFor(stdout_, POLLIN, deadline)) {
            char chunk[256];
            const ssize_t count = read(stdout_, chunk, sizeof chunk);
            if (count <= 0) {
                // Only a read of 0 is the end of the output; an error leaves closed_ false, and
                // WaitExit then gives -1.
                closed_ = count == 0;
                break;
            }
            output_.append(chunk, static_cast<std::size_t>(count));
        }
        return output_;
    }

    // The exit status once standard output has closed (the simulator only closes it by
    // exiting); -1 when it has not closed in time.
    int WaitExit() {
        // Text that never appears makes ReadOutput go on to the end of the output or to the bound.
        // Only after the end is waitpid called, since it has no time limit of its own.
        ReadOutput("\x01never printed");
        if (pid_ <= 0 || !closed_) {
            return -1;
        }
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) {
            return -1;
        }
        pid_ = -1;
        // A death by signal is mapped as shells do it, so SIGTERM (15) gives 143. A 0 from Stop
        // therefore means that the simulator caught the signal and exited by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int Stop() {
        kill(pid_, SIGTERM);
        return WaitExit();
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    bool closed_ = false;
    std::string output_;
};

// The serial port as the program opens it: raw, 8N1, no flow control.
class Port {
public:
    explicit Port(const std::string& path) {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
        // O_NONBLOCK leaves all the waiting to WaitFor, with its deadline.
        fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios settings{};
        if (fd_ < 0 || tcgetattr(fd_, &settings) != 0) {
            return;
        }
        // Without raw mode the terminal layer would echo input and translate CR and LF, and the
        // byte comparisons would fail.
        cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD | CS8;
        settings.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CRTSCTS);
        cfsetspeed(&settings, B9600);
        tcsetattr(fd_, TCSANOW, &settings);
    }
    ~Port() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    void Write(const std::string& bytes) {
        // A failed assertion leaves only this method, not the test, and the bytes are then not
        // added to `written`.
        ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        written += bytes;
    }

    // Reads until `count` bytes have come (or the bound has passed).
    std::string Read(std::size_t count) {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + BOUND;
        while (got.size() < count && WaitFor(fd_, POLLIN, deadline)) {
            char chunk[512];
            // Never asks for more than is still missing, so bytes beyond `count` stay queued for
            // the next read.
            const ssize_t n = read(fd_, chunk, std::min(sizeof chunk, count - got.size()));
            if (n <= 0) {
                break;
            }
            got.append(chunk, static_cast<std::size_t>(n));
        }
        received += got;
        return got;
    }

    // Reads one line through its CR LF.
    std::string ReadLine() {
        std::string line;
        // Goes one byte at a time so that nothing after the CR LF is consumed. An empty read, from
        // a timeout or a closed line, returns the part received so far.
        while (!line.ends_with("\r\n")) {
            const std::string next = Read(1);
            if (next.empty()) {
                break;
            }
            line += next;
        }
        return line;
    }

    // Both directions are kept in full, to be compared with the simulator's own traffic log.
    std::string written;
    std::string received;

private:
    int fd_ = -1;
};

TEST(StationSimOnPty, DialReadArchiveHangUpAndLog) {
    TempDir dir;
    const std::string link = dir / "ttySKZ";
    const std::string logPath = dir / "traffic.log";
    SimProcess sim({"--link", link, "--log", logPath, "--records", "3", "--dial-delay-ms", "50"});
    // The port may be opened only after this line, which tells that the link is in place.
    ASSERT_EQ(sim.ReadOutput("\n"), "READY " + link + "\n");

    std::string written;
    std::string received;
    {
        // The program opens and closes the port once per connection cycle.
        Port probe(link);
        ASSERT_TRUE(probe.IsOpen());
        probe.Write("AT\r\n\r");
        // Echo is still on. The OK comes right after the CR that ends the command, and the
        // remaining LF and CR are echoed behind it: 3 + 6 + 2 = 11 characters.
        EXPECT_EQ(probe.Read(11), "AT\r\r\nOK\r\n\n\r");
        written += probe.written;
        received += probe.received;
    }
    Port port(link);
    ASSERT_TRUE(port.IsOpen());
    port.Write("ATE0\r\n\r");
    // Echo goes off with this command, so its trailing LF and CR no longer come back: 5 + 6 = 11.
    EXPECT_EQ(port.Read(11), "ATE0\r\r\nOK\r\n");
    port.Write("ATD123\r");
    EXPECT_EQ(port.Read(16), "\r\nCONNECT 9600\r\n");

    port.Write(":0A0300010005ED\r\n");
    FrameBuffer work{};
    std::vector<std::int32_t> values(5);
    const std::string answer = port.ReadLine();
    ASSERT_EQ(DecodeAnswer(test::AsciiOf(answer), work, ModBusDef::HOLDING_REG_READ, 1, 5, values),
              1)
        << answer;
    EXPECT_EQ(values, (std::vector<std::int32_t>{0xF130, 4800, 1250, 0xFF88, 500}));

    port.Write("history\r\n");
    for (int record = 0; record < 3; ++record) {
        const std::string frame = port.ReadLine();
        std::vector<std::int32_t> registers(32);
        EXPECT_EQ(DecodeAnswer(test::AsciiOf(frame), work, ModBusDef::ANSW_ONLY, 0, 32, registers),
                  1)
            << "record " << record << ": " << frame;
    }

    port.Write(test::kNotice + test::kNotice);
    port.Write("ATH\r\n\r");
    EXPECT_EQ(port.Read(6), "\r\nOK\r\n");
    // After the last record and the hang-up answer the line stays silent.
    EXPECT_FALSE(WaitFor(port.Fd(), POLLIN, std::chrono::steady_clock::now() + QUIET));
    written += port.written;
    received += port.received;

    // The simulator has to exit before the log is read, so that nothing more can be written to it.
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_FALSE(fs::is_symlink(link));

    const auto log = test::ReadTrafficLog(logPath);
    EXPECT_EQ(log.rx, written);
    // Holds only because the reads above consumed every byte the simulator sent, on both openings
    // of the port.
    EXPECT_EQ(log.tx, received);
    EXPECT_TRUE(log.stampsInOrder);
    const std::vector<std::string> expectedEvents = {
        "ready " + link, "mode data", "history 3 records", "mode command", "stop SIGTERM"};
    EXPECT_EQ(log.events, expectedEvents);
}

TEST(StationSimOnPty, VanishesWhileThePortIsOpen) {
    TempDir dir;
    const std::string link = dir / "ttySKZ";
    const std::string logPath = dir / "traffic.log";
    SimProcess sim({"--link", link, "--log", logPath, "--dial-delay-ms", "0", "--vanish-after", "2",
                    "--baud", "0"});
    ASSERT_EQ(sim.ReadOutput("\n"), "READY " + link + "\n");
    Port port(link);
    port.Write("ATE0\r\n\rATD1\r");
    // Both commands go out in one write: 11 characters for ATE0 with its echo, then 16 for the
    // dial answer, whose command is no longer echoed.
    EXPECT_EQ(port.Read(27), "ATE0\r\r\nOK\r\n\r\nCONNECT 9600\r\n");
    port.Write(":0A0300010005ED\r\n");
    // The 0A after the function is the byte count: 10 bytes for 5 registers.
    EXPECT_TRUE(port.ReadLine().starts_with(":0A030A"));
    port.Write(":0A0300010005ED\r\n");

    // No signal is sent here: the simulator ends by itself, with status 0, on the second request.
    EXPECT_EQ(sim.WaitExit(), 0);
    EXPECT_FALSE(fs::is_symlink(link));
    short revents = 0;
    ASSERT_TRUE(WaitFor(port.Fd(), POLLIN, std::chrono::steady_clock::now() + BOUND, &revents));
    // The hang-up shows on the descriptor that has been open all along, as it would for a device
    // unplugged in use.
    EXPECT_NE(revents & POLLHUP, 0);
    const auto events = test::ReadTrafficLog(logPath).events;
    EXPECT_NE(std::find(events.begin(), events.end(), "vanish"), events.end());
}

TEST(StationSimOnPty, LinkReplacesAStaleSymlinkButNothingElse) {
    TempDir dir;
    const std::string stale = dir / "stale";
    fs::create_symlink("/dev/pts/does-not-exist", stale);
    {
        SimProcess sim({"--link", stale});
        EXPECT_EQ(sim.ReadOutput("\n"), "READY " + stale + "\n");
        // This follows the link, so it shows that the stale target was replaced by a real terminal
        // device.
        EXPECT_TRUE(fs::is_character_file(stale));
        EXPECT_EQ(sim.Stop(), 0);
    }
    const std::string file = dir / "file";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the simulator starts.
    std::ofstream(file) << "keep me";
    SimProcess refused({"--link", file});
    EXPECT_EQ(refused.WaitExit(), 1);
    // No READY line was printed either: a refused link must not look like a successful start.
    EXPECT_EQ(refused.ReadOutput("\n"), "");
    std::ifstream kept(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
}

} // namespace
} // namespace skz
