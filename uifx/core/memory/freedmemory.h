#pragma once
// Memory a closed window freed, given back to the system.

namespace kalvora {

// A window that renders large pictures (paper-size captures, morph frames,
// its scene's frame buffers) frees them when it closes, but the allocator
// keeps the freed blocks in its heaps, pinned by the small blocks allocated
// among them, and every opening grows the program by megabytes. Called from
// the window's destructor: once the deletions its close queued have run, the
// free pages go back. glibc's malloc_trim here; on Windows the process heap
// returns them itself.
void returnFreedMemoryLater();

} // namespace kalvora
