// Keeps a file open as a program not ours may (a virus scan, a backup), so
// that it can be neither deleted nor replaced, until it is ended: the case in
// which the installer cannot end what holds orvandel.scr.
//   file_holder.exe PATH
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::printf("usage: file_holder.exe PATH\n");
        return 2;
    }
    // Read only, shared for reading alone: no one may write, rename or delete it.
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("FAIL: cannot open the file\n");
        return 1;
    }
    std::printf("holding the file\n");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
