// How bounded the network layer's costs are.
//
// Thirty place labels whose photos are each a 63 MB answer, all asked for at
// once, as a screen full of places does. The peak resident memory of this
// process while the labels load is the figure that matters (the answers are
// served from a child process, so only the client's memory counts); the peak
// starts again once the server runs, so earlier benchmarks do not count.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/PeakMemory.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpSession.h"
#include "platform/net/ImageViewRemoteImage.h"
#include "platform/ui/ImageView.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PictureBombs.h"

namespace {

constexpr std::size_t kAnswerBytes = 63'000'000;
constexpr int kPlaces = 30;

// Serves every GET a real 4096 x 4096 JPEG padded to 63 MB, from a child
// process: under /sized with its length announced, under /streamed in
// chunks of unannounced length, so that only the bytes received can tell.
// The child's port arrives through a pipe.
class PhotoServer {
 public:
  PhotoServer() {
    int ends[2];
    if (::pipe(ends) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ends[0]);
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a client that aborts takes its server along
      // A soft address-space limit (prlimit --as=SOFT:unlimited) is meant
      // for the client; the server lifts it for itself.
      rlimit space{};
      if (::getrlimit(RLIMIT_AS, &space) == 0) {
        space.rlim_cur = space.rlim_max;
        ::setrlimit(RLIMIT_AS, &space);
      }
      std::string photo = testing_support::solidJpeg(4096, 4096, 0x3366CC);
      photo.resize(kAnswerBytes, '\0');
      httplib::Server server;
      server.Get("/sized/.*", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(photo, "image/jpeg");
      });
      server.Get("/streamed/.*", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("image/jpeg", [&](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= photo.size()) {
            sink.done();
            return true;
          }
          return sink.write(photo.data() + offset, std::min<std::size_t>(1 << 20, photo.size() - offset));
        });
      });
      const int port = server.bind_to_any_port("127.0.0.1");
      if (::write(ends[1], &port, sizeof port) != sizeof port) ::_exit(1);
      server.listen_after_bind();
      ::_exit(0);
    }
    ::close(ends[1]);
    if (::read(ends[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
    ::close(ends[0]);
  }
  ~PhotoServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  PhotoServer(const PhotoServer&) = delete;
  PhotoServer& operator=(const PhotoServer&) = delete;
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

void BM_ThirtyPlacesWithHugePhotos(benchmark::State& state) {
  PhotoServer server;
  if (server.port() == 0) {
    state.SkipWithError("the photo server did not start");
    return;
  }
  auto& loop = platform::RunLoop::main();
  loop.reset(std::make_shared<platform::SystemClock>());
  const std::string origin = "http://127.0.0.1:" + std::to_string(server.port());
  int round = 0;
  if (!bench_support::resetPeakMemory()) {
    state.SkipWithError("the peak resident memory cannot be reset");
    return;
  }
  for (auto _ : state) {
    std::vector<std::shared_ptr<platform::ImageView>> labels;
    const auto placeholder = platform::Image::filled(2, 2, platform::Color::grayColor());
    for (int i = 0; i < kPlaces; ++i) {
      auto label = platform::Object::make<platform::ImageView>(platform::Rect{0, 0, 60, 60});
      const auto url = platform::Url::parse(origin + (state.range(0) == 0 ? "/sized/" : "/streamed/") +
                                            std::to_string(round) + "/" + std::to_string(i));
      platform::loadRemoteImage(*label, *url, placeholder);
      labels.push_back(label);
    }
    ++round;
    // Done once no fetch runs and the main loop has nothing left that could start one.
    for (;;) {
      loop.runOnce(0.05);
      if (!platform::HttpSession::waitUntilIdle(0.0)) continue;
      loop.drain();
      if (platform::HttpSession::waitUntilIdle(0.0)) break;
    }
  }
  state.counters["peakRssMiB"] = bench_support::peakMemoryMiB();
}
BENCHMARK(BM_ThirtyPlacesWithHugePhotos)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A chain of ten redirects, each answered after 0.8 s, against a resource
// time-out of 1 s: the wall time is how long one load slot stays taken.
void BM_SlowRedirectChainAgainstItsDeadline(benchmark::State& state) {
  testing_support::LoopbackHttpServer server;
  server.answerWith([](const std::string& target) {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const int hop = std::stoi(target.substr(1));
    if (hop >= 10) return testing_support::LoopbackHttpServer::Reply{200, "landed", "text/plain"};
    return testing_support::LoopbackHttpServer::Reply{302, "", "text/plain", "/" + std::to_string(hop + 1)};
  });
  platform::HttpSessionConfiguration configuration;
  configuration.timeoutIntervalForResource = 1.0;
  for (auto _ : state) {
    std::promise<bool> ended;
    platform::HttpSession::make(configuration)
        ->get(*platform::Url::parse(server.origin() + "/0"),
              [&ended](auto, auto, auto error) { ended.set_value(error.has_value()); });
    state.counters["failed"] = ended.get_future().get() ? 1.0 : 0.0;
    platform::HttpSession::waitUntilIdle(10.0);
  }
}
BENCHMARK(BM_SlowRedirectChainAgainstItsDeadline)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
