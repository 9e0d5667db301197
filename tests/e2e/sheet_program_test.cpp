// masumekuri-sheet as a teacher runs it: the sheet's puzzles and answers held against the
// plain solver, its marked steps against the coach's own narration, the puzzles it
// cannot answer, its options, its languages and its failures. The HTML's structure is
// checked by tests/sheet/check_sheet.py.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board_text.h"
#include "cli/version.h"
#include "plain_solver.h"
#include "program_run.h"
#include "sjis.h"
#include "test_locales.h"

namespace {

ProgramRun sheet(const std::vector<std::string>& args, const RunSetup& setup = {}) {
    return run_program(SHEET_BINARY, args, setup);
}

// Puzzles from the generator, one a line.
std::string made_puzzles(const std::string& needs, int count, int seed) {
    const ProgramRun run = run_program(
        GEN_BINARY,
        {"--needs", needs, "--count", std::to_string(count), "--seed", std::to_string(seed)});
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// 81 digits, 0 for an empty cell, as the tests write boards.
std::string digits_of(const std::string& line) {
    std::string digits = line.substr(0, 81);
    for (char& c : digits) c = c == '.' ? '0' : c;
    return digits;
}

Board givens_of(const std::string& digits) {
    return board_of(digits);  // '0' - '1' is -1, an empty cell
}

// One answer of a sheet, as its HTML shows it.
struct AnswerFigure {
    std::string solution;  // data-solution, empty when the answer has none
    std::string text;      // what the figure says besides the grid
    std::set<int> area;    // cells shaded for the marked steps
    std::set<int> focus;
    std::set<int> struck;  // cells with a candidate crossed out
};

struct Sheet {
    std::vector<std::string> puzzles;  // data-puzzle, in order
    std::map<int, AnswerFigure> answers;
    std::vector<int> figures_a_page;  // per <section class="page">
};

std::set<int> rect_cells(const std::string& figure, const std::string& kind) {
    std::set<int> cells;
    const std::regex rect("<rect class=\"" + kind + "\" x=\"([0-9]+)\" y=\"([0-9]+)\"");
    for (std::sregex_iterator at(figure.begin(), figure.end(), rect), end; at != end; ++at) {
        cells.insert(std::stoi((*at)[2]) / 10 * 9 + std::stoi((*at)[1]) / 10);
    }
    return cells;
}

std::string without_tags(const std::string& html) {
    return std::regex_replace(html, std::regex("<[^>]*>"), " ");
}

// Figures and pages each stand on lines of their own; a page spans several.
Sheet read_sheet(const std::string& html) {
    Sheet sheet;
    const std::regex puzzle("data-puzzle=\"([0-9]*)\"");
    for (std::sregex_iterator at(html.begin(), html.end(), puzzle), end; at != end; ++at)
        sheet.puzzles.push_back((*at)[1]);
    const std::regex answer("<figure class=\"answer\" id=\"answer-([0-9]+)\">(.*)</figure>");
    for (std::sregex_iterator at(html.begin(), html.end(), answer), end; at != end; ++at) {
        const std::string figure = (*at)[2];
        AnswerFigure& shown = sheet.answers[std::stoi((*at)[1])];
        std::smatch solution;
        if (std::regex_search(figure, solution, std::regex("data-solution=\"([0-9]*)\"")))
            shown.solution = solution[1];
        const std::size_t grid_end = figure.find("</svg>");
        shown.text = without_tags(grid_end == std::string::npos ? figure : figure.substr(grid_end));
        shown.area = rect_cells(figure, "area");
        shown.focus = rect_cells(figure, "focus");
        const std::regex cross("<path class=\"cross\" d=\"M([0-9.]+) ([0-9.]+)");
        for (std::sregex_iterator at(figure.begin(), figure.end(), cross), end; at != end; ++at)
            shown.struck.insert(std::stoi((*at)[2]) / 10 * 9 + std::stoi((*at)[1]) / 10);
    }
    const std::regex page("<section class=\"page[^\"]*\">([^]*?)</section>");
    for (std::sregex_iterator at(html.begin(), html.end(), page), end; at != end; ++at) {
        const std::string content = (*at)[1];
        int figures = 0;
        for (std::size_t i = content.find("<figure"); i != std::string::npos;
             i = content.find("<figure", i + 1))
            figures++;
        sheet.figures_a_page.push_back(figures);
    }
    return sheet;
}

Sheet sheet_of(const std::string& puzzles, const std::vector<std::string>& args = {}) {
    const ProgramRun run = sheet(args, piped_input(puzzles));
    EXPECT_EQ(run.status, 0) << run.errors;
    return read_sheet(run.output);
}

// The 81 digits of a puzzle in the coach's own format.
std::string coach_file_digits(const std::string& path) {
    std::string digits;
    for (const char c : read_file(path)) {
        if (c >= '0' && c <= '9' && digits.size() < 81) digits += c;
    }
    return digits;
}

// The coach's first box-line report and its first twins report for a puzzle, those it
// makes, each as a key the sheet's sentences give too: "box-line columns 4 to 6, number 2"
// or "twins column 4". The coach narrates to the end without a terminal.
std::vector<std::string> coach_first_steps(const std::string& digits) {
    const ProgramRun run = run_without_terminal({write_temp_file("puzzle.txt", digits + "\n")});
    const std::string narration = utf8(run.output);
    std::vector<std::string> steps;
    std::smatch found;
    const auto n = [&](int group) { return found[group].str(); };
    const std::regex box_line(
        "縦([1-9]),[1-9],([1-9])列で、数字 ([1-9]) の|"
        "横([1-9]),[1-9],([1-9])行で、数字 ([1-9]) の");
    if (std::regex_search(narration, found, box_line)) {
        steps.push_back(found[1].matched
                            ? "box-line columns " + n(1) + " to " + n(2) + ", number " + n(3)
                            : "box-line rows " + n(4) + " to " + n(5) + ", number " + n(6));
    }
    const std::regex twins(
        "横([1-9])行目に、[1-9] と [1-9] の双子|"
        "縦([1-9])列目に、[1-9] と [1-9] の双子|"
        "小領域\\(([1-9]),([1-9])\\)に、[1-9] と [1-9] の双子");
    if (std::regex_search(narration, found, twins)) {
        if (found[1].matched) {
            steps.push_back("twins row " + n(1));
        } else if (found[2].matched) {
            steps.push_back("twins column " + n(2));
        } else {
            steps.push_back("twins the box at (" + n(3) + "," + n(4) + ")");
        }
    }
    return steps;
}

// The line of a box-line sentence: the row or column it names.
std::string stack_or_band_of(const std::string& sentence) {
    std::smatch line;
    if (!std::regex_search(sentence, line, std::regex("(row|column) ([1-9])"))) return "?";
    const int first = (std::stoi(line[2]) - 1) / 3 * 3 + 1;
    return line[1].str() + "s " + std::to_string(first) + " to " + std::to_string(first + 2);
}

int row_of(int cell) {
    return cell / 9;
}

int column_of(int cell) {
    return cell % 9;
}

int box_of(int cell) {
    return cell / 27 * 3 + cell % 9 / 3;
}

// The marks of a box-line step: a box and a line through it shaded, the three cells where
// they cross darker; the digit's place in that box, in the answer, is one of those three.
void expect_box_line_marks(const AnswerFigure& answer, int digit) {
    ASSERT_EQ(answer.focus.size(), 3u);
    const int first = *answer.focus.begin();
    const bool in_a_row = row_of(*answer.focus.rbegin()) == row_of(first);
    std::set<int> box_and_line;
    for (int cell = 0; cell < 81; cell++) {
        const bool in_box = box_of(cell) == box_of(first);
        const bool on_line =
            in_a_row ? row_of(cell) == row_of(first) : column_of(cell) == column_of(first);
        if (in_box && on_line) {
            EXPECT_EQ(answer.focus.count(cell), 1u) << cell;
        }
        if (in_box != on_line) box_and_line.insert(cell);
        if (in_box && answer.solution[cell] == '0' + digit) {
            EXPECT_EQ(answer.focus.count(cell), 1u) << "digit " << digit << " in cell " << cell;
        }
    }
    EXPECT_EQ(answer.area, box_and_line);
}

// The marks of twins: the unit shaded, its two cells darker, and in the answer those two
// cells hold the two digits. `unit` is "row" or "column" with its number, or "box" with
// its top-left cell.
void expect_twins_marks(const AnswerFigure& answer, const std::string& unit, int row, int column,
                        int digit_a, int digit_b) {
    ASSERT_EQ(answer.focus.size(), 2u);
    std::set<int> rest_of_unit;
    for (int cell = 0; cell < 81; cell++) {
        bool in_unit = box_of(cell) == (row - 1) / 3 * 3 + (column - 1) / 3;
        if (unit == "row") in_unit = row_of(cell) == row - 1;
        if (unit == "column") in_unit = column_of(cell) == column - 1;
        if (in_unit && answer.focus.count(cell) == 0) rest_of_unit.insert(cell);
        if (!in_unit) {
            EXPECT_EQ(answer.focus.count(cell), 0u) << cell;
        }
    }
    EXPECT_EQ(answer.area, rest_of_unit);
    std::set<char> twins;
    for (const int cell : answer.focus) twins.insert(answer.solution[cell]);
    const std::set<char> said = {static_cast<char>('0' + digit_a),
                                 static_cast<char>('0' + digit_b)};
    EXPECT_EQ(twins, said);
}

// The marks of a figure that says one sentence of one step.
void expect_marks_as_said(const AnswerFigure& answer, const std::string& step) {
    std::smatch said;
    const auto n = [&](int group) { return std::stoi(said[group]); };
    if (std::regex_search(step, said, std::regex("number ([1-9])$"))) {
        expect_box_line_marks(answer, n(1));
    } else if (std::regex_search(answer.text, said,
                                 std::regex("In row ([1-9]), ([1-9]) and ([1-9]) fit"))) {
        expect_twins_marks(answer, "row", n(1), 0, n(2), n(3));
    } else if (std::regex_search(answer.text, said,
                                 std::regex("In column ([1-9]), ([1-9]) and ([1-9]) fit"))) {
        expect_twins_marks(answer, "column", 0, n(1), n(2), n(3));
    } else if (std::regex_search(
                   answer.text, said,
                   std::regex("In the box at \\(([1-9]),([1-9])\\), ([1-9]) and ([1-9]) fit"))) {
        expect_twins_marks(answer, "box", n(1), n(2), n(3), n(4));
    } else {
        ADD_FAILURE() << "no step in " << answer.text;
    }
}

// Box-line and twins lessons, a puzzle of basic moves only, and one the coach cannot
// finish.
std::string lesson_puzzles() {
    return made_puzzles("box-line", 4, 11) + made_puzzles("hidden-pairs", 4, 12) +
           made_puzzles("singles", 1, 13) + coach_file_digits(PUZZLES_DIR "/give_up.txt") + "\n";
}

}  // namespace

TEST(SheetAnswers, EveryPuzzleAndAnswerHoldsAgainstThePlainSolver) {
    const std::string input = lesson_puzzles();
    const std::vector<std::string> lines = lines_of(input);
    const Sheet drawn = sheet_of(input);
    ASSERT_EQ(drawn.puzzles.size(), lines.size());
    ASSERT_EQ(drawn.answers.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); i++) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(drawn.puzzles[i], digits_of(lines[i]));
        const Board givens = givens_of(drawn.puzzles[i]);
        ASSERT_EQ(plain::count_solutions(givens, 2), 1);
        const std::string& solution = drawn.answers.at(static_cast<int>(i) + 1).solution;
        ASSERT_EQ(solution.size(), 81u);
        EXPECT_TRUE(plain::solves(board_of(solution), givens));
    }
}

