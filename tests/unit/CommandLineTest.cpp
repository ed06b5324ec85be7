// The programs' command line: help and version without a window, the options, and the errors.
#include <gtest/gtest.h>

#include "platform/CommandLine.h"

namespace gv {
namespace {

const ProgramInfo kGame{"gorlids", "The worm arcade.", true, false, true};
const ProgramInfo kEditor{"GVedit", "The level editor.", true, true};
const ProgramInfo kNuke{"Nuke", "Deletes the records.", false, false};

TEST(CommandLine, HelpAndVersionPrintAndEndWithCodeZero) {
  for (const ProgramInfo* p : {&kGame, &kEditor, &kNuke}) {
    const CommandLine help = ParseCommandLine(*p, {"--help"});
    EXPECT_EQ(help.action, CommandLine::Action::Exit);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("Usage: " + p->name + " [OPTION]...", 0), 0u) << help.output;
    EXPECT_EQ(help.output.find("--scale") != std::string::npos, p->takesScale);
    const CommandLine version = ParseCommandLine(*p, {"--folder", "x", "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, p->name + " (Gorlids Vrakka) 1.35\n");
  }
}

TEST(CommandLine, OptionsAndTheEditorsFile) {
  CommandLine c = ParseCommandLine(kEditor, {"--folder=/g", "--scale", "3", "my level.gor"});
  EXPECT_EQ(c.action, CommandLine::Action::Run);
  EXPECT_EQ(c.folder, "/g");
  EXPECT_EQ(c.scale, 3);
  EXPECT_EQ(c.file, "my level.gor");
  c = ParseCommandLine(kEditor, {"--", "--odd-name.gor"});
  EXPECT_EQ(c.file, "--odd-name.gor");
  c = ParseCommandLine(kEditor, {"/home/me/levels/big one.gor"});  // as a file manager passes it
  EXPECT_EQ(c.action, CommandLine::Action::Run);
  EXPECT_EQ(c.file, "/home/me/levels/big one.gor");
  c = ParseCommandLine(kGame, {"/Embedding"});
  EXPECT_EQ(c.passOn, (std::vector<std::string>{"/Embedding"}));
  c = ParseCommandLine(kGame, {"--display", ":3", "--sync", "-Embedding", "--scale=4"});
  EXPECT_EQ(c.action, CommandLine::Action::Run);
  EXPECT_EQ(c.scale, 4);
  EXPECT_EQ(c.passOn, (std::vector<std::string>{"--display", ":3", "--sync", "-Embedding"}));
  // The message of the day's switches in any case, behind either mark.
  c = ParseCommandLine(kGame, {"-automation", "/AUTOMATION", "-EMBEDDING", "/embedding"});
  EXPECT_EQ(c.action, CommandLine::Action::Run);
  EXPECT_EQ(c.passOn,
            (std::vector<std::string>{"-automation", "/AUTOMATION", "-EMBEDDING", "/embedding"}));
}

// The game watches a replay named by --replay, or a bare file ending in ".gvr" (as the file
// manager hands it over).
TEST(CommandLine, GameTakesAReplayToWatch) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--replay", "my game.gvr"},
                                               {"--replay=my game.gvr"},
                                               {"my game.gvr"},
                                               {"--", "my game.gvr"}}) {
    const CommandLine c = ParseCommandLine(kGame, args);
    EXPECT_EQ(c.action, CommandLine::Action::Run);
    EXPECT_EQ(c.replay, "my game.gvr");
  }
  EXPECT_NE(ParseCommandLine(kGame, {"--help"}).output.find("--replay FILE"), std::string::npos);
}

TEST(CommandLine, BadOptionsGetAShortUsageAndCodeTwo) {
  struct Case {
    const ProgramInfo* program;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {&kGame, {"--bogus"}, "unrecognized option '--bogus'"},
      {&kGame, {"-x"}, "invalid option '-x'"},
      {&kGame, {"--scale", "5"}, "invalid scale '5'"},
      {&kGame, {"--scale", "2x"}, "invalid scale '2x'"},
      {&kGame, {"--scale"}, "requires a number"},
      {&kNuke, {"--scale", "2"}, "unrecognized option '--scale'"},
      {&kGame, {"--folder"}, "requires a folder"},
      {&kGame, {"level.gor"}, "unexpected argument 'level.gor'"},
      {&kGame, {"/tmp/level.gor"}, "unexpected argument '/tmp/level.gor'"},
      {&kEditor, {"a.gor", "b.gor"}, "only one level file"},
      {&kGame, {"--replay"}, "requires a file"},
      {&kGame, {"a.gvr", "--replay=b.gvr"}, "only one replay"},
      {&kEditor, {"--replay", "a.gvr"}, "unrecognized option '--replay'"},
  };
  for (const Case& c : cases) {
    const CommandLine out = ParseCommandLine(*c.program, c.args);
    EXPECT_EQ(out.action, CommandLine::Action::Exit) << c.says;
    EXPECT_EQ(out.exitCode, 2) << c.says;
    EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
    EXPECT_NE(out.output.find("Try '" + c.program->name + " --help'"), std::string::npos);
  }
}

}  // namespace
}  // namespace gv
