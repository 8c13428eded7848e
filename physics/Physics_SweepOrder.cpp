#include "Physics_SweepOrder.h"

#include "Physics_PassArrays.h"

#include <algorithm>

namespace Physics2D
{

namespace
{
// The counting sort's bucket offsets: one per group of each level up to the
// deepest, and one more.
std::size_t BucketCount(std::size_t deepest)
{
    return (deepest + 1) * SweepOrder::GroupCount + 1;
}
} // namespace

void SweepOrder::ReserveRoom(uint32_t rows, uint32_t keyCount)
{
    const std::size_t n = rows;
    for (std::vector<uint32_t>* perRow : {&levels, &readerLevels, &order})
        ReserveAhead(*perRow, n);
    ReserveAhead(keyLevels, keyCount);
    // A row's level is at most one more than the deepest before it, so no
    // level exceeds the row count.
    ReserveAhead(starts, BucketCount(n));
}

const std::vector<uint32_t>& SweepOrder::Build(const std::vector<RowDependency>& rows, uint32_t keyCount)
{
    const std::size_t n = rows.size();
    AssignForPass(levels, n, 0u);
    AssignForPass(keyLevels, keyCount, 0u);
    AssignForPass(readerLevels, n, 0u);  // the latest level that reads a row's multiplier before the row runs
    uint32_t deepest = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const RowDependency& row = rows[i];
        uint32_t level = readerLevels[i];
        if (row.body1 != RowDependency::Fixed)
            level = std::max(level, keyLevels[row.body1]);
        if (row.body2 != RowDependency::Fixed)
            level = std::max(level, keyLevels[row.body2]);
        const bool linkedBack = row.normalRow >= 0 && static_cast<std::size_t>(row.normalRow) < i;
        const bool linkedAhead = row.normalRow >= 0 && static_cast<std::size_t>(row.normalRow) > i &&
                                 static_cast<std::size_t>(row.normalRow) < n;
        if (linkedBack)
            level = std::max(level, levels[static_cast<std::size_t>(row.normalRow)]);
        ++level;
        levels[i] = level;
        if (row.body1 != RowDependency::Fixed)
            keyLevels[row.body1] = level;
        if (row.body2 != RowDependency::Fixed)
            keyLevels[row.body2] = level;
        if (linkedAhead)
        {
            uint32_t& reader = readerLevels[static_cast<std::size_t>(row.normalRow)];
            reader = std::max(reader, level);
        }
        deepest = std::max(deepest, level);
    }

    // A counting sort on (level, group); equal keys keep their index order.
    AssignForPass(starts, BucketCount(deepest), 0u);
    auto bucket = [&](std::size_t i) {
        return static_cast<std::size_t>(levels[i]) * GroupCount + std::min<uint8_t>(rows[i].group, GroupCount - 1);
    };
    for (std::size_t i = 0; i < n; ++i)
        ++starts[bucket(i) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    ResizeForPass(order, n);
    for (std::size_t i = 0; i < n; ++i)
        order[starts[bucket(i)]++] = static_cast<uint32_t>(i);
    return order;
}

} // namespace Physics2D
