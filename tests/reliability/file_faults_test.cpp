// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program writes, under every fault a disk can show: the
// user reads the documented error text, the file as it was stays byte for
// byte, and once the fault is gone the same action, tried again, goes
// through. Then what another user may put in the command log's place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/posix/seal.h"
#include "real_faults.h"
#include "shell_rig.h"
#include "test_support.h"

namespace korvel::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// How a fault is made.
enum class Means {
  kInjected,   // the file layer fails at one step; always possible
  kReal,       // a real disk state that root meets too; always possible
  kMounted,    // a tmpfs of the test's own; needs the right to mount
  kOtherUser,  // permissions, for a helper run as nobody when we are root
};

// Not every means can make every fault: Break acts on the pairs listed in Cases(). A pair it does
// not handle, such as kMounted with kReadOnlyFile, would break nothing, and the first attempt
// would go through where the test expects a failure.
enum class Fault {
  kReadOnlyFolder,
  kReadOnlyFile,
  kDiskFull,
  kFolderInItsPlace,
  kMissingFolder,
  kFileInPlaceOfFolder,
  kReadableByOthers,
};

// One row of the table: the named file is put in the faulty folder, while the other files lie in a
// good one.
struct FaultCase {
  Means means;
  Fault fault;
  Written file;
  // What the error box says; %s stands for the file's full path.
  std::string message;
};

// Builds the test's name, so each row must give a different one, in letters, digits and
// underscores. kReal, kMissingFolder and kCommandLog give "real_missing_folder_command_log". The
// at() calls throw for a value without an entry, so a new enumerator needs its line in the map
// here.
std::string CaseName(const FaultCase& c) {
  static const std::map<Means, std::string> kMeans = {
      {Means::kInjected, "injected"},
      {Means::kReal, "real"},
      {Means::kMounted, "mounted"},
      {Means::kOtherUser, "other_user"}};
  static const std::map<Fault, std::string> kFaults = {
      {Fault::kReadOnlyFolder, "read_only_folder"},
      {Fault::kReadOnlyFile, "read_only_file"},
      {Fault::kDiskFull, "disk_full"},
      {Fault::kFolderInItsPlace, "folder_in_its_place"},
      {Fault::kMissingFolder, "missing_folder"},
      {Fault::kFileInPlaceOfFolder, "file_in_place_of_folder"},
      {Fault::kReadableByOthers, "readable_by_others"}};
  static const std::map<Written, std::string> kFiles = {
      {Written::kSettings, "settings"},
      {Written::kUrlHistory, "url_history"},
      {Written::kFolderHistory, "folder_history"},
      {Written::kCommandLog, "command_log"},
      {Written::kSealKey, "seal_key"}};
  return kMeans.at(c.means) + "_" + kFaults.at(c.fault) + "_" +
         kFiles.at(c.file);
}

// GoogleTest finds this by the type's namespace and prints the case's name in a failure instead of
// its raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << CaseName(c); }

// The content each file has before the fault.
std::string OldContent(Written file) {
  switch (file) {
    case Written::kSettings:
      return "; old settings\r\n";
    case Written::kUrlHistory:
      return "http://old/\r\n";
    case Written::kFolderHistory:
      return "/srv/old\r\n";
    case Written::kCommandLog:
      return "wget.exe old\r\n";
    case Written::kSealKey:
      // The key has no old text to lay down: SetUp leaves it out of its loop, and
      // PrepareFaultyPlace either makes a real key by sealing or starts without one.
      break;
  }
  return "";
}

// Every file and folder under a path with its content, or nothing there.
std::map<std::string, std::string> Tree(const fs::path& at) {
  // Keyed by the path relative to the top, with "." for the top itself: a folder holding a file a
  // with the text x gives {".": "<folder>", "a": "x"}. Nothing at the path gives an empty map.
  // Comparing two such maps thus shows a changed file, and also a leftover temporary file or a
  // folder that was made meanwhile.
  std::map<std::string, std::string> tree;
  if (fs::is_regular_file(at)) {
    tree["."] = ReadFile(at);
  } else if (fs::is_directory(at)) {
    tree["."] = "<folder>";
    for (const auto& entry : fs::recursive_directory_iterator(at)) {
      const std::string name = fs::relative(entry.path(), at).string();
      tree[name] = entry.is_directory() ? "<folder>" : ReadFile(entry.path());
    }
  }
  return tree;
}

