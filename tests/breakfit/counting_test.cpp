// Counting an alignment file in parallel parts against the single reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "alignment.hpp"
#include "alnmap.hpp"
#include "parallel.hpp"
#include "support.hpp"

using namespace breakfit;

namespace {

// Genes A (20 bases), B (3), a second A (never found: the first wins), and
// one whose name holds a NUL byte.
std::string geneFile()
{
    return std::string(">A desc\nACGTACGTAC\nGTACGTACGT\n>B\r\nACG\r\n>A\nTTTT\n>N") + '\0' + "ul\nACGTA\n";
}

// Every kind of line the reader meets, in an order that puts each next to
// the others somewhere: errors between counted reads, long lines, CR ends,
// missing fields, reads piling up on one position.
std::string alignmentFile()
{
    std::string text;
    const auto add = [&](const std::string& line) { text += line + "\n"; };
    for (int i = 0; i < 30; ++i) {
        add("r" + std::to_string(i) + ":1#0\t+\tA\t" + std::to_string(i % 23) + "\tACGT");
        add("ERR1 x\t-\tB\t" + std::to_string(i % 5 - 2) + "\tAC\r");
        if (i % 7 == 0) add("SRR9 y\t+\tnothere\t3\tA");
        if (i % 11 == 0) add("q:1#\t-\tA\t17\tACGTACGT\tmore");
        if (i % 13 == 0) add("q:1#\t\tA\t4\tAC");  // no strand: reverse
    }
    add("r:1#0\t-\tA\t5\t" + std::string(10050, 'G'));             // cut at 9,999 characters
    add("r:1#0\t-\tB\t-1\t" + std::string(9985, 'C') + "\r");  // its CR is the 9,999th character
    add("r:1#0\t-\tA\t-4\t" + std::string(9987, 'C') + "\r");  // its CR lies beyond the cut
    add(std::string("r:1#0\t+\tN") + '\0' + "ul\t5\tA");
    add(std::string("r:1#0\t+\tN") + '\0' + "ul\t9\tA");
    add("no fields at all");
    add("");
    add("\r");
    add("r:1#0\t+\tA\t20\tA");
    add("r:1#0\t+\tA\t21\tA");
    add("r:1#0\t+\tA\t99999999999\tA");
    for (int i = 0; i < 40; ++i) add("r:1#0\t+\tB\t2\tA");
    text += "r:1#0\t-\tB\t1\tAAA";  // no line end
    return text;
}

struct Counted {
    std::string out;
    std::string map;
    std::vector<long long> totals;
};

// Standard output, map and totals byte for byte those of the single reader.
void expectSameAs(const Counted& got, const Counted& single)
{
    EXPECT_EQ(got.out, single.out);
    EXPECT_EQ(got.map, single.map);
    EXPECT_EQ(got.totals, single.totals);
}

// parts < 0: the single reader. `before` may set counts up first.
Counted count(const bftest::TempDir& dir, std::FILE* alignment, int parts, std::size_t block = 1 << 18,
              void (*before)(GeneIndex&) = nullptr)
{
    GeneIndex genes;
    EXPECT_TRUE(genes.open(dir.file("genes.fa")));
    if (before) before(genes);
    testing::internal::CaptureStdout();
    if (parts < 0) countAlignmentFile(genes, alignment);
    else countAlignmentParallel(genes, alignment, static_cast<unsigned>(parts), block);
    Counted counted;
    counted.out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(writeAlignmentMap(genes, dir.file("out.alnmap")));
    counted.map = dir.read("out.alnmap");
    for (const Gene& gene : genes.genes()) {
        counted.totals.push_back(gene.forwardTotal);
        counted.totals.push_back(gene.reverseTotal);
    }
    return counted;
}

Counted countFile(const bftest::TempDir& dir, int parts, std::size_t block = 1 << 18,
                  void (*before)(GeneIndex&) = nullptr)
{
    const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(dir.file("reads.aln").c_str(), "rb"));
    return count(dir, in.get(), parts, block, before);
}

}  // namespace

