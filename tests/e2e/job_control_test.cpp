// The program as a job of a real interactive shell with job control: started in the
// background, stopped, sent on and brought back to the foreground as a person does it.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "pty_session.h"
#include "terminal_checks.h"

namespace {

const std::string PROMPT = "shell$ ";

std::string quoted(const std::string& word) {
    return "'" + word + "'";
}

const std::string COMMAND = quoted(MASUMEKURI_BINARY) + " " + quoted(SINGLES[0]);

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// bash without start-up files or line editing: it reads its commands in line mode, and
// the settings it keeps for itself are those of a new terminal.
TerminalSetup bash() {
    TerminalSetup setup;
    setup.program = "/bin/bash";
    return setup;
}

class InteractiveShell : public testing::Test {
  protected:
    InteractiveShell()
        : shell({"--norc", "--noprofile", "--noediting", "-i"},
                {"LC_ALL=C", "PS1=" + PROMPT, "PROMPT_COMMAND=", "HISTFILE=/dev/null", "TERM=dumb"},
                bash()) {}

    void SetUp() override {
        ASSERT_TRUE(shell.wait_for(PROMPT));
        shells_settings = shell.settings();
    }

    // Types a command and waits for the prompt that follows it.
    void run_command(const std::string& line) {
        const std::size_t from = shell.output().size();
        shell.type_line(line);
        ASSERT_TRUE(shell.wait_for(PROMPT, from)) << line;
    }

    // `COMMAND &`: the shell says "[1] PID"; the program then stops at its first key
    // read, as any reader in the background does, and jobs says so.
    void start_in_background() {
        const std::size_t from = shell.output().size();
        ASSERT_NO_FATAL_FAILURE(run_command(COMMAND + " &"));
        std::smatch job;
        const std::string said = shell.output().substr(from);
        ASSERT_TRUE(std::regex_search(said, job, std::regex("\\[1\\] ([0-9]+)"))) << said;
        shell.watch_program(std::stoi(job[1]));
        ASSERT_TRUE(shell.wait_stopped()) << "no stop at the key read in the background";
        const std::size_t jobs_from = shell.output().size();
        ASSERT_NO_FATAL_FAILURE(run_command("jobs"));
        EXPECT_NE(shell.output().find("Stopped", jobs_from), std::string::npos);
    }

    TerminalRun shell;
    struct termios shells_settings = {};
};

// What happens to the stopped job before the last fg.
enum Step {
    FG,               // fg: the program goes raw and waits for a key
    STOP,             // kill -TSTP from outside
    BG,               // bg: it goes on in the background, and stops again at its key read
    CONTINUE_OUTSIDE  // kill -CONT from outside, the terminal still the shell's
};

struct JobCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const JobCase& job, std::ostream* out) {
    *out << job.name;
}

class JobBroughtBack : public InteractiveShell, public testing::WithParamInterface<JobCase> {
  protected:
    void take(Step step) {
        switch (step) {
            case FG:
                shell.type_line("fg");
                ASSERT_TRUE(shell.wait_raw_mode()) << "not raw after fg";
                return;
            case STOP: {
                const std::size_t from = shell.output().size();
                kill(shell.pid(), SIGTSTP);
                ASSERT_TRUE(shell.wait_stopped());
                ASSERT_TRUE(shell.wait_for(PROMPT, from));  // the shell's, after "Stopped"
                return;
            }
            case BG:
                ASSERT_NO_FATAL_FAILURE(run_command("bg"));
                ASSERT_TRUE(shell.wait_stopped()) << "no stop at the key read after bg";
                return;
            case CONTINUE_OUTSIDE:
                kill(shell.pid(), SIGCONT);
                ASSERT_TRUE(shell.wait_stopped()) << "no stop at the key read after SIGCONT";
                return;
        }
    }
};