// The step of the file layer that a fault makes fail, while it is on.
struct Injection {
  // Off at first, so the hook lets the shell do its work in SetUp until Break turns it on.
  bool on = false;
  platform::FileStep step = platform::FileStep::kOpen;
  int code = 0;
  fs::path folder;
};

// SetUp lays the files out, builds the shell and then breaks the place. The test body attempts the
// write, calls RemoveFault, and attempts it again with the same shell or helper.
class FileFaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once and the test body does not run, so nothing later meets
    // the null mount_ and rig_.
    if (means() == Means::kMounted) {
      if (const auto reason = MountingUnavailable()) GTEST_SKIP() << *reason;
    }
    if (means() == Means::kOtherUser) {
      if (const auto reason = OtherUser::Unavailable()) GTEST_SKIP() << *reason;
    }
    // The helper run as another user must reach its files.
    fs::permissions(temp_.path(), fs::perms(0755));
    // First every file gets its place in the good folder, then the one under test is moved to the
    // bad folder. In this order only that file meets the fault.
    places_ = FilePlaces::In(good_);
    places_[file()] = bad_ / NameOf(file());
    fs::create_directory(good_);
    for (Written each : {Written::kSettings, Written::kUrlHistory,
                         Written::kFolderHistory, Written::kCommandLog}) {
      if (each != file()) WriteFile(places_[each], OldContent(each));
    }
    // The old file must be there before Break, which may take away the very right to write it.
    PrepareFaultyPlace();
    if (means() == Means::kOtherUser) {
      // The files change hands before Break sets its modes, so that 0555 or 0444 takes the right
      // to write from the owner itself.
      GiveToOtherUser();
    } else {
      // The program runs before the fault appears, as in real life.
      rig_ = std::make_unique<ShellRig>(places_, file(), InjectedFaults());
    }
    Break();
  }

  Means means() const { return GetParam().means; }
  Fault fault() const { return GetParam().fault; }
  Written file() const { return GetParam().file; }
  const fs::path& target() { return places_[file()]; }

  // The files that a failed attempt must leave exactly as they were: the
  // faulty place, and for the key the settings file that waits for it.
  std::map<std::string, std::string> Guarded() {
    // The key and the settings lie in different folders. A save that fails on the key must not
    // have touched the settings in the good folder either, so they are added to the comparison.
    auto tree = Tree(bad_);
    if (file() == Written::kSealKey) {
      tree["settings"] = ReadFile(places_.settings);
    }
    return tree;
  }

  // The place as it is before the fault: the folder, and the old file where
  // the fault keeps one.
  void PrepareFaultyPlace() {
    // Mounted before any file is laid down, since a mount made later would cover the old file
    // instead of holding it.
    if (means() == Means::kMounted) {
      mount_ = std::make_unique<ScratchFileSystem>(bad_, 64 * 1024);
    }
    switch (fault()) {
      case Fault::kMissingFolder:
        // The folder is not made at all, so its tree is empty, and a failed attempt that created
        // it would show as a change.
        break;
      case Fault::kFileInPlaceOfFolder:
        // The bad folder's own path becomes a regular file, so any path beneath it fails as "not a
        // directory".
        WriteFile(bad_, "a file where the folder should be\n");
        break;
      case Fault::kFolderInItsPlace:
        fs::create_directories(bad_);
        break;
      case Fault::kReadableByOthers: {
        // Sealing something makes a genuine key, so its mode is the one thing wrong with it once
        // Break has widened that. RemoveFault can then mend it by the mode alone.
        std::string sealed;
        ASSERT_FALSE(
            platform::SodiumSealer(target()).Seal("made the key", &sealed));
        break;
      }
      case Fault::kReadOnlyFolder:
      case Fault::kReadOnlyFile:
      case Fault::kDiskFull:
        fs::create_directories(bad_);
        // No key is laid down here: the attempt has to create it, and that is the step the fault
        // stops.
        if (file() != Written::kSealKey) {
          WriteFile(target(), OldContent(file()));
        }
        break;
    }
  }

  // The hook holds a shared pointer to the same Injection as the test. Break and RemoveFault can
  // therefore switch the fault while the shell built earlier stays in use. A nonzero result is the
  // error code for the step; 0 lets it proceed, as it does throughout for the real and mounted
  // faults.
  platform::Files InjectedFaults() const {
    return platform::Files([injection = injection_](platform::FileStep step,
                                                    const fs::path& path) {
      // Only a path directly inside the folder matches: bad/x does, bad/sub/x and the files in the
      // good folder do not.
      return injection->on && step == injection->step &&
                     path.parent_path() == injection->folder
                 ? injection->code
                 : 0;
    });
  }

  void Break() {
    if (fault() == Fault::kFolderInItsPlace) fs::create_directory(target());
    if (fault() == Fault::kReadableByOthers) {
      // 0640 adds reading by the group to a key that should be 0600, which is enough for it to be
      // refused.
      fs::permissions(target(), fs::perms(0640));
    }
    switch (means()) {
      // A full disk shows at the write step with ENOSPC, after the file was opened; the other
      // injected fault shows at opening, with EACCES.
      case Means::kInjected:
        *injection_ =
            Injection{true,
                      fault() == Fault::kDiskFull ? platform::FileStep::kWrite
                                                  : platform::FileStep::kOpen,
                      fault() == Fault::kDiskFull ? ENOSPC : EACCES, bad_};
        break;
      case Means::kMounted:
        if (fault() == Fault::kDiskFull) mount_->Fill();
        if (fault() == Fault::kReadOnlyFolder) mount_->SetReadOnly(true);
        break;
      case Means::kOtherUser:
        if (fault() == Fault::kReadOnlyFolder) {
          // Without the write bit, no name in the folder can be created, renamed or removed, while
          // reading still works.
          fs::permissions(bad_, fs::perms(0555));
        }
        if (fault() == Fault::kReadOnlyFile) {
          // The folder stays writable here, so replacing the file by a rename would be allowed by
          // the system. The case still expects a refusal: a read-only file is to be respected.
          fs::permissions(target(), fs::perms(0444));
        }
        break;
      // The real faults are already in place, made by PrepareFaultyPlace or by the lines above the
      // switch.
      case Means::kReal:
        break;
    }
  }

  void RemoveFault() {
    switch (means()) {
      case Means::kInjected:
        injection_->on = false;
        break;
      case Means::kMounted:
        if (fault() == Fault::kDiskFull) mount_->Unfill();
        if (fault() == Fault::kReadOnlyFolder) mount_->SetReadOnly(false);
        break;
      case Means::kOtherUser:
        fs::permissions(bad_, fs::perms(0755));
        // The key may not exist yet after a failed attempt in a read-only folder, and setting the
        // mode of an absent file would throw.
        if (fs::exists(target())) fs::permissions(target(), fs::perms(0644));
        break;
      case Means::kReal:
        // The file must go first, or create_directories below could not make a folder under that
        // name.
        if (fault() == Fault::kFileInPlaceOfFolder) fs::remove(bad_);
        if (fault() == Fault::kFolderInItsPlace) fs::remove(target());
        if (fault() == Fault::kReadableByOthers) {
          fs::permissions(target(), fs::perms(0600));
        }
        // For a missing folder this is the whole mending; where the folder still stands it does
        // nothing.
        fs::create_directories(bad_);
        break;
    }
  }

  void GiveToOtherUser() {
    for (const fs::path& top : {good_, bad_}) {
      // The recursive iterator yields what is inside the folder but not the folder itself, which
      // therefore needs its own call.
      OtherUser::Own(top);
      for (const auto& entry : fs::recursive_directory_iterator(top)) {
        OtherUser::Own(entry.path());
      }
    }
    // The copy lies in the temporary folder, opened to others in SetUp, so the other user need not
    // be able to reach the build folder.
    fs::copy_file(
        fs::path(KORVEL_BINARY_DIR) / "tests/reliability/reliability_helper",
        helper_);
  }

  // Both ways of running the program are brought to this one form, so the test body need not know
  // which was used.
  struct Outcome {
    bool went_through = false;
    std::vector<std::string> messages;
  };

  // What writes the file, in the test process with the same shell each
  // time, or in a helper program run as the other user.
  Outcome Attempt() {
    if (means() == Means::kOtherUser) {
      const ProcessResult run = RunProcess(
          OtherUser::Command(
              {helper_.string(), "attempt", NameOf(file()),
               places_.settings.string(), places_.url_history.string(),
               places_.folder_history.string(), places_.command_log.string(),
               places_.seal_key.string()}),
          temp_.path());
      // Exit code 0 means the write went through and 3 that it was refused; anything else is a
      // failure of the helper itself. EXPECT is used because ASSERT cannot return from a function
      // with a result.
      EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 3) << run.output;
      Outcome outcome{run.exit_code == 0, {}};
      std::istringstream lines(run.output);
      // Each line of output counts as one message, to be compared like the error boxes of the
      // in-process shell.
      for (std::string line; std::getline(lines, line);) {
        outcome.messages.push_back(line);
      }
      return outcome;
    }
    Outcome outcome{rig_->Attempt(), {}};
    for (const auto& shown : rig_->TakeMessages()) {
      EXPECT_EQ(shown.icon, platform::MessageIcon::kError);
      outcome.messages.push_back(shown.text);
    }
    return outcome;
  }

  std::string ExpectedMessage() {
    std::string message = GetParam().message;
    // A loop, since a message may name the file more than once: the one for a key readable by
    // others has it at the start and again in the chmod advice. Messages without %s, such as "Disk
    // full.", stay as they are.
    for (std::size_t at; (at = message.find("%s")) != std::string::npos;) {
      message.replace(at, 2, target().string());
    }
    return message;
  }

  void ExpectWritten() {
    const auto content = [&] { return ReadFile(target()); };
    switch (file()) {
      case Written::kSettings:
        EXPECT_THAT(content(),
                    StartsWith("; Configuration File for Korvel v.1.0b\r\n"));
        break;
      case Written::kUrlHistory:
        EXPECT_THAT(content(), StartsWith("http://new/\r\n"));
        break;
      case Written::kFolderHistory:
        EXPECT_THAT(content(), StartsWith("/srv/new\r\n"));
        break;
      case Written::kCommandLog:
        // The old log also starts with "wget.exe ", so this check alone would pass on an unwritten
        // file; the new address in the next one proves the write.
        EXPECT_THAT(content(), StartsWith("wget.exe "));
        EXPECT_THAT(content(), HasSubstr("http://new/"));
        break;
      case Written::kSealKey: {
        struct stat info {};
        ASSERT_EQ(::stat(target().c_str(), &info), 0);
        EXPECT_EQ(info.st_size, 32);
        // The mask drops the file type bits: a regular file with mode 0600 has st_mode 0100600.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // The key is of use only if the save went on: the settings must now hold the password in
        // sealed form.
        EXPECT_THAT(ReadFile(places_.settings),
                    HasSubstr("\r\nhttp_passw=sealed:v2:"));
        break;
      }
    }
  }

  // Members are destroyed in reverse order, so the shell and the mount are gone before the
  // temporary folder that holds their files.
  TempDir temp_;
  const fs::path good_ = temp_ / "good";
  const fs::path bad_ = temp_ / "bad";
  const fs::path helper_ = temp_ / "reliability_helper";
  FilePlaces places_;
  std::shared_ptr<Injection> injection_ = std::make_shared<Injection>();
  std::unique_ptr<ScratchFileSystem> mount_;
  std::unique_ptr<ShellRig> rig_;
};