// The steps a figure says, as coach_first_steps keys them, one for each step however many
// confinements or pairs it says; and the number of those sentences.
std::vector<std::string> said_steps(const AnswerFigure& answer, int* sentences = nullptr) {
    std::vector<std::string> steps;
    const std::regex sentence("(First box-line:|First twins:)|In ([^,]*(?:,[1-9]\\))?), ([1-9])");
    bool box_line = false;
    bool headed = false;
    if (sentences != nullptr) *sentences = 0;
    for (std::sregex_iterator at(answer.text.begin(), answer.text.end(), sentence), end; at != end;
         ++at) {
        const std::smatch& found = *at;
        if (found[1].matched) {
            box_line = found[1] == "First box-line:";
            headed = true;
            continue;
        }
        if (sentences != nullptr) ++*sentences;
        if (!headed) continue;
        headed = false;
        const std::string whole = answer.text.substr(static_cast<std::size_t>(found.position(0)));
        steps.push_back(box_line
                            ? "box-line " + stack_or_band_of(whole.substr(0, whole.find('.'))) +
                                  ", number " + found[3].str()
                            : "twins " + found[2].str());
    }
    return steps;
}

TEST(SheetAnswers, TheMarkedStepsAreTheCoachsFirstBoxLineAndFirstTwins) {
    const std::string input = lesson_puzzles();
    const std::vector<std::string> lines = lines_of(input);
    const Sheet drawn = sheet_of(input);
    int steps = 0;
    int figures_with_both = 0;
    for (std::size_t i = 0; i < lines.size(); i++) {
        SCOPED_TRACE(lines[i]);
        const AnswerFigure& answer = drawn.answers.at(static_cast<int>(i) + 1);
        int sentences = 0;
        const std::vector<std::string> said = said_steps(answer, &sentences);
        ASSERT_EQ(said, coach_first_steps(digits_of(lines[i]))) << answer.text;
        steps += static_cast<int>(said.size());
        for (const int cell : answer.struck) {
            EXPECT_TRUE(answer.area.count(cell) + answer.focus.count(cell) > 0) << cell;
        }
        EXPECT_EQ(answer.struck.empty(), said.empty());
        if (said.empty()) {
            EXPECT_TRUE(answer.area.empty() && answer.focus.empty());
        } else if (said.size() == 1 && sentences == 1) {
            expect_marks_as_said(answer, said[0]);
        } else {
            figures_with_both++;
        }
    }
    // The eight lessons, and the puzzle the coach gives up on; twins lessons mostly need
    // box-line too.
    EXPECT_GE(steps, 9);
    EXPECT_GT(figures_with_both, 0);
}

