/*
 * Lists the held tickets and leads a chosen one through its confirmation up to the event that
 * reports its use. A row tap sets a flag, play_loop turns it into choose, and that opens the child
 * popup with the row's type. When the child's effect has run, it dispatches EVENT_USE_BTN, on
 * which onUsed reports the event of that type and closes the list. Both popups read the counts
 * from the same save state and change none of them.
 */
#include "popups/TicketPop.h"

#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/HolderPicture.h"
#include "popups/PopButtons.h"
#include "shell/BitmapDataMaster.h"
#include "sound/SOUND_ID.h"
#include "state/Pro.h"
#include "state/States.h"
#include "state/StatesManager.h"

// Indexed by ticket type, so the order has to match the type numbers of the rows.
const std::array<std::string, TicketPop::LIST_NUM> TicketPop::EVENTS{EVENT_SHARI_TICKET, EVENT_RAREPLATE_TICKET,
                                                                     EVENT_FILL_TICKET};

namespace {
bool isTicketType(std::int32_t type) { return type >= 0 && type < TicketPop::LIST_NUM; }

// The count held of a type; 0 for a type the save does not hold.
std::int32_t ticketsHeld(const StatesManager* stm, std::int32_t type)
{
    // Without a save manager an empty IntVector stands in, which the test below reads as none
    // held; the reference keeps the temporary alive.
    const IntVector& held = stm ? stm->states().ticketsNum : IntVector{};
    if (!held || type < 0 || static_cast<std::size_t>(type) >= held->size())
        return 0;
    return (*held)[static_cast<std::size_t>(type)];
}

// The fill ticket's button and the note beside it: usable only while a lane slot is free.
void showFillState(const StatesManager* stm, rt::DisplayObject& button, rt::DisplayObject& notice, bool held)
{
    // Starts from a dimmed button and a hidden note, so each path below adds only what differs:
    // nothing when none is held, the note when the lane is full, the lit button otherwise.
    notice.visible = false;
    PopButtons::enableByLightness(button, false);
    if (!held)
        return;
    if (stm && stm->isLaneFill())
        notice.visible = true;
    else
        PopButtons::enableByLightness(button, true);
}
} // namespace

TicketPop::TicketPop(Main* m, rt::DisplayObjectContainer* scene)
    : GamePop(m, scene, "TicketPop"), kakunin_(addChildPop<TicketKakuninPop>()),
      fillNotice_(part("_in.list2_notice"))
{
    for (std::int32_t i = 0; i < LIST_NUM; ++i) {
        std::string row = "_in.list" + std::to_string(i);
        rowBtns_[static_cast<std::size_t>(i)] = &part(row + ".btn");
        icons_[static_cast<std::size_t>(i)] = std::make_unique<HolderPicture>(part<rt::DisplayObjectContainer>(row + ".icon"));
    }
    fillNotice_.visible = false;
}

TicketPop::~TicketPop() = default;

void TicketPop::_init()
{
    GamePop::_init();
    kakunin_.addEventListener(TicketKakuninPop::EVENT_USE_BTN, [this](rt::Event&) { onUsed(); }, *this);
    flagButton(part("close_btn"), closeBtnFlg_);
    for (std::int32_t i = 0; i < LIST_NUM; ++i) {
        std::string row = "_in.list" + std::to_string(i);
        part<rt::TextField>(row + ".name_text").setText(pro ? pro->getTicketName(i) : "");
        part<rt::TextField>(row + ".detail_text").setText(pro ? pro->getTicketDetail(i) : "");
        icons_[static_cast<std::size_t>(i)]->set(bitmapDataMaster ? bitmapDataMaster->getTicketBd(i) : nullptr);
        flagButton(*rowBtns_[static_cast<std::size_t>(i)], rowBtnFlgs_[static_cast<std::size_t>(i)]);
    }
}

void TicketPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    // The fill row goes by its count alone here; the lane is looked at when perSecond_ comes due
    // in play_loop.
    for (std::int32_t i = 0; i < LIST_NUM; ++i) {
        std::int32_t held = ticketsHeld(stm, i);
        part<rt::TextField>("_in.list" + std::to_string(i) + ".num_text").setText(std::to_string(held));
        rt::DisplayObject& btn = *rowBtns_[static_cast<std::size_t>(i)];
        PopButtons::enableByLightness(btn, true);
        if (held <= 0)
            PopButtons::enableByLightness(btn, false);
    }
    perSecond_.restart();
}

void TicketPop::updateFill()
{
    showFillState(stm, *rowBtns_[Pro::TICKET_FILL], fillNotice_, ticketsHeld(stm, Pro::TICKET_FILL) > 0);
}

