#pragma once
// A fixture hive for the Win32 registry source: volatile keys under
// HKCU\Software\TessalineTest..., mapped over HKEY_CLASSES_ROOT for this process
// (RegOverridePredefKey) while the object lives.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/unique_resource.h"
#include "tests/support/registry_cases.h"

namespace tessaline::test {

class FixtureHive {
public:
    explicit FixtureHive(const std::vector<FixtureKey>& keys);
    // Undoes the mapping and deletes every key made.
    ~FixtureHive();
    FixtureHive(const FixtureHive&) = delete;
    FixtureHive& operator=(const FixtureHive&) = delete;

    // Every key and value made, the shut keys denied and the hive mapped.
    bool ready() const { return ready_; }
    // What went wrong when not ready.
    const std::string& failure() const { return failure_; }

private:
    std::wstring name_;  // under HKCU\Software
    platform::win32::UniqueRegistryKey base_;
    std::vector<std::wstring> shut_;
    bool mapped_ = false;
    bool ready_ = false;
    std::string failure_;
};

}  // namespace tessaline::test
