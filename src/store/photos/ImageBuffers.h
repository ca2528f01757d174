#pragma once
// The memory one import worker keeps from photo to photo: the source file's bytes, the decoded image, the
// upright copy of a turned one and the encoded JPEG. Each is as large as a photo, and memory the process
// has not touched before is dear: every page of it faults in, each fault a trip through the kernel (on
// virtual machines, through the host too). Allocated for every photo, these buffers were mostly fresh memory
// each time; here each grows to the largest photo it has held and is then reused, and it is mapped with huge
// pages where the system allows, so that even its first use faults in a few large pages rather than
// thousands of small ones. Owned by one worker and used by one thread at a time.

#include <array>
#include <cstddef>

namespace corvane::imaging {

class ImageBuffers {
public:
    enum class Slot {
        file,     ///< the source file's bytes; once they are decoded, the upright copy of a turned photo
        decoded,  ///< the decoded image
        encoded,  ///< an encoded file
    };

    ImageBuffers() = default;
    ~ImageBuffers();
    ImageBuffers(const ImageBuffers&) = delete;
    ImageBuffers& operator=(const ImageBuffers&) = delete;

    /// At least `size` bytes of `slot`, uninitialised: whatever the slot held is gone, so nothing may still
    /// use it. Null when that much memory cannot be had.
    std::byte* reserve(Slot slot, std::size_t size);
    /// As `reserve`, but the first `keep` bytes of what the slot held stay.
    std::byte* grow(Slot slot, std::size_t size, std::size_t keep);
    /// What `slot` holds now (null before its first use) and how many bytes it has room for.
    std::byte* data(Slot slot) const { return m_blocks[std::size_t(slot)].data; }
    std::size_t capacity(Slot slot) const { return m_blocks[std::size_t(slot)].capacity; }

private:
    struct Block {
        std::byte* data = nullptr;
        std::size_t capacity = 0;
    };
    static void release(Block& block);
    std::array<Block, 3> m_blocks;
};

}  // namespace corvane::imaging
