/*
 * Lets the player take sushi from a belt, lay them on a board and shift the wasabi and the gari,
 * and keeps the arrangement in the saved state. A press hands a piece to dragContainer_ or sets a
 * condiment's drag flag; onRelease then lays the piece on the board or lets it fall, and saves.
 * play_loop moves whatever is dragged or falling, sorts the depths and pushes crowded pieces
 * apart. A place on the board is one index shared by putMC_, putMCStat_ and putMCSushiNo_, which
 * occupy and freePlace change together. _init has to run before anything but the belt works.
 */
#include "title/KisekaePanel.h"

#include "lane/pieces/DragContainer.h"
#include "lane/pieces/SushiNoPlate.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/Event.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/DepthSort.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "state/StatesManager.h"
#include "title/KisekaeSushiBelt.h"
#include "title/TitleLibrary.h"

#include <algorithm>
#include <cmath>

namespace {
// Cuts towards zero, so -3.7 becomes -3.
int32_t whole(double v) { return static_cast<int32_t>(std::trunc(v)); }

// The first (only) piece a holder carries, taken out of it.
std::unique_ptr<SushiPlate> takePiece(rt::Sprite& holder)
{
    if (holder.numChildren() == 0)
        return nullptr;
    std::unique_ptr<rt::DisplayObject> o = holder.removeChildAt(0);
    // Ownership passes on only when the cast succeeds; a child of another type is destroyed with
    // o, and the caller gets null.
    if (auto* p = dynamic_cast<SushiPlate*>(o.get())) {
        o.release();
        return std::unique_ptr<SushiPlate>(p);
    }
    return nullptr;
}

void carry(rt::Sprite& holder, std::unique_ptr<SushiPlate> piece)
{
    // Clearing first keeps the holder to one piece, which takePiece relies on. The holder carries
    // the position, so the piece itself sits at 0, 0.
    holder.removeChildren();
    SushiPlate& p = holder.addChild(std::move(piece));
    p.x = 0;
    p.y = 0;
}
} // namespace

KisekaePanel::KisekaePanel()
{
    TitleLibrary::get().populate(*this, "KisekaePanel");
    if (Main* m = Main::getInstance()) {
        stm_ = m->stm;
        myClickManager_ = m->myClickManager.get();
    }
    mcFactory_ = MCFactory::getInstance();
    belt_ = &rt::child<KisekaeSushiBelt>(*this, "belt");
    itaMc_ = &rt::child(*this, "ita_mc");
    wasabi_ = &rt::child(*this, "wasabi");
    gari_ = &rt::child(*this, "gari");
    rt::child(*this, "ita_area");
    rt::child(*this, "wasabi_area");
    rt::child(*this, "haikei");
}

KisekaePanel::~KisekaePanel() = default;

bool KisekaePanel::inside(const rt::Rectangle& r, int32_t px, int32_t py)
{
    // All four edges belong to the area.
    return px >= r.left() && px <= r.right() && py >= r.top() && py <= r.bottom();
}

rt::Point KisekaePanel::pointer() const
{
    rt::Stage* s = stage();
    // Falls back to the current stage while the panel itself is not on one.
    if (!s)
        s = rt::Stage::current();
    return s ? globalToLocal(s->pointerPosition()) : rt::Point{};
}

rt::Point KisekaePanel::pointer(const rt::Event& e) const { return globalToLocal({e.stageX, e.stageY}); }

// Gives null without a factory, so users of the result have to allow for an empty piece.
std::unique_ptr<SushiPlate> KisekaePanel::newPiece(int32_t sushiNo) const
{
    if (!mcFactory_)
        return nullptr;
    std::unique_ptr<SushiPlate> p = mcFactory_->getSushiPlate(sushiNo, -1);
    if (p && p->number_mc)
        p->number_mc->visible = false;
    return p;
}

