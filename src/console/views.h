// The two views of the position: the board and the candidate table.
#pragma once

void show_board();
void show_candidates();
