/*
 * Builds a property list in memory, byte by byte, so the result does not depend on the byte order
 * of the machine that runs it. Each Add method encodes its value and passes it to AddProperty,
 * which appends the framed property and counts it. Finish puts the header in front, so properties
 * appear in the order they were added.
 */
#include "resources/PiplBuilder.h"

#include <stdexcept>

namespace tavik {
namespace {

constexpr std::uint32_t VENDOR = FourCharCode("8BIM");

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFu));
  }
}

// Rounds up to a multiple of four: 5 becomes 8, while 4 and 0 stay as they are.
std::size_t PaddedToFour(std::size_t size) { return (size + 3) / 4 * 4; }

}  // namespace

void PiplBuilder::AddCode(std::uint32_t key, std::uint32_t code) { AddU32(key, code); }

void PiplBuilder::AddU32(std::uint32_t key, std::uint32_t value) {
  std::vector<std::uint8_t> data;
  PutU32(data, value);
  AddProperty(key, data, false);
}

void PiplBuilder::AddU16(std::uint32_t key, std::uint16_t value) {
  std::vector<std::uint8_t> data;
  PutU16(data, value);
  AddProperty(key, data, false);
}

void PiplBuilder::AddVersion(std::uint32_t key, std::uint16_t major, std::uint16_t minor) {
  std::vector<std::uint8_t> data;
  PutU16(data, major);
  PutU16(data, minor);
  AddProperty(key, data, false);
}

void PiplBuilder::AddCountedString(std::uint32_t key, std::string_view text) {
  // The length has to fit in the single byte that precedes the characters.
  if (text.size() > 255) {
    throw std::length_error("counted string longer than 255 characters");
  }
  // The braces make a vector holding one element, the length byte; parentheses would make that
  // many zero bytes.
  std::vector<std::uint8_t> data{static_cast<std::uint8_t>(text.size())};
  data.insert(data.end(), text.begin(), text.end());
  AddProperty(key, data, true);
}

void PiplBuilder::AddCString(std::uint32_t key, std::string_view text) {
  std::vector<std::uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  AddProperty(key, data, true);
}

void PiplBuilder::AddProperty(std::uint32_t key, const std::vector<std::uint8_t>& data,
                              bool pad_in_length) {
  const std::size_t padded = PaddedToFour(data.size());
  PutU32(properties_, VENDOR);
  PutU32(properties_, key);
  PutU32(properties_, 0);
  // "Tavik Blur" as a counted string is 11 bytes, padded to 12, and records 12. A 16-bit number
  // also gets padding, to 4 bytes, but records 2.
  PutU32(properties_, static_cast<std::uint32_t>(pad_in_length ? padded : data.size()));
  properties_.insert(properties_.end(), data.begin(), data.end());
  properties_.resize(properties_.size() + (padded - data.size()), 0);
  ++count_;
}

// The header takes 2 + 4 + 4 = 10 bytes, so properties start at offset 10 and their padding is
// relative to their own data, not to the resource. Nothing is changed here, so more properties may
// be added and Finish called again.
std::vector<std::uint8_t> PiplBuilder::Finish() const {
  std::vector<std::uint8_t> out;
  PutU16(out, 1);
  PutU32(out, 0);
  PutU32(out, count_);
  out.insert(out.end(), properties_.begin(), properties_.end());
  return out;
}

}  // namespace tavik
