/*
 * Turns the result of one station call into the texts and numbers that a row of the sweep carries.
 * WordedCall builds the report, and the helpers above it each work out one text from the same
 * result. Parts of the result that are absent, such as the archive read or the live values, leave
 * their report fields empty or at zero.
 */
#include "cli/sweep/SweepCallWords.h"

#include "cli/common/ArchiveRun.h"
#include "cli/common/CallProblem.h"
#include "cli/common/StationReads.h"

namespace skz::cli {

namespace {

std::string_view OutcomeName(SweepOutcome outcome) {
    switch (outcome) {
    case SweepOutcome::NoConnection:
        return OUTCOME_NO_CONNECTION;
    case SweepOutcome::NoAnswer:
        return OUTCOME_NO_ANSWER;
    case SweepOutcome::Rejected:
        return OUTCOME_REJECTED;
    case SweepOutcome::FileFailed:
        return OUTCOME_FILE_FAILED;
    case SweepOutcome::Stopped:
        return OUTCOME_STOPPED;
    case SweepOutcome::PortFailed:
        return OUTCOME_PORT_FAILED;
    // Ok leaves the switch for the return below it. Without a default label, a compiler that
    // checks enum switches can point out an outcome added without a name here.
    case SweepOutcome::Ok:
        break;
    }
    return OUTCOME_OK;
}

std::string ProblemOf(const SweepCallResult& result) {
    switch (result.outcome) {
    case SweepOutcome::PortFailed:
    case SweepOutcome::NoConnection:
        return DialProblem(result.dial);
    case SweepOutcome::NoAnswer:
    case SweepOutcome::Rejected:
        return result.failedRead ? Describe(*result.failedRead) : std::string();
    // This outcome requires result.archive to be filled, because the file problem is read from it
    // without a test.
    case SweepOutcome::FileFailed: {
        const ArchFileProblem& file = result.archive->fileProblem;
        return "cannot write \"" + file.file + "\": " + file.reason;
    }
    case SweepOutcome::Stopped:
        return "skzctl was asked to stop";
    case SweepOutcome::Ok:
        break;
    }
    return {};
}

std::string ClockWord(ClockDone clock) {
    switch (clock) {
    case ClockDone::Set:
        return "set";
    case ClockDone::Failed:
        return "failed";
    case ClockDone::NotAsked:
        break;
    }
    return {};
}

// A permitted clear counts as done only once the station has confirmed it; until then the words
// say why not.
std::string ClearWords(const SweepCallResult& result) {
    if (!result.clear) {
        return {};
    }
    if (!result.clear->MayClear()) {
        return "not cleared: " + ClearRefusalText(*result.clear);
    }
    return result.clearConfirmed ? "cleared" : "not cleared: the station did not confirm the clear";
}

} // namespace

SweepCallReport WordedCall(const SweepCallResult& result) {
    SweepCallReport report;
    report.outcome = OutcomeName(result.outcome);
    report.problem = ProblemOf(result);
    report.durationMs = result.durationMs;
    report.clock = ClockWord(result.clock);
    report.clear = ClearWords(result);
    if (result.archive) {
        report.records = result.archive->records;
        report.rejected = result.archive->rejected;
        report.readEnd = ReadEndName(result.archive->end);
    }
    // The station number goes first, as in the header's columns, and is reported only together
    // with the live values.
    if (result.live) {
        report.values.push_back(StationNumberField(result.stationNumber).value);
        for (const auto& field : LiveFields(*result.live)) {
            report.values.push_back(field.value);
        }
    }
    return report;
}

} // namespace skz::cli