void TicketPop::play_loop()
{
    GamePop::play_loop();
    // NOTE: a confirmation that closes with the list still gets its closing steps, so that it is
    // not left half faded for the list's next showing.
    if (_isActive() || kakunin_.stat != STAT_CLOSED)
        stepChildPops();
    // While the confirmation is active, the list takes none of its own flags and does not refresh
    // the fill row.
    if (!_isActive() || kakunin_._isActive())
        return;
    if (perSecond_.due())
        updateFill();
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    for (std::int32_t i = 0; i < LIST_NUM; ++i)
        if (take(rowBtnFlgs_[static_cast<std::size_t>(i)]))
            choose(i);
}

void TicketPop::choose(std::int32_t type)
{
    // Set before _open, which reads the type to fill in the texts, the count and the pictures.
    kakunin_.ticketType = type;
    kakunin_._open();
    playSE(SOUND_ID::SYSTEM_BUTTON);
}

void TicketPop::onUsed()
{
    // The child sends its event before it closes, with ticketType still holding the choice. A list
    // that is no longer fully open, or a type outside 0 to 2, reports nothing.
    if (stat != STAT_OPENED || !isTicketType(kakunin_.ticketType))
        return;
    dispatch(EVENTS[static_cast<std::size_t>(kakunin_.ticketType)]);
    _close();
}

TicketKakuninPop::TicketKakuninPop(Main* m, rt::DisplayObjectContainer* owner)
    : GamePop(m, owner, "TicketKakuninPop"), ticketUseEff_(part<rt::MovieClip>("ticketUse_eff")),
      icon_(part("_in.icon")), okBtn_(part("_in.ok_btn")), notice_(part("_in.notice")),
      iconPicture_(std::make_unique<HolderPicture>(part<rt::DisplayObjectContainer>("_in.icon"))),
      effectPicture_(std::make_unique<HolderPicture>(part<rt::DisplayObjectContainer>("ticketUse_eff._in")))
{
    // Moved to the top so that the effect plays over the other children.
    setChildIndex(ticketUseEff_, numChildren() - 1);
    notice_.visible = false;
}

TicketKakuninPop::~TicketKakuninPop() = default;

void TicketKakuninPop::_init()
{
    GamePop::_init();
    // Both buttons share this guard: from the OK step until the next _open, neither takes a tap.
    auto unused = [this] { return !usedFlg_; };
    flagButton(part("close_btn"), closeBtnFlg_, PRESS_SCALE, unused);
    flagButton(okBtn_, okBtnFlg_, PRESS_SCALE, unused);
}

void TicketKakuninPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    part<rt::TextField>("_in.name_text").setText(pro ? pro->getTicketName(ticketType) : "");
    part<rt::TextField>("_in.detail_text").setText(pro ? pro->getTicketDetail(ticketType) : "");
    part<rt::TextField>("_in.num_text").setText(std::to_string(ticketsHeld(stm, ticketType)));
    auto picture = bitmapDataMaster ? bitmapDataMaster->getTicketBd(ticketType) : nullptr;
    iconPicture_->set(picture);
    effectPicture_->set(picture);
    // An earlier use hid the icon, so it is shown again; the alpha and the used state below are
    // put back for the same reason.
    icon_.visible = true;
    GamePop::_open(slideStartX, slideStartY);
    notice_.visible = false;
    okBtn_.alpha = 1;
    PopButtons::enableByLightness(okBtn_, isTicketType(ticketType));
    usedFlg_ = false;
    usedCnt_ = 0;
    perSecond_.restart();
}

void TicketKakuninPop::updateFill() { showFillState(stm, okBtn_, notice_, true); }

void TicketKakuninPop::play_loop()
{
    GamePop::play_loop();
    if (!_isActive())
        return;
    if (usedFlg_) {
        // The OK step leaves the count at 0. The next 24 calls raise it to 24, the sixth of them,
        // at count 5, playing the sound; the call after those reports and closes.
        if (usedCnt_ < USED_EFF_FRAMES) {
            if (usedCnt_ == USED_SE_FRAME)
                playSE(SOUND_ID::SYSTEM_USE_TICKET);
            ++usedCnt_;
            return;
        }
        usedCnt_ = 0;
        dispatch(EVENT_USE_BTN);
        _close();
        return;
    }
    // Only the fill ticket depends on the lane, so the other types keep the button state that
    // _open gave them.
    if (ticketType == Pro::TICKET_FILL && perSecond_.due())
        updateFill();
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(okBtnFlg_)) {
        icon_.visible = false;
        PopButtons::enableByAlpha(okBtn_, false);
        ticketUseEff_.gotoAndPlay(2);
        usedFlg_ = true;
        usedCnt_ = 0;
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}
