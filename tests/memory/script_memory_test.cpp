// The memory that reading a long input script takes. This program counts every allocation made
// through operator new, so it runs on its own, apart from the other tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "platform/backends/headless/input_script.h"

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

// Each block carries its size in front, kept to the alignment that operator new promises.
constexpr size_t kHeader = alignof(std::max_align_t);

void* counted(size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  size_t now = liveBytes += size;
  for (size_t peak = peakBytes; now > peak && !peakBytes.compare_exchange_weak(peak, now);) {
  }
  return static_cast<char*>(block) + kHeader;
}

void uncounted(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  liveBytes -= *static_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return counted(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, size_t) noexcept { uncounted(p); }
void operator delete[](void* p, size_t) noexcept { uncounted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { uncounted(p); }

namespace rr {
namespace {

// A script of 200,000 short events (2 MB) is read within a few times its size: the text is
// never held whole, and each event is packed into a few bytes.
TEST(ScriptMemory, AScriptOfShortEventsTakesAFewTimesItsSize) {
  auto file = std::filesystem::temp_directory_path() / "rr-script-memory.txt";
  {
    std::ofstream out(file, std::ios::binary);
    const char* lines[] = {"7 up\n", "7 key back\n", "8 move 1 2\n", "9 press west\n",
                           "9 touch 1 5 6\n"};
    for (int i = 0; i < 200'000; ++i) out << lines[i % 5];
  }
  const size_t size = std::filesystem::file_size(file);
  std::ifstream in(file, std::ios::binary);
  const size_t before = liveBytes;
  peakBytes = before;
  InputScript script = readInputScript(in, file.string());
  const size_t peak = peakBytes - before;
  std::filesystem::remove(file);
  EXPECT_EQ(script.events.size(), 200'000u);
  EXPECT_LT(peak, 3 * size) << "peak " << peak << " bytes for a script of " << size;
}

}  // namespace
}  // namespace rr
