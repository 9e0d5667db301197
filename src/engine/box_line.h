// Box-line interaction (locked candidates), one digit and one stack or band at a time.
#pragma once

#include "engine/engine.h"

// 1 when some stack or band struck a candidate (the engine's current_report says which,
// and its current_strikes what went), else 0.
int eliminate_box_line(Engine& engine);

// Number of segments struck in the stack (first column 0, 3, 6) or band (first row 0, 3, 6);
// current_strikes then holds each confinement that struck and the cells that lost the digit.
int eliminate_in_stack(Engine& engine, int digit, int first_column);
int eliminate_in_band(Engine& engine, int digit, int first_row);

// Clear the digit from three cells when count > 0 and return 1; else do nothing, return 0.
// The cells that held it join current_strikes.
int strike_row_segment(Engine& engine, int count, int row, int first_column, int digit);
int strike_column_segment(Engine& engine, int count, int first_row, int column, int digit);
