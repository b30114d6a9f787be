/*
 * Keeps effects and music in two registries by name and decides which of them sound. One music
 * track is current, remembered by name in nowBGM_, while effects may overlap and are tracked in a
 * small cache of borrowed pointers. The frame step starts music whose data has arrived and
 * advances fades; entries call back through forgetCached() when stopped and fadeOutEnded() when
 * faded. Play, stop, switch and resume requests do nothing while isChudan reports true, whereas
 * mute, pause and clear calls still work.
 */
#include "sound/MySoundManager.h"

#include "platform/Stage.h"
#include "shell/Main.h"
#include "sound/SoundLibrary.h"

#include <algorithm>

MySoundManager::MySoundManager(rt::AudioDevice* device, std::shared_ptr<SoundLibrary> library)
    : device_(device), library_(std::move(library))
{
    isChudan = [] {
        Main* m = Main::getInstance();
        return m && m->chudanFlg == 1;
    };
    if (rt::Stage* s = rt::Stage::current())
        attach(*s);
}

MySoundManager::~MySoundManager()
{
    // The borrowed pointers go before the entries they point to. Each entry's destructor still
    // asks this object for the device to stop its channel.
    cacheSEArray_.clear();
    mySoundSEArr_.clear();
    mySoundBGMArr_.clear();
}

void MySoundManager::attach(rt::Stage& stage)
{
    stage.addFrameHandler([this] { frameStep(); }, *this);
}

void MySoundManager::add(Registry& r, const std::string& name, const std::string& asset, double startTime, int loops,
                         double volume)
{
    // The first registration of a name wins, so pointers to the existing entry stay valid.
    if (name.empty() || r.count(name))
        return;
    // The registry's address tells music from effects. The kind decides whether a start may go
    // ahead before the data is ready.
    MySound::Kind kind = &r == &mySoundBGMArr_ ? MySound::Kind::Music : MySound::Kind::Effect;
    r[name] = std::make_unique<MySound>(*this, name, asset, startTime, loops, std::min(volume, VOLME_250), kind);
}

void MySoundManager::addSE(const std::string& name, const std::string& asset, double startTime, int loops, double volume)
{
    add(mySoundSEArr_, name, asset, startTime, loops, volume);
}

void MySoundManager::addBGM(const std::string& name, const std::string& asset, double startTime, int loops, double volume)
{
    add(mySoundBGMArr_, name, asset, startTime, loops, volume);
}

MySound* MySoundManager::getSE(const std::string& name) const
{
    auto it = mySoundSEArr_.find(name);
    return it == mySoundSEArr_.end() ? nullptr : it->second.get();
}

MySound* MySoundManager::getBGM(const std::string& name) const
{
    auto it = mySoundBGMArr_.find(name);
    return it == mySoundBGMArr_.end() ? nullptr : it->second.get();
}

void MySoundManager::playBGM(const std::string& name) { playFadeBGM(name, 0); }

void MySoundManager::playFadeBGM(const std::string& name, double msec)
{
    if (refused())
        return;
    if (name == nowBGM_) {
        // A screen that asks for the track that is fading out gets it back instead of silence.
        MySound* cur = getBGM(nowBGM_);
        if (cur && cur->fadeFlg == MySound::FADE_OUT) {
            cur->fadeFlg = MySound::FADE_NONE;
            cur->applyVolume(cur->offFlg == 1 ? 0 : cur->defVol);
        }
        return;
    }
    // An unknown name returns before the current track is touched, so the music goes on.
    MySound* next = getBGM(name);
    if (!next)
        return;
    if (MySound* cur = getBGM(nowBGM_))
        cur->_stop();
    next->_play(msec);
    nowBGM_ = name;
}

void MySoundManager::stopCurrent()
{
    if (MySound* cur = getBGM(nowBGM_))
        cur->_stop();
    // Without this, a later request for the same track would count as a repeat and not start it.
    nowBGM_.clear();
}

void MySoundManager::stopBGM()
{
    if (refused() || nowBGM_.empty())
        return;
    stopCurrent();
}

void MySoundManager::stopFadeBGM(double msec)
{
    if (refused())
        return;
    MySound* cur = getBGM(nowBGM_);
    if (!cur)
        return;
    // A fade nobody hears (music switched off, or nothing sounding) ends the track at once, so
    // switching music on later cannot bring back a track that was meant to end.
    if (cur->offFlg == 1 || !cur->hasChannel()) {
        stopCurrent();
        return;
    }
    // nowBGM_ stays set during the fade, so playFadeBGM() can still call the track back;
    // fadeOutEnded() clears it at the end.
    cur->_stop_fade(msec);
}

void MySoundManager::fadeOutEnded(MySound& s)
{
    if (getBGM(nowBGM_) == &s)
        stopCurrent();
    else
        s._stop();
}

void MySoundManager::playSE(const std::string& name)
{
    if (refused())
        return;
    MySound* s = getSE(name);
    if (!s)
        return;
    s->_play(0);
    if (cacheSEArray_.count(name))
        return;
    // A full cache gives up the entry with the earliest start, startSeq settling equal times:
    // starts at 100, 100 and 250 ms with sequences 4, 7 and 9 drop the first. A lap counts as a
    // start, so a looping effect stays recent.
    if (int(cacheSEArray_.size()) >= cacheSEMax) {
        MySound* oldest = nullptr;
        for (auto& [n, e] : cacheSEArray_)
            if (!oldest || e->lastPlayTime < oldest->lastPlayTime ||
                (e->lastPlayTime == oldest->lastPlayTime && e->startSeq < oldest->startSeq))
                oldest = e;
        // _stop() erases the entry from the cache through forgetCached(), taking the size from 5
        // to 4. It has to wait until the loop is over, as the erase would invalidate the loop's
        // iterator.
        oldest->_stop();
    }
    cacheSEArray_[name] = s;
}

