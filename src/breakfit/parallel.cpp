#include "parallel.hpp"

#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "alignment.hpp"

namespace breakfit {

namespace {
// Below this a second part saves less than its own count arrays and the
// summing cost.
constexpr std::size_t kSmallFile = 32 << 20;

// Runnable tasks on the machine right now, this thread included
// ("procs_running" in /proc/stat), or -1 when that cannot be read.
long runningTasks()
{
    long running = -1;
    if (std::FILE* f = std::fopen("/proc/stat", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "procs_running %ld", &running) == 1) break;
        std::fclose(f);
    }
    return running;
}

// Tasks running besides this one: the fewest of a few looks a moment apart,
// so that a task that only woke up briefly does not count. The 1-minute load
// average is taken only when /proc/stat cannot be read: on a quiet machine it
// still holds this program's (or a benchmark's) earlier runs.
double otherRunningTasks(double usable)
{
    long fewest = -1;
    for (int look = 0; look < 3 && fewest != 1; ++look) {
        if (look > 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
        const long running = runningTasks();
        if (running >= 1 && (fewest < 0 || running < fewest)) fewest = running;
    }
    if (fewest >= 1) return static_cast<double>(fewest - 1);
    double load = usable;  // unknown load: take the machine as busy
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = usable;
        std::fclose(f);
    }
    return load;
}

// Cores this process may use that nothing else is running on, rounded.
// Under load a second thread finds no core of its own and was measured
// slower than one; the number of parts never changes a result, only the time.
unsigned idleCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return static_cast<unsigned>(std::max(0.0, std::floor(usable - otherRunningTasks(usable) + 0.5)));
}

// The bytes from the file's current position to its end, unless it is not
// a regular file (a pipe, say), whose size is unknown.
std::optional<std::uint64_t> regularFileRest(std::FILE* file)
{
    const int fd = fileno(file);
    const long at = std::ftell(file);
    struct stat st {};
    if (fd < 0 || at < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(std::max<off_t>(st.st_size - at, 0));
}

// The file's bytes from its current position: read where they lie, so each
// part reads its own, or, when the file cannot be read at an offset (a pipe,
// say), from a copy read in large blocks.
class Source {
public:
    explicit Source(std::FILE* file)
    {
        if (const std::optional<std::uint64_t> rest = regularFileRest(file)) {
            fd_ = fileno(file);
            base_ = static_cast<std::uint64_t>(std::ftell(file));
            size_ = *rest;
            return;
        }
        constexpr std::size_t kBlock = 1 << 24;
        for (;;) {
            const std::size_t have = copy_.size();
            copy_.resize(have + kBlock);
            const std::size_t got = std::fread(copy_.data() + have, 1, kBlock, file);
            copy_.resize(have + got);
            if (got == 0) break;
        }
        size_ = copy_.size();
    }
    std::uint64_t size() const { return size_; }
    // Up to n bytes from offset at; fewer only at the end.
    std::size_t read(std::uint64_t at, char* to, std::size_t n) const
    {
        if (at >= size_) return 0;
        n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - at));
        if (fd_ < 0) {
            std::memcpy(to, copy_.data() + at, n);
            return n;
        }
        std::size_t done = 0;
        while (done < n) {
            const ssize_t got = pread(fd_, to + done, n - done, static_cast<off_t>(base_ + at + done));
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    int fd_ = -1;
    std::uint64_t base_ = 0;
    std::uint64_t size_ = 0;
    std::vector<char> copy_;
};

// Where the first line that starts at or after `at` starts.
std::uint64_t lineStart(const Source& source, std::uint64_t at)
{
    if (at == 0 || at >= source.size()) return std::min(at, source.size());
    char block[1 << 14];
    for (std::uint64_t from = at - 1;;) {
        const std::size_t got = source.read(from, block, sizeof block);
        if (got == 0) return source.size();
        if (const void* nl = std::memchr(block, '\n', got))
            return from + static_cast<std::uint64_t>(static_cast<const char*>(nl) - block) + 1;
        from += got;
    }
}

// The lines of one part, read in chunks that stay in the second-level cache
// (a mapping of the whole file was slower: the scan then waits on memory),
// cut to kAlignmentLineLimit characters as LineReader cuts them.
class PartLines {
public:
    PartLines(const Source& source, std::uint64_t begin, std::uint64_t end, std::size_t block)
        : source_(source), at_(begin), stop_(end),
          buffer_(static_cast<std::size_t>(std::clamp<std::uint64_t>(end - begin, 1, std::max<std::size_t>(block, 1))))
    {
    }
    bool next(std::string_view& line)
    {
        for (;;) {
            const char* base = buffer_.data() + begin_;
            const std::size_t avail = end_ - begin_;
            if (const auto* nl = static_cast<const char*>(avail ? std::memchr(base, '\n', avail) : nullptr)) {
                const auto len = static_cast<std::size_t>(nl - base);
                begin_ += len + 1;
                line = finish(base, len);
                return true;
            }
            if (at_ >= stop_) {  // the part's (and file's) last line has no line end
                if (avail == 0 && !spanning_) return false;
                begin_ = end_;
                line = finish(base, avail);
                return true;
            }
            if (begin_ == 0 && avail == buffer_.size()) {
                // A full buffer without a line end: keep what fits, drop the rest.
                if (!spanning_) long_.clear();
                keep(base, avail);
                spanning_ = true;
                begin_ = end_ = 0;
            } else {
                std::memmove(buffer_.data(), base, avail);
                begin_ = 0;
                end_ = avail;
            }
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - end_, stop_ - at_));
            const std::size_t got = source_.read(at_, buffer_.data() + end_, want);
            at_ = got ? at_ + got : stop_;
            end_ += got;
        }
    }

