// The hack's entry in ~/.xscreensaver: added once at the end of `programs:`, in whatever form the
// list was written, with every other line kept; and the file side's backup and replacement.
#include "shell/xscreensaver_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A std::string, so that the cases can join it to literals with +. It has no continuation or line
// feed at its end; each case adds those that its form of list needs.
const std::string kEntry = kHackListEntry;

// The head and tail of a list as xscreensaver-settings writes it.
const std::string kWrittenHead = "# XScreenSaver Preferences File\n"
                                 "mode:\t\tone\n"
                                 "selected:\t1\n"
                                 "\n"
                                 "programs:\t\t\t\t\t\t\t\t      \\\n"
                                 "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                                 "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n";
// The head ends in a continuation, so the first line feed here is the blank line that closes the
// list. A new entry has to go before it.
const std::string kWrittenTail = "\n"
                                 "\n"
                                 "pointerHysteresis:\t10\n";

// In these literals "\\n\\\n" is a written \n, which separates two entries, then a backslash and a
// real line feed, which continue the resource on the next line.
TEST(XScreenSaverList, AddsTheEntryOnce)
{
    struct Case {
        const char* pszName;
        std::string strBefore;
        std::string strAfter;
    };
    // The separator is completed only as far as it is missing: "maze -root" gets both the written
    // \n and the continuation, while "maze -root \n" gets just the continuation. The entry then
    // takes over the line feed that ended the list, so the next resource still starts on its own
    // line. A file without a list gets a new one after a blank line, which is not doubled if
    // already there.
    const Case aCases[] = {
        {"no file, or an empty one", "", "programs:\t\t\t\t\t\t\t\t      \\\n" + kEntry + "\\\n\n"},
        {"xscreensaver-settings' own form: one line more, before the blank line", kWrittenHead + kWrittenTail,
         kWrittenHead + kEntry + "\\\n" + kWrittenTail},
        {"no list, other resources, no final line feed", "timeout: 0:10:00\nlock: False",
         "timeout: 0:10:00\nlock: False\n\nprograms:\t\t\t\t\t\t\t\t      \\\n" + kEntry + "\\\n\n"},
        {"no list, a blank line already at the end", "lock: False\n\n",
         "lock: False\n\nprograms:\t\t\t\t\t\t\t\t      \\\n" + kEntry + "\\\n\n"},
        {"a list on one line", "lock: False\nprograms: maze -root\ntimeout: 0:10:00\n",
         "lock: False\nprograms: maze -root\\n\\\n" + kEntry + "\ntimeout: 0:10:00\n"},
        {"last entry ends the list without a line feed", "programs: \\\n  maze -root \\n\\\n  deco -root\nfade: False\n",
         "programs: \\\n  maze -root \\n\\\n  deco -root\\n\\\n" + kEntry + "\nfade: False\n"},
        {"last entry ends with a line feed and no continuation", "programs: \\\n  maze -root \\n\nfade: False\n",
         "programs: \\\n  maze -root \\n\\\n" + kEntry + "\nfade: False\n"},
        {"an empty list", "programs:\nfade: False\n", "programs:\\\n" + kEntry + "\nfade: False\n"},
        {"the last of two lists is the one read", "programs: maze\nprograms: deco\n",
         "programs: maze\nprograms: deco\\n\\\n" + kEntry + "\n"},
        {"a list at the end of a file without a final line feed", "programs: \\\n  maze -root",
         "programs: \\\n  maze -root\\n\\\n" + kEntry + "\n"},
        {"a comment that names the hack lists nothing", "# programs: vantrel --root\n",
         "# programs: vantrel --root\n\nprograms:\t\t\t\t\t\t\t\t      \\\n" + kEntry + "\\\n\n"},
        {"another program whose name contains it", "programs: myvantrel -root\\n\\\n  vantrel2\n",
         "programs: myvantrel -root\\n\\\n  vantrel2\\n\\\n" + kEntry + "\n"},
    };
    for (const Case& c : aCases) {
        const std::string strAfter = AddHackToProgramList(c.strBefore);
        EXPECT_EQ(strAfter, c.strAfter) << c.pszName;
        // The reader must find what the writer added. It compares whole program names, or the rows
        // with myvantrel and vantrel2 would count as listed and get no entry.
        EXPECT_TRUE(ProgramListHasHack(strAfter, "vantrel")) << c.pszName;
        // Installing again must not grow the list, so a second pass returns the text unchanged.
        EXPECT_EQ(AddHackToProgramList(strAfter), strAfter) << c.pszName << ": added twice";
    }
}

// The entries that were there are still read, and ours is read as XScreenSaver reads a GL hack.
TEST(XScreenSaverList, KeepsTheOtherEntries)
{
    const std::string strAfter = AddHackToProgramList(kWrittenHead + kWrittenTail);
    EXPECT_TRUE(ProgramListHasHack(strAfter, "maze"));
    EXPECT_TRUE(ProgramListHasHack(strAfter, "superquadrics"));
    // A resource that follows the list's closing blank line is not taken for a program.
    EXPECT_FALSE(ProgramListHasHack(strAfter, "pointerHysteresis"));
    // Shows that the name is absent beforehand, so that finding it later is due to the added
    // entry.
    EXPECT_FALSE(ProgramListHasHack(kWrittenHead + kWrittenTail, "vantrel"));
}

