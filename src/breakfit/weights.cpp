/*
 * Reads a sectioned weight file into a WeightModel. Reader scans lines through a LineSource and
 * dispatches on bracketed headers: parameters, pssmblock, pssmweights and pssmscalers inside a
 * block, and globals. Each section reader consumes lines up to the next line starting with "[" and
 * pushes that line back, so the enclosing loop sees it next. Any format error is thrown as
 * MalformedWeights with the LineSource's line number; readWeightFile catches it, prints it and
 * reports Malformed. After a clean read, finish derives the width and the per-set gains, and then
 * the user's hook runs.
 */
#include "weights.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace breakfit {

namespace {
constexpr int kMaxBlocks = 1000;  // guards the block list against absurd numbers

bool isBlank(std::string_view line)
{
    // An empty line counts as blank.
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The character after the first "," (or '\0' when there is none).
char flagAfterComma(std::string_view line, bool* hasComma = nullptr)
{
    const std::size_t comma = line.find(',');
    if (hasComma) *hasComma = comma != std::string_view::npos;
    // For example, "w,Y" gives 'Y', and "w," gives '\0' because nothing follows the comma.
    return comma != std::string_view::npos && comma + 1 < line.size() ? line[comma + 1] : '\0';
}

// current_ is the block being filled, setCounter_ is the index of its next weight set, and
// scalerBlock_ is the block that the first scalers section settled on.
class Reader {
public:
    Reader(std::FILE* file, WeightModel& model, weightFileUser& user) : lines_(file), model_(model), user_(user) {}

    void run()
    {
        std::string_view line;
        // Lines outside any known section are ignored. A section reader that stops at a header
        // leaves it pushed back, so this loop dispatches it.
        while (lines_.next(line)) {
            if (startsWith(line, "[parameters")) user_.readParameters(lines_);
            else if (startsWith(line, "[pssmblock")) readBlock(line);
            else if (startsWith(line, "[globals]")) readGlobals();
        }
        if (model_.blocks.size() >= 2 && model_.globals.size() < 3)
            fail("a model of two or more blocks needs three globals, found " + std::to_string(model_.globals.size()));
    }

private:
    // The line number counts lines read from the file, and a pushed-back line is not counted
    // again.
    [[noreturn]] void fail(const std::string& why) { throw MalformedWeights(lines_.lineNumber(), why); }

    void readBlock(std::string_view header)
    {
        // substr(10) skips "[pssmblock", so "[pssmblock 2]" gives 2 and grows the block list to
        // three. A header with no digits gives block 0.
        const long long number = leadingInteger(header.substr(10));
        if (number < 0 || number >= kMaxBlocks) fail("block number out of range");
        if (model_.blocks.size() < static_cast<std::size_t>(number) + 1) model_.blocks.resize(number + 1);
        current_ = static_cast<std::size_t>(number);
        // Naming a block again starts its sets over from set 0, and readWeights overwrites their
        // rows in place.
        setCounter_ = 0;
        std::string_view line;
        while (lines_.next(line)) {
            if (isBlank(line)) continue;
            if (startsWith(line, "[pssmweights")) readWeights(line);
            else if (startsWith(line, "[pssmscalers")) readScalers(line);
            else { lines_.pushBack(); return; }
        }
    }

    void readWeights(std::string_view header)
    {
        auto& sets = model_.blocks[current_].sets;
        if (sets.size() <= setCounter_) sets.resize(setCounter_ + 1);
        WeightSet& set = sets[setCounter_++];
        set.rows.clear();
        bool hasComma = false;
        const char flag = flagAfterComma(header, &hasComma);
        // Without a comma the set's flag is left as it is. With a comma, anything but 'N' right
        // after it, including nothing, means optimise.
        if (hasComma) set.optimise = flag != 'N';
        std::string_view line;
        while (lines_.next(line)) {
            if (startsWith(line, "[")) { lines_.pushBack(); return; }
            if (isBlank(line)) continue;
            if (startsWith(line, "gain,")) readGain(line, set);
            else set.rows.push_back(readRow(line));
        }
    }

    // Each row needs four comma-terminated probabilities, so "0.1,0.2,0.3,0.4" fails, while
    // "0.1,0.2,0.3,0.4,Y" marks every value of the row as optimised.
    WeightRow readRow(std::string_view line)
    {
        double p[4];
        std::size_t start = 0;
        for (double& value : p) {
            const std::size_t comma = line.find(',', start);
            if (comma == std::string_view::npos) fail("row with fewer than four probabilities");
            value = leadingReal(line.substr(start, comma - start));
            start = comma + 1;
        }
        const bool flag = start < line.size() && line[start] == 'Y';
        WeightRow row;
        double shape[3];
        shapeFromProbabilities(p, shape);
        for (int i = 0; i < 4; ++i) row.logProb[i] = {storeProbability(p[i]), flag};
        for (int i = 0; i < 3; ++i) row.shape[i] = {shape[i], flag};
        return row;
    }

    void readGain(std::string_view line, WeightSet& set)
    {
        // substr(5) skips "gain,". For "gain,100,Y" the gain is 100, stored as log10 = 2 with
        // optimise set, and finish turns it back into 100.
        const std::string_view rest = line.substr(5);
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) fail("gain line without its second \",\"");
        const double gain = leadingReal(rest.substr(0, comma));
        // This rejects zero, negative values and a missing number, which leadingReal reads as 0.
        if (!(gain > 0.0)) fail("gain must be positive");
        set.gain = {std::log10(gain), comma + 1 < rest.size() && rest[comma + 1] == 'Y'};
    }

    void readScalers(std::string_view header)
    {
        // substr(12) skips "[pssmscalers".
        const long long base = leadingInteger(header.substr(12));
        WeightSet* target;
        // scalerBase is -1 from reset until the first scalers section, so only that section takes
        // this branch.
        if (model_.scalerBase < 0) {
            auto& sets = model_.blocks[current_].sets;
            if (base < 0 || static_cast<std::size_t>(base) >= sets.size())
                fail("no weight set " + std::to_string(base) + " to scale in this block");
            // For example, with sets 0, 1 and 2 and base 1, set 1 becomes set 0 of a new block
            // inserted right after, and the resize to 1 leaves the current block only set 0.
            if (base > 0) {
                // Weight set K becomes set 0 of a new block right after this one.
                Block scaled;
                scaled.sets.push_back(std::move(sets[base]));
                sets.resize(base);
                model_.blocks.insert(model_.blocks.begin() + static_cast<long>(current_) + 1, std::move(scaled));
                ++current_;
            }
            model_.scalerBase = static_cast<int>(base);
            scalerBlock_ = current_;
            target = &model_.blocks[current_].sets[0];
        } else {
            // Each later scalers section must stay in that block. It appends a copy of set 0 with
            // the same rows but no gain or scalers, and the following lines rescale that copy.
            if (current_ != scalerBlock_) fail("scalers section outside the scaled block");
            auto& sets = model_.blocks[current_].sets;
            WeightSet copy = sets[0];
            copy.gain = {};
            copy.scalers.clear();
            sets.push_back(std::move(copy));
            target = &sets.back();
        }

        std::size_t row = 0;
        std::string_view line;
        while (lines_.next(line)) {
            if (startsWith(line, "[")) { lines_.pushBack(); return; }
            if (isBlank(line)) continue;
            if (startsWith(line, "gain,")) { readGain(line, *target); continue; }
            // Scale factors apply to the rows in order. Having fewer factors than rows leaves the
            // remaining rows as read.
            if (row >= target->rows.size()) fail("more scale factors than rows");
            const double scale = leadingReal(line);
            target->scalers.push_back({scale, flagAfterComma(line) == 'Y'});
            WeightRow& r = target->rows[row++];
            const double shape[3] = {r.shape[0].value, r.shape[1].value, r.shape[2].value};
            double p[4];
            // The row's stored shape, scaled by the factor, gives four new probabilities, and each
            // takes its optimise flag from the first shape value.
            probabilitiesFromShape(shape, scale, p);
            for (int i = 0; i < 4; ++i) r.logProb[i] = {storeProbability(p[i]), r.shape[0].optimise};
        }
    }

    void readGlobals()
    {
        std::string_view line;
        while (lines_.next(line)) {
            if (startsWith(line, "[")) { lines_.pushBack(); return; }
            // Every line is a value, a blank one 0: the globals are numbered
            // by line, so skipping one would shift the calibration.
            model_.globals.push_back({leadingReal(line), flagAfterComma(line) == 'Y'});
        }
    }

    LineSource lines_;
    WeightModel& model_;
    weightFileUser& user_;
    std::size_t current_ = 0;
    std::size_t setCounter_ = 0;
    std::size_t scalerBlock_ = 0;
};
}  // namespace

