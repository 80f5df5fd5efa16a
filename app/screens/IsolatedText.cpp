/*
 * Wraps outside text in a first-strong isolate and balances the isolate marks the text carries
 * inside it.
 */
#include "app/screens/IsolatedText.h"

#include "platform/ui/DirectionalIsolates.h"

namespace app {

namespace isolates = platform::isolates;

std::string isolated(std::string_view text) {
  std::string shown;
  shown.reserve(text.size() + 2 * isolates::kMarkSize);
  shown.append(isolates::kFirstStrong);
  // open counts isolates the text has opened and not yet closed; copied is where the next stretch
  // not yet written to shown begins.
  std::size_t open = 0;
  std::size_t copied = 0;
  for (std::size_t at = text.find(isolates::kLead); at != std::string_view::npos;
       at = text.find(isolates::kLead, at + isolates::kLead.size())) {
    switch (isolates::markAt(text, at)) {
      case isolates::Mark::opening:
        ++open;
        break;
      case isolates::Mark::closing:
        if (open > 0) {
          --open;
        } else {
          // A closing mark with nothing open is dropped: the text before it is written out and
          // copying resumes just past the mark.
          shown.append(text.substr(copied, at - copied));
          copied = at + isolates::kMarkSize;
        }
        break;
      case isolates::Mark::none:
        break;
    }
  }
  shown.append(text.substr(copied));
  for (; open > 0; --open) shown.append(isolates::kPop);
  shown.append(isolates::kPop);
  return shown;
}

}  // namespace app
