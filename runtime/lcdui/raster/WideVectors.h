#pragma once
// Wide vectors of 16-bit lanes are split into as many registers as the
// processor needs. x86 processors with AVX2 or AVX-512 get clones of the
// marked function built for them, picked at load time; everything else
// runs the plain build.
#if defined(__x86_64__) && !defined(__clang__)
#define WITH_WIDE_VECTORS __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define WITH_WIDE_VECTORS
#endif
