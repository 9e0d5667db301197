// The rater against the coach itself: for every sample puzzle and every soundness puzzle,
// each number in the rater's row equals what the coach narrates for that puzzle when it
// runs without a terminal (every pause passes, so it narrates to the end), counted from
// its texts; and the solutions column equals a plain count.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "plain_solver.h"
#include "program_run.h"
#include "sjis.h"

namespace {

struct Counts {
    std::string verdict;
    int hints;
    int column_singles;
    int row_singles;
    int box_singles;
    int only_values;
    int advanced;
    int box_line;
    int hidden_pairs;
    int empty_left;
};

bool operator==(const Counts& a, const Counts& b) {
    return a.verdict == b.verdict && a.hints == b.hints && a.column_singles == b.column_singles &&
           a.row_singles == b.row_singles && a.box_singles == b.box_singles &&
           a.only_values == b.only_values && a.advanced == b.advanced && a.box_line == b.box_line &&
           a.hidden_pairs == b.hidden_pairs && a.empty_left == b.empty_left;
}

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.verdict << " hints " << c.hints << " (" << c.column_singles << " column, "
               << c.row_singles << " row, " << c.box_singles << " box, " << c.only_values
               << " only value) advanced " << c.advanced << " box_line " << c.box_line
               << " hidden_pairs " << c.hidden_pairs << " empty_left " << c.empty_left;
}

// Whether the text at `at` reads `pattern`, in which "#" stands for one or more digits.
bool reads_at(const std::string& text, std::size_t at, const std::string& pattern) {
    for (const char expected : pattern) {
        if (expected != '#') {
            if (at == text.size() || text[at] != expected) return false;
            at++;
            continue;
        }
        const std::size_t digits = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') at++;
        if (at == digits) return false;
    }
    return true;
}

// How many times the text holds each of the patterns (std::regex would take most of this
// test's time).
int count_texts(const std::string& text, std::initializer_list<std::string> patterns) {
    int count = 0;
    for (const std::string& pattern : patterns) {
        const std::string start = pattern.substr(0, pattern.find('#'));
        for (std::size_t at = text.find(start); at != std::string::npos;
             at = text.find(start, at + 1)) {
            count += reads_at(text, at, pattern);
        }
    }
    return count;
}

const std::string SOLVED_TEXT = "\n\n ＜＜数独パズル完成です＞＞";
const std::string GIVE_UP_TEXT =
    "\n\n 私も何処に置いたらよいのかわからないのでヒントが出せません。ごめんなさい";
const std::string POSITION_TEXT = "\n現在の局面は以下のとおりです\n";

// The coach's narration (converted to UTF-8), counted text by text. The stage 1 text
// names the kind of a hint, except that an only-value hint starts with the row text as a
// row single does: its stage 3 text tells them apart.
Counts count_narration(const std::string& narration) {
    Counts c = {};
    c.column_singles = count_texts(narration, {"\n\n縦#列目に注目してください"});
    const int row_texts = count_texts(narration, {"\n\n横#行目に注目してください"});
    c.box_singles = count_texts(narration, {"\n\n小領域(#,#)に注目してください"});
    c.only_values = count_texts(narration, {"\n(#,#)には、#以外の値を入れられません"});
    c.row_singles = row_texts - c.only_values;
    EXPECT_EQ(c.row_singles, count_texts(narration, {"\n横#行目では、(#,#)以外では#を"}));
    c.hints = c.column_singles + row_texts + c.box_singles;
    c.advanced = count_texts(narration, {"\n\n＜＜上級問題です＞＞"});
    c.box_line = count_texts(narration, {"\n縦#,#,#列で、数字 # の入る可能性を修正します",
                                         "\n横#,#,#行で、数字 # の入る可能性を修正します"});
    c.hidden_pairs = count_texts(
        narration, {"\n横#行目に、# と # の双子があります", "\n縦#列目に、# と # の双子があります",
                    "\n小領域(#,#)に、# と # の双子があります"});
    const bool solved = narration.find(SOLVED_TEXT) != std::string::npos;
    const bool gave_up = narration.find(GIVE_UP_TEXT) != std::string::npos;
    EXPECT_NE(solved, gave_up) << "one ending, and only one";
    c.verdict = solved ? "finished" : "stuck";
    // The final board: the last thing the coach shows.
    const std::size_t position = narration.rfind(POSITION_TEXT);
    EXPECT_NE(position, std::string::npos);
    const std::string final_board = narration.substr(position + POSITION_TEXT.size());
    c.empty_left = static_cast<int>(std::count(final_board.begin(), final_board.end(), '0'));
    return c;
}

// The 81 digits of the board the coach shows under "初期状態".
std::string initial_board(const std::string& narration) {
    std::string digits;
    for (std::size_t i = narration.find("初期状態"); digits.size() < 81 && i < narration.size();
         i++) {
        if (narration[i] >= '0' && narration[i] <= '9') digits += narration[i];
    }
    return digits;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) parts.push_back(part);
    return parts;
}

struct Row {
    std::string source;
    std::string line;
    std::string puzzle;
    std::string valid;
    Counts counts;
    int solutions;
};

