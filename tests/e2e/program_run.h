// Runs the real program without a terminal, as CI does: every pause passes at once.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    std::string output;  // standard output, raw bytes
    std::string errors;  // standard error
    int status;          // exit status, or 128 + signal number
};

// Starts MASUMEKURI_BINARY with args in a session of its own (so it has no controlling
// terminal) with standard input from /dev/null; `env` entries ("NAME=value") are added
// to our environment or replace ours of the same name.
ProgramRun run_without_terminal(const std::vector<std::string>& args,
                                const std::vector<std::string>& env = {});

// The bytes of a file, and a file with given bytes in the test's temporary directory.
std::string read_file(const std::string& path);
std::string write_temp_file(const std::string& name, const std::string& bytes);
