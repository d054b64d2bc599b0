// The safe save on a POSIX system: modes, owners and the user's rights.
#include "SafeSave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "NativePath.h"
#include "SafeSaveFixture.h"
#include "SystemErrors.h"

namespace gascalc {
namespace {

// Root may write any file and give any file away, so a save is tried as an
// ordinary user: as nobody when the tests run as root, else as the user.
class SafeSavePosixTest : public SafeSaveTest {
 protected:
  static constexpr uid_t kNobody = 65534;

  void SetUp() override {
    SafeSaveTest::SetUp();
    if (AsRoot()) {
      ASSERT_EQ(::chown(Native(dir_.path()).constData(), kNobody, kNobody), 0);
    }
  }

  static bool AsRoot() { return ::geteuid() == 0; }
  static uid_t User() { return AsRoot() ? kNobody : ::geteuid(); }
  static QByteArray Native(const QString& path) { return NativePath(path); }

  static mode_t Umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
  }

  // A file of the user's, or of root's when `root`, with `mode`.
  void MakeFile(const QString& name, const QByteArray& bytes, mode_t mode, bool root = false) {
    QFile file(PathOf(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    if (AsRoot() && !root) {
      ASSERT_EQ(::chown(Native(PathOf(name)).constData(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(Native(PathOf(name)).constData(), mode), 0);
  }

  // Runs `save` in a child process as the user: nothing when it saved, else
  // what it said.
  static std::optional<std::string> AsUser(const std::function<void()>& save) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(channel[0]);
      if (AsRoot() &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        ::_exit(3);
      }
      int status = 0;
      std::string said;
      try {
        save();
      } catch (const FileError& error) {
        said = error.what();
        status = 1;
      } catch (...) {
        status = 2;
      }
      if (!said.empty() && ::write(channel[1], said.data(), said.size()) < 0) status = 4;
      ::_exit(status);
    }
    ::close(channel[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
      return "the child ended with " + std::to_string(status);
    }
    if (WEXITSTATUS(status) == 0) return std::nullopt;
    return said;
  }
};

// A file the user may not write is refused, whatever the folder allows; one
// the user may write is saved and keeps its mode and its owner, root's too,
// though only root may give a file away: then it is written in place.
TEST_F(SafeSavePosixTest, ReadOnlyFilesAreRefusedAndReplacedFilesKeepModeAndOwner) {
  struct Case {
    const char* what;
    mode_t mode;
    bool lockedFolder;  // the user may make no new file in it
    bool rootsFile;
    bool saved;
  };
  const Case cases[] = {
      {"read-only", 0444, false, false, false},
      {"read-only in a locked folder", 0444, true, false, false},
      {"the owner's only", 0600, false, false, true},
      {"the group's too", 0640, false, false, true},
      {"everyone's", 0666, false, false, true},
      {"in a locked folder", 0640, true, false, true},
      {"root's, everyone may write", 0666, false, true, true},
      {"root's, read-only", 0644, false, true, false},
  };
  const std::string newText = "новый текст";
  for (const Case& c : cases) {
    if (c.rootsFile && !AsRoot()) continue;  // only root makes a file of root's
    for (const auto& [form, save] : kSaves) {
      SCOPED_TRACE(std::string(c.what) + ", " + form);
      const QString path = PathOf("файл.dtxt");
      MakeFile("файл.dtxt", "старый текст", c.mode, c.rootsFile);
      if (c.lockedFolder) {
        ASSERT_EQ(::chmod(Native(dir_.path()).constData(), 0555), 0);
      }
      const auto said = AsUser([&] { save(path, newText); });
      ASSERT_EQ(::chmod(Native(dir_.path()).constData(), 0700), 0);

      struct stat status {};
      ASSERT_EQ(::stat(Native(path).constData(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, c.mode);
      EXPECT_EQ(status.st_uid, c.rootsFile ? 0 : User());
      EXPECT_EQ(Entries(), QStringList{"файл.dtxt"});
      if (c.saved) {
        EXPECT_EQ(said, std::nullopt);
        EXPECT_EQ(ReadFile(path).toStdString(), newText);
      } else {
        EXPECT_EQ(said, "Не удалось сохранить файл «файл.dtxt»: " + SystemReason(EACCES) + ".");
        EXPECT_EQ(ReadFile(path), "старый текст");
      }
      ASSERT_TRUE(QFile::remove(path));
    }
  }
}

// A committed save keeps the mode of the file it replaces; a new file takes
// the one the umask leaves.
TEST_F(SafeSavePosixTest, ACommittedSaveKeepsTheModeOfTheFileItReplaces) {
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over a file" : "a new file");
    const QString path = PathOf("второй.dxf");
    if (existing) MakeFile("второй.dxf", "старый второй", 0604);
    PrepareSave(path, [](QIODevice& out) { out.write("новый второй"); }).Commit();
    struct stat status {};
    ASSERT_EQ(::stat(Native(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, existing ? 0604u : 0644u & ~Umask());
    EXPECT_EQ(ReadFile(path), "новый второй");
    ASSERT_TRUE(QFile::remove(path));
  }
}

}  // namespace
}  // namespace gascalc