TEST_P(FileFaultTest, TellsKeepsTheOldFileAndGoesThroughOnceMended) {
  // Taken after SetUp, so the fault itself, such as a folder in the file's place, is part of the
  // state to be kept.
  const auto before = Guarded();
  const Outcome failed = Attempt();
  EXPECT_FALSE(failed.went_through);
  // Exactly one message: a second box, or none, fails as surely as a wrong text.
  EXPECT_THAT(failed.messages, ::testing::ElementsAre(ExpectedMessage()));
  EXPECT_EQ(Guarded(), before) << "the faulty place changed";

  RemoveFault();
  const Outcome mended = Attempt();
  EXPECT_TRUE(mended.went_through);
  EXPECT_THAT(mended.messages, ::testing::IsEmpty());
  ExpectWritten();
}

const std::string kCreate = "Cannot create file %s ";
const std::string kKey =
    "Установки не сохранены: не удалось зашифровать пароли. "
    "Файл ключа паролей %s ";

// Each add call makes one case per file in its list, so the first one below gives three: settings,
// URL history and folder history.
std::vector<FaultCase> Cases() {
  std::vector<FaultCase> cases;
  const auto add = [&](Means means, Fault fault,
                       std::initializer_list<Written> files,
                       const std::string& message) {
    for (Written file : files) cases.push_back({means, fault, file, message});
  };
  const auto whole = {Written::kSettings, Written::kUrlHistory,
                      Written::kFolderHistory};
  // The braces make a list of one, the form add takes.
  const auto log = {Written::kCommandLog};
  const auto key = {Written::kSealKey};
  using enum Means;
  using enum Fault;
  add(kInjected, kReadOnlyFolder, whole, kCreate + "(Permission denied).");
  add(kInjected, kReadOnlyFolder, log, "File access denied.");
  add(kInjected, kDiskFull, whole, kCreate + "(No space left on device).");
  add(kInjected, kDiskFull, log, "Disk full.");

  add(kReal, kFolderInItsPlace, whole, kCreate + "(Is a directory).");
  // The command log reports a code without a text of its own by number: 21 is EISDIR and, further
  // down, 20 is ENOTDIR on Linux.
  add(kReal, kFolderInItsPlace, log, "I/O error 21.");
  add(kReal, kFolderInItsPlace, key, kKey + "не является файлом.");
  // The settings writer makes a missing folder; the histories of a portable
  // installation are not written into a folder that has gone.
  add(kReal, kMissingFolder, {Written::kUrlHistory, Written::kFolderHistory},
      kCreate + "(No such file or directory).");
  add(kReal, kMissingFolder, log, "File not found.");
  add(kReal, kFileInPlaceOfFolder, whole, kCreate + "(Not a directory).");
  add(kReal, kFileInPlaceOfFolder, log, "I/O error 20.");
  add(kReal, kFileInPlaceOfFolder, key, kKey + "не читается: I/O error 20.");
  // Checked at every use, not only when the key is made.
  add(kReal, kReadableByOthers, key,
      kKey +
          "доступен другим пользователям, поэтому Korvel им не "
          "пользуется. Оставьте доступ к нему только себе (chmod 600 %s).");

  add(kMounted, kReadOnlyFolder, whole, kCreate + "(Read-only file system).");
  // A read-only file system and a denied permission are different errors, but the command log
  // words them alike.
  add(kMounted, kReadOnlyFolder, log, "File access denied.");
  add(kMounted, kReadOnlyFolder, key, kKey + "не создан: File access denied.");
  add(kMounted, kDiskFull, whole, kCreate + "(No space left on device).");
  add(kMounted, kDiskFull, key, kKey + "не создан: Disk full.");

  add(kOtherUser, kReadOnlyFolder, whole, kCreate + "(Permission denied).");
  add(kOtherUser, kReadOnlyFolder, log, "File access denied.");
  add(kOtherUser, kReadOnlyFolder, key,
      kKey + "не создан: File access denied.");
  // There is no row for the key: this fault lays no key down, and Break would throw on setting the
  // mode of an absent file.
  add(kOtherUser, kReadOnlyFile, whole, kCreate + "(Permission denied).");
  add(kOtherUser, kReadOnlyFile, log, "File access denied.");
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, FileFaultTest, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return CaseName(row.param); });

