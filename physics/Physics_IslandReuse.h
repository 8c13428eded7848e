#pragma once

// Reuse of the solver's results for islands that have not changed.
//
// The rows of a pass fall apart into islands: rows joined by a moving body
// they share or by a friction row's normal row. Bodies that never move
// (without inverse mass and inertia) join nothing. The sweeps of one island
// read and write nothing of another, so each island's results are a function
// of its own inputs alone: its rows' packed values (Jacobian, mass-scaled
// values, right-hand side, diagonal, bounds, starting multiplier, friction
// coefficient), which rows share which body, the bodies' starting
// accelerations and the number of sweeps. When every one of these is, bit
// for bit, the input of an island solved in the last pass of the same mode
// (bodies resting exactly where they rested), the sweeps would repeat that
// island's results bit for bit; they are copied instead of computed.
//
// An island is recognised by its content, never by its bodies, so a match
// is always exact. Islands that touch the solver's spare slot (shared with
// bodies outside the pass) are always solved.

#include "Physics_SweepOrder.h"

#include <cstdint>
#include <vector>

namespace Physics2D
{

struct ConstraintRowLink;

// The solver's per-row and per-body arrays as the sweeps start and end.
struct IslandRows
{
    const std::vector<RowDependency>* dependencies = nullptr;
    const float* jacobians = nullptr;   // 6 a row, normalised
    const float* massScaled = nullptr;  // 6 a row
    const float* rightHandSides = nullptr;
    const float* diagonal = nullptr;
    const ConstraintRowLink* links = nullptr;
    float* lowerBounds = nullptr;
    float* upperBounds = nullptr;
    float* multipliers = nullptr;
    float* accelerations = nullptr;  // slotStride a body, by key
    uint32_t slotStride = 4;
    uint32_t bodyCount = 0;  // key bodyCount is the spare slot
    uint32_t iterations = 0;
    uint8_t mode = 0;
};

class IslandReuse
{
public:
    static constexpr uint32_t ModeCount = 2;

    // Splits the rows into islands and fills those seen in the last pass of
    // this mode with their results. Returns, per row, 1 when it must still
    // be solved and 0 when its island's results were copied.
    const std::vector<uint8_t>& Begin(const IslandRows& rows);
    // Records the results of the islands solved since Begin.
    void End(const IslandRows& rows);
    // Room for passes of up to rows rows and keyCount body keys (the spare
    // slot's included).
    void ReserveRoom(uint32_t rows, uint32_t keyCount);

    // The islands of the last pass of a mode, and how many were reused.
    uint32_t GetIslandCount(uint8_t mode) const { return passIslands[mode]; }
    uint32_t GetReusedIslandCount(uint8_t mode) const { return passReused[mode]; }

private:
    struct Entry
    {
        uint64_t hash = 0;
        uint32_t signatureStart = 0;
        uint32_t signatureLength = 0;
        uint32_t resultStart = 0;
    };

    // Signatures and results of one pass's islands; entries sorted by hash.
    struct Table
    {
        std::vector<uint32_t> signatures;
        std::vector<float> results;
        std::vector<Entry> entries;

        void Clear();
        void ReserveRoom(uint32_t rows, uint32_t keyCount);
        const Entry* Find(uint64_t hash, const uint32_t* signature, uint32_t length) const;
    };

    // Words of a signature: sweeps, rows and bodies; per row the Jacobian,
    // the mass-scaled values, six more values and three places; per body
    // its starting accelerations.
    static constexpr uint32_t HeaderWords = 3;
    static constexpr uint32_t RowWords = 6 + 6 + 6 + 3;

    void FindIslands(const IslandRows& rows);
    uint32_t Root(uint32_t element);
    void Join(uint32_t a, uint32_t b);
    // Appends island's signature to the current table; false when the island
    // may not be reused.
    bool WriteSignature(const IslandRows& rows, uint32_t island);
    void CopyResults(const IslandRows& rows, uint32_t island, const float* results);
    void WriteResults(const IslandRows& rows, uint32_t island);

    std::vector<uint32_t> parents;       // rows, then body keys
    std::vector<uint32_t> rowIsland;     // island number of each row
    std::vector<uint32_t> islandStarts;  // islandCount + 1 offsets into islandRows
    std::vector<uint32_t> islandRows;    // row indices by island, in row order
    std::vector<uint32_t> rowPlace;      // a row's place within its island
    std::vector<uint32_t> keyPlace;      // a body key's place within its island
    std::vector<uint32_t> bodyStarts;    // islandCount + 1 offsets into islandBodies
    std::vector<uint32_t> islandBodies;  // body keys by island, by first use
    std::vector<uint32_t> nextPlace;     // scratch of FindIslands
    struct Solved
    {
        uint32_t island;
        uint32_t entry;  // in this pass's table
    };
    std::vector<Solved> solved;
    std::vector<uint8_t> solveRow;
    uint32_t islandCount = 0;
    uint32_t passIslands[ModeCount] = {};
    uint32_t passReused[ModeCount] = {};
    Table tables[ModeCount][2];  // [mode][0] the last pass's, [mode][1] this one's
};

} // namespace Physics2D
