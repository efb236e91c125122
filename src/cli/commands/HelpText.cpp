/*
 * Holds the help of skzctl as text fixed at build time and hands it out as views: ProgramHelp
 * gives the general text, CommandHelp the text of one command, with the general one as its
 * fallback. A text without places goes out as it stands, a view of its literal. PROGRAM, SWEEP and
 * QUEUE carry places for defaults, so they pass through Filled, which has WithDefaults write the
 * values in on the first request and keeps the result for later ones. The caller gets memory it
 * does not own. The cached strings are the only state, and no order of calls is needed.
 */
#include "cli/commands/HelpText.h"

#include "cli/common/ArchiveRun.h"
#include "cli/common/Console.h"
#include "cli/sweep/SweepDefaults.h"

#include <string>
#include <utility>

namespace skz::cli {

namespace {

// The texts name each option's default by its place, {retries}, and take its value from
// where the program takes it.

constexpr std::string_view PROGRAM = R"(Usage: skzctl [global options] <command> [command options]

Works with a cathodic-protection station through a GSM modem on a serial port, as the
skz-remote windows do: opens the port, dials the station, speaks Modbus ASCII to it
(slave 10), hangs up and closes the port.

Commands:
  ports        list the serial ports of this machine, to find the modem
  live         read the live values (registers 1..5, 31..35, 58..61)
  settings     read the station number, alarm phones, energy counter and archiving
               period
  archive      read the measurement archive into a file (and a CSV); optionally clear it
  sync-clock   write the PC's time and date to the station
  sweep        read the live values of every station of a list into a CSV
  queue        a sweep queue shared by several machines: its list, round and rounds
  import       store an archive file in the station history
  history      list the stations of the history, or export a station's records
  report       judge a station from its archive: protection, outages, battery time,
               energy; as PDF, HTML and CSV
  fleet        the fleet's record from the history: each station's coverage, protection,
               outages against a downtime budget, overdue reads and calls, worst first
  set          write a setting: the set-point, station number, an alarm phone, the
               energy counter, the archiving period or the clock
  ussd         ask the network for the SIM card's balance through the modem (no dial)

Global options:
  --port NAME     the modem's port: "COMn" (resolved through [PORTS] of Preset.ini in
                  the working folder, as the windows do) or a device path
  --speed N       line speed in bits per second (default {speed})
  --phone NUMBER  the station's phone number, dialled as it stands
  --trace FILE    append a decoded trace of every byte on the line to FILE (without it,
                  [TRACE] File= of Preset.ini chooses, as for the windows)
  -h, --help      this help; "skzctl <command> --help" or "skzctl help <command>" for
                  a command's

Station history:
  Every archive read is kept in a database. The default is the SQLite file
  $XDG_DATA_HOME/skz-remote/history.sqlite (~/.local/share/...; on Windows
  %LOCALAPPDATA%\skz-remote\history.sqlite). Database= in section [HISTORY] of
  Preset.ini, or --db of archive, import and history, names another file or
  PostgreSQL: postgresql://user@host[:port]/name (or postgres://).
  Windows has no PostgreSQL client here: there the history is a SQLite file.
  A PostgreSQL password comes from ~/.pgpass or PGPASSWORD only.
  An address with a password, or of any other scheme, is refused.

Exit status:
  0  done
  1  the station or the link failed (no connection, no answer, a rejected answer, a
     file that could not be written, a clear refused)
  2  usage error
  3  the port cannot be opened; fleet --exceptions: a station is in exception
  128+N  stopped by signal N (SIGINT, SIGTERM; on Windows Ctrl+C is 2, Ctrl+Break 21,
         closing the console 15) after hanging up

Examples:
  skzctl --port /dev/ttyUSB0 --phone 0501234567 live
  skzctl --port COM1 --phone 0501234567 archive --out TextRes.txt --csv archive.csv
  skzctl --port /dev/ttyUSB0 --port /dev/ttyUSB1 sweep --stations stations.csv --archive
  skzctl report --file TextRes.txt --pdf report.pdf --csv-dir report
  skzctl fleet --profile gost-34182 --exceptions
  skzctl --port /dev/ttyUSB0 --phone 0501234567 set setpoint 2,30
  skzctl --port /dev/ttyUSB0 ussd
)";

