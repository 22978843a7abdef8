#pragma once

#include <cstddef>
#include <functional>

// Independent pieces of work done on worker threads and handed back in
// order. produce(block, slot) runs on a worker for blocks 0 … count − 1,
// at most slotCount blocks ahead of the consumer; consume(block, slot) runs on
// the calling thread for block 0, then 1, and so on, with the slot its block
// was produced into (block % slotCount), which is free again once consume returns.
//
// A failure keeps the sequential order: what produce throws is rethrown when
// its block is due, and a throwing consume ends the run; either way no later
// block is consumed, workers start nothing more, and every worker has
// finished before the exception leaves. With a single processor, or a single
// block, everything runs on the calling thread, block after block.
//   count 3, slotCount 2 → produce 0, 1 (in parallel), consume 0, produce 2, consume 1, consume 2
//   consume 1 returns false → produce 0, 1, maybe 2; consume 0, consume 1; nothing more
void RunOrderedBlocks(size_t count, size_t slotCount,
                      const std::function<void(size_t block, size_t slot)> &produce,
                      const std::function<bool(size_t block, size_t slot)> &consume);

// The processors this process may run on (its affinity), at least 1: what
// RunOrderedBlocks spreads its workers over.
size_t UsableProcessors();
