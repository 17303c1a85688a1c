/*
 * Moves each requested file through a small state machine that update drives. Download queues an
 * entry in the Head stage; headAnswered turns the answer into a finished file, a complete part or
 * a GET; receive then appends bytes until finish renames the part. Success, failure and stopping
 * all leave through end, which takes the entry off downList, so that list holds the live
 * downloads. The steps share stage, totalLength and downloadedLength, and receive does nothing
 * until startGet has opened the output and set the Get stage.
 */
#include "game/services/util/WebDownload.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/store/Files.h"

namespace fs = std::filesystem;

namespace {

// A file whose length the server did not say may be this long at most.
constexpr int64_t kMostUnknownLength = int64_t{1} << 30;

bool blankText(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Gives -1 for empty text, a sign, a space or another non-digit, so callers need one test for "no
// usable length": "1000" gives 1000 and "-5" gives -1.
int64_t parseLength(const std::string& s) {
    if (s.empty()) return -1;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        // Tested before the multiplication: the largest v let through is 922337203685477579, and
        // ten times that plus 9 still fits in int64_t.
        if (v > (INT64_MAX - 9) / 10) return -1;  // past any real length
        v = v * 10 + (c - '0');
    }
    return v;
}

// A missing file gives -1, not 0, so headAnswered can tell it from an empty one: with an announced
// length of 0, an existing empty file counts as complete while a missing one goes on to the GET.
int64_t fileLength(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? -1 : static_cast<int64_t>(n);
}

// The first byte of "bytes FIRST-LAST/TOTAL", or -1.
int64_t rangeStart(const std::string& contentRange) {
    const std::string prefix = "bytes ";
    if (contentRange.rfind(prefix, 0) != 0) return -1;
    // In "bytes 400-999/1000" the search starts after the six-character prefix and finds the dash
    // at index 9, so "400" is parsed.
    const size_t dash = contentRange.find('-', prefix.size());
    if (dash == std::string::npos) return -1;
    return parseLength(contentRange.substr(prefix.size(), dash - prefix.size()));
}

// The TOTAL of "bytes FIRST-LAST/TOTAL"; -1 when unknown ("*") or unreadable.
int64_t rangeTotal(const std::string& contentRange) {
    const size_t slash = contentRange.rfind('/');
    return slash == std::string::npos ? -1 : parseLength(contentRange.substr(slash + 1));
}

}  // namespace

// An empty result means the path is refused. Normalising first folds "sub/../a.bin" into "a.bin",
// so the inside test judges where the path leads; it works on the text alone, so the file need not
// exist yet.
fs::path WebDownload::resolve(const std::string& savePath) const {
    const fs::path data = engine().folders().persistentData;
    if (data.empty()) return {};
    const fs::path given(savePath);
    const fs::path full = (given.is_absolute() ? given : data / given).lexically_normal();
    if (!eng::files::isInside(data, full) || full.lexically_normal() == data.lexically_normal()) return {};
    // A path that ends in a separator names a folder, and there would be no file to rename the
    // part over.
    if (!full.has_filename()) return {};
    return full;
}

// callBack runs only once the file is in place; a refused, failed or stopped download leaves it
// uncalled. A second request for a file still in downList is dropped together with its callBack.
void WebDownload::Download(const std::string& url, const std::string& savePath, std::function<void()> callBack) {
    if (blankText(url) || blankText(savePath)) {
        spdlog::error("ERROR: 无效的地址：{} from {}", savePath, eng::urlForLog(url));
        return;
    }
    const fs::path file = resolve(savePath);
    if (file.empty()) {
        spdlog::error("ERROR: 无效的地址：{} from {} (outside the data folder)", savePath, eng::urlForLog(url));
        return;
    }
    if (GetDownloader(savePath)) {
        spdlog::warn("WARN: 正在下载文件：{} from {}", savePath, eng::urlForLog(url));
        return;
    }
    auto d = std::make_shared<Downloader>();
    d->savePath = savePath;
    d->url = url;
    d->callBack = std::move(callBack);
    d->file = file;
    d->part = fs::path(file.string() + ".part");
    d->meta = fs::path(file.string() + ".part.json");
    d->call = engine().module<eng::HttpClient>().head(url);
    downList.push_back(d);
}

std::shared_ptr<WebDownload::Downloader> WebDownload::GetDownloader(const std::string& savePath) const {
    const fs::path file = resolve(savePath);
    for (const auto& d : downList)
        if (file.empty() ? d->savePath == savePath : d->file == file) return d;
    return nullptr;
}

// Only raises the flag. The next update drains what arrived and ends the entry with its part kept,
// so until then a new Download of the same file is still turned away as running.
void WebDownload::Stop(const std::string& savePath) {
    if (auto d = GetDownloader(savePath)) d->isStop = true;
}

