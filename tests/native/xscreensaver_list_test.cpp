// The hack's entry in ~/.xscreensaver: added once at the end of `programs:`, in whatever form the
// list was written, with every other line kept; and the file side's backup and replacement, with
// its system calls failing one by one and the file saved by another program meanwhile.
#include "shell/xscreensaver_list.h"
#include "shell/xscreensaver_list_posix.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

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

TEST(XScreenSaverList, AddsTheEntryOnce)
{
    struct Case {
        const char* pszName;
        std::string strBefore;
        std::string strAfter;
    };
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
        // What an editor that trims blank lines leaves of xscreensaver-settings' form: the last
        // line's continuation ends the file.
        {"the list's continuation ends the file", kWrittenHead, kWrittenHead + kEntry + "\n"},
        {"the list's continuation ends the file without a line feed", kWrittenHead.substr(0, kWrittenHead.size() - 1),
         kWrittenHead + kEntry + "\n"},
        {"an empty list's continuation ends the file", "lock: False\nprograms: \\",
         "lock: False\nprograms: \\\n" + kEntry + "\n"},
        {"an entry without its separator, then the continuation, ends the file", "programs: maze -root \\",
         "programs: maze -root \\n\\\n" + kEntry + "\n"},
        {"a comment that names the hack lists nothing", "# programs: vantrel --root\n",
         "# programs: vantrel --root\n\nprograms:\t\t\t\t\t\t\t\t      \\\n" + kEntry + "\\\n\n"},
        {"another program whose name contains it", "programs: myvantrel -root\\n\\\n  vantrel2\n",
         "programs: myvantrel -root\\n\\\n  vantrel2\\n\\\n" + kEntry + "\n"},
    };
    for (const Case& c : aCases) {
        const std::string strAfter = AddHackToProgramList(c.strBefore);
        EXPECT_EQ(strAfter, c.strAfter) << c.pszName;
        EXPECT_TRUE(ProgramListHasHack(strAfter, "vantrel")) << c.pszName;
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

// The file side's seams, faked: reads and writes move at most kPart bytes a call, so that a
// failing one comes after part of the file has gone through; the s_fault.nFailAt-th call of the
// chosen kind fails; s_onFlush runs before each real flush.
enum class Call { kNone, kRead, kWrite, kFsync, kClose };

struct Fault {
    Call call = Call::kNone; // the kind of call that fails
    int nFailAt = 0;         // which of them, from 1
    int nError = 0;          // its errno
    int nCalls = 0;          // calls of that kind made so far
    bool bFolder = false;    // the failed call was the folder's
};

constexpr size_t kPart = 64;
Fault s_fault;
std::function<void(int nFile)> s_onFlush;

bool FailsNow(Call call, int nFile)
{
    if (call != s_fault.call || ++s_fault.nCalls != s_fault.nFailAt)
        return false;
    struct stat info {};
    s_fault.bFolder = fstat(nFile, &info) == 0 && S_ISDIR(info.st_mode);
    return true;
}

ssize_t FakeRead(int nFile, void* pBuffer, size_t nSize)
{
    if (FailsNow(Call::kRead, nFile)) {
        errno = s_fault.nError;
        return -1;
    }
    return ::read(nFile, pBuffer, std::min(nSize, kPart));
}

ssize_t FakeWrite(int nFile, const void* pBuffer, size_t nSize)
{
    if (FailsNow(Call::kWrite, nFile)) {
        errno = s_fault.nError;
        return -1;
    }
    return ::write(nFile, pBuffer, std::min(nSize, kPart));
}

int FakeFsync(int nFile)
{
    if (FailsNow(Call::kFsync, nFile)) {
        errno = s_fault.nError;
        return -1;
    }
    if (s_onFlush)
        s_onFlush(nFile);
    return ::fsync(nFile);
}

// Closed whatever it reports, as Linux does.
int FakeClose(int nFile)
{
    const bool bFails = FailsNow(Call::kClose, nFile);
    const int nResult = ::close(nFile);
    if (bFails) {
        errno = s_fault.nError;
        return -1;
    }
    return nResult;
}

class XScreenSaverFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("vantrel-list-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / ".xscreensaver";
        m_backup = m_dir / ".xscreensaver.bak";
        s_fault = Fault{};
        s_onFlush = nullptr;
        g_pfnListRead = FakeRead;
        g_pfnListWrite = FakeWrite;
        g_pfnListFsync = FakeFsync;
        g_pfnListClose = FakeClose;
    }
    void TearDown() override
    {
        g_pfnListRead = ::read;
        g_pfnListWrite = ::write;
        g_pfnListFsync = ::fsync;
        g_pfnListClose = ::close;
        s_onFlush = nullptr;
        fs::remove_all(m_dir);
    }

    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        return contents.str();
    }
    static void Write(const fs::path& path, const std::string& strText)
    {
        std::ofstream(path, std::ios::binary) << strText;
    }
    // The folder's entries: nothing but the file and its backup means no half-written copy left.
    static size_t EntriesIn(const fs::path& dir)
    {
        size_t nEntries = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            (void)entry;
            ++nEntries;
        }
        return nEntries;
    }
    static fs::perms Mode(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

    fs::path m_dir;
    fs::path m_file;
    fs::path m_backup;
};

