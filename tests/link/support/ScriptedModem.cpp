/*
 * Plays the modem's side of a MemoryLine: written bytes are gathered into command lines, recorded,
 * and answered from the table after the set delay. A command without an entry is recorded but gets
 * silence.
 */
#include "ScriptedModem.h"

#include <algorithm>
#include <utility>

namespace skz::test {

ScriptedModem::ScriptedModem(MemoryLine& line) : line_(line) {
    line_.OnWrite([this](std::string_view chunk) { Receive(chunk); });
}

void ScriptedModem::Answer(const std::string& command, std::vector<std::string> answers) {
    answers_[command] = std::move(answers);
}

int ScriptedModem::Count(const std::string& command) const {
    return static_cast<int>(std::count(commands_.begin(), commands_.end(), command));
}

void ScriptedModem::Receive(std::string_view chunk) {
    if (echo) {
        line_.Send(chunk);
    }
    // A dial whose answer was empty is still pending. The next character aborts it and is used up
    // by that, so it does not become part of the following command.
    if (dialUnanswered_ && !chunk.empty()) {
        dialUnanswered_ = false;
        line_.Send(answerToAbort, delay);
        chunk.remove_prefix(1);
    }
    for (const char c : chunk) {
        if (c == '\n') {
            continue;
        }
        if (c != '\r') {
            pending_ += c;
            continue;
        }
        // Like a real modem, anything ahead of "AT" is line noise, and a line without it
        // is no command.
        const std::string received = std::exchange(pending_, {});
        const auto start = received.find("AT");
        if (start == std::string::npos) {
            continue;
        }
        const std::string command = received.substr(start);
        commands_.push_back(command);
        // Dials to all numbers share the entry "ATD".
        const auto found = answers_.find(command.starts_with("ATD") ? "ATD" : command);
        if (found == answers_.end() || found->second.empty()) {
            continue;
        }
        auto& asked = asked_[found->first];
        const auto& answers = found->second;
        // The last answer repeats: with two answers, the third asking has asked at 2 and takes
        // index 1. The list can't be empty here, so size() - 1 does not wrap.
        const std::string& answer = answers[std::min(asked, answers.size() - 1)];
        dialUnanswered_ = command.starts_with("ATD") && answer.empty();
        line_.Send(answer, delay);
        ++asked;
    }
}

void AnswerLikeAWorkingModem(ScriptedModem& modem) {
    for (const char* command : {"AT", "ATE0", "AT&D1", "AT&C1", "ATH"}) {
        modem.Answer(command, {"\r\nOK\r\n"});
    }
    modem.Answer("ATD", {"\r\nCONNECT 9600\r\n"});
}

} // namespace skz::test
