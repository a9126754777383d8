#pragma once
// Some Qt routines (the application object's set-up, QImage::fill, the raster engine's solid
// fills) run AVX code and leave the upper halves of the vector registers in use. On processors
// that charge for the switch between that state and plain SSE code, every later SSE instruction
// and libm call pays for it until the state is cleared. Call this after such Qt calls and at the
// start of each worker thread; it does nothing on processors without AVX.
namespace tnb {

void ClearUpperVectorRegisters();

}  // namespace tnb
