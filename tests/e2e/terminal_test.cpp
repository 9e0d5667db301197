// The program on a real (pseudo-)terminal: keys as a terminal sends them, and the
// terminal's settings put back however the run ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "pty_session.h"
#include "terminal_checks.h"

namespace {

const std::string CANDIDATE_HEADING = sjis("\n<<<入る可能性のある数字の一覧表>>>");
const std::string BOARD_FIRST_ROW = "\n  0 0 0  0 0 8  0 3 0\n";
const std::string CURRENT_POSITION = sjis("\n現在の局面は以下のとおりです\n");

// CPU time of the children reaped so far, in milliseconds.
long children_cpu_ms() {
    struct rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
}

// Types keys that the program, stopped, cannot read yet, and waits until the terminal
// holds them all: it passes typed keys on to its input a moment later.
void type_ahead(TerminalRun& run, const std::string& keys) {
    const int count = static_cast<int>(keys.size());
    run.type(keys);
    for (int tries = 0; tries < 100 && run.unread_input() < count; tries++) usleep(10000);
    ASSERT_EQ(run.unread_input(), count);
}

// Stops the run, types keys it cannot read yet, sends it the signal and lets it go on:
// it must die of the signal, with the terminal as found and the keys dropped.
void expect_death_dropping_keys_typed_ahead(TerminalRun& run, int signal_number) {
    kill(run.pid(), SIGSTOP);
    ASSERT_TRUE(run.wait_stopped());
    ASSERT_NO_FATAL_FAILURE(type_ahead(run, "echo LEAKED\r"));
    kill(run.pid(), signal_number);
    run.continue_in_foreground();
    EXPECT_EQ(run.wait_exit(), 128 + signal_number);
    EXPECT_EQ(run.unread_input(), 0);
    expect_settings_as_found(run.settings());
}

// A run of singles.txt waiting at its first pause, after the banner, "初期状態" and the
// board.
class AtFirstPause : public testing::Test {
  protected:
    explicit AtFirstPause(const TerminalSetup& setup = {}) : run(SINGLES, C_LOCALE, setup) {}

    void SetUp() override {
        ASSERT_TRUE(run.wait_for(sjis("初期状態")));
        run.settle();
        first_pause = run.output().size();
    }

    // What the program has shown since the first pause, with its own line feeds.
    std::string shown_since_first_pause() const {
        return normalize_newlines(run.output().substr(first_pause));
    }

    TerminalRun run;
    std::size_t first_pause = 0;
};

TEST_F(AtFirstPause, TerminalIsRawForInputOnlyWhileWaiting) {
    const struct termios before = fresh_terminal_settings();
    const struct termios waiting = run.settings();
    EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
    EXPECT_EQ(waiting.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT), 0u);
    EXPECT_EQ(waiting.c_cc[VMIN], 1);
    EXPECT_EQ(waiting.c_cc[VTIME], 0);
    EXPECT_EQ(waiting.c_oflag, before.c_oflag);  // line feeds still leave as CR LF
    EXPECT_EQ(waiting.c_cflag, before.c_cflag);
}

// Keys at the first pause, and how many pauses they pass. A key without a character
// passes the first pause with its 0; its second code then acts at the second pause.
struct KeyCase {
    const char* name;
    std::string keys;
    int pauses_passed;
    std::string then_shown;  // what the second code shows after the last stage text
    int status;              // -1: the program goes on waiting
};

const KeyCase key_cases[] = {
    {"space", " ", 1, "", -1},
    {"enter", "\r", 1, "", -1},
    {"ctrl_c", "\x03", 1, "", -1},
    {"ctrl_z", "\x1a", 1, "", -1},  // a key, not a stop
    {"lone_escape", "\x1b", 1, "", -1},
    {"up_shows_candidates", "\x1b[A", 1, CANDIDATE_HEADING, -1},
    {"ss3_up_shows_candidates", "\x1bOA", 1, CANDIDATE_HEADING, -1},
    {"f8_shows_board", "\x1b[19~", 1, BOARD_FIRST_ROW, -1},
    // Modified keys give the PC's codes for them, which are no commands but for a few.
    {"ctrl_up_passes_two", "\x1b[1;5A", 2, "", -1},
    {"ctrl_page_down_passes_two", "\x1b[6;5~", 2, "", -1},
    {"shift_tab_passes_two", "\x1b[Z", 2, "", -1},
    {"alt_f1_shows_candidates", "\x1b[1;3P", 1, CANDIDATE_HEADING, -1},
    {"ctrl_f5_shows_board", "\x1b[15;5~", 1, BOARD_FIRST_ROW, -1},
    {"alt_f10_quits_at_next_pause", "\x1b[21;3~", 1, "", 0},
    {"alt_q_passes_two", "\x1bq", 2, "", -1},
    {"japanese_character_passes_one", "\xe3\x82\xa2", 1, "", -1},
    {"down_passes_two", "\x1b[B", 2, "", -1},
    {"unknown_sequence_passes_two", "\x1b[25~", 2, "", -1},
    {"spaces_typed_ahead", "  ", 2, "", -1},
    {"enters_typed_ahead", "\r\r", 2, "", -1},
    {"q_quits", "q", 0, "", 0},
    {"capital_q_quits", "Q", 0, "", 0},
    {"ctrl_j_quits", "\n", 0, "", 0},
    {"page_down_quits_at_next_pause", "\x1b[6~", 1, "", 0},
    {"ctrl_j_typed_ahead_quits", " \n", 1, "", 0},
};

