// write_output on a UTF-8 terminal: every byte arrives, converted where it is CP932 text
// and as it is where it is not. Each case runs in a child process whose standard output
// is a fresh pseudo-terminal (or a pipe), since start_output decides once per process.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "sjis.h"

namespace {

enum Sink { TERMINAL, PIPE };

// Output bytes are taken as they leave the program: the terminal adds no CR.
void make_terminal_raw(int descriptor) {
    termios settings;
    tcgetattr(descriptor, &settings);
    cfmakeraw(&settings);
    tcsetattr(descriptor, TCSANOW, &settings);
}

// Runs start_output and one write_output of `text` in a child with LC_ALL=`locale`;
// returns what came out of its standard output.
std::string write_in_child(Sink sink, const char* locale, const std::string& text) {
    int read_end;
    int write_end;
    if (sink == TERMINAL) {
        read_end = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(read_end, 0);
        EXPECT_EQ(grantpt(read_end), 0);
        EXPECT_EQ(unlockpt(read_end), 0);
        write_end = open(ptsname(read_end), O_RDWR | O_NOCTTY);
        make_terminal_raw(write_end);
    } else {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        read_end = ends[0];
        write_end = ends[1];
    }
    EXPECT_GE(write_end, 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(write_end, STDOUT_FILENO);
        setenv("LC_ALL", locale, 1);
        start_output();
        write_output(text.data(), text.size());
        exit_process(0);
    }
    close(write_end);
    std::string received;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(read_end, buffer, sizeof buffer);
        if (count > 0) {
            received.append(buffer, count);
        } else if (count == 0 || errno != EINTR) {
            break;  // end of pipe, or EIO once the terminal's last writer is gone
        }
    }
    close(read_end);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return received;
}

struct Case {
    const char* name;
    Sink sink;
    const char* locale;
    std::string text;      // what the program writes
    std::string expected;  // what the reader receives
};

std::string repeated(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; i++) all += piece;
    return all;
}

TEST(TerminalOutput, ConvertsOnlyForUtf8TerminalsAndLosesNothing) {
    const std::string heading = sjis("<<<入る可能性のある数字の一覧表>>>");
    const Case cases[] = {
        {"utf8 terminal", TERMINAL, "C.UTF-8", heading, "<<<入る可能性のある数字の一覧表>>>"},
        {"half-width katakana and ASCII", TERMINAL, "C.UTF-8", sjis("ｱ(5,1)\\~"), "ｱ(5,1)\\~"},
        {"C locale", TERMINAL, "C", heading, heading},
        // Named but not installed: the codeset in the name decides.
        {"uninstalled UTF-8 locale", TERMINAL, "xx_YY.UTF-8", heading,
         "<<<入る可能性のある数字の一覧表>>>"},
        {"uninstalled other locale", TERMINAL, "xx_YY.ISO-8859-1", heading, heading},
        {"pipe under a UTF-8 locale", PIPE, "C.UTF-8", heading, heading},
        // Bytes that are no CP932 pass through where they stand; the text around them
        // is still converted.
        {"byte outside CP932", TERMINAL, "C.UTF-8", sjis("数") + "\xff" + sjis("字"), "数\xff字"},
        {"lead byte with a bad trail byte", TERMINAL, "C.UTF-8", "\x81 " + sjis("字"), "\x81 字"},
        {"lead byte alone at the end", TERMINAL, "C.UTF-8", sjis("数") + "\x82", "数\x82"},
        // Longer than the conversion buffer: converted in parts, no character cut.
        {"long text", TERMINAL, "C.UTF-8", repeated(sjis("表ｱ"), 700), repeated("表ｱ", 700)},
        {"long text with a bad byte at the seam", TERMINAL, "C.UTF-8",
         "A" + repeated(sjis("表"), 341) + "\xff" + repeated(sjis("能"), 400),
         "A" + repeated("表", 341) + "\xff" + repeated("能", 400)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write_in_child(c.sink, c.locale, c.text), c.expected) << c.name;
    }
}

}  // namespace
