#include "sorting/line_sorter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "formats/files.h"
#include "formats/format_error.h"
#include "sorting/line_order.h"

namespace korvan::tools {

namespace {

constexpr std::size_t kSmallestRunBuffer = std::size_t{1} << 12;
constexpr std::size_t kLargestRunBuffer = std::size_t{1} << 20;
// Runs merged at once. Whenever this many runs of one level lie at the end,
// they become one run of the next level, so a small budget on a large
// input neither runs out of descriptors nor merges a line more than a few
// times.
constexpr std::size_t kFanIn = 32;

}  // namespace

// A line in the chunk with the parts of its keys that sort most lines
// without looking at their text again.
struct LineSorter::Entry {
  std::uint64_t offset;
  std::uint32_t length;
  std::uint32_t chromosome;  // rank of the first field among the chunk's
  std::int64_t whole;        // WholeOfKey of the second field
  bool exact;
};

// One sorted run in an unlinked temporary file, read back line by line.
class LineSorter::Run {
 public:
  explicit Run(const std::string& folder) {
    std::string pattern = folder + ".sort-run.XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
      throw formats::FormatError(folder.empty() ? "." : folder,
                                 0, formats::WithSystemReason("cannot write a temporary sort file", errno));
    }
    ::unlink(pattern.c_str());
    name_ = pattern;
  }
  ~Run() { ::close(fd_); }
  int level = 0;  // how many merges its lines have been through
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // A writer of its own descriptor, so closing it keeps the run open.
  std::unique_ptr<formats::FileWriter> Writer() const {
    const int copy = ::dup(fd_);
    if (copy < 0) throw formats::FormatError(name_, 0, formats::WithSystemReason("cannot write", errno));
    return std::make_unique<formats::FileWriter>(copy, name_);
  }

  void StartReading(std::size_t bufferSize) {
    buffer_.resize(bufferSize);
    fileOffset_ = 0;
    begin_ = end_ = 0;
    eof_ = false;
  }

  // The next line, valid until the next call.
  bool Next(std::string_view& line) {
    for (;;) {
      const char* start = buffer_.data() + begin_;
      const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
      if (newline != nullptr) {
        line = std::string_view(start, static_cast<std::size_t>(newline - start));
        begin_ += line.size() + 1;
        return true;
      }
      if (eof_) return false;  // runs end with a line end
      Refill();
    }
  }

 private:
  void Refill() {
    const std::size_t kept = end_ - begin_;
    if (kept == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
    begin_ = 0;
    end_ = kept;
    for (;;) {
      const ssize_t got = ::pread(fd_, buffer_.data() + end_, buffer_.size() - end_,
                                  static_cast<off_t>(fileOffset_));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw formats::FormatError(name_, 0, formats::WithSystemReason("cannot read", errno));
      if (got == 0) eof_ = true;
      end_ += static_cast<std::size_t>(got);
      fileOffset_ += static_cast<std::uint64_t>(got);
      return;
    }
  }

  int fd_ = -1;
  std::string name_;
  std::vector<char> buffer_;
  std::uint64_t fileOffset_ = 0;
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
};

LineSorter::LineSorter(std::string folder, std::uint64_t budget)
    : folder_(std::move(folder)),
      dataBudget_(std::max<std::uint64_t>(budget / 2, 1)),
      entryBudget_(std::max<std::uint64_t>(budget / 2 / sizeof(Entry), 1)) {}

LineSorter::~LineSorter() = default;

void LineSorter::Add(std::string_view line) {
  if (!entries_.empty() &&
      (data_.size() + line.size() > dataBudget_ || entries_.size() == entryBudget_)) {
    SpillChunk();
  }
  // Grown by hand so the buffers never pass the budget by doubling.
  if (data_.size() + line.size() > data_.capacity()) {
    data_.reserve(std::max<std::uint64_t>(
        std::min<std::uint64_t>(std::max<std::uint64_t>(data_.capacity() * 2, 1 << 16), dataBudget_),
        data_.size() + line.size()));
  }
  if (entries_.size() == entries_.capacity()) {
    entries_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(
        std::max<std::uint64_t>(entries_.capacity() * 2, 1 << 12), entryBudget_)));
  }
  Entry entry{};
  entry.offset = data_.size();
  entry.length = static_cast<std::uint32_t>(line.size());
  const NumericKey key = ReadNumericKey(SecondField(line));
  entry.whole = WholeOfKey(key, entry.exact);
  data_.insert(data_.end(), line.begin(), line.end());
  entries_.push_back(entry);
}

