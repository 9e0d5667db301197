// The two options, --help and --version. Each answers and ends the run; any other
// argument that starts with "-" is a mistake, except "-" alone, which is no option.
// A file whose name starts with "-" is still reachable as ./-name.
#pragma once

// Acts on the first option among the arguments: --help prints the usage in the user's
// language and --version the version, both with status 0; any other option writes the
// usage line on standard error and ends the run with status 2. Returns when there is
// none.
void handle_options(int argc, char** argv);

// The one-line usage on standard error.
void write_usage_line();
