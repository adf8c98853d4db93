// The objects of the adverts and online checks that live for the whole process: the ad manager with its
// loading screen, app-open controller and consent component; the version check with its dialogue; the
// connectivity watch with its panel. Built once per game state, marked to survive scene loads.
#pragma once

#include <string>

#include "ads/ids.hpp"
#include "platform/engine/engine.hpp"
#include "scenes/content.hpp"

struct AdIdSet {
  IDS ids;
  std::string app_open_unit_id;
};

struct AdObjectSettings {
  AdIdSet release;  // Andriod_IDS
  AdIdSet test;     // Test_IDS
  bool TestAds = false;
  std::string versionCheckConfigKey;
  std::string liveVersionKey;
  std::string gameLink;
  bool ad_manager = true;  // false: the online checks only, no ad manager and so no facade
};

// The settings from content/ads.json and content/app.json.
AdObjectSettings ad_object_settings(const GameContent& content);

// Builds those of the three groups that do not exist yet (a second call adds nothing), and tells the
// secondary SDK's dashboard the kinds of the placements of both id sets.
void build_ad_objects(stv::Engine& engine, const AdObjectSettings& settings);
