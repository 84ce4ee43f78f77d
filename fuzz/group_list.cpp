// The file group (kaldor.fix) read at start: whatever its bytes, slots 1..9 hold valid entries
// only and the chooser's items name them; written back, the group reads back the same.
#include "fuzz/fuzz_support.h"
#include "lists/lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kaldor;
  fuzz::Harness& h = fuzz::Harness::Get();
  Editor& e = h.editor();
  h.Reset(75);
  // Reset clears the recent list but not the group; emptying it here keeps an earlier input's
  // slots from passing as read from these bytes.
  lists::State(e).GroupFiles = {};
  {
    // Written where the editor keeps its group file, the path LoadGroupList reads.
    std::FILE* out = std::fopen(e.FixPath().c_str(), "wb");
    fuzz::Require(out != nullptr, "cannot write the group file");
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  lists::LoadGroupList(e);
  for (int k = 1; k <= kGroupSlots; ++k) {
    const ListEntry& entry = lists::State(e).GroupFiles[static_cast<size_t>(k)];
    FileParamsValue value;
    // A slot with an empty name is empty and passes; a named slot must carry parameters that
    // ParseFileParams accepts.
    fuzz::Require(entry.Name.empty() || ParseFileParams(entry.Params, value), "slot " + std::to_string(k) + " kept but not valid");
    // rfind with position 0 tests a prefix: item 3 must start with "3)".
    fuzz::Require(lists::State(e).GroupItems[static_cast<size_t>(k)].rfind(std::string(1, static_cast<char>('0' + k)) + ")", 0) == 0,
                  "chooser item " + std::to_string(k) + " does not start with its digit");
  }
  fuzz::Require(lists::State(e).GroupListWidth > 0, "the chooser has no width");
  const auto before = lists::State(e).GroupFiles;
  lists::SaveLists(e);
  // Emptied again so the second load must rebuild every slot from the file SaveLists just wrote.
  lists::State(e).GroupFiles = {};
  lists::LoadGroupList(e);
  for (int k = 1; k <= kGroupSlots; ++k) {
    const ListEntry& a = before[static_cast<size_t>(k)];
    const ListEntry& b = lists::State(e).GroupFiles[static_cast<size_t>(k)];
    fuzz::Require(a.Name == b.Name && a.Params == b.Params, "slot " + std::to_string(k) + " differs after writing and reading");
  }
  std::remove(e.FixPath().c_str());
  return 0;
}
