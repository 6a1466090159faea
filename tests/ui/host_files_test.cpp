// Where the program writes when the configuration names no folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/controls_contract.h"
#include "ui/host_files.h"

namespace qingsun {
namespace {

namespace fs = std::filesystem;

// The per-user data folder is a fresh one of the test's, so that the answer tells it apart.
class OutputFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testing::makeTemporaryFolder("output-folder");
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        dataFolder = root + "/data/qingsun";
    }

    std::string make(const std::string& relative) {
        fs::create_directories(root + "/" + relative);
        return root + "/" + relative;
    }

    std::string root;
    std::string dataFolder;
};

TEST_F(OutputFolderTest, AnInstalledProgramWritesIntoTheUserDataFolderWhoeverRunsIt) {
    // An install into any prefix: the program with the shipped profiles beside it.
    const std::string installed = make("prefix/bin");
    make("prefix/share/qingsun");
    // A build tree: the program beside the build's cache, nothing installed around it.
    const std::string build = make("checkout/build");
    std::ofstream(build + "/CMakeCache.txt") << "# build tree\n";
    // A copy unpacked anywhere else.
    const std::string portable = make("tools/qingsun");

    const struct {
        std::string folder;
        bool installed;
        std::string writesInto;
    } cases[] = {
        {installed, true, dataFolder},
        {installed + "/", true, dataFolder},
        // The system's folders for programs, writable by root, are never written into.
        {"/usr/bin", true, dataFolder},
        {"/usr/local/bin/", true, dataFolder},
        {"/bin", true, dataFolder},
        {build, false, build},
        {build + "/", false, build},
        {portable, false, portable},
        // A prefix with a bin folder but nothing installed in it is a copy like any other.
        {make("other/bin"), false, root + "/other/bin"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.folder);
        EXPECT_EQ(installedProgramFolder(entry.folder), entry.installed);
        EXPECT_EQ(outputDirectoryFor(entry.folder), entry.writesInto);
        EXPECT_EQ(chooseOutputFolder("", entry.folder).path, entry.writesInto);
    }
    EXPECT_TRUE(fs::is_directory(dataFolder)) << "made when first needed";
}

TEST_F(OutputFolderTest, AConfiguredFolderWinsOverEveryPlace) {
    const std::string configured = root + "/chosen/deeper";
    for (const std::string& program : {std::string("/usr/bin"), make("build")}) {
        const OutputFolder folder = chooseOutputFolder(configured + "/", program);
        EXPECT_EQ(folder.path, configured);
        EXPECT_EQ(folder.error, "");
        EXPECT_TRUE(fs::is_directory(configured));
    }
}

}  // namespace
}  // namespace qingsun