// What another user who may write in the current folder puts under the
// command log's name, for the victim's next Start to write through.
struct PlantCase {
  // Becomes part of the test's name, so it takes only letters, digits and underscores.
  std::string name;
  // Plants it at the path; `victim_file` is a file of the victim's own.
  std::function<void(const fs::path& at, const fs::path& victim_file)> plant;
  // The text in the parentheses of the expected refusal.
  std::string reason;
};

void PrintTo(const PlantCase& c, std::ostream* out) { *out << c.name; }

// What stands at a path, without following or opening it.
std::string WhatIsAt(const fs::path& path) {
  // symlink_status describes the link itself, where status would describe what it points to.
  const fs::file_status status = fs::symlink_status(path);
  switch (status.type()) {
    case fs::file_type::symlink:
      return "link to " + fs::read_symlink(path).string();
    case fs::file_type::fifo:
      return "fifo";
    case fs::file_type::character:
      return "device";
    // Content is read only once the path is known to be a regular file; opening a fifo with no
    // writer would hang the test. The owner is included so that a file replaced by one of the
    // victim's with the same content still shows as changed.
    case fs::file_type::regular: {
      struct stat info {};
      ::lstat(path.c_str(), &info);
      return "file of " + std::to_string(info.st_uid) + ": " + ReadFile(path);
    }
    default:
      return "other";
  }
}

