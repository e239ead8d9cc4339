#include <malloc.h>

#include "multi_call.h"

namespace {

// The tools allocate large buffers chromosome after chromosome. Keeping
// freed memory in the process, instead of handing it back and faulting
// fresh pages in for the next chromosome, saves a quarter of a run.
void KeepFreedMemory() {
  constexpr int kLargestHeapBlock = 32 << 20;  // glibc's ceiling for the mmap threshold
  constexpr int kKeptFree = 1 << 30;
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kKeptFree);
  mallopt(M_TOP_PAD, 64 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  KeepFreedMemory();
  return korvan::tools::RunMultiCall(argc, argv);
}