TEST(SheetAnswers, APuzzleWithoutExactlyOneSolutionIsDrawnAndMarkedWithoutAnAnswer) {
    const std::string proper = lines_of(made_puzzles("box-line", 1, 21))[0];
    std::string two_solutions = proper;  // an empty grid but one given
    for (std::size_t i = 1; i < 81; i++) two_solutions[i] = '0';
    std::string repeated = proper;  // two equal givens in row 1
    repeated[0] = repeated[1] = '5';
    const ProgramRun run =
        sheet({}, piped_input(proper + "\n" + two_solutions + "\n" + repeated + "\n"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "standard input:2: puzzle 2 has more than one solution; drawn without an answer\n"
              "standard input:3: puzzle 3 has no solution; drawn without an answer\n");
    const Sheet drawn = read_sheet(run.output);
    EXPECT_EQ(drawn.puzzles, (std::vector<std::string>{proper, two_solutions, repeated}));
    EXPECT_EQ(drawn.answers.at(1).solution.size(), 81u);
    EXPECT_EQ(drawn.answers.at(2).solution, "");
    // The note in two short lines, each within the narrowest column.
    const std::string two_lines = "<p class=\"note\"><span>No answer is printed.</span><span>";
    EXPECT_NE(run.output.find(two_lines + "This puzzle has two solutions or more.</span></p>"),
              std::string::npos);
    EXPECT_EQ(drawn.answers.at(3).solution, "");
    EXPECT_NE(run.output.find(two_lines + "This puzzle has no solution.</span></p>"),
              std::string::npos);
    EXPECT_NE(run.output.find("More than one solution</span>"), std::string::npos);
    EXPECT_NE(run.output.find("No solution</span>"), std::string::npos);
}

TEST(SheetInput, EveryFormatTheRaterReadsGivesItsPuzzles) {
    const std::string puzzles = made_puzzles("any", 2, 31);
    std::string grids;  // the same two as grids of nine rows, dotted, with a rule line
    for (const std::string& line : lines_of(puzzles)) {
        for (int row = 0; row < 9; row++) {
            std::string cells = line.substr(row * 9, 9);
            for (char& c : cells) c = c == '0' ? '.' : c;
            grids += cells + (row == 2 || row == 5 ? "\n------+------+------\n" : "\n");
        }
        grids += "\n";
    }
    const std::vector<std::string> inputs = {
        write_temp_file("lines.txt", puzzles),
        write_temp_file("grids.txt", grids),
        PUZZLES_DIR "/box_line.txt",
        TEST_DATA_DIR "/formats/qqwing_compact.txt",
        TEST_DATA_DIR "/formats/qqwing_readable.txt",
        TEST_DATA_DIR "/formats/sudoku_compact.txt",
        TEST_DATA_DIR "/formats/sudoku_standard.txt",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const ProgramRun rated = run_program(RATE_BINARY, {input});
        std::vector<std::string> rated_puzzles;
        for (const std::string& row : lines_of(rated.output)) {
            const std::vector<std::string> fields =
                lines_of(std::regex_replace(row, std::regex(","), "\n"));
            if (fields.size() > 2 && fields[2] != "puzzle") rated_puzzles.push_back(fields[2]);
        }
        ASSERT_FALSE(rated_puzzles.empty());
        const ProgramRun drawn = sheet({input});
        EXPECT_EQ(read_sheet(drawn.output).puzzles, rated_puzzles);
        EXPECT_EQ(drawn.status, rated.status) << drawn.errors;
    }
    // Standard input with none, or for "-", between files.
    const std::string file = write_temp_file("one.txt", lines_of(puzzles)[0] + "\n");
    const ProgramRun run = sheet({file, "-", file}, piped_input(lines_of(puzzles)[1] + "\n"));
    EXPECT_EQ(read_sheet(run.output).puzzles,
              (std::vector<std::string>{lines_of(puzzles)[0], lines_of(puzzles)[1],
                                        lines_of(puzzles)[0]}));
}

// What the rater reads, the sheet draws; where no puzzle is in the file, none is made up,
// each line that holds part of one is named, and the run ends with status 1.
TEST(SheetInput, NoPuzzleIsMadeUpAndEveryLineThatHoldsPartOfOneIsNamed) {
    const std::vector<std::string> puzzles = lines_of(made_puzzles("any", 2, 33));
    const std::string& a = puzzles[0];
    const std::string& b = puzzles[1];
    std::string spaced_b;
    for (const char cell : b) spaced_b += std::string(spaced_b.empty() ? "" : " ") + cell;
    std::string lettered_a;  // rows labelled A to I
    for (int row = 0; row < 9; row++) {
        lettered_a +=
            std::string(1, static_cast<char>('A' + row)) + " " + a.substr(row * 9, 9) + "\n";
    }
    std::string eight_rows_of_b;
    for (int row = 0; row < 8; row++) eight_rows_of_b += b.substr(row * 9, 9) + "\n";
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> drawn;
        std::string errors;
    } cases[] = {
        {"lines_a_cell_short",
         a.substr(0, 80) + "\n" + b.substr(1) + "\n",
         {},
         "standard input:1: only 80 of 81 cells; line skipped\nstandard input:2: only 80 of 81 "
         "cells; line skipped\n"},
        {"lines_of_27",
         a.substr(0, 27) + "\n" + a.substr(27, 27) + "\n" + a.substr(54) + "\n# " + b + "\n",
         {},
         "standard input:1: only 27 of 81 cells; line skipped\nstandard input:2: only 27 of 81 "
         "cells; line skipped\n"
         "standard input:3: only 27 of 81 cells; line skipped\n"},
        {"numbers_in_text",
         "root:x:0:0:root:/root:/bin/bash\n",
         {},
         "masumekuri-sheet: no puzzle in the input; the sheet is empty\n"},
        {"labels_letters_and_a_rule",
         "Puzzle 3: " + spaced_b + "\n\n" + lettered_a + "\n" + eight_rows_of_b + "=====\n" +
             lettered_a,
         {b, a, a},
         "standard input:13: only 8 of 9 rows; grid skipped\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = sheet({}, piped_input(c.bytes));
        EXPECT_EQ(read_sheet(run.output).puzzles, c.drawn);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.status, 1);
    }
}

