#include "Internal_TextureCache.h"

#include "Internal_TextureOGL.h"
#include "Renderer_ImageWorkers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace Renderer {

namespace {

struct Entry {
    TextureOGL* texture = nullptr;
    // The cache's own reference, held while retention is on.
    Core::SmartPtr<ITexture> kept;
    uint64_t lastAsked = 0;
};

struct Cache {
    std::map<Core::String, Entry> entries;
    std::unique_ptr<ImageWorkers> workers;
    uint64_t clock = 0;
};

// Lives from the renderer's start to its end. Not a static object: a
// renderer left alive at exit keeps its textures, which must not be released
// by static destructors after the window system is gone.
Cache* cache = nullptr;
size_t retentionBytes = 0;

// Lets go of the cache's references to textures nobody else holds, least
// recently asked for first, until those left fit in budget bytes.
void LetUnusedGo(size_t budget)
{
    if (!cache)
        return;
    size_t unusedBytes = 0;
    for (const auto& [name, entry] : cache->entries) {
        if (entry.kept && entry.kept->GetReferenceCount() == 1)
            unusedBytes += entry.texture->GetByteSize();
    }
    if (unusedBytes <= budget)
        return;
    std::vector<Entry*> unused;
    for (auto& [name, entry] : cache->entries) {
        if (entry.kept && entry.kept->GetReferenceCount() == 1)
            unused.push_back(&entry);
    }
    std::sort(unused.begin(), unused.end(),
              [](const Entry* a, const Entry* b) { return a->lastAsked < b->lastAsked; });
    // The last reference goes after the walk: a dying texture leaves the map.
    std::vector<Core::SmartPtr<ITexture>> leaving;
    for (Entry* entry : unused) {
        if (unusedBytes <= budget)
            break;
        unusedBytes -= entry->texture->GetByteSize();
        leaving.push_back(std::move(entry->kept));
    }
}

} // namespace

namespace TextureCache {

void Create()
{
    if (cache)
        return;
    cache = new Cache();
    cache->workers = std::make_unique<ImageWorkers>(ImageWorkers::DefaultWorkerCount());
}

void Destroy()
{
    if (!cache)
        return;
    FinishTextureLoads();
    cache->workers.reset();
    LetUnusedGo(0);
    delete cache;
    cache = nullptr;
}

bool Exists()
{
    return cache != nullptr;
}

TextureOGL* Find(const Core::String& fileName)
{
    if (!cache)
        return nullptr;
    const auto found = cache->entries.find(fileName);
    if (found == cache->entries.end())
        return nullptr;
    found->second.lastAsked = ++cache->clock;
    return found->second.texture;
}

void Insert(const Core::String& fileName, TextureOGL* texture)
{
    if (!cache)
        return;
    // Pictures asked for within a level (not only at its switch) must not
    // grow the kept ones past their budget either.
    if (retentionBytes > 0)
        LetUnusedGo(retentionBytes);
    Entry& entry = cache->entries[fileName];
    entry.texture = texture;
    entry.kept = retentionBytes > 0 ? Core::SmartPtr<ITexture>(texture) : nullptr;
    entry.lastAsked = ++cache->clock;
}

void Remove(const Core::String& fileName, TextureOGL* texture)
{
    if (!cache)
        return;
    const auto found = cache->entries.find(fileName);
    if (found != cache->entries.end() && found->second.texture == texture)
        cache->entries.erase(found);
}

ImageWorkers* GetWorkers()
{
    return cache != nullptr ? cache->workers.get() : nullptr;
}

} // namespace TextureCache

void FinishTextureLoads()
{
    if (!cache)
        return;
    for (auto& [name, entry] : cache->entries)
        entry.texture->FinishLoad();
}

void SetTextureRetention(size_t bytes)
{
    retentionBytes = bytes;
    if (!cache)
        return;
    // The last reference goes after the walk: a dying texture leaves the map.
    std::vector<Core::SmartPtr<ITexture>> leaving;
    for (auto& [name, entry] : cache->entries) {
        if (bytes == 0)
            leaving.push_back(std::move(entry.kept));
        else if (!entry.kept)
            entry.kept = entry.texture;
    }
}

void TrimTextures()
{
    LetUnusedGo(retentionBytes);
}

void DropUnusedTextures()
{
    LetUnusedGo(0);
}

} // namespace Renderer
