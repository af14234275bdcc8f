#pragma once
// Bullet's memory comes from free lists kept by block size: its broadphase tree frees and makes a node
// whenever an object moves between the tree's moving and resting sets, and pairs come and go as
// bodies meet, so without them a busy street step goes to the heap a few times a second. Blocks are
// reused, never given back, so a world's steady state makes no heap allocation at all.
#include <cstdint>

namespace engine::bullet_memory {

// How many times Bullet's memory has had to come from the heap since the program started.
uint64_t heapAllocations();

}  // namespace engine::bullet_memory
