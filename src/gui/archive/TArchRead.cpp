/*
 * Drives an archive read as a state machine on a 10 ms timer: a click sets ARCH_START, and each
 * tick then does one step, opening the session, waiting for a record or ending the read. Waits run
 * in a request window while this window still exists, so the timer is stopped around them, and an
 * Escape or a close during a record wait only leaves a flag for ReceiveRecord. Records go to the
 * memo and, when the station is known, through the recording into the history; EndRead closes both
 * session and recording. The read, the clear and the period write each pass LineQuietForCommand
 * before anything is sent.
 */
#include "gui/archive/TArchRead.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/Messages.h"
#include "gui/dialogs/WindowFailure.h"
#include "gui/modbus/TMbusRequestWin.h"
#include "gui/station/RepeatRules.h"
#include "gui/widgets/KeySafety.h"
#include "gui/widgets/LocaleText.h"
#include "link/archive/ArchiveRead.h"
#include "link/archive/QuietLine.h"
#include "proto/archive/ArchiveCommands.h"
#include "proto/station/SettingsRules.h"
#include "station/archive/ArchiveClear.h"
#include "station/archive/ArchivePeriod.h"
#include "store/DatabaseLocation.h"
#include "ui_TArchRead.h"
#include "windowtext/StoreErrorText.h"

#include <QKeyEvent>
#include <QTimer>
#include <chrono>

namespace skz {

std::int32_t StatReadArch = ARCH_IDLE;

namespace {

using namespace std::chrono_literals;

constexpr auto TIMER_SCAN_ARCH_INTERVAL = 10ms;

const QString PERIOD_CAPTION = QStringLiteral("Период архивирования.");
const QString STILL_STREAMING = QStringLiteral("Станция ещё передаёт архив: ждём 2 с тишины.");
const QString COMMAND_GIVEN_UP = QStringLiteral("Ожидание прервано, команда не отправлена.");

} // namespace

TArchRead::TArchRead(StationSession& session, QString station)
    : line_(session), ui_(std::make_unique<Ui::TArchRead>()), station_(std::move(station)) {
    ui_->setupUi(this);
    NoDefaultButtons(*this);
    TimerScanArch.setObjectName(QStringLiteral("TimerScanArch"));
    TimerScanArch.setInterval(TIMER_SCAN_ARCH_INTERVAL);
    connect(&TimerScanArch, &QTimer::timeout, this, &TArchRead::TimerScanArchTimer);
    connect(ui_->StartRead, &QPushButton::clicked, this, &TArchRead::StartReadClick);
    connect(ui_->ClrArchiv, &QPushButton::clicked, this, &TArchRead::ClrArchivClick);
}

TArchRead::~TArchRead() = default;

void TArchRead::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window gets a show event each time it is shown again; the flag keeps the period read to
    // the first one.
    if (!shown_) {
        shown_ = true;
        // Once the window is on screen: the period read holds the thread.
        QTimer::singleShot(0, this, &TArchRead::FormOnShow);
    }
}

