/*
 * Defines one global EliminationReport, zero-initialized like every static object.
 */
#include "engine/elimination_report.h"

EliminationReport current_report;
