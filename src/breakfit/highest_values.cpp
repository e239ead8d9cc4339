#include "highest_values.hpp"

#include <algorithm>
#include <cstring>

namespace breakfit {

// Values at or below 0, and NaN, are never ranked, as findWorst never counts
// them.
void HighestValues::scan(const double* values, int n)
{
    buffer_.resize(2 * static_cast<std::size_t>(n + 1));
    start_ = size_ = 0;
    for (int k = 0; k <= n; ++k)
        if (values[k] > 0.0) buffer_[size_++] = {values[k], k};
    std::sort(buffer_.begin(), buffer_.begin() + size_, above);
    valid_ = true;
}

void HighestValues::replaced(int index, double value)
{
    if (!valid_) return;
    Entry* first = buffer_.data() + start_;
    int at = 0;
    while (at < size_ && first[at].index != index) ++at;
    if (at < size_) {
        // Out with the old value: the entries above it move down one.
        if (at > 0) std::memmove(first + 1, first, at * sizeof(Entry));
        ++start_;
        --size_;
    }
    if (!(value > 0.0)) return;
    if (start_ + size_ == static_cast<int>(buffer_.size())) {
        std::memmove(buffer_.data(), buffer_.data() + start_, size_ * sizeof(Entry));
        start_ = 0;
    }
    first = buffer_.data() + start_;
    const Entry entry{value, index};
    // The first entry that ranks below the new one, found without branches:
    // where new values land is too random for a branch predictor.
    Entry* place = first;
    for (int length = size_; length > 1;) {
        const int half = length / 2;
        place = above(place[half - 1], entry) ? place + half : place;
        length -= half;
    }
    if (size_ > 0 && above(*place, entry)) ++place;
    std::memmove(place + 1, place, (first + size_ - place) * sizeof(Entry));
    *place = entry;
    ++size_;
}

bool HighestValues::worst(int& index, double& worstValue, double& secondValue) const
{
    if (!valid_) return false;
    const Entry* first = buffer_.data() + start_;
    index = size_ > 0 ? first[0].index : 0;
    worstValue = size_ > 0 ? first[0].value : 0.0;
    secondValue = size_ > 1 ? first[1].value : 0.0;
    return true;
}

}  // namespace breakfit