private:
    void keep(const char* text, std::size_t n)
    {
        if (long_.size() < kAlignmentLineLimit) long_.append(text, std::min(n, kAlignmentLineLimit - long_.size()));
    }
    std::string_view finish(const char* text, std::size_t n)
    {
        if (!spanning_) return std::string_view(text, std::min(n, kAlignmentLineLimit));
        spanning_ = false;
        keep(text, n);
        return long_;
    }

    const Source& source_;
    std::uint64_t at_, stop_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool spanning_ = false;
    std::string long_;
};

// What every part reads. Genes are loaded on their first read, by whichever
// part meets it first, one at a time (loading reads the gene file); a
// gene's length is published once it is loaded.
class Shared {
public:
    explicit Shared(GeneIndex& genes) : genes(genes), lengths_(genes.size())
    {
        for (std::size_t i = 0; i < genes.size(); ++i)
            lengths_[i].store(genes.countedLength(&genes.gene(i)), std::memory_order_relaxed);
    }
    std::size_t indexOf(std::string_view name, std::uint32_t& hint) const { return genes.indexOf(name, hint); }
    long long length(std::size_t gene)
    {
        long long n = lengths_[gene].load(std::memory_order_acquire);
        if (n >= 0) return n;
        const std::lock_guard<std::mutex> lock(loading_);
        n = lengths_[gene].load(std::memory_order_relaxed);
        if (n < 0) {
            genes.loadSequence(genes.gene(gene));  // the arrays: the first part or the sums
            n = genes.countedLength(&genes.gene(gene));
            lengths_[gene].store(n, std::memory_order_release);
        }
        return n;
    }

    GeneIndex& genes;

private:
    std::vector<std::atomic<long long>> lengths_;
    std::mutex loading_;
};

// The genes as the first part sees them: it counts straight into their
// arrays, so it makes the arrays of each gene it meets, on its own thread
// and outside the lock (no other part touches them while counting).
class FirstPartGenes {
public:
    explicit FirstPartGenes(Shared& shared) : shared_(shared), sized_(shared.genes.size())
    {
        for (std::size_t i = 0; i < sized_.size(); ++i) sized_[i] = shared.genes.countedLength(&shared.genes.gene(i)) >= 0;
    }
    std::size_t indexOf(std::string_view name, std::uint32_t& hint) const { return shared_.indexOf(name, hint); }
    long long length(std::size_t gene)
    {
        const long long n = shared_.length(gene);
        if (!sized_[gene]) {
            Gene& record = shared_.genes.gene(gene);
            record.forwardCounts.assign(static_cast<std::size_t>(n) + 1, 0.0f);
            record.reverseCounts.assign(static_cast<std::size_t>(n) + 1, 0.0f);
            sized_[gene] = true;
        }
        return n;
    }

private:
    Shared& shared_;
    std::vector<char> sized_;
};

// Where each gene's counts lie in a part's block: its forward counts, then
// its reverse counts, each as long as the gene's record in the gene file
// plus one (never shorter than its sequence plus one), so that no gene has
// to be loaded to place them.
struct Layout {
    explicit Layout(const GeneIndex& genes) : starts(genes.size() + 1, 0)
    {
        for (std::size_t i = 0; i < genes.size(); ++i) {
            const Gene& gene = genes.genes()[i];
            starts[i + 1] = starts[i] + 2 * (gene.fileEnd - gene.filePosition + 1);
        }
    }
    std::uint64_t reverse(std::size_t gene) const { return (starts[gene] + starts[gene + 1]) / 2; }
    std::vector<std::uint64_t> starts;  // per gene, and the end
};

// One part's counts of every gene, in one anonymous mapping of zeros (pages
// are only backed where counts land) with transparent huge pages where the
// kernel offers them: the counts are scattered over ~28 MB, and with 4 KB
// pages nearly every read's count slot missed the TLB, whose page walk then
// stalled the loop (measured: huge pages took a third off counting).
class CountBlock {
public:
    explicit CountBlock(const Layout& layout) : layout_(layout), totals_(2 * (layout.starts.size() - 1), 0)
    {
        bytes_ = std::max<std::size_t>(layout.starts.back() * sizeof(std::uint32_t), 1);
        void* mapped = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        madvise(mapped, bytes_, MADV_HUGEPAGE);  // a hint: without it the counts are the same
        counts_ = static_cast<std::uint32_t*>(mapped);
    }
    ~CountBlock() { munmap(counts_, bytes_); }
    CountBlock(const CountBlock&) = delete;
    CountBlock& operator=(const CountBlock&) = delete;