TEST(XScreenSaverList, AlreadyListed)
{
    // Forms in which the hack counts as listed: a bare command, an entry switched off by "-" with
    // a GL prefix and arguments, one with a quoted title and a full path, and one set off by tabs
    // with no arguments.
    const char* const apszLists[] = {
        "programs: vantrel --root\n",
        "programs: \\\n  maze -root \\n\\\n- GL: \t\tvantrel --root -clock 1 \\n\\\n\n",
        "programs: \\\n  GL: \"Vantrel clocks\"  /usr/libexec/xscreensaver/vantrel -root \\n\\\n\n",
        "programs:\t\\\n\t\t\t\tmaze -root\t\\n\\\n\tvantrel\t\\n\\\n\n",
    };
    for (const char* pszList : apszLists) {
        EXPECT_TRUE(ProgramListHasHack(pszList, "vantrel")) << pszList;
        // Even a switched-off entry is left as it is, so the user's choice and arguments survive.
        EXPECT_EQ(AddHackToProgramList(pszList), pszList);
    }
}

// Gives each test a folder of its own, so that the files RegisterHackInFile leaves can be counted
// and the user's real list is never touched.
class XScreenSaverFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's, which keeps tests of this fixture apart when
        // they run in parallel processes.
        m_dir = fs::temp_directory_path() /
                ("vantrel-list-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run left, since create_directories accepts an existing folder
        // with its contents.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / ".xscreensaver";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string Read(const fs::path& path)
    {
        // Binary mode keeps line feeds as they are. A file that cannot be opened reads as an empty
        // string, so absence has to be tested with fs::exists.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        return contents.str();
    }
    static void Write(const fs::path& path, const std::string& strText)
    {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the code under test opens it.
        std::ofstream(path, std::ios::binary) << strText;
    }
    // Nothing but the file (and its backup) is left in the folder: no half-written copy.
    void ExpectNoStrayFiles(size_t nExpected) const
    {
        size_t nFiles = 0;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            (void)entry;
            ++nFiles;
        }
        EXPECT_EQ(nFiles, nExpected);
    }

    fs::path m_dir;
    fs::path m_file;
};

// A missing file is treated like an empty one, but with no earlier text there is nothing to back
// up.
TEST_F(XScreenSaverFile, MissingFileIsCreated)
{
    std::string strError;
    EXPECT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAdded) << strError;
    EXPECT_EQ(Read(m_file), AddHackToProgramList(""));
    EXPECT_FALSE(fs::exists(m_dir / ".xscreensaver.bak"));
    EXPECT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAlreadyListed);
    ExpectNoStrayFiles(1);
}

TEST_F(XScreenSaverFile, BackupPermissionsAndIdempotence)
{
    const std::string strOriginal = kWrittenHead + kWrittenTail;
    Write(m_file, strOriginal);
    // Narrower than the usual default for new files, so a replacement that did not take over the
    // old permissions would be noticed.
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write);
    std::string strError;
    ASSERT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAdded) << strError;
    EXPECT_EQ(Read(m_file), AddHackToProgramList(strOriginal));
    EXPECT_EQ(Read(m_dir / ".xscreensaver.bak"), strOriginal);
    EXPECT_EQ(fs::status(m_file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // The second run changes nothing, the backup included.
    const auto writeTime = fs::last_write_time(m_file);
    // A marker text: a second run that renewed the backup would overwrite it, and in real use
    // would lose the user's original list.
    Write(m_dir / ".xscreensaver.bak", "older backup");
    EXPECT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAlreadyListed);
    // Rewriting the file with the same text would also count as a change, which comparing contents
    // alone would miss.
    EXPECT_EQ(fs::last_write_time(m_file), writeTime);
    EXPECT_EQ(Read(m_dir / ".xscreensaver.bak"), "older backup");
    ExpectNoStrayFiles(2);
}

// Renaming a new file onto the link's path would replace the link with a plain file. The link has
// to be followed first, so the new text and the backup both land beside the real file.
TEST_F(XScreenSaverFile, SymbolicLinkStaysALink)
{
    const fs::path real = m_dir / "dotfiles-xscreensaver";
    Write(real, "lock: False\n");
    fs::create_symlink(real, m_file);
    std::string strError;
    ASSERT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAdded) << strError;
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(Read(real), AddHackToProgramList("lock: False\n"));
    EXPECT_EQ(Read(m_dir / "dotfiles-xscreensaver.bak"), "lock: False\n");
}

// The parent in this path is a regular file, so opening fails whatever the user's rights, root
// included. That must count as a failure, not as a missing file to create.
TEST_F(XScreenSaverFile, UnwritablePlaceFailsAndChangesNothing)
{
    Write(m_dir / "not-a-folder", "x");
    std::string strError;
    EXPECT_EQ(RegisterHackInFile((m_dir / "not-a-folder" / ".xscreensaver").string(), strError), kRegisterFailed);
    EXPECT_FALSE(strError.empty());
    EXPECT_EQ(Read(m_dir / "not-a-folder"), "x");
    // Only the blocking file itself remains.
    ExpectNoStrayFiles(1);
}

} // namespace