TEST(SheetPages, PuzzlesAndAnswersGoSoManyAPageTheAnswersOnPagesOfTheirOwn) {
    const std::string puzzles = made_puzzles("any", 7, 41);
    struct Case {
        std::vector<std::string> args;
        std::vector<int> figures_a_page;
        bool answers;
    };
    const Case cases[] = {
        {{}, {6, 1, 6, 1}, true},
        {{"--per-page", "4"}, {4, 3, 6, 1}, true},
        {{"--per-page", "1"}, {1, 1, 1, 1, 1, 1, 1, 6, 1}, true},
        {{"--per-page=2", "--no-answers"}, {2, 2, 2, 1}, false},
        {{"--per-page", "1", "--no-answers"}, {1, 1, 1, 1, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        const ProgramRun run = sheet(c.args, piped_input(puzzles));
        EXPECT_EQ(run.status, 0);
        const Sheet drawn = read_sheet(run.output);
        EXPECT_EQ(drawn.figures_a_page, c.figures_a_page) << testing::PrintToString(c.args);
        EXPECT_EQ(drawn.answers.size(), c.answers ? 7u : 0u);
        EXPECT_EQ(run.output.find("data-solution") != std::string::npos, c.answers);
    }
}

TEST(SheetPages, TheTitleHeadsPageOneAndNamesTheDocumentEscaped) {
    const ProgramRun run =
        sheet({"--title", "Box & <line> \"1\""}, piped_input(made_puzzles("any", 1, 51)));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("<title>Box &amp; &lt;line&gt; &quot;1&quot;</title>"),
              std::string::npos);
    EXPECT_NE(
        run.output.find("<section class=\"page\">\n<h1>Box &amp; &lt;line&gt; &quot;1&quot;</h1>"),
        std::string::npos);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '<') -
                  std::count(run.output.begin(), run.output.end(), '>'),
              0);
    // A byte that is no character of the locale's set cannot pass into the UTF-8 page.
    RunSetup utf8_locale = piped_input(made_puzzles("any", 1, 52));
    utf8_locale.env = {"LC_ALL=C.UTF-8"};
    const ProgramRun stray = sheet({"--title",
                                    "a\xff\xe3\x81"
                                    "b"},
                                   utf8_locale);
    EXPECT_NE(stray.output.find("<h1>a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
                                "b</h1>"),
              std::string::npos);
}

