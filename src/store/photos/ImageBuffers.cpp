#include "store/photos/ImageBuffers.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace corvane::imaging {
namespace {

/// The size of a huge page on x86-64 and arm64 with 4 KB pages; elsewhere the advice is merely not taken.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

/// `size` bytes of fresh private memory starting on a huge-page boundary and advised to be backed by huge
/// pages; `size` is rounded up to whole huge pages in `mapped`. Null when no memory could be mapped.
std::byte* mapBlock(std::size_t size, std::size_t& mapped) {
    mapped = (size + kHugePage - 1) / kHugePage * kHugePage;
    // One huge page more than needed, so an aligned start can be cut out of it.
    const std::size_t span = mapped + kHugePage;
    void* start = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (address + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > address) ::munmap(start, aligned - address);
    if (const std::uintptr_t end = address + span; end > aligned + mapped)
        ::munmap(reinterpret_cast<void*>(aligned + mapped), end - (aligned + mapped));
    // Only advice: where huge pages are switched off, the block is simply made of small ones.
    ::madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);
    return reinterpret_cast<std::byte*>(aligned);
}

}  // namespace

ImageBuffers::~ImageBuffers() {
    for (Block& block : m_blocks) release(block);
}

void ImageBuffers::release(Block& block) {
    if (block.data) ::munmap(block.data, block.capacity);
    block = {};
}

std::byte* ImageBuffers::reserve(Slot slot, std::size_t size) { return grow(slot, size, 0); }

std::byte* ImageBuffers::grow(Slot slot, std::size_t size, std::size_t keep) {
    Block& block = m_blocks[std::size_t(slot)];
    if (block.data && block.capacity >= size) return block.data;
    // Nothing to keep: the old block goes first, so the two are never held at once.
    if (keep == 0) release(block);
    std::size_t capacity = 0;
    std::byte* data = mapBlock(std::max<std::size_t>(size, 1), capacity);
    if (!data) return nullptr;
    if (block.data) std::memcpy(data, block.data, std::min(keep, block.capacity));
    release(block);
    block = {data, capacity};
    return data;
}

}  // namespace corvane::imaging