void WebDownload::update() {
    // The copied pointers also keep a Downloader alive after end has erased it from downList;
    // headAnswered and finish still set isDone and run callBack after that.
    const auto list = downList;  // ending a download changes the list
    for (const auto& d : list) {
        if (d->stage == Downloader::Stage::Ended) continue;
        if (d->isStop) {
            receive(*d);  // keep what already arrived
            end(*d, true);
            continue;
        }
        if (d->stage == Downloader::Stage::Head) {
            if (d->call->done()) headAnswered(*d);
            continue;
        }
        // Draining comes before the done test because finish compares lengths, and the last bytes
        // may arrive as the call completes. The stage is read again afterwards since receive can
        // end the download or replace its call with a restarted one.
        receive(*d);
        if (d->stage == Downloader::Stage::Get && d->call->done()) finish(*d);
    }
}

void WebDownload::headAnswered(Downloader& d) {
    const eng::HttpResponse& r = d.call->response();
    if (!r.answered() || r.status < 200 || r.status >= 300) {
        spdlog::error("ERROR: 下载失败：{} from {} ({})", d.savePath, eng::urlForLog(d.url),
                      r.answered() ? std::to_string(r.status) : r.error);
        end(d, true);
        return;
    }
    const int64_t total = parseLength(r.header("Content-Length"));
    if (total < 0) {
        spdlog::error("ERROR: 文件长度未知：{} from {} (no Content-Length)", d.savePath, eng::urlForLog(d.url));
        end(d, true);
        return;
    }
    d.totalLength = total;
    d.validator = r.header("ETag");
    if (d.validator.empty()) d.validator = r.header("Last-Modified");

    std::error_code ec;
    fs::create_directories(d.file.parent_path(), ec);
    // A file already as long as announced needs no GET: with 1000 bytes on disk and 1000
    // announced, the download completes here and a leftover part and its record are removed.
    if (fileLength(d.file) >= total) {
        d.downloadedLength = fileLength(d.file);
        d.progress = 1;
        end(d, false);
        d.isDone = true;
        if (d.callBack) d.callBack();
        return;
    }

    // A part fetched against another version of the file, or without a validator, is of no use.
    int64_t have = std::max<int64_t>(0, fileLength(d.part));
    if (have > 0) {
        const eng::Json meta = eng::Json::parse(eng::files::readText(d.meta).value_or(""), nullptr, false);
        // A part of 400 bytes recorded with the same validator and a total of 1000 resumes at 400;
        // if the server now announces 1200, have drops to 0 and the part is fetched anew.
        const bool same = !d.validator.empty() && meta.is_object() && meta.value("validator", "") == d.validator &&
                          meta.value("total", int64_t{-1}) == total && have <= total;
        if (!same) have = 0;
    }
    // Written before the GET starts, so a part left by an interruption has the record that the
    // next try compares.
    eng::files::writeAtomic(d.meta, eng::Json{{"validator", d.validator}, {"total", total}}.dump());
    // A complete part needs only the rename, as no byte is left to ask for. d.call is still the
    // answered HEAD here, so finish passes its check for a dropped connection.
    if (have == total && total > 0) {
        d.downloadedLength = have;
        d.stage = Downloader::Stage::Get;
        finish(d);
        return;
    }
    startGet(d, have);
}

void WebDownload::startGet(Downloader& d, int64_t from) {
    if (d.out.is_open()) d.out.close();
    // Appending keeps the bytes already held; starting from 0 truncates, so an old part cannot
    // leave a tail behind the new bytes.
    d.out.open(d.part, std::ios::binary | (from > 0 ? std::ios::app : std::ios::trunc));
    if (!d.out) {
        spdlog::error("ERROR: 无法写入：{}", d.savePath);
        end(d, true);
        return;
    }
    d.downloadedLength = from;
    d.progress = d.totalLength > 0 ? static_cast<float>(static_cast<double>(from) / static_cast<double>(d.totalLength)) : 0;
    eng::HttpRequest req;
    req.url = d.url;
    req.streamBody = true;
    // Past the file's own length (a server that ignores the range sends it whole) with room for
    // the download's own check to see a longer answer; a download may take its time, its stalls
    // are caught apart.
    req.maxBytes = d.totalLength > 0 ? d.totalLength + (1 << 20) : kMostUnknownLength;
    req.deadline = 3600;
    if (from > 0) {
        // Range ends are inclusive, hence the minus one: holding 400 of 1000 bytes asks for
        // "bytes=400-999". If-Range makes a server whose file has changed answer 200 with the
        // whole file, which checkAnswer handles.
        req.headers.push_back({"Range", "bytes=" + std::to_string(from) + "-" + std::to_string(d.totalLength - 1)});
        req.headers.push_back({"If-Range", d.validator});
    }
    d.resumed = from > 0;
    d.answerChecked = false;
    d.stage = Downloader::Stage::Get;
    d.call = engine().module<eng::HttpClient>().send(std::move(req));
}

