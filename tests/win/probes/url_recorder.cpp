// Stands in for the browser in the About box's tests: the https handler's command runs it as
//   url_recorder <file> <address>
// and it appends the address and a line feed to the file.
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::FILE* pFile = std::fopen(argv[1], "ab");
    if (!pFile)
        return 1;
    std::fprintf(pFile, "%s\n", argv[2]);
    return std::fclose(pFile) == 0 ? 0 : 1;
}
