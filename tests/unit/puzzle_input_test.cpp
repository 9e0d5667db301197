/*
 * Checks read_cells, which pulls bytes through a callback and fills board with 81 cells, against
 * many layouts of one grid, and checks short inputs through the CellReader counts. Each read
 * starts with bytes_taken at zero and next_source_byte serving source_bytes, so the tests can see
 * exactly how many bytes were consumed. The PuzzleFile fixture writes a temporary file and reads
 * it back through open_puzzle_stream and read_puzzle_byte, checking where the byte stream ends and
 * when puzzle_stream_failed reports a failure.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "model/puzzle_text.h"
#include "platform/platform.h"
#include "tested_session.h"

namespace {

// The bytes read_cells sees, and how many of them it took.
std::string source_bytes;
// Index of the next byte to hand out; after a read it tells how many bytes read_cells took.
std::size_t bytes_taken;

// Bytes come out as 0 to 255, so that 0xff is a byte and not the -1 that marks the end.
int next_source_byte() {
    if (bytes_taken == source_bytes.size()) return -1;
    return static_cast<unsigned char>(source_bytes[bytes_taken++]);
}

// Layouts drop its final line feed, since each appends TRAILER, which begins with one.
const std::string GRID =
    "400090100\n"
    "000000000\n"
    "123456789\n"
    "000000000\n"
    "000000000\n"
    "000000000\n"
    "000000000\n"
    "000000000\n"
    "000000009\n";

std::string digits_only(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

// Cell -1 (empty) becomes '0' and cell 3 becomes '4', so the result compares directly with
// digits_only(GRID).
std::string board_digits() {
    std::string digits;
    for (int8_t cell : board.cells) digits += static_cast<char>('1' + cell);
    return digits;
}

struct Layout {
    const char* name;
    std::string bytes;
};

// Failures name the layout, not its bytes.
void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

class ReadCells : public ::testing::TestWithParam<Layout> {};

TEST_P(ReadCells, GivesTheSameBoardAndStopsAfterTheLastDigit) {
    // Every cell starts at 7, so any cell that read_cells failed to write would show as '8'.
    std::memset(&board, 7, sizeof board);
    source_bytes = GetParam().bytes;
    bytes_taken = 0;
    CellReader reader;
    ASSERT_EQ(read_cells(next_source_byte, reader), 1);
    EXPECT_EQ(board_digits(), digits_only(GRID));
    // Nothing after the 81st digit is read.
    EXPECT_EQ(source_bytes.substr(bytes_taken), std::string("\ntrailing 12345 <\n"));
}

// Puts between after each digit, then trims the last one: "12" with " " gives "1 2".
std::string with_separators(const std::string& grid, const std::string& between) {
    std::string out;
    for (char c : digits_only(grid)) out += std::string(1, c) + between;
    out.resize(out.size() - between.size());
    return out;
}

const std::string TRAILER = "\ntrailing 12345 <\n";

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadCells,
    ::testing::Values(
        Layout{"nine_lines", GRID.substr(0, GRID.size() - 1) + TRAILER},
        Layout{"one_line", digits_only(GRID) + TRAILER},
        Layout{"crlf_lines",
               [] {
                   std::string s;
                   // Every line feed of the grid becomes CR LF.
                   for (char c : GRID.substr(0, GRID.size() - 1))
                       s += c == '\n' ? "\r\n" : std::string(1, c);
                   return s + TRAILER;
               }()},
        Layout{"spaces", with_separators(GRID, " ") + TRAILER},
        Layout{"bars_and_blank_lines", with_separators(GRID, "|\n\n") + TRAILER},
        // Digits of a heading before ">" do not count.
        Layout{"heading", "No. 42 (level 3)\n>" + GRID.substr(0, GRID.size() - 1) + TRAILER},
        // Japanese text (Shift_JIS bytes, among them 0x5C and bytes over 127) is passed over.
        Layout{"japanese_heading", "\x96\xe2\x91\xe8\x94\\ 2\n<" + digits_only(GRID) + TRAILER},
        // "<" after 40 digits starts over; a complete grid follows.
        Layout{"restart_mid_grid",
               digits_only(GRID).substr(0, 40) + "<" + digits_only(GRID) + TRAILER},
        Layout{"byte_255_is_ordinary", "\xff" + digits_only(GRID) + TRAILER}),
    [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

// Short inputs, with how many cells followed the last restart, whether there was one and
// whether a "." was seen.
TEST(ReadCellsShort, EightyDigitsOrDotsForEmptyCellsAreShort) {
    const struct {
        std::string bytes;
        int cells;
        bool restarted;
        bool saw_dot;
    } cases[] = {
        {digits_only(GRID).substr(0, 80), 80, false, false},
        {"4...9.1.." + digits_only(GRID).substr(9), 75, false, true},
        {"", 0, false, false},
        {digits_only(GRID).substr(0, 50) + "<" + "123", 3, true, false},
        {digits_only(GRID).substr(0, 80) + ">", 0, true, false},
    };
    for (const auto& c : cases) {
        source_bytes = c.bytes;
        bytes_taken = 0;
        CellReader reader;
        // None of the cases reach 81 cells, so each is read to its end: the fourth has 50 digits,
        // a restart at "<" and then 3 cells.
        EXPECT_EQ(read_cells(next_source_byte, reader), 0) << c.bytes;
        EXPECT_EQ(bytes_taken, c.bytes.size());
        EXPECT_EQ(reader.cells, c.cells) << c.bytes;
        EXPECT_EQ(reader.restarted, c.restarted) << c.bytes;
        EXPECT_EQ(reader.saw_dot, c.saw_dot) << c.bytes;
    }
}

TEST(ReadCellsShort, StoresEmptyAsMinusOneAndDigitsAsZeroToEight) {
    // 81 digits in all: 0 is stored as -1 and 1 to 9 as 0 to 8.
    source_bytes = "0123456789" + std::string(71, '0');
    bytes_taken = 0;
    CellReader reader;
    ASSERT_EQ(read_cells(next_source_byte, reader), 1);
    const int8_t expected[10] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 10; i++) EXPECT_EQ(board.cells[i], expected[i]) << i;
}

// The platform's reading of the file itself.
class PuzzleFile : public ::testing::Test {
  protected:
    // The process id in the name keeps test processes running at the same time from sharing a
    // file.
    std::string path =
        ::testing::TempDir() + "masumekuri-file-test-" + std::to_string(getpid()) + ".txt";
    void write(const std::string& bytes) {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    void TearDown() override { unlink(path.c_str()); }
    // Reads up to the first negative byte, then checks that one more read still gives -1.
    static std::string read_all() {
        std::string bytes;
        for (int byte; (byte = read_puzzle_byte()) >= 0;) bytes += static_cast<char>(byte);
        EXPECT_EQ(read_puzzle_byte(), -1) << "end of input must stay the end";
        return bytes;
    }
};

TEST_F(PuzzleFile, HandsOutEveryByteUpToAByte26) {
    std::string bytes;
    // Every byte value but 26, since byte 26 ends the input and the "123" after it is never handed
    // out.
    for (int i = 0; i < 256; i++) {
        if (i != 26) bytes += static_cast<char>(i);
    }
    std::string large(10000, '7');  // more than one buffer's worth
    write(bytes + large + "\x1a" + "123");
    open_puzzle_stream(path.c_str());
    EXPECT_EQ(read_all(), bytes + large);
    EXPECT_EQ(puzzle_stream_failed(), 0) << "the end of a file is no failure";
    EXPECT_EQ(std::string(puzzle_stream_name()), path);
}

TEST_F(PuzzleFile, FailedOpenReadsAsEndOfInput) {
    const std::string missing = path + ".missing";
    open_puzzle_stream(missing.c_str());
    EXPECT_EQ(read_puzzle_byte(), -1);
    EXPECT_EQ(puzzle_stream_failed(), 1);
}

// A directory opens, but its first read fails: the end of input is a failure then.
TEST_F(PuzzleFile, DirectoryOpensButCannotBeRead) {
    const std::string directory = ::testing::TempDir();
    open_puzzle_stream(directory.c_str());
    // Opening alone reports no failure; only the failed read does.
    EXPECT_EQ(puzzle_stream_failed(), 0);
    EXPECT_EQ(read_puzzle_byte(), -1);
    EXPECT_EQ(puzzle_stream_failed(), 1);
}

}  // namespace
