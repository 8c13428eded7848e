/*
 * Converts shape lines to collision text in two stages: each line is checked and sorted into
 * segments or circles, then both lists are written behind their counts. The counts come first in
 * the output, so writing waits until the last line is read, and text stays untouched when a line
 * is refused.
 */
#include "Resgen_Geometry.h"

#include <sstream>
#include <vector>

namespace Resgen {

namespace {

std::string Join(const std::vector<std::string>& values)
{
    std::string line;
    for (const std::string& value : values)
        line += (line.empty() ? "" : ",") + value;
    return line + "\n";
}

}  // namespace

bool ConvertGeometry(const std::string& source, std::string& text, std::string& error)
{
    std::vector<std::string> segments;
    std::vector<std::string> circles;
    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind))
            continue;
        // The number of values the kind needs; 0 marks an unknown kind, refused below.
        const size_t count = kind == "segment" ? 6 : kind == "circle" ? 5 : 0;
        std::vector<std::string> values;
        // Reads at most one value more than needed, enough for the size test to refuse a line that
        // is too long.
        for (std::string value; values.size() <= count && words >> value;) {
            std::istringstream number_(value);
            double parsed = 0;
            // The whole word must be a number: "12a" stops before its end, so eof is not set and
            // the cleared list fails the size test.
            if (!(number_ >> parsed) || !number_.eof()) {
                values.clear();
                break;
            }
            values.push_back(value);
        }
        if (count == 0 || values.size() != count) {
            error = "line " + std::to_string(number) + ": expected \"segment x1 y1 x2 y2 z id\" or \"circle x y r z id\"";
            return false;
        }
        (kind == "segment" ? segments : circles).push_back(Join(values));
    }
    text = "LineSegments " + std::to_string(segments.size()) + "\n";
    for (const std::string& s : segments)
        text += s;
    text += "Circles " + std::to_string(circles.size()) + "\n";
    for (const std::string& c : circles)
        text += c;
    return true;
}

std::string GeometryFolder()
{
    return RESGEN_GEOMETRY_DIR;
}

}  // namespace Resgen
