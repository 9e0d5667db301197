// Runs the real program in a pseudo-terminal of its own, types keys at it and reads what
// it shows. The program reads keys from its terminal, so this is the only way to drive
// a run key by key.
//
// Until its first key read the program's terminal is canonical and echoing: wait for the
// output that comes before a pause before typing (type() also waits, briefly, for the
// terminal to go raw, so that a key typed right after that output is not echoed or, for
// Enter, turned into a line feed).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "sjis.h"  // sjis(): expected Japanese bytes from UTF-8 literals

// How a run is started, beyond its terminal.
struct TerminalSetup {
    // Standard output on a pipe instead of the terminal (read with piped()); standard
    // error on the same pipe too when errors_to_pipe is also set.
    bool output_to_pipe = false;
    bool errors_to_pipe = false;
    // By default the program leads a session of its own, so its process group is
    // orphaned and the system drops a SIGTSTP's stop. As a job it is started the way a
    // shell with job control starts a command: a small session leader keeps the
    // terminal, puts the program in a process group of its own in the foreground, takes
    // the terminal back when it stops, brings it back in the foreground or background on
    // request, and passes a hang-up on to it as SIGHUP and SIGCONT.
    bool as_job = false;
    // Another program to start instead (args are its own), such as the rater, or an
    // interactive shell that is to start the program as one of its jobs (see
    // watch_program); and whether it reads its terminal a line at a time, as the rater
    // does: its terminal stays canonical, so type() does not wait for it to go raw.
    std::string program = MASUMEKURI_BINARY;
    bool reads_lines = false;
    // A run still going this long after its start is killed, and the test fails.
    int time_limit_ms = 60000;
};

class TerminalRun {
  public:
    // Starts the setup's program with args in a new pseudo-terminal of 80x24, stdin/stdout/
    // stderr on the terminal, environment = ours plus `env` entries ("NAME=value"; e.g.
    // "LC_ALL=C"), which replace ours of the same name. SIGINT and SIGQUIT start at their
    // default action, other signals as they are here (ignore SIGHUP around the constructor
    // to start it as nohup does); no core files.
    explicit TerminalRun(const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}, const TerminalSetup& setup = {});
    ~TerminalRun();  // kills and reaps the child if still running
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    // Writes bytes to the terminal as keystrokes, in one write, once the terminal is raw.
    void type(const std::string& bytes);
    // Types a command line and Enter for a shell that reads in line mode, at once.
    void type_line(const std::string& line);
    // Waits until a key read has made the terminal raw (not canonical); false on timeout
    // or when the program has ended.
    bool wait_raw_mode(int timeout_ms = 2000);
    // Reads output until `needle` occurs in all output read so far at or after `from`;
    // false on timeout (or when the program has ended without showing it).
    bool wait_for(const std::string& needle, std::size_t from = 0, int timeout_ms = 5000);
    // The same for what comes through the pipe of TerminalSetup::output_to_pipe.
    bool wait_for_piped(const std::string& needle, int timeout_ms = 5000);
    // Reads until the output has been quiet for quiet_ms (to check that the program is now
    // waiting).
    void settle(int quiet_ms = 200);
    // Every byte read so far, raw (CR LF as the terminal sends it).
    const std::string& output() const;
    // Every byte read so far from the pipe, as the program wrote it.
    const std::string& piped() const;
    // Exit status, or 128 + signal number; -1 on timeout. Output keeps being read meanwhile.
    int wait_exit(int timeout_ms = 5000);
    // The terminal's current settings (tcgetattr on the slave side, which this side keeps
    // open, so they can still be read after the program has ended).
    struct termios settings() const;
    // Puts settings on the terminal, as a shell does before it brings a job back.
    void set_settings(const struct termios& settings);
    // How many bytes typed are waiting to be read (FIONREAD on the slave side).
    int unread_input() const;
    // The program's pid (not its session leader's when run as a job).
    pid_t pid() const;
    // The program a shell started as a job: pid() and wait_stopped() now mean it.
    void watch_program(pid_t pid);
    // Waits until the program is stopped and, as a job, its shell has the terminal back;
    // false on timeout or when it has ended.
    bool wait_stopped(int timeout_ms = 5000);
    // SIGCONT, as fg does: a job gets the terminal's foreground back first.
    void continue_in_foreground();
    // As bg does: a job goes on while the terminal stays with its shell; it is no longer
    // stopped on return.
    void continue_in_background();
    // Closes the master side: the terminal goes away, and the program, whose controlling
    // terminal it is, gets SIGHUP (as a job, from its session leader, with SIGCONT).
    void close_terminal();

  private:
    bool read_available(int timeout_ms);  // false when nothing came within timeout_ms
    void kill_at_time_limit();
    bool wait_in(const std::string& text, const std::string& needle, std::size_t from,
                 int timeout_ms);
    bool reap(int options);  // true once the child's status is known
    bool in_raw_mode() const;
    void write_keys(const std::string& bytes);

    int master_ = -1;
    int slave_ = -1;
    int pipe_ = -1;   // read end of the output pipe, if any
    pid_t pid_ = -1;  // our child: the program, or its session leader
    pid_t program_pid_ = -1;
    bool as_job_ = false;
    bool reads_lines_ = false;
    int status_ = -1;  // as wait_exit gives it, once reaped
    std::chrono::steady_clock::time_point time_limit_;
    bool killed_at_time_limit_ = false;
    std::string output_;
    std::string piped_;
};

// "\r\n" -> "\n", to compare terminal output with the program's own line feeds.
std::string normalize_newlines(const std::string& text);

// "\n" -> "\r\n": text as the terminal passes it on, each line feed as CR LF.
std::string as_sent(const std::string& text);