double storeProbability(double p)
{
    // Non-positive values are shifted instead of logged, so 0 is stored as -100, while 0.5 is
    // stored as about -0.693.
    return p > 0.0 ? std::log(p) : p - 100.0;
}

void shapeFromProbabilities(const double p[4], double shape[3])
{
    // A zero denominator means no information about that split: neutral 0.
    const double sum = p[0] + p[1] + p[2] + p[3];
    const double at = p[0] + p[3];
    const double cg = p[1] + p[2];
    // For (0.4, 0.1, 0.1, 0.4): the sum is 1 and at is 0.8, so shape[0] = -0.6, while shape[1] and
    // shape[2] are 0 because each pair is even.
    shape[0] = sum != 0.0 ? 1.0 - 2.0 * at / sum : 0.0;
    shape[1] = at != 0.0 ? 1.0 - 2.0 * p[3] / at : 0.0;
    shape[2] = cg != 0.0 ? 1.0 - 2.0 * p[2] / cg : 0.0;
}

void probabilitiesFromShape(const double shape[3], double a, double p[4])
{
    const double x = shape[0], y = shape[1], z = shape[2];
    p[0] = 0.25 * (1 - a * x) * (1 + a * y);
    p[1] = 0.25 * (1 + a * x) * (1 + a * z);
    p[2] = 0.25 * (1 + a * x) * (1 - a * z);
    p[3] = 0.25 * (1 - a * x) * (1 - a * y);
}

