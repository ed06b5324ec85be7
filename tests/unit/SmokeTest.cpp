// The platform fakes and the text-mode file helper.
#include <gtest/gtest.h>

#include "platform/TextFile.h"
#include "support/FakePlatform.h"

namespace gv {

TEST(TextMode, DecodesCrLfAndStopsAtByte26) {
  EXPECT_EQ(DecodeText("a\r\nb\nc\rd\x1a"
                       "ignored"),
            "a\nb\nc\rd");
  EXPECT_EQ(EncodeText("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(NativePath("sound\\computer\\null.wav"), "sound/computer/null.wav");
}

TEST(TextMode, AtomicWriteReplacesTheFileWhole) {
  const std::string path = "textmode_atomic.txt";
  ASSERT_TRUE(WriteTextFile(path, "one\n", true));
  ASSERT_TRUE(WriteTextFile(path, "two\nthree\n", true));
  EXPECT_EQ(ReadBinaryFile(path).value(), "two\r\nthree\r\n");
  EXPECT_FALSE(FileExists(path + ".new"));
  EXPECT_TRUE(DeleteFile(path));
  EXPECT_FALSE(ReadTextFile(path).has_value());
}

TEST(CheckedVector, BadIndexReportsAndExitsWithCode1) {
  CheckedVector<std::string> v(10);
  CheckedVectorExit() = [](int code) { throw ProcessExit{code}; };
  testing::internal::CaptureStderr();
  try {
    (void)v[10];
    ADD_FAILURE() << "no exit";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Illegal vector index:10 max index =9\n");
  CheckedVectorExit() = nullptr;
}

TEST(CheckedVector, ResizeKeepsTheFirstElements) {
  CheckedVector<std::string> v(3);
  v[1] = "lev1";
  v[2] = "lev2";
  v.Resize(2);
  EXPECT_EQ(v.Count(), 2);
  EXPECT_EQ(v[1], "lev1");
  CheckedVector<std::string> w;
  w = v;
  EXPECT_EQ(w.Count(), 2);
  EXPECT_EQ(w[1], "lev1");
}

}  // namespace gv
