#include "platform/system.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "cli/messages.h"
#include "platform/standard_c.h"

uint64_t physical_memory_size() {
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullTotalPhys;
}

uint64_t process_id() {
    return static_cast<uint64_t>(_getpid());
}

bool is_terminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

// A process has one console at most, so two handles on a console are on the same one.
bool errors_share_output_terminal() {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) &&
           GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
}

void set_binary_mode(std::FILE* stream) {
    _setmode(_fileno(stream), _O_BINARY);
}

std::FILE* open_file_for_reading(const char* path, bool text_mode) {
    // "N": the handle is not inherited by programs started later.
    std::FILE* file = std::fopen(path, text_mode ? "rtN" : "rbN");
    if (file == nullptr) report(_("cannot open %s: %s"), path, std::strerror(errno));
    return file;
}

FilePosition stream_position(std::FILE* stream) {
    return _ftelli64(stream);
}

bool seek_stream(std::FILE* stream, FilePosition position) {
    return _fseeki64(stream, position, SEEK_SET) == 0;
}

uint64_t regular_file_size(std::FILE* stream) {
    struct _stat64 status;
    if (_fstat64(_fileno(stream), &status) != 0 || (status.st_mode & _S_IFREG) == 0) return 0;
    return static_cast<uint64_t>(status.st_size);
}

std::size_t read_some_bytes(std::FILE* stream, unsigned char* buffer, std::size_t size,
                            int& error) {
    error = 0;
    errno = 0;
    const int descriptor = _fileno(stream);
    struct _stat64 status;
    // fread would wait to fill the whole buffer from a console or a pipe.
    if (descriptor < 0 || _fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFREG) != 0) {
        const std::size_t count = std::fread(buffer, 1, size, stream);
        if (std::ferror(stream)) error = errno != 0 ? errno : EIO;
        return count;
    }
    const unsigned most = size > 0x40000000 ? 0x40000000 : static_cast<unsigned>(size);
    const int count = _read(descriptor, buffer, most);
    if (count >= 0) return static_cast<std::size_t>(count);
    error = errno != 0 ? errno : EIO;
    return 0;
}

void note_stop_signals(void (*end_run)(int signal)) {
    set_stop_action(end_run);
    std::signal(SIGINT, note_signal);
    std::signal(SIGTERM, note_signal);
}

void end_by_signal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(3);  // what the C library's own end by SIGINT gives
}
