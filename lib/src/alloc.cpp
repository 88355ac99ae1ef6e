/*
 * Zeroed, counted allocation with injectable failure: after lx_alloc_fail_after(n), n calls
 * succeed and every later lx_alloc returns null until lx_alloc_never_fail is called.
 */
#include "textwin_alloc.h"

#include <cstdlib>

namespace {
long successes_left = -1;  // -1: never fail
long live_blocks = 0;
}  // namespace

void *lx_alloc(std::size_t size) {
    if (successes_left == 0) return nullptr;
    if (successes_left > 0) --successes_left;
    // Size zero still gets a real one-byte block.
    void *block = std::calloc(1, size ? size : 1);
    if (block) ++live_blocks;
    return block;
}

void lx_free(void *block) {
    if (!block) return;
    --live_blocks;
    std::free(block);
}

void lx_alloc_fail_after(long successes) { successes_left = successes; }
void lx_alloc_never_fail() { successes_left = -1; }
long lx_alloc_live_blocks() { return live_blocks; }
