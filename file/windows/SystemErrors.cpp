/*
 * Turns a Windows error code into a short Russian phrase for the program's messages. SystemReason
 * is a single switch with no state: codes that mean the same to a user share one text, and a code
 * with no label falls through to a text that carries its number. kIsDirectoryReason is itself one
 * of the labelled codes, so it passes through the same function as a code Windows reported.
 */
#include "SystemErrors.h"

#include <windows.h>

namespace gascalc {
namespace {

// Windows's code for a storage quota exceeded, which mingw-w64's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

}  // namespace

// The reasons are Windows's own error codes (GetLastError), said in the same
// words as on other systems; FormatMessageW would say them in the language
// Windows is installed in, which need not be Russian.
const int kIsDirectoryReason = ERROR_DIRECTORY;

std::string SystemReason(int errorNumber) {
  // DWORD is unsigned, so a negative number wraps, matches no label and reaches the default: -1
  // compares as 4294967295 but is printed as -1.
  switch (static_cast<DWORD>(errorNumber)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return "файл или папка не найдены";
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return "нет доступа (недостаточно прав)";
    case ERROR_WRITE_PROTECT:
      return "файловая система доступна только для чтения";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "на диске нет места";
    case kDiskQuotaExceeded:
      return "превышена дисковая квота";
    // The value of kIsDirectoryReason: another text here changes what that constant says too.
    case ERROR_DIRECTORY:
      return "это папка, а не файл";
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return "слишком длинное имя файла";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "открыто слишком много файлов";
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
      return "ошибка ввода-вывода (неисправен диск или носитель)";
    case ERROR_FILE_TOO_LARGE:
      return "файл слишком велик";
    case ERROR_CANT_RESOLVE_FILENAME:
      return "слишком много символических ссылок в пути";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return "файл занят другой программой";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "недостаточно памяти";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "файл уже существует";
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_UNRECOGNIZED_MEDIA:
      return "устройство недоступно";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
      return "недопустимое имя или операция";
    // ReplaceFileW's own failures: here the old file could not be removed, below the new one could
    // not take its name.
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      return "старый файл не удалось заменить новым";
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      return "новый файл не удалось поставить на место старого";
    case ERROR_NOT_SAME_DEVICE:
      return "файл нельзя переместить на другой диск";
    default:
      // The number is kept so that an unlisted code can still be looked up; 0, which is no error,
      // also ends here.
      return "неизвестная ошибка системы (код " + std::to_string(errorNumber) + ")";
  }
}

}  // namespace gascalc
