#pragma once
// An XML document with XPath 1.0 queries (pugixml underneath). Loading never throws: a file that
// cannot be read, is not well-formed or nests elements deeper than kMaxDepth leaves the document
// empty and reports where and why.

#include <pugixml.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/ReadableFile.h"

namespace engine {

struct XmlParseError {
    std::string source;     // file path, or the name given to a parsed string
    std::ptrdiff_t offset;  // byte offset of the fault in the text (-1 when it has none)
    int line;               // 1-based line and column of `offset` (0 when unknown)
    int column;
    std::string description;  // what went wrong

    // "source:line:column (offset N): description"
    std::string ToString() const;
};

// One node of a query result: an element, a text node or an attribute.
class XmlNode {
  public:
    XmlNode() = default;
    explicit XmlNode(pugi::xpath_node node) : node_(node) {}

    bool valid() const { return static_cast<bool>(node_); }
    explicit operator bool() const { return valid(); }
    // Element name, or the attribute's name for an attribute result.
    std::string name() const;
    // Value of the element's attribute `attr`, or empty when it has none.
    std::string attribute(const char* attr) const;
    // All text below the node in document order, run together (text and CDATA of every
    // descendant); the value for an attribute or a text node.
    std::string innerText() const;

    const pugi::xpath_node& raw() const { return node_; }

  private:
    pugi::xpath_node node_;
};

// Values bound to $name variables of a query, so outside text never becomes query syntax.
using XPathVariables = std::map<std::string, std::string>;

class XmlDocument {
  public:
    // The deepest element nesting a document may have (the document element is level 1);
    // a deeper one is refused as malformed.
    static constexpr int kMaxDepth = 64;

    // Replaces the content. On failure the document is left empty and error() tells why. The
    // file is checked and capped as a file of `kind` (see ReadableFile).
    bool LoadFile(const std::string& path, FileKind kind = FileKind::Language);
    bool LoadString(std::string_view text, const std::string& sourceName = "<string>");
    void Clear();

    bool loaded() const { return loaded_; }
    const std::optional<XmlParseError>& error() const { return error_; }
    // Name of the document element, or empty.
    std::string rootName() const;

    // Every node the XPath expression selects, evaluated from the document node, in document
    // order. A malformed expression or unbound variable selects nothing and logs an error.
    std::vector<XmlNode> SelectNodes(const std::string& xpath,
                                     const XPathVariables& variables = {}) const;
    // The first node in document order, or an invalid node.
    XmlNode SelectFirst(const std::string& xpath, const XPathVariables& variables = {}) const;

    static std::string InnerText(const XmlNode& node) { return node.innerText(); }

    const pugi::xml_document& raw() const { return doc_; }

  private:
    pugi::xml_document doc_;
    bool loaded_ = false;
    std::optional<XmlParseError> error_;
};

}  // namespace engine