// Returned as it stands, so a place in braces added here would be printed with its braces unless
// CommandHelp also returned Filled<PORTS>(). The raw literal starts right after its opening
// bracket, so the text has no blank first line, and it ends with a line feed of its own. The
// Windows example ties in with --port of the general help: with COM1=COM12 under [PORTS], "--port
// COM1" opens COM12.
constexpr std::string_view PORTS = R"(Usage: skzctl ports [--format text|csv|json]

Lists the serial ports the system reports: the device, the names under
/dev/serial/by-id that lead to it (they stay the same whichever USB socket the modem
is in, so they are the names to put into Preset.ini or --port), the description, the
manufacturer, the USB vendor and product ids, the serial number and the port's name
(ttyUSB0; on Windows COM12, the name to put into Preset.ini: [PORTS] COM1=COM12).

Options:
  --format F   text (default), csv (a header row, then one row a port) or json
)";

constexpr std::string_view LIVE =
    R"(Usage: skzctl --port NAME --phone NUMBER live [--format text|csv|json]

Dials the station, reads registers 1..5, 31..35, 58 and 59..61, hangs up and prints the
values decoded as the live window shows them: the state, control place and
stabilisation mode from the status word, voltages and current in hundredths, the
protective potential with the sign rule (a raw value 0xF000..0xFFFF is negative), the
10-minute mean, maximum and minimum of the potential unsigned, the energy counter in
kWh and the door.

Options:
  --format F   text (default; decimals with the separator of the user's locale),
               csv (a header row and one row, dot decimals) or json (dot decimals)
)";

// The five phones share registers 43..57 evenly: 15 registers, three to a phone, which puts the
// door phones in 43..51 and the power loss phones in 52..57. SET describes the same layout from
// the writing side, so the two texts have to agree. The note on registers 62 and 63 explains to
// the user why a clock just set by sync-clock does not show up in this command's output.
constexpr std::string_view SETTINGS =
    R"(Usage: skzctl --port NAME --phone NUMBER settings [--format text|csv|json]

Dials the station and reads, decoded as the settings window shows them: the station
number (register 42), the three alarm phone numbers for door opening and the two for
power loss (registers 43..57, ten digits each), the energy counter in whole kWh
(registers 33..34) and the archiving period in seconds (register 41). Then hangs up. The
station's clock and date (registers 62 and 63) are write-only, and are not read.

Options:
  --format F   text (default), csv or json
)";

// The waits are written out by hand, not filled in: 11 waits of about 2 s make the 22 s named
// here, and SWEEP and the option texts repeat the 11, so a change of either figure means editing
// them all. --clear and --end-after-silence exclude each other because a read ended at an early
// silence may leave records in the station that have not been sent yet, and a clear would lose
// them. Note that --out replaces an existing file here, while --out of sweep appends to it.
constexpr std::string_view ARCHIVE =
    R"(Usage: skzctl --port NAME --phone NUMBER archive [--out FILE] [--csv FILE]
         [--clear | --end-after-silence SECONDS]

Reads the station's measurement archive exactly as the archive window does: creates
the file, sends "history", receives one record after the other in answer-only mode,
and ends after 11 record waits in a row have failed (about 22 s of silence after the
last record). Every record goes to the file as its line arrives, byte for byte the
line the window writes (UTF-8, CR LF, the decimal separator of the user's locale).
A progress line goes to standard error when it is a terminal.

Options:
  --out FILE   the archive file (default "TextRes.txt"; an existing one is replaced);
               "-": standard output, each line as it arrives, the file's bytes (never
               with --clear)
  --csv FILE   also one CSV row per record: ISO date and time (the year assigned as the
               graph viewer does: the records run forward, the last one in this year),
               dot decimals, a header row; written when the read has ended; "-":
               standard output
  --db WHERE   the history database (a SQLite file or postgresql://user@host[:port]/name)
  --no-store   leave the history alone
  --clear      clear the station's archive, but only when the whole archive was read to
               its end, written and put on the disk, no record was rejected and every
               record of the file is in the history (unless --no-store);
               otherwise the clear is refused with the reason and the exit status is 1;
               a read that clears always waits for the 11 record waits
  --end-after-silence SECONDS
               end the read at the first silence of SECONDS (counted in record waits
               of about 2 s) once a record has come, instead of the 11 waits; without
               a record the read still waits the 11. The station may hold records it
               has not sent yet: the next read brings them, each stored once. Never
               with --clear; 0 waits for the 11 as without it

Every record also goes into the station history as it arrives (station = the number
dialled; committed at least once a second and at the end); a record already there
counts as known and keeps its first values. Once the station has ended its archive,
its archiving period (register 41) is read once and kept with the read, as the
window keeps it; without it the history takes the step between the records. A
history that cannot be opened or written never stops the read: the file is still
complete, the reason goes to standard error and the exit status is 1.

SIGINT or SIGTERM ends the read, keeps every record received in the files, hangs up
and never clears.
)";

