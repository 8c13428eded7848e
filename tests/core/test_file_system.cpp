/*
 * Exercises the platform layer's path and file calls against the real disk. Paths go in with
 * backslashes, and the tests compare the outcome with what the host's own calls report. The last
 * test builds up one folder step by step, so its later checks rely on the entries made before them
 * and its cleanup comes at the end.
 */
#include "PAL_FileSystem.h"
#include "ProcessFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileSystem, ExecutableNameAndDirectory)
{
    const std::string name = PAL::GetExecutableName();
    const std::string directory = PAL::GetExecutableDirectory();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find('\\'), std::string::npos);
    ASSERT_FALSE(directory.empty());
    EXPECT_NE(directory.back(), '\\');
    EXPECT_EQ(directory.find('/'), std::string::npos);  // an engine path

    // Directory + "\" + name names the running executable.
    const std::string host = PAL::ToHostPath((directory + "\\" + name).c_str());
    char self[1024] = {};
    // readlink writes no terminating zero. Reading at most 1023 bytes into the zeroed 1024 leaves
    // one, so self can be compared as a string.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(host, self);
    EXPECT_TRUE(PAL::IsDirectory(directory.c_str()));
}

TEST(FileSystem, EnginePathsMapToHostPaths)
{
    EXPECT_EQ(PAL::ToHostPath("\\work\\bin\\Resources\\Fonts\\a.fbf"), "/work/bin/Resources/Fonts/a.fbf");
    EXPECT_EQ(PAL::ToHostPath("already/host"), "already/host");
    EXPECT_EQ(PAL::ToHostPath(nullptr), "");
    EXPECT_EQ(PAL::OpenFile(nullptr, "rb"), nullptr);
    EXPECT_EQ(PAL::OpenFile("", "rb"), nullptr);
}

TEST(FileSystem, AttributesAndListing)
{
    const std::string root = (TestSupport::ProcessFolder("marrow_fs") / "listing").string();
    ASSERT_EQ(mkdir(root.c_str(), 0700), 0);
    std::string engineRoot = root;
    // Only the PAL calls get the backslash form; mkdir, mkfifo, remove and rmdir need root with
    // its forward slashes.
    std::replace(engineRoot.begin(), engineRoot.end(), '/', '\\');

    std::vector<Core::String> names = {"kept"};
    PAL::ListDirectory(engineRoot.c_str(), names);
    ASSERT_EQ(names.size(), 3u);  // appended, "." and ".." even when empty
    EXPECT_EQ(names[0], "kept");
    EXPECT_NE(std::find(names.begin(), names.end(), "."), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), ".."), names.end());

    std::FILE* file = PAL::OpenFile((engineRoot + "\\save1").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    ASSERT_EQ(mkdir((root + "/sub").c_str(), 0700), 0);
    // A pipe is neither a regular file nor a folder, which makes it the entry IsSystemFile answers
    // true for.
    ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0600), 0);

    names.clear();
    // The trailing backslash is deliberate: the folder lists the same with it as without it above.
    PAL::ListDirectory((engineRoot + "\\").c_str(), names);
    // Directory entries come in no fixed order, so they are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<Core::String>{".", "..", "pipe", "save1", "sub"}));

    EXPECT_TRUE(PAL::IsDirectory((engineRoot + "\\sub").c_str()));
    EXPECT_FALSE(PAL::IsDirectory((engineRoot + "\\save1").c_str()));
    EXPECT_FALSE(PAL::IsSystemFile((engineRoot + "\\save1").c_str()));
    EXPECT_TRUE(PAL::IsSystemFile((engineRoot + "\\pipe").c_str()));
    EXPECT_FALSE(PAL::IsDirectory((engineRoot + "\\missing").c_str()));
    EXPECT_FALSE(PAL::IsSystemFile((engineRoot + "\\missing").c_str()));

    names.clear();
    PAL::ListDirectory((engineRoot + "\\missing").c_str(), names);
    EXPECT_TRUE(names.empty());

    // rmdir takes only empty folders, so the entries go before root.
    std::remove((root + "/save1").c_str());
    std::remove((root + "/pipe").c_str());
    rmdir((root + "/sub").c_str());
    rmdir(root.c_str());
}
