#pragma once

namespace httplib {
class Server;
}

namespace standin {

// Serves the stand-in's map tiles: GET /tiles/{z}/{x}/{y}.png answers the
// PNG of that tile with a day's Cache-Control; a tile out of range is 404.
void addTileRoutes(httplib::Server& server);

}  // namespace standin
