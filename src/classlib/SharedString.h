#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// A counted, reference-shared 8-bit string: a slice (offset and length) of a block of bytes that
// many strings may share, as the lines of a file share the one block it was read into. A block is
// never written once it is made, so no string sees another change; changing a string means
// storing another. Counts are atomic: copies of one string may be made and dropped on several
// threads at once (a container of strings still needs its own lock). Lengths are 32-bit, as the
// platform's strings are.
class TSharedString {
 public:
  TSharedString() noexcept = default;
  TSharedString(const char* s) : TSharedString(std::string_view(s ? s : "")) {}
  TSharedString(const std::string& s) : TSharedString(std::string_view(s)) {}
  TSharedString(std::string_view s);
  TSharedString(const TSharedString& other) noexcept;
  TSharedString(TSharedString&& other) noexcept : FBlock(other.FBlock), FOffset(other.FOffset), FLength(other.FLength) {
    other.FBlock = nullptr;
    other.FOffset = other.FLength = 0;
  }
  TSharedString& operator=(const TSharedString& other) noexcept;
  TSharedString& operator=(TSharedString&& other) noexcept;
  ~TSharedString() {
    if (FBlock) Release();
  }

  // A string of `size` bytes that `fill(char* bytes)` writes before anyone else can see them.
  template <class Fill>
  static TSharedString Make(std::size_t size, Fill&& fill) {
    TSharedString s = Allocate(size);
    if (size) fill(s.FBlock->Bytes());
    return s;
  }

  std::size_t size() const noexcept { return FLength; }
  std::size_t length() const noexcept { return FLength; }
  bool empty() const noexcept { return FLength == 0; }
  const char* data() const noexcept { return FBlock ? FBlock->Bytes() + FOffset : ""; }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + FLength; }
  char operator[](std::size_t i) const noexcept { return data()[i]; }
  char front() const noexcept { return data()[0]; }
  char back() const noexcept { return data()[FLength - 1]; }
  std::string_view View() const noexcept { return {data(), FLength}; }
  std::string Str() const { return std::string(View()); }
  operator std::string() const { return Str(); }

  // Bytes `pos` to `pos + n` (clipped to the end), sharing this string's block.
  TSharedString Slice(std::size_t pos, std::size_t n = std::string_view::npos) const noexcept;
  // Drops the first `n` bytes (clipped) in place; the block stays shared.
  void RemovePrefix(std::size_t n) noexcept {
    if (n >= FLength) {
      *this = TSharedString();
      return;
    }
    FOffset += static_cast<std::uint32_t>(n);
    FLength -= static_cast<std::uint32_t>(n);
  }
  // Whether `next` begins in the same block right where this string ends.
  bool IsFollowedBy(const TSharedString& next) const noexcept {
    return FBlock && FBlock == next.FBlock && FOffset + FLength == next.FOffset;
  }
  // This string lengthened to the end of `next`, which IsFollowedBy it.
  void ExtendTo(const TSharedString& next) noexcept { FLength = next.FOffset + next.FLength - FOffset; }

  friend bool operator==(const TSharedString& a, const TSharedString& b) noexcept { return a.View() == b.View(); }
  friend bool operator==(const TSharedString& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator==(const TSharedString& a, const std::string& b) noexcept { return a.View() == b; }
  friend bool operator==(const TSharedString& a, const char* b) noexcept { return a.View() == std::string_view(b); }
  // A template, so that only a program that prints one (the tests) links the streams.
  template <class CharT, class Traits>
  friend std::basic_ostream<CharT, Traits>& operator<<(std::basic_ostream<CharT, Traits>& out, const TSharedString& s) {
    return out << s.View();
  }

 private:
  friend class TSliceMaker;
  struct Block {
    std::atomic<std::size_t> refs;
    char* Bytes() noexcept { return reinterpret_cast<char*>(this + 1); }
  };
  // A string that takes over one count that its maker has already taken, or will take in bulk.
  struct Adopt {};
  TSharedString(Block* block, std::uint32_t offset, std::uint32_t length, Adopt) noexcept
      : FBlock(block), FOffset(offset), FLength(length) {}
  static TSharedString Allocate(std::size_t size);
  void Release() noexcept;

  Block* FBlock = nullptr;  // none for the empty string
  std::uint32_t FOffset = 0;
  std::uint32_t FLength = 0;
};

// Makes many slices of strings and counts them in their blocks in bulk: one atomic add for each run
// of slices of the same block, at Flush, instead of one per slice. Until Flush the slices own counts
// that their blocks have not been given: call it before any slice made since can be dropped (before
// anything that can throw or call out), and keep the maker's sources alive until then. The
// destructor flushes, so a maker declared after the containers of its slices flushes first when an
// error unwinds them.
class TSliceMaker {
 public:
  TSliceMaker() = default;
  ~TSliceMaker() { Flush(); }
  TSliceMaker(const TSliceMaker&) = delete;
  TSliceMaker& operator=(const TSliceMaker&) = delete;

  // Bytes `pos` to `pos + n` of `of`, which holds them.
  TSharedString Slice(const TSharedString& of, std::size_t pos, std::size_t n) noexcept {
    if (of.FBlock != FBlock) {
      Flush();
      FBlock = of.FBlock;
    }
    if (FBlock) ++FPending;
    return TSharedString(FBlock, of.FOffset + static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(n),
                         TSharedString::Adopt{});
  }
  void Flush() noexcept {
    if (FPending) FBlock->refs.fetch_add(FPending, std::memory_order_relaxed);
    FPending = 0;
  }

 private:
  TSharedString::Block* FBlock = nullptr;
  std::size_t FPending = 0;
};