void PrintTo(const KeyCase& key, std::ostream* out) {
    *out << key.name;
}

class KeyAtFirstPause : public AtFirstPause, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyAtFirstPause, PassesPausesThenWaitsOrQuits) {
    const KeyCase& key = GetParam();
    std::string stages;
    for (int i = 0; i < key.pauses_passed; i++) stages += FIRST_HINT[i];
    run.type(key.keys);
    if (key.status >= 0) {
        EXPECT_EQ(run.wait_exit(), key.status);
        // A quit prints nothing; after a stage text, which leaves its line open, the
        // terminal gets a line feed of its own, for the shell's prompt.
        EXPECT_EQ(shown_since_first_pause(), stages.empty() ? "" : stages + "\n");
        expect_settings_as_found(run.settings());
        return;
    }
    const std::string& last_shown =
        key.then_shown.empty() ? FIRST_HINT[key.pauses_passed - 1] : key.then_shown;
    ASSERT_TRUE(run.wait_for(as_sent(last_shown), first_pause));
    run.settle(400);  // longer than the escape wait
    const std::string shown = shown_since_first_pause();
    if (key.then_shown.empty()) {
        EXPECT_EQ(shown, stages);
    } else {
        EXPECT_EQ(shown.substr(0, stages.size() + key.then_shown.size()), stages + key.then_shown);
        EXPECT_EQ(shown.find(FIRST_HINT[key.pauses_passed]), std::string::npos);
    }
    EXPECT_EQ(run.wait_exit(0), -1) << "the program should still be waiting";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyAtFirstPause, testing::ValuesIn(key_cases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

// A whole run in automatic mode, to the final key read and exit status 1.
TEST_F(AtFirstPause, SettingsAsFoundAfterARunToTheEnd) {
    run.type("A");
    ASSERT_TRUE(run.wait_for(as_sent(CURRENT_POSITION), first_pause));
    run.settle();
    EXPECT_EQ(run.wait_exit(0), -1) << "the final key read should wait";
    run.type(" ");
    EXPECT_EQ(run.wait_exit(), 1);
    expect_settings_as_found(run.settings());
}

// Keys typed at once after a quit key: the program quits on the "q", and the rest must
// not stay in the terminal for the shell to run.
TEST_F(AtFirstPause, KeysTypedAfterAQuitAreDropped) {
    run.type("qecho LEAKED\r");
    EXPECT_EQ(run.wait_exit(), 0);
    EXPECT_EQ(run.unread_input(), 0);
    expect_settings_as_found(run.settings());
}

// Standard output on a pipe: a quit in the middle of a hint adds nothing to its bytes,
// and the terminal, whose line the output did not leave open, gets nothing either.
TEST(QuitWithOutputToPipe, AddsNoLineFeedAnywhere) {
    TerminalSetup setup;
    setup.output_to_pipe = true;
    TerminalRun run(SINGLES, C_LOCALE, setup);
    ASSERT_TRUE(run.wait_for_piped(sjis("初期状態")));
    run.type(" ");
    ASSERT_TRUE(run.wait_for_piped(FIRST_HINT[0]));
    run.type("q");
    EXPECT_EQ(run.wait_exit(), 0);
    const std::string& piped = run.piped();
    ASSERT_GE(piped.size(), FIRST_HINT[0].size());
    EXPECT_EQ(piped.substr(piped.size() - FIRST_HINT[0].size()), FIRST_HINT[0]);
    EXPECT_EQ(run.output(),
              "masumekuri: output is redirected; keys are still read from this terminal"
              " (A runs to the end, Q quits)\r\n");
}

// The same for keys left unread when a signal ends the run: typed while the program
// was stopped, then killed.
TEST_F(AtFirstPause, KeysLeftUnreadAtAFatalSignalAreDropped) {
    expect_death_dropping_keys_typed_ahead(run, SIGTERM);
}

// Leading a session of its own, the program is an orphaned process group, for which the
// system drops the stop of a SIGTSTP: it goes on at once, its terminal still raw.
TEST_F(AtFirstPause, SigtstpThatCannotStopLeavesTheTerminalRaw) {
    kill(run.pid(), SIGTSTP);
    EXPECT_FALSE(run.wait_stopped(300));
    EXPECT_EQ(run.settings().c_lflag & ICANON, 0u);
    run.type("\r");
    ASSERT_TRUE(run.wait_for(as_sent(FIRST_HINT[0]), first_pause));
    run.settle();
    EXPECT_EQ(shown_since_first_pause(), FIRST_HINT[0]);
    EXPECT_EQ(run.wait_exit(0), -1) << "the program should still be waiting";
}

TerminalSetup as_job() {
    TerminalSetup setup;
    setup.as_job = true;
    return setup;
}

// The program as a job of a shell with job control, so that a SIGTSTP really stops it.
class JobAtFirstPause : public AtFirstPause {
  protected:
    JobAtFirstPause() : AtFirstPause(as_job()) {}
};

// Stopped from outside (kill -TSTP, the shell's job control, or kill -STOP), then brought
// back as fg does. A shell puts its own settings on the terminal meanwhile, and the person
// may change one with stty: the program must put those back at its end, not the ones it
// found first. Left alone, the terminal still holds the program's own settings, which
// are no settings to put back.
struct StopCase {
    const char* name;
    int signal_number;
    bool settings_put_back;  // while stopped; a SIGSTOP cannot be caught
    bool shell_sets_its_own;
};

void PrintTo(const StopCase& stop, std::ostream* out) {
    *out << stop.name;
}

class StoppedAtFirstPause : public JobAtFirstPause, public testing::WithParamInterface<StopCase> {};

TEST_P(StoppedAtFirstPause, GoesOnAsBeforeAfterContinue) {
    const StopCase& stop = GetParam();
    kill(run.pid(), stop.signal_number);
    ASSERT_TRUE(run.wait_stopped());
    if (stop.settings_put_back) expect_settings_as_found(run.settings());
    struct termios at_the_end = fresh_terminal_settings();
    if (stop.shell_sets_its_own) {
        // Canonical and echoing, Enter read as a line feed; `stty intr ^X`.
        at_the_end.c_cc[VINTR] = 'X' & 0x1f;
        run.set_settings(at_the_end);
    }
    run.continue_in_foreground();
    run.type("\r");  // as soon as the terminal is raw again
    ASSERT_TRUE(run.wait_for(as_sent(FIRST_HINT[0]), first_pause));
    run.settle();
    EXPECT_EQ(shown_since_first_pause(), FIRST_HINT[0]);
    EXPECT_EQ(run.wait_exit(0), -1) << "the program should still be waiting";
    run.type("q");
    EXPECT_EQ(run.wait_exit(), 0);
    expect_same_settings(run.settings(), at_the_end);
}

const StopCase stop_cases[] = {
    {"SIGTSTP", SIGTSTP, true, true},
    {"SIGSTOP", SIGSTOP, false, true},
    {"SIGSTOP_terminal_left_alone", SIGSTOP, false, false},
};

INSTANTIATE_TEST_SUITE_P(Stops, StoppedAtFirstPause, testing::ValuesIn(stop_cases),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.name);
                         });

