/*
 * Manages the counted blocks behind the shared strings. Allocate puts the count and the bytes into
 * one piece of memory, copies and slices add to the count, and Release takes one off and frees the
 * block at zero.
 */
#include "classlib/SharedString.h"

#include <cstring>
#include <new>
#include <stdexcept>

TSharedString TSharedString::Allocate(std::size_t size) {
  if (size == 0) return {};
  if (size > UINT32_MAX) throw std::length_error("string too long");
  void* memory = ::operator new(sizeof(Block) + size);
  // The count starts at 1 for the string returned below, which adopts it without adding another.
  Block* block = new (memory) Block{{1}};
  return TSharedString(block, 0, static_cast<std::uint32_t>(size), Adopt{});
}

TSharedString::TSharedString(std::string_view s) {
  *this = Make(s.size(), [s](char* bytes) { std::memcpy(bytes, s.data(), s.size()); });
}

TSharedString::TSharedString(const TSharedString& other) noexcept
    : FBlock(other.FBlock), FOffset(other.FOffset), FLength(other.FLength) {
  if (FBlock) FBlock->refs.fetch_add(1, std::memory_order_relaxed);
}

TSharedString& TSharedString::operator=(const TSharedString& other) noexcept {
  // Counting before Release keeps the block alive when both strings share it, self-assignment
  // included.
  if (other.FBlock) other.FBlock->refs.fetch_add(1, std::memory_order_relaxed);
  Release();
  FBlock = other.FBlock;
  FOffset = other.FOffset;
  FLength = other.FLength;
  return *this;
}

TSharedString& TSharedString::operator=(TSharedString&& other) noexcept {
  // Otherwise Release would drop the very block that is to be moved.
  if (this == &other) return *this;
  Release();
  FBlock = other.FBlock;
  FOffset = other.FOffset;
  FLength = other.FLength;
  other.FBlock = nullptr;
  other.FOffset = other.FLength = 0;
  return *this;
}

// The last owner frees the block; acquire and release order the other owners' reads before it.
void TSharedString::Release() noexcept {
  if (FBlock && FBlock->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    FBlock->~Block();
    ::operator delete(FBlock);
  }
  FBlock = nullptr;
}

TSharedString TSharedString::Slice(std::size_t pos, std::size_t n) const noexcept {
  if (pos > FLength) pos = FLength;
  // With pos clipped first the subtraction cannot wrap: length 5, pos 3 and n 10 give 2 bytes.
  if (n > FLength - pos) n = FLength - pos;
  if (n == 0) return {};
  TSliceMaker maker;
  // The maker's destructor adds the slice's count on return, while this string still holds the
  // block.
  return maker.Slice(*this, pos, n);
}

