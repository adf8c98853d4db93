// The three banner slots of the ad manager: one mechanism, with the differences in a table.
#include "ads/ads_brain.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/services/network.hpp"

// Runs the ad manager's banners through one shared set of load, show, hide and destroy steps, with
// each banner's differences held in a constant row of member pointers, log texts and placement.
// The public methods near the end pick a row and pass it on. A load creates a hidden view and its
// callbacks later record the result; a failure moves to the next unit id and loads again through
// the row. Showing needs an initialized manager and a view from an earlier load.
struct AdsBrain::BannerSlot {
  const char* name;
  // A member pointer rather than a list, so the same row works with whichever id set Brain_IDS()
  // returns.
  std::vector<std::string> IDS::*ids;
  int AdsBrain::*index;
  std::shared_ptr<stv::BannerView> AdsBrain::*view;
  // While this flag is true, load_banner returns at once.
  bool Statics::*ready;
  LoadingStatus AdsPackageHandler::Statics::*status;
  // Leads back to load_banner with this same row, which is how banner_failed retries.
  void (AdsBrain::*reload)();
  stv::BannerSize size;
  stv::AdCorner corner;
  const char* create_line;  // null: none
  const char* load_line;
  // Joined to the response text without a null check, as failed_line is to the error, so both must
  // be set in every row.
  const char* loaded_line;
  const char* failed_line;
  bool failed_is_error;
  const char* show_line;
  const char* hide_line;
};

namespace {
using Slot = AdsBrain::BannerSlot;

// With no show line, showing this banner logs only the hide line, because show_banner hides first.
const Slot kLeft{"left small banner",
                 &IDS::SB_Left_ID,
                 &AdsBrain::Left_SB_Idex,
                 &AdsBrain::Left_SB_View,
                 &AdsBrain::Statics::LeftSBLoaded,
                 &AdsPackageHandler::Statics::smallBannerleftStatus,
                 &AdsBrain::SB_Load_LeftAd,
                 stv::BannerSize::Banner,
                 stv::AdCorner::TopLeft,
                 nullptr,
                 "Load Left banner.",
                 "Left Banner view loaded an ad with response : ",
                 "Left Banner view failed to load an ad with error : ",
                 false,
                 nullptr,
                 "Hide Left banner."};

const Slot kRight{"right small banner",
                  &IDS::SB_RIGHT_ID,
                  &AdsBrain::Right_SB_Index,
                  &AdsBrain::Right_SB_View,
                  &AdsBrain::Statics::RightSBLoaded,
                  &AdsPackageHandler::Statics::smallBanneRightstatus,
                  &AdsBrain::SB_LoadRight_Ad,
                  stv::BannerSize::Banner,
                  stv::AdCorner::TopRight,
                  "Create  Load banner view.",
                  "Load  Right banner view.",
                  "Rigt Banner view loaded an ad with response : ",
                  "Right Banner view failed to load an ad with error : ",
                  true,
                  "Showing  Right banner view.",
                  "Hide  Right banner view."};

const Slot kMedium{"medium banner",
                   &IDS::MB_ID,
                   &AdsBrain::MedianBanner,
                   &AdsBrain::MediumBanner,
                   &AdsBrain::Statics::isMBLoaded,
                   &AdsPackageHandler::Statics::Mediumstatus,
                   &AdsBrain::Load_MB_Ad,
                   stv::BannerSize::MediumRectangle,
                   stv::AdCorner::BottomLeft,
                   nullptr,
                   nullptr,
                   "Banner view loaded an ad with response : ",
                   "Banner view failed to load an ad with error : ",
                   true,
                   "Showing banner view.",
                   nullptr};
}  // namespace

// Built from the rows that load_banner and show_banner use, so the reported places follow any
// change to the table.
std::array<AdsBrain::BannerPlace, 3> AdsBrain::banner_places() {
  return {{{kLeft.size, kLeft.corner}, {kRight.size, kRight.corner}, {kMedium.size, kMedium.corner}}};
}

