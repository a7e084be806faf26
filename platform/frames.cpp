#include "platform/frames.h"

#include <cstring>

#include "platform/failure.h"

namespace tessaline::platform {

std::string frame(const std::string& message) {
    const auto length = static_cast<std::uint32_t>(message.size());
    std::string framed(reinterpret_cast<const char*>(&length), sizeof length);
    return framed + message;
}

void FrameSplitter::add(const char* bytes, std::size_t size) {
    // What was taken already is dropped before the buffer grows, so that it holds at most
    // one frame's bytes beyond what has just come.
    if (at_ > 0) {
        bytes_.erase(0, at_);
        at_ = 0;
    }
    bytes_.append(bytes, size);
}

std::optional<std::string> FrameSplitter::next() {
    std::uint32_t length = 0;
    if (bytes_.size() - at_ < sizeof length) return std::nullopt;
    std::memcpy(&length, bytes_.data() + at_, sizeof length);
    if (length > largest_frame) throw ComponentFailure("a frame's length is garbled");
    if (bytes_.size() - at_ - sizeof length < length) return std::nullopt;
    std::string message = bytes_.substr(at_ + sizeof length, length);
    at_ += sizeof length + length;
    return message;
}

}  // namespace tessaline::platform
