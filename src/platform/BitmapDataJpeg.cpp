#include "platform/BitmapData.h"

namespace rt {

// FIXME: JPEG output lands with the share service.
std::vector<unsigned char> BitmapData::encodeJPEG(int) const { return {}; }

} // namespace rt