// A puzzle the coach finishes with both techniques: each first step shaded, its struck
// cells outlined, and said in full, in either language.
TEST(SheetAnswers, APuzzleThatNeedsBothHasBothStepsMarkedAndSaid) {
    const std::string puzzle = coach_file_digits(PUZZLES_DIR "/mixed_eliminations.txt");
    const Sheet drawn = sheet_of(puzzle + "\n");
    const AnswerFigure& answer = drawn.answers.at(1);
    // Column 5 holds 2 only in the top box, at (1,5) and (2,5), so (2,4) loses it; 2 and 4
    // stand only at (4,4) and (6,4) in column 4, which lose their other candidates.
    EXPECT_EQ(answer.struck, (std::set<int>{1 * 9 + 3, 3 * 9 + 3, 5 * 9 + 3}));
    EXPECT_EQ(answer.focus, (std::set<int>{0 * 9 + 4, 1 * 9 + 4, 2 * 9 + 4, 3 * 9 + 3, 5 * 9 + 3}));
    const ProgramRun english = sheet({}, piped_input(puzzle + "\n"));
    EXPECT_NE(
        english.output.find("<p class=\"step\">First box-line:<br>In column 5, 2 fits only in "
                            "(1,5) (2,5), all in the box at (1,4), so 2 is removed from "
                            "the rest of the box at (1,4): (2,4).</p>"
                            "<p class=\"step\">First twins:<br>In column 4, 2 and 4 fit "
                            "only in (4,4) (6,4), so the other candidates are removed from "
                            "(4,4) (6,4).</p>"),
        std::string::npos);
    // The candidates of the touched cells before each step, the struck ones crossed out:
    // (2,4) held 2 and lost it, among others it kept.
    const std::size_t cell_2_4 = english.output.find("<text x=\"35.0\" y=\"11.8\">2</text>");
    ASSERT_NE(cell_2_4, std::string::npos);
    EXPECT_EQ(english.output.find("<path class=\"cross\" d=\"M33.8 13.0", cell_2_4),
              english.output.find("<path class=\"cross\"", cell_2_4));
    if (!HAVE_CATALOGUES) GTEST_SKIP() << "built without msgfmt";
    RunSetup setup = piped_input(puzzle + "\n");
    setup.env = japanese_environment(JapaneseLocale::UTF8);
    if (setup.env.empty()) GTEST_SKIP() << "localedef cannot build a Japanese locale";
    const ProgramRun japanese = sheet({}, setup);
    EXPECT_NE(japanese.output.find(
                  "<p class=\"step\">最初のボックス・ライン：<br>縦5列目で 2 が入るのは (1,5) "
                  "(2,5) だけで、どれも小領域(1,4)の中なので、2 は小領域(1,4)のほかのマス (2,4) "
                  "の候補から消えます。</p><p class=\"step\">最初の双子：<br>縦4列目の 2 と 4 "
                  "は、どちらも (4,4) (6,4) にしか入らないので、(4,4) (6,4) からほかの候補が"
                  "消えます。</p>"),
              std::string::npos);
}