// The day of the read matters because the years are counted back from it: in a file read in March,
// a record of December belongs to the year before. --read-date is there for a file whose
// modification date is no longer the day of the read, as after a copy that did not keep it.
// Repeats are caught at two levels: a file with the same content adds no read, whatever its name,
// and in a file that differs, the records already in the history count as known.
constexpr std::string_view IMPORT =
    R"(Usage: skzctl import FILE --phone NUMBER [--read-date DATE] [--db WHERE]

Stores the records of an archive file ("TextRes.txt" as the window or "skzctl archive"
wrote it) in the station history under the phone number given. The years are assigned
as the graph viewer and "report --file" assign them, against the day of the read: the
file's modification date unless --read-date says otherwise. A record already in the
history counts as known and keeps its first values. The read is dated when the file was
read: its modification time, or the start of --read-date. A file whose content (its
SHA-256) the station's history already holds adds no read: "already imported" names the
read that brought it, and the exit status is 0. Lines that are not records, and records
that repeat a time of the file, are counted and reported.

Options:
  --phone NUMBER        the station the file was read from
  --read-date DATE      the day the file was read (2025-03-10 or 10.03.2025)
  --db WHERE            the history database (a SQLite file or
                        postgresql://user@host[:port]/name)
)";

// The two usage lines are two modes, chosen by whether --csv or --textres is given: --format
// shapes the list alone, --from and --to the export alone. Both days are included whole, so the
// same day for --from and --to exports that one day from its start to its end. The two exports
// differ in their decimals: the CSV has dots everywhere, the text file the separator of the user's
// locale, so its bytes can differ from one machine to another.
constexpr std::string_view HISTORY =
    R"(Usage: skzctl history [--db WHERE] [--format text|csv|json] [--phone NUMBER [--name TEXT]]
       skzctl history --phone NUMBER [--from DAY] [--to DAY] --csv FILE | --textres FILE

Without an export: lists the stations of the history (only NUMBER with --phone), each
with its name, its count of records, its first and last record and its last read.
--name gives the station its name first.

With --csv or --textres: writes the station's records, each once, in time order, from
the start of --from to the end of --to (2025-03-10 or 10.03.2025, both optional). The CSV
is the archive's one CSV form (as "archive --csv" and the graph viewer write it); the text
file holds the lines byte for byte as the archive window writes them (the decimal
separator of the user's locale, CR LF). FILE "-" is standard output, with the file's bytes (on
Windows too: no CR added before LF; a console shows the text). A station the history does
not hold is an error (exit status 1), and so is a read of the history that breaks off.

Options:
  --db WHERE       the history database (a SQLite file or
                   postgresql://user@host[:port]/name)
  --format F       text (default), csv or json, for the list
  --name TEXT      the station's name, shown in the list and by the graph viewer
  --from DAY       the first day exported
  --to DAY         the last day exported
  --csv FILE       export as CSV
  --textres FILE   export as the archive window's text file
)";

// One reading of the clock serves both registers because two readings could fall on either side of
// midnight: 23:59 from the first with the next day's date from the second would set the station
// almost a day ahead. Since the second write goes out even when the first fails, exit status 1 can
// also mean that one of the two registers did take its new value.
constexpr std::string_view SYNC_CLOCK = R"(Usage: skzctl --port NAME --phone NUMBER sync-clock

Writes the PC's local time (hours and minutes, register 62) and date (day and month,
register 63) to the station, from one reading of the PC's clock, packed as the settings
window packs them; both writes go out even when the first fails. The registers are
write-only: nothing is read back. Exit status 1 when a write fails.
)";

