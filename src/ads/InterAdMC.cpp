/*
 * Fills the base class's frame from the library symbol and picks the look that suits the trigger.
 */
#include "ads/InterAdMC.h"

#include "ads/VideoAdResult.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Main.h"

InterAdMC::InterAdMC(Main& main, AdManager& adManager) : BaseInterAdMC(main, adManager)
{
    rt::SymbolLibrary::instance().populate(*this, SYMBOL);
    waku = &rt::child<rt::DisplayObject>(*this, "waku");
    ad_dummy = &rt::child<rt::DisplayObject>(*this, "ad_dummy");
    close_btn = &rt::child<rt::MovieClip>(*this, "close_btn");
    visible = false;
    stop();
    // This comes after populate, because setup needs the placeholder and button found above.
    setup(ad_dummy, close_btn);
}

InterAdMC* InterAdMC::create(Main& main, AdManager& adManager)
{
    auto mc = std::make_unique<InterAdMC>(main, adManager);
    // The display tree takes ownership on the next line, so callers get a borrowed pointer.
    InterAdMC* raw = mc.get();
    main.addChildAt(std::move(mc), 0);
    return raw;
}

void InterAdMC::changeDispType(const std::string& interAdType)
{
    gotoAndStop(interAdType == InterAdType::HOUCHI ? 2 : 1);
}
