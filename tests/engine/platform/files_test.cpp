/*
 * Checks the file helpers against a real temporary folder: where the data folder is found, atomic
 * replacement of a file, and the results of reading, renaming, deleting and creating. Refusals are
 * tested as return values, usually followed by a look at the disk to show that nothing was changed
 * or left behind. The data folder tests depend on environment variables, which they set through
 * ScopedEnv.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/test_support.h"

using testing_platform::ScopedEnv;
using testing_platform::TempFolder;

namespace {

// The marker keeps a failed read apart from an empty file, so comparing with "" also proves that
// the file could be read.
std::string Read(const std::string& path) { return engine::ReadAllText(path).value_or("<none>"); }

// Binary mode stores the bytes unchanged. The temporary stream closes at the end of the statement,
// so the text is on file before the next call looks at it.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(DataFolder, FollowsOverrideThenXdgThenHome) {
  struct Case {
    // nullopt stands for an unset variable and "" for one set to nothing; the lookup must treat
    // both as absent.
    std::optional<std::string> override, xdg, home;
    std::string expected;
  };
  // The override is taken as the complete folder, apart from trailing slashes, while the other two
  // sources get a subfolder appended.
  const Case cases[] = {
      {"/tmp/saves", "/x", "/home/p", "/tmp/saves"},
      {"/tmp/saves///", std::nullopt, "/home/p", "/tmp/saves"},
      {"", "/data/xdg", "/home/p", "/data/xdg/countersteer"},
      {std::nullopt, "/data/xdg/", "/home/p", "/data/xdg/countersteer"},
      {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/countersteer"},
      {std::nullopt, "", "/home/p/", "/home/p/.local/share/countersteer"},
      {std::nullopt, "relative/dir", "/home/p", "/home/p/.local/share/countersteer"},  // XDG ignores relative
  };
  for (const Case& c : cases) {
    // Sets all three variables for each case, so values from the machine running the test can't
    // decide the result.
    ScopedEnv env{{"COUNTERSTEER_DATA_DIR", c.override}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}};
    EXPECT_EQ(engine::DataFolder(), c.expected) << "xdg=" << c.xdg.value_or("<unset>");
  }
}

TEST(DataFolder, EnsureCreatesItWithParents) {
  TempFolder tmp;
  ScopedEnv env{{"COUNTERSTEER_DATA_DIR", tmp / "a/b/countersteer"}};
  EXPECT_EQ(engine::EnsureDataFolder(), tmp / "a/b/countersteer");
  EXPECT_TRUE(engine::FolderExists(tmp / "a/b/countersteer"));
}

TEST(Files, AtomicWriteCreatesAndReplaces) {
  TempFolder tmp;
  const std::string path = tmp / "save.xml";
  ASSERT_TRUE(engine::WriteAllTextAtomic(path, "first"));
  EXPECT_EQ(Read(path), "first");
  ASSERT_TRUE(engine::WriteAllTextAtomic(path, "second, longer"));
  EXPECT_EQ(Read(path), "second, longer");
  // Writing nothing is a valid write: it must leave an empty file, not the old text.
  ASSERT_TRUE(engine::WriteAllTextAtomic(path, ""));
  EXPECT_EQ(Read(path), "");
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"save.xml"});  // no temporary file left behind
}

TEST(Files, FailedAtomicWriteKeepsTheOldFile) {
  // Simulates a failure at each stage in turn, up to the final rename, where the new contents have
  // already been written elsewhere.
  for (auto stage : {engine::WriteStage::Open, engine::WriteStage::Write, engine::WriteStage::Sync,
                     engine::WriteStage::Rename}) {
    TempFolder tmp;
    const std::string path = tmp / "save.xml";
    Write(path, "old contents");
    engine::SetWriteFailureForTests(stage);
    const bool written = engine::WriteAllTextAtomic(path, "new contents");
    // Switched off right after the call, so the simulated failure doesn't carry over into later
    // writes.
    engine::SetWriteFailureForTests(engine::WriteStage::None);
    EXPECT_FALSE(written) << "stage " << static_cast<int>(stage);
    EXPECT_EQ(Read(path), "old contents") << "stage " << static_cast<int>(stage);
    // Also proves that a failed write cleans up its temporary file.
    EXPECT_EQ(tmp.Names(), std::vector<std::string>{"save.xml"}) << "stage " << static_cast<int>(stage);
  }
}

TEST(Files, AtomicWriteRefusesMissingFolderAndFolderTargets) {
  TempFolder tmp;
  EXPECT_FALSE(engine::WriteAllTextAtomic(tmp / "missing/save.xml", "x"));
  ASSERT_TRUE(engine::CreateFolders(tmp / "dir"));
  // The target is an existing folder, which has to survive the refused write.
  EXPECT_FALSE(engine::WriteAllTextAtomic(tmp / "dir", "x"));
  EXPECT_TRUE(engine::FolderExists(tmp / "dir"));
  EXPECT_FALSE(engine::WriteAllTextAtomic("", "x"));
}

TEST(Files, ReadAllRefusesMissingFoldersAndOversizedFiles) {
  TempFolder tmp;
  EXPECT_FALSE(engine::ReadAllBytes(tmp / "missing"));
  EXPECT_FALSE(engine::ReadAllBytes(tmp.path()));
  Write(tmp / "big", std::string(100, 'x'));
  // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100.
  EXPECT_FALSE(engine::ReadAllBytes(tmp / "big", 99));
  ASSERT_TRUE(engine::ReadAllBytes(tmp / "big", 100));
  EXPECT_EQ(engine::ReadAllBytes(tmp / "big", 100)->size(), 100u);
  // The explicit length keeps the zero byte; built from the bare literal, the string would end
  // after "a". All three bytes must come back.
  Write(tmp / "bin", std::string("a\0b", 3));
  EXPECT_EQ(engine::ReadAllText(tmp / "bin")->size(), 3u);
}

// Deleting a missing file counts as success, since the wanted state already holds, while renaming
// a missing file fails.
TEST(Files, RenameReplacesTargetAndDeleteIsIdempotent) {
  TempFolder tmp;
  Write(tmp / "a", "A");
  Write(tmp / "b", "B");
  ASSERT_TRUE(engine::RenameFile(tmp / "a", tmp / "b"));
  EXPECT_FALSE(engine::FileExists(tmp / "a"));
  EXPECT_EQ(Read(tmp / "b"), "A");
  EXPECT_FALSE(engine::RenameFile(tmp / "a", tmp / "c"));  // source gone
  EXPECT_FALSE(engine::FileExists(tmp / "c"));

  EXPECT_TRUE(engine::DeleteFile(tmp / "b"));
  EXPECT_FALSE(engine::FileExists(tmp / "b"));
  EXPECT_TRUE(engine::DeleteFile(tmp / "b"));  // nothing left to delete
  ASSERT_TRUE(engine::CreateFolders(tmp / "d"));
  EXPECT_FALSE(engine::DeleteFile(tmp / "d"));  // folders are not files
}

TEST(Files, CreateFoldersMakesParentsAndRefusesAFileInTheWay) {
  TempFolder tmp;
  EXPECT_TRUE(engine::CreateFolders(tmp / "x/y/z"));
  EXPECT_TRUE(engine::FolderExists(tmp / "x/y/z"));
  EXPECT_TRUE(engine::CreateFolders(tmp / "x/y/z/"));  // already there
  Write(tmp / "file", "f");
  // A plain file can't act as a parent folder, and the attempt must leave it as it was.
  EXPECT_FALSE(engine::CreateFolders(tmp / "file/sub"));
  EXPECT_FALSE(engine::FolderExists(tmp / "file"));
  EXPECT_TRUE(engine::FileExists(tmp / "file"));
}

// Separators already present on either side are merged into one, and an empty side adds none.
TEST(Files, JoinPathPutsOneSeparatorBetween) {
  EXPECT_EQ(engine::JoinPath("/a", "b"), "/a/b");
  EXPECT_EQ(engine::JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(engine::JoinPath("/a", "/b"), "/a/b");
  EXPECT_EQ(engine::JoinPath("", "b"), "b");
  EXPECT_EQ(engine::JoinPath("/a", ""), "/a");
}

}  // namespace