void KisekaePanel::_init()
{
    // A second run would add the layers, holders and listeners once more.
    if (initialised_)
        return;
    initialised_ = true;
    auto layer = [this](const char* n) -> rt::Sprite& {
        rt::Sprite& s = addChild(std::make_unique<rt::Sprite>());
        s.name = n;
        return s;
    };
    layerBack_ = &layer("layer_back");
    layerOnIta_ = &layer("layer_onIta");
    layerFront_ = &layer("layer_front");
    // Falling pieces live in these two layers and must not catch presses meant for the board or
    // the belt.
    for (rt::Sprite* l : {layerBack_, layerFront_}) {
        l->mouseEnabled = false;
        l->mouseChildren = false;
    }
    // A fixed set of holders, used again for one fall after another; startFall picks the layer
    // each time.
    for (auto& f : fallMC_) {
        f = &layerFront_->addChild(std::make_unique<rt::Sprite>());
        f->visible = false;
        f->mouseEnabled = false;
        f->mouseChildren = false;
    }
    fallMCStat_.fill(false);
    for (auto& p : putMC_) {
        p = &layerOnIta_->addChild(std::make_unique<rt::Sprite>());
        p->visible = false;
        // A press on the piece then counts as a press on its holder, where the listener sits.
        p->mouseChildren = false;
    }
    putMCStat_.fill(false);
    if (stm_) {
        States& s = stm_->states();
        // A missing or short list is replaced by one full of -1, so every place can be indexed
        // below without a check.
        if (!s.titlePutSushiNo || s.titlePutSushiNo->size() < static_cast<size_t>(PUT_MC_NUM))
            s.titlePutSushiNo = makeIntVector(PUT_MC_NUM, -1);
        putMCSushiNo_ = s.titlePutSushiNo;
    } else {
        putMCSushiNo_ = makeIntVector(PUT_MC_NUM, -1);
    }
    // The condiments join the pieces' layer because sortY orders everything in depthList_ within
    // that one layer.
    layerOnIta_->reparent(*gari_);
    layerOnIta_->reparent(*wasabi_);
    depthList_.assign(putMC_.begin(), putMC_.end());
    depthList_.push_back(gari_);
    depthList_.push_back(wasabi_);
    dragContainer_ = &addChild(std::make_unique<DragContainer>(*this, stm_));

    auto& itaArea = rt::child(*this, "ita_area");
    // Measured in the panel's coordinates while the area is still its child; afterwards only the
    // rectangle is needed.
    itaRect_ = itaArea.getBounds(this);
    removeChild(itaArea);
    auto& wasabiArea = rt::child(*this, "wasabi_area");
    if (Main* m = Main::getInstance()) {
        // NOTE: the area spans the visible width, from the left edge of the visible area.
        wasabiArea.setWidth(m->displayWidth);
        wasabiArea.x += m->stdX;
    }
    wasabiAreaRect_ = wasabiArea.getBounds(this);
    removeChild(wasabiArea);

    // Each one is moved to the top in turn, so the list reads from back to front. The back layer
    // comes before the board picture, which lets a piece fall behind it, and the drag container
    // ends up above all the others.
    for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(belt_), static_cast<rt::DisplayObject*>(layerBack_),
                                 itaMc_, static_cast<rt::DisplayObject*>(layerOnIta_),
                                 static_cast<rt::DisplayObject*>(layerFront_),
                                 static_cast<rt::DisplayObject*>(dragContainer_)})
        setChildIndex(*o, numChildren() - 1);

    const States* s = stm_ ? &stm_->states() : nullptr;
    for (int32_t i = 0; i < PUT_MC_NUM; ++i) {
        int32_t no = (*putMCSushiNo_)[static_cast<size_t>(i)];
        // A number of 0 or below marks a free place.
        if (no <= 0 || !s)
            continue;
        auto at = [i](const IntVector& v) { return v && static_cast<size_t>(i) < v->size() ? (*v)[static_cast<size_t>(i)] : 0; };
        occupy(i, newPiece(no), at(s->titlePutSushiPosX), at(s->titlePutSushiPosY));
    }
    if (s) {
        // A saved position outside the area is ignored, and the piece stays where the layout put
        // it.
        if (inside(wasabiAreaRect_, s->titlePutWasabiX(), s->titlePutWasabiY())) {
            wasabi_->x = s->titlePutWasabiX();
            wasabi_->y = s->titlePutWasabiY();
        }
        if (inside(wasabiAreaRect_, s->titlePutGariX(), s->titlePutGariY())) {
            gari_->x = s->titlePutGariX();
            gari_->y = s->titlePutGariY();
        }
    }

    if (!myClickManager_)
        return;
    myClickManager_->addEventListenerDown(*belt_, [this](rt::Event& e) { onBeltDown(e); });
    // Listens on the panel and not on a piece, since a drag can end away from where it began.
    myClickManager_->addEventListenerUP(*this, [this](rt::Event&) { onRelease(); });
    myClickManager_->addEventListenerDown(*wasabi_, [this](rt::Event&) { onCondimentDown(wasabiDragFlg_); });
    myClickManager_->addEventListenerDown(*gari_, [this](rt::Event&) { onCondimentDown(gariDragFlg_); });
    for (rt::Sprite* p : putMC_)
        myClickManager_->addEventListenerDown(*p, [this](rt::Event& e) { onPutDown(e); });
}

