#pragma once

#include <cstddef>
#include <functional>

// The workers RunOrderedBlocks uses unless told otherwise: the threads of
// the program's pool.
size_t DefaultBlockWorkers();

// Independent pieces of work done on worker threads and handed back in
// order. produce(block, slot) runs on a worker for blocks 0 … count − 1,
// at most slotCount blocks ahead of the consumer; consume(block, slot) runs on
// the calling thread for block 0, then 1, and so on, with the slot its block
// was produced into (block % slotCount), which is free again once consume returns.
// The workers are the program's (WorkerPool), at most `workers` of them at
// once, and no more than there are blocks or slots. A block that no worker
// has taken when the consumer is due to take it is produced on the calling
// thread, so the run goes on while the pool's threads are busy elsewhere.
//
// A failure keeps the sequential order: what produce throws is rethrown when
// its block is due, and a throwing consume ends the run; either way no later
// block is consumed, workers start nothing more, and every worker has
// finished before the exception leaves. With one worker, or a single block,
// everything runs on the calling thread, block after block; so it does when
// no worker can be had.
//   count 3, slotCount 2 → produce 0, 1 (in parallel), consume 0, produce 2, consume 1, consume 2
//   consume 1 returns false → produce 0, 1, maybe 2; consume 0, consume 1; nothing more
//   workers 1 → produce 0, consume 0, produce 1, consume 1, … on the calling thread
void RunOrderedBlocks(size_t count, size_t slotCount,
                      const std::function<void(size_t block, size_t slot)> &produce,
                      const std::function<bool(size_t block, size_t slot)> &consume,
                      size_t workers = DefaultBlockWorkers());
