// Weight files: position-specific weight models in blocks of weight sets,
// their gains, scaled copies and the calibration globals.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text.hpp"

namespace breakfit {

struct Flagged {
    double value = 0.0;
    bool optimise = false;
};

struct WeightRow {
    Flagged logProb[4];  // A, C, G, T
    Flagged shape[3];    // x, y, z
};

struct WeightSet {
    std::vector<WeightRow> rows;
    std::vector<Flagged> scalers;
    bool optimise = false;
    Flagged gain;  // base-10 logarithm of the gain
};

struct Block {
    std::vector<WeightSet> sets;
};

struct WeightModel {
    std::vector<Block> blocks;
    std::vector<Flagged> globals;  // kept across weight files
    int width = 0;                 // largest row count
    std::vector<double> gains;     // plain factors, block by block, set by set
    int scalerBase = -1;

    void reset();          // one block with one empty set; globals stay
    void useDefault();     // the model used when no weight file can be read
    void finish();         // width and gain list
    double global(std::size_t i) const { return i < globals.size() ? globals[i].value : 0.0; }
};

// A probability is kept as its natural logarithm, or as p - 100 when p <= 0.
double storeProbability(double p);
void shapeFromProbabilities(const double p[4], double shape[3]);
void probabilitiesFromShape(const double shape[3], double scale, double p[4]);

// Line source handed to section readers; a line that ends a section can be
// pushed back so the caller looks at it as the next header.
class LineSource {
public:
    explicit LineSource(std::FILE* file) : reader_(file) {}
    bool next(std::string_view& line);
    void pushBack() { pushedBack_ = true; }
    long lineNumber() const { return lineNumber_; }

private:
    LineReader reader_;
    std::string_view current_;
    bool pushedBack_ = false;
    long lineNumber_ = 0;
};

// Reader of a weight file's "[parameters" section.
class weightFileUser {
public:
    virtual ~weightFileUser() = default;
    virtual void weightsHook() {}
    // Reads lines up to the next line beginning with "[" (left for the caller).
    virtual void readParameters(LineSource& lines);
};

struct MalformedWeights : std::runtime_error {
    MalformedWeights(long line, const std::string& why) : std::runtime_error(why), line(line) {}
    long line;
};

enum class WeightsRead { Ok, Unreadable, Malformed };

// Rebuilds model from the file at path. Unreadable files fall back to the
// default model; malformed ones are reported and leave the model unusable.
WeightsRead readWeightFile(const std::string& path, WeightModel& model, weightFileUser& user);

}  // namespace breakfit
