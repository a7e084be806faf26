#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/unique_resource.h"

// The private prefix brings Wine's own registered classes; later tests read them.
TEST(WinePrefix, RegistersScriptingClasses) {
    tessaline::platform::win32::UniqueRegistryKey key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Scripting.Dictionary\\CLSID", 0, KEY_READ, key.put()),
              ERROR_SUCCESS);
}
