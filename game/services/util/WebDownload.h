#pragma once
// Resumable downloads of files into the data folder. A download asks for the length (HEAD), then
// fetches what is missing into "<file>.part" with Range and If-Range, appends what arrived each
// frame, and renames the part over the file once complete. The validator the part was fetched
// against is kept beside it, so a changed file on the server starts over instead of mixing.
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
    };

    // Downloads started and not yet finished or stopped.
    std::vector<std::shared_ptr<Downloader>> downList;

    void Download(const std::string& url, const std::string& savePath, std::function<void()> callBack = {});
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
    std::filesystem::path resolve(const std::string& savePath) const;
};
