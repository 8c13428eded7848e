/*
 * Spares the solver the sweeps of row groups whose inputs it has just solved. Begin partitions the
 * rows with a union-find, writes each island's inputs as a signature into the current table and
 * looks that up in the previous table of the same mode. Hits are copied into the solver's arrays
 * and flagged 0; the caller sweeps the other rows, and End then collects their results from the
 * same arrays, sorts the entries and swaps the tables. End relies on the partition and the solved
 * list Begin left, so each Begin needs its End, with the same rows and mode, before the next
 * Begin.
 */
#include "Physics_IslandReuse.h"

#include "Physics_ConstraintSolver.h"
#include "Physics_PassArrays.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

namespace Physics2D
{

namespace
{
constexpr uint32_t None = UINT32_MAX;

// Hashes the first and the last words only: the hash just picks the
// candidates, whose whole signatures are then compared.
uint64_t Hash(const uint32_t* words, std::size_t count)
{
    // Up to 128 words are hashed whole, longer signatures by their first 64 and last 64. Long
    // islands of equal length that differ only in between share a hash, which Find allows for.
    constexpr std::size_t Sample = 64;
    uint64_t hash = 0x9e3779b97f4a7c15ull ^ count;
    auto mix = [&hash](uint32_t word) {
        hash = (hash ^ word) * 0xff51afd7ed558ccdull;
        hash ^= hash >> 29;
    };
    if (count <= 2 * Sample)
    {
        for (std::size_t i = 0; i < count; ++i)
            mix(words[i]);
        return hash;
    }
    for (std::size_t i = 0; i < Sample; ++i)
        mix(words[i]);
    for (std::size_t i = count - Sample; i < count; ++i)
        mix(words[i]);
    return hash;
}
} // namespace

void IslandReuse::Table::Clear()
{
    signatures.clear();
    results.clear();
    entries.clear();
}

// Each row and each body key belongs to one island, and a pass has at most
// one island per row.
void IslandReuse::Table::ReserveRoom(uint32_t rows, uint32_t keyCount)
{
    const std::size_t n = rows;
    const std::size_t bodyWords = ConstraintSolver::SlotStride * static_cast<std::size_t>(keyCount);
    ReserveAhead(signatures, (HeaderWords + RowWords) * n + bodyWords);
    ReserveAhead(results, 3 * n + bodyWords);
    ReserveAhead(entries, n);
}

const IslandReuse::Entry* IslandReuse::Table::Find(uint64_t hash, const uint32_t* signature, uint32_t length) const
{
    // The binary search needs entries sorted by hash. End sorts them just before the swap, so only
    // the previous pass's table can be searched, not the one being filled.
    auto it = std::lower_bound(entries.begin(), entries.end(), hash,
                               [](const Entry& entry, uint64_t value) { return entry.hash < value; });
    for (; it != entries.end() && it->hash == hash; ++it)
    {
        // Equal hashes may belong to different islands, so the walk goes on through the whole run
        // of them. Checking the length first also keeps memcmp within the stored signature.
        if (it->signatureLength == length &&
            std::memcmp(&signatures[it->signatureStart], signature, length * sizeof(uint32_t)) == 0)
            return &*it;
    }
    return nullptr;
}

uint32_t IslandReuse::Root(uint32_t element)
{
    while (parents[element] != element)
    {
        // Path halving: each step points the element at its grandparent, which keeps later walks
        // short without a second loop.
        parents[element] = parents[parents[element]];
        element = parents[element];
    }
    return element;
}

void IslandReuse::Join(uint32_t a, uint32_t b)
{
    a = Root(a);
    b = Root(b);
    // The smaller index becomes the root. As rows come before body keys, the root of a set
    // containing a row is its lowest row, which the numbering in FindIslands depends on.
    if (a != b)
        parents[std::max(a, b)] = std::min(a, b);
}

void IslandReuse::FindIslands(const IslandRows& rows)
{
    const std::vector<RowDependency>& dependencies = *rows.dependencies;
    const auto n = static_cast<uint32_t>(dependencies.size());
    const uint32_t keyCount = rows.bodyCount + 1;
    // Elements 0 to n - 1 are rows, the rest body keys: with 5 rows, body key 2 is element 7.
    ResizeForPass(parents, static_cast<std::size_t>(n) + keyCount);
    std::iota(parents.begin(), parents.end(), 0u);
    for (uint32_t i = 0; i < n; ++i)
    {
        const RowDependency& row = dependencies[i];
        // A fixed body must not join rows, or everything resting on the same ground would become
        // one island.
        if (row.body1 != RowDependency::Fixed)
            Join(i, n + row.body1);
        if (row.body2 != RowDependency::Fixed)
            Join(i, n + row.body2);
        if (row.normalRow >= 0)
            Join(i, static_cast<uint32_t>(row.normalRow));
    }

    // Islands are numbered by their first row; a root is always a row, the
    // lowest of its island.
    ResizeForPass(rowIsland, n);
    islandCount = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t root = Root(i);
        // The root is never above i, so its number is already set when a later row asks for it.
        // Roots 0, 0, 2, 0 give islands 0, 0, 1, 0.
        rowIsland[i] = root == i ? islandCount++ : rowIsland[root];
    }