    const std::uint32_t* forward(std::size_t gene) const { return counts_ + layout_.starts[gene]; }
    const std::uint32_t* reverse(std::size_t gene) const { return counts_ + layout_.reverse(gene); }
    long long total(std::size_t gene, bool forward) const { return totals_[2 * gene + (forward ? 0 : 1)]; }

    // As a sink of countLines. A count stops at 2^31, far beyond where a
    // float count stops changing.
    void add(const Located& read)
    {
        ++totals_[2 * read.gene + (read.forward ? 0 : 1)];
        if (read.index < 0) return;
        const std::uint64_t at = read.forward ? layout_.starts[read.gene] : layout_.reverse(read.gene);
        std::uint32_t& count = counts_[at + static_cast<std::uint64_t>(read.index)];
        count += (count >> 31) ^ 1u;
    }

private:
    const Layout& layout_;
    std::vector<long long> totals_;  // per gene forward, reverse
    std::uint32_t* counts_ = nullptr;
    std::size_t bytes_ = 0;
};

// Adds n ones to a float count as n increments would: exactly, until 2^24,
// where an increment no longer changes it.
void addOnes(float& count, std::uint64_t n)
{
    if (n == 0) return;
    constexpr float kLast = 16777216.0f;
    if (count >= 0.0f && count <= kLast && count == std::floor(count)) {
        count = static_cast<float>(std::min(static_cast<double>(count) + n, static_cast<double>(kLast)));
        return;
    }
    for (; n > 0; --n) ++count;  // not met: counting starts from zeros
}

// Runs work(k) for k = 0 .. count-1, k = 0 on this thread; rethrows the
// first failure here.
template <class Work>
void onThreads(unsigned count, const Work& work)
{
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::thread> threads;
    for (unsigned k = 1; k < count; ++k)
        threads.emplace_back([&, k] {
            try {
                work(k);
            } catch (...) {
                failures[k] = std::current_exception();
            }
        });
    try {
        work(0);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}
}  // namespace

void countAlignmentParallel(GeneIndex& genes, std::FILE* file, unsigned parts, std::size_t block)
{
    if (parts == 0) parts = regularFileRest(file).value_or(0) < kSmallFile ? 1 : std::max(1u, idleCores());
    // One part is read as the plain reader reads it, straight into the
    // genes: a block of its own and the sums cost it more than they save.
    if (parts == 1) return countAlignmentFile(genes, file);

    const Source source(file);
    const std::uint64_t size = source.size();

    // Part k starts at the first line that starts at or after size·k/parts;
    // parts may be empty.
    std::vector<std::uint64_t> starts(parts + 1, size);
    starts[0] = 0;
    for (unsigned k = 1; k < parts; ++k) starts[k] = std::max(lineStart(source, size * k / parts), starts[k - 1]);

    // The first part counts straight into the genes, every other into a
    // block of its own, added to the genes afterwards.
    Shared shared(genes);
    const Layout layout(genes);
    std::vector<std::unique_ptr<CountBlock>> blocks;
    for (unsigned k = 1; k < parts; ++k) blocks.push_back(std::make_unique<CountBlock>(layout));
    std::vector<std::string> kept(parts);
    FirstPartGenes firstNames(shared);  // before any part loads a gene
    onThreads(parts, [&](unsigned k) {
        PartLines lines(source, starts[k], starts[k + 1], block);
        if (k == 0) {
            // It prints its messages as it goes.
            Messages messages;
            GeneSink sink(genes);
            countLines(lines, firstNames, sink, messages);
        } else {
            Messages messages(&kept[k]);
            countLines(lines, shared, *blocks[k - 1], messages);
        }
    });
    for (const std::string& text : kept) std::fwrite(text.data(), 1, text.size(), stdout);

    // The sums, gene ranges on separate threads. A gene no read named was
    // never loaded and has nothing to add.
    const std::size_t geneCount = genes.size();
    const unsigned threads = std::min<unsigned>(parts, 2);
    onThreads(threads, [&](unsigned k) {
        for (std::size_t i = geneCount * k / threads; i < geneCount * (k + 1) / threads; ++i) {
            Gene& gene = genes.gene(i);
            const long long length = genes.countedLength(&gene);
            if (length < 0) continue;
            const auto size = static_cast<std::size_t>(length) + 1;
            if (gene.forwardCounts.size() != size) {  // loaded while counting, not met by the first part
                gene.forwardCounts.assign(size, 0.0f);
                gene.reverseCounts.assign(size, 0.0f);
            }
            for (const auto& part : blocks) {
                gene.forwardTotal += part->total(i, true);
                gene.reverseTotal += part->total(i, false);
            }
            for (std::size_t j = 0; j <= static_cast<std::size_t>(length); ++j) {
                std::uint64_t forward = 0, reverse = 0;
                for (const auto& part : blocks) {
                    forward += part->forward(i)[j];
                    reverse += part->reverse(i)[j];
                }
                addOnes(gene.forwardCounts[j], forward);
                addOnes(gene.reverseCounts[j], reverse);
            }
        }
    });
}

}  // namespace breakfit
