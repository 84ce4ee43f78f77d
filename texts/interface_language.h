// The interface language switch as data: which caption every menu item shows in a language.
#pragma once

#include <string>
#include <vector>

namespace kaldor {

struct MenuCaption {
  std::string name;
  std::string caption;
};

// The captions of every menu and item that carries a caption of its own (not the recent
// files), in menu order, for the language (0 Cyrillic, 1 Latin). The copy, paste and cut
// items name the own buffer or the Clipboard as useOwnBuffer says.
std::vector<MenuCaption> MenuCaptionsFor(int language, bool useOwnBuffer);

// The caption of the copy, paste or cut item (messages 49..51 or 52..54 of the language), or
// "" for any other item.
std::string BufferItemCaption(const std::string& name, int language, bool useOwnBuffer);

}  // namespace kaldor
