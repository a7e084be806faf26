#include "platform/win32/indexer_process.h"

#include <exception>
#include <optional>

#include "platform/clipboard.h"
#include "platform/failed_opens.h"
#include "platform/win32/check_ahead.h"
#include "platform/win32/file_stamp.h"
#include "platform/win32/com_failure.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/variant_win32.h"
#include "typeinfo/class_inspection.h"
#include "ui/indexing.h"
#include "ui/main_window.h"
#include "ui/start_up.h"

namespace tessaline::platform::win32 {
namespace {

constexpr DWORD largest_write = 1u << 20;
constexpr std::size_t batch_bytes = 1u << 16;
constexpr ULONGLONG batch_wait_ms = 50;

UniqueHandle manual_reset_event() {
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) fail("CreateEvent", HRESULT_FROM_WIN32(GetLastError()));
    return event;
}

// The indexer composes clip texts never: nothing is copied.
struct NoClipboard final : Clipboard {
    bool replace_text(const Text&) override { return false; }
};

}  // namespace

Text own_indexer_command() {
    Text command = own_helper_command();
    const auto at = command.rfind(helper_switch);
    if (at == Text::npos) return Text();
    return command.replace(at, Text(helper_switch).size(), index_helper_switch);
}

IndexerProcess::IndexerProcess(const Text& command, const std::vector<IndexedRecord>& classes)
    : outgoing_(frame(classes_message(classes))),
      write_event_(manual_reset_event()),
      read_event_(manual_reset_event()) {
    helper_ = start_helper_process(command);
    write_.hEvent = write_event_.get();
    read_.hEvent = read_event_.get();
    write_on();
    std::vector<ClassListing> none;
    read_on(none);
}

IndexerProcess::~IndexerProcess() {
    // The buffers must outlive every transfer that may still write into them.
    CancelIoEx(helper_.pipe.get(), nullptr);
    DWORD moved = 0;
    if (writing_) GetOverlappedResult(helper_.pipe.get(), &write_, &moved, TRUE);
    if (reading_) GetOverlappedResult(helper_.pipe.get(), &read_, &moved, TRUE);
}

std::vector<HANDLE> IndexerProcess::events() const {
    std::vector<HANDLE> events;
    if (reading_) events.push_back(read_event_.get());
    if (writing_) events.push_back(write_event_.get());
    return events;
}

// Goes on with sending the classes: a write that finished is counted and the next begun.
void IndexerProcess::write_on() {
    HANDLE pipe = helper_.pipe.get();
    for (;;) {
        if (writing_) {
            DWORD moved = 0;
            if (!GetOverlappedResult(pipe, &write_, &moved, FALSE)) {
                if (GetLastError() == ERROR_IO_INCOMPLETE) return;
                moved = 0;
                sent_ = outgoing_.size();  // the pipe broke: the reading side sees the end
            }
            writing_ = false;
            sent_ += moved;
        }
        if (sent_ >= outgoing_.size()) {
            outgoing_ = std::string();
            return;
        }
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(outgoing_.size() - sent_, largest_write));
        if (!WriteFile(pipe, outgoing_.data() + sent_, chunk, nullptr, &write_) &&
            GetLastError() != ERROR_IO_PENDING) {
            sent_ = outgoing_.size();
            continue;
        }
        writing_ = true;
    }
}

// Takes what one finished read brought and begins the next; false when nothing more has
// come yet or the pipe broke.
bool IndexerProcess::read_on(std::vector<ClassListing>& listings) {
    HANDLE pipe = helper_.pipe.get();
    if (reading_) {
        DWORD moved = 0;
        if (!GetOverlappedResult(pipe, &read_, &moved, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE) return false;
            reading_ = false;
            ended_ = true;
            return false;
        }
        reading_ = false;
        frames_.add(incoming_.data(), moved);
        while (auto message = frames_.next()) {
            if (!ready_ && message->empty())
                ready_ = true;
            else
                listings.push_back(read_listing_message(*message));
        }
    }
    if (ended_) return false;
    if (!ReadFile(pipe, incoming_.data(), static_cast<DWORD>(incoming_.size()), nullptr, &read_) &&
        GetLastError() != ERROR_IO_PENDING) {
        ended_ = true;
        return false;
    }
    reading_ = true;
    return true;
}

std::vector<ClassListing> IndexerProcess::take(DWORD budget_ms) {
    write_on();
    std::vector<ClassListing> listings;
    const ULONGLONG until = GetTickCount64() + budget_ms;
    while (read_on(listings) && GetTickCount64() < until) {
    }
    return listings;
}

int serve_index_requests(TypeLibReader& reader, CheckedFiles* checked) {
    guard_helper_process();
    const auto [input, output] = take_parent_pipe();
    if (!write_all(output, frame(std::string()))) return 1;
    std::string message;
    if (!read_frame(input, message)) return 1;
    const auto classes = read_classes_message(message);
    std::optional<CheckAhead> ahead;
    if (checked) ahead.emplace(*checked, classes);

    Win32Registry registry;
    OleVariants variants;
    NoClipboard clipboard;
    FailedOpensKept opens(reader, stamp_of);
    ui::MainWindow window({registry, opens, variants, clipboard});
    // The classes come a library at a time: its constant rows are listed once.
    typeinfo::ConstantRowsKept constants{stamp_of, std::nullopt, {}};
    window.services.constants_kept = &constants;
    ui::prepare_member_lists(window);
    // Listings go out a batch at a time: one write per class would cost more than its
    // inspection for many small classes. A batch is sent when it is large, has waited long
    // enough for the progress the window shows, or before the next library's first class:
    // the window blames a crash or a hang on the library of the first class not listed.
    std::string batch;
    Text batch_library;
    ULONGLONG batch_begun = GetTickCount64();
    const auto send = [&] {
        const bool sent = write_all(output, batch);
        batch.clear();
        batch_begun = GetTickCount64();
        return sent;
    };
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const auto record = ui::record_of(classes[i]);
        const Text library = ui::library_of(record);
        if (!batch.empty() && library != batch_library && !send()) return 1;
        batch_library = library;
        if (ahead) ahead->reached(i);
        ClassListing listing;
        // A class whose showing fails in the window shows nothing new there: none of its
        // rows are indexed, and the indexing goes on.
        try {
            listing = ui::list_class(window, record);
        } catch (const std::exception&) {
        }
        listing.ordinal = static_cast<std::uint32_t>(i);
        batch += frame(listing_message(listing));
        if (batch.size() >= batch_bytes || GetTickCount64() - batch_begun >= batch_wait_ms ||
            i + 1 == classes.size()) {
            if (!send()) return 1;
        }
    }
    return 0;
}

}  // namespace tessaline::platform::win32
