/*
 * Starts a topping flight toward a board cell and has the board update that cell when the flight
 * completes. _init() supplies the board and the pool, displayNeta() starts a flight and listens
 * for its completion, and onLanded() passes the cell's number to the board. _remove() takes the
 * listeners off again.
 */
#include "game/effects/NetaEffLayer.h"

#include "game/ScenePieces.h"
#include "game/effects/NetaPutEffect.h"
#include "lane/Base.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "platform/symbols/SymbolLibrary.h"

NetaEffLayer::NetaEffLayer() : effects_(this)
{
    ScenePieces::get().populate(*this, "NetaEffLayer");
    spot_ = ScenePieces::takeSpot(*this, "neta_dummy");
    mouseEnabled = false;
    mouseChildren = false;
}

NetaEffLayer::~NetaEffLayer() = default;

void NetaEffLayer::_init(Base& base)
{
    base_ = &base;
    effects_.registEffect<NetaPutEffect>(NETA_EFF_NUM);
}

bool NetaEffLayer::displayNeta(MC_SUSHI_Container& target, int32_t sushiNo)
{
    auto* flight = effects_._start<NetaPutEffect>(spot_.x, spot_.y, &target);
    if (!flight || !flight->isActive())
        return false;
    // The start data carries only the target cell, so the picture is chosen once the flight is
    // known to be active.
    flight->_setNeta(sushiNo);
    // Flights are pooled and keep their listener between uses; a second one would update the board
    // twice for one landing.
    for (NetaPutEffect* f : listened_)
        if (f == flight)
            return true;
    // Weak references let the callback do nothing if the layer or the flight is already gone.
    rt::WeakRef<NetaEffLayer> self(this);
    rt::WeakRef<NetaPutEffect> weakFlight(flight);
    listeners_.push_back(flight->addEventListener(NetaPutEffect::EVENT_COMPLETE, [self, weakFlight](rt::Event&) {
        if (auto* layer = self.get())
            if (auto* f = weakFlight.get())
                layer->onLanded(*f);
    }, *this));
    listened_.push_back(flight);
    return true;
}

void NetaEffLayer::onLanded(NetaPutEffect& flight)
{
    MC_SUSHI_Container* cell = flight.target();
    if (cell && base_)
        base_->updateTarget(cell->no());
}

void NetaEffLayer::play_loop() { effects_.play_loop(); }

void NetaEffLayer::_remove()
{
    // The two lists run in parallel: entry i of one belongs to entry i of the other, so they must
    // grow and be cleared together.
    for (size_t i = 0; i < listened_.size(); ++i)
        listened_[i]->removeEventListener(listeners_[i]);
    listeners_.clear();
    listened_.clear();
}
