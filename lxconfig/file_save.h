// Saving a small file the way its user set it up: through its symbolic
// links, keeping its owner, group, permissions and hard links, and never
// leaving it half written.
#pragma once

#include <cstddef>

enum class SaveResult {
    Saved,
    NotWritable,  // the user may not write it, or it is not a plain file: left untouched
    Failed,       // the write itself failed: the old contents are kept
};

// Replaces the contents of the file `name` with `size` bytes. Nothing but
// the old file or the new one is left, also when a signal comes meanwhile:
// signals that would end the program wait until the save is over.
SaveResult save_file(const char *name, const void *bytes, size_t size);
