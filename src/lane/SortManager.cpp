/*
 * Carries out a plate drag on the lane's slot arrays and animates it. start records the held
 * plate's slot and check moves the data whenever the pointer reaches another one; startSwapMC
 * reads the arrays after that move, so check comes first. play_loop advances the hops and the
 * ghost, and laneUpdate_ is called when either ends. Slots hidden during a hop are shown again by
 * call_backFunction. The arrays belong to the caller and must outlive this object.
 */
#include "lane/SortManager.h"

#include "lane/LaneSound.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/LaneSwapMC.h"
#include "platform/Bitmap.h"
#include "platform/Sprite.h"
#include "shell/MyFuncs.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The bounds are taken in the object's own space, so its place on the lane does not matter.
std::shared_ptr<rt::BitmapData> picture(const rt::DisplayObject& inner)
{
    rt::Rectangle b = inner.getBounds(&inner);
    return MyFuncs::movieClipToBitmapData(inner, b.x, b.y, b.width, b.height, 1, true);
}

std::unique_ptr<rt::Bitmap> snapshot(const rt::DisplayObject& inner)
{
    auto bmp = std::make_unique<rt::Bitmap>(picture(inner), true);
    // Centred on the parent's origin, so placing the ghost places the middle of the picture.
    bmp->x = -bmp->contentBounds().width / 2;
    bmp->y = -bmp->contentBounds().height / 2;
    return bmp;
}

} // namespace

SortManager::SortManager(Slots slots, std::vector<LaneRotateContainer*> rotations,
                         std::vector<LaneSwapMC*> laneSwapMCs, rt::Sprite* moveMC, std::function<void()> laneUpdate)
    : sushiNos_(&slots.sushiNos), plateNos_(&slots.plateNos), platesRarePutTimes_(&slots.platesRarePutTimes),
      visibleFlgs_(&slots.visibleFlgs), rotations_(std::move(rotations)), laneSwapMCs_(std::move(laneSwapMCs)),
      moveMC_(moveMC), laneUpdate_(std::move(laneUpdate))
{
    sortLength_ = static_cast<int32_t>(sushiNos_->size());
    if (moveMC_) {
        moveMC_->alpha = 0.5;
        moveMC_->scaleX = moveMC_->scaleY = 0.8;
        moveMC_->mouseEnabled = false;
        moveMC_->mouseChildren = false;
        moveMC_->visible = false;
    }
}

SortManager::~SortManager() = default;

void SortManager::_remove()
{
    stat_ = STAT_DEACTIVE;
    if (moveBitmap_ && moveMC_)
        moveMC_->removeChild(*moveBitmap_);
    // moveMC_ owns the bitmap as its child, so this pointer must be cleared whenever the child is
    // removed.
    moveBitmap_ = nullptr;
}

void SortManager::_delete()
{
    _remove();
    rotations_.clear();
    laneSwapMCs_.clear();
    moveMC_ = nullptr;
    laneUpdate_ = nullptr;
}

void SortManager::start(int32_t startIndex)
{
    stat_ = STAT_ACTIVE;
    prevIndex_ = startIndex;
}

// From 17 to 1 gives 2, and from 1 to 17 gives 16 - 18 = -2; an exact half turn counts as 9
// forward.
int32_t SortManager::stepsBetween(int32_t a, int32_t b)
{
    int32_t d = ((b - a) % 18 + 18) % 18;
    return d > 9 ? d - 18 : d;
}

// The slot passed just before index on the shorter way from prevIndex_: from 2 to 5 it is 4, and
// from 2 back through 0 to 16 it is 17. Returns -1 without a move, so ask before check, which sets
// prevIndex_ to index.
int32_t SortManager::getLastSwapIndex(int32_t index) const
{
    int32_t d = stepsBetween(prevIndex_, index);
    if (d == 0)
        return -1;
    int32_t s = d < 0 ? index + 1 : index - 1;
    return (s % sortLength_ + sortLength_) % sortLength_;
}

bool SortManager::check(int32_t index)
{
    if (stat_ != STAT_ACTIVE)
        return false;
    // The result is dropped: check returning true means that the drag is active, not that plates
    // moved.
    insertAndSort(prevIndex_, index);
    prevIndex_ = index;
    return true;
}

// Puts the held plate at t and hands each displaced one on toward p, moving all three arrays
// together. With 7, 3, 4, 6 in slots 2 to 5, moving 2 to 5 gives 3, 4, 6, 7. If slot 4 is empty,
// the 6 fills it and the 3 stays where it is. That early stop returns false although the data has
// changed.
bool SortManager::insertAndSort(int32_t p, int32_t t)
{
    auto& s = *sushiNos_;
    auto& pl = *plateNos_;
    auto& tm = *platesRarePutTimes_;
    if (p < 0 || p >= sortLength_ || t < 0 || t >= sortLength_)
        return false;
    int32_t d = stepsBetween(t, p);
    int32_t cs = s[p], cp = pl[p];
    double ct = tm[p];
    if (cs <= 0)
        return false;
    // Emptied first, so that an early stop below leaves this slot vacant.
    s[p] = -1;
    pl[p] = -1;
    tm[p] = 0;
    int32_t step = d > 0 ? 1 : -1;
    int32_t i = t;
    for (int32_t k = 0; k < std::abs(d); ++k) {
        std::swap(s[i], cs);
        std::swap(pl[i], cp);
        std::swap(tm[i], ct);
        // The plate just put down filled an empty slot, so nothing is left to pass on.
        if (cs <= 0)
            return false;
        i = ((i + step) % sortLength_ + sortLength_) % sortLength_;
    }
    s[p] = cs;
    pl[p] = cp;
    tm[p] = ct;
    return true;
}

