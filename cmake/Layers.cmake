# The layers of the tree, from the ground up. Each entry is a folder and the
# folders its files may include besides their own; a name that is a whole
# folder (`platform`) stands for every layer inside it. A file may include
# only layers listed before its own, so every include points down and no two
# layers include each other. docs/architecture.md draws the same order.
set(PF_LAYERS
  "platform/core:"
  "platform/json:platform/core"
  "platform/geo:platform/core"
  "platform/ui:platform/core platform/json"
  "platform/sensors:platform/core platform/json platform/geo"
  "platform/capture:platform/core platform/json platform/ui"
  "platform/net:platform/core platform/json platform/ui"
  "platform/widgets:platform/core platform/ui"
  "platform/render:platform/core platform/json platform/geo platform/ui platform/sensors platform/net"
  "platform/maps:platform/core platform/json platform/geo platform/ui platform/sensors platform/net platform/render"
  "ar:platform"
  "app/places:ar platform"
  "app/screens:app/places ar platform"
  "app/program:app/screens app/places ar platform"
  "tools/places-standin:platform/core platform/json platform/geo")

# The folders whose includes are held to the layers (tests, benchmarks and
# fuzz targets may include anything).
set(PF_LAYERED_FOLDERS platform ar app tools)
