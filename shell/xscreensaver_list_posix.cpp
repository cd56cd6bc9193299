// The ~/.xscreensaver file side on POSIX systems: the file is read whole, the new text and the
// backup are written beside it and flushed to the disk, and both are renamed into place only when
// the file is still what was read; then the folder is flushed. Any failure before the renames
// removes what was written, so the file and its backup stay as they were.
#include "shell/xscreensaver_list.h"
#include "shell/xscreensaver_list_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

ListReadFunction g_pfnListRead = ::read;
ListWriteFunction g_pfnListWrite = ::write;
ListFileFunction g_pfnListFsync = ::fsync;
ListFileFunction g_pfnListClose = ::close;

namespace {

constexpr int kMaxLinks = 40;        // as the kernel's own limit on the links in a path
constexpr int kReadTries = 3;        // reads of a file that another program keeps saving
constexpr int kTempNameTries = 16;   // names tried for a file beside the target
constexpr size_t kReadChunk = 16384;

const char kUnchanged[] = "; the file and its backup are as they were";

// The file as it was read.
struct FileState {
    bool bExists = false;   // false: there was none, the edit creates it
    dev_t nDevice = 0;      // with nInode, which file the name led to
    ino_t nInode = 0;
    mode_t nMode = 0;       // permission bits, given to the new file and the backup
    uid_t nOwner = 0;       // owner and group, given to them too
    gid_t nGroup = 0;
    std::string strText;    // every byte of it
};

std::string Failure(const std::string& strWhat, const std::string& strPath)
{
    return "cannot " + strWhat + " " + strPath + ": " + std::strerror(errno);
}

// A descriptor closed once: by Close, whose error counts (NFS reports a full disk there), or by
// the scope's end on a path that has already failed.
class Descriptor {
public:
    explicit Descriptor(int nFile) : m_nFile(nFile) {}
    ~Descriptor()
    {
        if (m_nFile >= 0)
            g_pfnListClose(m_nFile);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_nFile; }
    bool Close()
    {
        const int nFile = m_nFile;
        m_nFile = -1;
        return g_pfnListClose(nFile) == 0;
    }

private:
    int m_nFile;
};

std::string FolderOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

// The file that strPath leads to once its symbolic links are followed. A link to a file that
// does not exist yet leads to the file to create.
bool FollowLinks(const std::string& strPath, std::string& strTarget, std::string& strError)
{
    strTarget = strPath;
    for (int nLinks = 0;; ++nLinks) {
        struct stat info {};
        if (lstat(strTarget.c_str(), &info) != 0) {
            if (errno == ENOENT)
                return true;
            strError = Failure("look at", strTarget);
            return false;
        }
        if (!S_ISLNK(info.st_mode))
            return true;
        if (nLinks == kMaxLinks) {
            errno = ELOOP;
            strError = Failure("follow the link", strTarget);
            return false;
        }
        std::string strLink(256, '\0');
        ssize_t nLength = 0;
        while ((nLength = readlink(strTarget.c_str(), &strLink[0], strLink.size())) >= 0 &&
               static_cast<size_t>(nLength) == strLink.size())
            strLink.resize(strLink.size() * 2); // it may have been cut: read it again whole
        if (nLength < 0) {
            strError = Failure("follow the link", strTarget);
            return false;
        }
        strLink.resize(static_cast<size_t>(nLength));
        strTarget = strLink[0] == '/' ? strLink : FolderOf(strTarget) + "/" + strLink;
    }
}

// Reads the file whole into state; a missing file reads as none.
bool ReadFile(const std::string& strPath, FileState& state, std::string& strError)
{
    state = FileState{};
    // NOTE: O_NONBLOCK, so that a FIFO in the file's place cannot hang the open; it is refused below.
    Descriptor file(open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        if (errno == ENOENT)
            return true;
        strError = Failure("open", strPath);
        return false;
    }
    struct stat info {};
    if (fstat(file.Get(), &info) != 0) {
        strError = Failure("look at", strPath);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        strError = strPath + " is not a plain file";
        return false;
    }
    state.bExists = true;
    state.nDevice = info.st_dev;
    state.nInode = info.st_ino;
    state.nMode = info.st_mode & 07777;
    state.nOwner = info.st_uid;
    state.nGroup = info.st_gid;
    char aBuffer[kReadChunk];
    for (;;) {
        const ssize_t nRead = g_pfnListRead(file.Get(), aBuffer, sizeof aBuffer);
        if (nRead == 0)
            break;
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0) {
            strError = Failure("read", strPath);
            return false;
        }
        state.strText.append(aBuffer, static_cast<size_t>(nRead));
    }
    if (!file.Close()) {
        strError = Failure("read", strPath);
        return false;
    }
    return true;
}

// The same file with the same text: nobody saved it since it was read.
bool SameFile(const FileState& before, const FileState& now)
{
    if (before.bExists != now.bExists)
        return false;
    return !before.bExists || (before.nDevice == now.nDevice && before.nInode == now.nInode &&
                               before.nMode == now.nMode && before.strText == now.strText);
}

