/*
 * Gathers the program's writes across chunks until a line feed completes a line, then schedules
 * the reply for that line.
 */
#include "LineAnswerer.h"

#include <algorithm>
#include <utility>

namespace skz::test {

LineAnswerer::LineAnswerer(MemoryLine& line, std::vector<std::string> answers,
                           std::chrono::milliseconds delay)
    : line_(line), answers_(std::move(answers)), delay_(delay) {
    line_.OnWrite([this](std::string_view chunk) {
        for (const char c : chunk) {
            pending_ += c;
            if (c != '\n') {
                continue;
            }
            lines_.push_back(std::exchange(pending_, {}));
            if (!answers_.empty()) {
                line_.Send(answers_[std::min(lines_.size(), answers_.size()) - 1], delay_);
            }
        }
    });
}

} // namespace skz::test
