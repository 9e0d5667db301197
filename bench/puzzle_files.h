// What the solver's benchmark and the climb of stalls both need: puzzles read from a file,
// whether a digit may stand in a cell, and a count of solutions by this solver and by tdoku.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/puzzle.h"
#include "solver/solver.h"

// One puzzle a line: its first 81 cells, '0' or '.' for an empty one.
inline std::vector<Board> load_puzzles(const char* path) {
    std::vector<Board> puzzles;
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return puzzles;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        Board puzzle;
        int cells = 0;
        for (const char* c = line; *c != '\0' && cells < 81; c++) {
            if (*c == '.' || (*c >= '0' && *c <= '9')) {
                puzzle.cells[cells++] = static_cast<int8_t>(*c == '.' ? -1 : *c - '1');
            }
        }
        if (cells == 81) puzzles.push_back(puzzle);
    }
    std::fclose(file);
    return puzzles;
}

// Whether a cell that shares a row, column or box with `cell` holds `digit`.
inline bool seen_by(const Board& puzzle, int cell, int digit) {
    for (int other = 0; other < 81; other++) {
        const bool peer = other / 9 == cell / 9 || other % 9 == cell % 9 ||
                          (other / 27 == cell / 27 && other % 9 / 3 == cell % 9 / 3);
        if (peer && other != cell && puzzle.cells[other] == digit) return true;
    }
    return false;
}

// One count of the solutions of a puzzle, up to 2.
using Counter = int (*)(const Board& puzzle);

inline int count_here(const Board& puzzle) {
    return count_solutions(puzzle, 2);
}

#ifdef HAVE_TDOKU
extern "C" size_t TdokuSolverDpllTriadSimd(const char* puzzle, size_t limit, uint32_t configuration,
                                           char* solution, size_t* guesses);

// tdoku's count, up to 2, and its guesses into `guesses` when not null.
inline int tdoku_count(const Board& puzzle, long* guesses) {
    char text[96] = {};  // tdoku reads ahead of the 81st cell
    for (int cell = 0; cell < 81; cell++) {
        text[cell] = puzzle.cells[cell] < 0 ? '.' : static_cast<char>('1' + puzzle.cells[cell]);
    }
    char solution[81];
    size_t guessed = 0;
    const size_t found = TdokuSolverDpllTriadSimd(text, 2, 0, solution, &guessed);
    if (guesses != nullptr) *guesses = static_cast<long>(guessed);
    return static_cast<int>(found);
}

inline int count_with_tdoku(const Board& puzzle) {
    return tdoku_count(puzzle, nullptr);
}
#endif
