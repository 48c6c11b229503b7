/*
 * Loads XML text into a pugixml tree and answers XPath queries over it with XmlNode handles.
 * LoadFile ends in LoadString, which parses, then checks the nesting, and sets loaded_ only when
 * both pass; a failure empties the tree and leaves its reason in error_. The handles point into
 * the tree, so they must not be used once the document is cleared, loaded again or destroyed.
 */
#include "platform/text/XmlDocument.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// Line and column (both 1-based) of a byte offset.
void LineAndColumn(std::string_view text, std::ptrdiff_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    if (offset < 0)
        return;
    const std::size_t end = std::min(static_cast<std::size_t>(offset), text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// The text below `top` in document order. The walk keeps no stack of its own (it follows
// parent links back up), so no nesting can exhaust the call stack.
void AppendText(const pugi::xml_node& top, std::string& out) {
    pugi::xml_node node = top.first_child();
    while (node) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            out += node.value();
        // An element adds no text itself: x, then an element holding y, then z gives xyz.
        if (type == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs until some ancestor has a next sibling. Stopping at top keeps the walk out of the
        // text that follows it.
        while (node && node != top && !node.next_sibling())
            node = node.parent();
        if (!node || node == top)
            break;
        node = node.next_sibling();
    }
}

// The first element nested deeper than `maxDepth` (the document element is at depth 1), or
// an empty node.
pugi::xml_node TooDeep(const pugi::xml_document& doc, int maxDepth) {
    pugi::xml_node node = doc.first_child();
    int depth = 1;
    while (node) {
        // Only elements count: with maxDepth 2, text inside a second-level element is at depth 3
        // and passes, while an element there is returned.
        if (node.type() == pugi::node_element && depth > maxDepth)
            return node;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Each step up undoes one descent. After the last top-level node the climb passes the
        // document node, whose parent is empty, which ends the walk.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (!node)
            break;
        node = node.next_sibling();
    }
    return {};
}

}  // namespace

std::string XmlParseError::ToString() const {
    // A negative offset marks a failure with no place in the text, such as an unreadable file.
    if (offset < 0)
        return fmt::format("{}: {}", source, description);
    return fmt::format("{}:{}:{} (offset {}): {}", source, line, column, offset, description);
}

std::string XmlNode::name() const {
    // An XPath result is an attribute or a node; for an attribute node() is empty, so the
    // attribute is tested first.
    if (node_.attribute())
        return node_.attribute().name();
    return node_.node().name();
}

std::string XmlNode::attribute(const char* attr) const {
    return node_.node().attribute(attr).value();
}

std::string XmlNode::innerText() const {
    if (node_.attribute())
        return node_.attribute().value();
    const pugi::xml_node node = node_.node();
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return node.value();
    std::string out;
    AppendText(node, out);
    return out;
}

bool XmlDocument::LoadFile(const std::string& path, FileKind kind) {
    Clear();
    std::string text, why;
    if (!ReadableFile::ReadAll(path, kind, text, &why)) {
        error_ = XmlParseError{path, -1, 0, 0, why};
        return false;
    }
    // The parser copies the text, so this local string need not outlive the call.
    return LoadString(text, path);
}

bool XmlDocument::LoadString(std::string_view text, const std::string& sourceName) {
    Clear();
    const pugi::xml_parse_result result =
        doc_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        XmlParseError e{sourceName, result.offset, 0, 0, result.description()};
        LineAndColumn(text, result.offset, e.line, e.column);
        error_ = std::move(e);
        // pugixml keeps the part parsed before the error; dropping it leaves nothing for queries
        // to find.
        doc_.reset();
        return false;
    }
    // Queries and text walks over a document nested tens of thousands deep would recurse that
    // deep; no file the game reads needs more than a few levels.
    if (const pugi::xml_node deep = TooDeep(doc_, kMaxDepth)) {
        XmlParseError e{sourceName, deep.offset_debug(), 0, 0,
                        fmt::format("elements nested deeper than {} levels", kMaxDepth)};
        LineAndColumn(text, e.offset, e.line, e.column);
        error_ = std::move(e);
        doc_.reset();
        return false;
    }
    loaded_ = true;
    return true;
}

void XmlDocument::Clear() {
    doc_.reset();
    loaded_ = false;
    error_.reset();
}

std::string XmlDocument::rootName() const {
    return doc_.document_element().name();
}

// A failed query returns an empty list, as one without matches does; only the log tells them
// apart.
std::vector<XmlNode> XmlDocument::SelectNodes(const std::string& xpath,
                                              const XPathVariables& variables) const {
    std::vector<XmlNode> out;
    try {
        pugi::xpath_variable_set vars;
        for (const auto& [name, value] : variables)
            vars.set(name.c_str(), value.c_str());
        // Values are bound as string variables, not pasted into the expression, so quotes in them
        // cannot alter it. The query refers to vars, which must outlive it.
        const pugi::xpath_query query(xpath.c_str(), variables.empty() ? nullptr : &vars);
        pugi::xpath_node_set set = query.evaluate_node_set(doc_);
        // An evaluated node set has no promised order; sorting puts it in document order.
        set.sort();
        out.reserve(set.size());
        for (const pugi::xpath_node& n : set)
            out.emplace_back(n);
    } catch (const pugi::xpath_exception& e) {
        Log::Error("XPath query \"{}\" failed: {}", xpath, e.what());
        out.clear();
    }
    return out;
}

XmlNode XmlDocument::SelectFirst(const std::string& xpath, const XPathVariables& variables) const {
    try {
        pugi::xpath_variable_set vars;
        for (const auto& [name, value] : variables)
            vars.set(name.c_str(), value.c_str());
        const pugi::xpath_query query(xpath.c_str(), variables.empty() ? nullptr : &vars);
        // evaluate_node returns the first selected node in document order.
        return XmlNode(query.evaluate_node(doc_));
    } catch (const pugi::xpath_exception& e) {
        Log::Error("XPath query \"{}\" failed: {}", xpath, e.what());
        return XmlNode();
    }
}

}  // namespace engine
