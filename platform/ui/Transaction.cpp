/*
 * Keeps one count of open transactions and one disable-actions flag. Extra commits never push the
 * count below zero, and the flag clears once the count reaches zero.
 */
#include "platform/ui/Transaction.h"

namespace platform {
namespace {
int openCount = 0;
bool actionsDisabled = false;
}  // namespace

void Transaction::begin() {
  ++openCount;
}

void Transaction::commit() {
  if (openCount > 0) --openCount;
  if (openCount == 0) actionsDisabled = false;
}

void Transaction::setDisableActions(bool disable) {
  actionsDisabled = disable;
}
bool Transaction::disableActions() {
  return actionsDisabled;
}
int Transaction::depth() {
  return openCount;
}

}  // namespace platform
