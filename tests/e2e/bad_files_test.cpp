// Files that are no puzzle at all: the program neither crashes nor hangs on them. It
// says the data is short (status 2) or, when the junk happens to hold 81 digits in a
// row, narrates whatever board they make (status 1).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "program_run.h"
#include "sjis.h"

namespace {

const std::string BANNER =
    "\nマスメクリv-1.0 (2008-4-16)\n"
    "（続きはスペースキー,盤面は'B'、ヒント情報は'H'、自動回答は'A'）\n";

void expect_short_input(const ProgramRun& run) {
    EXPECT_EQ(run.output, sjis(BANNER + "\nデータが足りません"));
    EXPECT_EQ(run.status, 2);
}

// A normal run starts with the board it read and ends on the current position.
void expect_narration(const ProgramRun& run) {
    EXPECT_EQ(run.status, 1);
    const std::string start = sjis(BANNER + "初期状態");
    EXPECT_EQ(run.output.substr(0, start.size()), start);
    EXPECT_NE(run.output.find(sjis("\n現在の局面は以下のとおりです\n")), std::string::npos);
}

// Bytes 0..255 from a fixed seed; mt19937's sequence is the same on every platform.
std::string random_bytes(std::size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

TEST(BadFiles, DirectoryReadsAsShortInput) {
    std::string directory = ::testing::TempDir() + "puzzle-dir-XXXXXX";
    ASSERT_NE(mkdtemp(directory.data()), nullptr);
    expect_short_input(run_without_terminal({directory}));
    rmdir(directory.c_str());
}

TEST(BadFiles, EmptyFileReadsAsShortInput) {
    expect_short_input(run_without_terminal({write_temp_file("empty.txt", "")}));
}

TEST(BadFiles, UnreadableFileReadsAsShortInput) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission all the same";
    const std::string path = write_temp_file("unreadable.txt", std::string(81, '1'));
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    const ProgramRun run = run_without_terminal({path});
    expect_short_input(run);
    EXPECT_NE(run.errors.find("Permission denied"), std::string::npos) << run.errors;
}

// Random bytes hold a "<" or ">" every 128 bytes or so and a digit every 26: far too few
// digits in a row to fill the board, so the whole file is read to its end.
TEST(BadFiles, RandomBytesReadAsShortInput) {
    const std::string bytes = random_bytes(1 << 16, 20080416);
    expect_short_input(run_without_terminal({write_temp_file("random.bin", bytes)}));
}

// Without "<", ">" and Ctrl+Z the random digits do fill the board, with repeats in rows,
// columns and boxes, and the program narrates that board to its end.
TEST(BadFiles, RandomBytesWithoutRestartsFillTheBoard) {
    std::string bytes = random_bytes(1 << 16, 4162008);
    for (char& byte : bytes) {
        if (byte == '<' || byte == '>' || byte == '\x1a') byte = ' ';
    }
    expect_narration(run_without_terminal({write_temp_file("random-digits.bin", bytes)}));
}

}  // namespace