TEST_F(XScreenSaverFile, MissingFileIsCreated)
{
    std::string strError;
    EXPECT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAdded) << strError;
    EXPECT_EQ(Read(m_file), AddHackToProgramList(""));
    EXPECT_FALSE(fs::exists(m_backup));
    EXPECT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAlreadyListed);
    EXPECT_EQ(EntriesIn(m_dir), 1u);
}

// The new file and its backup both keep the file's permissions (a private file stays private).
TEST_F(XScreenSaverFile, BackupPermissionsAndIdempotence)
{
    const std::string strOriginal = kWrittenHead + kWrittenTail;
    const fs::perms aModes[] = {fs::perms::owner_read | fs::perms::owner_write,
                                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read};
    for (const fs::perms mode : aModes) {
        const std::string strMode = "mode " + std::to_string(static_cast<unsigned>(mode));
        fs::remove(m_backup);
        Write(m_file, strOriginal);
        fs::permissions(m_file, mode);
        std::string strError;
        ASSERT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAdded) << strMode << ": " << strError;
        EXPECT_EQ(Read(m_file), AddHackToProgramList(strOriginal)) << strMode;
        EXPECT_EQ(Read(m_backup), strOriginal) << strMode;
        EXPECT_EQ(Mode(m_file), mode) << strMode;
        EXPECT_EQ(Mode(m_backup), mode) << strMode;

        // The second run changes nothing, the backup included.
        const auto writeTime = fs::last_write_time(m_file);
        Write(m_backup, "older backup");
        EXPECT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAlreadyListed) << strMode;
        EXPECT_EQ(fs::last_write_time(m_file), writeTime) << strMode;
        EXPECT_EQ(Read(m_backup), "older backup") << strMode;
        EXPECT_EQ(EntriesIn(m_dir), 2u) << strMode;
    }
}

// The link stays; what it leads to is edited, with its backup beside it, also when it is not
// there yet. "@/" stands for the test's folder, making a link absolute.
TEST_F(XScreenSaverFile, SymbolicLinksAreFollowedAndStay)
{
    struct Case {
        const char* pszName;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points at
        bool bExists;                                           // dotfiles/xscreensaver is there
    };
    const Case aCases[] = {
        {"a link to a file", {{".xscreensaver", "dotfiles/xscreensaver"}}, true},
        {"an absolute link to a link to a file", {{"mid", "dotfiles/xscreensaver"}, {".xscreensaver", "@/mid"}}, true},
        {"a link to a file not there yet", {{".xscreensaver", "dotfiles/xscreensaver"}}, false},
        {"an absolute link to a file not there yet", {{".xscreensaver", "@/dotfiles/xscreensaver"}}, false},
    };
    const std::string strOriginal = "lock: False\n";
    const fs::path dotfiles = m_dir / "dotfiles";
    const fs::path target = dotfiles / "xscreensaver";
    for (const Case& c : aCases) {
        fs::remove_all(m_dir);
        fs::create_directories(dotfiles);
        if (c.bExists)
            Write(target, strOriginal);
        for (const auto& link : c.links) {
            const std::string& strTo = link.second;
            fs::create_symlink(strTo.compare(0, 2, "@/") == 0 ? (m_dir / strTo.substr(2)).string() : strTo,
                               m_dir / link.first);
        }
        const fs::path pointsAt = fs::read_symlink(m_file);
        std::string strError;
        ASSERT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAdded) << c.pszName << ": " << strError;
        EXPECT_TRUE(fs::is_symlink(m_file)) << c.pszName;
        EXPECT_EQ(fs::read_symlink(m_file), pointsAt) << c.pszName;
        EXPECT_EQ(Read(target), AddHackToProgramList(c.bExists ? strOriginal : "")) << c.pszName;
        EXPECT_EQ(fs::exists(dotfiles / "xscreensaver.bak"), c.bExists) << c.pszName;
        if (c.bExists) {
            EXPECT_EQ(Read(dotfiles / "xscreensaver.bak"), strOriginal) << c.pszName;
        }
        EXPECT_EQ(EntriesIn(dotfiles), c.bExists ? 2u : 1u) << c.pszName;
        EXPECT_EQ(EntriesIn(m_dir), 1 + c.links.size()) << c.pszName;
        EXPECT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAlreadyListed) << c.pszName;
    }
}

