/*
 * Checks the registry kept as a text store, at two levels. RegistryStore is tested directly on
 * text: parsing, lookup, key listing and formatting back. TRegistry is tested through registry.txt
 * in a temporary install: a root is chosen, a key opened, then values are read or written relative
 * to that key. The last tests cover the file itself, which must survive a failed read unchanged
 * and must be seen afresh after another writer changes it.
 */
#include "platform/os/registry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

#include "os/TempInstall.h"
#include "os/Unprivileged.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

namespace {

// A section names a key by the long or short form of its root, and each value carries its type
// before the colon. Numbers may be decimal or hexadecimal, bytes are hex pairs with or without
// blanks between them, and @ names the key's default value.
const char* const kStore =
    "# installation\n"
    "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Trevalo]\n"
    "ClientPath = sz:C:\\Suite\\\n"
    "ProfileType = sz:\n"
    "Count = dword:12\n"
    "Mask = dword:0xFFFFFFFF\n"
    "Blob = binary:00 1f A0\n"
    "Text = sz:  two%0D%0Alines 100%25 %zz\r\n"
    "@ = sz:default\n"
    "\n"
    "[HKLM\\Software\\HNOV\\Tolvenor]\n"
    "GoAhead = sz:Y\n";

TEST(Registry, ReadsTheStoreFormat) {
  const RegistryStore store = RegistryStore::Parse(kStore);
  const RegistryValue* v = store.FindValue(HKEY_LOCAL_MACHINE, "software\\kvt\\trevalo", "clientpath");
  // Stops the test here on a failed lookup, before the pointer is used.
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Text, "C:\\Suite\\");
  EXPECT_EQ(store.FindValue(HKEY_LOCAL_MACHINE, "Software\\KVT\\Trevalo", "ProfileType")->Text, "");
  EXPECT_EQ(store.FindValue(HKEY_LOCAL_MACHINE, "Software\\KVT\\Trevalo", "Count")->Number, 12u);
  EXPECT_EQ(store.FindValue(HKEY_LOCAL_MACHINE, "Software\\KVT\\Trevalo", "Mask")->Number, 0xFFFFFFFFu);
  EXPECT_EQ(store.FindValue(HKEY_LOCAL_MACHINE, "Software\\KVT\\Trevalo", "Blob")->Bytes, std::string("\x00\x1f\xa0", 3));
  // Blanks after the colon belong to the text, while the line's own CR does not. %0D%0A becomes a
  // line break and %25 a percent sign; %zz is no hex pair and stays as written.
  EXPECT_EQ(store.FindValue(HKEY_LOCAL_MACHINE, "Software\\KVT\\Trevalo", "Text")->Text, "  two\r\nlines 100% %zz");
  EXPECT_EQ(store.FindValue(HKEY_LOCAL_MACHINE, "Software\\KVT\\Trevalo", "")->Text, "default");
  // Backslashes around the path are ignored, and the section written with HKLM is found under
  // HKEY_LOCAL_MACHINE.
  EXPECT_EQ(store.FindValue(HKEY_LOCAL_MACHINE, "\\Software\\HNOV\\Tolvenor\\", "GoAhead")->Text, "Y");
  // Software has no section of its own; it exists because keys lie below it. Whole components must
  // match, so Software\KV is not found through Software\KVT.
  EXPECT_TRUE(store.KeyExists(HKEY_LOCAL_MACHINE, "Software"));
  EXPECT_TRUE(store.KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\kvt"));
  EXPECT_FALSE(store.KeyExists(HKEY_LOCAL_MACHINE, "Software\\KV"));
  EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, "Software"));
  // Only the next level is listed, in sorted order: HNOV comes first although its section stands
  // last in the store.
  EXPECT_EQ(store.SubKeyNames(HKEY_LOCAL_MACHINE, "Software"), (std::vector<std::string>{"HNOV", "KVT"}));

  // What it writes reads back the same.
  const RegistryStore again = RegistryStore::Parse(store.Format());
  // Compares the formatted texts, so a value that changed on the way through would show even if no
  // single lookup covers it.
  EXPECT_EQ(again.Format(), store.Format());
  EXPECT_EQ(again.FindValue(HKEY_LOCAL_MACHINE, "Software\\KVT\\Trevalo", "Text")->Text, "  two\r\nlines 100% %zz");
}

TEST(Registry, AKeyExistsThroughAKeyBelowIt) {
  // "A\B" sorts after "AF" ("\" is above "F"): the search must not stop at "AF".
  const RegistryStore store = RegistryStore::Parse("[HKCU\\AF]\n[HKCU\\A\\B]\n");
  EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, "a"));
  EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, "A\\b"));
  EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, "A\\C"));
  EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, "AFX"));
}

