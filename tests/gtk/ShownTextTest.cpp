// Old text shown on screen: UTF-8 as it is, else the code page's characters.
#include <gtest/gtest.h>

#include "platform/gtk/ShownText.h"

namespace gv::gtk {
namespace {

TEST(ShownText, Utf8StaysAndOldTextReadsInItsCodePage) {
  struct Case {
    std::string bytes;
    CodePage page;
    std::string shown;
  };
  const Case cases[] = {
      {"", CodePage::kWindows1252, ""},
      {"Slimey 3", CodePage::kWindows1252, "Slimey 3"},
      {"J\xC3\xBCrgen", CodePage::kWindows1252, "J\xC3\xBCrgen"},  // already UTF-8
      {"J\xFCrgen", CodePage::kWindows1252, "J\xC3\xBCrgen"},      // a name from old records
      {"\x80 \x93x\x94", CodePage::kWindows1252, "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
      {"a\x81z", CodePage::kWindows1252, ""},  // 0x81 has no character in 1252: nothing to show
      {"J\xFCrgen", CodePage::kLatin1, "J\xC3\xBCrgen"},
      {"\x80\x9F", CodePage::kLatin1, "\xC2\x80\xC2\x9F"},  // the arena's control bytes
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.bytes, c.page), c.shown) << c.bytes;
}

}  // namespace
}  // namespace gv::gtk