// Stopped, then sent on in the background (bg): the terminal is the shell's now. At its
// key read the program stops again, as any reader in the background does, and neither
// makes the terminal raw nor, when killed there, puts its own saved settings on it.
TEST_F(JobAtFirstPause, InTheBackgroundStopsAgainAndLeavesTheShellsSettingsAlone) {
    kill(run.pid(), SIGTSTP);
    ASSERT_TRUE(run.wait_stopped());
    struct termios shells = fresh_terminal_settings();
    shells.c_lflag &= ~ECHO;  // a shell that edits its lines itself
    run.set_settings(shells);
    run.continue_in_background();
    ASSERT_TRUE(run.wait_stopped()) << "a key read in the background should stop the program";
    expect_same_settings(run.settings(), shells);
    kill(run.pid(), SIGTERM);
    run.continue_in_background();
    EXPECT_EQ(run.wait_exit(), 128 + SIGTERM);
    expect_same_settings(run.settings(), shells);
}

// The terminal hangs up while the program is stopped: the shell passes the hang-up on
// (SIGHUP, then SIGCONT), and the program ends of it.
TEST_F(JobAtFirstPause, HangUpWhileStoppedEndsTheRun) {
    kill(run.pid(), SIGTSTP);
    ASSERT_TRUE(run.wait_stopped());
    run.close_terminal();
    EXPECT_EQ(run.wait_exit(), 128 + SIGHUP);
}

// A signal from outside during a key read: the program dies of it, the terminal is as
// it was.
class SignalAtFirstPause : public AtFirstPause, public testing::WithParamInterface<int> {};

