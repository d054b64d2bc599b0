/*
 * Checks that SystemReason gives the expected Russian wording for each listed errno value, and
 * that 12345 comes back with its number in the text.
 */
#include "SystemErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace gascalc {
namespace {

TEST(SystemErrors, EveryReasonInRussian) {
  const std::pair<int, const char*> cases[] = {
      {ENOENT, "не найдены"},
      {EACCES, "нет доступа"},
      {EPERM, "нет доступа"},
      {EROFS, "только для чтения"},
      {ENOSPC, "нет места"},
      {EDQUOT, "квота"},
      {EISDIR, "папка"},
      {ENAMETOOLONG, "длинное имя"},
      {EMFILE, "слишком много файлов"},
      {ENFILE, "слишком много файлов"},
      {EIO, "ввода-вывода"},
      {12345, "неизвестная ошибка системы (код 12345)"},
  };
  for (const auto& [number, part] : cases) {
    const std::string reason = SystemReason(number);
    EXPECT_NE(reason.find(part), std::string::npos) << number << ": " << reason;
    // The range 'A' to 'z' also takes in the brackets, backslash, caret, underscore and backtick
    // between the two cases, so those fail too.
    for (char c : reason) EXPECT_FALSE(c >= 'A' && c <= 'z') << number << ": " << reason;
  }
}

}  // namespace
}  // namespace gascalc
