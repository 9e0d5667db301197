#include "platform/platform.h"

// Placeholder until the terminal read lands: behaves as if there were no terminal.
int read_key() { return -1; }
