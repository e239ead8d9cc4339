/*
 * Parses a BPMAP file held in memory through a big-endian ByteCursor. All sequence descriptions
 * come first, each giving its probe count. Then, for each sequence in the same order, come a
 * sequence number and its probe records. The probe counts are kept aside between the two passes.
 * Every count and length is checked against the bytes left before storage is made for it.
 */
#include "formats/bpmap.h"

#include "formats/bpmap_layout.h"
#include "formats/byte_cursor.h"
#include "formats/files.h"

namespace korvan::formats {

namespace {

using namespace bpmap_layout;

// The smallest sequence description: a name length and a probe count.
constexpr std::uint64_t kDescriptionBytes = 8;
// A parameter takes at least its name-length and value-length fields, four bytes each.
constexpr std::uint64_t kParameterBytes = 8;

int Version(ByteCursor& in) {
  const float version = in.F32("the version");
  // Only floats exactly equal to 1, 2 or 3 are accepted; Fail does not return, so no value follows
  // the loop.
  for (int v = 1; v <= 3; ++v) {
    if (version == static_cast<float>(v)) return v;
  }
  in.Fail("BPMAP version " + std::to_string(version) + " is not 1, 2 or 3");
}

BpmapSequence Description(ByteCursor& in, int version, std::uint32_t& probes) {
  BpmapSequence sequence;
  sequence.name = in.String("a sequence name");
  if (version == 3) {
    const std::uint32_t mapping = in.U32("a sequence's probe mapping type");
    if (mapping != kPmMmMapping && mapping != kPmOnlyMapping) {
      in.Fail("the probe mapping type " + std::to_string(mapping) + " is neither 0 (PM/MM) nor 1 (PM only)");
    }
    sequence.pmOnly = mapping == kPmOnlyMapping;
    // The sequence's file offset is consumed and not kept; the probes are reached by reading in
    // file order instead.
    in.U32("a sequence's file offset");
  }
  // Versions 1 and 2 never set pmOnly, so their probe records are always read with MM cells.
  probes = in.U32("a sequence's probe count");
  if (version >= 2) {
    sequence.group = in.String("a sequence's group name");
    sequence.version = in.String("a sequence's version name");
    const std::uint32_t parameters = in.U32("a sequence's parameter count");
    in.CheckFits(parameters, kParameterBytes, "a sequence's parameter count");
    for (std::uint32_t i = 0; i < parameters; ++i) {
      std::string name = in.String("a parameter name");
      sequence.parameters.emplace_back(std::move(name), in.String("a parameter value"));
    }
  }
  return sequence;
}

std::string Unpack(std::string_view packed, std::size_t length) {
  std::string bases(length, 'A');
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<std::uint8_t>(packed[i / 4]);
    // Each base takes two bits, the first base in the byte's top bits: a byte 0x1B (00 01 10 11)
    // unpacks to ACGT. A length of at most 28 keeps i / 4 within the seven packed bytes.
    bases[i] = kBases[(byte >> (6 - 2 * (i % 4))) & 3];
  }
  return bases;
}

void ReadProbes(ByteCursor& in, BpmapSequence& sequence, std::uint32_t count) {
  const std::string what = "the probes of sequence \"" + sequence.name + "\"";
  // A PM-only record takes 25 bytes and a PM/MM record 33, so 1000 PM/MM probes need 33000 bytes
  // left.
  in.CheckFits(count, sequence.pmOnly ? kPmOnlyProbeBytes : kPmMmProbeBytes, what.c_str());
  sequence.probes.resize(count);
  for (auto& probe : sequence.probes) {
    probe.x = in.U32(what.c_str());
    probe.y = in.U32(what.c_str());
    if (!sequence.pmOnly) {
      probe.mmX = in.U32(what.c_str());
      probe.mmY = in.U32(what.c_str());
    }
    const std::uint8_t length = in.U8(what.c_str());
    if (length > kBpmapMaxBases) {
      in.Fail("a probe of " + std::to_string(length) + " bases, more than a record holds");
    }
    probe.bases = Unpack(in.Bytes(kPackedBases, what.c_str()), length);
    probe.matchScore = in.F32(what.c_str());
    probe.position = in.U32(what.c_str());
    probe.strand = in.U8(what.c_str());
  }
}

}  // namespace

BpmapFile ParseBpmap(const std::string& name, std::string_view bytes) {
  ByteCursor in(name, bytes);
  // remaining is tested first, so input shorter than the mark fails with this message rather than
  // "ends inside".
  if (in.remaining() < kMagic.size() || in.Bytes(kMagic.size(), "the magic") != kMagic) {
    in.Fail("not a BPMAP file");
  }
  BpmapFile file;
  file.version = Version(in);
  const std::uint32_t count = in.U32("the sequence count");
  in.CheckFits(count, kDescriptionBytes, "the sequence count");
  std::vector<std::uint32_t> probes(count);
  // The count has passed CheckFits at eight bytes each, so this reservation stays below the
  // input's size.
  file.sequences.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) file.sequences.push_back(Description(in, file.version, probes[i]));
  for (std::uint32_t i = 0; i < count; ++i) {
    // The sequence number is read and not compared with i.
    in.U32("a sequence number");
    ReadProbes(in, file.sequences[i], probes[i]);
  }
  return file;
}

BpmapFile ReadBpmap(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  return ParseBpmap(path, bytes);
}

}  // namespace korvan::formats
