// Runs the real program without a terminal, as CI does: every pause passes at once.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    std::string output;  // standard output, raw bytes
    std::string errors;  // standard error
    int status;          // exit status, or 128 + signal number
};

// Where the program's standard output goes.
enum class Output {
    PIPE,                         // a pipe read to its end: ProgramRun::output
    FULL_DEVICE,                  // /dev/full, where every write fails with ENOSPC
    CLOSED,                       // no standard output at all
    BROKEN_PIPE,                  // a pipe nobody reads; SIGPIPE as a shell leaves it (default)
    BROKEN_PIPE_SIGPIPE_IGNORED,  // the same with SIGPIPE ignored, so writes fail with EPIPE
};

struct RunSetup {
    std::string input;  // standard input's bytes, through a pipe (at most 64 KiB)
    Output output = Output::PIPE;
    // Entries "NAME=value" added to our environment, replacing ours of the same name.
    std::vector<std::string> env = {};
};

// Starts MASUMEKURI_BINARY with args in a session of its own (so it has no controlling
// terminal).
ProgramRun run_without_terminal(const std::vector<std::string>& args, const RunSetup& setup = {});

// The bytes of a file, and a file with given bytes in the test's temporary directory.
std::string read_file(const std::string& path);
std::string write_temp_file(const std::string& name, const std::string& bytes);
