#pragma once
// Messages between two processes of this program as frames: a 32-bit length, then that many
// bytes. The type-library helper's requests and answers travel so, and the indexer's classes
// and listings.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tessaline::platform {

// No message comes near this; a length beyond it is a garbled frame.
inline constexpr std::uint32_t largest_frame = 1u << 28;

// The frame of a message: its 32-bit length, then its bytes.
std::string frame(const std::string& message);

// The messages of a stream of frames, as its bytes come in pieces of any size.
class FrameSplitter {
public:
    void add(const char* bytes, std::size_t size);
    // The next message that has come whole; nothing until one has. A length beyond
    // largest_frame throws ComponentFailure: the stream is garbled from there on.
    std::optional<std::string> next();
    // Bytes of a frame that has begun to come and is not yet whole.
    bool partial() const { return at_ < bytes_.size(); }

private:
    std::string bytes_;
    std::size_t at_ = 0;  // where the next frame begins
};

}  // namespace tessaline::platform
