#pragma once

namespace zv {

// Gives the memory the program has freed back to the system. The allocator keeps freed blocks for
// later use, so after a burst of large temporary pictures (the start-up's) the program would go on
// holding memory it no longer uses. It walks the whole heap, so it is called after such a burst, never
// on every tick. Where the allocator cannot do it, it does nothing.
void releaseFreedMemory();

} // namespace zv
