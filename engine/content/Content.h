#pragma once
// Authored content: JSON files under the content folder, read through ContentNode, which knows
// its file and JSON path so every problem is reported as "file at /path: what is wrong".
// Loading throws ContentError; the app turns it into one message and a non-zero exit.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

using Json = nlohmann::ordered_json;

class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& path, const std::string& problem);
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return path_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, path_, problem_;
};

class ContentNode {
public:
    ContentNode(const Json& node, std::string file, std::string path)
        : node_(&node), file_(std::move(file)), path_(std::move(path)) {}

    const Json& json() const { return *node_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_.empty() ? rootPath() : path_; }

    bool has(const std::string& key) const { return node_->is_object() && node_->contains(key); }
    ContentNode operator[](const std::string& key) const;  // required member
    ContentNode operator[](size_t index) const;            // required element
    size_t size() const;                                   // of an array (throws when not one)
    std::vector<ContentNode> elements() const;             // of an array
    std::vector<std::string> keys() const;                 // of an object

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    Vec3 asVec3() const;    // [x, y, z]
    Color asColor() const;  // [r, g, b] or [r, g, b, a], each in 0..1

    int getInt(const std::string& key, int fallback) const { return has(key) ? (*this)[key].asInt() : fallback; }
    float getFloat(const std::string& key, float fallback) const { return has(key) ? (*this)[key].asFloat() : fallback; }
    bool getBool(const std::string& key, bool fallback) const { return has(key) ? (*this)[key].asBool() : fallback; }
    std::string getString(const std::string& key, const std::string& fallback) const {
        return has(key) ? (*this)[key].asString() : fallback;
    }
    std::vector<int> intList(const std::string& key) const;
    std::vector<float> floatList(const std::string& key) const;

    // Checks that an authored index fits a table of `size` entries.
    int index(const std::string& key, size_t size) const;
    [[noreturn]] void fail(const std::string& problem) const;

private:
    static const std::string& rootPath();
    void expectObject() const;
    const Json* node_;
    std::string file_;
    std::string path_;
};

class Content {
public:
    explicit Content(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    // The parsed file (cached); throws ContentError for a missing or malformed file.
    ContentNode load(const std::string& relativePath);
    bool exists(const std::string& relativePath) const;
    // Replaces a file's content for this run (scenarios bring their own layouts this way; the window
    // reloads an edited file this way). What was read of the old content stays valid.
    void replace(const std::string& relativePath, Json json);
    // The file as it is now, read again from disk; throws ContentError as load does.
    Json readFromDisk(const std::string& relativePath) const;
    // Every .json file under the root, sorted, as relative paths.
    std::vector<std::string> allFiles() const;

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<Json>> cache_;
    // Replaced files: long-lived objects may still hold nodes of them.
    std::vector<std::shared_ptr<Json>> retired_;
};

}  // namespace eng
