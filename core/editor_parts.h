// The state the folders above the core keep for one editor: the texts of the last search
// (textops/), the sort's undo copy (blocks/), the file options and dialog requests (files/),
// the recent list and the group (lists/), ... Each folder defines its own type and reaches it
// through its own accessor (`textops::State(e)`); the editor holds the parts without knowing
// their types, makes each the first time it is asked for, and destroys them with itself. The
// session (commands/session.h) lists them all.
#pragma once

#include <memory>
#include <vector>

namespace kaldor {

class EditorParts {
 public:
  template <class State>
  State& Get() {
    const void* key = KeyOf<State>();
    for (const Slot& slot : slots_) {
      if (slot.key == key) return *static_cast<State*>(slot.part.get());
    }
    slots_.push_back(Slot{key, std::make_shared<State>()});
    return *static_cast<State*>(slots_.back().part.get());
  }

 private:
  // One address per part type, the same in every file of the program.
  template <class State>
  static const void* KeyOf() {
    static const char key = 0;
    return &key;
  }
  struct Slot {
    const void* key;
    std::shared_ptr<void> part;  // destroys the part as its own type
  };
  std::vector<Slot> slots_;
};

}  // namespace kaldor
