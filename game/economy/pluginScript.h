#pragma once
// The gameplay analytics events of a run (level parts started, completed, failed). So far each
// event is logged and recorded; the publisher's analytics receive them once that layer exists.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class pluginScript : public eng::Component {
    ENG_COMPONENT(pluginScript)
public:
    static eng::Ref<pluginScript> Instance;

    void miniLevelStarted(int levelNo, int missionId);
    void miniLevelCompleted(int levelNo, int missionId);
    void miniLevelFailed(int levelNo, int missionId);

protected:
    void onCreate() override;

private:
    void report(const char* event, int levelNo, int missionId);
};
