#pragma once

// The order in which the solver's sweeps visit their rows.
//
// Projected Gauss-Seidel takes the rows one after another, each seeing what
// the rows before it did to its bodies' accelerations. Two rows that share no
// moving body, and neither of which reads the other's multiplier, give the
// same bits in either order. Visiting the rows level by level, each row one
// level after the last earlier row it depends on, keeps every such
// dependency in place and puts rows that are independent next to each other,
// so that the processor can work on several of them at once.

#include <cstdint>
#include <vector>

namespace Physics2D
{

struct RowDependency
{
    // A side whose accelerations never change (a body without inverse mass
    // and inertia) orders nothing.
    static constexpr uint32_t Fixed = UINT32_MAX;

    uint32_t body1 = Fixed;  // a key below the key count, or Fixed
    uint32_t body2 = Fixed;
    int32_t normalRow = -1;  // the row whose multiplier bounds this one
    uint8_t group = 0;       // below GroupCount: rows of a level go by group
};

class SweepOrder
{
public:
    static constexpr uint8_t GroupCount = 8;

    // The row indices in visiting order: by level, within a level by group,
    // then by index. Keys are the bodies' numbers, below keyCount.
    const std::vector<uint32_t>& Build(const std::vector<RowDependency>& rows, uint32_t keyCount);
    // Room for a Build of up to rows rows and keyCount keys.
    void ReserveRoom(uint32_t rows, uint32_t keyCount);

private:
    std::vector<uint32_t> levels;
    std::vector<uint32_t> keyLevels;
    std::vector<uint32_t> readerLevels;
    std::vector<uint32_t> starts;
    std::vector<uint32_t> order;
};

} // namespace Physics2D
