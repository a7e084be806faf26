#include <gtest/gtest.h>
#include <windows.h>

// The private prefix brings Wine's own registered classes; later tests read them.
TEST(WinePrefix, RegistersScriptingClasses) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Scripting.Dictionary\\CLSID", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
}