void SortManager::startMoveMC(int32_t index, int32_t moveTargetIndex, const rt::DisplayObject* inner)
{
    const auto slots = static_cast<int32_t>(rotations_.size());
    if (!moveMC_ || index < 0 || index >= slots || moveTargetIndex < 0 || moveTargetIndex >= slots)
        return;
    LaneRotateContainer* from = rotations_[index];
    LaneRotateContainer* to = rotations_[moveTargetIndex];
    if (!from || !to)
        return;
    // Copied once, so the ghost heads for where the slot is now, even if the slot moves on.
    moveTargetX_ = static_cast<int32_t>(to->x);
    moveTargetY_ = static_cast<int32_t>(to->y);
    moveMC_->x = from->x;
    moveMC_->y = from->y;
    moveMC_->visible = true;
    moveMCFlg_ = true;
    if (moveBitmap_)
        moveMC_->removeChild(*moveBitmap_);
    moveBitmap_ = nullptr;
    if (inner)
        moveBitmap_ = &moveMC_->addChild(snapshot(*inner));
    LaneSound::playSE(LaneSound::EFFECT_KACHI);
}

void SortManager::endMoveMC()
{
    moveMCFlg_ = false;
    if (!moveMC_)
        return;
    moveMC_->visible = false;
    if (moveBitmap_)
        moveMC_->removeChild(*moveBitmap_);
    moveBitmap_ = nullptr;
}

void SortManager::play_loop()
{
    for (LaneSwapMC* clip : laneSwapMCs_) {
        if (clip)
            clip->play_loop();
    }
    if (moveMCFlg_ && moveMC_) {
        int32_t dx = static_cast<int32_t>(moveTargetX_ - moveMC_->x);
        int32_t dy = static_cast<int32_t>(moveTargetY_ - moveMC_->y);
        // Each call covers about half of the rest, so a small rest has to count as arrival: 3 by 0
        // gives 9 and ends the slide.
        if (dx * dx + dy * dy < 10) {
            endMoveMC();
            if (laneUpdate_)
                laneUpdate_();
        }
        moveMC_->x += dx / 2.0;
        moveMC_->y += dy / 2.0;
    }
}

bool SortManager::startSwapMC(int32_t index, int32_t swapTargetIndex)
{
    const auto slots = static_cast<int32_t>(rotations_.size());
    if (index < 0 || index >= slots || swapTargetIndex < 0 || swapTargetIndex >= slots)
        return false;
    LaneRotateContainer* from = rotations_[index];
    LaneRotateContainer* to = rotations_[swapTargetIndex];
    if (!from || !to || !from->mc())
        return false;
    // Read at the landing slot, because the data has already been moved there.
    int32_t sushi = (*sushiNos_)[swapTargetIndex];
    if (sushi <= 0)
        return false;
    LaneSwapMC* idle = nullptr;
    for (LaneSwapMC* clip : laneSwapMCs_) {
        if (clip && !clip->isActive()) {
            idle = clip;
            break;
        }
    }
    // Played even when no clip is idle and the hop is not shown.
    LaneSound::playSE(LaneSound::EFFECT_JUMP);
    if (!idle)
        return false;
    from->mc()->visible = true;
    // The callback captures this, so no clip may finish after the manager is destroyed.
    idle->_start(sushi, from, to, [this](int32_t e, int32_t s) { call_backFunction(e, s); }, picture(*from->mc()));
    swapMCActiveArr_.push_back(swapTargetIndex);
    swapMCStartArr_.push_back(index);
    setVisible(index, false);
    setVisible(swapTargetIndex, false);
    return true;
}

void SortManager::setVisible(int32_t index, bool v)
{
    if (index >= 0 && index < static_cast<int32_t>(visibleFlgs_->size()))
        (*visibleFlgs_)[index] = v;
}

void SortManager::call_backFunction(int32_t endIndex, int32_t startIndex)
{
    // Removes one entry only, since several hops may share a slot.
    auto drop = [](std::vector<int32_t>& list, int32_t v) {
        auto it = std::find(list.begin(), list.end(), v);
        if (it != list.end())
            list.erase(it);
    };
    drop(swapMCActiveArr_, endIndex);
    drop(swapMCStartArr_, startIndex);
    // While another hop is still landing on the start slot, it stays hidden until that hop ends.
    if (std::find(swapMCActiveArr_.begin(), swapMCActiveArr_.end(), startIndex) == swapMCActiveArr_.end())
        setVisible(startIndex, true);
    setVisible(endIndex, true);
    if (laneUpdate_)
        laneUpdate_();
}
