/*
 * Follows one clip as its ownership passes between this holder and the display tree: owned_ is set
 * only while the clip is outside the tree, whereas clip_ refers to it in both states.
 */
#include "ads/JishaClip.h"

#include "platform/Graveyard.h"

JishaClip::JishaClip(std::unique_ptr<rt::MovieClip> clip) : owned_(std::move(clip)), clip_(owned_.get()) {}

JishaClip::~JishaClip()
{
    if (rt::MovieClip* c = clip_.get(); c && c->parent())
        c->removeAndBury();
}

bool JishaClip::inTree() const
{
    rt::MovieClip* c = clip_.get();
    return c && c->parent();
}

void JishaClip::addToFront(rt::DisplayObjectContainer& parent)
{
    rt::MovieClip* c = clip_.get();
    if (!c)
        return;
    if (owned_)
        parent.addChild(std::move(owned_));
    else if (c->parent() != &parent)
        parent.reparent(*c);
    else
        parent.setChildIndex(*c, parent.numChildren() - 1);
}

void JishaClip::removeFromParent()
{
    rt::MovieClip* c = clip_.get();
    if (!c || !c->parent())
        return;
    auto taken = c->parent()->removeChild(*c);
    // The cast holds because the child removed is the MovieClip that clip_ refers to.
    owned_.reset(static_cast<rt::MovieClip*>(taken.release()));
}
