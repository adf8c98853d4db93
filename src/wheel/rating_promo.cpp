/*
 * Shows the rating prompts and acts on the answer. FillStars lights the stars, stores a good
 * rating, closes the panel and restarts the spin countdown. Closing reaches rateUsManager only
 * when the panel is the one it holds, and that restores the time scale and volume activeRateUs
 * changed. ReviewManger separately runs the platform's in-app review in two steps, request and
 * launch.
 */
#include "wheel/rating_promo.hpp"

#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "platform/audio/audio_listener.hpp"
#include "wheel/auto_ad_with_spin.hpp"

namespace {

constexpr float kGoodRating = 0.6f;  // three stars
constexpr float kSlowMotion = 0.3f;

}  // namespace

void RatingPromo::RateUS() {
  show(ReviewPanel);
}

void RatingPromo::describe(stv::TypeBuilder<RatingPromo>& t) {
  t.field("showCount", &RatingPromo::showCount)
      .field("isReview", &RatingPromo::isReview)
      .property<int>("tempCountForPromotionRateUs",
                     [](const RatingPromo&) { return tempCountForPromotionRateUs(); })
      .op("RateUS", &RatingPromo::RateUS)
      .op("SetCountToMax", &RatingPromo::SetCountToMax);
}

void ReviewHandling::FillStars(float fillAmount) {
  // A started star counts as a whole one: 0.5 gives 2.5 and lights three stars, yet stays below
  // kGoodRating, so no status is stored.
  const float stars = fillAmount * 5;
  for (int i = 0; static_cast<float>(i) < stars && i < static_cast<int>(AllStars.size()); ++i)
    show(AllStars[i]);
  if (fillAmount >= kGoodRating) {
    show(ReviewObject);
    SaveKeys::RateUsStatus.set(kRatedStatus);
  }
  // A hidden panel (stars chosen by a script or a stray call) has nothing to wait for.
  if (object().active_in_hierarchy())
    start_routine(close_after_delay());
  else
    close();
  hide(Hand);
  if (AutoAdWithSpin* countdown = AutoAdWithSpin::instance().get()) countdown->AfterAd();
}

stv::Routine ReviewHandling::close_after_delay() {
  // Real time, because the prompt may be open under the slow motion of activeRateUs, which would
  // stretch a scaled wait.
  co_await stv::realtime_seconds(kCloseDelay);
  close();
}

void ReviewHandling::close() {
  hide(ReviewPannel);
  if (rateUsManager* holder = rateUsManager::instance().get())
    if (holder->rateUsObject == ReviewPannel) holder->prompt_closed();
}

void ReviewHandling::describe(stv::TypeBuilder<ReviewHandling>& t) {
  t.op("FillStars", &ReviewHandling::FillStars).op("LetterClick", &ReviewHandling::LetterClick);
}

void ReviewManger::start() {
  start_routine(RequestReviews());
}

stv::Routine ReviewManger::RequestReviews() {
  auto& client = engine().service<stv::InAppReview>();
  // The answers land in members: the client's callbacks may come after this component is gone.
  answer_ = {};
  // The callbacks hold this reference instead of a bare this and check it before writing the
  // answer.
  const stv::Ref<ReviewManger> self(this);
  client.request_review_flow([self](int error, std::optional<stv::ReviewInfo> info) {
    if (ReviewManger* m = self.get()) m->answer_ = {true, error, info, false};
  });
  co_await stv::until([this] { return answer_.requested; });
  if (answer_.error == 0 && answer_.info) {
    // Kept until the launch callback arrives, so reviewInProgress reads true for exactly that
    // span.
    _playReviewInfo = answer_.info;
    client.launch_review_flow(*_playReviewInfo, [self] {
      if (ReviewManger* m = self.get()) m->answer_.launched = true;
    });
    co_await stv::until([this] { return answer_.launched; });
    _playReviewInfo.reset();
  }
}

void ReviewManger::describe(stv::TypeBuilder<ReviewManger>& t) {
  t.field("count", &ReviewManger::count).property<bool>("reviewInProgress", [](const ReviewManger& m) {
    return m._playReviewInfo.has_value();
  });
}

void rateUsManager::start() {
  if (SaveKeys::RateUsStatus.get() != 0) return;
  stv::Ref<rateUsManager>& kept = stv::single<rateUsManager>(engine());
  // A second manager destroys its own object, and the first one, which survives scene loads, stays
  // the instance.
  if (kept && kept.get() != this) {
    engine().destroy(object());
    return;
  }
  kept = this;
  engine().dont_destroy_on_load(object());
}

void rateUsManager::activeRateUs() {
  if (SaveKeys::RateUsStatus.get() != 0) return;
  show(rateUsObject);
  auto& listener = engine().service<stv::AudioListener>();
  // Saves the found values only once: a second call while the prompt is open would otherwise
  // record 0.3 and volume 0 as the values to restore.
  if (!slowed_) {
    found_time_scale_ = engine().time().time_scale;
    found_volume_ = listener.volume();
    slowed_ = true;
  }
  engine().set_time_scale(kSlowMotion);
  listener.set_volume(0);
}

void rateUsManager::prompt_closed() {
  // Without a slowdown in force there are no found values to put back, so a repeated close changes
  // nothing.
  if (!slowed_) return;
  slowed_ = false;
  engine().set_time_scale(found_time_scale_);
  engine().service<stv::AudioListener>().set_volume(found_volume_);
}

void rateUsManager::describe(stv::TypeBuilder<rateUsManager>& t) {
  t.op("activeRateUs", &rateUsManager::activeRateUs);
}
