/*
 * Backs the stack's nodes with zeroed global memory; GPTR blocks are fixed, so the handle is
 * itself the pointer.
 */
#include "installer_api.h"

namespace vqui {

const StackMemory kInstallerMemory{
    [](std::size_t bytes) -> void* { return GlobalAlloc(GPTR, bytes); },
    [](void* block) { GlobalFree(block); },
};

}  // namespace vqui
