// The command line: the puzzle file, or "-" for standard input. --help and --version
// answer and end the run; any other argument that starts with "-" is a mistake, except
// "-" alone, which is no option, and what follows "--". A file whose name starts with
// "-" is reachable as ./-name or after "--".
#pragma once

// Answers --help and --version and ends the run on a mistake (both through the shared
// option reader); returns how many operands there are, gathered at argv[1], argv[2], ...
// When there is not exactly one, says so, with the usage, on standard error.
int read_arguments(int argc, char** argv);
