// Reads every #include of the program's sources and names each one that points the wrong
// way: a folder including a folder of a higher floor (or of its own floor but another
// folder), a logic source including a forms header, or a forms source including another
// subsystem's forms. The floors are given on the command line, bottom to top, exactly as
// src/CMakeLists.txt links them; folders joined by '+' share a floor without using each
// other. Forms of the shared forms floors may be used by every forms library above them.
//
//   wf_include_check <src folder> [--known FILE] --shared-forms platform,core,shell -- platform core ...
//
// FILE lists includes that still point the wrong way while they are being moved, one
// "src/<file> <included header>" a line ('#' starts a comment): they are counted, not
// failed; one the tree no longer holds fails, so the list only ever shrinks.
// Exit 0 when every include points down, 1 with one "file:line: ..." line for each that
// does not, 2 when the arguments or the tree cannot be read.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layers {
    std::map<std::string, int> floorOf;
    std::set<std::string> sharedForms;
};

struct Place {
    std::string folder;
    bool forms = false;
};

std::vector<std::string> splitList(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// Where a path below src/ belongs: its folder and whether it is in the folder's ui/.
std::optional<Place> placeOf(const std::string& relative)
{
    const auto parts = splitList(relative, '/');
    if (parts.size() < 2)
        return std::nullopt;
    return Place{parts[0], parts.size() >= 3 && parts[1] == "ui"};
}

// The reason an include from `from` of `to` points the wrong way, or nothing.
std::optional<std::string> fault(const Layers& layers, const Place& from, const Place& to)
{
    const auto fromFloor = layers.floorOf.find(from.folder);
    const auto toFloor = layers.floorOf.find(to.folder);
    if (fromFloor == layers.floorOf.end())
        return "folder " + from.folder + " is on no floor";
    if (toFloor == layers.floorOf.end())
        return std::nullopt; // not one of ours (a Qt or system header spelled with a slash)
    if (to.forms && !from.forms)
        return "a logic source includes the forms header of " + to.folder;
    if (from.folder == to.folder)
        return std::nullopt;
    if (toFloor->second > fromFloor->second)
        return from.folder + " includes " + to.folder + ", a higher floor";
    if (toFloor->second == fromFloor->second)
        return from.folder + " includes " + to.folder + " of its own floor";
    if (to.forms && !layers.sharedForms.count(to.folder) && from.folder != "program")
        return from.folder + " includes the forms of another subsystem, " + to.folder;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: wf_include_check <src> --shared-forms a,b -- floor floor+floor ...\n";
        return 2;
    }
    const fs::path source = argv[1];
    Layers layers;
    int i = 2;
    std::set<std::string> known;
    for (; i < argc && std::string(argv[i]) != "--"; ++i) {
        if (std::string(argv[i]) == "--known" && i + 1 < argc) {
            std::ifstream list(argv[++i]);
            if (!list) {
                std::cerr << "wf_include_check: cannot read " << argv[i] << "\n";
                return 2;
            }
            for (std::string line; std::getline(list, line);) {
                const auto hash = line.find('#');
                std::stringstream words(line.substr(0, hash));
                std::string file, header;
                if (words >> file >> header)
                    known.insert(file + " " + header);
            }
        } else if (std::string(argv[i]) == "--shared-forms" && i + 1 < argc) {
            for (const auto& folder : splitList(argv[++i], ','))
                layers.sharedForms.insert(folder);
        }
    }
    int floor = 0;
    for (++i; i < argc; ++i, ++floor)
        for (const auto& folder : splitList(argv[i], '+'))
            layers.floorOf[folder] = floor;
    if (layers.floorOf.empty() || !fs::is_directory(source)) {
        std::cerr << "wf_include_check: no floors given or no folder " << source << "\n";
        return 2;
    }

    // Every folder of src/ must stand on a floor, or its includes would go unchecked.
    int faults = 0;
    for (const auto& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && !layers.floorOf.count(name)) {
            std::cout << (source / name).string() << ": folder " << name << " is on no floor\n";
            ++faults;
        }
    }

    const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    int includes = 0;
    int stillKnown = 0;
    std::set<std::string> seenKnown;
    for (const auto& file : files) {
        const std::string relative = fs::relative(file, source).generic_string();
        const auto from = placeOf(relative);
        if (!from)
            continue;
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, includeLine))
                continue;
            const auto to = placeOf(match[1].str());
            if (!to)
                continue;
            ++includes;
            if (const auto why = fault(layers, *from, *to)) {
                const std::string key = "src/" + relative + " " + match[1].str();
                if (known.count(key)) {
                    seenKnown.insert(key);
                    ++stillKnown;
                    continue;
                }
                std::cout << "src/" << relative << ":" << number << ": " << *why << " (#include \""
                          << match[1].str() << "\")\n";
                ++faults;
            }
        }
    }
    for (const auto& entry : known)
        if (!seenKnown.count(entry)) {
            std::cout << entry << ": listed as pointing the wrong way but no longer does: remove it from the list\n";
            ++faults;
        }
    std::cout << includes << " includes in " << files.size() << " files read, " << faults
              << (faults == 1 ? " points" : " point") << " the wrong way";
    if (!known.empty())
        std::cout << " (" << stillKnown << " listed ones still wait to be moved)";
    std::cout << "\n";
    return faults == 0 ? 0 : 1;
}