TEST_P(SignalAtFirstPause, DiesOfItWithSettingsAsFound) {
    const int signal_number = GetParam();
    ASSERT_EQ(run.settings().c_lflag & ICANON, 0u) << "not yet in a key read";
    kill(run.pid(), signal_number);
    EXPECT_EQ(run.wait_exit(), 128 + signal_number);
    expect_settings_as_found(run.settings());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalAtFirstPause,
                         testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// Every signal whose default action ends the process: none may leave the terminal raw,
// with the keys typed ahead in it for the shell. Those the C library keeps for itself
// cannot be sent to a program.
std::vector<int> fatal_signals() {
    static const int not_fatal[] = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU,
                                    SIGCONT, SIGCHLD, SIGURG,  SIGWINCH};
    std::vector<int> fatal;
    for (int signal_number = 1; signal_number < NSIG; signal_number++) {
        struct sigaction action;
        if (std::count(std::begin(not_fatal), std::end(not_fatal), signal_number) == 0 &&
            sigaction(signal_number, nullptr, &action) == 0)
            fatal.push_back(signal_number);
    }
    return fatal;
}

std::string signal_name(int signal_number) {
    if (signal_number >= SIGRTMIN) return "RTMIN_plus_" + std::to_string(signal_number - SIGRTMIN);
    return sigabbrev_np(signal_number);
}

// Run as a job whose shell never touches the terminal, so that what the terminal holds
// at the end is the program's doing alone.
class FatalSignal : public testing::TestWithParam<int> {};

TEST_P(FatalSignal, PutsTheTerminalBackAndDropsKeysTypedAhead) {
    const int signal_number = GetParam();
    TerminalRun run(SINGLES, C_LOCALE, as_job());
    ASSERT_TRUE(run.wait_raw_mode()) << "no key read";
    expect_death_dropping_keys_typed_ahead(run, signal_number);
}

INSTANTIATE_TEST_SUITE_P(EverySignal, FatalSignal, testing::ValuesIn(fatal_signals()),
                         [](const testing::TestParamInfo<int>& info) {
                             return signal_name(info.param);
                         });

#if defined(__x86_64__)
// Moves the stack pointer of a process waiting in a system call off every mapping, as a
// stack overflow leaves it; the process crashes as soon as the call returns. Keys typed
// meanwhile wait for it. False when this system allows no ptrace.
bool take_stack_away(pid_t pid, TerminalRun& run, const std::string& keys) {
    if (ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) != 0) return false;
    ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr);
    int status = 0;
    waitpid(pid, &status, __WALL);
    struct user_regs_struct registers;
    ptrace(PTRACE_GETREGS, pid, nullptr, &registers);
    registers.rsp = 0;
    ptrace(PTRACE_SETREGS, pid, nullptr, &registers);
    type_ahead(run, keys);
    ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    return true;
}

// A crash with no stack left, as by a stack overflow: the handler that puts the terminal
// back still runs, on a stack of its own.
TEST_F(JobAtFirstPause, CrashWithoutStackPutsTheTerminalBack) {
    if (!take_stack_away(run.pid(), run, "xecho LEAKED\r")) GTEST_SKIP() << "no ptrace here";
    EXPECT_EQ(run.wait_exit(), 128 + SIGSEGV);
    EXPECT_EQ(run.unread_input(), 0);
    expect_settings_as_found(run.settings());
}
#endif

// The terminal closing under a key read hangs it up: the program, whose controlling
// terminal it was, ends by SIGHUP at once and spends no CPU time waiting.
TEST_F(AtFirstPause, ClosedTerminalEndsTheRun) {
    const long cpu_before = children_cpu_ms();
    run.close_terminal();
    EXPECT_EQ(run.wait_exit(), 128 + SIGHUP);
    EXPECT_LT(children_cpu_ms() - cpu_before, 500);
}

// Under nohup SIGHUP is ignored: the read then fails and the pause passes, and the next
// text cannot be written to the terminal that is gone, so the run ends by itself, without
// spinning, as a failed one (status 2).
TEST(ClosedTerminal, WithHangupIgnoredTheRunEndsByItself) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous;
    sigaction(SIGHUP, &ignore, &previous);
    TerminalRun run(SINGLES, C_LOCALE);  // the child keeps SIGHUP ignored
    sigaction(SIGHUP, &previous, nullptr);

    ASSERT_TRUE(run.wait_for(sjis("初期状態")));
    run.settle();
    ASSERT_EQ(run.settings().c_lflag & ICANON, 0u) << "not yet in a key read";
    const long cpu_before = children_cpu_ms();
    run.close_terminal();
    EXPECT_EQ(run.wait_exit(), 2);
    EXPECT_LT(children_cpu_ms() - cpu_before, 500);
}

}  // namespace