void AdsBrain::load_banner(const BannerSlot& slot) {
  if (statics().*slot.ready) return;
  if (!engine().service<stv::Network>().reachable()) return;
  const std::vector<std::string>& ids = Brain_IDS().*slot.ids;
  const int index = this->*slot.index;
  // Checked before the old view is destroyed, so a bad index leaves that view in place. An empty
  // id list fails here even at index 0.
  if (index < 0 || static_cast<size_t>(index) >= ids.size()) {
    engine().log().error("AdsBrain: the " + std::string(slot.name) + " has no unit id at index " +
                         std::to_string(index));
    return;
  }
  if (slot.create_line) engine().log().plain(slot.create_line);
  destroy_banner(slot);
  auto view = engine().service<stv::PrimaryAdSdk>().create_banner(ids[static_cast<size_t>(index)], slot.size,
                                                                  slot.corner);
  this->*slot.view = view;
  const stv::Ref<AdsBrain> self(this);
  // The view stores this callback, so capturing a shared pointer to it would form a cycle and keep
  // it alive. The slot can be captured by reference because the rows are namespace constants.
  const std::weak_ptr<stv::BannerView> weak = view;
  view->on_loaded = [self, &slot, weak] {
    AdsBrain* b = self.get();
    auto loaded = weak.lock();
    if (!b || !loaded) return;
    b->engine().log().plain(slot.loaded_line + loaded->response_info().to_string());
    AdsPackageHandler::statics().*slot.status = LoadingStatus::Loaded;
    statics().*slot.ready = true;
  };
  view->on_load_failed = [self, &slot](const stv::AdError& error) {
    if (AdsBrain* b = self.get()) b->banner_failed(slot, error);
  };
  // The callbacks are attached first, so a result reported during this call is not lost.
  view->load(stv::AdRequest{});
  // A new view stays hidden until show_banner is called.
  view->hide();
  if (slot.load_line) engine().log().plain(slot.load_line);
}

void AdsBrain::banner_failed(const BannerSlot& slot, const stv::AdError& error) {
  const std::string line = slot.failed_line + error.to_string();
  if (slot.failed_is_error)
    engine().log().error(line);
  else
    engine().log().plain(line);
  AdsPackageHandler::statics().*slot.status = LoadingStatus::NoInventory;
  statics().*slot.ready = false;
  int& index = this->*slot.index;
  // With three ids, failures at 0 and 1 move on to 1 and 2; a failure at 2 fails the test 2 < 2
  // and ends the chain. The cast comes before the subtraction so that an empty list gives -1
  // instead of wrapping around.
  if (index < static_cast<int>((Brain_IDS().*slot.ids).size()) - 1) {
    // Must precede the reload, which reads the index to choose its id.
    ++index;
    (this->*slot.reload)();
  } else {
    index = 0;  // every id failed: no further attempt in this run
  }
}

void AdsBrain::show_banner(const BannerSlot& slot) {
  if (!iInitialized || !(this->*slot.view)) return;
  hide_banner(slot);
  if (slot.show_line) engine().log().plain(slot.show_line);
  // Shown whether or not it has loaded yet.
  (this->*slot.view)->show();
  (this->*slot.view)->set_position(slot.corner);
}

// Leaves the view and the ready flag alone, so the banner can be shown again without another load.
void AdsBrain::hide_banner(const BannerSlot& slot) {
  if (!(this->*slot.view)) return;
  (this->*slot.view)->hide();
  if (slot.hide_line) engine().log().plain(slot.hide_line);
}

void AdsBrain::destroy_banner(const BannerSlot& slot) {
  std::shared_ptr<stv::BannerView>& view = this->*slot.view;
  if (!view) return;
  engine().log().plain("Destroying banner ad.");
  view->destroy();
  // Clearing the member makes later show and hide calls do nothing until a load creates another
  // view.
  view.reset();
}

// Reports a finished load, not whether the banner is on screen.
bool AdsBrain::SB_LeftReady() {
  return statics().LeftSBLoaded;
}
void AdsBrain::SB_Load_LeftAd() {
  load_banner(kLeft);
}
void AdsBrain::Show_SB_LeftAd() {
  show_banner(kLeft);
}
void AdsBrain::SB_Hide_Left() {
  hide_banner(kLeft);
}
void AdsBrain::DestroyAd() {
  destroy_banner(kLeft);
}

bool AdsBrain::SB_Right_Ready() {
  return statics().RightSBLoaded;
}
void AdsBrain::SB_LoadRight_Ad() {
  load_banner(kRight);
}
void AdsBrain::Show_SB_RightAd() {
  show_banner(kRight);
}
void AdsBrain::SB_Hide_Right() {
  hide_banner(kRight);
}
void AdsBrain::SB_DestroyRightAd() {
  destroy_banner(kRight);
}

bool AdsBrain::MB_Ready() {
  return statics().isMBLoaded;
}
void AdsBrain::Load_MB_Ad() {
  load_banner(kMedium);
}
void AdsBrain::Show_MB_Ad() {
  show_banner(kMedium);
}
void AdsBrain::Hide_MB() {
  hide_banner(kMedium);
}
void AdsBrain::Destroy_MB_Ad() {
  destroy_banner(kMedium);
}