TEST_F(XScreenSaverFile, UnwritablePlaceFailsAndChangesNothing)
{
    Write(m_dir / "not-a-folder", "x");
    std::string strError;
    EXPECT_EQ(RegisterHackInFile((m_dir / "not-a-folder" / ".xscreensaver").string(), strError), kRegisterFailed);
    EXPECT_FALSE(strError.empty());
    EXPECT_EQ(Read(m_dir / "not-a-folder"), "x");
    EXPECT_EQ(EntriesIn(m_dir), 1u);
}

// Each read, write, flush and close in turn fails (a failing disk, a full one, a home on NFS):
// the file and its backup are as they were, or, when only the folder's flush after the rename
// failed, the file has its entry and the message says so. Nothing half-written stays behind.
TEST_F(XScreenSaverFile, EachFailingCallLeavesTheFileAndItsBackup)
{
    struct Case {
        const char* pszName;
        Call call;
        int nError;
    };
    const Case aCases[] = {
        {"a read", Call::kRead, EIO},
        {"a write", Call::kWrite, ENOSPC},
        {"a flush", Call::kFsync, ENOSPC},
        {"a close", Call::kClose, ENOSPC},
    };
    // Three reads' worth, so that reads fail after part of it.
    const std::string strOriginal = kWrittenHead + kWrittenTail;
    const std::string strAdded = AddHackToProgramList(strOriginal);
    const std::string strOlderBackup = "older backup\n";
    ASSERT_GT(strOriginal.size(), 2 * kPart);
    for (const Case& c : aCases) {
        for (int nFailAt = 1;; ++nFailAt) {
            const std::string strRow = std::string(c.pszName) + " failing, number " + std::to_string(nFailAt);
            Write(m_file, strOriginal);
            Write(m_backup, strOlderBackup);
            s_fault = {c.call, nFailAt, c.nError};
            std::string strError;
            const RegisterResult result = RegisterHackInFile(m_file.string(), strError);
            const bool bFailed = s_fault.nCalls >= nFailAt;
            s_fault.call = Call::kNone;
            EXPECT_EQ(EntriesIn(m_dir), 2u) << strRow;
            if (!bFailed) {
                // Past the last such call: the edit went through.
                EXPECT_EQ(result, kRegisterAdded) << strRow << ": " << strError;
                EXPECT_EQ(Read(m_file), strAdded) << strRow;
                EXPECT_GT(nFailAt, 2) << c.pszName << ": too few calls go through the seam";
                break;
            }
            if (s_fault.bFolder) {
                EXPECT_EQ(result, kRegisterAdded) << strRow;
                EXPECT_NE(strError.find("flush the folder"), std::string::npos) << strRow << ": " << strError;
                EXPECT_EQ(Read(m_file), strAdded) << strRow;
                EXPECT_EQ(Read(m_backup), strOriginal) << strRow;
                continue;
            }
            EXPECT_EQ(result, kRegisterFailed) << strRow;
            EXPECT_NE(strError.find(std::strerror(c.nError)), std::string::npos) << strRow << ": " << strError;
            EXPECT_EQ(Read(m_file), strOriginal) << strRow;
            EXPECT_EQ(Read(m_backup), strOlderBackup) << strRow;
        }
    }
}

