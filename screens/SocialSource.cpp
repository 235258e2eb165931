/*
 * Holds the one source the social screens share, made on first use as the sample source; setting
 * null puts a new sample source in place.
 */
#include "screens/SocialSource.h"

#include "screens/SampleSocialSource.h"

namespace {
std::shared_ptr<SocialSource>& currentSource() {
    static std::shared_ptr<SocialSource> source = std::make_shared<SampleSocialSource>();
    return source;
}
}  // namespace

std::shared_ptr<SocialSource> SocialSource::current() { return currentSource(); }

void SocialSource::setCurrent(std::shared_ptr<SocialSource> source) {
    currentSource() = source ? std::move(source) : std::make_shared<SampleSocialSource>();
}
