#include "core/VectorRegisters.h"

#include <immintrin.h>

namespace tnb {
namespace {

// Only this function is compiled for AVX; the caller checks the processor first.
__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }

bool HasAvx() {
  static const bool has = __builtin_cpu_supports("avx");
  return has;
}

}  // namespace

void ClearUpperVectorRegisters() {
  if (HasAvx()) ZeroUpper();
}

}  // namespace tnb
