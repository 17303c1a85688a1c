#pragma once
// Wrappers that let the JSON writer store a bare list or a dictionary: a list as {"target": [...]},
// a dictionary as two parallel lists {"keys": [...], "values": [...]}.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/content/Content.h"

template <class T, class V = void>
class Serialization {
public:
    Serialization() = default;
    explicit Serialization(std::map<T, V> target) : target_(std::move(target)) {}
    const std::map<T, V>& ToDictionary() const { return target_; }

    std::vector<T> keys;
    std::vector<V> values;

    // Before writing: the dictionary goes into the two lists.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [k, v] : target_) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    // After reading: the dictionary is rebuilt from the pairs both lists have.
    void OnAfterDeserialize() {
        target_.clear();
        const size_t n = std::min(keys.size(), values.size());
        for (size_t i = 0; i < n; ++i) target_.emplace(keys[i], values[i]);
    }

private:
    std::map<T, V> target_;
};

template <class T>
class Serialization<T, void> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> target) : target(std::move(target)) {}
    const std::vector<T>& ToList() const { return target; }

    std::vector<T> target;
};

template <class T>
void to_json(eng::Json& j, const Serialization<T, void>& s) {
    j = eng::Json{{"target", s.target}};
}
template <class T>
void from_json(const eng::Json& j, Serialization<T, void>& s) {
    s.target = j.is_object() && j.contains("target") ? j["target"].get<std::vector<T>>() : std::vector<T>{};
}

template <class K, class V>
void to_json(eng::Json& j, const Serialization<K, V>& s) {
    Serialization<K, V> copy = s;
    copy.OnBeforeSerialize();
    j = eng::Json{{"keys", copy.keys}, {"values", copy.values}};
}
template <class K, class V>
void from_json(const eng::Json& j, Serialization<K, V>& s) {
    s.keys = j.is_object() && j.contains("keys") ? j["keys"].get<std::vector<K>>() : std::vector<K>{};
    s.values = j.is_object() && j.contains("values") ? j["values"].get<std::vector<V>>() : std::vector<V>{};
    s.OnAfterDeserialize();
}
