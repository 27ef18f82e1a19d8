#include "MapTextCheck.h"

#include <map>
#include <vector>

namespace mv::fuzz {
namespace {

std::string At(size_t i, const std::string& what) { return what + " at byte " + std::to_string(i); }

bool NameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':';
}

// Character data or an attribute value up to `end`: '<' never, '&' only
// as one of the predefined entities.
std::string CheckCharacters(std::string_view t, size_t from, size_t end) {
  for (size_t i = from; i < end; ++i) {
    if (t[i] == '<') return At(i, "'<' in text");
    if (t[i] != '&') continue;
    const size_t semi = t.find(';', i);
    if (semi == std::string_view::npos || semi > end) return At(i, "'&' without ';'");
    const std::string_view entity = t.substr(i, semi - i + 1);
    if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
        entity != "&apos;")
      return At(i, "unknown entity " + std::string(entity));
  }
  return {};
}

class JsonReader {
 public:
  JsonReader(std::string_view t, std::vector<std::string>* geometryTypes)
      : t_(t), geometryTypes_(geometryTypes) {}
  std::string Document() {
    Space();
    if (std::string e = Value(0, {}, {}); !e.empty()) return e;
    Space();
    return i_ == t_.size() ? std::string() : At(i_, "text after the value");
  }

 private:
  void Space() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
      ++i_;
  }
  bool Take(char c) {
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // `name` is the member name the value stands under (empty in an array),
  // `outer` the one its object stands under: a string under "type" in an
  // object under "geometry" is a geometry's type.
  std::string Value(int depth, std::string_view name, std::string_view outer) {
    if (depth > 64) return At(i_, "nested too deep");
    if (i_ >= t_.size()) return At(i_, "value missing");
    const char c = t_[i_];
    if (c == '{') return Container(depth, '}', name);
    if (c == '[') return Container(depth, ']', {});
    if (c == '"') {
      const size_t start = i_;
      if (std::string e = String(); !e.empty()) return e;
      if (geometryTypes_ && name == "\"type\"" && outer == "\"geometry\"")
        geometryTypes_->emplace_back(t_.substr(start + 1, i_ - start - 2));
      return {};
    }
    for (std::string_view word : {"true", "false", "null"})
      if (t_.substr(i_, word.size()) == word) {
        i_ += word.size();
        return {};
      }
    return Number();
  }
  std::string Container(int depth, char close, std::string_view name) {
    const bool object = close == '}';
    ++i_;
    Space();
    if (Take(close)) return {};
    for (;;) {
      Space();
      std::string_view member;
      if (object) {
        if (i_ >= t_.size() || t_[i_] != '"') return At(i_, "member name missing");
        const size_t start = i_;
        if (std::string e = String(); !e.empty()) return e;
        member = t_.substr(start, i_ - start);
        Space();
        if (!Take(':')) return At(i_, "':' missing");
        Space();
      }
      if (std::string e = Value(depth + 1, member, object ? name : std::string_view()); !e.empty())
        return e;
      Space();
      if (Take(close)) return {};
      if (!Take(',')) return At(i_, "',' or end missing");
    }
  }
  std::string String() {
    const size_t start = i_++;
    while (i_ < t_.size()) {
      const unsigned char c = static_cast<unsigned char>(t_[i_]);
      if (c == '"') {
        ++i_;
        return Utf8Problem(t_.substr(start, i_ - start));
      }
      if (c < 0x20) return At(i_, "control character in a string");
      if (c == '\\') {
        if (i_ + 1 >= t_.size()) break;
        const char e = t_[i_ + 1];
        if (e == 'u') {
          for (size_t k = 2; k < 6; ++k) {
            const char h = i_ + k < t_.size() ? t_[i_ + k] : 'x';
            if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F')))
              return At(i_, "bad \\u escape");
          }
          i_ += 6;
          continue;
        }
        if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos)
          return At(i_, "bad escape");
        i_ += 2;
        continue;
      }
      ++i_;
    }
    return At(start, "string not closed");
  }
  std::string Number() {
    const size_t start = i_;
    Take('-');
    auto digits = [&] {
      const size_t from = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      return i_ - from;
    };
    const size_t whole = digits();
    if (whole == 0 || (whole > 1 && t_[i_ - whole] == '0')) return At(start, "bad number");
    if (Take('.') && digits() == 0) return At(start, "bad fraction");
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (digits() == 0) return At(start, "bad exponent");
    }
    return {};
  }

  std::string_view t_;
  std::vector<std::string>* geometryTypes_;
  size_t i_ = 0;
};

}  // namespace