void WeightModel::reset()
{
    // Starts with one block holding one empty set, so a weights section before any block header
    // has somewhere to go.
    blocks.assign(1, Block{});
    blocks[0].sets.resize(1);
    scalerBase = -1;
}

void WeightModel::useDefault()
{
    globals = {{0.0, true}, {1.0, true}, {0.0, true}};
    blocks.assign(1, Block{});
    WeightSet set;
    WeightRow row;
    for (auto& lp : row.logProb) lp = {std::log(0.25), true};
    for (auto& s : row.shape) s = {0.0, true};
    set.rows.assign(8, row);
    blocks[0].sets.push_back(set);
    scalerBase = -1;
    finish();
}

void WeightModel::finish()
{
    // width is the longest set's row count, and gains holds 10 raised to each set's stored gain,
    // set by set and block by block in order.
    width = 0;
    gains.clear();
    for (const Block& block : blocks) {
        for (const WeightSet& set : block.sets) {
            width = std::max(width, static_cast<int>(set.rows.size()));
            gains.push_back(std::pow(10.0, set.gain.value));
        }
    }
}

bool LineSource::next(std::string_view& line)
{
    // A pushed-back line is handed out once more, without counting it again.
    if (pushedBack_) {
        pushedBack_ = false;
        line = current_;
        return true;
    }
    if (!reader_.next(current_)) return false;
    ++lineNumber_;
    // A trailing "\r" is dropped, so files with "\r\n" line ends read the same as files with "\n".
    if (!current_.empty() && current_.back() == '\r') current_.remove_suffix(1);
    line = current_;
    return true;
}

void weightFileUser::readParameters(LineSource& lines)
{
    std::string_view line;
    while (lines.next(line)) {
        // Consumes the section up to the next header, which is pushed back for the caller.
        if (startsWith(line, "[")) { lines.pushBack(); return; }
        // "parameter name,value": read for form's sake; it changes nothing.
        const std::size_t comma = line.find(',');
        if (comma != std::string_view::npos) static_cast<void>(leadingReal(line.substr(comma + 1)));
    }
}

WeightsRead readWeightFile(const std::string& path, WeightModel& model, weightFileUser& user)
{
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    if (!in) {
        std::printf("Unable to open weights file %s\n", path.c_str());
        // An unopenable file leaves the built-in model: three globals and one set of eight uniform
        // rows.
        model.useDefault();
        return WeightsRead::Unreadable;
    }
    model.reset();
    try {
        Reader(in.get(), model, user).run();
    } catch (const MalformedWeights& e) {
        std::printf("Malformed weight file %s, line %ld: %s\n", path.c_str(), e.line, e.what());
        // A malformed file keeps whatever was read before the error, and neither finish nor
        // weightsHook runs.
        return WeightsRead::Malformed;
    }
    model.finish();
    user.weightsHook();
    return WeightsRead::Ok;
}

}  // namespace breakfit
