// The session the unit tests and the engine's fuzz target work on, and the operations of
// the engine and the console on it under their own names, so that a test reads like the
// position it sets up. The program's code takes its session (or engine) by reference; a
// test that needs a second one makes its own.
#pragma once

#include "console/key_prompt.h"
#include "console/narration.h"
#include "console/output.h"
#include "console/puzzle_input.h"
#include "console/reports.h"
#include "console/session.h"
#include "console/views.h"
#include "engine/box_line.h"
#include "engine/hidden_pairs.h"
#include "engine/hint_search.h"
#include "engine/singles.h"
#include "model/puzzle.h"
#include "model/puzzle_text.h"

// The single session every wrapper below acts on. As an inline variable it is one object shared by
// every file of a test program, so what one call leaves in it the next call sees.
inline Session tested;

// Aliases of the session's fields under the names the tests use: reading or assigning through them
// reads or changes `tested` itself.
inline Board& board = tested.board;
inline CandidateGrid& candidates = tested.candidates;
inline EliminationReport& current_report = tested.current_report;
inline const HintDialogue*& hint_dialogue = tested.hint_dialogue;
inline unsigned char& last_key = tested.last_key;
// These are references to pointers, so assigning a function to key_source or output_sink here
// replaces the function pointer held in `tested`.
inline int (*&key_source)() = tested.key_source;
inline void (*&output_sink)(const char* bytes, std::size_t length) = tested.output_sink;

// --- Puzzle state

inline int8_t& cell_at(int row, int column) {
    // Each wrapper calls the program's function of the same name with `tested` added in front. The
    // wrapper itself takes no session, so overload resolution picks the program's form and the
    // call does not recurse.
    return cell_at(tested, row, column);
}

inline uint8_t& flag_at(int row, int column, int digit) {
    return flag_at(tested, row, column, digit);
}

inline void derive_cell_candidates(int row, int column) {
    derive_cell_candidates(tested, row, column);
}

inline void derive_candidates() {
    derive_candidates(tested);
}

inline void place_digit(int row, int column, int digit) {
    place_digit(tested, row, column, digit);
}

inline int is_solved() {
    return is_solved(tested);
}

inline int find_conflict(Conflict& conflict) {
    // find_conflict and read_cells take only a board, so these pass `tested.board` rather than the
    // session.
    return find_conflict(tested.board, conflict);
}

inline int read_cells(int (*next_byte)(), CellReader& reader) {
    return read_cells(next_byte, reader, tested.board);
}

// --- Engine

inline int find_column_single(int& row, int& column, int& digit) {
    return find_column_single(tested, row, column, digit);
}

inline int find_row_single(int& row, int& column, int& digit) {
    return find_row_single(tested, row, column, digit);
}

inline int find_box_single(int& row, int& column, int& digit) {
    return find_box_single(tested, row, column, digit);
}

inline int find_only_value(int& row, int& column, int& digit) {
    return find_only_value(tested, row, column, digit);
}

inline HintKind find_single(int& row, int& column, int& digit) {
    return find_single(tested, row, column, digit);
}

inline HintKind find_hint(int& row, int& column, int& digit) {
    return find_hint(tested, row, column, digit);
}

inline int eliminate_box_line() {
    return eliminate_box_line(tested);
}

// Bound here beside the box-line wrappers, but like the aliases above it refers to the session's
// own strike record.
inline StrikeRecord& current_strikes = tested.current_strikes;

inline int eliminate_in_stack(int digit, int first_column) {
    return eliminate_in_stack(tested, digit, first_column);
}

inline int eliminate_in_band(int digit, int first_row) {
    return eliminate_in_band(tested, digit, first_row);
}

inline int strike_row_segment(int count, int row, int first_column, int digit) {
    return strike_row_segment(tested, count, row, first_column, digit);
}

inline int strike_column_segment(int count, int first_row, int column, int digit) {
    return strike_column_segment(tested, count, first_row, column, digit);
}

inline UnitCells column_cells(int column) {
    return column_cells(tested, column);
}

inline UnitCells row_cells(int row) {
    return row_cells(tested, row);
}

inline UnitCells box_cells(int top, int left) {
    return box_cells(tested, top, left);
}

inline int eliminate_unit_pairs(const UnitCells& unit) {
    // eliminate_unit_pairs takes the report and the strike record one by one rather than a
    // session, so both are taken from `tested` here.
    return eliminate_unit_pairs(unit, tested.current_report, tested.current_strikes);
}

inline int eliminate_hidden_pairs() {
    return eliminate_hidden_pairs(tested);
}

// --- Console

inline void wait_key() {
    wait_key(tested);
}

inline void show_board() {
    show_board(tested);
}

inline void show_candidates() {
    show_candidates(tested);
}

// The defaults let a test write print_text(id), or give only the first arguments, and the rest go
// on as zeros.
inline void print_text(TextId id, int a = 0, int b = 0, int c = 0, int d = 0) {
    print_text(tested, id, a, b, c, d);
}

inline void print_bytes(const char* bytes, std::size_t length) {
    print_bytes(tested, bytes, length);
}

inline void print_report(const EliminationReport& report) {
    print_report(tested, report);
}

// Declared [[noreturn]] like the call it forwards to: control never comes back past that call.
[[noreturn]] inline void narrate_hints() {
    narrate_hints(tested);
}

inline void read_puzzle() {
    read_puzzle(tested);
}
