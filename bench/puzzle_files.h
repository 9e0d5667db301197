// What the solver's benchmark and the climb of stalls both need: puzzles read from a file,
// and whether a digit may stand in a cell.
#pragma once

#include <cstdio>
#include <vector>

#include "model/puzzle.h"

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