// The test, as root, plays the other user and plants the file; the helper, run as another user,
// plays the victim whose program must refuse it.
class CommandLogPlantTest : public ::testing::TestWithParam<PlantCase> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's files need root";
    if (const auto reason = OtherUser::Unavailable()) GTEST_SKIP() << *reason;
    fs::permissions(temp_.path(), fs::perms(0755));
    // The current folder, which the victim may write and the other user
    // (the test, as root) too.
    fs::create_directory(shared_);
    // Set explicitly, since the umask may narrow what create_directory gives. There is no sticky
    // bit, so Linux's own restrictions on links and fifos in sticky folders do not apply, and the
    // refusal has to come from the program.
    fs::permissions(shared_, fs::perms(0777));
    fs::create_directory(home_);
    WriteFile(victim_file_, "# the victim's own\n");
    // Only the log lies in the shared folder, and it is not written here: its name must be free
    // for the plant.
    places_.command_log = shared_ / "option.log";
    for (Written each :
         {Written::kSettings, Written::kUrlHistory, Written::kFolderHistory}) {
      WriteFile(places_[each], OldContent(each));
    }
    // Done after the files are written, so the victim owns them, .bashrc included. A write through
    // the planted link would then succeed if the program followed it.
    for (const auto& entry : fs::recursive_directory_iterator(home_)) {
      OtherUser::Own(entry.path());
    }
    OtherUser::Own(home_);
    fs::copy_file(
        fs::path(KORVEL_BINARY_DIR) / "tests/reliability/reliability_helper",
        helper_);
  }

  ProcessResult StartAsTheVictim() {
    return RunProcess(
        OtherUser::Command(
            {helper_.string(), "attempt", "option.log",
             places_.settings.string(), places_.url_history.string(),
             places_.folder_history.string(), places_.command_log.string(),
             places_.seal_key.string()}),
        shared_);
  }

  TempDir temp_;
  const fs::path shared_ = temp_ / "shared";
  const fs::path home_ = temp_ / "home";
  const fs::path victim_file_ = home_ / ".bashrc";
  const fs::path helper_ = temp_ / "reliability_helper";
  FilePlaces places_ = FilePlaces::In(home_);
};