// The rows of the rater's output, header checked and left out.
std::vector<Row> rows_of(const std::string& csv) {
    std::vector<std::string> lines = split(csv, '\n');
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return {};
    EXPECT_EQ(lines[0],
              "source,line,puzzle,verdict,valid,hints,column_singles,row_singles,box_singles,"
              "only_values,advanced,box_line,hidden_pairs,empty_left,solutions");
    std::vector<Row> rows;
    for (std::size_t i = 1; i < lines.size(); i++) {
        const std::vector<std::string> f = split(lines[i], ',');
        EXPECT_EQ(f.size(), 15u) << lines[i];
        if (f.size() != 15) continue;
        rows.push_back({f[0],
                        f[1],
                        f[2],
                        f[4],
                        {f[3], std::stoi(f[5]), std::stoi(f[6]), std::stoi(f[7]), std::stoi(f[8]),
                         std::stoi(f[9]), std::stoi(f[10]), std::stoi(f[11]), std::stoi(f[12]),
                         std::stoi(f[13])},
                        std::stoi(f[14])});
    }
    return rows;
}

// "yes" unless a digit repeats among the givens of a row, column or box.
std::string validity(const std::string& puzzle) {
    for (int unit = 0; unit < 27; unit++) {
        bool seen[10] = {};
        for (int i = 0; i < 9; i++) {
            const int row = unit < 9 ? unit : unit < 18 ? i : (unit - 18) / 3 * 3 + i / 3;
            const int column = unit < 9 ? i : unit < 18 ? unit - 9 : (unit - 18) % 3 * 3 + i % 3;
            const int digit = puzzle[row * 9 + column] - '0';
            if (digit > 0 && seen[digit]) return "no";
            seen[digit] = true;
        }
    }
    return "yes";
}

// Of 81 digits, 0 for an empty cell: 0, 1, or 2 for two or more.
int plain_solutions(const std::string& puzzle) {
    Board givens;
    for (int i = 0; i < 81; i++) givens.cells[i] = static_cast<int8_t>(puzzle[i] - '1');
    return plain::count_solutions(givens, 2);
}

Counts coach_counts(const std::string& puzzle_file, std::string* board = nullptr) {
    const ProgramRun coach = run_without_terminal({puzzle_file});
    EXPECT_EQ(coach.status, 1) << puzzle_file;
    const std::string narration = utf8(coach.output);
    if (board != nullptr) *board = initial_board(narration);
    return count_narration(narration);
}

ProgramRun rate(const std::string& path) {
    const ProgramRun run = run_program(RATE_BINARY, {path});
    EXPECT_EQ(run.status, 0) << run.errors;
    return run;
}

// The grids in puzzles/, each read as the coach reads it.
TEST(RateAgreement, SampleGridsCountAsTheCoachNarrates) {
    for (const char* name : {"singles.txt", "box_line.txt", "hidden_pair.txt", "give_up.txt",
                             "mixed_eliminations.txt", "box_pair_give_up.txt"}) {
        const std::string path = std::string(PUZZLES_DIR) + "/" + name;
        const std::vector<Row> rows = rows_of(rate(path).output);
        ASSERT_EQ(rows.size(), 1u) << name;
        std::string board;
        const Counts narrated = coach_counts(path, &board);
        EXPECT_EQ(rows[0].source, path);
        EXPECT_EQ(rows[0].line, "1");
        EXPECT_EQ(rows[0].puzzle, board) << name;
        EXPECT_EQ(rows[0].valid, validity(board)) << name;
        EXPECT_EQ(rows[0].counts, narrated) << name;
        EXPECT_EQ(rows[0].solutions, plain_solutions(board)) << name;
    }
}

// A collection, one puzzle a line: the rater once over the whole file, the coach once
// for each of its puzzles.
void expect_agreement_over_collection(const std::string& path) {
    const std::vector<std::string> lines = split(read_file(path), '\n');
    const std::vector<Row> rows = rows_of(rate(path).output);
    ASSERT_EQ(rows.size(), lines.size()) << path;
    for (std::size_t i = 0; i < rows.size(); i++) {
        const std::string puzzle = lines[i].substr(0, 81);
        EXPECT_EQ(rows[i].source, path);
        EXPECT_EQ(rows[i].line, std::to_string(i + 1));
        EXPECT_EQ(rows[i].puzzle, puzzle) << "line " << i + 1;
        EXPECT_EQ(rows[i].valid, validity(puzzle)) << "line " << i + 1;
        EXPECT_EQ(rows[i].solutions, plain_solutions(puzzle)) << "line " << i + 1;
        const std::string single = write_temp_file("agreement.txt", puzzle + "\n");
        EXPECT_EQ(rows[i].counts, coach_counts(single)) << path << " line " << i + 1;
    }
}

TEST(RateAgreement, BenchmarkCollectionCountsAsTheCoachNarrates) {
    expect_agreement_over_collection(std::string(PUZZLES_DIR) + "/benchmark.txt");
}

TEST(RateAgreement, SoundnessPuzzlesCountAsTheCoachNarrates) {
    expect_agreement_over_collection(std::string(TEST_DATA_DIR) + "/soundness_puzzles.txt");
}

}  // namespace
