#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace quarnet {

// The text of one table cell in 16 bytes. Output tables hold millions of
// cells, nearly all short number texts, so a cell keeps up to 15 bytes of
// UTF-8 inline and only longer texts go to the heap. Owns its heap block.
class CompactText {
  public:
    CompactText() noexcept { bytes_[kTag] = 0; }
    explicit CompactText(std::string_view text) {
        bytes_[kTag] = 0;
        Assign(text);
    }
    CompactText(const CompactText& other) {
        bytes_[kTag] = 0;
        Assign(other.View());
    }
    CompactText(CompactText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.bytes_[kTag] = 0;
    }
    CompactText& operator=(const CompactText& other) {
        if (this != &other) Assign(other.View());
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            Release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.bytes_[kTag] = 0;
        }
        return *this;
    }
    ~CompactText() { Release(); }

    std::string_view View() const noexcept {
        if (!OnHeap()) return {reinterpret_cast<const char*>(bytes_), bytes_[kTag]};
        return {HeapPointer(), HeapSize()};
    }
    bool Empty() const noexcept { return bytes_[kTag] == 0; }

    void Assign(std::string_view text) {
        if (text.size() < kTag) {
            Release();
            if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
            bytes_[kTag] = static_cast<unsigned char>(text.size());
            return;
        }
        char* block = new char[text.size()];
        std::memcpy(block, text.data(), text.size());
        Release();
        const auto size = static_cast<std::uint32_t>(text.size());
        std::memcpy(bytes_, &block, sizeof block);
        std::memcpy(bytes_ + sizeof block, &size, sizeof size);
        bytes_[kTag] = kHeap;
    }

  private:
    static constexpr std::size_t kTag = 15;       // last byte: inline length or kHeap
    static constexpr unsigned char kHeap = 0xFF;  // text lives in a heap block

    bool OnHeap() const noexcept { return bytes_[kTag] == kHeap; }
    char* HeapPointer() const noexcept {
        char* p = nullptr;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    std::uint32_t HeapSize() const noexcept {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
        return size;
    }
    void Release() noexcept {
        if (OnHeap()) delete[] HeapPointer();
        bytes_[kTag] = 0;
    }

    alignas(8) unsigned char bytes_[16];
};

static_assert(sizeof(CompactText) == 16);

}  // namespace quarnet
