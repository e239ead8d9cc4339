/*
 * Reads BAR signal files whole into a BarFile and writes them back as big-endian version 2.0.
 * Reading goes through BarReader: ReadAll takes the header, then fetches each sequence's names and
 * tags and reads its points straight away. Writing is WriteBarHeader followed by one
 * WriteBarSequence per announced sequence. Each string is written as a 32-bit length and its
 * bytes, and each point as eight bytes of position and value.
 */
#include "formats/bar.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "formats/bar_layout.h"
#include "formats/bar_reader.h"
#include "formats/files.h"

namespace korvan::formats {

namespace {

using namespace bar_layout;

// sequence is moved from and then reused; NextHeader assigns it a fresh BarSequence first, so
// nothing from the previous one carries over.
BarFile ReadAll(BarReader& reader) {
  BarFile bar = reader.header();
  BarSequence sequence;
  while (reader.NextHeader(sequence)) {
    reader.ReadPoints(sequence);
    bar.sequences.push_back(std::move(sequence));
  }
  return bar;
}

void PutBigEndian32(char* at, std::uint32_t value) {
  at[0] = static_cast<char>(value >> 24);
  at[1] = static_cast<char>(value >> 16);
  at[2] = static_cast<char>(value >> 8);
  at[3] = static_cast<char>(value);
}

void WriteString(FileWriter& out, std::string_view text) {
  out.WriteBigEndian32(static_cast<std::uint32_t>(text.size()));
  out.Write(text);
}

void WriteTags(FileWriter& out, const BarTags& tags) {
  out.WriteBigEndian32(static_cast<std::uint32_t>(tags.size()));
  for (const auto& [tag, value] : tags) {
    WriteString(out, tag);
    WriteString(out, value);
  }
}

}  // namespace

// When a key repeats, the first pair wins. A tag with an empty value reads the same as a missing
// tag.
std::string BarSequence::tag(std::string_view name) const {
  for (const auto& [key, value] : tags) {
    if (key == name) return value;
  }
  return {};
}

BarFile ReadBar(const std::string& path) {
  BarReader reader(path);
  return ReadAll(reader);
}

BarFile ParseBar(const std::string& name, std::string_view bytes) {
  // The bytes are copied into a string owned by the reader's stream, so BYTES need not outlive the
  // call.
  BarReader reader(name, std::string(bytes));
  return ReadAll(reader);
}

void WriteBarHeader(FileWriter& out, std::int32_t sequences, const BarTags& tags) {
  out.Write(kMagic);
  // The version goes out as the bit pattern of the float 2.0. The column count 2 is followed by
  // the types in the order the reader demands: int32 position, then float32 value.
  out.WriteBigEndian32(std::bit_cast<std::uint32_t>(2.0f));
  out.WriteBigEndian32(static_cast<std::uint32_t>(sequences));
  out.WriteBigEndian32(2);
  out.WriteBigEndian32(kInt32Column);
  out.WriteBigEndian32(kFloatColumn);
  WriteTags(out, tags);
}

void WriteBarSequence(FileWriter& out, const BarSequence& sequence) {
  WriteString(out, sequence.name);
  WriteString(out, sequence.group);
  WriteString(out, sequence.version);
  WriteTags(out, sequence.tags);
  out.WriteBigEndian32(static_cast<std::uint32_t>(sequence.positions.size()));
  // The points go out in blocks: a call per byte quartet costs more than the bytes.
  constexpr std::size_t kPointsPerBlock = 8192;
  // 8192 points of eight bytes make a 64 KiB buffer on the stack.
  char block[kPointsPerBlock * kPointBytes];
  for (std::size_t first = 0; first < sequence.positions.size(); first += kPointsPerBlock) {
    const std::size_t n = std::min(kPointsPerBlock, sequence.positions.size() - first);
    char* at = block;
    for (std::size_t i = first; i < first + n; ++i, at += kPointBytes) {
      PutBigEndian32(at, static_cast<std::uint32_t>(sequence.positions[i]));
      // values must hold at least as many entries as positions, since both are indexed by the same
      // i.
      PutBigEndian32(at + 4, std::bit_cast<std::uint32_t>(sequence.values[i]));
    }
    out.Write(std::string_view(block, n * kPointBytes));
  }
}

void WriteBar(FileWriter& out, const BarFile& bar) {
  WriteBarHeader(out, static_cast<std::int32_t>(bar.sequences.size()), bar.tags);
  for (const auto& sequence : bar.sequences) WriteBarSequence(out, sequence);
}

}  // namespace korvan::formats
