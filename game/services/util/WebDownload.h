#pragma once
// Resumable downloads of files into the data folder. A download asks for the length (HEAD), then
// fetches what is missing into "<file>.part" with Range and If-Range, appends what arrived each
// frame, and renames the part over the file once complete. The validator the part was fetched
// against is kept beside it, so a changed file on the server starts over instead of mixing.
// The server is outside input: more bytes than the length it gave, or a range total that
// contradicts it, fails the download and throws the part away; what arrived before a dropped
// connection stays in the part for the next try.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/net/HttpClient.h"
#include "game/services/util/Singleton.h"

class WebDownload : public PersistentSingleton<WebDownload> {
    ENG_COMPONENT(WebDownload)
public:
    class Downloader {
    public:
        std::string savePath;
        std::string url;
        int64_t totalLength = 0;
        int64_t downloadedLength = 0;
        float progress = 0;
        std::function<void()> callBack;
        bool isDone = false;
        bool isStop = false;

    private:
        friend class WebDownload;
        enum class Stage { Head, Get, Ended };
        Stage stage = Stage::Head;
        std::filesystem::path file, part, meta;
        std::string validator;  // ETag, else Last-Modified, of the version being fetched
        std::shared_ptr<eng::HttpCall> call;
        std::ofstream out;
        bool answerChecked = false;
        bool resumed = false;
        bool restartedAfter416 = false;  // a refused range starts over from zero once
    };

    // Downloads started and not yet finished or stopped.
    std::vector<std::shared_ptr<Downloader>> downList;

    void Download(const std::string& url, const std::string& savePath, std::function<void()> callBack = {});
    // The download of that file, however its path is written ("a.bin", "./a.bin", or absolute).
    std::shared_ptr<Downloader> GetDownloader(const std::string& savePath) const;
    void Stop(const std::string& savePath);

    bool writeState(eng::Json& out) const override;

protected:
    void update() override;

private:
    void headAnswered(Downloader& d);
    void startGet(Downloader& d, int64_t from);
    void receive(Downloader& d);
    bool checkAnswer(Downloader& d);
    void finish(Downloader& d);
    void end(Downloader& d, bool keepPart);
    void fail(Downloader& d, const std::string& why);
    std::filesystem::path resolve(const std::string& savePath) const;
};