void TArchRead::keyPressEvent(QKeyEvent* event) {
    // The event is kept from QDialog, which would close the window on Escape. Once the read is
    // idle, Escape goes through to it and arrives at done().
    if (IsEscape(*event) && readState_ != ARCH_IDLE) {
        event->accept();
        // Inside a record wait the read ends as soon as the wait returns.
        if (waitInProgress_) {
            // EndRead would destroy the session while its Step is still running; ReceiveRecord
            // looks at this flag once Step has returned.
            endAfterWait_ = true;
        } else {
            EndRead();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void TArchRead::FormOnShow() {
    // Every failed read asks, under its own question.
    const auto period = ReadArchivePeriod(line_, [] {
        return UserDialogs().Ask(PERIOD_CAPTION, QStringLiteral("Не прочитан. Пвторить?"));
    });
    ShowPeriod(period.value_or(PERIOD_NOT_READ));
}

void TArchRead::ShowPeriod(std::int32_t seconds) {
    if (const auto item = PeriodListIndex(seconds)) {
        ui_->HistoryPeriod->setCurrentIndex(*item);
        return;
    }
    // A period that the list lacks is shown as the placeholder of an empty choice. ChosenPeriod
    // reads the number back from there, so it is not lost when the window closes.
    ui_->HistoryPeriod->setCurrentIndex(-1);
    ui_->HistoryPeriod->setPlaceholderText(QString::number(seconds));
}

std::int32_t TArchRead::ChosenPeriod() const {
    bool ok = false;
    const int shown = ui_->HistoryPeriod->placeholderText().toInt(&ok);
    // The qualified name is needed: inside the class, the plain name would find this member and
    // not the free function. A placeholder that is no number is handed on as no value.
    return skz::ChosenPeriod(ui_->HistoryPeriod->currentIndex(),
                             ok ? std::optional<std::int32_t>(shown) : std::nullopt);
}

void TArchRead::StartReadClick() {
    if (readState_ != ARCH_IDLE) {
        return;
    }
    // Only the state changes here; the work starts with the first tick.
    readState_ = ARCH_START;
    TimerScanArch.start();
}

// The states run from ARCH_START over ARCH_SEND to ARCH_RECEIVE, which repeats once a record wait
// until the session has ended, then ARCH_END. That last one has no case of its own: it falls to
// the default, where EndRead stops the timer and returns to ARCH_IDLE.
void TArchRead::TimerScanArchTimer() {
    switch (readState_) {
    case ARCH_START:
        readState_ = ARCH_SEND;
        ui_->StatusOperation->setValue(ui_->StatusOperation->minimum());
        break;
    case ARCH_SEND:
        SendHistory();
        break;
    case ARCH_RECEIVE:
        ReceiveRecord();
        break;
    default:
        EndRead();
        break;
    }
}

void TArchRead::StartRecording() {
    recording_.reset();
    // Without a station number recording_ stays null, which SendHistory and EndRecording take as a
    // read that is not kept in the history.
    if (station_.isEmpty()) {
        return;
    }
    recording_ = std::make_unique<RecordedArchiveRead>(
        store::ChooseDatabaseLocation(), station_, QStringLiteral("skz-remote"),
        std::string(ARCH_FILE_NAME), line_.PeriodOfCall());
}

// One memo line after "Finish.": what the history took in, or why it was not kept. A
// memo line rather than an error box: it waits for no click, and it stands beside the
// read it belongs to.
void TArchRead::EndRecording(const ArchReadSummary& summary) {
    if (!recording_) {
        return;
    }
    const RecordedReadEnd end = recording_->Finish(summary);
    if (end.kept) {
        const store::ReadCounts& counts = end.counts;
        AddLine(QStringLiteral("История: новых записей %1, уже известных %2.")
                    .arg(counts.newRecords)
                    .arg(counts.known));
        if (counts.futureDated > 0) {
            AddLine(QStringLiteral("История: записей с датой позже завтрашнего дня не сохранено: "
                                   "%1 (часы станции?).")
                        .arg(counts.futureDated));
        }
    } else {
        AddLine(QStringLiteral("История не сохранена: %1")
                    .arg(windowtext::StoreErrorText(end.problem)));
    }
    recording_.reset();
}

void TArchRead::SendHistory() {
    // A tick during the quiet wait would find ARCH_SEND still set and send a second time.
    TimerScanArch.stop();
    if (!LineQuietForCommand()) {
        // The user gave the wait up: no session or recording exists yet, so going idle with the
        // timer stopped is all there is to undo.
        readState_ = ARCH_IDLE;
        ui_->StatusOperation->setValue(ui_->StatusOperation->maximum());
        return;
    }
    TimerScanArch.start();
    // Opened before the read: the database's own waits never fall between records.
    StartRecording();
    ArchiveSession::RecordHandler showRecord = [this](const ArchRecordLines& record) {
        AddLine(QString::fromStdString(std::string(record.memoLine)));
    };
    // While recording, the memo handler is wrapped by Keeping, so one record reaches both the
    // history and the memo. Only the branch taken is evaluated, so showRecord is moved once.
    session_ = std::make_unique<ArchiveSession>(
        line_, std::string(ARCH_FILE_NAME), DecimalSeparator(),
        recording_ ? recording_->Keeping(std::move(showRecord)) : std::move(showRecord),
        RunInRequestWindow);
    if (!session_->Start()) {
        // Before anything went to the station: the read goes back to idle.
        const ArchReadSummary summary = session_->Summary();
        // Refers into the local copy of the summary, so it outlives the session destroyed on the
        // next line.
        const ArchFileProblem& problem = summary.fileProblem;
        session_.reset();
        recording_.reset();
        // The timer was started again above. It is stopped and the state idle before the error is
        // shown, so no tick meets a read without a session.
        TimerScanArch.stop();
        readState_ = ARCH_IDLE;
        // A start that failed for another reason than the file ends without a message here.
        if (summary.end != ArchReadEnd::FileFailed) {
            return;
        }
        UserDialogs().ReportError(Messages::APP_CAPTION,
                                  QStringLiteral("Не удалось создать файл «%1».")
                                      .arg(QString::fromStdString(problem.file)),
                                  QString::fromStdString(problem.reason));
        return;
    }
    readState_ = ARCH_RECEIVE;
    ui_->StatusOperation->setValue(session_->Progress());
}

void TArchRead::ReceiveRecord() {
    // Step may wait for a record with events still being handled; a tick arriving then would call
    // Step again inside itself.
    TimerScanArch.stop();
    waitInProgress_ = true;
    session_->Step();
    waitInProgress_ = false;
    if (closing_ || endAfterWait_) {
        // Cleared so that the next read does not end after its first wait.
        endAfterWait_ = false;
        EndRead();
        return;
    }
    TimerScanArch.start();
    ui_->StatusOperation->setValue(session_->Progress());
    if (session_->Ended()) {
        // The end is left to the next tick, which reaches EndRead through the default case.
        readState_ = ARCH_END;
    }
}

void TArchRead::EndRead() {
    TimerScanArch.stop();
    readState_ = ARCH_IDLE;
    // Ended before SendHistory made a session, as by Escape right after the click: there is
    // nothing to close or to report.
    if (!session_) {
        return;
    }
    // Cancelled first, so that the memo lines and the summary taken next describe a finished read.
    // A read that ended by itself passes here too.
    session_->Cancel();
    for (const auto& line : session_->EndMemoLines()) {
        AddLine(QString::fromStdString(line));
    }
    // Copied out because the session goes before the recording is finished, and EndRecording and
    // the error below still need it.
    const ArchReadSummary summary = session_->Summary();
    session_.reset();
    EndRecording(summary);
    ui_->StatusOperation->setValue(ui_->StatusOperation->maximum());
    if (summary.end == ArchReadEnd::FileFailed) {
        UserDialogs().ReportError(Messages::APP_CAPTION,
                                  QStringLiteral("Не удалось записать файл «%1».")
                                      .arg(QString::fromStdString(summary.fileProblem.file)),
                                  QString::fromStdString(summary.fileProblem.reason));
    }
}

void TArchRead::ClrArchivClick() {
    // During a read the clear would swallow the records the station streams, and clear the
    // archive under the read.
    if (readState_ != ARCH_IDLE) {
        return;
    }
    if (!LineQuietForCommand()) {
        return;
    }
    AddLine(LongTimeNow());
    const bool echoed = ClearArchive(line_);
    AddLine(echoed ? QStringLiteral("Очиститка истории.")
                   : QStringLiteral("Станция не подтвердила очистку истории."));
}

void TArchRead::done(int result) {
    // FormClose asks a question and may wait, so another close can arrive meanwhile; the flag lets
    // it run once. The same flag makes ReceiveRecord end a read whose wait was running.
    if (!closing_) {
        closing_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void TArchRead::FormClose() {
    // A read still running ends first, with every record received in the file: nothing may
    // touch the port once the window has gone. (Inside a record wait it ends as soon as the
    // wait returns.)
    if (!waitInProgress_ && readState_ != ARCH_IDLE) {
        EndRead();
    }
    const std::int32_t period = ChosenPeriod();
    // Asked at every close, whether or not the period was changed. Refusing it, or giving up the
    // quiet wait below, closes the window with nothing written.
    if (!UserDialogs().Ask(PERIOD_CAPTION, QStringLiteral("Записать ?"))) {
        return;
    }
    if (!LineQuietForCommand()) {
        return;
    }
    WriteArchivePeriod(line_, period, AskRepeatUnder(PERIOD_CAPTION));
}

bool TArchRead::LineQuietForCommand() {
    if (!line_.ArchiveMayStillStream()) {
        return true;
    }
    AddLine(STILL_STREAMING);
    if (WaitForQuietLine(line_, RunInRequestWindow)) {
        return true;
    }
    AddLine(COMMAND_GIVEN_UP);
    return false;
}

void TArchRead::AddLine(const QString& line) {
    ui_->HistoryInf->appendPlainText(line);
}

void RunArchRead(QWidget* /*main*/, StationSession& session, const QString& station) {
    // Set before the window runs, so an error that ends it early leaves the state idle and not
    // that of an earlier window.
    StatReadArch = ARCH_IDLE;
    // An error inside the window ends it; the caller hangs up as after a close.
    RunTellingFailure([&session, &station] {
        TArchRead window(session, station);
        window.exec();
        StatReadArch = window.ReadState();
    });
}

} // namespace skz
