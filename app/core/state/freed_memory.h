#pragma once

// Hands the heap's free pages back to the system. A refresh parses every
// list the server sends and drops the parsed text at once; the allocator
// keeps those pages resident between later allocations otherwise, so the
// app would hold its largest refresh's worth of memory for good.
void releaseFreedMemory();