void KisekaePanel::_remove()
{
    if (myClickManager_)
        myClickManager_->removeEventListenerAll(*this);
}

void KisekaePanel::occupy(int32_t i, std::unique_ptr<SushiPlate> piece, int32_t x, int32_t y)
{
    auto idx = static_cast<size_t>(i);
    // Read before the piece is moved on below, after which the pointer is null.
    int32_t no = piece ? piece->sushiNo() : -1;
    putMCStat_[idx] = true;
    (*putMCSushiNo_)[idx] = no;
    rt::Sprite& holder = *putMC_[idx];
    if (piece)
        carry(holder, std::move(piece));
    holder.x = x;
    holder.y = y;
    holder.visible = true;
}

// Only marks the place as free and hides the holder. Both callers take the piece out with
// takePiece first.
void KisekaePanel::freePlace(int32_t i)
{
    auto idx = static_cast<size_t>(i);
    putMCStat_[idx] = false;
    (*putMCSushiNo_)[idx] = -1;
    putMC_[idx]->visible = false;
}

void KisekaePanel::onBeltDown(rt::Event& e)
{
    // The belt is searched in its own coordinates, while the drag starts in the panel's.
    rt::Point p = belt_->globalToLocal({e.stageX, e.stageY});
    int32_t no = belt_->pickSushi(whole(p.x), whole(p.y));
    if (no < 0)
        return;
    rt::Point at = pointer(e);
    dragContainer_->_set(newPiece(no), whole(at.x), whole(at.y) - PICK_OFFSET_Y);
}

void KisekaePanel::onPutDown(rt::Event& e)
{
    rt::Point at = pointer(e);
    const double r2 = static_cast<double>(SUSHI_PICK_RADIUS) * SUSHI_PICK_RADIUS;
    // Goes by distance and not by the holder that was pressed: the first taken place in index
    // order within the radius wins. For a radius of 50, an offset of 30, 40 is still a hit, as 900
    // + 1600 equals 2500.
    for (int32_t i = 0; i < PUT_MC_NUM; ++i) {
        if (!putMCStat_[static_cast<size_t>(i)])
            continue;
        rt::Sprite& holder = *putMC_[static_cast<size_t>(i)];
        double dx = std::trunc(holder.x - at.x);
        double dy = std::trunc(holder.y - at.y);
        if (dx * dx + dy * dy > r2)
            continue;
        std::unique_ptr<SushiPlate> piece = takePiece(holder);
        freePlace(i);
        dragContainer_->_set(std::move(piece), whole(at.x), whole(at.y) - PICK_OFFSET_Y);
        return;
    }
}

void KisekaePanel::onCondimentDown(bool& flag)
{
    // Only one thing can be dragged at a time. The flag passed in is the wasabi's or the gari's
    // own, which play_loop reads.
    if (dragContainer_->isActive() || wasabiDragFlg_ || gariDragFlg_)
        return;
    flag = true;
}