bool WriteAll(int nFile, const std::string& strText)
{
    size_t nDone = 0;
    while (nDone < strText.size()) {
        const ssize_t nWritten = g_pfnListWrite(nFile, strText.data() + nDone, strText.size() - nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten < 0)
            return false;
        nDone += static_cast<size_t>(nWritten);
    }
    return true;
}

void RemoveTemp(const std::string& strTemp)
{
    if (!strTemp.empty())
        unlink(strTemp.c_str());
}

// Writes strText to a new file beside strPath, named in strTemp, with the owner and permissions
// of the file that was read (a new file's are the usual ones), and flushes it to the disk. On
// failure nothing of it is left.
bool WriteBeside(const std::string& strPath, const std::string& strText, const FileState& original,
                 std::string& strTemp, std::string& strError)
{
    std::random_device random;
    int nFile = -1;
    for (int nTry = 0; nFile < 0 && nTry < kTempNameTries; ++nTry) {
        strTemp = strPath + ".new-" + std::to_string(random());
        nFile = open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (nFile < 0 && errno != EEXIST)
            break;
    }
    if (nFile < 0) {
        strError = Failure("create", strTemp);
        return false;
    }
    Descriptor file(nFile);
    bool bWritten = true;
    if (original.bExists) {
        // A file edited by root for its user stays the user's. A plain user's file is theirs
        // already (the new one's group may come from the folder, as the old one's did).
        struct stat info {};
        bWritten = fstat(nFile, &info) == 0 &&
                   ((info.st_uid == original.nOwner && info.st_gid == original.nGroup) ||
                    fchown(nFile, original.nOwner, original.nGroup) == 0) &&
                   fchmod(nFile, original.nMode) == 0;
        if (!bWritten)
            strError = Failure("give the file's owner and permissions to", strTemp);
    }
    if (bWritten) {
        bWritten = WriteAll(nFile, strText) && g_pfnListFsync(nFile) == 0 && file.Close();
        if (!bWritten)
            strError = Failure("write", strTemp);
    }
    if (!bWritten) {
        RemoveTemp(strTemp);
        strTemp.clear();
    }
    return bWritten;
}

enum class Replacement { kDone, kChanged, kFailed };

// Writes strNew over the file (and what was read over its backup), when the file is still what
// was read. On kFailed, strError ends by saying in what state the two were left.
Replacement Replace(const std::string& strPath, const FileState& before, const std::string& strNew,
                    std::string& strError)
{
    const std::string strBackup = strPath + ".bak";
    std::string strNewTemp;
    std::string strBackupTemp;
    if (!WriteBeside(strPath, strNew, before, strNewTemp, strError)) {
        strError += kUnchanged;
        return Replacement::kFailed;
    }
    if (before.bExists && !WriteBeside(strBackup, before.strText, before, strBackupTemp, strError)) {
        RemoveTemp(strNewTemp);
        strError += kUnchanged;
        return Replacement::kFailed;
    }
    // Another program (XScreenSaver's settings among them) may have saved the file meanwhile:
    // what it wrote is not overwritten.
    FileState now;
    const bool bRead = ReadFile(strPath, now, strError);
    if (!bRead || !SameFile(before, now)) {
        RemoveTemp(strNewTemp);
        RemoveTemp(strBackupTemp);
        if (!bRead)
            strError += kUnchanged;
        return bRead ? Replacement::kChanged : Replacement::kFailed;
    }
    if (before.bExists && rename(strBackupTemp.c_str(), strBackup.c_str()) != 0) {
        strError = Failure("replace", strBackup) + kUnchanged;
        RemoveTemp(strNewTemp);
        RemoveTemp(strBackupTemp);
        return Replacement::kFailed;
    }
    if (rename(strNewTemp.c_str(), strPath.c_str()) != 0) {
        strError = Failure("replace", strPath) + "; the file is as it was";
        if (before.bExists)
            strError += ", and its backup holds that text too";
        RemoveTemp(strNewTemp);
        return Replacement::kFailed;
    }
    // The renames last only once the folder is on the disk too.
    const std::string strFolder = FolderOf(strPath);
    Descriptor folder(open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0 || g_pfnListFsync(folder.Get()) != 0 || !folder.Close())
        strError = Failure("flush the folder", strFolder) + "; the file was changed, but a crash now may undo it";
    return Replacement::kDone;
}

} // namespace

RegisterResult RegisterHackInFile(const std::string& strPath, std::string& strError)
{
    strError.clear();
    std::string strTarget;
    if (!FollowLinks(strPath, strTarget, strError))
        return kRegisterFailed;
    for (int nTry = 0; nTry < kReadTries; ++nTry) {
        FileState before;
        if (!ReadFile(strTarget, before, strError)) {
            strError += kUnchanged;
            return kRegisterFailed;
        }
        const std::string strNew = AddHackToProgramList(before.strText);
        if (before.bExists && strNew == before.strText)
            return kRegisterAlreadyListed;
        switch (Replace(strTarget, before, strNew, strError)) {
        case Replacement::kDone:
            return kRegisterAdded;
        case Replacement::kFailed:
            return kRegisterFailed;
        case Replacement::kChanged:
            break;
        }
    }
    strError = "another program kept saving " + strTarget + " while it was being edited; it was left as that "
               "program wrote it, and its backup as it was";
    return kRegisterFailed;
}
