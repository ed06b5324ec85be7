// Old text shown on screen: UTF-8 as it is, else the code page's characters; typed text as the
// records keep it.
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

TEST(KeptText, TypedNamesComeOutInThePlainLettersTheRecordsHold) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"", ""},
      {"Slimey 3", "Slimey 3"},
      {"J\u00fcrgen N\u00fa\u00f1ez-\u00d6stlund", "Jurgen Nunez-Ostlund"},
      {"\u00d8ystein S\u00f8rb\u00f8", "OEystein Soerboe"},
      {"Stra\u00dfe \u00c6sir \u0141\u00f3d\u017a", "Strasse AEsir Lodz"},
      {"\u00e7a va, \u00e9l\u00e8ve", "ca va, eleve"},
      {"\u65e5\u672c", "??"},  // no plain-letter form: what the records would write anyway
      {"\u20ac 5", "EUR 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptText(c.typed), c.kept) << c.typed;
}

}  // namespace
}  // namespace gv::gtk