// Goes out through Filled<SWEEP>(), since five of its defaults are places: {lease},
// {new-round-after}, {end-after-silence}, {retries} and {retry-after}. --retries counts the calls
// after the first, so a value of 2 allows three calls in all, and only no-connection and no-answer
// lead to another call; a rejected answer does not. The file name rule of --archive-dir turns a
// phone written "+38 050/12" into "+38_050_12.txt": the plus stays, the blank and the slash become
// underscores. The backslash in the mutex name needs no escape, because the literal is raw.
constexpr std::string_view SWEEP =
    R"(Usage: skzctl --port NAME [--port NAME ...] [--speed N] sweep
         (--stations FILE | --queue NAME [--collector NAME] [--lease SECONDS]
          [--new-round-after HOURS]) [--out FILE] [--archive] [--archive-dir DIR] [--sync-clock]
         [--clear | --end-after-silence SECONDS] [--retries N] [--retry-after SECONDS]
         [--lock FILE] [--db WHERE]

Calls every station of the list over a pool of modems, one modem for each --port: each
modem works through the list on its own, one call at a time, taking the next station
not pinned to another modem, and the calls on different modems run at the same time. A
call dials, reads the live values (as "live" does) and the station number, with
--sync-clock sets the station's clock (as "sync-clock" does), with --archive reads the
station's archive (as "archive" does), and hangs up. Each station gets one CSV row, in
the list's order whatever order the calls ended in: the time of its last call (ISO 8601
with the time-zone offset), name, phone, the outcome, the values, the modem that made
the call, the calls made, the last call's duration in seconds, the archive records new
to the history, already known and rejected, how the archive read ended (full: the
station's own end after 11 silent record waits; silence: --end-after-silence; stopped;
file-failed), the clock and clear results, and the problem. The outcome is ok, no-connection (the dial failed), no-answer (a request went
unanswered), rejected (an answer failed its checks), file-failed (an archive file could
not be written) or stopped; the values are empty unless they were read. One station's
failure never stops the sweep.

A station that was busy, did not answer or whose call broke off (no-connection,
no-answer) is called again --retry-after seconds later on any free modem that may call
it, while the other stations go on, up to --retries more times. A modem whose port
cannot be opened is reported once and left out; its station goes to another modem.

The stations file is CSV with a header row naming its columns: name and phone, and
optionally port and speed (empty cells take the first --port and --speed), and a
profile column for "skzctl fleet" (the sweep leaves it alone). A port in
the file pins the station to that modem; a port named only in the file joins the pool
for its own stations. Fields may be quoted ("a, b"); blank lines and lines starting
with # are skipped. A line that cannot be used (a wrong number of fields, an empty name
or phone, a control character, a bad speed, no port) is reported with its line number
and skipped.

