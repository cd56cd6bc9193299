// The ~/.xscreensaver edit: XScreenSaver's resource file is lines of "name: value"; a line that
// ends with a backslash goes on in the next line, and "\n" inside a value separates the entries
// of the `programs:` list.
#include "shell/xscreensaver_list.h"

#include <cstring>
#include <sstream>
#include <vector>

// "GL:" asks for a visual that OpenGL can use; the tabs are those xscreensaver-settings writes.
const char kHackListEntry[] = "  GL: \t\t\t\tvantrel --root\t\t\t\t    \\n";

namespace {

constexpr const char kProgramName[] = "vantrel";

struct Line {
    size_t nStart; // first byte
    size_t nEnd;   // past the last byte before the line feed (or the text's end)
    size_t nNext;  // start of the next line
};

std::vector<Line> SplitLines(const std::string& strText)
{
    std::vector<Line> lines;
    size_t nStart = 0;
    while (nStart < strText.size()) {
        const size_t nFeed = strText.find('\n', nStart);
        if (nFeed == std::string::npos) {
            lines.push_back({nStart, strText.size(), strText.size()});
            break;
        }
        lines.push_back({nStart, nFeed, nFeed + 1});
        nStart = nFeed + 1;
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A continuation's backslash; one that ends the file (an editor trimmed what followed it) joins
// the line with nothing.
bool EndsInBackslash(const std::string& strText, const Line& line)
{
    return line.nEnd > line.nStart && strText[line.nEnd - 1] == '\\';
}

// XScreenSaver's reader joins a line with the next when a backslash comes right before the feed.
bool Continues(const std::string& strText, const Line& line)
{
    return EndsInBackslash(strText, line) && line.nNext > line.nEnd;
}

// A resource: its lines, first to last.
struct Resource {
    size_t nFirst;
    size_t nLast;
};

// The resource's name, or "" for comments and blank lines.
std::string ResourceName(const std::string& strText, const Line& first)
{
    size_t i = first.nStart;
    while (i < first.nEnd && IsBlank(strText[i]))
        ++i;
    if (i == first.nEnd || std::strchr("#!;", strText[i]))
        return "";
    const size_t nColon = strText.find(':', i);
    if (nColon == std::string::npos || nColon >= first.nEnd)
        return "";
    size_t nNameEnd = nColon;
    while (nNameEnd > i && IsBlank(strText[nNameEnd - 1]))
        --nNameEnd;
    return strText.substr(i, nNameEnd - i);
}

// The last `programs:` resource (a later one wins, as in any resource file); false when none.
bool FindProgramList(const std::string& strText, const std::vector<Line>& lines, Resource& found)
{
    bool bFound = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t j = i;
        while (j + 1 < lines.size() && Continues(strText, lines[j]))
            ++j;
        if (ResourceName(strText, lines[i]) == "programs") {
            found = {i, j};
            bFound = true;
        }
        i = j;
    }
    return bFound;
}

// The resource's value as XScreenSaver reads it: continuations joined, escapes decoded.
std::string DecodeValue(const std::string& strText, const std::vector<Line>& lines, const Resource& resource)
{
    std::string strJoined;
    for (size_t i = resource.nFirst; i <= resource.nLast; ++i) {
        size_t nEnd = lines[i].nEnd;
        if (EndsInBackslash(strText, lines[i]))
            --nEnd; // the continuation's backslash, the last line's too when it ends the file
        strJoined.append(strText, lines[i].nStart, nEnd - lines[i].nStart);
    }
    std::string strValue;
    const size_t nColon = strJoined.find(':');
    for (size_t i = nColon + 1; i < strJoined.size(); ++i) {
        if (strJoined[i] == '\\' && i + 1 < strJoined.size()) {
            const char c = strJoined[++i];
            strValue += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            strValue += strJoined[i];
        }
    }
    return strValue;
}

// The program of one list entry: [-] [visual:] ["name"] command ...
std::string EntryProgram(const std::string& strEntry)
{
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < strEntry.size() && (IsBlank(strEntry[i]) || strEntry[i] == '\n'))
            ++i;
    };
    skipBlanks();
    if (i < strEntry.size() && strEntry[i] == '-') {
        ++i;
        skipBlanks();
    }
    size_t nWord = i;
    while (nWord < strEntry.size() && strEntry[nWord] != ':' && strEntry[nWord] != '"' && !IsBlank(strEntry[nWord]))
        ++nWord;
    if (nWord < strEntry.size() && strEntry[nWord] == ':') {
        i = nWord + 1;
        skipBlanks();
    }
    if (i < strEntry.size() && strEntry[i] == '"') {
        const size_t nClose = strEntry.find('"', i + 1);
        i = nClose == std::string::npos ? strEntry.size() : nClose + 1;
        skipBlanks();
    }
    size_t nEnd = i;
    while (nEnd < strEntry.size() && !IsBlank(strEntry[nEnd]))
        ++nEnd;
    const std::string strCommand = strEntry.substr(i, nEnd - i);
    const size_t nSlash = strCommand.rfind('/');
    return nSlash == std::string::npos ? strCommand : strCommand.substr(nSlash + 1);
}

