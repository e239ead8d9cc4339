#pragma once
// The Command Console generic container (big-endian): a file header, a
// data header with typed name/value parameters, then data groups holding
// data sets, each a table of fixed-size columns. Read with every file
// position and count checked against the file; used for CEL files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_cursor.h"

namespace korvan::formats::generic {

inline constexpr std::uint8_t kMagic = 59;
inline constexpr std::uint8_t kVersion = 1;

enum ColumnType : std::uint8_t { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Text, WideText };

inline constexpr const char* kAsciiType = "text/ascii";
inline constexpr const char* kTextType = "text/plain";
inline constexpr const char* kInt32Type = "text/x-calvin-integer-32";

struct Parameter {
  std::string name;
  std::string value;  // the raw bytes
  std::string type;   // a MIME type

  // Integer types: the first four bytes, big-endian; text: the characters.
  std::optional<std::int32_t> Integer() const;
  std::string TextValue() const;
};

struct Column {
  std::string name;
  std::uint8_t type = Float32;
  std::int32_t size = 4;
};

struct DataSet {
  std::string name;
  std::vector<Parameter> parameters;
  std::vector<Column> columns;
  std::uint32_t rows = 0;
  std::size_t dataOffset = 0;  // where row 0 starts
  std::size_t rowBytes = 0;
};

struct Group {
  std::string name;
  std::vector<DataSet> sets;
};

struct File {
  std::string dataType;
  std::vector<Parameter> parameters;
  std::vector<Group> groups;

  const Parameter* Find(std::string_view name) const;
  const DataSet* FindSet(std::string_view name) const;
};

// The structure; data rows stay in BYTES, read through DataCursor.
File Parse(const std::string& name, std::string_view bytes);

// Positioned at the first row of the data set; rows follow one another,
// their columns in order.
ByteCursor DataCursor(const std::string& name, std::string_view bytes, const DataSet& set);

// The writing side, for our test and demo files.
struct SetToWrite {
  std::string name;
  std::vector<Column> columns;
  std::uint32_t rows = 0;
  std::string data;  // rows * row bytes, big-endian
};

std::string Build(const std::string& dataType, const std::vector<Parameter>& parameters,
                  const std::string& groupName, const std::vector<SetToWrite>& sets);

Parameter IntegerParameter(const std::string& name, std::int32_t value);
Parameter TextParameter(const std::string& name, std::string_view text);

}  // namespace korvan::formats::generic
