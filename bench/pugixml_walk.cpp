// The yardstick for loading: reads every file with ".xml" in its name below a data directory
// with pugixml, parses it into a DOM and walks every node, summing the element and text
// sizes, as a whole process like `veldras-calc summary`.
//
//   pugixml_walk DIR
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct CWalker : pugi::xml_tree_walker
{
    size_t elements = 0;
    size_t textBytes = 0;
    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() == pugi::node_element)
            ++elements;
        textBytes += std::char_traits<char>::length(node.value());
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    size_t files = 0, parsed = 0;
    CWalker walker;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(argv[1], ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().filename().string().find(".xml") == std::string::npos)
            continue;
        ++files;
        pugi::xml_document doc;
        if (doc.load_file(it->path().c_str())) {
            ++parsed;
            doc.traverse(walker);
        }
    }
    std::printf("files: %zu\nparsed: %zu\nelements: %zu\ntext bytes: %zu\n", files, parsed, walker.elements,
                walker.textBytes);
    return 0;
}
