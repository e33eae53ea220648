// Marks a function whose floating-point loops are built twice, for AVX2 and for
// any x86-64 processor; the better build is chosen when the program starts.
// The AVX2 build does the same operations in the same order (it has no fused
// multiply-add), so both give identical results; it is about twice as fast.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MORVALEN_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define MORVALEN_VECTOR_CLONES
#endif
