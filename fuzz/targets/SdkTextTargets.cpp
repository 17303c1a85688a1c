// The native SDK's result texts, through the real transport: the input's first byte picks the
// receiver, the rest is the text. Each receiver has requests waiting on it, so a text that parses
// reaches a real callback; whatever the text, it is taken or dropped and the frames go on.
#include "engine/sdk/Receivers.h"
#include "engine/sdk/SdkTransport.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/targets/SdkWorld.h"
#include "game/services/ads/AD.h"
#include "game/services/ads/ADManager.h"
#include "game/services/bridge/CoreManager.h"
#include "game/services/pay/PayManager.h"

namespace {

namespace ad = sdk_receivers::ADManager;
namespace core = sdk_receivers::CoreManager;
namespace pay = sdk_receivers::PayManager;

struct Receiver {
    const char* object;
    const char* operation;
};

// Every receiver operation the managers declare (engine/sdk/Receivers.h); a new one adds its row here.
const Receiver kReceivers[] = {
    {ad::ADManager, ad::AdResultCallBack},
    {ad::ADManager, ad::AdClickCallBack},
    {core::CoreManager, core::GetGameConfigCallBack},
    {core::CoreManager, core::CDKeyCallBack},
    {core::CoreManager, core::GetIntegralDataCallBack},
    {core::CoreManager, core::GetQuestionDataCallBack},
    {core::CoreManager, core::GetSurveyDataCallBack},
    {core::CoreManager, core::ReportUserDataCallBack},
    {core::CoreManager, core::DataCallBack},
    {core::CoreManager, core::AuthCertifyCallBack},
    {core::CoreManager, core::RequestPermissionsCallBack},
    {core::CoreManager, core::QuestionnaireCallBack},
    {core::CoreManager, core::AccountLevelCallBack},
    {core::CoreManager, core::PushCallBack},
    {core::CoreManager, core::ApkUpdateCallBack},
    {core::CoreManager, core::GetSceneNameCallBack},
    {pay::PayManager, pay::PayCheckCallBack},
    {pay::PayManager, pay::OrderCheckCallBack},
};
constexpr size_t kReceiverCount = sizeof(kReceivers) / sizeof(kReceivers[0]);

// Requests that wait for each receiver's answer.
void askEverything(CoreManager& core, int& answered) {
    auto once = [&answered](auto...) { ++answered; };
    AD::OpenVideo("double_mfzs", [&answered] { ++answered; }, {}, {}, {});
    AD::OpenPlaque("game_out", [&answered](bool) { ++answered; }, {});
    core.InitGameConfig(1, once);
    core.UseCDKey("code", once);
    core.GetIntegralData(once);
    core.getOrderData(once);
    core.openQuestionH5("1", once);
    core.openSurveyH5("1", once);
    core.ReportUserData("user", "{}", once);
    core.GetServerTime(once);
    core.AuthCertify("name", "card", once);
    core.RequestPermission({"camera"}, once);
    core.OpenQuestionnaire("https://questions.invalid", once);
    core.GetAccountLevel(once);
    core.PushSubscribe(1, {}, {}, once);
    core.SetApkUpdateInfoCallBack(once);
    if (PayManager* payments = PayManager::inst()) {
        payments->SetInventoryCallBack(once);
        payments->OrderPay(1, once);
        payments->GetUnshippedOrderListInThread(once);
    }
}

void runSdkText(std::string_view input) {
    if (input.empty()) return;
    fuzz::SdkWorld world;
    CoreManager* core = CoreManager::inst();
    ADManager::inst();
    world.engine.step();
    int answered = 0;
    askEverything(*core, answered);
    const Receiver& r = kReceivers[static_cast<unsigned char>(input[0]) % kReceiverCount];
    world.engine.module<eng::SdkTransport>().post(r.object, r.operation, std::string(input.substr(1)));
    for (int frame = 0; frame < 3; ++frame) world.engine.step();
}

const fuzz::Registration sdkText{{"sdk_text", 1024, "sdk", {}, runSdkText}};

}  // namespace
