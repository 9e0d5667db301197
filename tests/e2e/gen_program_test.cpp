// masumekuri-gen as a user runs it: the puzzles it writes (one solution, symmetric when
// asked, all different, narrated by the coach as --needs asks; the unit tests check that
// the dig leaves every given needed), the same puzzles for
// the same seed, its options, its summary and progress line, and its exit status.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board_text.h"
#include "cli/version.h"
#include "plain_solver.h"
#include "program_run.h"
#include "pty_session.h"
#include "sjis.h"

namespace {

const std::string USAGE = read_file(EXPECTED_DIR "/gen_usage.txt");

const std::regex SUMMARY(
    "masumekuri-gen: ([0-9]+) puzzles? in ([0-9]+) (try|tries), [0-9]+\\.[0-9]{3} s "
    "\\([0-9]+\\.[0-9] "
    "puzzles a second\\); --seed ([0-9]+) makes them again");

ProgramRun gen(const std::vector<std::string>& args, const RunSetup& setup = {}) {
    return run_program(GEN_BINARY, args, setup);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The summary's puzzles, tries and seed, after checking that it is the only line.
struct Summary {
    uint64_t puzzles;
    uint64_t tries;
    std::string seed;
};

Summary summary_of(const ProgramRun& run) {
    const std::vector<std::string> lines = lines_of(run.errors);
    std::smatch match;
    if (lines.size() != 1 || !std::regex_match(lines[0], match, SUMMARY)) {
        ADD_FAILURE() << "not one summary line: " << run.errors;
        return {0, 0, ""};
    }
    return {std::stoull(match[1]), std::stoull(match[2]), match[4]};
}

// What --needs promises, checked on the rater's row of each puzzle (masumekuri-rate, the
// program a user would check it with): "finished", and then the sheet's class: no
// "advanced puzzle" for singles, box-line reports and no twins for box-line, twins and no
// box-line for twins, both for both; twins, with or without box-line, for the old
// hidden-pairs.
void expect_rated_as_needed(const std::string& puzzles, const std::string& needs) {
    const ProgramRun rated = run_program(RATE_BINARY, {}, piped_input(puzzles));
    ASSERT_EQ(rated.status, 0) << rated.errors;
    std::vector<std::string> rows = lines_of(rated.output);
    ASSERT_EQ(rows.size(), lines_of(puzzles).size() + 1) << rated.output;
    rows.erase(rows.begin());  // the header
    for (const std::string& row : rows) {
        // source,line,puzzle,verdict,valid,hints,column_singles,row_singles,box_singles,
        // only_values,advanced,box_line,hidden_pairs,empty_left,solutions
        std::vector<std::string> fields;
        std::istringstream split(row);
        for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
        ASSERT_EQ(fields.size(), 15u) << row;
        const int advanced = std::stoi(fields[10]);
        const int box_line = std::stoi(fields[11]);
        const int hidden_pairs = std::stoi(fields[12]);
        EXPECT_EQ(fields[3], "finished") << needs << ": " << row;
        EXPECT_EQ(fields[14], "1") << row;
        const bool as_needed = needs == "singles"        ? advanced == 0
                               : needs == "box-line"     ? box_line > 0 && hidden_pairs == 0
                               : needs == "twins"        ? hidden_pairs > 0 && box_line == 0
                               : needs == "both"         ? hidden_pairs > 0 && box_line > 0
                               : needs == "hidden-pairs" ? hidden_pairs > 0
                                                         : true;
        EXPECT_TRUE(as_needed) << needs << ": " << row;
    }
}

// `count` lines, each a puzzle as promised, no two the same.
void expect_puzzles_as_ordered(const std::string& output, const std::string& needs,
                               const std::string& symmetry, std::size_t count) {
    const std::vector<std::string> lines = lines_of(output);
    ASSERT_EQ(lines.size(), count) << output;
    std::set<std::string> distinct;
    for (const std::string& line : lines) {
        ASSERT_TRUE(std::regex_match(line, std::regex("[0-9]{81}"))) << line;
        distinct.insert(line);
        EXPECT_EQ(plain::count_solutions(board_of(line), 2), 1) << line;
        for (int cell = 0; cell < 81 && symmetry == "half-turn"; cell++) {
            EXPECT_EQ(line[cell] == '0', line[80 - cell] == '0') << "cell " << cell << " " << line;
        }
    }
    EXPECT_EQ(distinct.size(), lines.size()) << "a puzzle twice";
    expect_rated_as_needed(output, needs);
}

TEST(GenPuzzles, ProperSymmetricDistinctAndNarratedAsNeeded) {
    for (const char* needs : {"singles", "box-line", "twins", "both", "hidden-pairs", "any"}) {
        for (const char* symmetry : {"half-turn", "none"}) {
            const ProgramRun run =
                gen({"--count", "12", "--needs", needs, "--symmetry", symmetry, "--seed", "5"});
            EXPECT_EQ(run.status, 0) << run.errors;
            expect_puzzles_as_ordered(run.output, needs, symmetry, 12);
            const Summary summary = summary_of(run);
            EXPECT_EQ(summary.puzzles, 12u);
            EXPECT_GE(summary.tries, 12u);
            EXPECT_EQ(summary.seed, "5");
        }
    }
}

// With --givens every puzzle has exactly that many givens, and is all the rest promises:
// one solution, the symmetry, the class. With the half turn an odd count needs the
// centre cell, an even one needs it empty.
TEST(GenPuzzles, GivensPutBackKeepAllThatIsPromised) {
    for (const char* needs : {"singles", "box-line", "twins", "both", "hidden-pairs", "any"}) {
        for (const char* symmetry : {"half-turn", "none"}) {
            for (const int givens : {34, 35}) {
                SCOPED_TRACE(std::string(needs) + " " + symmetry + " " + std::to_string(givens));
                const ProgramRun run =
                    gen({"--count", "3", "--needs", needs, "--symmetry", symmetry, "--givens",
                         std::to_string(givens), "--seed", "8"});
                EXPECT_EQ(run.status, 0) << run.errors;
                expect_puzzles_as_ordered(run.output, needs, symmetry, 3);
                for (const std::string& line : lines_of(run.output)) {
                    EXPECT_EQ(81 - std::count(line.begin(), line.end(), '0'), givens) << line;
                }
            }
        }
    }
}

TEST(GenPuzzles, DefaultsAreOneAnyHalfTurnPuzzle) {
    const ProgramRun run = gen({"--seed", "9"});
    EXPECT_EQ(run.status, 0);
    expect_puzzles_as_ordered(run.output, "any", "half-turn", 1);
    EXPECT_EQ(
        run.output,
        gen({"--count", "1", "--needs", "any", "--symmetry", "half-turn", "--seed=9"}).output);
}

// A seed's puzzles are the same on every platform and build: these are the first ones.
TEST(GenSeed, FirstPuzzlesOfASeedArePinned) {
    const struct {
        std::vector<std::string> args;
        const char* first;
    } cases[] = {
        {{"--seed", "1"},
         "500090007076000008030001500000306200090587040003409000009700030300000720400060005"},
        {{"--seed", "1", "--needs", "box-line", "--symmetry", "none"},
         "096000500000040006000500210935000004100002000600000007000000300002908000004203080"},
    };
    for (const auto& c : cases) EXPECT_EQ(gen(c.args).output, std::string(c.first) + "\n");
}

TEST(GenSeed, SameSeedSamePuzzlesAndAnotherSeedOthers) {
    const std::vector<std::string> args = {"--count", "6", "--needs", "box-line", "--seed"};
    auto with_seed = [&](const char* seed) {
        std::vector<std::string> all = args;
        all.push_back(seed);
        return gen(all).output;
    };
    const std::string first = with_seed("77");
    EXPECT_EQ(with_seed("77"), first);
    EXPECT_NE(with_seed("78"), first);
    // A shorter run is the start of a longer one.
    EXPECT_EQ(gen({"--count", "2", "--needs", "box-line", "--seed", "77"}).output,
              first.substr(0, 2 * 82));
    // --dots changes how empty cells are written, nothing else.
    std::string dotted = first;
    for (char& c : dotted) c = c == '0' ? '.' : c;
    EXPECT_EQ(gen({"--count", "6", "--needs", "box-line", "--seed", "77", "--dots"}).output,
              dotted);
}

// Each try is seeded from the seed and its number: the jobs change nothing but the time,
// the summary's count of tries included.
TEST(GenSeed, AnyNumberOfJobsMakesTheSamePuzzlesInTheSameTries) {
    const std::vector<std::string> args = {"--count", "8", "--needs", "box-line", "--seed", "21"};
    auto with_jobs = [&](const char* jobs) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--jobs", jobs});
        return gen(all);
    };
    const ProgramRun one = with_jobs("1");
    EXPECT_EQ(lines_of(one.output).size(), 8u);
    for (const char* jobs : {"2", "3", "7"}) {
        const ProgramRun many = with_jobs(jobs);
        EXPECT_EQ(many.output, one.output) << jobs;
        EXPECT_EQ(summary_of(many).tries, summary_of(one).tries) << jobs;
        EXPECT_EQ(many.status, 0);
    }
}

TEST(GenSeed, WithoutSeedTheSummaryNamesTheSeedThatRepeatsTheRun) {
    const ProgramRun first = gen({"--count", "3"});
    const ProgramRun second = gen({"--count", "3"});
    const Summary summary = summary_of(first);
    EXPECT_NE(summary.seed, summary_of(second).seed);
    EXPECT_EQ(gen({"--count", "3", "--seed", summary.seed}).output, first.output);
}

TEST(GenOptions, HelpAndVersionAnswerOnStandardOutput) {
    const ProgramRun help = gen({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind(USAGE.substr(0, USAGE.rfind("See ")), 0), 0u) << help.output;
    EXPECT_NE(help.output.find("masumekuri-gen(6)"), std::string::npos);
    EXPECT_EQ(help.errors, "");
    const ProgramRun version = gen({"--count", "3", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "masumekuri-gen " MASUMEKURI_VERSION "\n");
    EXPECT_EQ(version.errors, "");
}

TEST(GenOptions, MistakesGiveTheUsageOnStandardErrorAndStatusTwo) {
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-c", "3"}, "unknown option -c"},
        {{"--count=3", "puzzles.txt"}, "unexpected argument puzzles.txt"},
        {{"-"}, "unexpected argument -"},
        {{"--count"}, "a value must follow --count"},
        {{"--count", "x"},
         "--count takes a whole number from 0 to 18446744073709551615, not \"x\""},
        {{"--count", "-1"},
         "--count takes a whole number from 0 to 18446744073709551615, not \"-1\""},
        {{"--seed", "18446744073709551616"},
         "--seed takes a whole number from 0 to 18446744073709551615, not "
         "\"18446744073709551616\""},
        {{"--seed="}, "--seed takes a whole number from 0 to 18446744073709551615, not \"\""},
        {{"--needs", "hard"}, "--needs takes one of singles|box-line|twins|both|any, not \"hard\""},
        {{"--symmetry", "mirror"}, "--symmetry takes one of half-turn|none, not \"mirror\""},
        {{"--givens", "82"}, "--givens takes a whole number from 17 to 81, not \"82\""},
        {{"--dots=yes"}, "--dots takes no value"},
        {{"--bogus", "--help"}, "unknown option --bogus"},
        {{"--max-tries", "0"},
         "--max-tries takes a whole number from 1 to 18446744073709551615, not \"0\""},
        // Beyond what the class reaches, on either side, said at once.
        {{"--needs", "twins", "--givens", "60"},
         "--givens 60 is out of reach for --needs twins with --symmetry half-turn: its puzzles "
         "have 24 to 58 givens"},
        {{"--givens", "18", "--symmetry", "none", "--needs", "box-line"},
         "--givens 18 is out of reach for --needs box-line with --symmetry none: its puzzles "
         "have 22 to 62 givens"},
        {{"--needs", "hidden-pairs", "--givens", "50"},
         "--givens 50 is out of reach for --needs hidden-pairs with --symmetry half-turn: its "
         "puzzles have 24 to 49 givens"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = gen(c.args);
        EXPECT_EQ(run.status, 2) << c.problem;
        EXPECT_EQ(run.output, "") << c.problem;
        EXPECT_EQ(run.errors, std::string("masumekuri-gen: ") + c.problem + "\n" + USAGE);
    }
}

// "--name value" and "--name=value" alike, and the later of two wins.
TEST(GenOptions, TheLaterOfTwoWins) {
    const ProgramRun twice = gen({"--count", "5", "--count=2", "--symmetry=none", "--symmetry",
                                  "half-turn", "--seed", "9", "--seed=3"});
    const ProgramRun once = gen({"--count", "2", "--seed", "3"});
    EXPECT_EQ(twice.status, 0);
    EXPECT_EQ(lines_of(twice.output).size(), 2u);
    EXPECT_EQ(twice.output, once.output);
}

TEST(GenOutput, ZeroPuzzlesIsARunWithoutOutput) {
    const ProgramRun run = gen({"--count", "0", "--seed", "4"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    const Summary summary = summary_of(run);
    EXPECT_EQ(summary.puzzles, 0u);
    EXPECT_EQ(summary.tries, 0u);
}

TEST(GenOutput, OutputThatCannotBeWrittenFailsTheRun) {
    for (const char* args : {"--count 5", "--help", "--version"}) {
        const ProgramRun run = run_program(
            "/bin/sh", {"-c", std::string(GEN_BINARY) + " " + args + " --seed 3 >/dev/full"});
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(lines_of(run.errors).front(),
                  "masumekuri-gen: cannot write the output: No space left on device")
            << args;
    }
}

// Every puzzle written is kept, to write none twice: a count whose puzzles could not all be
// kept in this computer's memory is refused before the first try.
TEST(GenOptions, ACountBeyondTheMemoryIsRefused) {
    for (const char* count : {"18446744073709551615", "1000000000000000"}) {
        const ProgramRun run = gen({"--count", count});
        EXPECT_EQ(run.status, 2) << count;
        EXPECT_EQ(run.output, "") << count;
        const std::regex refused("masumekuri-gen: --count " + std::string(count) +
                                 " is more puzzles than this computer's memory can keep apart "
                                 "\\(each takes up to 100 bytes, to write none twice\\): at "
                                 "most [1-9][0-9]*\n");
        EXPECT_TRUE(std::regex_match(run.errors, refused)) << run.errors;
    }
}

// A pipe whose reader reads nothing: a stop signal ends the write that waits on it, and
// the summary follows; the pipe holds only whole puzzles.
TEST(GenStop, AStopSignalEndsAWriteThatWaits) {
    for (const int signal : {SIGTERM, SIGINT}) {
        RunSetup setup;
        setup.output = Output::STALLED_PIPE;
        setup.signal = signal;
        const ProgramRun run = gen({"--count", "100000000", "--seed", "5"}, setup);
        EXPECT_EQ(run.status, 128 + signal) << run.errors;
        const Summary summary = summary_of(run);
        const std::vector<std::string> puzzles = lines_of(run.output);
        EXPECT_EQ(summary.puzzles, puzzles.size());
        EXPECT_EQ(run.output.size(), puzzles.size() * 82);
        const ProgramRun again = gen({"--count", std::to_string(puzzles.size()), "--seed", "5"});
        EXPECT_EQ(again.output, run.output);
    }
}

// The pipeline the manual shows: a puzzle made and played at once, to the end.
TEST(GenOutput, APuzzleGoesStraightToTheCoach) {
    const ProgramRun run = run_program(
        "/bin/sh", {"-c", std::string(GEN_BINARY) + " --seed 3 | " MASUMEKURI_BINARY " -"});
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.output.find(sjis("＜＜数独パズル完成です＞＞")), std::string::npos);
}

// Long enough to pass the progress line's first second on a fast machine (several seconds
// under the sanitizers).
const std::vector<std::string> LONG_RUN = {"--count",      "600",    "--needs",
                                           "hidden-pairs", "--seed", "2"};

TEST(GenProgress, OnATerminalOfItsOwnAProgressLineIsDrawnAndCleared) {
    RunSetup setup;
    setup.errors_on_terminal = true;
    const ProgramRun run = gen(LONG_RUN, setup);
    EXPECT_EQ(run.status, 0);
    const std::regex drawn(
        "^\rmasumekuri-gen: [0-9]+ of 600 puzzles, [0-9]+ tries, [0-9]+ s, about [0-9]+ (s|min) "
        "left");
    EXPECT_TRUE(std::regex_search(run.errors, drawn)) << run.errors;
    // The last line drawn is blanked out, and the summary written over it.
    const std::regex cleared("\r( +)\rmasumekuri-gen: 600 puzzles in [^\r]*\r\n$");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.errors, match, cleared)) << run.errors;
    const std::size_t last_drawn = run.errors.rfind("\rmasumekuri-gen: ", match.position());
    ASSERT_NE(last_drawn, std::string::npos);
    EXPECT_EQ(match.length(1), static_cast<long>(match.position() - last_drawn - 1));
}

// A bound on tries ends every request, those within reach that are slow too: status 1, and
// how many puzzles were made, before the summary; the same tries and puzzles whatever the
// jobs.
TEST(GenStop, MaxTriesEndsTheRunSayingHowManyWereMade) {
    const std::vector<std::string> bounded = {
        "--needs", "twins", "--count", "3", "--max-tries", "40", "--seed", "7", "--givens", "58"};
    std::vector<std::string> outputs;
    for (const char* jobs : {"1", "3"}) {
        std::vector<std::string> args = bounded;
        args.insert(args.end(), {"--jobs", jobs});
        const ProgramRun run = gen(args);
        EXPECT_EQ(run.status, 1) << jobs;
        const std::vector<std::string> lines = lines_of(run.errors);
        ASSERT_EQ(lines.size(), 2u) << run.errors;
        EXPECT_EQ(lines[0], "masumekuri-gen: no more tries after 40 (--max-tries): " +
                                std::to_string(lines_of(run.output).size()) + " of 3 puzzles made");
        EXPECT_NE(lines[1].find(" in 40 tries"), std::string::npos) << lines[1];
        outputs.push_back(run.output);
    }
    EXPECT_EQ(outputs[1], outputs[0]);
    // Enough tries, and the bound is not met.
    const ProgramRun enough = gen({"--count", "2", "--max-tries", "1000", "--seed", "7"});
    EXPECT_EQ(enough.status, 0) << enough.errors;
    EXPECT_EQ(lines_of(enough.output).size(), 2u);
}

// Ctrl+C in the middle of a long run: every puzzle line written is whole, the progress
// line is cleared, the summary names the seed that makes those puzzles again, and the
// run ends by the signal, as the shell expects.
TEST(GenStop, CtrlCEndsAtAWholeLineWithTheSummary) {
    TerminalSetup setup;
    setup.program = GEN_BINARY;
    setup.reads_lines = true;
    setup.output_to_pipe = true;
    TerminalRun run({"--count", "100000", "--needs", "hidden-pairs"}, {}, setup);
    ASSERT_TRUE(run.wait_for_piped("\n", 20000));
    ASSERT_TRUE(run.wait_for("\rmasumekuri-gen: ", 0, 20000)) << run.output();
    run.type("\x03");
    EXPECT_EQ(run.wait_exit(20000), 128 + SIGINT);

    const std::vector<std::string> puzzles = lines_of(run.piped());
    ASSERT_FALSE(puzzles.empty());
    EXPECT_EQ(run.piped().back(), '\n');
    for (const std::string& line : puzzles) EXPECT_EQ(line.size(), 81u) << line;
    const std::regex summary_at_end("\r +\r(masumekuri-gen: [^\r]*)\r\n$");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.output(), match, summary_at_end)) << run.output();
    std::smatch summary;
    const std::string summary_line = match[1];
    ASSERT_TRUE(std::regex_match(summary_line, summary, SUMMARY)) << summary_line;
    EXPECT_EQ(std::stoull(summary[1]), puzzles.size());

