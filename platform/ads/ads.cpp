/*
 * Keeps the handlers of a notification as keyed entries in insertion order, and gathers ad request
 * data through chained builder calls.
 */
#include "platform/ads/ads.h"

#include <algorithm>

namespace rr {

int AdNotification::add(Handler handler) {
  int key = nextKey_++;
  handlers_.emplace_back(key, std::move(handler));
  return key;
}

void AdNotification::remove(int key) {
  // An unknown key removes nothing.
  std::erase_if(handlers_, [key](const auto& h) { return h.first == key; });
}

void AdNotification::raise(Ad& sender, const AdNotice& notice) const {
  // A handler removed during the round is still called in it; one added waits for the next raise.
  auto copy = handlers_;
  for (auto& [key, handler] : copy) handler(sender, notice);
}

AdRequestBuilder& AdRequestBuilder::addTestDevice(std::string id) {
  request_.testDevices.push_back(std::move(id));
  return *this;
}

AdRequestBuilder& AdRequestBuilder::addKeyword(std::string keyword) {
  request_.keywords.push_back(std::move(keyword));
  return *this;
}

}  // namespace rr
