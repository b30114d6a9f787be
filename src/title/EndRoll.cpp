/*
 * Runs the closing sequence as a state machine kept in stat. Each play_loop call is one step
 * through the log page, the roll, the closing sushi and the final card; a tap leads from the log
 * page to the roll, and another reports the end. _init registers the taps, so it comes before
 * start, which resets positions and flags and builds the texts so that the sequence can be shown
 * again. The estimate list may arrive late, so _init, start and onLogOk can each read it. Once a
 * close is requested, play_loop runs only the fade until it has ended.
 */
#include "title/EndRoll.h"

#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"
#include "state/Pro.h"
#include "state/StatesManager.h"
#include "title/EndSushi.h"
#include "title/TitleLibrary.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
const char* const ROLL_FIELDS[] = {"normalSushiNum_text", "normalSuitei_text", "kiwamiSushiNum_text",
                                   "kiwamiSuitei_text"};

// Wraps modulo 2^32 by going through unsigned types: 2147483647 + 1, summed in 64 bits, becomes
// -2147483648. Callers widen to 64 bits before adding, so the sum itself cannot overflow.
int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// A line that is a whole non-negative number of at most 32 bits, blanks around it allowed.
int32_t lineNumber(const std::string& line)
{
    size_t b = line.find_first_not_of(" \t");
    size_t e = line.find_last_not_of(" \t");
    // Covers empty and blank lines. It must come before the loop, because b and e are both npos
    // here.
    if (b == std::string::npos)
        return 0;
    int64_t v = 0;
    for (size_t i = b; i <= e; ++i) {
        char c = line[i];
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
        // Testing after every digit keeps v small enough for the next multiplication, however long
        // the line is. 2147483648 therefore reads 0; it is not cut down to the maximum.
        if (v > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(v);
}

// A missing list or an index outside it reads 0, so a list shorter than the number range needs no
// padding.
int32_t at(const IntVector& v, int32_t i) { return v && i >= 0 && static_cast<size_t>(i) < v->size() ? (*v)[static_cast<size_t>(i)] : 0; }

// Cuts off fractions instead of rounding: 5430000 ms is 90.5 minutes and gives "1:30" or "1 Hours
// 30 Minutes". Under an hour only the worded form drops the hours: 1500000 ms gives "0:25" or "25
// Minutes".
std::string minutesText(double ms, bool colon)
{
    double m = ms / 1000 / 60;
    int64_t hours = static_cast<int64_t>(std::trunc(m / 60));
    int64_t minutes = static_cast<int64_t>(std::trunc(std::fmod(m, 60)));
    if (colon)
        return std::to_string(hours) + ":" + std::to_string(minutes);
    std::string out = hours >= 1 ? std::to_string(hours) + EndRoll::HOUR_UNIT : "";
    return out + std::to_string(minutes) + EndRoll::MINUTE_UNIT;
}
} // namespace

EndRoll::EndRoll(TextLoader::Reader reader) : textManager_(std::move(reader))
{
    // The pieces looked up below are put in place by this call, so it has to run first.
    TitleLibrary::get().populate(*this, "EndRoll");
    Main* m = Main::getInstance();
    // Without a Main the three pointers stay null, and each use of them further down is guarded.
    if (m) {
        stm_ = m->stm;
        buttonManager_ = m->buttonManager.get();
        soundMaster_capsule_ = m->soundMaster_capsule;
    }
    textManager_.addFile(FILENAME_SUITEI);
    logMc_ = &rt::child<rt::MovieClip>(*this, "log_mc");
    logTextField_ = &rt::child<rt::TextField>(*logMc_, "_text");
    logOk_ = &rt::child<rt::MovieClip>(*this, "log_ok");
    roll_ = &rt::child<rt::DisplayObjectContainer>(*this, "roll");
    for (const char* f : ROLL_FIELDS)
        rt::child<rt::TextField>(*roll_, f);
    titleLogo_ = &rt::child(*this, "title_logo");
    qvMc_ = &rt::child(*this, "qv_mc");
    endSushi = &rt::child<EndSushi>(*this, "endSushi");
    closeBtn_ = &rt::child(*this, "close_btn");
    stat = STAT_NONE;
    visible = false;
    // The resting heights are taken before anything moves; start returns the roll and the logo to
    // them for every showing.
    rollStdY = static_cast<int32_t>(std::trunc(roll_->y));
    titleLogoStdY = static_cast<int32_t>(std::trunc(titleLogo_->y));
    if (m) {
        closeBtn_->x -= m->stdX;
        closeBtn_->y += m->stdY;
    }
}

EndRoll::~EndRoll() = default;

rt::TextField& EndRoll::text(const char* rollField) const { return rt::child<rt::TextField>(*roll_, rollField); }

std::vector<int32_t> EndRoll::parseSuitei(const std::string& text)
{
    std::vector<int32_t> out;
    if (text.empty())
        return out;
    out.push_back(0);
    size_t from = 0;
    // The test includes the end of the text, so a closing CR adds one more empty line: "5\r" gives
    // {0, 5, 0}.
    while (from <= text.size()) {
        size_t cr = text.find('\r', from);
        if (cr == std::string::npos)
            cr = text.size();
        out.push_back(lineNumber(text.substr(from, cr - from)));
        from = cr + 1;
    }
    return out;
}

void EndRoll::takeSuitei()
{
    // A list once read is kept. An empty text leaves the list empty, so the next call tries again.
    if (suiteiNum.empty())
        suiteiNum = parseSuitei(textManager_.getLoadText(FILENAME_SUITEI));
}

void EndRoll::_init()
{
    stat = STAT_STANDBY;
    visible = false;
    if (buttonManager_) {
        // The handlers can be called in any state from here on, so each one checks for itself
        // whether the tap counts.
        buttonManager_->regist(logOk_, [this](rt::Event&) { onLogOk(); }, "click", 0.9);
        buttonManager_->regist(endSushi, [this](rt::Event&) { onEndSushi(); }, "click", 0.9);
        buttonManager_->regist(closeBtn_, [this](rt::Event&) { onClose(); }, "click", 0.9);
    }
    takeSuitei();
}

// Takes back the registrations of _init and leaves the state and the visibility as they are.
void EndRoll::_remove()
{
    if (!buttonManager_)
        return;
    buttonManager_->removeEventListenerMC(logOk_);
    buttonManager_->removeEventListenerMC(endSushi);
    buttonManager_->removeEventListenerMC(closeBtn_);
}

std::string EndRoll::buildLogText(const States& s)
{
    std::string lines[] = {
        minutesText(s.log_playTimeTotal(), true),
        std::to_string(s.log_putNetaCnt()),
        std::to_string(s.log_shariMazeCnt()),
        std::to_string(wrap32(static_cast<int64_t>(s.gachaNormalCnt()) + s.gachaPremiumCnt())),
        std::to_string(s.log_mergeLengthMax()),
        minutesText(s.log_activeTimeRenzokuMax(), false),
        std::to_string(s.shariHoudaiScoreRecord()),
    };
    std::string out;
    // The first line is never empty ("0:0" at the least), so only that line goes without a line
    // break before it.
    for (const std::string& l : lines)
        out += (out.empty() ? "" : "\n") + l;
    return out;
}

std::vector<int32_t> EndRoll::countSushi(const States& s)
{
    // One more than the highest number, because the number itself is the index.
    const int32_t n = Pro::MERGE_LV_MAX_KIWAMI + 1;
    std::vector<int32_t> counts(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < n; ++i)
        counts[static_cast<size_t>(i)] = at(s.log_sushiDelCnt, i);
    // Numbers of 0 or below, and those past the end, are passed over. With 3 of number 7 gone, one
    // in stock and two on the lane, entry 7 becomes 6.
    auto add = [&](int32_t no) {
        if (no > 0 && no < n)
            counts[static_cast<size_t>(no)] = wrap32(static_cast<int64_t>(counts[static_cast<size_t>(no)]) + 1);
    };
    add(s.stockOnSushiNo());
    for (const IntVector* v : {&s.sushisAtLane, &s.sushisAtBase})
        if (*v)
            for (int32_t no : **v)
                add(no);
    return counts;
}

EndRoll::Columns EndRoll::buildColumns(const std::vector<int32_t>& counts, const std::vector<int32_t>& suitei,
                                       int32_t suiteiEndNetaNo)
{
    Columns c;
    for (int32_t no = Pro::MERGE_LV_MIN; no <= Pro::MERGE_LV_MAX_KIWAMI; ++no) {
        int32_t count = static_cast<size_t>(no) < counts.size() ? counts[static_cast<size_t>(no)] : 0;
        // The estimate is added up to and including suiteiEndNetaNo: with an end of 50, an
        // estimate of 1000 and a count of 20, number 50 shows 1020 with the mark, while number 51
        // shows its bare count and an empty mark line.
        bool estimated = no <= suiteiEndNetaNo;
        if (estimated) {
            int32_t e = static_cast<size_t>(no) < suitei.size() ? suitei[static_cast<size_t>(no)] : 0;
            count = wrap32(static_cast<int64_t>(e) + count);
        }
        // Every number adds one line to its count column and one to the mark column beside it,
        // even without a mark, so the two stay level.
        bool normal = no <= Pro::MERGE_LV_MAX_NORMAL;
        (normal ? c.normalSushiNum : c.kiwamiSushiNum) += std::to_string(count) + " \n";
        (normal ? c.normalSuitei : c.kiwamiSuitei) += (estimated ? SUITEI_MARK : std::string()) + "\n";
    }
    return c;
}

void EndRoll::buildTexts()
{
    if (!stm_)
        return;
    const States& s = stm_->states();
    logText = buildLogText(s);
    logTextField_->setText(logText);
    sushiNum = countSushi(s);
    // Noted together with the counts, so that onLogOk knows whether these texts still lack the
    // estimates.
    countsWithoutSuitei_ = suiteiNum.empty();
    Columns c = buildColumns(sushiNum, suiteiNum, s.suiteiEndNetaNo());
    text("normalSushiNum_text").setText(c.normalSushiNum);
    text("normalSuitei_text").setText(c.normalSuitei);
    text("kiwamiSushiNum_text").setText(c.kiwamiSushiNum);
    text("kiwamiSuitei_text").setText(c.kiwamiSuitei);
}

void EndRoll::start(bool canClose)
{
    stat = STAT_LOG;
    visible = true;
    closeFlg = false;
    closeCnt = 0;
    playCounter = 0;
    logOk_->gotoAndStop(1);
    logOk_->visible = false;
    roll_->visible = false;
    roll_->y = rollStdY;
    titleLogo_->visible = false;
    titleLogo_->y = titleLogoStdY;
    qvMc_->visible = false;
    closeBtn_->visible = canClose;
    // NOTE: the closing sushi of an earlier showing would stand over the log page.
    endSushi->_remove();
    // Stays off until STAT_COMPLETE, when play_loop turns it on.
    endSushi->mouseEnabled = false;
    // The estimates are read before the counts are built (they may have arrived after _init).
    takeSuitei();
    buildTexts();
    logMc_->visible = true;
    logMc_->alpha = 1;
}

void EndRoll::play_loop()
{
    if (closeFlg) {
        // 36 steps of 0.03 take off 1.08, enough to fade out fully; the call after them ends the
        // close.
        if (closeCnt < CLOSE_CNT_MAX) {
            ++closeCnt;
            alpha -= CLOSE_ALPHA_STEP;
        } else {
            closeFlg = false;
            closeCnt = 0;
            alpha = 1;
            visible = false;
            stat = STAT_NONE;
            // Sent last, so a listener that calls start at once does not have its new state
            // overwritten here.
            dispatchEvent(EVENT_CLOSE);
        }
        return;
    }
    switch (stat) {
    case STAT_LOG:
        if (playCounter < LOG_FRAMES) {
            ++playCounter;
        } else {
            stat = STAT_LOG_OK;
            logOk_->gotoAndPlay(2);
        }
        break;
    case STAT_ROLLING:
        roll_->visible = true;
        titleLogo_->visible = true;
        // The log page fades in about 25 steps while the roll is already moving.
        if (logMc_->alpha > 0)
            logMc_->alpha -= LOG_FADE;
        // The roll moves by 6 down to ROLL_Y1, then by 3 down to ROLL_Y2; from exactly -6300 the
        // slow part takes 500 steps. The logo keeps pace with it until the slow part, where it
        // halts once it is no longer above LOGO_Y_MIN.
        if (roll_->y > ROLL_Y1) {
            roll_->y -= ROLL_SPEED1;
            titleLogo_->y -= ROLL_SPEED1;
        } else if (roll_->y > ROLL_Y2) {
            roll_->y -= ROLL_SPEED2;
            if (titleLogo_->y > LOGO_Y_MIN)
                titleLogo_->y -= ROLL_SPEED2;
        } else {
            stat = STAT_ENDSUSHI;
            roll_->visible = false;
            endSushi->_display();
            // _display makes the piece visible, so alpha goes to 0 in the same step for the fade
            // to start from nothing.
            endSushi->alpha = 0;
        }
        break;
    case STAT_ENDSUSHI:
        if (endSushi->alpha < 1) {
            endSushi->alpha += ENDSUSHI_FADE;
        } else {
            // Set outright, since repeated additions of 0.02 need not land exactly on 1.
            endSushi->alpha = 1;
            stat = STAT_QV;
            qvMc_->visible = true;
            qvMc_->alpha = 0;
            playCounter = 0;
        }
        break;
    case STAT_QV:
        // 24 steps of 0.05 would reach 1.2, so alpha is put back to 1 at the end.
        if (playCounter < QV_FRAMES) {
            qvMc_->alpha += QV_FADE;
            ++playCounter;
        } else {
            playCounter = 0;
            qvMc_->alpha = 1;
            stat = STAT_COMPLETE;
            endSushi->mouseEnabled = true;
        }
        break;
    default:
        break;
    }
}

void EndRoll::onLogOk()
{
    // The change of state below makes a second tap fall through here.
    if (closeFlg || stat != STAT_LOG_OK)
        return;
    stat = STAT_ROLLING;
    logOk_->gotoAndStop(1);
    logOk_->visible = false;
    // Counts built before the estimates had arrived are built again before the roll shows.
    if (countsWithoutSuitei_) {
        takeSuitei();
        if (!suiteiNum.empty())
            buildTexts();
    }
    if (soundMaster_capsule_)
        soundMaster_capsule_->playFadeBGM(SOUND_ID::BGM_END2, 1000);
}

void EndRoll::onEndSushi()
{
    // Taps count only once the card is fully shown and no close is running.
    if (closeFlg || stat < STAT_COMPLETE)
        return;
    dispatchEvent(EVENT_COMPLETE);
}

// Only starts the close, from whatever state the sequence is in. play_loop does the fade and sends
// EVENT_CLOSE; the flag keeps a second tap from restarting the count.
void EndRoll::onClose()
{
    if (closeFlg)
        return;
    closeBtn_->visible = false;
    closeFlg = true;
    closeCnt = 0;
    if (soundMaster_capsule_)
        soundMaster_capsule_->stopFadeBGM(1000);
}
