#include "platform/BitmapData.h"

#include <turbojpeg.h>

#include <algorithm>

namespace rt {

// Share pictures have no alpha: transparent pixels are laid over white, as a photo viewer shows
// them. Over white, a premultiplied channel c with alpha a becomes c + (255 - a), which is the
// un-premultiplied colour blended onto white without a second rounding.
std::vector<unsigned char> BitmapData::encodeJPEG(int quality) const
{
    if (width_ <= 0 || height_ <= 0)
        return {};
    quality = std::clamp(quality, 1, 100);

    std::vector<unsigned char> rgb(std::size_t(width_) * std::size_t(height_) * 3);
    unsigned char* o = rgb.data();
    settle();
    for (uint32_t p : pixels_) {
        uint32_t under = 255 - (p >> 24);
        *o++ = static_cast<unsigned char>(std::min<uint32_t>(255, ((p >> 16) & 0xff) + under));
        *o++ = static_cast<unsigned char>(std::min<uint32_t>(255, ((p >> 8) & 0xff) + under));
        *o++ = static_cast<unsigned char>(std::min<uint32_t>(255, (p & 0xff) + under));
    }

    tjhandle tj = tjInitCompress();
    if (!tj)
        return {};
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    // Full chroma at the top qualities: a share picture at 100 should keep its thin coloured lines.
    int sampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    int rc = tjCompress2(tj, rgb.data(), width_, 0, height_, TJPF_RGB, &jpeg, &jpegSize, sampling, quality,
                         TJFLAG_ACCURATEDCT);
    std::vector<unsigned char> out;
    if (rc == 0 && jpeg)
        out.assign(jpeg, jpeg + jpegSize);
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

} // namespace rt