// After the last fg each key acts at once, Enter included; a quit gives the terminal
// back as the shell had it, and the shell's prompt starts a line of its own.
TEST_P(JobBroughtBack, TakesEachKeyAtOnce) {
    ASSERT_NO_FATAL_FAILURE(start_in_background());
    for (const Step step : GetParam().steps) ASSERT_NO_FATAL_FAILURE(take(step));
    const std::size_t from = shell.output().size();
    shell.type_line("fg");
    shell.type("\r");
    ASSERT_TRUE(shell.wait_for(as_sent(FIRST_HINT[0]), from));
    shell.type(" ");
    // Each key acts at once and is not echoed.
    const std::string stages = as_sent(FIRST_HINT[0] + FIRST_HINT[1]);
    ASSERT_TRUE(shell.wait_for(stages, from));
    const std::size_t shown = shell.output().find(stages, from);
    shell.type("q");
    // The program's own line feed, then the prompt.
    ASSERT_TRUE(shell.wait_for(PROMPT, shown));
    EXPECT_EQ(shell.output().substr(shown), stages + "\r\n" + PROMPT);
    const std::size_t status_from = shell.output().size();
    ASSERT_NO_FATAL_FAILURE(run_command("echo status=$?"));
    EXPECT_NE(shell.output().find("status=0", status_from), std::string::npos);
    expect_same_settings(shell.settings(), shells_settings);
    shell.type_line("exit");
    EXPECT_EQ(shell.wait_exit(), 0);
}

const JobCase job_cases[] = {
    {"started_in_background", {}},
    {"stopped_then_bg", {FG, STOP, BG}},
    {"continued_from_outside", {CONTINUE_OUTSIDE}},
};

INSTANTIATE_TEST_SUITE_P(Jobs, JobBroughtBack, testing::ValuesIn(job_cases),
                         [](const testing::TestParamInfo<JobCase>& info) {
                             return std::string(info.param.name);
                         });

// `stty` while the program is stopped: its change outlives the program, which puts the
// settings back as they were when it went on, not as it first found them.
TEST_F(InteractiveShell, SttyWhileStoppedSurvives) {
    ASSERT_NO_FATAL_FAILURE(start_in_background());
    ASSERT_NO_FATAL_FAILURE(run_command("stty intr ^X"));
    shell.type_line("fg");
    shell.type("q");
    ASSERT_TRUE(shell.wait_for(PROMPT, shell.output().size()));
    const std::size_t from = shell.output().size();
    ASSERT_NO_FATAL_FAILURE(run_command("stty -a"));
    EXPECT_NE(shell.output().find("intr = ^X;", from), std::string::npos);
    EXPECT_EQ(shell.settings().c_cc[VINTR], 'X' & 0x1f);
}

// Started in the background from a subshell that is gone at once: no shell is left to
// bring it back, its process group is orphaned and the system drops its stop. It neither
// waits for ever nor touches the terminal; it reads as if there were no terminal, so
// every pause passes and the narration runs to its end.
TEST_F(InteractiveShell, OrphanedInTheBackgroundRunsAsWithoutTerminal) {
    const std::string base = testing::TempDir() + "masumekuri-orphan-" + std::to_string(getpid());
    const std::string narration = base + ".out";
    const std::string status = base + ".status";
    const std::string done = base + ".done";
    // The puzzle comes a second late, so that the subshell is surely gone (and the group
    // orphaned) when the program meets its first pause; stopped before, it would be hung
    // up with the rest of its group when the subshell ends.
    const std::string late_puzzle = "(sleep 1; cat " + quoted(SINGLES[0]) + ") | ";
    ASSERT_NO_FATAL_FAILURE(run_command("( (" + late_puzzle + quoted(MASUMEKURI_BINARY) + " - >" +
                                        quoted(narration) + "; echo $? >" + quoted(status) +
                                        "; mv " + quoted(status) + " " + quoted(done) + ") & )"));
    for (int tries = 0; tries < 1000 && access(done.c_str(), F_OK) != 0; tries++) usleep(10000);
    EXPECT_EQ(read_file(done), "1\n");
    EXPECT_EQ(read_file(narration), sjis(read_file(EXPECTED_DIR "/singles.txt")));
    expect_same_settings(shell.settings(), shells_settings);
    unlink(narration.c_str());
    unlink(done.c_str());
}

}  // namespace
