/*
 * Gives the platform layer its POSIX side: machine and process facts, terminal checks, file
 * opening, positioning and reading, and the handling of stop signals. note_stop_signals installs
 * note_signal without SA_RESTART, so a blocking read in read_some_bytes returns EINTR; the read
 * then hands errno to end_run_if_stopped before retrying. end_by_signal ends the process under the
 * signal itself.
 */
#include "platform/system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "cli/messages.h"
#include "platform/standard_c.h"

// Both sysconf values must be positive, else 0; the product is taken in 64 bits, so 4,194,304
// pages of 4096 bytes give 16 GiB.
uint64_t physical_memory_size() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

uint64_t process_id() {
    return static_cast<uint64_t>(getpid());
}

bool is_terminal(std::FILE* stream) {
    return isatty(fileno(stream)) == 1;
}

// Both must be terminals and the same device: two different terminals compare unequal on st_rdev
// and give false.
bool errors_share_output_terminal() {
    struct stat output;
    struct stat errors;
    return isatty(STDOUT_FILENO) && isatty(STDERR_FILENO) && fstat(STDOUT_FILENO, &output) == 0 &&
           fstat(STDERR_FILENO, &errors) == 0 && output.st_rdev == errors.st_rdev;
}

void set_binary_mode(std::FILE*) {}

// The mode flag is unused here. errno is saved before close, which could change it; the failure is
// reported here, so a caller only checks for nullptr.
std::FILE* open_file_for_reading(const char* path, bool) {
    int descriptor;
    do descriptor = open(path, O_RDONLY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    std::FILE* file = descriptor < 0 ? nullptr : fdopen(descriptor, "rb");
    if (file == nullptr) {
        const int error = errno;
        if (descriptor >= 0) close(descriptor);
        report(_("cannot open %s: %s"), path, std::strerror(error));
    }
    return file;
}

FilePosition stream_position(std::FILE* stream) {
    static_assert(sizeof(off_t) == sizeof(FilePosition), "64-bit file offsets");
    return ftello(stream);
}

bool seek_stream(std::FILE* stream, FilePosition position) {
    return fseeko(stream, static_cast<off_t>(position), SEEK_SET) == 0;
}

// Pipes, terminals and a failed fstat all give 0, so 0 can also mean the size is unknown.
uint64_t regular_file_size(std::FILE* stream) {
    struct stat status;
    if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    return static_cast<uint64_t>(status.st_size);
}

std::size_t read_some_bytes(std::FILE* stream, unsigned char* buffer, std::size_t size,
                            int& error) {
    // errno is cleared so that a stream error that set none is still reported, as EIO.
    error = 0;
    errno = 0;
    const int descriptor = fileno(stream);
    struct stat status;
    // fread would wait to fill the whole buffer from a terminal or a pipe.
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || S_ISREG(status.st_mode)) {
        const std::size_t count = std::fread(buffer, 1, size, stream);
        if (std::ferror(stream)) error = errno != 0 ? errno : EIO;
        return count;
    }
    // A count of 0 with error 0 is the end of input.
    for (;;) {
        const ssize_t count = read(descriptor, buffer, size);
        if (count >= 0) return static_cast<std::size_t>(count);
        end_run_if_stopped(errno);
        if (errno != EINTR) {
            error = errno;
            return 0;
        }
    }
}

void note_stop_signals(void (*end_run)(int signal)) {
    set_stop_action(end_run);
    struct sigaction action = {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write to a pipe nobody reads, or a read from a terminal, could
    // wait for ever; the signal cuts it short.
    action.sa_flags = 0;
    static const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};
    for (const int signal : stop_signals) {
        struct sigaction previous;
        // A signal ignored when the run began (nohup, a background job without job
        // control) stays ignored.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

// 128 plus the signal follows the shell's convention, e.g. SIGINT (2) gives 130.
void end_by_signal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);  // the signal was blocked after all
}