TEST(BreakfitCounting, PartsGiveTheSingleReadersCountsAndMessagesInOrder)
{
    bftest::TempDir dir;
    dir.write("genes.fa", geneFile());
    const std::string text = alignmentFile();
    dir.write("reads.aln", text);
    const Counted single = countFile(dir, -1);
    // The fixture reaches every message and count the parts must reproduce.
    ASSERT_NE(single.out.find("Unable to find gene data for nothere\n"), std::string::npos);
    ASSERT_NE(single.out.find("Error N 9\n"), std::string::npos);
    ASSERT_NE(single.out.find("Error A 9992\n"), std::string::npos);
    ASSERT_NE(single.out.find("Error B 9984\n"), std::string::npos);
    ASSERT_NE(single.out.find("Error A 9982\n"), std::string::npos);
    ASSERT_NE(single.map.find(">B\n0:6,0:6,40:6,0:6,\n"), std::string::npos);

    // More parts than lines as well: boundaries fall everywhere, parts are
    // empty or hold a single long line.
    for (const int parts : {0, 1, 2, 3, 4, 5, 7, 8, 13, 31, 64, 150, 400}) {
        SCOPED_TRACE("parts " + std::to_string(parts));
        const Counted split = countFile(dir, parts);
        expectSameAs(split, single);
    }

    // Blocks shorter than a line, than a name, than the long lines: lines
    // cross block ends everywhere and long lines fill whole blocks.
    for (const int parts : {2, 3}) {
        for (const std::size_t block : {1, 2, 7, 64, 9999, 10000, 12000}) {
            SCOPED_TRACE("parts " + std::to_string(parts) + ", block " + std::to_string(block));
            const Counted split = countFile(dir, parts, block);
            expectSameAs(split, single);
        }
    }

    // A file that cannot be read at an offset: read into memory instead.
    std::string copy = text;
    const std::unique_ptr<std::FILE, FileCloser> memory(fmemopen(copy.data(), copy.size(), "rb"));
    ASSERT_TRUE(memory);
    const Counted read = count(dir, memory.get(), 5, 64);
    expectSameAs(read, single);
}

TEST(BreakfitCounting, PartsAddToCountsAlreadyThere)
{
    // As the second of two alignment files is counted: B loaded before, its
    // counts cleared or not, one of them a read short of 2^24, where a float
    // stops counting.
    bftest::TempDir dir;
    dir.write("genes.fa", geneFile());
    dir.write("reads.aln", alignmentFile());
    const auto before = [](GeneIndex& genes) {
        Gene& b = genes.gene(1);
        genes.load(b);
        b.forwardCounts[2] = 16777215.0f;
        b.reverseCounts[0] = 3.0f;
        b.forwardTotal = 16777218;
    };
    const Counted single = countFile(dir, -1, 1 << 18, before);
    ASSERT_NE(single.map.find(">B\n0:9,0:6,16777216:6,0:6,\n"), std::string::npos) << single.map;
    for (const int parts : {1, 2, 5}) {
        SCOPED_TRACE("parts " + std::to_string(parts));
        const Counted split = countFile(dir, parts, 1 << 18, before);
        expectSameAs(split, single);
    }
}

TEST(BreakfitCounting, EmptyAndLineEndOnlyFiles)
{
    bftest::TempDir dir;
    dir.write("genes.fa", geneFile());
    for (const std::string text : {"", "\n", "\n\n\r\n", "x"}) {
        dir.write("reads.aln", text);
        const Counted single = countFile(dir, -1);
        for (const int parts : {1, 2, 6}) {
            const Counted split = countFile(dir, parts, 1);
            EXPECT_EQ(split.out, single.out);
            EXPECT_EQ(split.map, single.map);
        }
    }
}

TEST(BreakfitCounting, FieldsStartAfterTheReadNamesOwnEnd)
{
    // The name ends at the first blank for ERR/SRR names, else at the "#"
    // after the first ":"; the fields follow the next TAB. Without that end
    // every field is empty.
    struct Case {
        std::string line;
        std::string gene;
        long long position;
        std::size_t sequence;
    };
    const std::vector<Case> cases = {
        {"HWI-1:4:0#0/1\t+\tg1\t12\tACGT", "g1", 12, 4},
        {"ERR1.1 a:b#c\t-\tg2\t3\tAC", "g2", 3, 2},       // the blank, not the "#"
        {"SRR9 x\tname\t+\tg3\t4\tA", "+", 0, 1},         // the TAB after the blank, wherever it lies
        {"ERR1.1\t+\tg\t1\tA", "", 0, 0},                 // no blank: no fields
        {"ER\t+\tg\t1\tA", "", 0, 0},                     // too short for ERR, and no ":"
        {"r#1:2\t+\tg\t1\tA", "", 0, 0},                  // a "#" only before the ":"
        {"r:1\tx#2\t+\tg4\t5\tAC", "g4", 5, 2},           // the "#" lies beyond a TAB
        {"r:1#", "", 0, 0},                               // a name and nothing else
        {"r:1#\t+\tg5", "g5", 0, 0},                      // missing position and sequence
        {"r:1#\t+\tg6\t7\tACG\textra", "g6", 7, 3},       // the sequence ends at a TAB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const AlignedRead read = parseAlignmentLine(c.line);
        EXPECT_EQ(read.gene, c.gene);
        EXPECT_EQ(read.position, c.position);
        EXPECT_EQ(read.sequence.size(), c.sequence);
    }
}
