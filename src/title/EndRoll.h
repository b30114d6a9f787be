#pragma once
#include "platform/MovieClip.h"
#include "shell/TextManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rt {
class TextField;
}
class ButtonManager;
class EndSushi;
class SoundMaster_capsule;
class States;
class StatesManager;

// The closing sequence of a final clear and of its replays: a log page of seven figures of the
// whole game, a roll with the count of every sushi made (with the estimates of the time before
// such counts were kept), the clear's dark-matter sushi under a halo and a closing card. A tap on
// that sushi sends "EVENT_COMPLETE"; a replay's close button fades the roll out and sends
// "EVENT_CLOSE".
class EndRoll : public rt::MovieClip {
public:
    static constexpr int32_t STAT_NONE = 0;
    static constexpr int32_t STAT_STANDBY = 1;
    static constexpr int32_t STAT_LOG = 2;
    static constexpr int32_t STAT_LOG_OK = 3;
    static constexpr int32_t STAT_ROLLING = 4;
    static constexpr int32_t STAT_ENDSUSHI = 5;
    static constexpr int32_t STAT_QV = 6;
    static constexpr int32_t STAT_COMPLETE = 7;

    static constexpr int32_t CLOSE_CNT_MAX = 36;
    static constexpr double CLOSE_ALPHA_STEP = 0.03;
    static constexpr int32_t LOG_FRAMES = 120;
    static constexpr int32_t QV_FRAMES = 24;
    static constexpr int32_t ROLL_SPEED1 = 6;
    static constexpr int32_t ROLL_SPEED2 = 3;
    // Positions in the end roll's own units.
    static constexpr double ROLL_Y1 = -6300;
    static constexpr double ROLL_Y2 = -7800;
    static constexpr double LOGO_Y_MIN = 390;
    static constexpr double LOG_FADE = 0.04;
    static constexpr double ENDSUSHI_FADE = 0.02;
    static constexpr double QV_FADE = 0.05;

    static inline const std::string EVENT_COMPLETE = "EVENT_COMPLETE";
    static inline const std::string EVENT_CLOSE = "EVENT_CLOSE";
    static inline const std::string FILENAME_SUITEI = "Suitei.txt";
    static inline const std::string SUITEI_MARK = "(approx.)";
    static inline const std::string HOUR_UNIT = " Hours ";
    static inline const std::string MINUTE_UNIT = " Minutes";

    // Without a reader the estimates come from the installation's text folder.
    explicit EndRoll(TextLoader::Reader reader = {});
    ~EndRoll() override;

    void _init();
    void start(bool canClose = false);
    void play_loop();
    void _remove();

    EndSushi* endSushi = nullptr;
    int32_t stat = STAT_NONE;
    bool closeFlg = false;
    int32_t closeCnt = 0;
    int32_t playCounter = 0;
    int32_t rollStdY = 0;
    int32_t titleLogoStdY = 0;
    std::string logText;
    std::vector<int32_t> sushiNum;
    std::vector<int32_t> suiteiNum;

    // The estimate list of a text: entry 0 is 0, entry n the number on line n (0 where a line is
    // not a whole number); empty for an empty text.
    static std::vector<int32_t> parseSuitei(const std::string& text);
    // The seven lines of the log page.
    static std::string buildLogText(const States& s);
    // The sushi of every number that left play or stands on the lane, the board or the stock.
    static std::vector<int32_t> countSushi(const States& s);
    struct Columns {
        std::string normalSushiNum, normalSuitei, kiwamiSushiNum, kiwamiSuitei;
    };
    static Columns buildColumns(const std::vector<int32_t>& counts, const std::vector<int32_t>& suitei,
                                int32_t suiteiEndNetaNo);

    rt::MovieClip& log_mc() const { return *logMc_; }
    rt::MovieClip& log_ok() const { return *logOk_; }
    rt::DisplayObject& roll() const { return *roll_; }
    rt::DisplayObject& title_logo() const { return *titleLogo_; }
    rt::DisplayObject& qv_mc() const { return *qvMc_; }
    rt::DisplayObject& close_btn() const { return *closeBtn_; }
    rt::TextField& text(const char* rollField) const;

private:
    void takeSuitei();
    void buildTexts();
    void onLogOk();
    void onEndSushi();
    void onClose();

    StatesManager* stm_ = nullptr;
    ButtonManager* buttonManager_ = nullptr;
    SoundMaster_capsule* soundMaster_capsule_ = nullptr;
    TextManager textManager_;
    rt::MovieClip* logMc_ = nullptr;
    rt::TextField* logTextField_ = nullptr;
    rt::MovieClip* logOk_ = nullptr;
    rt::DisplayObjectContainer* roll_ = nullptr;
    rt::DisplayObject* titleLogo_ = nullptr;
    rt::DisplayObject* qvMc_ = nullptr;
    rt::DisplayObject* closeBtn_ = nullptr;
    // Set when the roll's counts were built before the estimates had been read.
    bool countsWithoutSuitei_ = false;
};
