// The VS Code settings that are shipped for IRTL sources keep a source's bytes as they were
// read: a converted screen ends without a line end, and one added on saving would be a row
// more on the board; trailing blanks may be coloured cells.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace {

TEST(VsCodeSettings, KeepTheBytesOfASource) {
  std::ifstream file(IRTL_VSCODE_SETTINGS, std::ios::binary);
  ASSERT_TRUE(file) << IRTL_VSCODE_SETTINGS;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(settings.is_discarded()) << "the settings are JSON";
  ASSERT_TRUE(settings.contains("[irtl]"));
  const nlohmann::json& irtl = settings["[irtl]"];
  EXPECT_EQ(irtl.value("files.insertFinalNewline", true), false);
  EXPECT_EQ(irtl.value("files.trimTrailingWhitespace", true), false);
  EXPECT_EQ(irtl.value("files.encoding", ""), "cp437");
  EXPECT_EQ(settings["files.associations"].value("*.irt", ""), "irtl");
}

// The server is told where irtc runs, in the form it reads: {"irtl": {"baseDirectory": PATH}}.
TEST(VsCodeSettings, GiveTheServerItsBaseDirectory) {
  std::ifstream file(IRTL_VSCODE_SETTINGS, std::ios::binary);
  ASSERT_TRUE(file) << IRTL_VSCODE_SETTINGS;
  nlohmann::json settings = nlohmann::json::parse(file, nullptr, false);
  ASSERT_FALSE(settings.is_discarded()) << "the settings are JSON";
  const nlohmann::json options =
      settings.value("glspc.server.initializationOptions", nlohmann::json::object());
  ASSERT_TRUE(options.contains("irtl")) << settings.dump();
  EXPECT_TRUE(options["irtl"].value("baseDirectory", nlohmann::json()).is_string());
}

}  // namespace