void LineSorter::SortChunk() {
  const char* data = data_.data();
  auto text = [data](const Entry& e) { return std::string_view(data + e.offset, e.length); };
  // Rank the distinct first fields; files hold few, one after another.
  std::unordered_map<std::string_view, std::uint32_t> ids;
  std::vector<std::string_view> names;
  std::string_view last;
  std::uint32_t lastId = 0;
  for (auto& entry : entries_) {
    const auto name = FirstField(text(entry));
    if (names.empty() || name != last) {
      const auto [found, added] = ids.try_emplace(name, static_cast<std::uint32_t>(names.size()));
      if (added) names.push_back(name);
      last = name;
      lastId = found->second;
    }
    entry.chromosome = lastId;
  }
  std::vector<std::uint32_t> order(names.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
  std::vector<std::uint32_t> rank(names.size());
  for (std::uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
  for (auto& entry : entries_) entry.chromosome = rank[entry.chromosome];

  // Offsets grow with the input order, so they keep equal keys stable.
  std::sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
    if (a.chromosome != b.chromosome) return a.chromosome < b.chromosome;
    if (a.whole != b.whole) return a.whole < b.whole;
    if (!a.exact || !b.exact) {
      const int order = CompareNumericKeys(ReadNumericKey(SecondField(text(a))),
                                           ReadNumericKey(SecondField(text(b))));
      if (order != 0) return order < 0;
    }
    return a.offset < b.offset;
  });
}

void LineSorter::WriteChunk(formats::FileWriter& out) const {
  for (const auto& entry : entries_) {
    out.Write(std::string_view(data_.data() + entry.offset, entry.length));
    out.Put('\n');
  }
}

void LineSorter::SpillChunk() {
  SortChunk();
  runs_.push_back(std::make_unique<Run>(folder_));
  const auto writer = runs_.back()->Writer();
  WriteChunk(*writer);
  writer->Close();
  data_.clear();
  entries_.clear();
  for (;;) {
    const std::size_t first = runs_.size() - std::min(runs_.size(), kFanIn);
    if (runs_.size() < kFanIn || runs_[first]->level != runs_.back()->level) break;
    auto merged = std::make_unique<Run>(folder_);
    merged->level = runs_.back()->level + 1;
    const auto mergedWriter = merged->Writer();
    MergeRuns(*mergedWriter, first);
    mergedWriter->Close();
    runs_.resize(first);
    runs_.push_back(std::move(merged));
  }
}

void LineSorter::WriteSorted(formats::FileWriter& out) {
  if (runs_.empty()) {
    SortChunk();
    WriteChunk(out);
    return;
  }
  if (!entries_.empty()) SpillChunk();
  MergeRuns(out, 0);
}

void LineSorter::MergeRuns(formats::FileWriter& out, std::size_t first) {
  // The chunk's memory goes to the runs' read buffers meanwhile.
  std::vector<char>().swap(data_);
  std::vector<Entry>().swap(entries_);
  const std::size_t buffer = std::clamp<std::uint64_t>(dataBudget_ / (runs_.size() - first), kSmallestRunBuffer,
                                                       kLargestRunBuffer);
  std::vector<std::string_view> heads(runs_.size());
  std::vector<std::size_t> heap;  // runs with a line left; the smallest line on top
  for (std::size_t r = first; r < runs_.size(); ++r) {
    runs_[r]->StartReading(buffer);
    if (runs_[r]->Next(heads[r])) heap.push_back(r);
  }
  // Earlier runs hold earlier lines: the run index breaks ties.
  const auto after = [&heads](std::size_t a, std::size_t b) {
    const int order = CompareLines(heads[a], heads[b]);
    return order != 0 ? order > 0 : a > b;
  };
  std::make_heap(heap.begin(), heap.end(), after);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), after);
    const std::size_t r = heap.back();
    out.Write(heads[r]);
    out.Put('\n');
    if (runs_[r]->Next(heads[r])) {
      std::push_heap(heap.begin(), heap.end(), after);
    } else {
      heap.pop_back();
    }
  }
}

}  // namespace korvan::tools
