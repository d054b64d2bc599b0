/*
 * Runs Windows error codes through SystemReason and looks for a fragment of each reason, so the
 * words around a fragment can change freely.
 */
#include "SystemErrors.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace gascalc {
namespace {

// Windows's error codes said in Russian, whatever language Windows speaks.
TEST(SystemErrors, EveryReasonInRussian) {
  const std::pair<DWORD, const char*> cases[] = {
      {ERROR_FILE_NOT_FOUND, "не найдены"},
      {ERROR_PATH_NOT_FOUND, "не найдены"},
      {ERROR_ACCESS_DENIED, "нет доступа"},
      {ERROR_WRITE_PROTECT, "только для чтения"},
      {ERROR_DISK_FULL, "нет места"},
      {ERROR_HANDLE_DISK_FULL, "нет места"},
      {1295, "квота"},  // ERROR_DISK_QUOTA_EXCEEDED
      {ERROR_DIRECTORY, "папка"},
      {ERROR_FILENAME_EXCED_RANGE, "длинное имя"},
      {ERROR_TOO_MANY_OPEN_FILES, "слишком много файлов"},
      {ERROR_CRC, "ввода-вывода"},
      {ERROR_SHARING_VIOLATION, "занят другой программой"},
      {ERROR_UNABLE_TO_REMOVE_REPLACED, "не удалось заменить"},
      {ERROR_UNABLE_TO_MOVE_REPLACEMENT, "не удалось поставить на место"},
      {12345, "неизвестная ошибка системы (код 12345)"},
  };
  for (const auto& [code, part] : cases) {
    // The cast from unsigned DWORD keeps the value, as the codes here are small: 12345 must
    // reappear in its text.
    const std::string reason = SystemReason(static_cast<int>(code));
    EXPECT_NE(reason.find(part), std::string::npos) << code << ": " << reason;
    // UTF-8 bytes of Cyrillic are 0x80 or above, so they are negative as signed char and beyond
    // 'z' as unsigned; either way they pass.
    for (char c : reason) EXPECT_FALSE(c >= 'A' && c <= 'z') << code << ": " << reason;
  }
}

}  // namespace
}  // namespace gascalc