    const ProgramRun again = gen({"--count", std::to_string(puzzles.size()), "--needs",
                                  "hidden-pairs", "--seed", summary[4]});
    EXPECT_EQ(again.output, run.piped());
}

// Standard output on the same terminal: the puzzles and the summary, no progress line,
// in a run that lasts well past the progress line's first second (stopped by Ctrl+C).
TEST(GenProgress, NotWhenThePuzzlesGoToTheSameTerminal) {
    TerminalSetup setup;
    setup.program = GEN_BINARY;
    setup.reads_lines = true;
    TerminalRun run({"--count", "100000", "--needs", "hidden-pairs"}, {}, setup);
    run.wait_for("no such text", 0, 2500);  // reads what comes meanwhile
    run.type("\x03");
    EXPECT_EQ(run.wait_exit(20000), 128 + SIGINT);
    EXPECT_EQ(run.output().find("\rmasumekuri-gen"), std::string::npos);
    // After the terminal's echo of the key, ^C: the summary, or first the puzzle that was
    // being made when the key came, whole.
    const std::regex summary_line("\\^C(?:[0-9]{81}\r\n)?(masumekuri-gen: [^\r]*)\r\n$");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.output(), match, summary_line)) << run.output();
    const std::string summary = match[1];
    ASSERT_TRUE(std::regex_match(summary, match, SUMMARY)) << summary;
    EXPECT_GE(std::stod(summary.substr(summary.find(", ") + 2)), 1.0) << summary;
}

}  // namespace
