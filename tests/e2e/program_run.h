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

// Where the program's standard input comes from and where its standard error goes.
struct RunSetup {
    std::string input_file = "/dev/null";   // standard input reads this file...
    bool input_piped = false;               // ...or a pipe that gets input_pieces
    std::vector<std::string> input_pieces;  // written in turn, input_pause_ms apart
    int input_pause_ms = 0;
    bool errors_on_terminal = false;  // standard error on a pseudo-terminal of its own
};

// Starts `binary` with args in a session of its own (so it has no controlling terminal).
ProgramRun run_program(const std::string& binary, const std::vector<std::string>& args,
                       const RunSetup& setup = {});

// The coach, with standard input from /dev/null.
ProgramRun run_without_terminal(const std::vector<std::string>& args);

// The bytes of a file, and a file with given bytes in the test's temporary directory.
std::string read_file(const std::string& path);
std::string write_temp_file(const std::string& name, const std::string& bytes);
