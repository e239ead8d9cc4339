// The simplex's positive values in rank order, kept through replacements,
// so that the worst and the second-worst vertex (findWorst's answer) and the
// ones after them are known without a scan of every value per iteration.
#pragma once

#include <vector>

namespace breakfit {

class HighestValues {
public:
    // Ranks values[0..n] afresh.
    void scan(const double* values, int n);
    // Forgets the ranking: the values changed without replaced().
    void clear() { valid_ = false; }
    // values[index] is now value; nothing while the ranking is forgotten.
    void replaced(int index, double value);
    // findWorst's three results, if the ranking is kept.
    bool worst(int& index, double& worstValue, double& secondValue) const;

    int size() const { return valid_ ? size_ : 0; }
    // The index of the value at this rank, 0 the highest.
    int index(int rank) const { return buffer_[start_ + rank].index; }

private:
    struct Entry {
        double value;
        int index;
    };
    // Higher value first; the first index among equal values.
    static bool above(const Entry& a, const Entry& b)
    {
        return (a.value > b.value) | ((a.value == b.value) & (a.index < b.index));
    }

    // The ranking is buffer_[start_, start_ + size_): the highest leaves by
    // moving start_, and the room behind it is taken back when the end is
    // reached, so neither end moves many entries.
    std::vector<Entry> buffer_;
    int start_ = 0, size_ = 0;
    bool valid_ = false;
};

}  // namespace breakfit
