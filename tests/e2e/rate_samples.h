// What the rater's end-to-end tests share: the first line of its output and two puzzles.
#pragma once

#include <string>

const std::string HEADER =
    "source,line,puzzle,verdict,valid,hints,column_singles,row_singles,box_singles,only_values,"
    "advanced,box_line,hidden_pairs,empty_left,solutions\n";
// puzzles/give_up.txt, which the coach cannot finish, and puzzles/mixed_eliminations.txt,
// which it finishes.
const std::string A =
    "000071902092046010006080000714000690000010000300009080009000000001000240000030000";
const std::string B =
    "000006745540003008000000020000070030205000804100060500000000080091780000000002106";
