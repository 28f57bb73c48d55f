#include "platform/Ads.h"

#include "platform/ads/LocalAds.h"

namespace kh::ads {

namespace {

struct Slot {
  std::unique_ptr<Service> current;
  std::unique_ptr<Service> retired;  // the one replaced last, kept for a caller still in it
};

Slot& slot() {
  static Slot s;
  return s;
}

}  // namespace

Service& service() {
  Slot& s = slot();
  if (!s.current) s.current = std::make_unique<LocalAdService>();
  return *s.current;
}

void setService(std::unique_ptr<Service> service) {
  Slot& s = slot();
  s.retired = std::move(s.current);
  s.current = std::move(service);
}

}  // namespace kh::ads
