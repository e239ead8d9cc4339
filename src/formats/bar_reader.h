#pragma once
// A BAR file read one sequence at a time, so a tool holds only the
// sequences it works on: the header first, then each sequence's name, tags
// and point count, whose points are read, skipped, or read later by their
// place in the file. Every count is checked against the bytes that remain,
// and any fault throws FormatError naming the file and the byte.
//
//   BarReader reader(path);
//   BarSequence sequence;
//   while (reader.NextHeader(sequence)) {
//     if (wanted(sequence)) reader.ReadPoints(sequence); else reader.SkipPoints();
//   }

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "formats/bar.h"

namespace korvan::formats {

// Where a sequence's points lie in the file, to read them again later.
struct BarPoints {
  std::uint64_t offset = 0;
  std::size_t count = 0;
  std::int32_t index = 0;  // the sequence's number, from 1, for messages
};

class BarReader {
 public:
  explicit BarReader(const std::string& path);
  // BYTES held in memory; NAME stands for them in messages.
  BarReader(std::string name, std::string bytes);
  ~BarReader();
  BarReader(const BarReader&) = delete;
  BarReader& operator=(const BarReader&) = delete;

  // The version and file tags; the sequences are left empty.
  const BarFile& header() const { return header_; }
  std::int32_t sequenceCount() const { return sequenceCount_; }

  // The next sequence's name, group, version and tags, its points emptied;
  // false after the last. Its points must be read or skipped before the
  // next call.
  bool NextHeader(BarSequence& sequence);
  BarPoints points() const { return points_; }
  void ReadPoints(BarSequence& sequence);
  void SkipPoints();
  // The points of a sequence announced earlier.
  void ReadPointsAt(const BarPoints& points, BarSequence& sequence);

 private:
  void ReadHeader();
  [[noreturn]] void Fail(const std::string& message) const;
  std::uint64_t remaining() const { return size_ - at_; }
  void Bytes(char* out, std::size_t n, const char* what);
  std::uint32_t U32(const char* what);
  std::int32_t Count(const char* what);
  std::string String(const char* what);
  BarTags Tags(const char* what);
  void Seek(std::uint64_t offset);

  std::string name_;
  std::unique_ptr<std::istream> in_;
  std::uint64_t size_ = 0, at_ = 0;
  BarFile header_;
  std::int32_t sequenceCount_ = 0, announced_ = 0;
  BarPoints points_;
  bool pointsPending_ = false;
};

}  // namespace korvan::formats
