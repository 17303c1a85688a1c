#pragma once
// One save record as a JSON file of its own, as the armory and the meta saves keep them. A file
// that cannot be used (unreadable, not JSON, a member of the wrong type) is kept aside under
// another name for inspection, never overwritten, and the record stays as it was.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/Files.h"
#include "game/armory/ArmorySaveRecords.h"

enum class RecordFileRead { Missing, Broken, Read };

// Renames the file to NAME.broken (or .broken2, ...) and logs why.
void keepBrokenSave(const std::filesystem::path& file, const std::string& problem);

// Overwrites the members `record` holds in the file; nothing changes unless it reads as Read.
template <class R>
RecordFileRead readRecordFile(const std::filesystem::path& file, R& record) {
    if (!eng::files::exists(file)) return RecordFileRead::Missing;
    // A FIFO would hold the read forever, a device give no end: neither is opened.
    if (!eng::files::isRegular(file)) {
        keepBrokenSave(file, "it is not a regular file");
        return RecordFileRead::Broken;
    }
    const auto text = eng::files::readText(file);
    if (!text) {
        keepBrokenSave(file, "it cannot be read");
        return RecordFileRead::Broken;
    }
    const eng::Json json = eng::Json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        keepBrokenSave(file, "not valid JSON");
        return RecordFileRead::Broken;
    }
    if (const auto problem = readRecord(json, record, false)) {
        keepBrokenSave(file, *problem);
        return RecordFileRead::Broken;
    }
    return RecordFileRead::Read;
}

// Written atomically: the old file stays whole until the new one replaces it.
template <class R>
bool writeRecordFile(const std::filesystem::path& file, const R& record) {
    return eng::files::writeAtomic(file, recordText(record));
}