TEST(Registry, GarbageLinesAreSkippedAndTheRestLoads) {
  const RegistryStore store = RegistryStore::Parse(
      "orphan = sz:before any key\n"
      "[HKEY_NOWHERE\\X]\n"
      "lost = sz:under an unknown root\n"
      "[HKEY_CURRENT_USER\\A\n"
      "[HKEY_CURRENT_USER\\Good]\n"
      "no equals sign\n"
      "= sz:no name\n"
      "bad = dword:12x\n"
      "bad2 = binary:0g\n"
      "bad3 = nosuchtype:1\n"
      "bad4 = dword:99999999999\n"
      "ok = sz:yes\n"
      "ok = sz:later wins\n"
      "\x01\xff\xfe\n"
      "[");
  // A header without its closing bracket creates no key.
  EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, "A"));
  // Only ok is left: 12x and 0g are not numbers in their formats, 99999999999 does not fit 32
  // bits, and a line needs a name, an equals sign and a known type. The repeated ok is listed
  // once.
  EXPECT_EQ(store.ValueNames(HKEY_CURRENT_USER, "Good"), std::vector<std::string>{"ok"});
  EXPECT_EQ(store.FindValue(HKEY_CURRENT_USER, "Good", "ok")->Text, "later wins");
}

TEST(Registry, OpenKeyReadOnlyTellsAMissingKeyFromAnEmptyValue) {
  TempInstall inst;
  inst.Write("registry.txt", kStore);
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\KVT\\Missing"));
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\KVT\\Trevalo"));
  EXPECT_EQ(reg.ReadString("ClientPath"), "C:\\Suite\\");
  // ReadString gives an empty text for an empty value and for a missing one alike, so ValueExists
  // is what tells them apart.
  EXPECT_TRUE(reg.ValueExists("ProfileType"));
  EXPECT_EQ(reg.ReadString("ProfileType"), "");
  EXPECT_FALSE(reg.ValueExists("ServerPath"));
  EXPECT_EQ(reg.ReadString("ServerPath"), "");
  EXPECT_EQ(reg.ReadInteger("Count"), 12);
  // The stored 0xFFFFFFFF comes back through a signed 32-bit integer, hence -1.
  EXPECT_EQ(reg.ReadInteger("Mask"), -1);
  EXPECT_TRUE(reg.ReadBool("Count"));
  EXPECT_THROW(reg.ReadString("Count"), ERegistryException);
  EXPECT_THROW(reg.ReadInteger("ClientPath"), ERegistryException);
  // Unlike ReadString, ReadInteger raises for a missing value; both raise when the value has
  // another type.
  EXPECT_THROW(reg.ReadInteger("ServerPath"), ERegistryException);
  EXPECT_EQ(reg.GetDataType("Blob"), rdBinary);
  // A key opened read-only refuses writes with an exception.
  EXPECT_THROW(reg.WriteString("X", "y"), ERegistryException);
  reg.CloseKey();
  EXPECT_EQ(reg.ReadString("ClientPath"), "");
  // Another root does not see the machine's keys.
  reg.RootKey = HKEY_CURRENT_USER;
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\KVT\\Trevalo"));
}

TEST(Registry, AMissingStoreIsAnEmptyRegistry) {
  TempInstall inst;
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\KVT\\Trevalo"));
  EXPECT_FALSE(reg.KeyExists("Software"));
}

