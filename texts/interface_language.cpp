/*
 * Chooses interface captions by language: message tables built once per language, captions for the
 * buffer commands taken from them, and a menu caption list that prefers these over Latin or
 * default captions.
 */
#include "texts/interface_language.h"

#include "core/object_names.h"
#include "texts/latin_texts.h"
#include "texts/menu_table.h"
#include "core/messages.h"

namespace kaldor {

namespace menu = object_names::menu;

namespace {

// Both tables are filled on first use and kept; any language other than kLatin gets the Cyrillic
// table.
const MessageTable& Messages(int language) {
  static const MessageTable cyrillic = [] { MessageTable t; t.Fill(kCyrillic); return t; }();
  static const MessageTable latin = [] { MessageTable t; t.Fill(kLatin); return t; }();
  return language == kLatin ? latin : cyrillic;
}

}  // namespace

std::string BufferItemCaption(const std::string& name, int language, bool useOwnBuffer) {
  int k = 0;
  if (name == menu::kCopyBlock) k = 49;
  else if (name == menu::kPasteBlock) k = 50;
  else if (name == menu::kCutBlock) k = 51;
  else return {};
  // The three names map to fixed message numbers; without useOwnBuffer each takes the message
  // three places further on.
  return Messages(language).Text(useOwnBuffer ? k : k + 3);
}

std::vector<MenuCaption> MenuCaptionsFor(int language, bool useOwnBuffer) {
  std::vector<MenuCaption> captions;
  for (const MenuEntry& e : MenuEntries()) {
    if (e.separator() || e.caption.empty()) continue;
    std::string caption = BufferItemCaption(e.name, language, useOwnBuffer);
    if (caption.empty()) {
      // The Latin table is used only for kLatin and only when it lists the name; otherwise the
      // entry's own caption stands.
      const std::string_view* latin = language == kLatin ? LatinMenuCaption(e.name) : nullptr;
      caption = latin ? std::string(*latin) : e.caption;
    }
    captions.push_back({e.name, std::move(caption)});
  }
  return captions;
}

}  // namespace kaldor