// The new text and the backup are on the disk before they replace anything, the folder after.
TEST_F(XScreenSaverFile, FlushesTheTextsBeforeTheRenamesAndTheFolderAfter)
{
    const std::string strOriginal = kWrittenHead + kWrittenTail;
    Write(m_file, strOriginal);
    std::vector<std::string> flushes;
    s_onFlush = [&](int nFile) {
        struct stat info {};
        std::string strName = "the folder";
        if (fstat(nFile, &info) == 0 && !S_ISDIR(info.st_mode)) {
            std::error_code error;
            strName = fs::read_symlink("/proc/self/fd/" + std::to_string(nFile), error).filename().string();
            strName.erase(strName.rfind('-') + 1); // the temporary name's random end
        }
        flushes.push_back(strName + (Read(m_file) == strOriginal ? " while the file was as it was" : " after"));
    };
    std::string strError;
    ASSERT_EQ(RegisterHackInFile(m_file.string(), strError), kRegisterAdded) << strError;
    const std::vector<std::string> expected = {
        ".xscreensaver.new- while the file was as it was",
        ".xscreensaver.bak.new- while the file was as it was",
        "the folder after",
    };
    EXPECT_EQ(flushes, expected);
}

// Another program (XScreenSaver's settings) saves the file while the new text is being flushed:
// what it saved is kept. The edit reads the file again and adds the entry to that, or, when the
// file keeps changing, stops and says so; it never writes an edit of the older text.
TEST_F(XScreenSaverFile, AFileSavedMeanwhileIsNotOverwritten)
{
    struct Case {
        const char* pszName;
        bool bInPlace; // written over (same size) rather than replaced by a rename
        int nSaves;    // how many of the flushes another save comes with
    };
    const Case aCases[] = {
        {"saved in place once, at the same size", true, 1},
        {"saved by a rename once", false, 1},
        {"saved at every flush", false, 1000},
    };
    const std::string strOriginal = kWrittenHead + kWrittenTail;
    ASSERT_NE(strOriginal.find("selected:\t1"), std::string::npos);
    const std::string strOlderBackup = "older backup\n";
    for (const Case& c : aCases) {
        Write(m_file, strOriginal);
        Write(m_backup, strOlderBackup);
        int nSaves = 0;
        std::string strSaved;
        s_onFlush = [&](int nFile) {
            struct stat info {};
            if (nSaves == c.nSaves || fstat(nFile, &info) != 0 || !S_ISREG(info.st_mode))
                return;
            ++nSaves;
            strSaved = strOriginal;
            strSaved[strSaved.find("selected:\t1") + 10] = static_cast<char>('2' + nSaves % 8);
            if (c.bInPlace) {
                Write(m_file, strSaved);
            } else {
                Write(m_dir / "saved-elsewhere", strSaved);
                fs::rename(m_dir / "saved-elsewhere", m_file);
            }
        };
        std::string strError;
        const RegisterResult result = RegisterHackInFile(m_file.string(), strError);
        s_onFlush = nullptr;
        EXPECT_GE(nSaves, 1) << c.pszName;
        EXPECT_EQ(EntriesIn(m_dir), 2u) << c.pszName;
        if (nSaves < c.nSaves) {
            EXPECT_EQ(result, kRegisterFailed) << c.pszName;
            EXPECT_NE(strError.find("kept saving"), std::string::npos) << c.pszName << ": " << strError;
            EXPECT_EQ(Read(m_file), strSaved) << c.pszName;
            EXPECT_EQ(Read(m_backup), strOlderBackup) << c.pszName;
        } else {
            EXPECT_EQ(result, kRegisterAdded) << c.pszName << ": " << strError;
            EXPECT_EQ(Read(m_file), AddHackToProgramList(strSaved)) << c.pszName;
            EXPECT_EQ(Read(m_backup), strSaved) << c.pszName;
        }
    }
}

} // namespace