With --queue the stations come from a queue shared through a PostgreSQL history instead
of a file (see "skzctl queue --help"): each free modem claims the next station of the
queue's round that no machine holds, under a lease renewed while the call runs, so that
no station is called by two machines at once; a machine that dies lets its leases lapse
and another machine takes its stations. The sweep ends when the round holds nothing it
may call (it waits for the other machines' calls, whose leases could lapse). Its rows go
to the CSV as the calls end; every call's outcome is also kept in the round.

Options:
  --stations FILE      the list of stations
  --queue NAME         take the stations from the shared queue NAME (PostgreSQL only)
  --collector NAME     this machine's name in the queue (default: the host name)
  --lease SECONDS      how long a claim holds without renewal (default {lease})
  --new-round-after HOURS
                       a sweep that finds the last round ended opens a new one only this
                       long after that round opened (default {new-round-after})
  --out FILE           the CSV the rows are appended to (a header row when the file is
                       new; a file whose header names other columns is refused, exit
                       status 2); without it the rows go to standard output
  --archive            read each station's archive; every record goes to the station
                       history as it arrives (committed at least once a second)
  --archive-dir DIR    also keep each station's archive file ("TextRes.txt") as
                       DIR/<phone>.txt (implies --archive; characters of the phone
                       other than digits, letters, +, *, # and - become _;
                       on Windows * too)
  --sync-clock         write the PC's time and date to each station
  --clear              clear a station's archive, but only when the whole archive was
                       read, every record was stored and none was rejected; the reads
                       then wait for the station's own end (the 11 record waits)
  --end-after-silence SECONDS
                       end each archive read at the first silence of SECONDS once a
                       record has come (default {end-after-silence}; 0: the 11 record waits); a read
                       without a record still waits the 11. What a station had not
                       sent comes with its next call, each record stored once
  --retries N          calls again after the first (default {retries})
  --retry-after SECONDS
                       the wait before a station is called again (default {retry-after})
  --lock FILE          the lock that keeps a second sweep on this machine from
                       starting (default /run/lock/skzctl-sweep.lock; on Windows
                       the mutex Global\skzctl-sweep, one for every account); the
                       second sweep says so and exits with status 2
  --db WHERE           the history database (a SQLite file or
                       postgresql://user@host[:port]/name)

SIGINT or SIGTERM ends every call with a hang-up, keeps every record received and never
clears; the rows of the calls made are written. A line per finished call goes to
standard error when it is a terminal (else a line per station with its outcome), and a
summary at the end. Exit status 1 when any
station failed, any line was skipped or a modem was left out; 3 when no modem's port
could be opened.
)";

// Goes out through Filled<QUEUE>() for the one place it has, {new-round-after}, which SWEEP has
// too; both take it from the same constant, so the two texts cannot disagree. The "h" after the
// place is plain text, so the constant has to count hours. As an example, were it 12, a sweep
// started 11 hours after the last round opened would open no new one, even if that round had
// closed. --new-round does not wait for this: it closes the open round and opens another.
constexpr std::string_view QUEUE =
    R"(Usage: skzctl queue NAME [--db WHERE]
       skzctl queue NAME --stations FILE [--speed N] [--db WHERE]
       skzctl queue NAME --rounds [--db WHERE]
       skzctl queue NAME --new-round [--db WHERE]

A queue shares a fleet's stations among the sweeps of several machines through one
PostgreSQL history ("sweep --queue NAME" on each machine). A round is one pass over the
queue's list: the first sweep that finds no open round opens one (unless the last round
opened less than its --new-round-after ago, {new-round-after} h by default: one round a night however
many sweeps start); every sweep then claims the next station no one holds, calls it, and
keeps the call's outcome in the round; a station that was busy or silent waits its
--retry-after and goes back to any machine. The round closes when every station is done
or failed.

Without options: the queue's round, with its stations done, failed, waiting and in
progress, in all and per collector (the machine that called or calls them).

Options:
  --stations FILE   load or update the queue's list from a CSV with a header row:
                    name and phone, optionally speed, collector (the collector
                    name of the one machine that may call the station; see sweep
                    --collector) and profile (the station's profile for "skzctl
                    fleet --queue"); a port column is refused, since each machine
                    has its own modems. The list replaces the old one; the open round
                    keeps its stations, the next round takes the new list
  --rounds          the last rounds, and every station the last one did not read
                    and why, call by call (collector, modem, outcome, problem)
  --new-round       close the open round, whatever it still holds, and open a new one
  --db WHERE        the PostgreSQL history (postgresql://user@host[:port]/name), or
                    Database= of Preset.ini; a SQLite history has no queue
)";

// The rule for what a record stands for has its edge at two periods. With a period of 600 s, a
// next record 1200 s away is not more than two periods off, so the record covers the whole 1200 s;
// with the next one 1800 s away it covers 600 s, and the other 1200 s count as without data. The
// second usage line puts --phone before the command because it is a global option. In --band the
// two dots separate the limits, which leaves a single dot or comma free for the decimals.
constexpr std::string_view REPORT =
    R"(Usage: skzctl report --file TEXTRES [--read-date DATE] [--from DATE] [--to DATE]
                     [--preset NAME | --band LO..HI] [--pdf FILE] [--html FILE]
                     [--csv-dir DIR] [--csv-locale en|ru]
       skzctl --phone NUMBER report [--db WHERE] [--from DATE] [--to DATE] ...

Makes the station report for an inspection file from an archive file, or from the
station history of the station dialled at NUMBER: the share of the
period the station was on with the potential in the band, below it and above it, in
alarm, off and without data; the outages; the time on the battery (mains at or below
100,00 V) and the lowest battery voltage; the energy used; the same day by day; the
stretches without data and the times the energy counter went back.

Each record stands for the time up to the next one, or one archiving period when the
next is more than two periods away. From the history the period is the one that the
reads whose records fall in the span knew; when they knew different periods, or none,
it is the median step between the records, and the report's header says what the reads
knew. From a file it is the median step. Nothing is sent to any station.

Options:
  --file FILE       the archive file ("TextRes.txt" as the archive read writes it)
  --db WHERE        the station history (with --phone; default as for history)
  --read-date DATE  the day the archive was read: the records' years are counted back
                    from it (default: the day the file was last written, as import and
                    the graph viewer count them)
  --from DATE       the first day of the period (default: the first record)
  --to DATE         the last day of the period (default: the last record)
  --preset NAME     the band of the potential: ohmic ("с омической составляющей",
                    0,90..2,50 V, the default) or polarization ("поляризационный",
                    0,85..1,15 V)
  --band LO..HI     a band of one's own, in volts: 0.85..1.15 or 0,85..1,15
  --pdf FILE        the report as PDF (A4, fonts embedded)
  --html FILE       the report as one self-contained HTML file
  --csv-dir DIR     summary.csv, daily.csv, outages.csv and events.csv into DIR
  --csv-locale L    en (default: ',' between fields, decimal dots) or ru (';' and
                    decimal commas, for a Russian spreadsheet)

Dates are 2025-03-10 or 10.03.2025. At least one of --pdf, --html and --csv-dir is
needed. Prints the period, the records and the share in band. Exit status 1 when the
file or the history cannot be read, holds no record or an output cannot be written.
)";

