/*
 * Registers a simulated class for each platform interface, so code that asks the engine for an
 * interface gets the simulation. The ad and remote configuration simulations look up Network at
 * each load or fetch. AdsPolicy, AdScreen and ShownAds, which the ad simulations also request from
 * the engine, are not registered here.
 */
#include "platform/sim/simulations.hpp"

#include "platform/engine/engine.hpp"
#include "platform/sim/analytics_client.hpp"
#include "platform/sim/clock.hpp"
#include "platform/sim/consent_sdk.hpp"
#include "platform/sim/device.hpp"
#include "platform/sim/in_app_review.hpp"
#include "platform/sim/network.hpp"
#include "platform/sim/os_bridge.hpp"
#include "platform/sim/primary_ads.hpp"
#include "platform/sim/remote_config.hpp"
#include "platform/sim/secondary_ads.hpp"

namespace stv {

void use_simulations(Engine& engine) {
  engine.provide<Clock, SimulatedClock>();
  engine.provide<Network, SimulatedNetwork>();
  engine.provide<Device, SimulatedDevice>();
  engine.provide<AnalyticsClient, SimulatedAnalytics>();
  engine.provide<RemoteConfig, SimulatedRemoteConfig>();
  engine.provide<InAppReview, SimulatedReview>();
  engine.provide<ConsentSdk, SimulatedConsent>();
  engine.provide<OsBridge, SimulatedOsBridge>();
  engine.provide<PrimaryAdSdk, SimulatedPrimaryAds>();
  engine.provide<SecondaryAdSdk, SimulatedSecondaryAds>();
}

}  // namespace stv
