/*
 * Registers two factories that build a new screen at each call and read the façade's opacity or
 * pictures at that moment, not at installation.
 */
#include "ads/JishaScreens.h"

#include "ads/AdManager.h"
#include "ads/Appjisha.h"
#include "ads/Zengamen.h"
#include "shell/Main.h"

void installJishaScreens(AdManager& ads, Main& main)
{
    // With a weak reference the factories still work once the façade is gone, using default
    // pictures and leaving the opacity alone. main is captured by reference and must outlive them.
    rt::WeakRef<AdManager> facade(&ads);
    ads.setJishaZengamenFactory([facade, &main]() -> std::unique_ptr<JishaScreen> {
        auto screen = std::make_unique<Zengamen>(main, main.domain, main.appID, main.appPrefix, 1);
        if (AdManager* a = facade.get())
            screen->set_alpha(a->jishaZengamenHaikeiAlpha());
        return screen;
    });
    ads.setJishaWallFactory([facade, &main]() -> std::unique_ptr<JishaScreen> {
        AdManager::JishaWallPictures p = facade ? facade->jishaWallPictures() : AdManager::JishaWallPictures{};
        return std::make_unique<Appjisha>(main, main.domain, main.appID, main.appPrefix, 0, p.haikei, p.closeButton,
                                          p.title);
    });
}