// The limits of the built-in profiles are typed in here, not filled from constants, so a changed
// limit has to be carried into this text by hand. The limits are the most that is allowed: with
// the example profile [night-line], a second outage in a quarter or one of exactly 24 h breaks no
// rule, a third outage or a longer one does. Billed minutes round up call by call, not in total:
// two calls of 61 s are 2 + 2 = 4 minutes, though together they last little over 2. Without dates
// the span is the whole calendar year before the current one.
constexpr std::string_view FLEET =
    R"(Usage: skzctl fleet [--db WHERE] [--from DATE] [--to DATE] [--profile NAME]
                    [--profiles FILE] [--stations FILE | --queue NAME] [--csv FILE]
                    [--outages-csv FILE] [--pdf FILE] [--html DIR] [--exceptions]

The fleet's record from the station history: for every station of the history (or of
--stations or --queue) the station report's figures over one span, judged against a
profile, so that a station's line agrees with its own report over the same span.
Nothing is sent to any station.

Figures: coverage (the time the records hold, against the span); the time in the band;
the days out of protection (time on outside the band, in alarm or off) longer than the
profile's daily limit; the outages (runs of records not on), with each calendar
quarter's downtime and outage count against the profile's budget; the battery time and
the energy; the last read kept and the days since; and, in a PostgreSQL history with a
sweep queue, the queue's calls (made, answered, failed with the last reason, mean
length, billed minutes, each call rounded up to a whole minute).

A station is in exception when it breaks a rule of its profile: out-of-band-days,
quarter-outages (more outages in a quarter than allowed), quarter-downtime (an outage
longer than allowed), overdue (more days since the last read than the read interval,
or never read) or no-record (no record in the span). Stations are listed worst first:
those in exception, then by the count of rules broken, then by outage and out-of-band
time, then by phone.

Profiles: uni-11094 (at most 3600 s a day out of protection; UNI 11094), gost-34182
(at most one outage a quarter, of at most 80 h; GOST 34182-2017, 11.2.8), cfr-192
(read at most 76 days apart; US 49 CFR 192.465; records kept five years, 192.491) and
default (all of these rules together). A profiles file adds profiles or changes these:

  # comment
  [night-line]
  band = polarization            # ohmic, polarization or LO..HI in volts
  daily-out-of-band-limit = 1800 # seconds a day; "none" leaves a rule out
  max-outages-per-quarter = 2
  max-outage-hours = 24
  read-interval-days = 31

A section named as a built-in profile starts from it; a new one from the ohmic band and
no rule.

Options:
  --db WHERE         the station history (default as for history)
  --from DATE        the first day of the span (default: 1 January of last year)
  --to DATE          the last day of the span, included (default: 31 December of last
                     year; with --from alone, yesterday)
  --profile NAME     the profile of every station the stations file or the queue's
                     list gives none (default: default)
  --profiles FILE    a profiles file
  --stations FILE    the stations, as the sweep's stations file (name, phone; a profile
                     column gives a station its own profile); a station the history does
                     not hold has no record
  --queue NAME       the stations of a sweep queue's list, in its order, with the
                     profiles the list gives them (see "skzctl queue --help")
  --csv FILE         one row a station with every figure ("-": standard output)
  --outages-csv FILE one row an outage: station, start, end, duration, quarter
  --pdf FILE         the record as a PDF/A to file (A4, in Russian): a title page with
                     the span, the profiles with the rules they come from and the fleet's
                     summary, the table of the stations worst first, and a page for each
                     station in exception with its figures, quarters, outages and
                     potential and current over the span
  --html DIR         the same as a folder of HTML pages: index.html with the table, and
                     station-PHONE.html for every station (characters of the phone other
                     than digits, letters, + and - made _); no script, nothing fetched
  --exceptions       only the stations in exception; exit status 3 when there is one
                     (the PDF and HTML then hold those alone)

