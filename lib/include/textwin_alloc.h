// The library's heap. Every record and buffer comes from lx_alloc, so a test
// can make the heap run out on purpose and watch the library report it.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void *lx_alloc(size_t size);
void lx_free(void *block);
// The next `successes` allocations succeed, every later one fails.
void lx_alloc_fail_after(long successes);
void lx_alloc_never_fail(void);
long lx_alloc_live_blocks(void);

#ifdef __cplusplus
}
#endif