void MySoundManager::forgetCached(const MySound& s)
{
    // Stopped music arrives here too. Comparing the pointer as well as the name keeps a track from
    // removing an effect registered under the same name.
    auto it = cacheSEArray_.find(s.name());
    if (it != cacheSEArray_.end() && it->second == &s)
        cacheSEArray_.erase(it);
}

void MySoundManager::stopSE(const std::string& name)
{
    if (refused())
        return;
    if (MySound* s = getSE(name))
        s->_stop();
}

void MySoundManager::stopSEAll()
{
    if (refused())
        return;
    for (auto& [n, s] : mySoundSEArr_)
        s->_stop();
}

namespace {
// The flag is set on silent entries too, because _play() reads it and starts them at volume 0. A
// switched-off entry keeps running unheard, so switching on brings it back further along, not from
// its start.
void switchAll(std::map<std::string, std::unique_ptr<MySound>>& r, bool off)
{
    for (auto& [n, s] : r) {
        s->offFlg = off ? 1 : 0;
        if (s->playFlg == 1 && s->hasChannel())
            s->applyVolume(off ? 0 : s->defVol);
    }
}
} // namespace

void MySoundManager::volOffBGM()
{
    if (!refused())
        switchAll(mySoundBGMArr_, true);
}

void MySoundManager::volOnBGM()
{
    if (!refused())
        switchAll(mySoundBGMArr_, false);
}

void MySoundManager::volOffSE()
{
    if (!refused())
        switchAll(mySoundSEArr_, true);
}

void MySoundManager::volOnSE()
{
    if (!refused())
        switchAll(mySoundSEArr_, false);
}

// The two mutes are independent: after mute() and mute(true), unMute(true) alone leaves everything
// silent. The volume recorded in each entry is not changed here, so the refresh in unMute() can
// restore it.
void MySoundManager::mute(bool fromSystem)
{
    (fromSystem ? isMutedFromSystem_ : isMuted_) = true;
    for (auto* r : {&mySoundSEArr_, &mySoundBGMArr_})
        for (auto& [n, s] : *r)
            s->refreshSoundTrans();
}

void MySoundManager::unMute(bool fromSystem)
{
    (fromSystem ? isMutedFromSystem_ : isMuted_) = false;
    for (auto* r : {&mySoundSEArr_, &mySoundBGMArr_})
        for (auto& [n, s] : *r)
            s->refreshSoundTrans();
}

void MySoundManager::chudanBGM()
{
    // This stops the entries but leaves nowBGM_ alone, which is how rePlayBGM() finds the track to
    // resume.
    for (auto& [n, s] : mySoundBGMArr_)
        s->_chudan();
}

void MySoundManager::chudanSEAll()
{
    for (auto& [n, s] : mySoundSEArr_)
        s->_chudan();
}

void MySoundManager::rePlayBGM()
{
    // The state behind isChudan must be lifted before this call, or nothing resumes.
    if (refused())
        return;
    if (MySound* cur = getBGM(nowBGM_))
        cur->_rePlay();
}

void MySoundManager::rePlaySEAll()
{
    if (refused())
        return;
    // _rePlay() passes over entries without a pause mark, so effects that were silent at the pause
    // stay silent.
    for (auto& [n, s] : mySoundSEArr_)
        s->_rePlay();
}

void MySoundManager::no_play_del_all()
{
    if (refused())
        return;
    // _stop() lets go of the loaded data. Music still waiting for its data has playFlg 1 and is
    // left alone.
    for (auto* r : {&mySoundSEArr_, &mySoundBGMArr_})
        for (auto& [n, s] : *r)
            if (s->playFlg == 0)
                s->_stop();
}

void MySoundManager::clearSE(const std::string& name)
{
    if (MySound* s = getSE(name))
        s->soundDelete();
}

void MySoundManager::clearBGM(const std::string& name)
{
    MySound* s = getBGM(name);
    if (!s)
        return;
    // stopCurrent() also clears nowBGM_, which soundDelete() would not do. The data is then
    // already released, so the call below finds nothing left.
    if (name == nowBGM_)
        stopCurrent();
    s->soundDelete();
}

void MySoundManager::clearSEAll()
{
    for (auto& [n, s] : mySoundSEArr_)
        s->soundDelete();
}

void MySoundManager::clearBGMAll()
{
    // Clearing releases data but keeps the entry registered, so the map does not change under the
    // loop.
    for (auto& [n, s] : mySoundBGMArr_)
        clearBGM(n);
}

void MySoundManager::frameStep()
{
    if (refused())
        return;
    // Effects need no step, since playSE() starts them without a fade and their load never leaves
    // them waiting.
    for (auto& [n, s] : mySoundBGMArr_) {
        if (s->waitingForData())
            s->startWhenReady();
        if (s->playFlg == 1 && s->fadeFlg != MySound::FADE_NONE)
            s->sound_loop();
    }
}
