#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "Console.h"
#include "SafeSave.h"
#include "WideName.h"

namespace gascalc::batch {
namespace {

// Ctrl-C, Ctrl-Break, the console closed, the user logging off: the
// handler runs on a thread of its own while the batch goes on, so it only
// removes the temporary files and lets Windows end the batch as it would have.
BOOL WINAPI EndSaves(DWORD) {
  RemovePendingTemporaryFiles();
  return FALSE;
}

}  // namespace

void WriteText(std::FILE* stream, std::string_view utf8) {
  std::fflush(stream);
  const HANDLE handle = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  const std::wstring text =
      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdWString();
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
    DWORD written = 0;
    WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  // A file or a pipe gets the console's code page, which the programs of a
  // console read it in (866 on a Russian Windows).
  const UINT codePage = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : GetOEMCP();
  const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void UseBinaryStandardOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
}

QStringList CommandLineArguments(int, char*[]) {
  QStringList arguments;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return arguments;
  for (int i = 0; i < count; ++i) arguments << QString::fromWCharArray(words[i]);
  LocalFree(words);
  return arguments;
}

void EndSavesOnInterrupt() {
  TrackTemporaryFiles();  // the batch saves on its one thread
  SetConsoleCtrlHandler(EndSaves, TRUE);
}

bool SameFile(const QString& first, const QString& second) {
  const auto identity = [](const QString& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Attributes only, and a folder too: nothing is read.
    const HANDLE file = CreateFileW(WideName(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
  };
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  return identity(first, a) && identity(second, b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace gascalc::batch
