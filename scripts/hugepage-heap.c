/* Preloaded into gcc by the warnings check (scripts/warnings): asks the
 * kernel for transparent huge pages on gcc's large anonymous mappings.
 * gcc's garbage-collected heap takes its memory with mmap directly, 250 MB
 * and more for a source that includes Qt's widget headers, and faults it in
 * one 4 kB page at a time; on huge pages the same parse takes about a sixth
 * less CPU. glibc's malloc gets the same from GLIBC_TUNABLES (scripts/test),
 * which does not reach these mappings. The advice is a hint: where the
 * kernel offers no huge pages, nothing changes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/types.h>

void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
  static void* (*next)(void*, size_t, int, int, int, off_t);
  if (!next) next = (void* (*)(void*, size_t, int, int, int, off_t))dlsym(RTLD_NEXT, "mmap");
  if (!next) return MAP_FAILED;
  void* p = next(addr, length, prot, flags, fd, offset);
  if (p != MAP_FAILED && (flags & MAP_ANONYMOUS) && length >= ((size_t)1 << 20))
    madvise(p, length, MADV_HUGEPAGE);
  return p;
}
