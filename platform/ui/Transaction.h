#pragma once

namespace platform {

// Groups layer changes. Layers never animate implicitly here, so a
// transaction only records whether actions are disabled; it exists so that
// code written against animating layers reads as it should.
class Transaction {
 public:
  static void begin();
  static void commit();
  static void setDisableActions(bool disable);
  static bool disableActions();
  // Nesting depth of open transactions.
  static int depth();
};

}  // namespace platform
