// A board as the tests write it and back: 81 digits in reading order, 0 for an empty cell.
#pragma once

#include <cstdint>
#include <string>

#include "model/puzzle.h"

inline Board board_of(const std::string& digits) {
    Board board;
    for (int i = 0; i < 81; i++) board.cells[i] = static_cast<int8_t>(digits[i] - '1');
    return board;
}

inline std::string text_of(const Board& board) {
    std::string text;
    for (const int8_t cell : board.cells) text += static_cast<char>('1' + cell);
    return text;
}
