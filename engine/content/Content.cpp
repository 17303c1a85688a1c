/*
 * Turns JSON files into checked values. Content parses a file, keeps the tree in a cache and hands
 * out a ContentNode at its root; indexing a node gives a child with a longer path, and the typed
 * readers check kind and range at the leaf. A mismatch ends in fail, which throws a ContentError
 * with the file and path gathered on the way down. Nodes from load hold a plain pointer into a
 * tree that Content owns, so they must not outlive it.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/JsonReader.h"

#include "engine/store/Files.h"

namespace eng {

namespace {
std::string kindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_float: return "a fractional number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        default: return "something else";
    }
}
}  // namespace

ContentError::ContentError(const std::string& file, const std::string& path, const std::string& problem)
    : std::runtime_error(file + (path.empty() ? "" : " at " + path) + ": " + problem),
      file_(file),
      path_(path),
      problem_(problem) {}

// path() returns a reference, so the "/" it shows for the root needs storage that outlives the
// call. path_ itself stays empty there, or a child's path would start with "//".
const std::string& ContentNode::rootPath() {
    static const std::string root = "/";
    return root;
}

void ContentNode::fail(const std::string& problem) const { throw ContentError(file_, path(), problem); }

void ContentNode::expectObject() const {
    if (!node_->is_object()) fail("expected an object, found " + kindOf(*node_));
}

// The child points at the member inside the same tree; no JSON is copied. The key is escaped in
// the path, so member "a/b" of the root is reported at /a~1b.
ContentNode ContentNode::operator[](const std::string& key) const {
    expectObject();
    auto it = node_->find(key);
    if (it == node_->end()) fail("missing member \"" + key + "\"");
    return ContentNode(*it, file_, path_ + "/" + jsonPointerSegment(key));
}

ContentNode ContentNode::operator[](size_t index) const {
    const size_t n = size();
    if (index >= n) fail("needs an element " + std::to_string(index) + ", has " + std::to_string(n));
    return ContentNode((*node_)[index], file_, path_ + "/" + std::to_string(index));
}

size_t ContentNode::size() const {
    if (!node_->is_array()) fail("expected an array, found " + kindOf(*node_));
    return node_->size();
}

std::vector<ContentNode> ContentNode::elements() const {
    std::vector<ContentNode> out;
    const size_t n = size();
    for (size_t i = 0; i < n; ++i) out.push_back((*this)[i]);
    return out;
}

std::vector<std::string> ContentNode::keys() const {
    expectObject();
    std::vector<std::string> out;
    for (auto it = node_->begin(); it != node_->end(); ++it) out.push_back(it.key());
    return out;
}

// 3 and 3.0 both read 3, while 3.5 falls through to the last line as a fractional number. The
// unsigned test comes first because is_number_integer is true for unsigned values as well.
int ContentNode::asInt() const {
    static const std::string outOfRange = "number out of range for a whole number (-2147483648 to 2147483647)";
    if (node_->is_number_unsigned()) {  // read as unsigned, so that nothing past 63 bits wraps
        if (node_->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) fail(outOfRange);
        return static_cast<int>(node_->get<uint64_t>());
    }
    if (node_->is_number_integer()) {
        const auto v = node_->get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) fail(outOfRange);
        return static_cast<int>(v);
    }
    if (node_->is_number_float()) {
        const double d = node_->get<double>();
        if (std::floor(d) == d) {
            // Tested before the cast, since converting a double outside int's range is undefined;
            // both limits are exact as doubles.
            if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) fail(outOfRange);
            return static_cast<int>(d);
        }
    }
    fail("expected a whole number, found " + kindOf(*node_));
}

double ContentNode::asDouble() const {
    if (!node_->is_number()) fail("expected a number, found " + kindOf(*node_));
    const double d = node_->get<double>();
    if (!std::isfinite(d)) fail("number out of range");
    return d;
}

float ContentNode::asFloat() const {
    const double d = asDouble();
    if (std::fabs(d) > std::numeric_limits<float>::max()) fail("number out of range for a float");
    return static_cast<float>(d);
}

bool ContentNode::asBool() const {
    if (!node_->is_boolean()) fail("expected true or false, found " + kindOf(*node_));
    return node_->get<bool>();
}

std::string ContentNode::asString() const {
    if (!node_->is_string()) fail("expected a string, found " + kindOf(*node_));
    return node_->get<std::string>();
}

Vec3 ContentNode::asVec3() const {
    if (!node_->is_array() || node_->size() != 3) fail("expected [x, y, z]");
    // Each component is read through its own node, so a bad y is reported at element 1 and not at
    // the array.
    return {(*this)[0].asFloat(), (*this)[1].asFloat(), (*this)[2].asFloat()};
}

Color ContentNode::asColor() const {
    if (!node_->is_array() || (node_->size() != 3 && node_->size() != 4)) fail("expected [r, g, b] or [r, g, b, a]");
    // Alpha keeps this 1 when three components are given: [1, 0.5, 0] becomes 1, 0.5, 0, 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < node_->size(); ++i) {
        c[i] = (*this)[i].asFloat();
        if (c[i] < 0 || c[i] > 1) (*this)[i].fail("a colour component must lie in 0..1");
    }
    return {c[0], c[1], c[2], c[3]};
}

std::vector<int> ContentNode::intList(const std::string& key) const {
    std::vector<int> out;
    for (const auto& e : (*this)[key].elements()) out.push_back(e.asInt());
    return out;
}

std::vector<float> ContentNode::floatList(const std::string& key) const {
    std::vector<float> out;
    for (const auto& e : (*this)[key].elements()) out.push_back(e.asFloat());
    return out;
}

// Valid results run from 0 to size - 1, so a size of 0 refuses every index. The failure is raised
// on the member's node, which puts the path of the authored index in the message.
int ContentNode::index(const std::string& key, size_t size) const {
    const ContentNode n = (*this)[key];
    const int v = n.asInt();
    if (v < 0 || static_cast<size_t>(v) >= size)
        n.fail("index " + std::to_string(v) + " is outside the " + std::to_string(size) + " entries it selects from");
    return v;
}

Json Content::readFromDisk(const std::string& relativePath) const {
    const auto text = files::readText(root_ / relativePath);
    if (!text) throw ContentError("content/" + relativePath, "", "file is missing");
    JsonReadError error;
    auto json = readJson(*text, error);
    if (!json) throw ContentError("content/" + relativePath, error.path, error.problem);
    // *json is an lvalue, so without the move the whole tree would be copied.
    return std::move(*json);
}

ContentNode Content::load(const std::string& relativePath) {
    auto it = cache_.find(relativePath);
    // The file is read before emplace runs, so one that throws leaves no entry and the next load
    // tries the disk again.
    if (it == cache_.end()) it = cache_.emplace(relativePath, std::make_shared<Json>(readFromDisk(relativePath))).first;
    return ContentNode(*it->second, "content/" + relativePath, "");
}

bool Content::exists(const std::string& relativePath) const {
    // The cache counts too, because replace can add a name that has no file on disk.
    return cache_.count(relativePath) != 0 || files::exists(root_ / relativePath);
}

void Content::replace(const std::string& relativePath, Json json) {
    std::shared_ptr<Json>& slot = cache_[relativePath];
    // The old tree is kept, not freed or overwritten, because nodes hold plain pointers into it.
    // They go on showing the old values; a new load is needed to see the new ones.
    if (slot) retired_.push_back(std::move(slot));
    slot = std::make_shared<Json>(std::move(json));
}

std::vector<std::string> Content::allFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (std::filesystem::is_directory(root_, ec)) {
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file() && it->path().extension() == ".json")
                out.push_back(std::filesystem::relative(it->path(), root_).generic_string());
        }
    }
    // Adds cached names the walk did not find, such as those brought in by replace; a name found
    // both ways is listed once.
    for (const auto& [k, v] : cache_)
        if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
