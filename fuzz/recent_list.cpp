// The recent-files list (kaldor.fil) read at start: whatever its bytes, the list holds at most
// 16 valid entries; written back at the end of the session, it reads back as the same list.
#include "fuzz/fuzz_support.h"
#include "lists/lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kaldor;
  fuzz::Harness& h = fuzz::Harness::Get();
  Editor& e = h.editor();
  h.Reset(75);
  lists::State(e).GroupFiles = {};
  {
    std::FILE* out = std::fopen(e.FilPath().c_str(), "wb");
    fuzz::Require(out != nullptr, "cannot write the list file");
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  lists::LoadRecentList(e);
  const int count = lists::State(e).RecentCount;
  fuzz::Require(count >= 0 && count <= kRecentMax, "recent count " + std::to_string(count));
  for (int i = 1; i <= count; ++i) {
    const ListEntry& entry = lists::State(e).RecentFiles[static_cast<size_t>(i)];
    FileParamsValue value;
    fuzz::Require(!entry.Name.empty() && ParseFileParams(entry.Params, value), "entry " + std::to_string(i) + " kept but not valid");
  }
  const auto before = lists::State(e).RecentFiles;
  lists::SaveLists(e);
  lists::LoadRecentList(e);
  fuzz::Require(lists::State(e).RecentCount == count, "the written list reads back with another count");
  for (int i = 1; i <= count; ++i) {
    const ListEntry& a = before[static_cast<size_t>(i)];
    const ListEntry& b = lists::State(e).RecentFiles[static_cast<size_t>(i)];
    fuzz::Require(a.Name == b.Name && a.Params == b.Params, "entry " + std::to_string(i) + " differs after writing and reading");
  }
  std::remove(e.FilPath().c_str());
  return 0;
}