// Every page of puzzles, and no page of answers, opens with the title and the name line,
// its fields in the order given; --no-labels leaves the labels out of the puzzle pages
// only; a long title is set whole, and ESC, BEL, DEL and C1 controls are replaced.
TEST(SheetPages, EveryPageOfPuzzlesHasTheHeadAndNoLabelWhenAsked) {
    const std::string head =
        "<section class=\"page\">\n<h1>Week 1</h1>\n<p class=\"name-line\"><span "
        "class=\"field class\">Class<span class=\"blank\"></span></span><span class=\"field "
        "name\">Name<span class=\"blank\"></span></span></p>\n<figure class=\"puzzle\"";
    const ProgramRun run =
        sheet({"--title", "Week 1", "--name-line", "class,name,class", "--no-labels"},
              piped_input(made_puzzles("box-line", 8, 61)));
    EXPECT_EQ(run.status, 0) << run.errors;
    std::size_t heads = 0;
    for (std::size_t at = run.output.find(head); at != std::string::npos;
         at = run.output.find(head, at + 1)) {
        heads++;
    }
    EXPECT_EQ(heads, 2u) << run.output;
    EXPECT_EQ(run.output.find("class=\"needs\""), std::string::npos);
    EXPECT_EQ(run.output.find("name-line", run.output.find("class=\"answer\"")), std::string::npos);
    const ProgramRun labelled = sheet({}, piped_input(made_puzzles("box-line", 1, 61)));
    EXPECT_NE(labelled.output.find("<span class=\"needs\">Box-line elimination</span>"),
              std::string::npos);

    const std::string long_title(80, 'W');
    const ProgramRun long_run =
        sheet({"--title", long_title}, piped_input(made_puzzles("any", 1, 62)));
    EXPECT_EQ(long_run.status, 0);
    EXPECT_NE(long_run.output.find("<h1 class=\"long\">" + long_title + "</h1>"),
              std::string::npos);

    const ProgramRun controls = sheet({"--title",
                                       "a\x1b[2J\x07\x7f\xc2\x9b"
                                       "b"},
                                      piped_input(made_puzzles("any", 1, 63)));
    const std::string replacement = "\xef\xbf\xbd";
    EXPECT_NE(controls.output.find("<h1>a" + replacement + "[2J" + replacement + replacement +
                                   replacement + "b</h1>"),
              std::string::npos)
        << controls.output.substr(0, 2000);
}