std::string Utf8Problem(std::string_view t) {
  for (size_t i = 0; i < t.size();) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    size_t n = 0;
    unsigned cp = 0;
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return At(i, "control character");
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF)
      n = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
      n = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
      n = 3, cp = c & 0x07;
    else
      return At(i, "no UTF-8 lead byte");
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= t.size()) return At(i, "UTF-8 cut short");
      const unsigned char d = static_cast<unsigned char>(t[i + k]);
      if ((d & 0xC0) != 0x80) return At(i, "no UTF-8 continuation");
      cp = cp << 6 | (d & 0x3F);
    }
    const unsigned least = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE ||
        cp == 0xFFFF)
      return At(i, "character XML cannot hold");
    i += n + 1;
  }
  return {};
}

std::string XmlProblem(std::string_view t, std::map<std::string, size_t, std::less<>>* elements) {
  if (std::string e = Utf8Problem(t); !e.empty()) return e;
  size_t i = 0;
  if (t.starts_with("<?xml")) {
    i = t.find("?>");
    if (i == std::string_view::npos) return "declaration not closed";
    i += 2;
  }
  std::vector<std::string_view> open;
  bool rootSeen = false;
  while (i < t.size()) {
    const size_t lt = t.find('<', i);
    const size_t textEnd = lt == std::string_view::npos ? t.size() : lt;
    if (open.empty()) {
      for (size_t k = i; k < textEnd; ++k)
        if (t[k] != ' ' && t[k] != '\n' && t[k] != '\t' && t[k] != '\r')
          return At(k, "text outside the root element");
    } else if (std::string e = CheckCharacters(t, i, textEnd); !e.empty()) {
      return e;
    }
    if (lt == std::string_view::npos) break;
    i = lt + 1;
    const bool closing = i < t.size() && t[i] == '/';
    if (closing) ++i;
    const size_t nameStart = i;
    while (i < t.size() && NameChar(t[i])) ++i;
    const std::string_view name = t.substr(nameStart, i - nameStart);
    if (name.empty()) return At(nameStart, "element name missing");
    if (closing) {
      if (open.empty() || open.back() != name)
        return At(nameStart, "unbalanced </" + std::string(name) + ">");
      open.pop_back();
      if (i >= t.size() || t[i] != '>') return At(i, "'>' missing");
      ++i;
      continue;
    }
    if (open.empty() && rootSeen) return At(nameStart, "second root element");
    rootSeen = true;
    if (elements) ++(*elements)[std::string(name)];
    for (;;) {  // attributes
      while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\t')) ++i;
      if (i >= t.size()) return "tag not closed";
      if (t[i] == '>' || t[i] == '/') break;
      const size_t attrStart = i;
      while (i < t.size() && NameChar(t[i])) ++i;
      if (i == attrStart) return At(i, "attribute name missing");
      if (i + 1 >= t.size() || t[i] != '=' || t[i + 1] != '"') return At(i, "'=\"' missing");
      const size_t valueEnd = t.find('"', i + 2);
      if (valueEnd == std::string_view::npos) return At(i, "attribute value not closed");
      if (std::string e = CheckCharacters(t, i + 2, valueEnd); !e.empty()) return e;
      i = valueEnd + 1;
    }
    if (t[i] == '/') {
      if (i + 1 >= t.size() || t[i + 1] != '>') return At(i, "'/>' broken");
      i += 2;
    } else {
      open.push_back(name);
      ++i;
    }
  }
  if (!open.empty()) return "element <" + std::string(open.back()) + "> not closed";
  return rootSeen ? std::string() : "no root element";
}

std::string JsonProblem(std::string_view text, std::vector<std::string>* geometryTypes) {
  return JsonReader(text, geometryTypes).Document();
}

}  // namespace mv::fuzz
