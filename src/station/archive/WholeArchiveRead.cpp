/*
 * Steps a wait or a whole read in a plain loop, asking for a stop before each step.
 */
#include "station/archive/WholeArchiveRead.h"

namespace skz {

ArchiveSession::WaitDriver WaitUntilStop(StopAsked stopAsked) {
    return [stopAsked = std::move(stopAsked)](RequestRunner& runner) {
        while (!runner.Ended()) {
            if (stopAsked()) {
                // The runner is stepped after a cancel too; the loop ends only when Ended() says
                // so.
                runner.Cancel();
            }
            runner.Step();
        }
    };
}

void ReadWholeArchive(ArchiveSession& session, const StopAsked& stopAsked,
                      const std::function<void(const ArchReadSummary&)>& afterStep) {
    if (!session.Start()) {
        return;
    }
    while (!session.Ended()) {
        if (stopAsked()) {
            // A cancelled read returns at once, with no last call of afterStep.
            session.Cancel();
            return;
        }
        session.Step();
        if (afterStep) {
            afterStep(session.Summary());
        }
    }
}

} // namespace skz
