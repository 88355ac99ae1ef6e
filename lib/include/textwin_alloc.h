// The library's heap. Every record and buffer comes from lx_alloc, so a test
// can make the heap run out on purpose and watch the library report it.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// A zeroed block of size bytes (at least one), or null when the heap is
// exhausted or a test made it fail. lx_free() takes null too.
void *lx_alloc(size_t size);
void lx_free(void *block);
// The next `successes` allocations succeed, every later one fails.
void lx_alloc_fail_after(long successes);
// Allocations succeed again (as long as the heap has room);
// lx_alloc_live_blocks() counts the blocks not yet freed, for leak checks.
void lx_alloc_never_fail(void);
long lx_alloc_live_blocks(void);

#ifdef __cplusplus
}
#endif