void KisekaePanel::onRelease()
{
    wasabiDragFlg_ = false;
    gariDragFlg_ = false;
    if (dragContainer_->isActive() && dragContainer_->sushiPlate()) {
        // The position and the piece are both taken before _del ends the drag.
        int32_t x = whole(dragContainer_->x), y = whole(dragContainer_->y);
        std::unique_ptr<SushiPlate> piece = dragContainer_->releasePlate();
        dragContainer_->_del();
        if (inside(itaRect_, x, y))
            putOnBoard(std::move(piece), x, y);
        else
            startFall(std::move(piece), x, y);
    }
    // Runs on every release, also without a sushi in hand, because this is how a moved condiment
    // gets stored.
    save();
}

void KisekaePanel::putOnBoard(std::unique_ptr<SushiPlate> piece, int32_t x, int32_t y)
{
    if (!piece)
        return;
    for (int32_t i = 0; i < PUT_MC_NUM; ++i) {
        if (putMCStat_[static_cast<size_t>(i)])
            continue;
        // Undoes any scale the piece still has from the drag.
        piece->scaleX = piece->scaleY = 1;
        occupy(i, std::move(piece), x, y);
        // Asks play_loop to push the pieces apart, as the new one may overlap others.
        katazukeFlg_ = true;
        return;
    }
    // A full board: the piece vanishes.
}

void KisekaePanel::startFall(std::unique_ptr<SushiPlate> piece, int32_t x, int32_t y)
{
    if (!piece)
        return;
    for (int32_t i = 0; i < FALL_MC_NUM; ++i) {
        auto idx = static_cast<size_t>(i);
        if (fallMCStat_[idx])
            continue;
        fallMCStat_[idx] = true;
        rt::Sprite& f = *fallMC_[idx];
        // Above the board's top edge it falls behind the board picture.
        (y < itaRect_.top() ? layerBack_ : layerFront_)->reparent(f);
        carry(f, std::move(piece));
        f.x = x;
        f.y = y;
        // The holder still has the alpha and rotation of its last fall, so both are set back.
        f.alpha = 1;
        f.rotation = 0;
        f.visible = true;
        return;
    }
    // Ten pieces falling already: this one vanishes.
}

void KisekaePanel::moveCondiment(rt::DisplayObject& c)
{
    rt::Point p = pointer();
    c.x = p.x;
    c.y = p.y - PICK_OFFSET_Y;
    // Keeps the whole picture inside the area, not just its centre: with the left edge at 0 and a
    // width of 40, a pointer at x 10 puts it at 20. The right and bottom edges are tested last and
    // win if the area is too small.
    double hw = c.width() / 2, hh = c.height() / 2;
    const rt::Rectangle& r = wasabiAreaRect_;
    if (c.x - hw < r.left())
        c.x = r.left() + hw;
    if (c.x + hw > r.right())
        c.x = r.right() - hw;
    if (c.y - hh < r.top())
        c.y = r.top() + hh;
    if (c.y + hh > r.bottom())
        c.y = r.bottom() - hh;
}

void KisekaePanel::fallStep()
{
    for (int32_t i = 0; i < FALL_MC_NUM; ++i) {
        auto idx = static_cast<size_t>(i);
        if (!fallMCStat_[idx])
            continue;
        rt::Sprite& f = *fallMC_[idx];
        f.y += FALL_SPEED;
        // Pieces in the right half of the stage turn one way, the others the opposite way.
        f.rotation += f.x > Main::stageWidth / 2 ? FALL_ROTATE : -FALL_ROTATE;
        f.alpha -= FALL_ALPHADEF;
        // The fade ends a fall, not the height reached; the emptied holder is then free for
        // another piece.
        if (f.alpha <= 0) {
            fallMCStat_[idx] = false;
            f.visible = false;
            f.removeChildren();
        }
    }
}

void KisekaePanel::play_loop()
{
    belt_->play_loop();
    belt_->visible = true;
    // The holders, layers and drag container exist only after _init, but the belt may run before
    // it.
    if (!initialised_)
        return;
    if (dragContainer_->isActive())
        dragContainer_->play_loop();
    if (wasabiDragFlg_)
        moveCondiment(*wasabi_);
    if (gariDragFlg_)
        moveCondiment(*gari_);
    fallStep();
    // Sorted after the drags have moved, so the depths fit this step's positions. Shifts made by
    // katazuke below are sorted on the next call.
    DepthSort::sortY(depthList_, *layerOnIta_);
    if (katazukeFlg_)
        katazuke();
}

