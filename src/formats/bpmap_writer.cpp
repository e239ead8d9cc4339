/*
 * Builds a whole BPMAP file in memory, big-endian, in the order ParseBpmap reads it: all sequence
 * descriptions, then each sequence's number and probe records. For version 3, each description
 * holds the file offset of its sequence's probe section. That offset is unknown when the
 * description is written, so a zero goes in and its place is remembered. It is patched once the
 * section begins.
 */
#include "formats/bpmap_writer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "formats/bpmap_layout.h"
#include "formats/byte_cursor.h"
#include "formats/files.h"

namespace korvan::formats {

namespace {

using namespace bpmap_layout;

std::string Pack(const std::string& bases) {
  std::string packed(kPackedBases, '\0');
  for (std::size_t i = 0; i < bases.size() && i < kBpmapMaxBases; ++i) {
    // A character other than A, C, G or T, lowercase included, packs as code 0, the code of A.
    // Bases past the 28th are dropped.
    const char* at = std::char_traits<char>::find(kBases, 4, bases[i]);
    const auto code = static_cast<unsigned>(at == nullptr ? 0 : at - kBases);
    packed[i / 4] = static_cast<char>(static_cast<unsigned char>(packed[i / 4]) | (code << (6 - 2 * (i % 4))));
  }
  return packed;
}

}  // namespace

std::string BpmapBytes(const BpmapFile& bpmap) {
  ByteSink out(true);
  out.Raw(kMagic);
  out.F32(static_cast<float>(bpmap.version));
  out.U32(static_cast<std::uint32_t>(bpmap.sequences.size()));
  std::vector<std::size_t> offsets;
  for (const auto& sequence : bpmap.sequences) {
    out.String(sequence.name);
    if (bpmap.version == 3) {
      out.U32(sequence.pmOnly ? kPmOnlyMapping : kPmMmMapping);
      // offsets grows in sequence order, so offsets[s] belongs to sequence s in the patching loop
      // below.
      offsets.push_back(out.bytes().size());
      out.U32(0);
    }
    out.U32(static_cast<std::uint32_t>(sequence.probes.size()));
    if (bpmap.version >= 2) {
      out.String(sequence.group);
      out.String(sequence.version);
      out.U32(static_cast<std::uint32_t>(sequence.parameters.size()));
      for (const auto& [name, value] : sequence.parameters) {
        out.String(name);
        out.String(value);
      }
    }
  }
  for (std::size_t s = 0; s < bpmap.sequences.size(); ++s) {
    const auto& sequence = bpmap.sequences[s];
    // Versions below 3 cannot mark PM-only, so their sequences are written with MM cells taken
    // from mmX and mmY as they stand.
    const bool pmOnly = sequence.pmOnly && bpmap.version == 3;
    // The patched offset is the position of the sequence number that opens this sequence's probes.
    if (bpmap.version == 3) out.PatchU32(offsets[s], static_cast<std::uint32_t>(out.bytes().size()));
    out.U32(static_cast<std::uint32_t>(s));
    for (const auto& probe : sequence.probes) {
      out.U32(probe.x);
      out.U32(probe.y);
      if (!pmOnly) {
        out.U32(probe.mmX);
        out.U32(probe.mmY);
      }
      // The length byte is capped like Pack, so it never claims more bases than the packed bytes
      // hold.
      out.U8(static_cast<std::uint8_t>(std::min(probe.bases.size(), kBpmapMaxBases)));
      out.Raw(Pack(probe.bases));
      out.F32(probe.matchScore);
      out.U32(probe.position);
      out.U8(probe.strand);
    }
  }
  return std::move(out.bytes());
}

void WriteBpmap(const std::string& path, const BpmapFile& bpmap) {
  FileWriter out(path);
  out.Write(BpmapBytes(bpmap));
  out.Close();
}

}  // namespace korvan::formats