Prints the span and a table, one line a station. Exit status 0 when done (with
--exceptions: none in exception), 1 when the history cannot be read or a file written,
2 for a usage error (a bad profiles file names the line; a profile or a queue the
history lacks), 3 with --exceptions when a
station is in exception. A progress line goes to standard error when it is a terminal.
)";

// The status word is read first because the mode decides the scale: 2,30 goes out as 460 in
// potential stabilisation (times 200) but as 23 in the other modes (times 10). The upper limits
// meet at the same count, 5 * 200 = 100 * 10 = 1000. The counter's limit of 21474836 kWh is
// 2147483600 in hundredths, the last whole kWh that stays within a signed 32-bit number
// (2147483647). Phone K starts at register 43 + 3 * (K - 1): the fourth at 52, the fifth at 55, in
// line with SETTINGS.
constexpr std::string_view SET = R"(Usage: skzctl --port NAME --phone NUMBER set WHAT VALUE...

Dials the station, writes one setting as the windows write it, hangs up and prints
what was written. A value the window would refuse is a usage error (exit status 2) and
nothing is dialled or sent; a write the station rejects or leaves unanswered gives exit
status 1 and names the register.

  set setpoint VALUE    the set-point (register 5), as "Передать задание" of the live
                        window: reads the status word first; in potential
                        stabilisation VALUE is volts, 0 to 5, sent as VALUE * 200
                        (2,30 -> 460); in every other mode 0 to 100, sent as
                        VALUE * 10. A value outside is limited to the range and the
                        limit sent. A comma or a dot separates the decimals.
  set number N          the station number (register 42), 0 to 65535
  set phone K NUMBER    alarm phone K (ten digits), in the settings window's order:
                          1..3  door alarm phones 1..3      (registers 43..51)
                          4..5  power loss alarm phones 1..2 (registers 52..57)
                        all three registers are written in every case
  set counter KWH       the energy counter (registers 33, 34) in kWh, 0 to 21474836,
                        written as hundredths: 700 goes out as the count 70000
  set period SECONDS    the archiving period (register 41), one of the archive window's
                        list:
                             1  1 s        600  10 min
                             5  5 s       1800  30 min
                            15  15 s      3600  1 h
                            60  1 min
  set clock             the PC's time and date, as sync-clock
)";

constexpr std::string_view USSD = R"(Usage: skzctl --port NAME ussd [--code CODE] [--raw]

Asks the network for the SIM card's balance as the balance window does: the modem in
command mode (no dial) gets "AT", then AT+CUSD=1,"CODE",15. The network's text is
printed as it reads: the quoted string of the answer's +CUSD line whole, blanks kept,
decoded from UCS2 hexadecimal when the line's data coding scheme says UCS2 (72, as
networks send Cyrillic); then "Команда выполнена.". A line without such a text is
printed as it came, with a note on standard error. The wait ends when the answer's
+CUSD line is complete, or after 60 s; with no answer at all it prints
"время истекло." and the exit status is 1.

Options:
  --code CODE   the USSD code: digits, '*' and '#', 1 to 32 characters (default: the
                code the balance window last used, USSD_balans in [USSD_PHONE] of
                Preset.ini in the working folder, else *101#; the file is not changed)
  --raw         print the answer as it comes, as the window shows it: blanks and
                control bytes dropped, UTF-8 characters kept whole, a new line after
                every 50 bytes or so
)";