bool ValueListsProgram(const std::string& strValue, const char* pszProgram)
{
    std::istringstream entries(strValue);
    std::string strEntry;
    while (std::getline(entries, strEntry)) {
        if (EntryProgram(strEntry) == pszProgram)
            return true;
    }
    return false;
}

bool IsBlankRange(const std::string& strText, size_t nStart, size_t nEnd)
{
    for (size_t i = nStart; i < nEnd; ++i) {
        if (!IsBlank(strText[i]))
            return false;
    }
    return true;
}

// Whether the line's content, blanks stripped, ends with the escaped line feed "\n".
bool EndsWithEntrySeparator(const std::string& strText, const Line& line, bool bContinued)
{
    size_t nEnd = bContinued ? line.nEnd - 1 : line.nEnd;
    while (nEnd > line.nStart && IsBlank(strText[nEnd - 1]))
        --nEnd;
    return nEnd - line.nStart >= 2 && strText[nEnd - 2] == '\\' && strText[nEnd - 1] == 'n';
}

std::string AppendProgramList(const std::string& strText)
{
    std::string strResult = strText;
    if (!strResult.empty() && strResult.back() != '\n')
        strResult += '\n';
    // A blank line before it, as between XScreenSaver's own groups of resources.
    if (strResult.size() >= 2 && strResult.compare(strResult.size() - 2, 2, "\n\n") != 0)
        strResult += '\n';
    // The resource's name, the continuation at column 77, the entry, a blank line: as written by
    // xscreensaver-settings.
    strResult += "programs:\t\t\t\t\t\t\t\t      \\\n";
    strResult += kHackListEntry;
    strResult += "\\\n\n";
    return strResult;
}

} // namespace

bool ProgramListHasHack(const std::string& strText, const char* pszProgram)
{
    const std::vector<Line> lines = SplitLines(strText);
    Resource resource{};
    return FindProgramList(strText, lines, resource) &&
           ValueListsProgram(DecodeValue(strText, lines, resource), pszProgram);
}

std::string AddHackToProgramList(const std::string& strText)
{
    const std::vector<Line> lines = SplitLines(strText);
    Resource resource{};
    if (!FindProgramList(strText, lines, resource))
        return AppendProgramList(strText);
    const std::string strValue = DecodeValue(strText, lines, resource);
    if (ValueListsProgram(strValue, kProgramName))
        return strText;

    const Line& last = lines[resource.nLast];
    // XScreenSaver's own form: each entry ends with "\n\" and a blank line ends the list. The
    // entry goes in before that blank line, and no other line changes.
    if (resource.nLast > resource.nFirst && IsBlankRange(strText, last.nStart, last.nEnd) &&
        EndsWithEntrySeparator(strText, lines[resource.nLast - 1], true)) {
        return strText.substr(0, last.nStart) + kHackListEntry + "\\\n" + strText.substr(last.nStart);
    }
    // Any other form: the list's last line goes on into the new entry, which ends the list. When
    // that line already ends in its continuation (the list ends the file), the entry follows it.
    const bool bEmptyList = strValue.find_first_not_of(" \t\r\n") == std::string::npos;
    const bool bContinued = EndsInBackslash(strText, last);
    std::string strLast = strText.substr(last.nStart, last.nEnd - last.nStart - (bContinued ? 1 : 0));
    if (!bEmptyList && !EndsWithEntrySeparator(strText, last, bContinued))
        strLast += "\\n";
    return strText.substr(0, last.nStart) + strLast + "\\\n" + kHackListEntry + "\n" +
           strText.substr(last.nNext);
}
