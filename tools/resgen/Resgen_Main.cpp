// resgen: writes the game's resource tree.
//   resgen [--out DIR] [--contact-sheet FILE] [--zoom N] [--only TEXT]
// DIR defaults to "Resources" in the working folder. With --contact-sheet the
// overview picture is written as well; --only limits the run to the entries
// whose path contains TEXT (or one of its comma-separated words) and --zoom enlarges the contact sheet's pictures
// (for working on a few pictures).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Resgen_ContactSheet.h"
#include "Resgen_Generator.h"
#include "Resgen_Table.h"

namespace {

struct Options {
    std::string outDir = "Resources";
    std::string contactSheet;
    std::string only;
    int zoom = 1;
    bool writeTree = true;
};

bool ParseArguments(int argc, char** argv, Options& o)
{
    bool outGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--out" || a == "--contact-sheet" || a == "--only") && i + 1 < argc) {
            std::string& target = a == "--out" ? o.outDir : a == "--contact-sheet" ? o.contactSheet : o.only;
            target = argv[++i];
            outGiven = outGiven || a == "--out";
        } else if (a == "--zoom" && i + 1 < argc) {
            o.zoom = std::clamp(std::atoi(argv[++i]), 1, 8);
        } else {
            std::fprintf(stderr, "usage: resgen [--out DIR] [--contact-sheet FILE] [--zoom N] [--only TEXT]\n");
            return false;
        }
    }
    // A contact sheet alone does not rewrite the tree unless asked to.
    o.writeTree = outGiven || o.contactSheet.empty();
    return true;
}

// True when path contains one of the comma-separated words of filter (or filter is empty).
bool Selected(const std::string& path, const std::string& filter)
{
    if (filter.empty())
        return true;
    size_t start = 0;
    while (start <= filter.size()) {
        const size_t comma = std::min(filter.find(',', start), filter.size());
        const std::string word = filter.substr(start, comma - start);
        if (!word.empty() && path.find(word) != std::string::npos)
            return true;
        start = comma + 1;
    }
    return false;
}

std::string Details(const Resgen::ResourceEntry& e, const Resgen::Canvas& c)
{
    std::string d = std::to_string(c.Width()) + " x " + std::to_string(c.Height());
    if (e.kind == Resgen::ResourceKind::Image && e.columns * e.rows > 1)
        d += ", grid " + std::to_string(e.columns) + " x " + std::to_string(e.rows);
    if (e.kind == Resgen::ResourceKind::Font)
        d += ", font " + std::to_string(e.pixelSize) + " px";
    return d;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options))
        return 2;

    std::vector<const Resgen::ResourceEntry*> work;
    for (const Resgen::ResourceEntry& e : Resgen::ResourceTable())
        if (Selected(std::string(e.path), options.only))
            work.push_back(&e);

    const bool wantSheet = !options.contactSheet.empty();
    std::vector<std::vector<Resgen::Thumbnail>> thumbs(work.size());
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex report;

    auto worker = [&] {
        Resgen::TextPainter text;
        if (!text.Ok()) {
            failures++;
            return;
        }
        for (size_t i = next++; i < work.size(); i = next++) {
            const Resgen::ResourceEntry& e = *work[i];
            Resgen::Canvas picture(1, 1);
            bool ok = true;
            if (options.writeTree) {
                ok = Resgen::Generate(e, options.outDir, text, wantSheet ? &picture : nullptr);
            } else {
                picture = Resgen::MakePicture(e, text, ok);
            }
            if (!ok) {
                failures++;
                std::lock_guard<std::mutex> lock(report);
                std::fprintf(stderr, "resgen: could not make %.*s\n", static_cast<int>(e.path.size()), e.path.data());
            }
            if (wantSheet && picture.Width() > 1)
                thumbs[i].push_back(Resgen::MakeThumbnail(std::string(e.path), Details(e, picture), picture, options.zoom));
        }
    };
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();

    if (wantSheet) {
        std::vector<Resgen::Thumbnail> all;
        for (auto& list : thumbs)
            for (auto& t : list)
                all.push_back(std::move(t));
        Resgen::TextPainter text;
        if (!Resgen::WriteContactSheet(options.contactSheet, all, text, options.zoom)) {
            std::fprintf(stderr, "resgen: could not write %s\n", options.contactSheet.c_str());
            failures++;
        }
    }
    return failures == 0 ? 0 : 1;
}
