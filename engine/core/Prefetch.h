#pragma once

namespace engine {

// Asks for the cache line at `p` ahead of its use; never faults. GCC drops __builtin_prefetch in
// some loops (after inlining), so x86 builds issue the instruction themselves.
inline void Prefetch(const void* p) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetcht0 %0" ::"m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

} // namespace engine