    // A counting sort. Sizes are counted one place to the right, so that the running sum turns
    // them into offsets: islands of 3 rows and 1 row give 0, 3, 1 and then 0, 3, 4.
    AssignForPass(islandStarts, static_cast<std::size_t>(islandCount) + 1, 0u);
    for (uint32_t i = 0; i < n; ++i)
        ++islandStarts[rowIsland[i] + 1];
    std::partial_sum(islandStarts.begin(), islandStarts.end(), islandStarts.begin());
    ResizeForPass(islandRows, n);
    ResizeForPass(rowPlace, n);
    std::vector<uint32_t>& next = nextPlace;
    ReserveForPass(next, islandCount);
    // The write cursors are a copy, because islandStarts is still needed to turn a position into a
    // place within the island.
    next.assign(islandStarts.begin(), islandStarts.end() - 1);
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t island = rowIsland[i];
        rowPlace[i] = next[island] - islandStarts[island];
        islandRows[next[island]++] = i;
    }

    AssignForPass(keyPlace, keyCount, None);
    ResizeForPass(bodyStarts, static_cast<std::size_t>(islandCount) + 1);
    islandBodies.clear();
    for (uint32_t island = 0; island < islandCount; ++island)
    {
        bodyStarts[island] = static_cast<uint32_t>(islandBodies.size());
        uint32_t local = 0;
        for (uint32_t k = islandStarts[island]; k < islandStarts[island + 1]; ++k)
        {
            const RowDependency& row = dependencies[islandRows[k]];
            for (uint32_t key : {row.body1, row.body2})
            {
                // One keyPlace array serves all islands, since a moving body's key occurs in one
                // island only. Places restart at 0 in each island and follow first use, so an
                // island still matches when its bodies' keys have changed.
                if (key == RowDependency::Fixed || keyPlace[key] != None)
                    continue;
                keyPlace[key] = local++;
                islandBodies.push_back(key);
            }
        }
    }
    bodyStarts[islandCount] = static_cast<uint32_t>(islandBodies.size());
}

void IslandReuse::ReserveRoom(uint32_t rows, uint32_t keyCount)
{
    const std::size_t n = rows;
    for (std::vector<uint32_t>* perRow : {&rowIsland, &islandRows, &rowPlace, &nextPlace})
        ReserveAhead(*perRow, n);
    for (std::vector<uint32_t>* perIsland : {&islandStarts, &bodyStarts})
        ReserveAhead(*perIsland, n + 1);
    ReserveAhead(parents, n + keyCount);
    ReserveAhead(keyPlace, keyCount);
    ReserveAhead(islandBodies, keyCount);
    ReserveAhead(solved, n);
    ReserveAhead(solveRow, n);
    for (auto& modeTables : tables)
    {
        for (Table& table : modeTables)
            table.ReserveRoom(rows, keyCount);
    }
}

bool IslandReuse::WriteSignature(const IslandRows& rows, uint32_t island)
{
    std::vector<uint32_t>& words = tables[rows.mode][1].signatures;
    const std::vector<RowDependency>& dependencies = *rows.dependencies;
    const uint32_t first = islandStarts[island];
    const uint32_t last = islandStarts[island + 1];
    const uint32_t bodyCount = bodyStarts[island + 1] - bodyStarts[island];
    const std::size_t start = words.size();
    // The full length is claimed before writing, so that out stays valid throughout. One row with
    // two moving bodies at a stride of 4 takes 3 + 21 + 8 = 32 words.
    ResizeForPass(words, start + HeaderWords + RowWords * (last - first) + rows.slotStride * bodyCount);
    uint32_t* out = &words[start];
    *out++ = rows.iterations;
    *out++ = last - first;
    *out++ = bodyCount;
    // Bits are stored rather than values: 0.0 and -0.0 count as different inputs.
    auto put = [&out](float value) { *out++ = std::bit_cast<uint32_t>(value); };
    for (uint32_t k = first; k < last; ++k)
    {
        const uint32_t i = islandRows[k];
        const RowDependency& row = dependencies[i];
        // Returning here leaves a partly written signature, which Begin cuts off.
        if (row.body1 == rows.bodyCount || row.body2 == rows.bodyCount)
            return false;  // the spare slot is shared beyond the island
        const float* J = &rows.jacobians[6 * static_cast<std::size_t>(i)];
        const float* B = &rows.massScaled[6 * static_cast<std::size_t>(i)];
        for (int c = 0; c < 6; ++c)
            put(J[c]);
        for (int c = 0; c < 6; ++c)
            put(B[c]);
        for (float value : {rows.rightHandSides[i], rows.diagonal[i], rows.lowerBounds[i], rows.upperBounds[i],
                            rows.multipliers[i], rows.links[i].coefficient})
            put(value);
        *out++ = row.body1 == RowDependency::Fixed ? None : keyPlace[row.body1];
        *out++ = row.body2 == RowDependency::Fixed ? None : keyPlace[row.body2];
        *out++ = row.normalRow >= 0 ? rowPlace[static_cast<std::size_t>(row.normalRow)] : None;
    }
    for (uint32_t b = bodyStarts[island]; b < bodyStarts[island + 1]; ++b)
    {
        const float* slot = &rows.accelerations[rows.slotStride * static_cast<std::size_t>(islandBodies[b])];
        for (uint32_t c = 0; c < rows.slotStride; ++c)
            put(slot[c]);
    }
    return true;
}

