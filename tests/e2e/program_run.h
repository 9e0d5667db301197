// Runs the real program without a terminal, as CI does: every pause passes at once.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    std::string output;    // standard output, raw bytes
    std::string errors;    // standard error (line feeds as sent, CR LF on a terminal)
    int status;            // exit status, or 128 + signal number
    long max_resident_kb;  // the program's peak memory
};

// Where the program's standard output goes.
enum class Output {
    PIPE,                         // a pipe read to its end: ProgramRun::output
    FULL_DEVICE,                  // /dev/full, where every write fails with ENOSPC
    CLOSED,                       // no standard output at all
    BROKEN_PIPE,                  // a pipe nobody reads; SIGPIPE as a shell leaves it (default)
    BROKEN_PIPE_SIGPIPE_IGNORED,  // the same with SIGPIPE ignored, so writes fail with EPIPE
    STALLED_PIPE,  // a pipe of one page that nobody reads until the program has ended
};

// Where the program's standard input comes from, where its output goes, its environment.
struct RunSetup {
    std::string input_file = "/dev/null";   // standard input reads this file...
    bool input_piped = false;               // ...or a pipe that gets input_pieces
    std::vector<std::string> input_pieces;  // written in turn, input_pause_ms apart
    int input_pause_ms = 0;
    Output output = Output::PIPE;
    bool errors_on_terminal = false;  // standard error on a pseudo-terminal of its own
    // Entries "NAME=value" added to our environment, replacing ours of the same name.
    std::vector<std::string> env = {};
    // A signal for the program: signal_after_ms after its start, or with a STALLED_PIPE
    // once the pipe has no room for another line and the program waits to write it.
    int signal = 0;
    int signal_after_ms = 0;
    // A run that lasts longer is killed (SIGKILL, status 128 + 9) and fails the test.
    int time_limit_ms = 30000;
};

// Standard input from a pipe that holds `bytes`.
RunSetup piped_input(const std::string& bytes);

// Starts `binary` with args in a session of its own (so it has no controlling terminal),
// and waits for its end, within the setup's time limit.
ProgramRun run_program(const std::string& binary, const std::vector<std::string>& args,
                       const RunSetup& setup = {});

// The coach.
ProgramRun run_without_terminal(const std::vector<std::string>& args, const RunSetup& setup = {});

// The bytes of a file, and a file with given bytes in the test's temporary directory.
std::string read_file(const std::string& path);
std::string write_temp_file(const std::string& name, const std::string& bytes);