// True means the body may go to d.out. False means d was ended or restarted with a new call, so
// the caller must leave at once and not read the old answer.
bool WebDownload::checkAnswer(Downloader& d) {
    const eng::HttpResponse& r = d.call->response();
    if (r.status == 206 && d.resumed) {
        const std::string range = r.header("Content-Range");
        if (const int64_t total = rangeTotal(range); total >= 0 && total != d.totalLength) {
            fail(d, "the range is of " + std::to_string(total) + " bytes, the file of " + std::to_string(d.totalLength));
            return false;
        }
        if (rangeStart(range) != d.downloadedLength) {
            // Not the bytes that follow ours: start over.
            d.call->cancel();
            // The restart sends no Range and clears resumed, so this branch cannot be taken again
            // for the new call.
            startGet(d, 0);
            return false;
        }
    } else if (r.status == 416 && d.resumed && !d.restartedAfter416) {
        // The server will not send the rest of our part: fetch the whole file, once.
        d.restartedAfter416 = true;
        d.call->cancel();
        startGet(d, 0);
        return false;
    } else if (r.status == 200) {
        // The whole file (the server ignored the range, or the file changed): start over.
        if (d.resumed) {
            d.out.close();
            d.out.open(d.part, std::ios::binary | std::ios::trunc);
            d.downloadedLength = 0;
            d.progress = 0;
            d.resumed = false;
        }
        // The body that follows belongs to this answer, so its length replaces the one from HEAD.
        if (const int64_t n = parseLength(r.header("Content-Length")); n >= 0) d.totalLength = n;
    } else {
        spdlog::error("ERROR: 下载失败：{} from {} ({})", d.savePath, eng::urlForLog(d.url), r.status);
        d.call->cancel();
        end(d, true);
        return false;
    }
    d.answerChecked = true;
    return true;
}

void WebDownload::receive(Downloader& d) {
    if (d.stage != Downloader::Stage::Get || !d.call || !d.call->headersReceived()) return;
    // Bytes that came before a dropped connection are good: they are kept for the next try.
    if (!d.answerChecked && (d.call->response().status == 0 || !checkAnswer(d))) return;
    const std::string bytes = d.call->takeReceived();
    if (bytes.empty()) return;
    // Checked before writing, so the part does not grow past totalLength: with 900 of 1000 bytes
    // held, a chunk of 101 fails the download.
    if (d.downloadedLength + static_cast<int64_t>(bytes.size()) > d.totalLength) {
        fail(d, "more bytes than the " + std::to_string(d.totalLength) + " it announced");
        return;
    }
    d.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    d.out.flush();
    d.downloadedLength += static_cast<int64_t>(bytes.size());
    d.progress = d.downloadedLength >= d.totalLength
                     ? 1.0f
                     : static_cast<float>(static_cast<double>(d.downloadedLength) / static_cast<double>(d.totalLength));
}

// The server contradicted itself: nothing of this version can be trusted, the part included.
void WebDownload::fail(Downloader& d, const std::string& why) {
    spdlog::error("ERROR: 下载失败：{} from {} ({}); the part is removed", d.savePath, eng::urlForLog(d.url), why);
    if (d.call) d.call->cancel();
    end(d, false);
}

void WebDownload::finish(Downloader& d) {
    if (d.call && !d.call->response().answered() && d.call->done()) {
        spdlog::error("ERROR: 下载中断：{} from {} ({})", d.savePath, eng::urlForLog(d.url), d.call->response().error);
        end(d, true);
        return;
    }
    if (d.out.is_open()) d.out.close();
    if (d.downloadedLength < d.totalLength) {
        spdlog::warn("WARN: 下载未完成：{} ({} of {} bytes)", d.savePath, d.downloadedLength, d.totalLength);
        end(d, true);
        return;
    }
    std::error_code ec;
    fs::rename(d.part, d.file, ec);
    if (ec) {
        spdlog::error("ERROR: 无法写入：{}", d.savePath);
        end(d, true);
        return;
    }
    d.progress = 1;
    // The entry leaves downList before callBack runs, so the callback may request the same file
    // again. The part has been renamed by now, so this removes the record beside it.
    end(d, false);
    d.isDone = true;
    if (d.callBack) d.callBack();
}

// Part and record go together, since a part without its record cannot be resumed. Erasing may drop
// the list's reference to d, so the caller must hold another one, as update does.
void WebDownload::end(Downloader& d, bool keepPart) {
    if (d.call && !d.call->done()) d.call->cancel();
    if (d.out.is_open()) d.out.close();
    if (!keepPart) {
        std::error_code ec;
        fs::remove(d.part, ec);
        fs::remove(d.meta, ec);
    }
    d.stage = Downloader::Stage::Ended;
    std::erase_if(downList, [&](const std::shared_ptr<Downloader>& p) { return p.get() == &d; });
}

bool WebDownload::writeState(eng::Json& out) const {
    eng::Json list = eng::Json::array();
    for (const auto& d : downList)
        list.push_back({{"savePath", d->savePath},
                        {"downloadedLength", d->downloadedLength},
                        {"totalLength", d->totalLength},
                        {"progress", d->progress}});
    out["downList"] = std::move(list);
    return true;
}