// Reads the layout WriteResults stores: three floats a row, then one slot a body, so 2 rows and 1
// body at a stride of 4 take 10. Equal signatures guarantee equal counts and the same local order,
// so results land correctly even where row indices and body keys differ.
void IslandReuse::CopyResults(const IslandRows& rows, uint32_t island, const float* results)
{
    for (uint32_t k = islandStarts[island]; k < islandStarts[island + 1]; ++k)
    {
        const uint32_t i = islandRows[k];
        rows.multipliers[i] = *results++;
        rows.lowerBounds[i] = *results++;
        rows.upperBounds[i] = *results++;
    }
    for (uint32_t b = bodyStarts[island]; b < bodyStarts[island + 1]; ++b)
    {
        float* slot = &rows.accelerations[rows.slotStride * static_cast<std::size_t>(islandBodies[b])];
        std::memcpy(slot, results, rows.slotStride * sizeof(float));
        results += rows.slotStride;
    }
}

void IslandReuse::WriteResults(const IslandRows& rows, uint32_t island)
{
    std::vector<float>& results = tables[rows.mode][1].results;
    for (uint32_t k = islandStarts[island]; k < islandStarts[island + 1]; ++k)
    {
        const uint32_t i = islandRows[k];
        results.push_back(rows.multipliers[i]);
        results.push_back(rows.lowerBounds[i]);
        results.push_back(rows.upperBounds[i]);
    }
    for (uint32_t b = bodyStarts[island]; b < bodyStarts[island + 1]; ++b)
    {
        const float* slot = &rows.accelerations[rows.slotStride * static_cast<std::size_t>(islandBodies[b])];
        results.insert(results.end(), slot, slot + rows.slotStride);
    }
}

const std::vector<uint8_t>& IslandReuse::Begin(const IslandRows& rows)
{
    FindIslands(rows);
    const Table& last = tables[rows.mode][0];
    Table& current = tables[rows.mode][1];
    current.Clear();
    // Every row starts as one to be solved; only a match clears it.
    AssignForPass(solveRow, rows.dependencies->size(), uint8_t{1});
    solved.clear();
    uint32_t reused = 0;
    for (uint32_t island = 0; island < islandCount; ++island)
    {
        const auto start = static_cast<uint32_t>(current.signatures.size());
        if (!WriteSignature(rows, island))
        {
            // A refused island gets neither an entry nor a place in solved, so its rows stay at 1
            // and End records nothing for it.
            current.signatures.resize(start);
            continue;
        }
        const auto length = static_cast<uint32_t>(current.signatures.size()) - start;
        const uint64_t hash = Hash(&current.signatures[start], length);
        // The result offset is unknown until the results are appended, here for a match or in End
        // for a solved island.
        current.entries.push_back({hash, start, length, 0});
        const Entry* seen = last.Find(hash, &current.signatures[start], length);
        if (seen == nullptr)
        {
            solved.push_back({island, static_cast<uint32_t>(current.entries.size() - 1)});
            continue;
        }
        const float* results = &last.results[seen->resultStart];
        CopyResults(rows, island, results);
        // Taken before WriteResults appends, as it marks where this island's floats begin.
        current.entries.back().resultStart = static_cast<uint32_t>(current.results.size());
        // Copied results are stored again because the next pass searches this table only; without
        // it an island at rest could be reused just every other pass.
        WriteResults(rows, island);
        for (uint32_t k = islandStarts[island]; k < islandStarts[island + 1]; ++k)
            solveRow[islandRows[k]] = 0;
        ++reused;
    }
    passIslands[rows.mode] = islandCount;
    passReused[rows.mode] = reused;
    return solveRow;
}

void IslandReuse::End(const IslandRows& rows)
{
    Table& current = tables[rows.mode][1];
    // Has to come before the sort: solved refers to entries by their position in the order Begin
    // added them.
    for (const Solved& island : solved)
    {
        current.entries[island.entry].resultStart = static_cast<uint32_t>(current.results.size());
        WriteResults(rows, island.island);
    }
    std::sort(current.entries.begin(), current.entries.end(),
              [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
    // This pass becomes the one to search, and the older table's memory is taken over by the next
    // Begin of the mode.
    std::swap(tables[rows.mode][0], current);
}

} // namespace Physics2D
