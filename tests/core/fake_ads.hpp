// A stand-in ad facade that records each call of its virtual operations with the frame it came in.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ads/ads_package_handler.hpp"

class FakeAds : public AdsPackageHandler {
 public:
  struct Call {
    long frame;
    std::string op;
    friend bool operator==(const Call&, const Call&) = default;
  };
  std::vector<Call> calls;

  bool SB_LeftReady() override { return note("SB_LeftReady"), true; }
  void SB_Load_LeftAd() override { note("SB_Load_LeftAd"); }
  void Show_SB_LeftAd() override { note("Show_SB_LeftAd"); }
  void SB_Hide_Left() override { note("SB_Hide_Left"); }
  bool SB_Right_Ready() override { return note("SB_Right_Ready"), true; }
  void SB_LoadRight_Ad() override { note("SB_LoadRight_Ad"); }
  void Show_SB_RightAd() override { note("Show_SB_RightAd"); }
  void SB_Hide_Right() override { note("SB_Hide_Right"); }
  bool MB_Ready() override { return note("MB_Ready"), true; }
  void Load_MB_Ad() override { note("Load_MB_Ad"); }
  void Show_MB_Ad() override { note("Show_MB_Ad"); }
  void Hide_MB() override { note("Hide_MB"); }
  void Show_iAd() override { note("Show_iAd"); }
  void Show_IrAd(AfterAd) override { note("Show_IrAd"); }
  void Show_RAD(AfterAd) override { note("Show_RAD"); }

 private:
  void note(const char* op) { calls.push_back({engine().time().frame_count, op}); }
};

// A facade whose rewarded advert is watched to the end when the test says so.
class RewardedAds : public FakeAds {
 public:
  void Show_RAD(AfterAd reward) override {
    FakeAds::Show_RAD(nullptr);
    pending = std::move(reward);
  }
  void Show_IrAd(AfterAd reward) override {
    FakeAds::Show_IrAd(nullptr);
    pending = std::move(reward);
  }
  void watch() {
    if (AfterAd reward = std::exchange(pending, nullptr)) reward();
  }
  AfterAd pending;
};
