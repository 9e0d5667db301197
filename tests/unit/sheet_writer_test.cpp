// The sheet writer keeps its state in the SheetWriter its caller owns: two sheets written
// side by side, their calls interleaved, come out as each does alone.
#include <gtest/gtest.h>

#include <string>

#include "board_text.h"
#include "sheet/sheet_html.h"

namespace {

// The sink that start_sheet is given: it takes the context as the caller's std::string and adds
// each chunk to its end, so the sheet builds up in order.
void append(void* context, const char* bytes, std::size_t length) {
    static_cast<std::string*>(context)->append(bytes, length);
}

// Zero-initialised first, so every field not set here starts at zero.
SheetLayout layout_of(int per_page, const char* title) {
    SheetLayout layout = {};
    layout.per_page = per_page;
    layout.title = title;
    layout.labels = true;
    return layout;
}

const char* const PUZZLES[] = {
    "000100320080005710100000000008020006070308090500060800000000004019500060027003000",
    "500000009020100070008000300040702000000050000000806010003000800060004020900000005",
    "000000000000003085001020000000507000004000100090000000500000073002010000000040009",
};

// Each sheet owns its writer, its output and its prepared puzzles. The sink writes to &html, so a
// Written must not move while it is being written.
struct Written {
    SheetWriter writer;
    std::string html;
    SheetPuzzle puzzles[3];
};

void start(Written& sheet, int per_page, const char* title) {
    start_sheet(sheet.writer, layout_of(per_page, title), append, &sheet.html);
    // Puzzles are numbered from 1.
    for (int i = 0; i < 3; i++) prepare_sheet_puzzle(i + 1, board_of(PUZZLES[i]), sheet.puzzles[i]);
}

}  // namespace

TEST(SheetWriter, TwoSheetsSideBySideComeOutAsEachAlone) {
    Written alone_a;
    Written alone_b;
    // The reference sheets are each written start to end, one after the other; A has two puzzles a
    // page, B one.
    for (Written* sheet : {&alone_a, &alone_b}) {
        start(*sheet, sheet == &alone_a ? 2 : 1, sheet == &alone_a ? "A" : "B");
        for (const SheetPuzzle& puzzle : sheet->puzzles) write_puzzle_figure(sheet->writer, puzzle);
        start_answers(sheet->writer);
        for (const SheetPuzzle& puzzle : sheet->puzzles) write_answer_figure(sheet->writer, puzzle);
        end_sheet(sheet->writer);
    }
    Written a;
    Written b;
    start(a, 2, "A");
    start(b, 1, "B");
    // The same calls, now interleaved, with b's answers before a's in each round.
    for (int i = 0; i < 3; i++) {
        write_puzzle_figure(a.writer, a.puzzles[i]);
        write_puzzle_figure(b.writer, b.puzzles[i]);
    }
    start_answers(a.writer);
    start_answers(b.writer);
    for (int i = 0; i < 3; i++) {
        write_answer_figure(b.writer, b.puzzles[i]);
        write_answer_figure(a.writer, a.puzzles[i]);
    }
    end_sheet(a.writer);
    end_sheet(b.writer);
    EXPECT_EQ(a.html, alone_a.html);
    EXPECT_EQ(b.html, alone_b.html);
    // Shows the two layouts really differ, so the equalities above compare distinct outputs.
    EXPECT_NE(a.html, b.html);
}