TEST(SheetLanguage, JapaneseWordsInUtf8UnderEitherJapaneseLocale) {
    if (!HAVE_CATALOGUES) GTEST_SKIP() << "built without msgfmt";
    // Seed 62 makes a puzzle with one box-line step: three stars.
    const std::string puzzle = lines_of(made_puzzles("box-line", 1, 62))[0];
    for (const JapaneseLocale locale : {JapaneseLocale::UTF8, JapaneseLocale::SHIFT_JIS}) {
        SCOPED_TRACE(locale_name(locale));
        RunSetup setup = piped_input(puzzle + "\n");
        setup.env = japanese_environment(locale);
        if (setup.env.empty()) GTEST_SKIP() << "localedef cannot build " << locale_name(locale);
        // The title comes in the locale's character set, as a terminal there types it.
        const std::string title = "ボックス・ライン 第1回";
        const std::string typed = locale == JapaneseLocale::UTF8 ? title : sjis(title);
        const ProgramRun run = sheet({"--title", typed}, setup);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.output.find("<html lang=\"ja\">"), std::string::npos);
        EXPECT_NE(run.output.find("<h1>" + title + "</h1>"), std::string::npos);
        EXPECT_NE(run.output.find("<h2>答え：" + title + "</h2>"), std::string::npos);
        EXPECT_NE(run.output.find("第1問"), std::string::npos);
        EXPECT_TRUE(std::regex_search(
            run.output, std::regex("<p class=\"step\">最初のボックス・ライン：<br>"
                                   "(縦[1-9]列目|横[1-9]行目|小領域\\([1-9],[1-9]\\))で "
                                   "[1-9] が入るのは ")))
            << run.output;
        // The stars, and their scale once.
        EXPECT_NE(run.output.find("<span class=\"stars\">★★★☆☆</span>ボックス・ライン"),
                  std::string::npos);
        EXPECT_NE(run.output.find("難しさ：<span>★ 基本の手だけ"), std::string::npos);
    }
}

