// The two views of the position: the board and the candidate table.
#pragma once

#include "console/session.h"

void show_board(Session& session);
void show_candidates(Session& session);
