#pragma once

// A modem on a MemoryLine that answers command lines from a table.

#include "MemoryLine.h"

#include <map>
#include <string>
#include <vector>

namespace skz::test {

class ScriptedModem {
public:
    explicit ScriptedModem(MemoryLine& line);

    // Successive answers to a command line (without its CR); the last one repeats. An
    // empty answer is silence.
    void Answer(const std::string& command, std::vector<std::string> answers);
    // Echo every byte written back, as a modem does until "ATE0".
    bool echo = false;
    // Sent when a character arrives while a dial is still unanswered (it aborts the dial):
    // "\r\nNO CARRIER\r\n", or a CONNECT that crossed the character.
    std::string answerToAbort;
    // The time between a command's CR and its answer.
    std::chrono::milliseconds delay = 20ms;

    // Every command received, in order: a line from its "AT" to its CR.
    const std::vector<std::string>& Commands() const { return commands_; }
    int Count(const std::string& command) const;

private:
    void Receive(std::string_view chunk);

    MemoryLine& line_;
    std::map<std::string, std::vector<std::string>> answers_;
    std::map<std::string, std::size_t> asked_;
    std::vector<std::string> commands_;
    std::string pending_;
    bool dialUnanswered_ = false;
};

// A modem that accepts everything and connects the dial.
void AnswerLikeAWorkingModem(ScriptedModem& modem);

} // namespace skz::test
