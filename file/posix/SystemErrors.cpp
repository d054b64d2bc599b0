/*
 * Turns an errno value into a short Russian phrase that tells the user why a file operation
 * failed. The phrase starts in lower case and has no full stop, so that it fits into a longer
 * sentence, after the file's name and a colon.
 */
#include "SystemErrors.h"

#include <cerrno>

namespace gascalc {

// Passed to SystemReason, it yields the EISDIR phrase, with no need for the caller to include
// cerrno.
const int kIsDirectoryReason = EISDIR;

std::string SystemReason(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return "файл или папка не найдены";
    case EACCES:
    case EPERM:
      return "нет доступа (недостаточно прав)";
    case EROFS:
      return "файловая система доступна только для чтения";
    case ENOSPC:
      return "на диске нет места";
    case EDQUOT:
      return "превышена дисковая квота";
    case EISDIR:
      return "это папка, а не файл";
    case ENOTDIR:
      return "часть пути не является папкой";
    case ENAMETOOLONG:
      return "слишком длинное имя файла";
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    case EIO:
      return "ошибка ввода-вывода (неисправен диск или носитель)";
    case EFBIG:
      return "файл слишком велик";
    case ELOOP:
      return "слишком много символических ссылок в пути";
    case EBUSY:
    case ETXTBSY:
      return "файл занят другой программой";
    case ENOMEM:
      return "недостаточно памяти";
    case EEXIST:
      return "файл уже существует";
    case ENXIO:
    case ENODEV:
      return "устройство недоступно";
    case EINVAL:
      return "недопустимое имя или операция";
    case ESPIPE:
      return "этот файл нельзя записать (это не обычный файл)";
    case EXDEV:
      return "файл нельзя переместить на другой диск";
    // A code with no phrase of its own keeps its number in the text: 9999 ends in "(код 9999)".
    default:
      return "неизвестная ошибка системы (код " + std::to_string(errorNumber) + ")";
  }
}

}  // namespace gascalc
