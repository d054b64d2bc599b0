/*
 * Backs the batch's console with POSIX calls; tracking of temporary files is turned on before the
 * signal handler that removes them is installed.
 */
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "Console.h"
#include "NativePath.h"
#include "SafeSave.h"

namespace gascalc::batch {
namespace {

void EndBySignal(int signal) {
  RemovePendingTemporaryFiles();
  std::raise(signal);  // the handler was reset: the signal's own ending
}

}  // namespace

void WriteText(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

void UseBinaryStandardOutput() {}

QStringList CommandLineArguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << PathFromNative(argv[i]);
  return arguments;
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

void EndSavesOnInterrupt() {
  TrackTemporaryFiles();  // the batch saves on its one thread
  struct sigaction action {};
  action.sa_handler = EndBySignal;
  // The default action is back before the handler runs, so its raise ends the process rather than
  // calling it again.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool SameFile(const QString& first, const QString& second) {
  struct stat a {};
  struct stat b {};
  // stat follows symbolic links, and inode numbers are unique only within a device; a name that
  // does not exist yet gives false.
  return ::stat(NativePath(first).constData(), &a) == 0 &&
         ::stat(NativePath(second).constData(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace gascalc::batch