// The text with every default written in for its place.
std::string WithDefaults(std::string_view text) {
    // One row a place, with its braces as part of the name, so that no place can match inside
    // another or in the prose around it. A place in a text without a row here is printed as it
    // stands. count() gives a bare number without its unit; the unit comes from the option's
    // wording, SECONDS for the lease and the wait before another call, HOURS for the new round, so
    // a constant changed to another unit needs its text changed too. The speed and the silence are
    // text already and are only copied.
    const std::pair<std::string_view, std::string> defaults[] = {
        {"{speed}", std::string(DEFAULT_SPEED)},
        {"{retries}", std::to_string(DEFAULT_RETRIES)},
        {"{retry-after}", std::to_string(DEFAULT_RETRY_AFTER.count())},
        {"{lease}", std::to_string(DEFAULT_LEASE.count())},
        {"{new-round-after}", std::to_string(DEFAULT_NEW_ROUND_AFTER.count())},
        {"{end-after-silence}", std::string(DEFAULT_SWEEP_SILENCE_SECONDS)},
    };
    // The texts are read-only literals, so the values go into a copy, which can also grow or
    // shrink as a value is longer or shorter than its place.
    std::string filled(text);
    // Each row runs over the whole text, as left by the rows before it. A place the text does not
    // have costs one search and changes nothing, which lets one table serve all the texts.
    for (const auto& [place, value] : defaults) {
        // A place may occur more than once, so the search goes on until nothing is found. It
        // resumes behind the value just written, not at its start: a value that contained its own
        // place would otherwise be replaced again without end. The place itself must not be empty,
        // since an empty string is found at every position.
        for (auto at = filled.find(place); at != std::string::npos;
             at = filled.find(place, at + value.size())) {
            // Example: in "(default {lease})" the place is found at 9 and is 7 characters long.
            // With a value of "300" the text becomes "(default 300)", and the next search starts
            // at 9 + 3 = 12, on the closing bracket. The position stays valid although the text
            // got shorter, because the value now ends there.
            filled.replace(at, place.size(), value);
        }
    }
    // Returned by value, so the caller owns the string; Filled has to keep it somewhere lasting
    // before it gives out a view of it.
    return filled;
}

// TEXT with its defaults written in, made once.
template <const std::string_view& TEXT> std::string_view Filled() {
    // The parameter is a reference to one of the constants above, so each text has an
    // instantiation, and with it a static string, of its own. The language runs the initialisation
    // once, on the first call, even when several threads make that call together; a text nobody
    // asks for is not filled at all.
    static const std::string filled = WithDefaults(TEXT);
    // The string turns into a view of its own buffer here. That is sound only because the string
    // is static: with a plain local the view would point to freed memory as soon as the function
    // returned. The string is const, so the buffer does not move under views given out earlier,
    // which hold until the statics are destroyed at exit.
    return filled;
}

} // namespace

// Serves both as the answer to a plain request for help and as the fallback of CommandHelp. Later
// calls return a view of the same cached string.
std::string_view ProgramHelp() {
    // PROGRAM has one place to fill, the {speed} of --speed.
    return Filled<PROGRAM>();
}

// Picks the text by the command alone and sends nothing to any output; printing is up to the
// caller. A text with places must be returned through Filled and one without may be returned
// directly, so when a default in a text becomes a place, its return here has to change as well.
// The views stay valid after the call, since they lead to literals or to the static strings of
// Filled.
std::string_view CommandHelp(Command command) {
    // There is no default label, so a compiler that warns about switches over an enumeration can
    // name a command added without its help. At run time such a command would leave the switch and
    // get the general text.
    switch (command) {
    case Command::Ports:
        return PORTS;
    case Command::Live:
        return LIVE;
    case Command::Settings:
        return SETTINGS;
    case Command::Archive:
        return ARCHIVE;
    case Command::SyncClock:
        return SYNC_CLOCK;
    case Command::Sweep:
    // Shares the text of Sweep, and with it the same cached string, since both labels lead to one
    // instantiation.
    case Command::SweepWorker:
        return Filled<SWEEP>();
    case Command::Import:
        return IMPORT;
    case Command::History:
        return HISTORY;
    case Command::Report:
        return REPORT;
    case Command::Fleet:
        return FLEET;
    case Command::Set:
        return SET;
    case Command::Ussd:
        return USSD;
    case Command::Queue:
        return Filled<QUEUE>();
    // No command was named, so there is no text of its own to give; leaving the switch leads to
    // the general help.
    case Command::None:
        break;
    }
    // Reached by None and by any value without a case above, so the function returns a text for
    // every value it is given.
    return ProgramHelp();
}

} // namespace skz::cli