TEST(Registry, WritersCreateKeysAndSaveTheStore) {
  TempInstall inst;
  {
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    // With false a missing key is not created and the call fails; with true the whole path is
    // made.
    EXPECT_FALSE(reg.OpenKey("Software\\KVT\\Trevalo", false));
    ASSERT_TRUE(reg.OpenKey("Software\\KVT\\Trevalo", true));
    reg.WriteString("ServerPath", "C:\\Server");
    reg.WriteInteger("Level", 3);
    reg.WriteBool("On", true);
    // Relative opening goes below the open key.
    ASSERT_TRUE(reg.OpenKey("Sub", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\KVT\\Trevalo\\Sub");
    // The equals sign would end the name in the store's line format, so it is saved as %3D and
    // decoded on reading.
    reg.WriteString("Name=With", DesignText("中文"));
  }
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\kvt\\trevalo"));
  EXPECT_EQ(reg.ReadString("serverpath"), "C:\\Server");
  EXPECT_EQ(reg.ReadInteger("Level"), 3);
  EXPECT_TRUE(reg.ReadBool("On"));
  EXPECT_EQ(reg.GetKeyNames(), std::vector<AnsiString>{"Sub"});
  ASSERT_TRUE(reg.OpenKeyReadOnly("Sub"));
  EXPECT_EQ(reg.ReadString("Name=With"), DesignText("中文"));
  // The store holds UTF-8.
  EXPECT_NE(inst.Read("registry.txt").find("Name%3DWith = sz:中文"), std::string::npos);
  TRegistry writer;
  writer.RootKey = HKEY_LOCAL_MACHINE;
  // Deleting a key takes everything below it too, here Trevalo and its Sub.
  EXPECT_TRUE(writer.DeleteKey("Software\\KVT"));
  EXPECT_FALSE(writer.KeyExists("Software\\KVT\\Trevalo\\Sub"));
}

}  // namespace

namespace {

// A store that exists but cannot be read is never replaced by a store holding only the new
// key; a store that can be read is replaced whole.
TEST(Registry, AStoreThatCannotBeReadIsNeverRewritten) {
  TempInstall inst;
  inst.SetMachineString("Software\\KVT\\Trevalo", "ClientPath", "C:\\Client");
  const std::string before = inst.Read("registry.txt");
  ASSERT_FALSE(before.empty());
  // The folder is open to the child, so only the store's own mode stands in the way; a writer that
  // replaced the file through the folder would succeed and be caught.
  std::filesystem::permissions(inst.Root, std::filesystem::perms::all);
  chmod(inst.Registry.c_str(), 0222);  // anyone may write it, nobody may read it
  const std::string store = inst.Registry;
  const int rc = RunUnprivileged([store] {
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    // OpenKey may create keys here, yet it must return false, because creating one on top of an
    // unread store would lose the rest.
    if (reg.OpenKey("Software\\KVT\\Other", true)) return 1;
    // ReadFailed must be set for this store, which exists but cannot be read; an absent one simply
    // counts as an empty registry.
    return RegistryStore::Load(store).ReadFailed() ? 0 : 2;
  });
  EXPECT_EQ(rc, 0);
  chmod(inst.Registry.c_str(), 0644);
  EXPECT_EQ(inst.Read("registry.txt"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(inst.Root), {}), 3);  // c, temp, the store
}

}  // namespace

namespace {

// The value a key is opened for read-only.
AnsiString ClientPath() {
  TRegistry reg;
  reg.RootKey = HKEY_LOCAL_MACHINE;
  // The marker text keeps a missing key apart from a key whose value is empty.
  return reg.OpenKeyReadOnly("Software\\KVT\\Trevalo") ? reg.ReadString("ClientPath") : AnsiString("(no key)");
}

// Every key opened reads the store as it is now, however another writer changed it after an
// earlier read: in place with the same size within one tick of the file system's clock (only
// the bytes tell, while the store is new), grown with its time put back on an old store, or
// through the platform.
TEST(Registry, AKeyOpenedAfterAnotherWriterSeesTheStoreAsItIsNow) {
  // One and Two have the same length, so both stores are equally long and the size gives no hint
  // of the change.
  const std::string before = "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Trevalo]\nClientPath = sz:C:\\One\\\n";
  const std::string after = "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Trevalo]\nClientPath = sz:C:\\Two\\\n";
  // Rewrites the file in place and then puts back its earlier times, so the modification time does
  // not reveal the change.
  auto keepTime = [](const std::string& path, const std::string& text) {
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  struct Case {
    const char* What;
    bool Old;  // the store was written an hour ago
    std::function<void(const std::string& path)> Change;
  } cases[] = {
      {"in place within the same tick of the clock", false, [&](const std::string& path) { keepTime(path, after); }},
      {"grown, its time kept", true, [&](const std::string& path) { keepTime(path, after + "\n"); }},
      {"through the platform", true, [](const std::string&) {
         TRegistry reg;
         reg.RootKey = HKEY_LOCAL_MACHINE;
         // Passing false makes the case depend on the key already in the store instead of creating
         // it.
         ASSERT_TRUE(reg.OpenKey("Software\\KVT\\Trevalo", false));
         reg.WriteString("ClientPath", "C:\\Two\\");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TempInstall inst;
    inst.Write("registry.txt", before);
    // The store is aged before the first read, so that the reads below meet a file that has long
    // been in place.
    if (c.Old) {
      const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, inst.Registry.c_str(), hourAgo, 0), 0);
    }
    ASSERT_EQ(ClientPath(), "C:\\One\\");
    // Reading twice gives a remembered copy, if there is one, the chance to be used before the
    // change.
    ASSERT_EQ(ClientPath(), "C:\\One\\");
    c.Change(inst.Registry);
    EXPECT_EQ(ClientPath(), "C:\\Two\\");
  }
}

}  // namespace
