#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <memory>

class MC_SUSHI;
class SushiNoPlate;

// One board cell's sushi display (and the sushi box of a few popups): a sushi picture with its
// number badge in the states none (hidden), on and off (opacity 0.4, no pointer input).
class MC_SUSHI_Container : public rt::MovieClip {
public:
    static constexpr int32_t STAT_NONE = 0;
    static constexpr int32_t STAT_ON = 1;
    static constexpr int32_t STAT_OFF = 2;

    explicit MC_SUSHI_Container(int32_t no = -1);

    // Without a picture nothing changes; the state never does.
    void _set(std::unique_ptr<MC_SUSHI> mcSushi, bool numberOnFlg);
    void _on();
    void _off();
    void _del();
    bool isDeactive() const { return stat_ == STAT_NONE; }
    int32_t no() const { return no_; }
    int32_t sushiNo() const;
    int32_t stat() const { return stat_; }
    void updateNumberDisplay(bool numberOnFlg);
    void displayCanMerge(bool canMerge);

    SushiNoPlate* number_mc = nullptr;

private:
    int32_t no_;
    int32_t stat_ = STAT_NONE;
    rt::WeakRef<MC_SUSHI> sushi_;
};