TEST_P(CommandLogPlantTest, IsRefusedAndNothingIsWrittenThrough) {
  GetParam().plant(places_.command_log, victim_file_);
  // Taken before the start and compared after it, to show that the plant was not replaced, removed
  // or written to.
  const std::string planted = WhatIsAt(places_.command_log);
  const ProcessResult refused = StartAsTheVictim();
  EXPECT_EQ(refused.exit_code, 3) << refused.output;
  EXPECT_EQ(refused.output, "Cannot create file " +
                                places_.command_log.string() + " (" +
                                GetParam().reason + ").\n");
  EXPECT_EQ(WhatIsAt(places_.command_log), planted);
  EXPECT_EQ(ReadFile(victim_file_), "# the victim's own\n");

  // Gone again, the name is the victim's to write.
  fs::remove(places_.command_log);
  const ProcessResult written = StartAsTheVictim();
  EXPECT_EQ(written.exit_code, 0) << written.output;
  EXPECT_THAT(ReadFile(places_.command_log), StartsWith("wget.exe "));
  EXPECT_EQ(ReadFile(victim_file_), "# the victim's own\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLogPlantTest,
    ::testing::Values(PlantCase{"link_to_the_victims_file",
                                [](const fs::path& at,
                                   const fs::path& victim_file) {
                                  // The target comes first and the link second.
                                  fs::create_symlink(victim_file, at);
                                },
                                "Not a regular file"},
                      PlantCase{"link_to_a_device",
                                [](const fs::path& at, const fs::path&) {
                                  // Writing through this link would succeed and lose the commands
                                  // silently, so the link has to be refused before any write.
                                  fs::create_symlink("/dev/null", at);
                                },
                                "Not a regular file"},
                      PlantCase{"fifo",
                                [](const fs::path& at, const fs::path&) {
                                  MakeFifo(at);
                                  // Open to everyone, so that the refusal is for the kind of file
                                  // and not for lack of rights. Opening a fifo to write normally
                                  // waits for a reader, and here there is none.
                                  fs::permissions(at, fs::perms(0666));
                                },
                                "Not a regular file"},
                      PlantCase{"device",
                                [](const fs::path& at, const fs::path&) {
                                  // The numbers 1 and 3 are those of /dev/null on Linux, here as a
                                  // device node under the log's own name, with no link to notice.
                                  ASSERT_EQ(::mknod(at.c_str(), S_IFCHR | 0666,
                                                    ::makedev(1, 3)),
                                            0);
                                },
                                "Not a regular file"},
                      PlantCase{"another_users_file_that_all_may_write",
                                [](const fs::path& at, const fs::path&) {
                                  WriteFile(at, "$(touch /tmp/owned)\n");
                                  // A regular file the victim could write by its mode, so its
                                  // owner, root, is the one ground left for refusing it.
                                  fs::permissions(at, fs::perms(0666));
                                },
                                "Owned by another user"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvel::testing
