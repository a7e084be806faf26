/*
 * Builds a case's keys under a volatile key of the current user and then maps that key over
 * HKEY_CLASSES_ROOT for the process. The constructor stops at the first failing step and keeps its
 * text in failure_; the destructor copes with whatever had been made by then. Keys are made first,
 * then shut, then mapped, and the destructor undoes this in reverse.
 */
#include "tests/win32/registry_hive.h"

namespace tessaline::test {
namespace {

// Sets the key's DACL: an empty one denies every access (the owner may still change the
// DACL); none at all grants every access.
LONG set_dacl(HKEY base, const std::wstring& path, bool deny_all) {
    // Asks for WRITE_DAC alone: the owner still gets that on a shut key, while any further right
    // would be refused and the key could not be opened up again.
    platform::win32::UniqueRegistryKey key;
    LONG status = RegOpenKeyExW(base, path.c_str(), 0, WRITE_DAC, key.put());
    if (status != ERROR_SUCCESS) return status;
    SECURITY_DESCRIPTOR descriptor;
    ACL empty;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, deny_all ? &empty : nullptr, FALSE);
    return RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, &descriptor);
}

std::string failed(const char* step, const std::wstring& path, LONG status) {
    return std::string(step) + " " + to_utf8(path) + ": " + std::to_string(status);
}

}  // namespace

FixtureHive::FixtureHive(const std::vector<FixtureKey>& keys) {
    // The process id and the count keep hives apart: the second one of process 1234 is
    // TessalineTest1234-2.
    static int count = 0;
    name_ = L"Software\\TessalineTest" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
    DWORD disposition = 0;
    LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, base_.put(), &disposition);
    if (status != ERROR_SUCCESS) {
        failure_ = failed("create", name_, status);
        base_.release();  // nothing was opened
        return;
    }
    for (const auto& k : keys) {
        platform::win32::UniqueRegistryKey key;
        status = RegCreateKeyExW(base_.get(), k.path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                                 nullptr, key.put(), &disposition);
        if (status != ERROR_SUCCESS) {
            failure_ = failed("create", k.path, status);
            return;
        }
        if (k.value) {
            const auto& bytes = k.value->bytes;
            // The bytes are stored with exactly their own count, so a terminating null is there
            // only if the case supplies it.
            status = RegSetValueExA(key.get(), "", 0, k.value->type, reinterpret_cast<const BYTE*>(bytes.data()),
                                    static_cast<DWORD>(bytes.size()));
        }
        if (status != ERROR_SUCCESS) {
            failure_ = failed("set value of", k.path, status);
            return;
        }
        // Only noted here: a key shut at once would refuse the subkeys that later entries may put
        // below it.
        if (!k.openable) shut_.push_back(k.path);
    }
    for (const auto& path : shut_) {
        status = set_dacl(base_.get(), path, true);
        if (status != ERROR_SUCCESS) {
            failure_ = failed("deny", path, status);
            return;
        }
    }
    status = RegOverridePredefKey(HKEY_CLASSES_ROOT, base_.get());
    if (status != ERROR_SUCCESS) {
        failure_ = failed("map", name_, status);
        return;
    }
    mapped_ = true;
    ready_ = true;
}

FixtureHive::~FixtureHive() {
    if (mapped_) RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    if (!base_) return;
    // Access comes back first, since a shut key could not be opened for deletion.
    for (const auto& path : shut_) set_dacl(base_.get(), path, false);
    // With a null subkey this empties the base key but leaves the key itself, which is deleted by
    // name once its handle is closed.
    RegDeleteTreeW(base_.get(), nullptr);
    base_.reset();
    RegDeleteKeyW(HKEY_CURRENT_USER, name_.c_str());
}

}  // namespace tessaline::test
