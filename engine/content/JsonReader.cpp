#include "engine/content/JsonReader.h"

#include <vector>

namespace eng {

std::string jsonPointerSegment(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

namespace {

// Builds the tree without recursion (a SAX handler), so that neither depth nor a bad number can
// get past it; it always knows the path of the value being read.
class TreeBuilder {
public:
    explicit TreeBuilder(JsonReadError& error) : error_(error) {}
    Json root;

    bool null() { return place(nullptr); }
    bool boolean(bool v) { return place(v); }
    bool number_integer(Json::number_integer_t v) { return place(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return place(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return place(v); }
    bool string(std::string& v) { return place(std::move(v)); }
    bool binary(Json::binary_t& v) { return place(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(std::string& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        if (e.id == 406) {  // a number past the range of a double
            error_ = {pathHere(), "number " + token + " is out of range"};
            return false;
        }
        std::string msg = e.what();
        if (auto pos = msg.find("parse error"); pos != std::string::npos) msg = msg.substr(pos);
        error_ = {"", "not valid JSON: " + msg};
        return false;
    }

private:
    std::string childSegment() const {
        const Json& top = *open_.back();
        return top.is_array() ? std::to_string(top.size()) : jsonPointerSegment(key_);
    }
    // Shortened past a few levels, so that a message about deep nesting stays one readable line.
    std::string pathHere() const {
        constexpr size_t kShown = 8;
        std::string p;
        for (size_t i = 1; i < segments_.size() && i <= kShown; ++i) p += "/" + segments_[i];
        if (segments_.size() > kShown + 1) return p + "/...";
        if (!open_.empty()) p += "/" + childSegment();
        return p;
    }
    Json* insert(Json&& v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        Json& slot = top[key_];  // a repeated key keeps its place and takes the later value
        slot = std::move(v);
        return &slot;
    }
    bool place(Json&& v) {
        insert(std::move(v));
        return true;
    }
    bool open(Json&& container) {
        if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            error_ = {pathHere(), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
            return false;
        }
        std::string segment = open_.empty() ? "" : childSegment();
        // The parent is not touched again while this one is open, so the pointer holds.
        open_.push_back(insert(std::move(container)));
        segments_.push_back(std::move(segment));
        return true;
    }
    bool close() {
        open_.pop_back();
        segments_.pop_back();
        return true;
    }

    JsonReadError& error_;
    std::vector<Json*> open_;
    std::vector<std::string> segments_;  // where each open container sits in its parent
    std::string key_;
};

}  // namespace

std::optional<Json> readJson(std::string_view text, JsonReadError& error) {
    TreeBuilder builder(error);
    if (!Json::sax_parse(text, &builder)) return std::nullopt;
    return std::move(builder.root);
}

}  // namespace eng
