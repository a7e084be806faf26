#include "platform/win32/check_ahead.h"

#include <exception>
#include <set>
#include <unordered_map>
#include <utility>

#include "catalogue/typelib_lookup.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/server_path.h"
#include "ui/indexing.h"

namespace tessaline::platform::win32 {
namespace {

// How far ahead of the indexer the thread may be: far enough that the check of the next
// library is done before it is read, and near enough that what the registry said is a
// moment old when it is used.
constexpr std::size_t classes_ahead = 32;

}  // namespace

CheckAhead::CheckAhead(CheckedFiles& checked, std::vector<IndexedRecord> classes)
    : checked_(checked), classes_(std::move(classes)), thread_([this] { run(); }) {}

CheckAhead::~CheckAhead() {
    {
        const std::lock_guard held(lock_);
        stopping_ = true;
    }
    moved_.notify_all();
    thread_.join();
}

void CheckAhead::reached(std::size_t next) {
    {
        const std::lock_guard held(lock_);
        reached_ = next;
    }
    moved_.notify_all();
}

void CheckAhead::run() {
    Win32Registry registry;  // its own: the indexer's is used on the indexer's thread
    std::set<Text> seen;     // each file once: the library cache keeps what was read
    // Each TypeLib text is looked up once: many classes name one library.
    std::unordered_map<Text, Text> registered;
    const auto registered_file = [&](const Text& typelib, std::size_t brace) -> const Text& {
        auto known = registered.find(typelib);
        if (known == registered.end())
            known = registered.emplace(typelib, catalogue::find_typelib_file(
                                                    registry, typelib.substr(0, brace + 1),
                                                    catalogue::parse_version(typelib.substr(brace + 1)))).first;
        return known->second;
    };
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        {
            std::unique_lock held(lock_);
            moved_.wait(held, [&] { return stopping_ || i < reached_ + classes_ahead; });
            if (stopping_) return;
        }
        // What fails here is skipped: the inspection checks the file itself when it reads it.
        try {
            // The files in the order the inspection reads them, named as the component names them.
            const auto record = ui::record_of(classes_[i]);
            std::vector<Text> files{server_file_path(record.file)};
            if (const auto brace = record.typelib.find(L'}'); brace != Text::npos) {
                const Text& file = registered_file(record.typelib, brace);
                if (!file.empty()) files.push_back(server_file_path(file));
            }
            for (const auto& file : files) {
                if (!seen.insert(fold_upper(file)).second) continue;
                if (const auto location = locate_library(file)) check_ahead(*location, checked_);
            }
        } catch (const std::exception&) {
        }
    }
}

}  // namespace tessaline::platform::win32