// The help in each language is held with the other programs' (messages_test.cpp).
TEST(SheetOptions, VersionAndMistakesAsInTheOtherPrograms) {
    const ProgramRun version = sheet({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "masumekuri-sheet " MASUMEKURI_VERSION "\n");
    const std::vector<std::vector<std::string>> mistakes = {
        {"--per-page", "3"}, {"--per-page"}, {"--title"}, {"--no-answers=yes"}, {"--colour"}};
    for (const std::vector<std::string>& args : mistakes) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ProgramRun run = sheet(args, piped_input(made_puzzles("any", 1, 71)));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        const std::vector<std::string> lines = lines_of(run.errors);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("masumekuri-sheet: ", 0), 0u) << run.errors;
        EXPECT_EQ(lines[1].rfind("usage: masumekuri-sheet ", 0), 0u) << run.errors;
    }
}

TEST(SheetFailures, OutputThatCannotBeWrittenOrInputThatCannotBeOpenedFailsTheRun) {
    RunSetup full = piped_input(made_puzzles("any", 1, 81));
    full.output = Output::FULL_DEVICE;
    const ProgramRun unwritten = sheet({}, full);
    EXPECT_EQ(unwritten.status, 2);
    EXPECT_EQ(unwritten.errors,
              "masumekuri-sheet: cannot write the output: No space left on device\n");

    const ProgramRun unopened = sheet({"/nonexistent/lesson.txt"});
    EXPECT_EQ(unopened.status, 2);
    EXPECT_EQ(unopened.errors,
              "masumekuri-sheet: cannot open /nonexistent/lesson.txt: No such file or directory\n");

    const std::string puzzle = made_puzzles("any", 1, 83);
    std::string too_many;  // one puzzle more than a sheet holds
    for (int i = 0; i < 1001; i++) too_many += puzzle;
    const ProgramRun cut = sheet({"--no-answers"}, piped_input(too_many));
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.errors,
              "standard input:1001: a sheet holds at most 1000 puzzles; this one and the rest are "
              "left out\n");
    EXPECT_EQ(read_sheet(cut.output).puzzles.size(), 1000u);

    const ProgramRun skipped = sheet({}, piped_input("12345\n" + made_puzzles("any", 1, 82)));
    EXPECT_EQ(skipped.status, 1);
    EXPECT_EQ(skipped.errors, "standard input:1: only 5 of 81 cells; line skipped\n");
    EXPECT_EQ(read_sheet(skipped.output).puzzles.size(), 1u);
}

// --page-url: a QR code beside each puzzle and the link on its answer (the codes are read
// back from the printed page by .ci/sheet.sh); an address the link could not hold whole is
// refused before anything is written.
TEST(SheetOptions, PageUrlGivesEachPuzzleItsCodeAndItsAnswerTheLink) {
    const std::string puzzles = made_puzzles("any", 2, 91);
    const std::string url = "https://school.example/masumekuri.html";
    const ProgramRun plain = sheet({}, piped_input(puzzles));
    EXPECT_EQ(plain.output.find("class=\"qr\""), std::string::npos);
    EXPECT_EQ(plain.output.find("class=\"link\""), std::string::npos);
    const ProgramRun run = sheet({"--page-url", url}, piped_input(puzzles));
    if (run.status == 2 && run.errors.find("libqrencode") != std::string::npos)
        GTEST_SKIP() << "built without libqrencode: " << run.errors;
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const std::string& line : lines_of(puzzles)) {
        const std::string puzzle_figure = "data-puzzle=\"" + line + "\">";
        const std::size_t at = run.output.find(puzzle_figure);
        ASSERT_NE(at, std::string::npos);
        const std::size_t figure_end = run.output.find("</figure>", at);
        EXPECT_LT(run.output.find("<svg class=\"qr\" viewBox=\"-4 -4 ", at), figure_end);
        EXPECT_NE(run.output.find("<p class=\"link\">" + url + "#" + line + "</p></figure>"),
                  std::string::npos);
    }
    const std::string long_url = "https://school.example/" + std::string(180, 'a');
    const struct {
        std::string url;
        std::string problem;
    } refused[] = {
        {"https://school.example/a page.html", "printable ASCII"},
        {"https://school.example/#start", "printable ASCII"},
        {"https://school.example/\xe3\x83\x9a\xe3\x83\xbc\xe3\x82\xb8", "printable ASCII"},
        {long_url, "--page-url takes an address of 1 to 200 bytes, not 203"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.url);
        const ProgramRun bad = sheet({"--page-url", c.url}, piped_input(puzzles));
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.output, "");
        EXPECT_NE(bad.errors.find(c.problem), std::string::npos) << bad.errors;
    }
}
