/*
 * Checks the settings store against a real registry key that the tests fill and inspect by a
 * separate route. Reading gives text and does not throw for absent or damaged values: it returns
 * the default, the stored text or a bracketed note, and the show's own functions turn this into
 * numbers. Writing is all or nothing and reports failure by throwing.
 */
#include "shells/win32/registry_store.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "show/show_settings.h"
#include "test_registry_key.h"

namespace orv {
namespace {

TEST(RegistryStore, AbsentKeyOrValueGivesTheDefault) {
    TestRegistryKey key;
    const RegistryStore store(key.path);
    EXPECT_EQ(store.ReadSetting("O1", 20), "20");
    key.SetText(L"O2", L"77");
    EXPECT_EQ(store.ReadSetting("O1", 20), "20");
    // The default comes back as decimal text, sign included, so callers parse it just like a
    // stored value.
    EXPECT_EQ(store.ReadSetting("O3", -6), "-6");
}

TEST(RegistryStore, ValuesAsStored) {
    TestRegistryKey key;
    const RegistryStore store(key.path);
    key.SetText(L"O1", L"35");
    key.SetText(L"O2", L" 12.5 ");
    key.SetText(L"C1", L"abc");
    key.SetText(L"C2", L"");
    key.SetText(L"C3", L"視点");
    EXPECT_EQ(store.ReadSetting("O1", 20), "35");
    // Blanks are kept, since judging whether text is a number is left to the reader of the
    // setting.
    EXPECT_EQ(store.ReadSetting("O2", 50), " 12.5 ");
    EXPECT_EQ(store.ReadSetting("C1", 1), "abc");
    // A value that exists but is empty is not absent, so the default "1" is not put in its place.
    EXPECT_EQ(store.ReadSetting("C2", 1), "");
    EXPECT_EQ(store.ReadSetting("C3", 1), "視点");
}

// Values written by other tools: the wrong type, no terminator, huge ones.
TEST(RegistryStore, DamagedValuesReadAsNoNumber) {
    TestRegistryKey key;
    const RegistryStore store(key.path);
    const DWORD dword = 30;
    key.Set(L"O1", REG_DWORD, &dword, sizeof dword);
    const wchar_t digits[] = {L'4', L'2'};  // no terminator
    // These 4 bytes hold two characters and no terminator, so the reader has to find the end from
    // the size.
    key.Set(L"O2", REG_SZ, digits, sizeof digits);
    key.Set(L"O3", REG_BINARY, "\x01\x02", 2);
    key.SetText(L"C1", std::wstring(100000, L'7'));
    const wchar_t odd[] = {L'1'};
    // One byte is less than a two-byte wchar_t, so no whole character remains and the text is
    // empty.
    key.Set(L"C2", REG_SZ, odd, 1);  // half a character
    EXPECT_EQ(store.ReadSetting("O1", 20), "(REG_DWORD)");
    EXPECT_EQ(store.ReadSetting("O2", 50), "42");
    EXPECT_EQ(store.ReadSetting("O3", 6), "(REG_BINARY)");
    EXPECT_EQ(store.ReadSetting("C1", 1), "(too long)");
    EXPECT_EQ(store.ReadSetting("C2", 1), "");
    // The show takes each such key's default.
    EXPECT_EQ(LaunchBaseSetting(store), 20);
    EXPECT_EQ(ShowTailsSetting(store), 1);
}

TEST(RegistryStore, WritesTextValuesAndReplacesOthers) {
    TestRegistryKey key;
    RegistryStore store(key.path);
    const DWORD dword = 30;
    key.Set(L"O1", REG_DWORD, &dword, sizeof dword);
    store.WriteSettings({{"O1", "20"}, {"O2", "500"}, {"C1", "0"}});
    EXPECT_EQ(key.Get(L"O1"), (std::pair<DWORD, std::wstring>{REG_SZ, L"20"}));
    EXPECT_EQ(key.Get(L"O2"), (std::pair<DWORD, std::wstring>{REG_SZ, L"500"}));
    EXPECT_EQ(store.ReadSetting("C1", 1), "0");
    // Three, not four: O1 was replaced along with its type, not added beside the old value.
    EXPECT_EQ(key.ValueCount(), 3);
}

TEST(RegistryStore, AFailedWriteIsReported) {
    // No key can have a name part this long.
    RegistryStore store(L"Software\\OrvandelTest\\" + std::wstring(300, L'x'));
    EXPECT_THROW(store.WriteSettings({{"O1", "20"}}), Failure);
    // Reading the same impossible key is no error; it counts as absent.
    EXPECT_EQ(store.ReadSetting("O1", 20), "20");
}

// A value that cannot be written part way: the ones before it are as they were.
TEST(RegistryStore, AWriteThatFailsPartWayLeavesTheStoreAsItWas) {
    TestRegistryKey key;
    RegistryStore store(key.path);
    // O1 as text, C1 as a number and O2 absent give the undo three cases: restore text, restore a
    // type, and delete. The fourth name fails only after those three were written.
    key.SetText(L"O1", L"35");
    const DWORD dword = 7;
    key.Set(L"C1", REG_DWORD, &dword, sizeof dword);
    // No value name may be this long.
    EXPECT_THROW(store.WriteSettings({{"O1", "20"}, {"C1", "0"}, {"O2", "90"}, {std::string(20000, 'x'), "1"}}),
                 Failure);
    EXPECT_EQ(key.Get(L"O1"), (std::pair<DWORD, std::wstring>{REG_SZ, L"35"}));
    EXPECT_EQ(key.Get(L"C1").first, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(key.Get(L"O2").first, 0u);  // gone again
    EXPECT_EQ(key.ValueCount(), 2);
}

}  // namespace
}  // namespace orv