// Makes one pass per call and repeats on later calls until a pass finds no two pieces too close.
// Positions are written back at once, so later pieces in the same pass already see them.
void KisekaePanel::katazuke()
{
    const rt::Rectangle& r = itaRect_;
    // The limits lie KATAZUKE_MARGIN beyond the board, so a piece can be pushed over the edge and
    // is then dropped below.
    const double left = std::trunc(r.left() - KATAZUKE_MARGIN), right = std::trunc(r.right() + KATAZUKE_MARGIN);
    const double top = std::trunc(r.top() - KATAZUKE_MARGIN), bottom = std::trunc(r.bottom() + KATAZUKE_MARGIN);
    const double d = MONO_COLLIDER_RADIUS;
    bool collided = false;
    for (int32_t i = 0; i < PUT_MC_NUM; ++i) {
        if (!putMCStat_[static_cast<size_t>(i)])
            continue;
        rt::Sprite& mi = *putMC_[static_cast<size_t>(i)];
        double a = mi.x, b = mi.y;
        for (int32_t j = 0; j < PUT_MC_NUM; ++j) {
            if (j == i || !putMCStat_[static_cast<size_t>(j)])
                continue;
            const rt::Sprite& mj = *putMC_[static_cast<size_t>(j)];
            double dx = mj.x - a, dy = mj.y - b;
            // Only pieces level with this one or lower on the screen push it, up and aside.
            if (dy < 0 || dx * dx + dy * dy >= d * d)
                continue;
            collided = true;
            // Moves the piece away from its neighbour on each axis. For d = 100, dx = 30 and dy =
            // 40 it goes 70 / 100 * 30 = 21 to the left and 60 / 100 * 40 = 24 up. The next
            // neighbour is measured from this new position.
            a -= (d - std::abs(std::trunc(dx))) / d * dx;
            b -= (d - std::abs(std::trunc(dy))) / d * dy;
            a = std::clamp(a, left, right);
            b = std::clamp(b, top, bottom);
        }
        mi.x = a;
        mi.y = b;
        if (!inside(r, whole(a), whole(b))) {
            std::unique_ptr<SushiPlate> piece = takePiece(mi);
            // The place is freed before the fall begins, so the piece is no longer counted as
            // lying on the board.
            freePlace(i);
            if (piece)
                startFall(std::move(piece), whole(a), whole(b));
        }
    }
    // The flag stays set after any push, as that push may have caused a new overlap.
    if (!collided)
        katazukeFlg_ = false;
}

void KisekaePanel::save()
{
    if (!stm_)
        return;
    States& s = stm_->states();
    // Free places keep these filler positions; on loading they are skipped by their number.
    IntVector xs = makeIntVector(PUT_MC_NUM, FREE_POS_X);
    IntVector ys = makeIntVector(PUT_MC_NUM, FREE_POS_Y);
    for (int32_t i = 0; i < PUT_MC_NUM; ++i)
        if (putMCStat_[static_cast<size_t>(i)]) {
            (*xs)[static_cast<size_t>(i)] = whole(putMC_[static_cast<size_t>(i)]->x);
            (*ys)[static_cast<size_t>(i)] = whole(putMC_[static_cast<size_t>(i)]->y);
        }
    s.titlePutSushiPosX = xs;
    s.titlePutSushiPosY = ys;
    s.titlePutSushiNo = putMCSushiNo_;
    // The same test as in _init: a position outside the area is not stored, and the earlier one
    // remains.
    if (inside(wasabiAreaRect_, whole(wasabi_->x), whole(wasabi_->y))) {
        s.titlePutWasabiX(whole(wasabi_->x));
        s.titlePutWasabiY(whole(wasabi_->y));
    }
    if (inside(wasabiAreaRect_, whole(gari_->x), whole(gari_->y))) {
        s.titlePutGariX(whole(gari_->x));
        s.titlePutGariY(whole(gari_->y));
    }
    stm_->save();
}
