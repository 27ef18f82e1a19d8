#pragma once
// Small readers of the map files the beacon map writers make, strict enough
// to find what a map program would refuse: XML that is not well formed
// (unbalanced or misnamed tags, a bare '&' or '<', a character XML cannot
// hold, bytes that are no UTF-8) and text that is no JSON. They know no
// schema; they answer whether the text can be read at all.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mv::fuzz {

// Empty when `text` is one well-formed XML document (declaration, one root
// element, elements, attributes in double quotes, the five predefined
// entities), else what is wrong and where. `elements`, when given, counts
// the elements read by name.
std::string XmlProblem(std::string_view text,
                       std::map<std::string, size_t, std::less<>>* elements = nullptr);

// Empty when `text` is one JSON value (RFC 8259) with white space around
// it, else what is wrong and where. `geometryTypes`, when given, receives
// the "type" of every object under a "geometry" member, as written between
// its quotes, in the order read.
std::string JsonProblem(std::string_view text, std::vector<std::string>* geometryTypes = nullptr);

// Empty when every byte sequence of `text` is UTF-8 that XML 1.0 may hold
// (tab, line feed and carriage return the only control characters).
std::string Utf8Problem(std::string_view text);

}  // namespace mv::fuzz
